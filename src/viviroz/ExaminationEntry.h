#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>

// What the general-history and examination tabs hold for one child, as the
// window reads it from its controls (texts as typed, not yet trimmed).
struct ExaminationEntry {
    QString idMaskText;      // the citizen-ID box's full text, blanks kept
    QString age;
    bool male = false;
    bool female = false;
    QString schoolClass;
    QString name;
    QDate birthDate;
    // The birth date box no longer shows the date the loaded child brought:
    // a correction stores it only then (a child stored without one shows
    // the box's default, which is nobody's birth date).
    bool birthDateChanged = false;
    QString school;
    QString schoolPhoneMaskText;
    QDate examDate;
    QString parentName;
    QString address, moo, soi, road, tambon, amphur, province, zip;
    QString parentPhoneMaskText;
    QString dentId, examFname, examLname;

    std::map<int, QString> teeth;    // every chart box by tooth number
    std::map<int, bool> molarMarks;  // to-be-sealed mark of the eight molars
    bool scaling = false;
    QString filling, extraction;
    bool topicalFluoride = false, food = false, cleanTooth = false;

    // The 13 characters at the digit positions of the ID box.
    QString pid() const;
};

// The message a refused save shows.
struct EntryProblem {
    QString prompt;
    int flags = 0;
    QString title;
    // The field to correct, which takes the focus after the message.
    enum class Field { None, BirthDate, Grade };
    Field field = Field::None;
};

namespace ExaminationCheck {

// Where the provincial correction window's save checks differ from the
// sealant window's.
struct SaveRules {
    // The ID is tested for emptiness untrimmed: an empty box (blanks at
    // every position) draws the 13-digit message rather than the
    // "type the ID first" one.
    bool untrimmedEmptyId = false;
    // The birth date must lie before the examination.
    bool birthDateBeforeExam = true;
    // A count that is not a number draws the filling message for both counts.
    bool fillingMessageForBoth = false;
};

// The checks of a new examination in their order; the first that fails, or
// nothing. CheckPID is consulted for the ID (it may read Accpid).
std::optional<EntryProblem> firstProblem(const ExaminationEntry& entry, const SaveRules& rules = {});

// A child is born before the day of the examination: the birth date box
// starts at today, and a date not before the examination is refused.
std::optional<EntryProblem> birthDateProblem(const ExaminationEntry& entry);

// A count or an age must be a whole number when it is given.
bool isWholeNumber(const QString& text);

// The warnings of the fields (shown when they are left, and refusing the
// save when the value is not a number).
QString ageWarning();
QString fillingWarning();
QString extractionWarning();
QString wrongDigitWarning();
QString gradeWarning();

// The earliest examination date a save accepts, and the one the date
// field accepts when it is left.
QDate saveDateFloor();
QDate fieldDateFloor();

} // namespace ExaminationCheck

// The nine digits of a phone box ("#-####-####"), trimmed.
QString phoneDigits(const QString& maskText);

// How the entry's texts are stored, shared by the first save and the
// correction so that both write a child's row alike.
namespace StoredValue {
// An empty box stores the empty text; anything else as typed without its
// outer blanks, which the D1 file does not carry.
QString trimmedOrEmpty(const QString& text);
// A count: 0 when empty, else its (checked) whole number.
int count(const QString& text);
// An age: Null when empty, else its (checked) whole number.
QVariant age(const QString& text);
// A stored phone number as its box shows it through "0-####-####": its
// digits from the right, the places left over filled with 0.
QString phoneBoxText(const QString& stored);
// A tooth's column name, bracketed because it is a number.
QString toothColumn(int tooth);
} // namespace StoredValue
