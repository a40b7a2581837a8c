#pragma once
#include <QDate>
#include <QString>
#include <QStringView>

// What a unit file's name and header line say of its version: the run day,
// the run's time, its place among the files set aside under one name, and
// how two versions order. The decision which version wins is ImportDecision's.
namespace exchange {

// The run day a header line carries: the eight digits ("yyyyMMdd") right
// before the tag of the kind the header begins with, which ends the line,
// after the fifth "||", where they are a day of the calendar. Read from
// the tag's end, so that a "|" or "||" inside a name moves nothing (an
// earlier build wrote the names as typed). Empty where the header carries
// none: a header cut short ends in no tag.
QString headerRunDay(QStringView header);

// Why a header's run day cannot version its file's lines: a day after the
// office's today (a unit clock set ahead, a Buddhist-era year written as
// the year), or one the file's name says otherwise of. Either would make
// every line newer than the unit's genuine later files.
enum class RunDayFault { None, AfterToday, NotTheNamesDay };

// The fault of a header's run day ("yyyyMMdd", as headerRunDay reads it)
// against the office's today and the file's name. A name carries the run
// day's month and day (a school file's before the run's time), and the
// whole day in D2, D4 and F2 names; the year of D1 and F1 names is the
// export date's, and an F3 name carries the export date alone. The office's
// national names pad month and day, and may take the export date's month
// (D1, from October) or day (D3). A run that crosses midnight may put the
// day before or after the header's in the name. A name whose end reads as
// no day at all (renamed) says nothing.
RunDayFault runDayFault(const QString& runDay, const QString& fileName, const QDate& today);

// The kind a file's name ends in ("D1" ... "F3"; an archive copy's mark
// stands before it); empty for a name of none.
QString kindOfFileName(const QString& fileName);

// The kind of file a header line belongs to where it is another than the
// one the file's name ends in: the kind whose tag ends the header, with a
// run day before it as headerRunDay reads one (where two kinds share the
// tag, the one of the header's programme, "D" or "F"). A file so named
// was renamed or mixed up: its lines are that kind's, which the reader of
// the name's kind must not take. Empty where the header ends in the
// name's kind's tag, or in none after a run day, or the name ends in no
// kind.
QString headerOfAnotherKind(QStringView header, const QString& fileName);

// A file's version, for every line of it: "yyyyMMdd-HHmm-nnnn-name".
// The run day its header line carries (headerRunDay); the run's hour and
// minute where the file's name carries them (school files: after the
// name's year and the run day's month and day, unpadded or padded; "0000"
// where no time can be read); its place among the files set aside under
// one name at the unit ("..._1D1", "..._2D1": 0001, 0002; a name without:
// 9999, which orders against nothing, as a later run may still set it
// aside); and a short key of that name without its place and kind. Empty
// when the header carries no day. A copy of the import archive reads as
// the file it is a copy of (withoutArchiveMark).
QString importFileVersion(const QString& headerLine, const QString& fileName, bool nameHasTime = false);

// The name of the n-th copy of a file of one name in an import archive
// (n from 2): "(n)" before its kind, the last two characters, so that it
// still reads as its kind. A unit's set-aside name carries "_n" there
// instead: an archive copy never reads as an earlier file of the name.
QString archiveCopyName(const QString& fileName, int n);
// A name without the archive's copy mark: the name the unit gave the file.
QString withoutArchiveMark(const QString& fileName);

// Whether a unit's export folder could have given one file both names
// (archive marks aside): it sets a file aside once, from the day's name as
// written to a place ("_1", "_2"...), and never moves it again, so two
// set-aside places are two runs' files; the day's name and a place may be
// one file's, mailed before and after it was set aside, whichever comes
// first. Names of two stems were given by hand and tell nothing: true.
bool oneFileCouldBear(const QString& oneName, const QString& otherName);

// Orders two versions: <0 a before b, >0 after, 0 when the files cannot
// tell (either unknown, the same day without two readable times, and not
// two set-aside places of one name). Rows of earlier builds hold the form
// without the name: their places order against none.
int compareImportVersions(const QString& a, const QString& b);

// compareImportVersions, and beyond it a name as written against the
// first file set aside under it ("_1"): a unit sets its day's file aside
// as "_1" when it runs that day's second export, so the file under the
// name, where it holds other lines, is a later run. Only a folder emptied
// of its sent files between runs of one day numbers a later run "_1";
// deciding which of an elder's fittings a line is leans on this, since a
// unit withdraws and fits anew in two runs of one day. That order is told
// by ±2.
int compareFittingVersions(const QString& a, const QString& b);

} // namespace exchange
