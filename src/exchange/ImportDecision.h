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
    // A kind whose person may hold a withdrawn record beside a new live
    // one (a re-fitted elder), where no live row is held: the held row is
    // withdrawn by the unit's own line, not by the office...
    bool unitWithdrew = false;
    // ...or an earlier line of this file withdrew the person's record.
    bool fileWithdrew = false;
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

// A file's version, for every line of it: "yyyyMMdd-HHmm-nnnn-name".
// The run day its header line carries ("yyyyMMdd" after the fifth "||");
// the run's hour and minute where the file's name carries them (school
// files: after the name's year and the run day's month and day, unpadded
// or padded; "0000" where no time can be read); its place among the files
// set aside under one name at the unit ("..._1D1", "..._2D1": 0001, 0002;
// a name without: 9999, which orders against nothing, as a later run may
// still set it aside); and a short key of that name without its place and
// kind. Empty when the header carries no day. A copy of the import
// archive reads as the file it is a copy of (withoutArchiveMark).
QString importFileVersion(const QString& headerLine, const QString& fileName, bool nameHasTime = false);

// The name of the n-th copy of a file of one name in an import archive
// (n from 2): "(n)" before its kind, the last two characters, so that it
// still reads as its kind. A unit's set-aside name carries "_n" there
// instead: an archive copy never reads as an earlier file of the name.
QString archiveCopyName(const QString& fileName, int n);
// A name without the archive's copy mark: the name the unit gave the file.
QString withoutArchiveMark(const QString& fileName);

// Orders two versions: <0 a before b, >0 after, 0 when the files cannot
// tell (either unknown, the same day without two readable times, and not
// two set-aside places of one name). Rows of earlier builds hold the form
// without the name: their places order against none.
int compareImportVersions(const QString& a, const QString& b);

// The import window's note of a line: who, then why.
QString importNote(const QString& who, ImportReason reason, const QString& detail = QString());

} // namespace exchange
