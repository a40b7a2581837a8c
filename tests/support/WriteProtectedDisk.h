#pragma once
// A folder that is a write-protected disk of its own, as a stick with its
// lock switch on: an empty memory file system mounted read-only over it
// while the object lives, so that writing there fails as "Read-only file
// system". ok() is false where no file system can be mounted (the tests
// do not run as root); a test then leaves that case out.
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <unistd.h>

class WriteProtectedDisk {
public:
    explicit WriteProtectedDisk(const QString& folder)
        : m_folder(QFile::encodeName(folder))
    {
        m_ok = ::geteuid() == 0 && ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_RDONLY, "size=16k") == 0;
    }
    ~WriteProtectedDisk()
    {
        if (m_ok)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    WriteProtectedDisk(const WriteProtectedDisk&) = delete;
    WriteProtectedDisk& operator=(const WriteProtectedDisk&) = delete;

    bool ok() const { return m_ok; }

private:
    QByteArray m_folder;
    bool m_ok = false;
};
