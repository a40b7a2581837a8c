#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// The work of the two repair windows: compaction of the main database with
// a backup first, and the alignment of examination dates.
namespace DatabaseRepair {

// "VivirozDatabackup04-05-2554_13-45-10": day, month, Buddhist-era year,
// hour, minute and second.
QString autoBackupName(const QDateTime& now);
// The work file the compaction writes before it replaces the database.
QString workFileName();
// A name without a folder lands in the program folder.
QString resolve(const QString& name);

// Empty when a typed backup name can be used, otherwise the Thai message.
// A name that is already taken by a file or folder is refused: the copy
// would replace it, and the program folder holds the other databases.
QString checkBackupName(const QString& typed, const QString& database);

enum class BackupName {
    Automatic, // time-stamped; a backup of the same second is replaced
    Typed,     // typed by the user; never replaces an existing file
};

struct Outcome {
    bool ok = false;
    QString message; // why it failed
};
using Progress = std::function<void(int percent)>;

// Copies the database to backup and checks the copy, compacts the database
// into the work file, checks it and puts it in place by an atomic rename.
// The program's connections are closed first and the database is opened
// again at the end. On failure the database is left as it was.
Outcome compact(const QString& database, const QString& backup, BackupName kind, const Progress& progress = {});

// Gives every tooth-examination row the examination date of the pupil's
// general history where both dates are set and differ. Returns the number
// of rows changed.
int adjustExamDates(const QSqlDatabase& db);

} // namespace DatabaseRepair
