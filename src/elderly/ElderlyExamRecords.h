#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// One elderly oral examination as the examination window holds it: texts
// as typed, ticks and choices as set.
struct ElderlyExam {
    QString pid;
    QString name;
    std::optional<int> gender; // 0 male, 1 female; unset when neither is chosen
    QString age;
    // Upper front, lower front, upper back, lower back: total, decayed,
    // loose at degree 3.
    std::array<QString, 12> counts;
    std::array<bool, 4> dentureType{};
    QString upperTP;
    QString lowerTP;
    QString workingDuration;
    std::optional<bool> functionality; // unset when neither is chosen
    std::array<bool, 4> service{};
    QString examiner;
    QString artNo;
    QDate examDate;
};

// A stored examination, each column as stored (Null where it holds no value).
struct StoredElderlyExam {
    QVariant name;
    QVariant gender;
    QVariant age;
    std::array<QVariant, 12> counts;
    QVariant dentureType;
    QVariant upperTP;
    QVariant lowerTP;
    QVariant workingDuration;
    QVariant functionality;
    QVariant serviceAccessibility;
    QVariant examiner;
    QVariant cupCode;
    QVariant artNo;
    QVariant examDate; // a QDate, or Null
};

// The elderly examinations of SystemControl's GeneralHistory (not the pupil
// table of the same name in SystemConfig). Database failures throw Db::Error.
class ElderlyExamRecords {
public:
    enum class Saved { Added, Corrected };

    // The count columns in the order of ElderlyExam::counts.
    static const std::array<const char*, 12>& countColumns();

    // The digits of the ticked boxes, ascending ("02" for boxes 0 and 2).
    static QString digitCode(const std::array<bool, 4>& ticked);
    // Whether box i is ticked by a stored code: the code holds the digit i.
    static std::array<bool, 4> ticksOf(const QString& code);

    // A number box's text is acceptable when blank or whole digits.
    static bool isNumberOrBlank(const QString& text);

    // The name of a unit in SystemConfig's unit table, or nothing when the
    // table does not know the code.
    static std::optional<QString> unitName(const QString& cupCode);
    // What the unit box shows for a unit code: the provincial office's entry
    // for the province's own code, the unit's name, or the code itself when
    // the table does not know it. Database errors are not caught (Db::Error).
    static QString unitText(const QString& cupCode, const QString& provinceCode);

    // The first row of the ID, whatever its flags.
    std::optional<StoredElderlyExam> find(const QString& pid) const;

    // Adds the examination, or corrects the first row of its ID. A new row
    // and a unit's correction store the installation's unit; a correction
    // at a provincial office (a code ending in "X") keeps the examining
    // unit, writes nothing when no value changes, and otherwise signs
    // EditPerson/EditDate and records OfficeEditDate and the changed
    // columns (OfficeEditFields). Blank counts and unchosen options
    // leave a stored value as it is, except that an unanswered chewing
    // question stores False where nothing is stored (as F1 sends it). A
    // correction makes the row unsent again (ExportFlag 0), so that the
    // next F1 export takes it; no other flag column is written.
    // Every number box must hold digits or be blank (isNumberOrBlank).
    Saved save(const ElderlyExam& exam, const QString& cupCode) const;
};
