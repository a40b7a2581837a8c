#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// What becomes of one line of a unit file at the office: added, rewritten,
// merged with the office's own changes, kept as the office has it, or
// refused, and why. Every file kind asks here; the readers only describe
// their layouts and the facts this needs.
namespace exchange {

enum class ImportAction {
    Add,            // a new row
    Rewrite,        // the held row takes the line's values
    NewExamination, // a later grade: the held row takes the line as a new examination
    Merge,          // the line's values, but the office's changed fields keep the office's
    Keep,           // the office's row stays as it is
    Refuse,         // nothing written
    MoveVersion,    // a duplicate of a newer version: the held row takes only the version
};

enum class ImportReason {
    None,
    Duplicate,      // the line holds what the row holds
    Older,          // an earlier version than the row holds
    OtherUnit,      // the row is another unit's record
    OtherYear,      // the row is of another programme year
    HeldAlready,    // the kind never rewrites a held row
    OfficeWithdrew, // the office withdrew the row
    OfficeCorrected,// the office corrected the row, its fields unknown
    FieldsKept,     // merged: the office's changed fields keep its values
    LaterGrade,     // a later grade's examination, taken as new
    SameFile,       // an earlier line of the same file wrote the row
    Unordered,      // the files cannot tell which version is newer: the later import was taken
};

// How a kind treats a line whose record is held.
enum class HeldPolicy {
    Refuse,        // every held record refuses the line
    LaterVersion,  // the same unit's later version of the same record rewrites it
};

// What the import knows of the held row (found is false: none).
struct HeldFacts {
    bool found = false;
    bool sameUnit = true;
    bool sameYear = true;
    bool officeWithdrew = false;
    bool officeCorrected = false;
    bool officeFieldsKnown = false; // which columns the office changed
    bool identical = false;         // the line's values equal the row's
    bool writtenByThisFile = false; // an earlier line of the file added, rewrote or repeated it
    int grade = -1;                 // -1: the kind has none, or unknown
    // A line of a child table: its person as held (a chart's or sealing's
    // pupil). A person the file's unit does not hold, or the office
    // withdrew, or of another programme year, takes the line with it.
    bool personOtherUnit = false;
    bool personWithdrawn = false;
    bool personOtherYear = false;
    // Named in the note: the unit or programme year that holds the record.
    QString otherUnit;
    QString otherYear;
};

struct LineFacts {
    int versionOrder = 0; // against the held row: <0 older, 0 cannot tell, >0 later
    int grade = -1;
    bool live = false; // the line's record is live (kinds that keep withdrawn rows)
};

struct ImportVerdict {
    ImportAction action = ImportAction::Add;
    ImportReason reason = ImportReason::None;
    bool operator==(const ImportVerdict&) const = default;
};

ImportVerdict decideImport(HeldPolicy policy, const HeldFacts& held, const LineFacts& line);

// The programme year (Buddhist era, from October to September) of a
// stored day ("yyyy-MM-dd..."), or 0 when the text holds none.
int programmeYearOfDay(QStringView day);

// Whether the verdict stores the line (counted as taken).
bool isTaken(ImportAction action);

// The import window's note of a line: who, then why. runs: of an order
// guessed, the runs the unit is asked to send again (none: the day's).
QString importNote(const QString& who, ImportReason reason, const QString& detail = QString(),
                   const QString& runs = QString());

} // namespace exchange
