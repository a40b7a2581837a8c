#include "exchange/ImportedCopy.h"

#include "platform/ThaiDate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace exchange {
namespace {

bool sameBytes(QFile& a, const QString& bPath)
{
    QFile b(bPath);
    if (!b.open(QIODevice::ReadOnly) || !a.seek(0))
        return false;
    // Files of one size mostly differ in their header line: the first
    // reads are small, later ones grow.
    qint64 chunk = 4096;
    for (;;) {
        const QByteArray x = a.read(chunk);
        const QByteArray y = b.read(chunk);
        if (x != y)
            return false;
        if (x.isEmpty())
            return a.atEnd() && b.atEnd();
        chunk = qMin<qint64>(chunk * 4, 1 << 20);
    }
}

} // namespace

std::optional<ImportedCopy> findImportedCopy(const QString& file, const QString& archiveFolder)
{
    QFile incoming(file);
    if (!incoming.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = incoming.size();
    // An empty file says nothing of whose or which it is.
    if (size == 0)
        return std::nullopt;
    // Copies still under their temporary name are imports that committed
    // (an earlier step finishes or clears the others): they count too.
    QDirIterator it(archiveFolder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo copy = it.fileInfo();
        // A file picked from the archive itself is one of its copies.
        if (copy.size() != size)
            continue;
        if (sameBytes(incoming, copy.filePath()))
            return ImportedCopy{copy.filePath(), copy.lastModified()};
    }
    return std::nullopt;
}

QString importedCopyMessage(const QString& fileName, const ImportedCopy& copy)
{
    const QDateTime at = copy.importedAt;
    const QString when = at.isValid() ? QStringLiteral(" เมื่อ %1 เวลา %2 น.")
                                            .arg(ThaiDate::longDate(at.date()), at.time().toString(QStringLiteral("HH:mm")))
                                      : QString();
    return QStringLiteral("แฟ้มข้อมูล %1 เป็นแฟ้มเดียวกับที่นำเข้าไปแล้ว%2 (ข้อมูลตรงกันทุกไบต์ สำเนาเก็บไว้ที่ %3)\r\n"
                          "ระบบจึงไม่นำเข้าซ้ำ ไม่ได้บันทึกข้อมูลใด และแฟ้มยังอยู่ที่เดิม")
        .arg(fileName, when, QDir::toNativeSeparators(copy.path));
}

} // namespace exchange
