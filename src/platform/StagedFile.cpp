#include "platform/StagedFile.h"

#include "platform/Database.h"
#include "platform/FolderNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Written data are handed to the disk in slices of this size while the
// file grows, so that the flush at the end has little left to wait for.
constexpr qint64 kWritebackSlice = 1 << 20;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// rename() that never replaces an existing file.
bool renameNoReplace(const QByteArray& from, const QByteArray& to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
#endif
    // A file system without that rename: a hard link cannot replace either.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    struct stat st;
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

StagedFile::StagedFile(QString finalPath)
    : m_finalPath(std::move(finalPath))
{
}

StagedFile::~StagedFile()
{
    closeFile();
}

QString StagedFile::suffix()
{
    return QStringLiteral(".part");
}

bool StagedFile::fail(const QString& what)
{
    m_error = what;
    m_errorCode = 0;
    return false;
}

bool StagedFile::failSystem(int code)
{
    fail(systemError(code));
    m_errorCode = code;
    return false;
}

bool StagedFile::diskFull() const
{
    return m_errorCode == ENOSPC || m_errorCode == EDQUOT;
}

bool StagedFile::readOnly() const
{
    return m_errorCode == EROFS || m_errorCode == EACCES || m_errorCode == EPERM;
}

Db::Fault StagedFile::fault() const
{
    return diskFull() ? Db::Fault::DiskFull : readOnly() ? Db::Fault::FolderReadOnly : Db::Fault::Other;
}

void StagedFile::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool StagedFile::open()
{
    closeFile();
    m_written = 0;
    m_writebackStart = 0;
    m_published = false;
    m_fd = ::open(native(stagingPath()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return failSystem(errno);
    m_created = true;
    return true;
}

bool StagedFile::write(QByteArrayView bytes)
{
    if (m_fd < 0)
        return fail(QStringLiteral("file not open"));
    const char* p = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failSystem(errno);
        }
        p += n;
        left -= n;
        m_written += n;
    }
#ifdef SYNC_FILE_RANGE_WRITE
    if (m_written - m_writebackStart >= kWritebackSlice) {
        // Starts the disk writes without waiting for them.
        ::sync_file_range(m_fd, m_writebackStart, m_written - m_writebackStart, SYNC_FILE_RANGE_WRITE);
        m_writebackStart = m_written;
    }
#endif
    return true;
}

bool StagedFile::copyFrom(const QString& sourcePath)
{
    if (m_fd < 0)
        return fail(QStringLiteral("file not open"));
    const int source = ::open(native(sourcePath).constData(), O_RDONLY | O_CLOEXEC);
    // The source's fault, no fault of the folder written into.
    if (source < 0)
        return fail(systemError(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{source};
    // A file system that shares blocks copies nothing at all.
    if (m_written == 0 && ::ioctl(m_fd, FICLONE, source) == 0) {
        struct stat st {};
        if (::fstat(m_fd, &st) == 0)
            m_written = st.st_size;
        return true;
    }
    // Else the system copies, without the bytes coming up to this program.
    // A system that cannot, or that finds less than the file's size (a
    // file of the system's own, sized 0), leaves the rest to a buffer.
    struct stat sourceStat {};
    const qint64 size = ::fstat(source, &sourceStat) == 0 ? sourceStat.st_size : 0;
    qint64 copied = 0;
    while (copied < size) {
        const ssize_t n = ::copy_file_range(source, nullptr, m_fd, nullptr, size_t(size - copied), 0);
        if (n > 0) {
            copied += n;
            m_written += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EIO))
            return failSystem(errno);
        break;
    }
    static thread_local QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(source, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failSystem(errno);
        if (got == 0)
            return true;
        if (!write(QByteArrayView(buffer.constData(), got)))
            return false;
    }
}

bool StagedFile::finish()
{
    if (m_fd < 0)
        return fail(QStringLiteral("file not open"));
    const bool synced = ::fdatasync(m_fd) == 0;
    const int code = errno;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!synced)
        return failSystem(code);
    if (!closed)
        return failSystem(errno);
    return true;
}

bool StagedFile::publish()
{
    if (m_published)
        return true;
    QString why;
    if (!publishStaged(m_finalPath, &why))
        return fail(why);
    m_published = true;
    return true;
}

bool StagedFile::publishStaged(const QString& finalPath, QString* error)
{
    const QByteArray staging = native(finalPath + suffix());
    const QByteArray final = native(finalPath);
    if (renameNoReplace(staging, final))
        return true;
    const int code = errno;
    // The link-and-unlink rename of a file system without a rename that
    // never replaces can be cut between its two steps.
    struct stat a;
    struct stat b;
    if (code == EEXIST && ::lstat(staging.constData(), &a) == 0 && ::lstat(final.constData(), &b) == 0
        && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return ::unlink(staging.constData()) == 0;
    if (error)
        *error = systemError(code);
    return false;
}

void StagedFile::discard()
{
    closeFile();
    // Only what this object made: a name it could not take is someone else's.
    if (m_created)
        ::unlink(native(m_published ? m_finalPath : stagingPath()).constData());
    m_created = false;
    m_published = false;
}

bool StagedFile::syncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QStringList StagedFile::stagedIn(const QString& folder)
{
    return stagedIn(folder, folderEntries(folder));
}

QStringList StagedFile::stagedIn(const QString& folder, const QVector<FolderEntry>& entries)
{
    QStringList names;
    const QByteArray path = native(folder);
    const QByteArray tail = native(suffix());
    for (const FolderEntry& entry : entries) {
        if (!entry.maybeFile || !entry.name.endsWith(tail))
            continue;
        // Files only: a link or an entry of unknown type is looked at.
        struct stat st {};
        if (!entry.knownFile && (::stat((path + '/' + entry.name).constData(), &st) != 0 || !S_ISREG(st.st_mode)))
            continue;
        names << QFile::decodeName(entry.name);
    }
    return names;
}

int StagedFile::removeLeftovers(const QString& folder, const QSet<QString>& keep)
{
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name : stagedIn(folder)) {
        const QString path = dir.filePath(name);
        if (!keep.contains(QFileInfo(path).canonicalFilePath()) && QFile::remove(path))
            ++removed;
    }
    return removed;
}
