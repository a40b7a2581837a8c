// Export runs cut short: by a failure inside the run, and by the end of the
// process (SIGKILL, as a power cut or the program ended from outside). A
// run finishes or vanishes as a whole: no file may look sent while its rows
// are unmarked, and no row may stay marked without its file once the next
// start or run has finished what the crash left.
#include "ProgramFolderFixture.h"

#include "exchange/SchoolExport.h"
#include "platform/Clock.h"
#include "platform/Cp874.h"
#include "platform/Database.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace exchange;

namespace {

const QDateTime kNow(QDate(2011, 5, 4), QTime(9, 5, 30));
const QString kBase = QStringLiteral("Viviroz10701800012011549" "5");
const char* const kTables[] = {"GeneralHistory", "ToothExamination", "VivirozHistory", "Filling_History"};
const QStringList kFolders{"Export", "ExportHistory"};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QStringList finalNames(const QString& folder)
{
    QStringList out;
    for (const QString& name : filesIn(folder))
        if (!name.endsWith(QStringLiteral(".part")))
            out << name;
    return out;
}

} // namespace

class ExportCrashTest : public ProgramFolderFixture {
protected:
    static constexpr int kPupils = 2000;
    // Rows per file: one general history and one examination per pupil,
    // three sealed teeth, two plan items.
    const QVector<int> kRows{kPupils, kPupils, 3 * kPupils, 2 * kPupils};

    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
        Clock::setFixed(kNow);
        const QString pupils = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                                              "WHERE i < %1) ")
                                   .arg(kPupils - 1);
        sql(pupils + QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, School, ExamDate, [16], years, "
                                    "ExportFlag, FlagDelete) SELECT printf('1%012d', i), 'ด.ช. ทดสอบ ' || i, "
                                    "'โรงเรียนบ้านนา', '2011-05-02', '1', '2554', 0, '1' FROM n"));
        sql(pupils + QStringLiteral("INSERT INTO ToothExamination (PID, ExamDate, [16], [26], TopicalFluoride, years, "
                                    "ExportFlag, FlagDelete) SELECT printf('1%012d', i), '2011-05-02', '1', '0', 1, "
                                    "'2554', 0, '1' FROM n"));
        sql(pupils + QStringLiteral(", t(no) AS (VALUES ('16'), ('26'), ('36')) INSERT INTO VivirozHistory "
                                    "(PatientPID, ToothNumber, DentistName, VivirozDate, VivirozHistory, years, "
                                    "ExportFlag, FlagDelete) SELECT printf('1%012d', i), no, 'ทพ.สมชาย', "
                                    "'2011-05-03', '1', '2554', 0, '1' FROM n, t"));
        sql(pupils + QStringLiteral(", t(no) AS (VALUES ('46'), ('36')) INSERT INTO Filling_History (PID, "
                                    "ToothNumber_Filling, Operate_Date, Years, ExportFlag) SELECT printf('1%012d', i), "
                                    "no, '2011-05-03', '2554', 0 FROM n, t"));
    }

    qint64 marked() const
    {
        qint64 n = 0;
        for (const char* table : kTables)
            n += value(QStringLiteral("SELECT count(*) FROM %1 WHERE ExportFlag <> 0").arg(QLatin1String(table)))
                     .toLongLong();
        return n;
    }
    qint64 allRows() const { return 7 * kPupils; }
    qint64 recorded() const { return value(QStringLiteral("SELECT count(*) FROM ExportRunFile")).toLongLong(); }

    // Back to nothing sent and empty folders.
    void unsendEverything()
    {
        for (const char* table : kTables)
            sql(QStringLiteral("UPDATE %1 SET ExportFlag = 0, ExportDate = NULL").arg(QLatin1String(table)));
        for (const QString& folder : kFolders)
            for (const QString& name : filesIn(path(folder)))
                QFile::remove(path(folder + QLatin1Char('/') + name));
    }

    // The number of records of a complete file; fails the test when the
    // file is cut short or its copies differ.
    int recordsOfCompleteFile(const QString& name) const
    {
        const QByteArray bytes = readAll(path(QStringLiteral("Export/") + name));
        EXPECT_EQ(bytes, readAll(path(QStringLiteral("ExportHistory/") + name))) << name.toStdString();
        EXPECT_TRUE(bytes.endsWith("\r\n")) << name.toStdString();
        const QStringList lines = cp874::decode(bytes).split(QStringLiteral("\r\n"));
        if (lines.size() < 3)
            return -1;
        const int records = lines.size() - 3; // header, trailer, and the empty end
        EXPECT_TRUE(lines.at(0).startsWith(name.right(2))) << name.toStdString();
        EXPECT_TRUE(lines.at(lines.size() - 2).endsWith(QStringLiteral("ทั้งสิ้น %1 ราย").arg(records)))
            << name.toStdString() << " is cut short";
        return records;
    }

    // The four files of a run named base + kind, each complete with all rows.
    void expectFilesWithEveryRow(const QString& base) const
    {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(recordsOfCompleteFile(base + QStringLiteral("D%1").arg(i + 1)), kRows[i]) << i + 1;
    }

    SchoolExportResult run() const
    {
        SchoolExportOptions o;
        o.period = QStringLiteral("1");
        o.exportDate = Clock::today();
        o.programmeYear = QStringLiteral("2554");
        SchoolExport exporter(mainDb(), SchoolExport::exportFolder(), SchoolExport::historyFolder());
        return exporter.run(o);
    }

    // Starts the helper program on this program folder. With a word, waits
    // until it prints it and then kills it; returns its output.
    QByteArray runChild(const char* how, const QByteArray& killAt = {})
    {
        QProcess child;
        child.start(QStringLiteral(EXPORT_RUN_CHILD), {folder(), QLatin1String(how)});
        EXPECT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        while (child.state() != QProcess::NotRunning && (killAt.isEmpty() || !out.contains(killAt))) {
            child.waitForReadyRead(10000);
            out += child.readAllStandardOutput();
        }
        if (child.state() != QProcess::NotRunning) {
            if (!killAt.isEmpty())
                child.kill(); // SIGKILL
            EXPECT_TRUE(child.waitForFinished(10000));
        }
        out += child.readAllStandardOutput();
        return out;
    }
};

TEST_F(ExportCrashTest, KilledInTheMiddleOfAFileLeavesNoFileThatLooksSent)
{
    const QByteArray out = runChild("wait-in-d3", "WAITING");
    ASSERT_TRUE(out.contains("WAITING")) << out.constData();
    ASSERT_FALSE(out.contains("DONE"));

    // D1 and D2 complete, D3 cut short: none of them under a final name,
    // no row marked (the journal takes the marks back).
    for (const QString& folder : kFolders) {
        EXPECT_EQ(finalNames(path(folder)), QStringList()) << folder.toStdString();
        EXPECT_TRUE(filesIn(path(folder)).contains(kBase + QStringLiteral("D3.part"))) << folder.toStdString();
    }
    EXPECT_EQ(marked(), 0);

    // The next start clears the leftovers away; a file sent earlier stays.
    QFile sent(path(QStringLiteral("Export/VivirozEarlier")));
    ASSERT_TRUE(sent.open(QIODevice::WriteOnly));
    sent.close();
    Startup::Main();
    for (const QString& folder : kFolders)
        EXPECT_EQ(filesIn(path(folder)), finalNames(path(folder))) << folder.toStdString();
    EXPECT_TRUE(sent.exists());

    // The next run, in the same minute (only final names count), sends
    // every row.
    run();
    expectFilesWithEveryRow(kBase);
    EXPECT_EQ(marked(), allRows());
    EXPECT_EQ(filesIn(path("ExportHistory")).size(), 4);
}

TEST_F(ExportCrashTest, KilledRightBeforeTheCommitLeavesNothingThatLooksSent)
{
    const QByteArray out = runChild("before-commit", "STOPPED");
    ASSERT_TRUE(out.contains("STOPPED")) << out.constData();
    ASSERT_FALSE(out.contains("DONE"));

    // Four complete files under temporary names; no mark, no record.
    for (const QString& folder : kFolders) {
        EXPECT_EQ(finalNames(path(folder)), QStringList()) << folder.toStdString();
        EXPECT_EQ(filesIn(path(folder)).size(), 4) << folder.toStdString();
    }
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(recorded(), 0);

    // The next start takes them away; the next run, in the same minute,
    // sends every row once under the same names.
    Startup::Main();
    for (const QString& folder : kFolders)
        EXPECT_EQ(filesIn(path(folder)), QStringList()) << folder.toStdString();
    run();
    expectFilesWithEveryRow(kBase);
    EXPECT_EQ(marked(), allRows());
    EXPECT_EQ(recorded(), 0);
}

// Killed after the marks were committed, while the files took their names
// (eight copies: the export copy, then the history copy of D1 to D4).
TEST_F(ExportCrashTest, KilledBetweenTheCommitAndTheRenamesIsFinishedByTheNextStartOrRun)
{
    struct Case {
        const char* how;
        int named; // copies with their final names when killed
        bool byStart; // finished by the next start, otherwise by the next run
    };
    const Case cases[] = {
        {"before-rename-0", 0, true},
        {"before-rename-3", 3, true},
        {"before-rename-7", 7, true},
        {"before-rename-5", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        unsendEverything();
        Clock::setFixed(kNow);
        const QByteArray out = runChild(c.how, "STOPPED");
        ASSERT_TRUE(out.contains("STOPPED")) << out.constData();
        ASSERT_FALSE(out.contains("DONE"));

        // Every row marked, the run's eight copies recorded, some of them
        // still under their temporary names.
        EXPECT_EQ(marked(), allRows());
        EXPECT_EQ(recorded(), 8);
        EXPECT_EQ(finalNames(path("Export")).size() + finalNames(path("ExportHistory")).size(), c.named);
        EXPECT_EQ(filesIn(path("Export")).size() + filesIn(path("ExportHistory")).size(), 8);

        if (c.byStart) {
            Startup::Main();
        } else {
            // The next run finishes the earlier one first; it finds nothing
            // left to send and writes no file.
            Clock::setFixed(kNow.addSecs(60));
            const SchoolExportResult next = run();
            EXPECT_EQ(next.fileNames, QStringList({"", "", "", ""}));
        }
        // The four files complete under their names, each row in them once
        // and marked once; the record gone.
        for (const QString& folder : kFolders)
            EXPECT_EQ(filesIn(path(folder)).size(), 4) << folder.toStdString();
        expectFilesWithEveryRow(kBase);
        EXPECT_EQ(marked(), allRows());
        EXPECT_EQ(value("SELECT max(ExportFlag) FROM VivirozHistory").toInt(), 1);
        EXPECT_EQ(recorded(), 0);
    }
}

TEST_F(ExportCrashTest, KilledAtAnyMomentTheNextStartLeavesEverythingSentOrNothing)
{
    // Killed from outside as soon as it writes D2: wherever it then is.
    const QByteArray out = runChild("run", QByteArray("ข้อมูลการตรวจฟัน"));
    Q_UNUSED(out);
    // Whatever the moment, the next start leaves either everything sent and
    // marked or nothing at all.
    Startup::RemoveUnfinishedExportFiles();
    EXPECT_EQ(recorded(), 0);
    const QStringList names = finalNames(path("Export"));
    EXPECT_EQ(finalNames(path("ExportHistory")), names);
    for (const QString& folder : kFolders)
        EXPECT_EQ(filesIn(path(folder)), finalNames(path(folder))) << folder.toStdString();
    if (marked() != 0) {
        EXPECT_EQ(marked(), allRows());
        expectFilesWithEveryRow(kBase);
        return;
    }
    EXPECT_EQ(names, QStringList());

    Clock::setFixed(kNow.addSecs(60));
    run();
    expectFilesWithEveryRow(QStringLiteral("Viviroz10701800012011549" "6"));
    EXPECT_EQ(marked(), allRows());
}

TEST_F(ExportCrashTest, AFailureBetweenFilesTakesBackTheFilesAlreadyComplete)
{
    // D2 cannot be created: D1 is complete by then.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Export/") + kBase + QStringLiteral("D2.part"))));
    EXPECT_THROW(run(), ExportError);
    for (const QString& folder : kFolders)
        EXPECT_EQ(filesIn(path(folder)), QStringList()) << folder.toStdString();
    EXPECT_EQ(marked(), 0);

    ASSERT_TRUE(QDir().rmdir(path(QStringLiteral("Export/") + kBase + QStringLiteral("D2.part"))));
    run();
    expectFilesWithEveryRow(kBase);
    EXPECT_EQ(marked(), allRows());
}

TEST_F(ExportCrashTest, ACommitThatFailsTakesTheFilesAndTheRecordBack)
{
    // The commit itself fails: a deferred constraint that the marking breaks.
    sql(QStringLiteral("CREATE TABLE Owner (id INTEGER PRIMARY KEY)"));
    sql(QStringLiteral("CREATE TABLE Owned (owner INTEGER REFERENCES Owner (id) DEFERRABLE INITIALLY DEFERRED)"));
    sql(QStringLiteral("CREATE TRIGGER Breaks AFTER UPDATE ON Filling_History WHEN NEW.rowid = 1 "
                       "BEGIN INSERT INTO Owned VALUES (7); END"));
    sql(QStringLiteral("PRAGMA foreign_keys = ON"));
    bool ready = false;
    SchoolExportOptions o;
    o.period = QStringLiteral("1");
    o.exportDate = Clock::today();
    o.programmeYear = QStringLiteral("2554");
    o.runHooks.beforeCommit = [&] { ready = filesIn(path("Export")).size() == 4; };
    SchoolExport exporter(mainDb(), SchoolExport::exportFolder(), SchoolExport::historyFolder());
    EXPECT_THROW(exporter.run(o), Db::Error);
    EXPECT_TRUE(ready);
    for (const QString& folder : kFolders)
        EXPECT_EQ(filesIn(path(folder)), QStringList()) << folder.toStdString();
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(recorded(), 0);
    sql(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

TEST_F(ExportCrashTest, AnEarlierFileSetAsideIsStillNamedWhenTheRunIsFinishedAfterACrash)
{
    // The first file's name is taken by an earlier file in both folders:
    // the run moves it aside, commits, and is killed before its renames.
    // Whoever finishes the run tells which name the earlier file keeps.
    for (const bool byStart : {true, false}) {
        SCOPED_TRACE(byStart ? "by the next start" : "by the next run");
        unsendEverything();
        Clock::setFixed(kNow);
        const QByteArray earlier("earlier file\r\n");
        for (const QString& folder : kFolders) {
            QFile f(path(folder + QLatin1Char('/') + kBase + QStringLiteral("D1")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        const QByteArray out = runChild("before-rename-0", "STOPPED");
        ASSERT_TRUE(out.contains("STOPPED")) << out.constData();

        // The earlier file under the name it keeps, in both folders.
        QString keptName;
        for (const QString& name : finalNames(path("Export")))
            if (readAll(path("Export/" + name)) == earlier)
                keptName = name;
        ASSERT_FALSE(keptName.isEmpty());
        ASSERT_NE(keptName, kBase + QStringLiteral("D1"));
        EXPECT_EQ(readAll(path("ExportHistory/" + keptName)), earlier);
        const QList<KeptFile> kept{{QStringLiteral("Export"), kBase + QStringLiteral("D1"), keptName},
                                   {QStringLiteral("ExportHistory"), kBase + QStringLiteral("D1"), keptName}};

        if (byStart) {
            const QStringList warnings = Startup::Main();
            EXPECT_TRUE(warnings.contains(Startup::finishedRunsNote(kept))) << warnings.join("\n").toStdString();
            EXPECT_TRUE(Startup::finishedRunsNote(kept).contains(keptName));
        } else {
            Clock::setFixed(kNow.addSecs(60));
            const SchoolExportResult next = run();
            EXPECT_TRUE(next.summary.endsWith(keptFilesNote(kept))) << next.summary.toStdString();
        }
        expectFilesWithEveryRow(kBase);
        EXPECT_EQ(recorded(), 0);
    }
}

TEST_F(ExportCrashTest, AnEarlierFileSetAsideByARunKilledBeforeItsCommitIsNamedByTheNextStartOrRun)
{
    // The first file's name is taken by an earlier file, and the first
    // name a file is set aside under by one before that: the run moves the
    // earlier file to the second and is killed before its commit. Nothing
    // of it is sent, and whoever clears it away names the file set aside.
    const QString name = kBase + QStringLiteral("D1");
    for (const bool byStart : {true, false}) {
        SCOPED_TRACE(byStart ? "by the next start" : "by the next run");
        unsendEverything();
        Clock::setFixed(kNow);
        const QByteArray older("older file\r\n");
        const QByteArray earlier("earlier file\r\n");
        for (const QString& folder : kFolders)
            for (const auto& [file, bytes] : {std::pair{kBase + QStringLiteral("_1D1"), older},
                                              std::pair{name, earlier}}) {
                QFile f(path(folder + QLatin1Char('/') + file));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
        const QByteArray out = runChild("before-commit", "STOPPED");
        ASSERT_TRUE(out.contains("STOPPED")) << out.constData();
        const QString keptName = kBase + QStringLiteral("_2D1");
        for (const QString& folder : kFolders) {
            EXPECT_FALSE(QFile::exists(path(folder + QLatin1Char('/') + name))) << folder.toStdString();
            EXPECT_EQ(readAll(path(folder + QLatin1Char('/') + keptName)), earlier) << folder.toStdString();
        }
        const QList<KeptFile> setAside{{QStringLiteral("Export"), name, keptName},
                                       {QStringLiteral("ExportHistory"), name, keptName}};

        if (byStart) {
            boxes().clear();
            ASSERT_TRUE(Startup::MainOrExplain());
            ASSERT_EQ(boxes().calls().size(), 1);
            EXPECT_EQ(boxes().calls()[0].title, QStringLiteral("คำเตือน"));
            EXPECT_EQ(boxes().last(), Startup::unfinishedRunsNote(setAside));
            EXPECT_TRUE(boxes().last().contains(QStringLiteral("แฟ้ม %1 เปลี่ยนชื่อเป็น %2 (โฟลเดอร์ Export และ "
                                                               "ExportHistory)")
                                                    .arg(name, keptName)))
                << boxes().last().toStdString();
            EXPECT_TRUE(boxes().last().contains(QStringLiteral("ยังไม่ได้บันทึกว่าส่งออกแล้ว")));
            for (const QString& folder : kFolders)
                EXPECT_EQ(filesIn(path(folder)), finalNames(path(folder))) << folder.toStdString();
            EXPECT_EQ(marked(), 0);
            // Told once: the next start has nothing to say.
            boxes().clear();
            ASSERT_TRUE(Startup::MainOrExplain());
            EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
        } else {
            Clock::setFixed(kNow.addSecs(60));
            const SchoolExportResult next = run();
            EXPECT_TRUE(next.summary.endsWith(keptFilesNote(setAside))) << next.summary.toStdString();
        }
        // The earlier files stay as they were set aside; every row is sent.
        for (const QString& folder : kFolders) {
            EXPECT_EQ(readAll(path(folder + "/" + keptName)), earlier);
            EXPECT_EQ(readAll(path(folder + "/" + kBase + "_1D1")), older);
        }
        if (byStart)
            run();
        EXPECT_EQ(marked(), allRows());
        EXPECT_EQ(recorded(), 0);
    }
}
