#pragma once
#include <QDate>
#include <QString>

#include <optional>

// One visit after a denture fitting as the follow-up window gathers it.
struct FollowUpEntry {
    // The 13 digit places of the ID box, blanks kept ("" counts as empty).
    QString idAsRead;
    QString visitText;
    QDate followUpDate;
    bool adjusted = false; // the denture was adjusted
    bool advised = false;  // advice was given
    QString serviceText;   // the service form's text as shown
    int serviceIndex = -1; // its position in the list, -1 for a typed text
    QString dentist;       // as typed, may be empty
};

// The follow-up visits of SystemControl (FollowUp): one numbered visit per
// person with a denture fitting case, whichever unit records it. Database
// failures throw Db::Error and leave nothing stored.
class FollowUpRecords {
public:
    // Where the window puts the focus after a refusal.
    enum class Field { Id, Visit, Problem, ServiceType };

    struct Outcome {
        enum class Kind {
            Ignored,   // no ID: nothing happens, nothing is said
            Refused,   // an entry is wrong or missing: nothing stored, entries kept
            NotFitted, // the ID has no fitting case: nothing stored, the ID is to be emptied
            Saved,     // the visit is stored
            Duplicate, // the person already has a visit of this number: nothing stored
        };
        Kind kind = Kind::Ignored;
        QString message;
        Field focus = Field::Id;
    };

    static QString notFittedMessage();
    static QString incompleteIdMessage();
    static QString missingVisitMessage();
    static QString badVisitMessage();
    static QString missingProblemMessage();
    static QString missingServiceTypeMessage();
    static QString savedMessage();
    // Names the visit as it was typed ("02"): that is what the user sees in the box.
    static QString duplicateMessage(const QString& visitText);

    // Whether the ID, as read with its blanks, has any fitting case, a
    // withdrawn one included.
    static bool hasFittingCase(const QString& idAsRead);

    // A visit number is a positive whole number in ASCII digits; blanks
    // around it are allowed.
    static std::optional<int> visitNumber(const QString& text);

    // The checks in order (ID, visit, problem, service form), then the
    // visit stored unless the person already has one of that number.
    Outcome record(const FollowUpEntry& entry, const QString& cupCode, const QDate& today) const;
};
