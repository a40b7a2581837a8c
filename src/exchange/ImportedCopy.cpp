#include "exchange/ImportedCopy.h"

#include "platform/ThaiDate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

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

constexpr qint64 kHead = 4096;

size_t headHash(QFile& f)
{
    if (!f.seek(0))
        return 0;
    return qHash(f.read(kHead));
}

// The hash of a copy's first bytes, by its path, size and time: an
// archived file is never rewritten, so each is read once a run.
size_t copyHead(const QFileInfo& copy)
{
    struct Seen {
        qint64 size = -1;
        qint64 modified = 0;
        size_t head = 0;
    };
    static QHash<QString, Seen> seen;
    const qint64 modified = copy.lastModified().toMSecsSinceEpoch();
    const auto at = seen.constFind(copy.filePath());
    if (at != seen.cend() && at->size == copy.size() && at->modified == modified)
        return at->head;
    QFile f(copy.filePath());
    const size_t head = f.open(QIODevice::ReadOnly) ? headHash(f) : 0;
    seen.insert(copy.filePath(), {copy.size(), modified, head});
    return head;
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
    const size_t head = headHash(incoming);
    // A copy keeps its kind last, as the file did: where the name ends in a
    // kind, only copies of that kind are looked at. Copies still under their temporary name are imports
    // that committed (an earlier step finishes or clears the others): they
    // count too.
    const QString kind = QFileInfo(file).fileName().right(2).toUpper();
    static const QStringList kinds{"D1", "D2", "D3", "D4", "F1", "F2", "F3"};
    const QStringList names = kinds.contains(kind)
        ? QStringList{QLatin1Char('*') + kind, QLatin1Char('*') + kind + QStringLiteral(".*")}
        : QStringList{};
    QDirIterator it(archiveFolder, names, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo copy = it.fileInfo();
        if (copy.size() != size)
            continue;
        // Copies of one size mostly differ in their first bytes, which are
        // read once a run.
        if (copyHead(copy) != head)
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
