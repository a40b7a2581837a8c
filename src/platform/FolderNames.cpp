#include "platform/FolderNames.h"

#include <QFile>

#include <dirent.h>

QVector<FolderEntry> folderEntries(const QString& folder, bool* ok)
{
    QVector<FolderEntry> entries;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (ok)
        *ok = dir != nullptr;
    if (!dir)
        return entries;
    while (const dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        // A link, or a file system that does not tell the type, leaves it open.
        const bool maybeFile = entry->d_type == DT_REG || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        entries.append({QByteArray(n), quint64(entry->d_ino), entry->d_type == DT_REG, maybeFile});
    }
    ::closedir(dir);
    return entries;
}
