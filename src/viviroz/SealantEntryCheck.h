#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The checks of a sealant entry that the sealant window's sealant tab and
// the correction window's sealant panel make alike, in their order, with
// the messages they show. No widgets here: the window reads its controls
// and shows the message.
namespace SealantEntryCheck {

struct Message {
    QString prompt;
    int icon = 0; // Msg::Critical or Msg::Information
    QString title;
};

// The ID typed for a sealing (13 digits with blanks where none was typed):
// nothing typed (`emptyPrompt`, which differs between opening the entry and
// saving it), fewer than 13 digits, or an ID the register does not take.
std::optional<Message> idProblem(const QString& id, const QString& emptyPrompt);
QString emptyIdOnOpening();
QString emptyIdOnSaving();

// What the dentist, clinic, date and molar choice of a sealing hold.
struct Claim {
    QString permitNo;
    QString dentistName;
    int clinicIndex = -1;
    QString clinicText;
    QString clinicCode;
    QDate serviceDate;
    QList<int> molars; // the molars ticked
};
// The first field left empty or wrong, as a warning with the critical icon.
std::optional<QString> claimProblem(const Claim& claim);

// A molar ticked that the chart does not mark to be sealed.
QString unexaminedMolarMessage(int molar);
QString savedMessage();
QString notFoundMessage();

} // namespace SealantEntryCheck
