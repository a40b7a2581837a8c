#include "exchange/ImportedCopy.h"

#include "exchange/ImportFileName.h"
#include "platform/Database.h"
#include "platform/FolderNames.h"
#include "platform/StagedFile.h"
#include "platform/ThaiDate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlRecord>

#include <algorithm>

#include <sys/stat.h>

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

// What this program has seen of an archived copy. An archived file is
// never rewritten in place: its size and first bytes are read once a run,
// and read again when the folder shows another file under its name (a new
// inode) or its size or time are found changed when it is compared.
struct SeenCopy {
    ino_t inode = 0;
    qint64 size = -1;
    qint64 modified = 0; // ns
    bool headRead = false;
    size_t head = 0;
};

// The copy's size and time from the disk; what was read of it before is
// forgotten when either changed.
bool statOf(const QByteArray& path, SeenCopy& seen)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const qint64 modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (seen.inode != st.st_ino || seen.size != st.st_size || seen.modified != modified)
        seen = SeenCopy{st.st_ino, st.st_size, modified, false, 0};
    return true;
}

void readHead(const QByteArray& path, SeenCopy& seen)
{
    if (seen.headRead)
        return;
    QFile f(QFile::decodeName(path));
    seen.head = f.open(QIODevice::ReadOnly) ? headHash(f) : 0;
    seen.headRead = true;
}

// The name ends in the kind, or in the kind and a temporary suffix;
// letters compare without case.
bool ofKind(const char* name, QByteArrayView kind)
{
    if (kind.isEmpty())
        return true;
    const QByteArrayView n(name);
    const auto endsIn = [&](QByteArrayView tail) {
        return tail.size() >= kind.size() && qstrnicmp(tail.data() + tail.size() - kind.size(), kind.data(), kind.size()) == 0;
    };
    if (endsIn(n))
        return true;
    const qsizetype dot = n.lastIndexOf('.');
    return dot > 0 && endsIn(n.first(dot));
}

} // namespace

std::optional<ImportedCopy> findImportedCopy(const QString& file, const QString& archiveFolder,
                                             const QVector<FolderEntry>* listed,
                                             const std::function<bool(const ImportedCopy&)>& counts)
{
    QFile incoming(file);
    if (!incoming.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = incoming.size();
    // An empty file says nothing of whose or which it is.
    if (size == 0)
        return std::nullopt;
    // A copy keeps its kind last, as the file did: where the name ends in a
    // kind, only copies of that kind are looked at. Copies still under
    // their temporary name are imports that committed (an earlier step
    // finishes or clears the others): they count too.
    const QString kind = QFileInfo(file).fileName().right(2).toUpper();
    static const QStringList kinds{"D1", "D2", "D3", "D4", "F1", "F2", "F3"};
    const QByteArray kindBytes = kinds.contains(kind) ? kind.toLatin1() : QByteArray();
    // The folder is listed by name alone, which costs little however many
    // copies it holds; only a copy of the file's kind not seen yet, or one
    // of the file's size and first bytes, is looked at more closely.
    static QHash<QByteArray, SeenCopy> seen;
    bool readable = true;
    const QVector<FolderEntry> entries = listed ? *listed : folderEntries(archiveFolder, &readable);
    if (!readable)
        return std::nullopt;
    const QByteArray folder = QFile::encodeName(archiveFolder);
    std::optional<size_t> head;
    for (const FolderEntry& entry : entries) {
        if (!entry.maybeFile || !ofKind(entry.name.constData(), kindBytes))
            continue;
        const QByteArray path = folder + '/' + entry.name;
        SeenCopy& copy = seen[path];
        // A copy seen before under this inode is known by its size and
        // first bytes without a look at the disk: with many copies of one
        // size, looking at each on every import is what would cost.
        if ((copy.size < 0 || copy.inode != entry.inode) && !statOf(path, copy))
            continue;
        if (copy.size != size)
            continue;
        if (!head)
            head = headHash(incoming);
        readHead(path, copy);
        if (copy.head != *head)
            continue;
        // Before the copy is named, make sure it is still what was seen.
        if (!statOf(path, copy) || copy.size != size)
            continue;
        readHead(path, copy);
        if (copy.head != *head || !sameBytes(incoming, QFile::decodeName(path)))
            continue;
        const ImportedCopy found{QFile::decodeName(path), QDateTime::fromMSecsSinceEpoch(copy.modified / 1000000)};
        if (!counts || counts(found))
            return found;
    }
    return std::nullopt;
}

namespace {

// The copy's name, without the temporary suffix of a copy whose import
// committed before it was renamed.
QString copyNameOf(const QString& copyPath)
{
    QString name = QFileInfo(copyPath).fileName();
    if (name.endsWith(StagedFile::suffix()))
        name.chop(StagedFile::suffix().size());
    return name;
}

// A copy's place among the copies of the name it keeps: 1 the name itself,
// n its "(n)"; 0 for a name that is neither.
int copyPlace(const QString& copyName, const QString& fileName)
{
    if (copyName == fileName)
        return 1;
    if (withoutArchiveMark(copyName) != fileName)
        return 0;
    static const QRegularExpression mark(QStringLiteral("\\((\\d+)\\)..$"));
    const int n = mark.match(copyName).captured(1).toInt();
    return archiveCopyName(fileName, n) == copyName ? n : 0;
}

// The places of the copies of a name the folder holds, in order.
QList<int> copyPlaces(const QDir& folder, const QString& fileName)
{
    QList<int> places;
    const QString stem = fileName.left(qMax<qsizetype>(0, fileName.size() - 2));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(stem))
            if (const int n = copyPlace(name, fileName))
                places << n;
    std::sort(places.begin(), places.end());
    return places;
}

// The last log row an earlier build wrote, as the first start of this
// build recorded it; 0 where nothing is recorded.
qint64 earlierBuildsLastLogRow(const QSqlDatabase& systemConfig)
{
    const QString table = QStringLiteral("ImportSummaryBeforeUpgrade");
    if (!Db::tableExists(systemConfig, table))
        return 0;
    const std::optional<QVariant> last =
        Db::scalar(systemConfig, QStringLiteral("SELECT max(LastRowid) FROM ") + table);
    return last ? last->toLongLong() : 0;
}

} // namespace

QString copiedFileName(const QString& copyPath)
{
    return withoutArchiveMark(copyNameOf(copyPath));
}

bool importTookNoLine(const QSqlDatabase& systemConfig, const QString& copyPath, const QString& importType)
{
    const QFileInfo copy(copyPath);
    const QString copyName = copyNameOf(copyPath);
    const QString fileName = withoutArchiveMark(copyName);
    // Only an earlier build's import is decided again: the refusals of
    // this build's rules stand. Without the record of where its log ends,
    // none is.
    const qint64 lastEarlierRow = earlierBuildsLastLogRow(systemConfig);
    if (lastEarlierRow <= 0)
        return false;
    const QList<QSqlRecord> logged =
        Db::rows(systemConfig,
                 QStringLiteral("SELECT rowid, TotalA, TotalC FROM ImportSummary WHERE FileName = ? AND "
                                "ImportType = ? ORDER BY rowid"),
                 {fileName, importType});
    // TotalA counts the lines taken, TotalC those not: none taken of some.
    const auto tookNone = [lastEarlierRow](const QSqlRecord& r) {
        return r.value(0).toLongLong() <= lastEarlierRow && r.value(1).toLongLong() == 0
            && r.value(2).toLongLong() > 0;
    };
    // Each import of a name logged one row and made one copy, under the
    // first of the name, "(2)", "(3)"... that was free: while the folder
    // holds one copy for each row, and no place is missing, the n-th row is
    // the copy's of place n.
    const QList<int> places = copyPlaces(copy.dir(), fileName);
    bool oneForEach = places.size() == logged.size();
    for (qsizetype i = 0; oneForEach && i < places.size(); ++i)
        oneForEach = places[i] == i + 1;
    const int place = copyPlace(copyName, fileName);
    if (oneForEach && place >= 1 && place <= logged.size())
        return tookNone(logged[place - 1]);
    return !logged.isEmpty() && std::all_of(logged.cbegin(), logged.cend(), tookNone);
}

QString importedCopyMessage(const QString& fileName, const ImportedCopy& copy)
{
    const QDateTime at = copy.importedAt;
    const QString when = at.isValid() ? QStringLiteral(" เมื่อ %1 เวลา %2 น.")
                                            .arg(ThaiDate::longDate(at.date()), at.time().toString(QStringLiteral("HH:mm")))
                                      : QString();
    // The same file mailed twice and a run that wrote the same bytes again
    // read alike: either way every line is held already.
    return QStringLiteral("แฟ้มข้อมูล %1 เป็นแฟ้มเดียวกับที่นำเข้าไปแล้ว%2 (ข้อมูลตรงกันทุกไบต์ สำเนาเก็บไว้ที่ %3) "
                          "ทุกบรรทัดในแฟ้มจึงมีอยู่แล้ว ไม่ว่าจะเป็นแฟ้มเดิมที่ส่งมาซ้ำ "
                          "หรือการส่งออกอีกครั้งที่ได้ข้อมูลเดิมทุกบรรทัด\r\n"
                          "ระบบจึงไม่นำเข้าซ้ำ ไม่ได้บันทึกข้อมูลใด และแฟ้มยังอยู่ที่เดิม")
        .arg(fileName, when, QDir::toNativeSeparators(copy.path));
}

} // namespace exchange
