#pragma once
#include "platform/StagedFileLog.h"

#include <QString>
#include <QStringList>

#include <functional>

// What runs once before any window: the connection texts, the schema
// upgrade of an older SystemConfig, the default unit, the backup, the
// compaction, the shipped schemas' missing tables in both databases and the
// programme year.
namespace Startup {

// Whether the table can be read. Throws Db::Error when SystemConfig itself
// cannot be opened.
bool TableExists(const QString& table);
void CreateDentistDetail();
// Throws Db::Error (readOnly()) with readOnlySystemConfigText() when
// SystemConfig opens but cannot be written (a read-only file, folder or
// disc): every save would fail, so the start stops and says what to do.
// Another program's write that outlasts the wait, and a full disk, are
// thrown as they are (Db::Error busy(), diskFull()).
void RequireWritableSystemConfig();
QString readOnlySystemConfigText(const QString& file, const QString& why);
// The schema upgrade of Filling_History, ToothExamination and
// GeneralHistory; a statement whose table or column exists fails and is
// skipped, so a second start changes nothing.
void UpgradeDatabase();
void AddYearColumns();
const QStringList& upgradeStatements();
const QStringList& yearColumnStatements();
// SystemControl: the column that marks the provincial office's own version
// of an elderly row (GeneralHistory, GeneralHistoryInsert, ToothExamination).
void AddOfficeEditColumns();
const QStringList& officeEditStatements();
// SystemControl: an earlier build's import stored the elderly tables'
// marks with blanks around them; they are trimmed once per file, which
// StartupRepair then records. True when this call trimmed; a failure
// leaves marks and record as they were, for the next start.
bool TrimPaddedElderlyMarks();
// SystemControl: an earlier build kept the office's F2 lines
// (FittingReceived) keyed by citizen ID and counter; they are moved, in
// one transaction, to the table keyed by the counter alone, every row and
// column as it was. True when this call moved them; a failure leaves the
// table as it was (the import works on either) for the next start.
bool RebuildKeptF2Lines();

// Adds the default unit "12425" when its code is missing; true when added.
bool AddDefaultUnit();

// Copies SystemConfig to Backup/SystemConfig_yyyyMMdd_HHmm (Buddhist-era
// year). No Backup folder: no copy. Returns the copy's path, or empty; a
// copy that failed leaves nothing behind and sets error to why.
QString BackupSystemConfig(QString* error = nullptr);

// Compacts SystemConfig into SystemConfig1, checks it, then renames it over
// SystemConfig. Any failure leaves SystemConfig as it was, removes
// SystemConfig1 and its journal, and sets error to why.
bool CompactSystemConfig(QString* error = nullptr);

// Why a copy of the database of the given size could not be written in a
// folder: a disk without room for it is said so, with the figures;
// otherwise error, the system's own words.
QString whyNotWritten(const QString& folder, qint64 needed, const QString& error);
// The words for a disk short of room, with the figures rounded so that the
// room left never reads as more, nor the room needed as less, than it is.
QString shortDiskText(qint64 available, qint64 needed);

// Gives the files of export runs whose marks were committed their final
// names, then removes the temporary files of exports cut short before
// their commit (a crash, a power cut) from the four export folders.
// Returns a Thai line for each committed run's file that could not take
// its name (it keeps its temporary name and its record).
// Adds to kept the earlier files of the same names those runs had moved
// aside, and to setAside those that runs cut short before their commit
// had moved aside (they keep the names they were moved to).
QStringList RemoveUnfinishedExportFiles(QList<StagedFileLog::KeptFile>* kept = nullptr,
                                        QList<StagedFileLog::KeptFile>* setAside = nullptr);

// What the start tells of export runs it finished that had moved earlier
// files of the same names aside: each earlier file and the name it keeps.
QString finishedRunsNote(const QList<StagedFileLog::KeptFile>& kept);

// What the start tells of export runs cut short before their commit that
// had moved earlier files aside: nothing of the run was sent, and each
// earlier file keeps the name it was moved to.
QString unfinishedRunsNote(const QList<StagedFileLog::KeptFile>& setAside);

// The warning for files of committed work that keep their temporary names.
QString unfinishedFilesWarning(const QStringList& stuck);

// Further files of committed work that the start finishes (the archive
// copies of imports); returns a Thai line for each one that could not take
// its name.
using FileFinisher = std::function<QStringList()>;

// One-time work on an earlier build's data that reads more than the
// databases (the history folders), after the files are finished; returns
// what the user is to be told (Thai), each its own warning.
using EarlierBuildWork = std::function<QStringList()>;

// The whole start in its order. Throws Db::Error when SystemConfig is
// missing or cannot be opened or written; every later failure is skipped and the start
// goes on. Returns what the user is to be told: a backup or compaction that
// could not be made, and why, files of committed exports and imports
// that keep their temporary names, and what settleMore tells (Thai).
QStringList Main(const FileFinisher& finishMore = {}, const EarlierBuildWork& settleMore = {});

// Main, with the stop explained: when SystemConfig is missing or cannot be
// opened the user sees why and the result is false (the program ends with
// a non-zero exit before any window). A backup or compaction that failed is
// said in a warning, and the start goes on.
bool MainOrExplain(const FileFinisher& finishMore = {}, const EarlierBuildWork& settleMore = {});

} // namespace Startup
