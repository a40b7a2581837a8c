#include "ProgramFolderFixture.h"

#include "platform/Database.h"
#include "shell/StartupLock.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

namespace {

class StartupLockTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Db::closeAll();
    }

    // Every file under the program folder with its time and contents.
    QMap<QString, QString> snapshot() const
    {
        QMap<QString, QString> files;
        QDirIterator it(folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            files.insert(file, QString::number(QFileInfo(file).lastModified().toMSecsSinceEpoch()) + QLatin1Char(' ')
                                   + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()));
        }
        return files;
    }

    // Starts the program's start-up in a second process on the same folder.
    void startChild(QProcess& child, const QStringList& extra = {})
    {
        child.start(QStringLiteral(STARTUP_CHILD), QStringList{folder()} + extra);
        ASSERT_TRUE(child.waitForStarted(10000));
    }
    static QByteArray readUntil(QProcess& child, const QByteArray& marker)
    {
        QByteArray out;
        while (!out.contains(marker) && child.state() != QProcess::NotRunning) {
            child.waitForReadyRead(20000);
            out += child.readAllStandardOutput();
        }
        return out + child.readAllStandardOutput();
    }
};

} // namespace

TEST_F(StartupLockTest, ASecondCopyInTheSameFolderSaysSoAndTouchesNothing)
{
    Startup::ProgramFolderLock first(folder());
    ASSERT_EQ(first.take(), Startup::ProgramFolderLock::Result::Taken);
    const auto before = snapshot();

    QProcess second;
    startChild(second);
    ASSERT_TRUE(second.waitForFinished(30000));
    const QString out = QString::fromUtf8(second.readAllStandardOutput());
    EXPECT_EQ(second.exitCode(), 1);
    // One box, then the end: no backup, no compaction, no window.
    EXPECT_EQ(out, QStringLiteral("BOX|%1|คำเตือน|โปรแกรม Viviroz ของโฟลเดอร์ %2 เปิดใช้งานอยู่แล้ว\r\n"
                                  "เปิดโปรแกรมจากโฟลเดอร์เดียวกันได้ครั้งละหนึ่งโปรแกรมเท่านั้น "
                                  "กรุณาใช้โปรแกรมที่เปิดอยู่ โปรแกรมนี้จะปิดตัวลง\nENDED\n")
                       .arg(Msg::OKOnly | Msg::Exclamation)
                       .arg(folder()));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("SystemConfig1"))));
    EXPECT_TRUE(QDir(path(QStringLiteral("Backup"))).isEmpty());
}

TEST_F(StartupLockTest, TheFolderIsFreeAgainWhenTheCopyEndsOrCrashes)
{
    // A copy that ends removes its lock; the next one starts and makes its backup.
    {
        QProcess copy;
        startChild(copy);
        ASSERT_TRUE(copy.waitForFinished(30000));
        EXPECT_EQ(copy.exitCode(), 0) << copy.readAllStandardOutput().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path(Startup::lockFileName())));
    EXPECT_FALSE(QDir(path(QStringLiteral("Backup"))).isEmpty());

    // While a copy runs, this process is the second one (its executable
    // has another name than the program's title).
    QProcess running;
    startChild(running, {QStringLiteral("hold")});
    ASSERT_TRUE(readUntil(running, "STARTED").contains("STARTED"));
    {
        Startup::ProgramFolderLock second(folder());
        EXPECT_EQ(second.take(), Startup::ProgramFolderLock::Result::HeldByAnotherCopy);
    }

    // Killed, it leaves the file behind but not the folder locked.
    running.kill();
    ASSERT_TRUE(running.waitForFinished(10000));
    EXPECT_TRUE(QFile::exists(path(Startup::lockFileName())));
    Startup::ProgramFolderLock next(folder());
    EXPECT_EQ(next.take(), Startup::ProgramFolderLock::Result::Taken);
}
