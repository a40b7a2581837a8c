#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

// A folder's entries read by name alone (no look at each file), which
// costs little however many files the folder holds. Callers that need to
// know more look closer only at the names that concern them.
struct FolderEntry {
    QByteArray name;    // in the file system's encoding
    quint64 inode = 0;  // another file put under the name has another one
    bool knownFile = false; // certainly a file, not a link
    bool maybeFile = true;  // false: certainly a folder, device or the like
};

// The entries of a folder but "." and ".."; ok (when given) tells whether
// the folder could be read.
QVector<FolderEntry> folderEntries(const QString& folder, bool* ok = nullptr);
