/*
 * Claims the program folder through a QLockFile and lets the start go on only while that claim is
 * held. StartOrExplain asks take() once, passes both callbacks to MainOrExplain when the lock was
 * taken, and otherwise shows one of two messages and returns false. The caller owns the lock
 * object and must keep it alive as long as the program runs, because QLockFile's destructor
 * releases the file.
 */
#include "shell/StartupLock.h"

#include "platform/MessageBox.h"
#include "shell/Startup.h"

#include <QDir>

namespace Startup {

QString lockFileName()
{
    return QStringLiteral("sealant.lock");
}

ProgramFolderLock::ProgramFolderLock(const QString& folder)
    : m_folder(folder)
    , m_file(QDir(folder).filePath(lockFileName()))
{
    // A lock is stale only when its process is gone: a copy may run for
    // days, so the file's age says nothing.
    m_file.setStaleLockTime(0);
}

ProgramFolderLock::Result ProgramFolderLock::take()
{
    // A second take() on the same object answers Taken from isLocked(), without trying to create
    // its own file again.
    if (m_file.isLocked() || m_file.tryLock(0))
        return Result::Taken;
    return m_file.error() == QLockFile::LockFailedError ? Result::HeldByAnotherCopy : Result::Failed;
}

bool StartOrExplain(ProgramFolderLock& lock, const FileFinisher& finishMore, const EarlierBuildWork& settleMore)
{
    switch (lock.take()) {
    case ProgramFolderLock::Result::Taken:
        return MainOrExplain(finishMore, settleMore);
    case ProgramFolderLock::Result::HeldByAnotherCopy:
        Msg::box(QStringLiteral("โปรแกรม Viviroz ของโฟลเดอร์ %1 เปิดใช้งานอยู่แล้ว\r\n"
                                "เปิดโปรแกรมจากโฟลเดอร์เดียวกันได้ครั้งละหนึ่งโปรแกรมเท่านั้น "
                                "กรุณาใช้โปรแกรมที่เปิดอยู่ โปรแกรมนี้จะปิดตัวลง")
                     .arg(QDir::toNativeSeparators(lock.folder())),
                 Msg::OKOnly | Msg::Exclamation, QStringLiteral("คำเตือน"));
        return false;
    case ProgramFolderLock::Result::Failed:
        break;
    }
    Msg::box(QStringLiteral("ไม่สามารถสร้างแฟ้ม %1 ในโฟลเดอร์ %2 ได้ (ต้องเขียนแฟ้มในโฟลเดอร์ของโปรแกรมได้) "
                            "โปรแกรมจะปิดตัวลง")
                 .arg(lockFileName(), QDir::toNativeSeparators(lock.folder())),
             Msg::OKOnly | Msg::Critical, QStringLiteral("คำเตือน"));
    return false;
}

} // namespace Startup
