/*
 * Runs the compact-and-repair window, the date adjustment window and the repair functions behind
 * them against real database files in the fixture's program folder. The clock is held at one
 * second, so backup names are known in advance, and message boxes are answered and logged by the
 * fixture instead of being shown. A test queues the answer to the opening question, opens the
 * window through the registry, clears the box log, clicks the window's buttons by object name, and
 * then compares the boxes, the folder's files and the rows. Some checks call DatabaseRepair
 * directly, to show that a rule holds without the window.
 */
#include "ProgramFolderFixture.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/DatabaseRepair.h"
#include "shell/ProgramState.h"
#include "shell/RegisterToolWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/frmCompact.h"
#include "shell/frmDateAdjust.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Compared character by character with the prompt, so the two spaces before the last clause count.
const QString kQuestion = QStringLiteral("คุณแน่ใจว่า มิได้เปิดใช้งานข้อมูลใดๆ โปรแกรม Viviroz  หากเปิดใช้ให้คลิก No");
const QString kDone = QStringLiteral("ฐานข้อมูลของโครงการ Viviroz ได้ทำการบีบอัดและซ่อมแซมฐานข้อมูลเรียบร้อยแล้ว");
// Follows straight after the backup name in the first box, which is why it begins with the full
// stop.
const QString kClosing = QStringLiteral(
    ". The new compressed & repaired database will replace your old file in it's original location once this process is complete.");

class RepairToolsTest : public ProgramFolderFixture {
protected:
    // The base set-up comes first, because the rows below go into the database that the fixture
    // provides.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Every automatic backup name in these tests comes from this moment: 4 May 2011, 13:45:10
        // gives 04-05-2554_13-45-10.
        Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(13, 45, 10)));
        // Enough rows that compaction has something to do, then free pages.
        sql(QStringLiteral("CREATE TABLE Scratch (x TEXT)"));
        for (int i = 0; i < 200; ++i)
            sql(QStringLiteral("INSERT INTO Scratch VALUES (?)"), {QString(500, QLatin1Char('x'))});
        // Takes out the even rowids and leaves 100 of the 200 rows, the number the failure test
        // counts. SQLite by default keeps the emptied space inside the file, so the file only
        // shrinks when it is rebuilt.
        sql(QStringLiteral("DELETE FROM Scratch WHERE rowid % 2 = 0"));
        for (int i = 0; i < 3; ++i)
            sql(QStringLiteral("INSERT INTO GeneralHistory (PID, ExamDate) VALUES (?, '2011-05-04')"),
                {QStringLiteral("110000000000%1").arg(i)});
    }
    void TearDown() override
    {
        // The registry is one instance for the whole process. A window left in it could be found
        // by the next test, so it is emptied before the base class ends the fixture.
        WindowRegistry::instance().clear();
        ProgramFolderFixture::TearDown();
    }
    // Opens the window with the given answer to its opening question. The answer must be queued
    // before open(), since the question is asked while the window loads. After No the result is
    // null, which qobject_cast passes through. The question stays in the box log, so tests that
    // check later boxes clear the log first. A test may call this twice, so registering the tool
    // windows again must do no harm.
    frmCompact* openCompact(int answer)
    {
        registerToolWindows();
        boxes().queue(answer);
        return qobject_cast<frmCompact*>(WindowRegistry::instance().open(QStringLiteral("frmCompact")));
    }
    // Takes the file by path, so a backup can be counted like the live database. The table name is
    // joined into the text because SQL cannot bind an identifier. An empty table still gives one
    // row holding 0, but the table must exist, as the result is dereferenced unchecked.
    qlonglong count(const QString& file, const QString& table)
    {
        return Db::scalar(Db::connection(file), QStringLiteral("SELECT count(*) FROM ") + table)->toLongLong();
    }
    // Lists plain files only, so the Backup and Export folders never appear. The sorting matters:
    // one test compares this list with the keys of a QMap, which are in order too.
    QStringList filesOfFolder() const
    {
        return QDir(folder()).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

TEST_F(RepairToolsTest, BackupNameIsTheBuddhistEraStamp)
{
    // The Buddhist year is the common year plus 543, so 2011 becomes 2554.
    EXPECT_EQ(DatabaseRepair::autoBackupName(Clock::now()), QStringLiteral("VivirozDatabackup04-05-2554_13-45-10"));
    // One-digit parts are padded to two: 9:05:01 becomes 09-05-01.
    EXPECT_EQ(DatabaseRepair::autoBackupName(QDateTime(QDate(2011, 12, 31), QTime(9, 5, 1))),
              QStringLiteral("VivirozDatabackup31-12-2554_09-05-01"));
    // A bare name lands in the program folder, while an absolute path stays as it is.
    EXPECT_EQ(DatabaseRepair::resolve(QStringLiteral("copy1")), path(QStringLiteral("copy1")));
    EXPECT_EQ(DatabaseRepair::resolve(QStringLiteral("/tmp/abs")), QStringLiteral("/tmp/abs"));
}

TEST_F(RepairToolsTest, LoadQuestionDefaultsToNoAndNoLeavesTheWindowUnopened)
{
    EXPECT_EQ(openCompact(Msg::No), nullptr);
    ASSERT_EQ(boxes().calls().size(), 1);
    const auto& call = boxes().calls().first();
    EXPECT_EQ(call.prompt, kQuestion);
    EXPECT_EQ(call.flags, Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2);
    EXPECT_EQ(call.title, QStringLiteral("คำเตือน โปรดระวัง"));
    // A declined window must not stay registered, or a later open could meet a half-made one.
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmCompact")), nullptr);

    // An earlier No does not stand in the way of opening the window later in the same session.
    frmCompact* w = openCompact(Msg::Yes);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblFile"))->text(), QDir::toNativeSeparators(path(QStringLiteral("SystemConfig"))));
    EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("optAuto"))->isChecked());
    EXPECT_TRUE(w->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isHidden());
}

TEST_F(RepairToolsTest, AutomaticModeBacksUpCompactsAndKeepsEveryRow)
{
    // Size and row count are taken before the click, because the run replaces the file they
    // describe.
    const qint64 before = QFileInfo(path(QStringLiteral("SystemConfig"))).size();
    const qlonglong scratch = count(path(QStringLiteral("SystemConfig")), QStringLiteral("Scratch"));
    frmCompact* w = openCompact(Msg::Yes);
    ASSERT_NE(w, nullptr);
    // Drops the opening question from the log, so the two prompts checked below are those of the
    // run alone.
    boxes().clear();
    w->findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();

    ASSERT_EQ(boxes().prompts(),
              (QStringList{QStringLiteral("Your old file will be copied to VivirozDatabackup04-05-2554_13-45-10") + kClosing, kDone}));
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(boxes().calls().at(1).flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(boxes().calls().at(1).title, QStringLiteral("Compact & Repair"));
    EXPECT_TRUE(w->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isHidden());

    // The full list also proves that no work file is left behind: the three databases and one
    // backup, nothing else.
    EXPECT_EQ(filesOfFolder(), (QStringList{QStringLiteral("EncryptData.mdb"), QStringLiteral("SystemConfig"),
                                            QStringLiteral("SystemControl"), QStringLiteral("VivirozDatabackup04-05-2554_13-45-10")}));
    // Half the scratch rows were deleted, so the rebuilt file must be smaller although no
    // remaining row is lost.
    EXPECT_LT(QFileInfo(path(QStringLiteral("SystemConfig"))).size(), before);
    EXPECT_EQ(count(path(QStringLiteral("SystemConfig")), QStringLiteral("Scratch")), scratch);
    EXPECT_EQ(count(path(QStringLiteral("SystemConfig")), QStringLiteral("GeneralHistory")), 3);
    EXPECT_EQ(count(path(QStringLiteral("VivirozDatabackup04-05-2554_13-45-10")), QStringLiteral("Scratch")), scratch);
    // The program's connection works again afterwards.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM GeneralHistory")).toInt(), 3);

    // A second run in the same second replaces the first backup.
    boxes().clear();
    // The clock has not moved, so the same backup name comes up again. An automatic name may
    // replace its earlier file, unlike a typed one, and the folder still holds four files.
    w->findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();
    EXPECT_EQ(boxes().last(), kDone);
    EXPECT_EQ(filesOfFolder().size(), 4);
}

TEST_F(RepairToolsTest, TypedNameModeCopiesToTheTypedNameInTheProgramFolder)
{
    frmCompact* w = openCompact(Msg::Yes);
    ASSERT_NE(w, nullptr);
    boxes().clear();
    w->findChild<QRadioButton*>(QStringLiteral("optSpecify"))->setChecked(true);
    w->findChild<QLineEdit*>(QStringLiteral("txtFileName"))->setText(QStringLiteral("mybackup"));
    w->findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();
    ASSERT_EQ(boxes().prompts(), (QStringList{QStringLiteral("Your old file will be copied to mybackup") + kClosing, kDone}));
    // Here the notice carries no information icon, unlike in automatic mode.
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::OKOnly);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("mybackup"))));
    // Neither a renamed copy nor the work file may remain once the run has finished.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("SystemConfig.mdb"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("temp.mdb"))));
    EXPECT_EQ(count(path(QStringLiteral("mybackup")), QStringLiteral("GeneralHistory")), 3);
}

TEST_F(RepairToolsTest, UnusableTypedNamesAreRefusedBeforeAnythingIsTouched)
{
    frmCompact* w = openCompact(Msg::Yes);
    ASSERT_NE(w, nullptr);
    w->findChild<QRadioButton*>(QStringLiteral("optSpecify"))->setChecked(true);
    // Uses EXPECT, not ASSERT, because a gtest ASSERT cannot be used in a function that returns a
    // value. A file that does not open is reported and gives empty bytes.
    const auto bytes = [&](const QString& name) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    };
    // Every file of the folder, to see that none is replaced.
    QFile(path(QStringLiteral("earlier backup"))).open(QIODevice::WriteOnly);
    // Taken after the extra file is made, so that file is guarded like the databases.
    QMap<QString, QByteArray> before;
    for (const QString& name : filesOfFolder())
        before.insert(name, bytes(name));

    struct Case {
        QString typed;
        QString message; // empty: any refusal
    };
    // The name put in is the typed one without its outer spaces: " EncryptData.mdb" is reported as
    // "EncryptData.mdb".
    const QString taken = QStringLiteral("มีไฟล์ชื่อ %1 อยู่แล้ว โปรแกรมจะไม่เขียนทับไฟล์เดิม กรุณาใช้ชื่ออื่น");
    // The endings match in either case, as -SHM shows, and a name ending in -mj with hex digits
    // gets this message too, though the text does not list it.
    const QString side = QStringLiteral("ชื่อ %1 ลงท้ายเหมือนไฟล์ประกอบของฐานข้อมูล (-journal, -wal, -shm) "
                                        "ซึ่งโปรแกรมฐานข้อมูลจะลบหรือนำไปใช้กับฐานข้อมูล กรุณาใช้ชื่ออื่น");
    // The ending alone decides, in either case: "backupd4" is refused although nothing else in it
    // looks like an export.
    const QString data = QStringLiteral("ชื่อ %1 ลงท้ายเหมือนแฟ้มข้อมูลส่งออก (D1-D4, F1-F3) กรุณาใช้ชื่ออื่น");
    const QString elsewhere = QStringLiteral("ไฟล์สำรองข้อมูลต้องอยู่ในโฟลเดอร์ของโปรแกรมหรือในโฟลเดอร์ Backup เท่านั้น "
                                             "กรุณากรอกเพียงชื่อไฟล์ หรือ Backup\\ตามด้วยชื่อไฟล์ (%1)");
    // Both kinds of slash and absolute paths are covered, so a name cannot pass by being written
    // another way. "Backup" is itself a folder, and "Backup/.." leads back to the program folder,
    // so neither names a file.
    const Case cases[] = {
        {QString(), QStringLiteral("กรุณากรอกชื่อไฟล์สำรองข้อมูล")},
        {QStringLiteral("   "), QStringLiteral("กรุณากรอกชื่อไฟล์สำรองข้อมูล")},
        {QStringLiteral("SystemConfig"), {}},
        {path(QStringLiteral("SystemConfig")), {}},
        {QStringLiteral("temp.mdb"), {}},
        {QStringLiteral("Backup"), {}},
        // The other databases and an earlier backup are never replaced.
        {QStringLiteral("SystemControl"), taken.arg(QStringLiteral("SystemControl"))},
        {QStringLiteral(" EncryptData.mdb"), taken.arg(QStringLiteral("EncryptData.mdb"))},
        {path(QStringLiteral("earlier backup")), taken.arg(path(QStringLiteral("earlier backup")))},
        // The start-up's work file is removed at every start.
        {QStringLiteral("SystemConfig1"), {}},
        // SQLite plays back or deletes a file of a database's name with these endings.
        {QStringLiteral("SystemControl-journal"), side.arg(QStringLiteral("SystemControl-journal"))},
        {QStringLiteral("SystemConfig-wal"), side.arg(QStringLiteral("SystemConfig-wal"))},
        {QStringLiteral("Backup\\SystemConfig-SHM"), side.arg(QStringLiteral("Backup\\SystemConfig-SHM"))},
        {QStringLiteral("SystemConfig-mj1A2B3C4D"), side.arg(QStringLiteral("SystemConfig-mj1A2B3C4D"))},
        // Names that pass for a unit's data file.
        {QStringLiteral("Viviroz107018000125541231D1"), data.arg(QStringLiteral("Viviroz107018000125541231D1"))},
        {QStringLiteral("backupd4"), data.arg(QStringLiteral("backupd4"))},
        {QStringLiteral("Backup/DentureF3"), data.arg(QStringLiteral("Backup/DentureF3"))},
        // Anywhere but the program folder and Backup.
        {QStringLiteral("Export/Viviroz107018000125541231"), elsewhere.arg(QStringLiteral("Export/Viviroz107018000125541231"))},
        {QStringLiteral("Export\\copy"), elsewhere.arg(QStringLiteral("Export\\copy"))},
        {QStringLiteral("../copy"), elsewhere.arg(QStringLiteral("../copy"))},
        {QStringLiteral("/tmp/copy"), elsewhere.arg(QStringLiteral("/tmp/copy"))},
        {QStringLiteral("Backup/.."), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        boxes().clear();
        w->findChild<QLineEdit*>(QStringLiteral("txtFileName"))->setText(c.typed);
        w->findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();
        // Exactly one box means the run stopped at the refusal: a run that started would first
        // announce the copy.
        ASSERT_EQ(boxes().calls().size(), 1);
        EXPECT_EQ(boxes().calls().first().title, QStringLiteral("คำเตือน"));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes().last(), c.message);
        }
        // The cursor returns to the name box for another try. The window is asked for its own
        // focus widget, which does not depend on it being the active window.
        EXPECT_EQ(w->focusWidget(), w->findChild<QLineEdit*>(QStringLiteral("txtFileName")));
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(bytes(it.key()), it.value()) << it.key().toStdString();
        // Equal bytes show that nothing was overwritten; equal lists show that nothing was added
        // or removed. The two subfolders are outside this list and are checked separately.
        EXPECT_EQ(filesOfFolder(), before.keys());
        EXPECT_TRUE(QDir(path(QStringLiteral("Backup"))).isEmpty());
        EXPECT_TRUE(QDir(path(QStringLiteral("Export"))).isEmpty());
    }

    // A plain name in Backup, typed either way, is taken.
    for (const QString& typed : {QStringLiteral("Backup\\before upgrade"), QStringLiteral("Backup/before upgrade 2")}) {
        boxes().clear();
        w->findChild<QLineEdit*>(QStringLiteral("txtFileName"))->setText(typed);
        w->findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();
        EXPECT_EQ(boxes().last(), kDone) << typed.toStdString();
    }
    EXPECT_EQ(QDir(path(QStringLiteral("Backup"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("before upgrade"), QStringLiteral("before upgrade 2")}));
    // The logic refuses a taken name by itself too.
    EXPECT_FALSE(DatabaseRepair::compact(path(QStringLiteral("SystemConfig")), QStringLiteral("SystemControl"),
                                         DatabaseRepair::BackupName::Typed).ok);
    // Called without the window, compact() must also leave the file that has the taken name
    // untouched.
    EXPECT_EQ(bytes(QStringLiteral("SystemControl")), before.value(QStringLiteral("SystemControl")));
}

TEST_F(RepairToolsTest, FailuresLeaveSystemConfigAsItWas)
{
    const QString db = path(QStringLiteral("SystemConfig"));
    // The backup cannot be written: the Backup folder is missing.
    ASSERT_TRUE(QDir(path(QStringLiteral("Backup"))).removeRecursively());
    auto outcome = DatabaseRepair::compact(db, QStringLiteral("Backup/backup"), DatabaseRepair::BackupName::Typed);
    EXPECT_FALSE(outcome.ok);
    // The message names the full path, so the user can see which place could not be written.
    EXPECT_TRUE(outcome.message.contains(path(QStringLiteral("Backup/backup")))) << outcome.message.toStdString();
    EXPECT_EQ(count(db, QStringLiteral("GeneralHistory")), 3);

    // The work file cannot be made: a folder of that name with a file in it.
    QDir(folder()).mkpath(QStringLiteral("temp.mdb/inside"));
    // The window runs in automatic mode here, so its backup goes to the program folder and the
    // missing Backup folder plays no part. Only the blocked work file can stop it.
    frmCompact* w = openCompact(Msg::Yes);
    ASSERT_NE(w, nullptr);
    boxes().clear();
    w->findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();
    // The notice about the copy comes first, then the failure.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("การบีบอัดและซ่อมแซมฐานข้อมูลไม่สำเร็จ")));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    // The database must still stand under its own name, not moved aside by a replacement that was
    // never completed.
    EXPECT_TRUE(QFileInfo(db).isFile());
    EXPECT_EQ(count(db, QStringLiteral("GeneralHistory")), 3);
    EXPECT_EQ(count(db, QStringLiteral("Scratch")), 100);
    // The button must be usable again after a failure, so the user can retry without reopening the
    // window.
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("cmdGo"))->isEnabled());
}

TEST_F(RepairToolsTest, DateAdjustmentChangesExactlyTheRowsWhoseDatesDiffer)
{
    // Removes the three rows from the set-up, so that only the people below can match.
    sql(QStringLiteral("DELETE FROM GeneralHistory"));
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, ExamDate) VALUES "
                       "('A', '2011-05-04'), ('B', '2011-06-01'), ('C', NULL), ('D', '2011-07-07')"));
    sql(QStringLiteral("INSERT INTO ToothExamination (PID, ExamDate, SchoolClass) VALUES "
                       "('A', '2011-05-01', '1'), ('A', '2009-05-01', '3'), ('B', '2011-06-01', '1'), "
                       "('C', '2011-01-01', '1'), ('D', NULL, '1'), ('E', '2011-02-02', '1')"));
    registerToolWindows();
    auto* w = qobject_cast<frmDateAdjust*>(WindowRegistry::instance().open(QStringLiteral("frmDateAdjust")));
    ASSERT_NE(w, nullptr);
    // Only A's two rows change, both to 2011-05-04. B's dates already agree, C has no date to
    // copy, D has no date to be corrected, and E has no history row. A NULL on either side
    // therefore never counts as a difference.
    EXPECT_EQ(DatabaseRepair::adjustExamDates(mainDb()), 2);
    const auto rows = Db::rows(mainDb(), QStringLiteral("SELECT PID, ExamDate FROM ToothExamination ORDER BY rowid"));
    QStringList got;
    // A NULL date reads as empty text, so D gives "D=".
    for (const auto& r : rows)
        got.append(r.value(0).toString() + QLatin1Char('=') + r.value(1).toString());
    EXPECT_EQ(got, (QStringList{QStringLiteral("A=2011-05-04"), QStringLiteral("A=2011-05-04"), QStringLiteral("B=2011-06-01"),
                                QStringLiteral("C=2011-01-01"), QStringLiteral("D="), QStringLiteral("E=2011-02-02")}));

    // A second run changes nothing and still reports.
    MsgResult.clear();
    w->findChild<QPushButton*>(QStringLiteral("cmdAdjust"))->click();
    ASSERT_EQ(boxes().calls().size(), 1);
    // The trailing spaces belong to the expected text.
    EXPECT_EQ(boxes().last(), QStringLiteral("ปรับวันที่ในฐานข้อมูลเรียบร้อยแล้ว           "));
    EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(boxes().calls().first().title, QStringLiteral("Information"));
    EXPECT_EQ(MsgResult, QStringLiteral("1"));
    EXPECT_EQ(DatabaseRepair::adjustExamDates(mainDb()), 0);

    w->findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
    // Lets events posted by the closing window be handled before the registry is asked for it.
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmDateAdjust")), nullptr);
}
