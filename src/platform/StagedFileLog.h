#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The record that lets a run of staged files (StagedFile) finish or vanish
// as a whole across a crash. The run records the final paths of its files
// in the database whose rows it marks, in the transaction of its marks, and
// only then gives the files their final names. So after a crash:
// - a run that never committed left ".part" files and no record: they are
//   leftovers, and its rows are unmarked;
// - a run that committed left a record: its ".part" files take their final
//   names at the next start or before the next run (finishRecorded()).
// The record of a file goes once the file has its final name on disk.
//
// The record is the table ExportRunFile of the shipped schemas. Folders are
// kept relative to the database's own folder, so that a program folder
// moved as a whole keeps its record.
namespace StagedFileLog {

// An earlier file that a run's file of the same name moved aside.
struct KeptFile {
    QString folder;   // the folder's own name ("Export")
    QString name;     // the name it had, which the run's file now has
    QString keptName; // the name it keeps
};

// The lines that tell which earlier files a run moved aside, each with
// the name it keeps, so that nobody leaves their records behind; empty
// when it moved none. Starts with a line break.
QString noteOfKeptFiles(const QList<KeptFile>& kept);

// Adds the final paths of a run's files, inside the caller's open
// transaction; returns the first and last record id. keptNames: for a
// final path whose earlier file the run moved aside, the name that file
// keeps, so that a run finished after a crash still names it. Throws
// Db::Error.
std::pair<qint64, qint64> record(const QSqlDatabase& db, const QStringList& finalPaths,
                                 const QHash<QString, QString>& keptNames = {});

// Removes the records first..last (their files have their names). A
// failure is left for finishRecorded() to clear.
void forget(const QSqlDatabase& db, std::pair<qint64, qint64> ids);

// Gives every recorded file whose ".part" file is still there its final
// name, makes the names durable, then removes the records of the files
// done. Returns a Thai description of each file that could not take its
// name (another file holds it, the rename failed); their records stay.
// A database without the table holds no record. Adds to kept the earlier
// files the finished runs had moved aside. Throws Db::Error.
QStringList finishRecorded(const QSqlDatabase& db, QList<KeptFile>* kept = nullptr);

// The ".part" paths that records still hold: no leftovers, whatever the
// folder they are in.
QSet<QString> recordedStagingPaths(const QSqlDatabase& db);

// Finishes the recorded runs of a database, then removes from the folders
// its runs write into the ".part" files of runs cut short before their
// commit (a file whose record stays is kept). Returns the descriptions of
// the files that could not take their names (finishRecorded()). Throws
// Db::Error when the record cannot be read; nothing is then removed.
// A run cut short between moving an earlier file aside and its commit
// leaves that file under the name it was moved to, with its own name
// free: setAside gets those files (setAsideByUnfinishedRun()).
QStringList finishOrRemoveUnfinished(const QSqlDatabase& db, const QStringList& folders,
                                     QList<KeptFile>* kept = nullptr, QList<KeptFile>* setAside = nullptr);

// The earlier file that a run cut short before its commit moved aside
// from the name its ".part" file was to take, where that name is free: a
// file of the folder named so with "_" and a number inserted (of several,
// the one renamed last). Empty name where there is none.
KeptFile setAsideByUnfinishedRun(const QString& finalPath);

} // namespace StagedFileLog
