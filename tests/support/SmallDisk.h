#pragma once
// A folder that is a disk of its own with little room, as a stick or a
// disk nearly full: a small memory file system mounted over it while the
// object lives. ok() is false where no file system can be mounted (the
// tests do not run as root); a test then leaves that case out.
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <unistd.h>

class SmallDisk {
public:
    SmallDisk(const QString& folder, int kilobytes)
        : m_folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        m_ok = ::geteuid() == 0 && ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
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
