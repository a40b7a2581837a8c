#pragma once
// A folder that is a disk of its own with little room, as a stick or a
// disk nearly full: a small memory file system mounted over it while the
// object lives. Mounted write-protected, it is a stick with its lock switch
// on: writing there fails as "Read-only file system". ok() is false where
// no file system can be mounted (the tests do not run as root); a test
// then leaves that case out.
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <unistd.h>

class SmallDisk {
public:
    enum class Lock { Off, On };

    SmallDisk(const QString& folder, int kilobytes, Lock lock = Lock::Off)
        : m_folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        const unsigned long flags = lock == Lock::On ? MS_RDONLY : 0;
        m_ok = ::geteuid() == 0 && ::mount("tmpfs", m_folder.constData(), "tmpfs", flags, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_ok)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return m_ok; }

private:
    QByteArray m_folder;
    bool m_ok = false;
};
