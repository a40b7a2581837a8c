#pragma once
#include <QString>

// File-level work on a database: copies and compaction. The program's
// connection to the file is closed first; it reopens on next use.
namespace DatabaseFiles {

// Copies a database file, replacing a file of the target's name.
bool copyClosed(const QString& source, const QString& target);

// Whether a file is a sound database holding the same tables and row counts
// as another.
bool sameContent(const QString& original, const QString& copy);

// Compacts source into workFile (VACUUM INTO), checks the copy, then
// replaces source with it by an atomic rename. workFile stays on disk.
// Any failure leaves source as it was and returns false.
bool compactInPlace(const QString& source, const QString& workFile, QString* error = nullptr);

} // namespace DatabaseFiles
