#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

struct FolderEntry;

// A unit file the office imported before, whatever name it comes under
// now: the archive keeps a copy of every imported file, so a file whose
// bytes equal one of those copies is that file again.
namespace exchange {

struct ImportedCopy {
    QString path;         // the archive's copy
    QDateTime importedAt; // when the copy was made, that is when the file was imported
};

// The archive folder's copy whose bytes equal the file's, if any. Sizes are
// compared first, so that only a copy of the same size is read. The
// folder is read unless its entries, read just before, are given.
std::optional<ImportedCopy> findImportedCopy(const QString& file, const QString& archiveFolder,
                                             const QVector<FolderEntry>* listed = nullptr);

// The refusal of a file imported before: its name, when, and where its copy is.
QString importedCopyMessage(const QString& fileName, const ImportedCopy& copy);

} // namespace exchange
