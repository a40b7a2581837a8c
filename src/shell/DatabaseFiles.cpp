#include "shell/DatabaseFiles.h"

#include "platform/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

namespace DatabaseFiles {
namespace {

QMap<QString, qlonglong> tableCounts(const QString& path)
{
    const QSqlDatabase db = Db::connection(path);
    QMap<QString, qlonglong> counts;
    const auto tables = Db::rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    for (const auto& t : tables) {
        const QString name = t.value(0).toString();
        const QString quoted = QStringLiteral("\"") + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QStringLiteral("\"");
        counts.insert(name, Db::scalar(db, QStringLiteral("SELECT count(*) FROM ") + quoted)->toLongLong());
    }
    return counts;
}

// Writes the copy beside the target and renames it over the target only
// once it is complete and flushed to disk.
bool atomicReplace(const QString& from, const QString& target, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            if (error)
                *error = out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

bool copyClosed(const QString& source, const QString& target)
{
    Db::close(source);
    if (QFile::exists(target) && !QFile::remove(target))
        return false;
    return QFile::copy(source, target);
}

bool sameContent(const QString& original, const QString& copy)
{
    try {
        const QSqlDatabase db = Db::connection(copy);
        const auto check = Db::scalar(db, QStringLiteral("PRAGMA quick_check"));
        if (!check || check->toString() != QLatin1String("ok"))
            return false;
        return tableCounts(original) == tableCounts(copy);
    } catch (const Db::Error&) {
        return false;
    }
}

bool compactInPlace(const QString& source, const QString& workFile, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        Db::close(workFile);
        return false;
    };
    try {
        Db::close(workFile);
        if (QFileInfo::exists(workFile) && !QFile::remove(workFile))
            return fail(QStringLiteral("ลบแฟ้ม %1 ไม่ได้").arg(workFile));
        Db::exec(Db::connection(source), QStringLiteral("VACUUM INTO ?"), {QFileInfo(workFile).absoluteFilePath()});
        const bool sound = sameContent(source, workFile);
        Db::close(workFile);
        Db::close(source);
        if (!sound)
            return fail(QStringLiteral("แฟ้มที่บีบอัดแล้วไม่สมบูรณ์"));
        QString why;
        if (!atomicReplace(workFile, source, &why))
            return fail(why);
        return true;
    } catch (const Db::Error& e) {
        Db::close(source);
        return fail(e.message());
    }
}

} // namespace DatabaseFiles
