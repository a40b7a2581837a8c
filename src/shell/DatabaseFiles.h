#pragma once
#include <QString>
#include <QStringList>

// File-level work on a database: copies and compaction. The program's
// connection to the file is closed first; it reopens on next use.
namespace DatabaseFiles {

// The files SQLite keeps beside a database while it writes: its rollback
// journal, and the write-ahead log and its index.
QStringList sideFiles(const QString& database);
// Removes a file and its side files; false when one of them stays.
bool removeWithSideFiles(const QString& path);

// Copies a database file through a temporary file beside the target, which
// then takes the target's name: an earlier file of that name is replaced
// only by a complete copy, and a failed copy leaves nothing behind.
bool copyClosed(const QString& source, const QString& target, QString* error = nullptr);

// Whether a file is a sound database holding the same tables and row counts
// as another. It reads both whole: a caller that closes them afterwards may
// first set their connections to read lean (Db::readWholeFileLean).
bool sameContent(const QString& source, const QString& copy);

// Compacts source into workFile (VACUUM INTO), checks the copy (sound, the
// same tables and row counts) and renames it over source: the compacted
// file takes source's place in the same folder, with source's mode, owner
// and group, so workFile is gone afterwards. Any failure leaves source as it was, removes what the attempt
// wrote (workFile and its side files) and returns false with the reason.
bool compactInPlace(const QString& source, const QString& workFile, QString* error = nullptr);

} // namespace DatabaseFiles
