#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <functional>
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

// The archive folder's copy whose bytes equal the file's, if any, of the
// copies `counts` takes (every one without it). Sizes are compared first,
// so that only a copy of the same size is read. The folder is read unless
// its entries, read just before, are given.
std::optional<ImportedCopy> findImportedCopy(const QString& file, const QString& archiveFolder,
                                             const QVector<FolderEntry>* listed = nullptr,
                                             const std::function<bool(const ImportedCopy&)>& counts = {});

// Whether an earlier build's import made the copy and took none of the
// file's lines though it had some, as the import log (in systemConfig)
// tells: its row is found by the name the copy keeps and the reader's
// import type, and is one up to the last row the first start of this
// build found (none where that is not recorded). Where
// the log holds several rows of the name and the archive does not tell
// which is the copy's (copies missing or more than one name's rows), it
// is so only when it is so for every row of the name. False where no row
// names it.
bool importTookNoLine(const QSqlDatabase& systemConfig, const QString& copyPath, const QString& importType);

// The name of the file an archive copy was made of (the copy's own name
// without the archive's mark, and without the temporary suffix of a copy
// whose import committed before it was renamed).
QString copiedFileName(const QString& copyPath);

// The refusal of a file imported before: its name, when, and where its copy is.
QString importedCopyMessage(const QString& fileName, const ImportedCopy& copy);

} // namespace exchange
