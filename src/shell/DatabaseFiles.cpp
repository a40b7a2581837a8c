#include "shell/DatabaseFiles.h"

#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Puts a file's (or a folder's) contents on disk.
bool syncToDisk(const QString& path, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (error)
            *error = systemError();
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// Gives from the name target in one step, replacing a file of that name;
// both are in the same folder.
bool renameOver(const QString& from, const QString& target, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = systemError();
        return false;
    }
    return true;
}

// Gives the file that is to replace target target's mode, owner and
// group, so that the replacement changes no right on the database; false
// when they cannot all be kept.
bool takeOverRights(const QString& file, const QString& target, QString* error)
{
    struct stat was;
    struct stat now;
    const QByteArray name = QFile::encodeName(file);
    if (::stat(QFile::encodeName(target).constData(), &was) != 0 || ::stat(name.constData(), &now) != 0) {
        if (error)
            *error = systemError();
        return false;
    }
    if ((now.st_uid != was.st_uid || now.st_gid != was.st_gid) && ::chown(name.constData(), was.st_uid, was.st_gid) != 0) {
        if (error)
            *error = QStringLiteral("แฟ้มที่บีบอัดแล้วไม่สามารถมีเจ้าของแฟ้มเดียวกับแฟ้ม %1 ได้ (%2)")
                         .arg(QDir::toNativeSeparators(target), systemError());
        return false;
    }
    // After the owner: a change of owner may clear some mode bits.
    if (::chmod(name.constData(), was.st_mode & 07777) != 0) {
        if (error)
            *error = QStringLiteral("แฟ้มที่บีบอัดแล้วไม่สามารถมีสิทธิ์การใช้งานเดียวกับแฟ้ม %1 ได้ (%2)")
                         .arg(QDir::toNativeSeparators(target), systemError());
        return false;
    }
    return true;
}

} // namespace

QStringList sideFiles(const QString& database)
{
    return {database + QStringLiteral("-journal"), database + QStringLiteral("-wal"), database + QStringLiteral("-shm")};
}

bool removeWithSideFiles(const QString& path)
{
    bool removed = true;
    for (const QString& file : QStringList{path} + sideFiles(path)) {
        const QFileInfo info(file);
        if ((info.exists() || info.isSymLink()) && !QFile::remove(file))
            removed = false;
    }
    return removed;
}

bool copyClosed(const QString& source, const QString& target, QString* error)
{
    Db::close(source);
    const QString partial = target + QStringLiteral(".part");
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        QFile::remove(partial);
        return false;
    };
    if (QFileInfo::exists(partial) && !QFile::remove(partial))
        return fail(QStringLiteral("ลบแฟ้ม %1 ไม่ได้").arg(QDir::toNativeSeparators(partial)));
    QFile in(source);
    if (!in.copy(partial))
        return fail(in.errorString().isEmpty() ? QStringLiteral("คัดลอกแฟ้มไม่สำเร็จ") : in.errorString());
    QString why;
    if (!renameOver(partial, target, &why))
        return fail(why);
    return true;
}

bool sameContent(const QString& source, const QString& copy)
{
    try {
        const QSqlDatabase db = Db::connection(copy);
        const auto check = Db::scalar(db, QStringLiteral("PRAGMA quick_check"));
        if (!check || check->toString() != QLatin1String("ok"))
            return false;
        return tableCounts(source) == tableCounts(copy);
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
        removeWithSideFiles(workFile);
        return false;
    };
    Db::close(workFile);
    // A work file left by an earlier start is only in the way.
    if (!removeWithSideFiles(workFile))
        return fail(QStringLiteral("ลบแฟ้ม %1 ที่ค้างอยู่ไม่ได้").arg(QDir::toNativeSeparators(workFile)));
    try {
        // The copy reads the whole file once: no mapping, a small cache.
        const QSqlDatabase db = Db::connection(source);
        Db::readWholeFileLean(db);
        Db::exec(db, QStringLiteral("VACUUM INTO ?"), {QFileInfo(workFile).absoluteFilePath()});
    } catch (const Db::Error& e) {
        Db::close(source);
        return fail(e.message());
    }
    // The check reads both files whole, once, as the copy did.
    bool sound = false;
    try {
        Db::readWholeFileLean(Db::connection(workFile));
        sound = sameContent(source, workFile);
    } catch (const Db::Error&) {
    }
    Db::close(workFile);
    Db::close(source);
    if (!sound)
        return fail(QStringLiteral("แฟ้มที่บีบอัดแล้วไม่สมบูรณ์"));
    // A journal left beside the database would be played back into the
    // compacted file at its next open.
    for (const QString& side : sideFiles(source))
        if (QFileInfo::exists(side))
            return fail(QStringLiteral("มีแฟ้ม %1 ค้างอยู่").arg(QDir::toNativeSeparators(side)));
    QString why;
    if (!takeOverRights(workFile, source, &why) || !syncToDisk(workFile, &why) || !renameOver(workFile, source, &why))
        return fail(why);
    // The new name is on disk only once the folder is; the data are there
    // either way, so a failure here changes nothing.
    syncToDisk(QFileInfo(source).absolutePath(), nullptr);
    return true;
}

} // namespace DatabaseFiles
