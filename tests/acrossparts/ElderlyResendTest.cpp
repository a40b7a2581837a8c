// An elder's records sent a second time after the unit corrected them: the
// unit's own records and exports write the files, the office imports them
// through its import window and withdraws a fitting in its correction
// window. The corrected examination and chart replace the office's rows
// (and go to the office's next run again); the fitting the office withdrew
// stays withdrawn; the summaries say which line did what.
#include "ElderlySamples.h"
#include "ProgramFolderFixture.h"

#include "elderly/DentureRecords.h"
#include "elderly/ElderlyExamRecords.h"
#include "elderly/RegisterElderlyWindows.h"
#include "elderly/frmDenture.h"
#include "exchange/ElderlyExport.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportF3File.h"
#include "exchange/RegisterExchangeWindows.h"
#include "exchange/ImportMessages.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Cmdlg.h"
#include "platform/Cp874.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace exchange;

namespace {

// Both days are fixed so that dates written by the program can be compared exactly: OfficeEditDate
// is later expected as 2026-12-12, the day of this first send. The second send falls a week later,
// and both come after the sample fitting's record day of 11 December.
const QDateTime kFirstSend(QDate(2026, 12, 12), QTime(10, 0));
const QDateTime kSecondSend(QDate(2026, 12, 19), QTime(10, 0));
const QString kUnit = QStringLiteral("10701");
const QString kOffice = QStringLiteral("8000X");
const QString kPid = QStringLiteral("3100100777018");
const QString kName = QStringLiteral("นางสายใจ ดีงาม");

// These three helpers hold the elder and the unit constant, so the two sends differ only in the
// argument: age 70 then 71, another disease, and tooth 18's root 0 then 4.
ElderlyExam examination(const QString& age)
{
    return acrossparts::sampleExamination(kPid, kName, age);
}

DentureCase fitting(const QString& disease)
{
    return acrossparts::sampleFitting(kPid, kName, kUnit, disease);
}

DentureChart chart(const QString& root18)
{
    return acrossparts::sampleChart(root18);
}

} // namespace

// One process plays both the unit and the office. useInstallation decides whose folder and
// databases are current, and row, exportAtUnit and passOnF1 do not switch by themselves, so a test
// must call asUnit or asOffice before using them.
class ElderlyResendTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the setup would go on with a folder that was not prepared.
        if (HasFatalFailure())
            return;
        // The registry is shared by the whole process, so entries left by an earlier test are
        // dropped before the windows are registered.
        WindowRegistry::instance().clear();
        registerElderlyWindows();
        registerExchangeWindows();
        Clock::setFixed(kFirstSend);
        asUnit();
    }
    void TearDown() override
    {
        // Open windows are closed before the base class's teardown, and the registrations are
        // cleared only after it.
        WindowRegistry::instance().closeAll();
        Cmdlg::resetChooser();
        ProgramFolderFixture::TearDown();
        WindowRegistry::instance().clear();
    }

    void asUnit() { useInstallation(folder(), kUnit, QStringLiteral("8000"), QStringLiteral("nurse1")); }
    void asOffice() { useInstallation(officeFolder(), kOffice, QStringLiteral("8000"), QStringLiteral("officer1")); }

    // The unit's three runs; returns their files (F1, F2, F3).
    QStringList exportAtUnit(const QString& period)
    {
        ElderlyExport run(mainDb(), controlDb(), path(QStringLiteral("ExportDenture")),
                          path(QStringLiteral("ExportDentureHistory")));
        ElderlyExportOptions o;
        o.period = period;
        o.exportDate = Clock::today();
        // A braced list is evaluated from left to right, so the runs go F1, F2, F3 and the test
        // can rely on the indexes 0, 1 and 2.
        return {run.runUnitF1(o).fileName, run.runUnitF2(o).fileName, run.runUnitF3(o).fileName};
    }

    struct Imported {
        QString summary;
        QString listed; // the window's list of records not imported
    };
    // The unit's file into the office's Import folder and through its window.
    Imported importAtOffice(const QString& name)
    {
        const QString chosen = QDir(officeFolder()).filePath(QStringLiteral("Import/") + name);
        // QFile::copy does not overwrite, so this also fails if a second send reuses a name
        // already in the Import folder.
        EXPECT_TRUE(QFile::copy(QDir(folder()).filePath(QStringLiteral("ExportDenture/") + name), chosen));
        QWidget* w = WindowRegistry::instance().open(QStringLiteral("frmCmdlg"));
        if (!w)
            return {};
        // The chooser answers in place of the file dialog. It captures the path by value because
        // it stays installed after this function returns, until the next import replaces it or
        // TearDown resets it.
        Cmdlg::setChooser([chosen](Cmdlg::Kind, Cmdlg::DialogRecord& r) {
            Cmdlg::fillChosen(r, {chosen});
            return true;
        });
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdShowOpen")), Qt::LeftButton);
        // Cleared after the file is chosen, so that the two boxes counted below come from the
        // import alone; the first of them carries the summary.
        boxes().clear();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdImport")), Qt::LeftButton);
        EXPECT_EQ(boxes().calls().size(), 2) << name.toStdString();
        Imported out;
        out.summary = boxes().calls().value(0).prompt;
        auto* list = w->findChild<QPlainTextEdit*>(QStringLiteral("txtError"));
        // isHidden looks at the list's own state, so it does not depend on the window being on
        // screen. A hidden list is read as empty, as when nothing was refused.
        out.listed = list && !list->isHidden() ? list->toPlainText() : QString();
        return out;
    }

    // Expecting exactly one row is part of the test: a second import that added a row instead of
    // replacing the first would fail here. The table name goes in by arg because SQL cannot bind
    // it.
    QSqlRecord row(const char* table) const
    {
        const auto rows = Db::rows(controlDb(), QStringLiteral("SELECT * FROM %1 WHERE PID = ? ORDER BY rowid")
                                                    .arg(QLatin1String(table)),
                                   {kPid});
        EXPECT_EQ(rows.size(), 1) << table;
        return rows.value(0);
    }

    // The office's F1 run; returns the record lines of its file.
    QStringList passOnF1()
    {
        ElderlyExport run(mainDb(), controlDb(), path(QStringLiteral("ExportDenture")),
                          path(QStringLiteral("ExportDentureHistory")));
        ElderlyExportOptions o;
        o.period = QStringLiteral("1");
        o.exportDate = Clock::today();
        const QString name = run.runOfficeF1(o, kOffice).fileName;
        // An empty name means that the run wrote no file, which gives no records rather than a
        // failure.
        if (name.isEmpty())
            return {};
        QFile f(path(QStringLiteral("ExportDenture/") + name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList records;
        // Only lines that begin with the elder's number are kept, which leaves out any other lines
        // of the file.
        for (const QString& line : cp874::decode(f.readAll()).split(QStringLiteral("\r\n")))
            if (line.startsWith(kPid))
                records << line;
        return records;
    }

private:
};

TEST_F(ElderlyResendTest, ACorrectionSentAgainReplacesTheOfficesRowUnlessTheOfficeWithdrewIt)
{
    // ------------------------------------------------------------ the first send
    ASSERT_EQ(ElderlyExamRecords().save(examination(QStringLiteral("70")), kUnit), ElderlyExamRecords::Saved::Added);
    ASSERT_EQ(DentureRecords().add(fitting(QStringLiteral("เบาหวาน")), chart(QStringLiteral("0")), DentureRecords::current()),
              DentureRecords::Outcome::Stored);
    const QStringList first = exportAtUnit(QStringLiteral("1"));
    for (const QString& name : first)
        ASSERT_FALSE(name.isEmpty());

    asOffice();
    const ImportF1File f1;
    const ImportF2File f2;
    const ImportF3File f3;
    // On the first send each file brings one new record, counted in the first number. The second
    // send moves that 1 to the third number for a replaced row and to the fourth for a row kept as
    // the office left it.
    EXPECT_EQ(importAtOffice(first[0]).summary, ImportMessages::summaryText(f1.info(), 1, 0));
    EXPECT_EQ(importAtOffice(first[1]).summary, ImportMessages::summaryText(f2.info(), 1, 0));
    EXPECT_EQ(importAtOffice(first[2]).summary, ImportMessages::summaryText(f3.info(), 1, 0));
    // The examination is passed on; the fitting is withdrawn in the correction window.
    EXPECT_EQ(passOnF1().size(), 1);
    // Read after the first pass-on, this is the starting point for the "5" expected at the end.
    EXPECT_EQ(row("GeneralHistory").value("FlagEdit").toString(), QStringLiteral("1"));
    {
        auto* w = qobject_cast<frmDenture*>(WindowRegistry::instance().open(QStringLiteral("frmDentureEdit")));
        ASSERT_NE(w, nullptr);
        w->show();
        auto* id = w->findChild<MaskEdBox*>(QStringLiteral("MaskEdBoxID"));
        id->setFocus(Qt::OtherFocusReason);
        // The mask is emptied and the cursor put at the start so that the typed digits fill it
        // from the first place.
        id->setMaskText(QString());
        id->setCursorPosition(0);
        QTest::keyClicks(id, kPid);
        QTest::keyClick(id, Qt::Key_Return);
        boxes().clear();
        // The answer is queued before the click because the withdrawal asks its question while
        // cmdDelete_Click is still running.
        boxes().queue(Msg::Yes);
        w->cmdDelete_Click();
        QApplication::processEvents();
        ASSERT_EQ(boxes().calls().size(), 2);
    }
    // Despite the column's name, "0" marks the withdrawn fitting.
    EXPECT_EQ(row("GeneralHistoryInsert").value("FlagDelete").toString(), QStringLiteral("0"));
    EXPECT_EQ(row("GeneralHistoryInsert").value("OfficeEditDate").toString(), QStringLiteral("2026-12-12"));

    // ------------------------------------------------------------ the unit corrects all three
    Clock::setFixed(kSecondSend);
    asUnit();
    // The same elder's number is saved again, so the result must be Corrected and not Added.
    ASSERT_EQ(ElderlyExamRecords().save(examination(QStringLiteral("71")), kUnit),
              ElderlyExamRecords::Saved::Corrected);
    ASSERT_EQ(DentureRecords().correct(fitting(QStringLiteral("ความดัน")), chart(QStringLiteral("4")),
                                       DentureRecords::current()),
              DentureRecords::Outcome::Stored);
    // A correction makes each row pending again.
    for (const char* table : {"GeneralHistory", "GeneralHistoryInsert", "ToothExamination"})
        EXPECT_EQ(Db::scalar(controlDb(), QStringLiteral("SELECT ExportFlag FROM %1").arg(QLatin1String(table)))->toInt(), 0)
            << table;
    const QStringList second = exportAtUnit(QStringLiteral("2"));
    for (const QString& name : second)
        ASSERT_FALSE(name.isEmpty());

    // ------------------------------------------------------------ the second import
    asOffice();
    const Imported exam = importAtOffice(second[0]);
    EXPECT_EQ(exam.summary, ImportMessages::summaryText(f1.info(), 0, 0, 1, 0));
    EXPECT_EQ(exam.listed, QString());
    const Imported fitted = importAtOffice(second[1]);
    // The file brings a corrected disease, but the office's withdrawal wins, so the line counts as
    // kept and the elder is listed with the reason.
    EXPECT_EQ(fitted.summary, ImportMessages::summaryText(f2.info(), 0, 0, 0, 1));
    EXPECT_EQ(fitted.listed, kName + QStringLiteral(" (คงข้อมูลที่ สสจ. แก้ไขหรือยกเลิกไว้)\n"));
    const Imported charted = importAtOffice(second[2]);
    EXPECT_EQ(charted.summary, ImportMessages::summaryText(f3.info(), 0, 0, 1, 0));

    // The examination and the chart as the unit corrected them; the fitting
    // as the office withdrew it.
    EXPECT_EQ(row("GeneralHistory").value("Age").toString(), QStringLiteral("71"));
    // Column 18C holds tooth 18's root code: the unit first sent 0, and the corrected chart sends
    // 4.
    EXPECT_EQ(row("ToothExamination").value("18C").toString(), QStringLiteral("4"));
    const QSqlRecord kept = row("GeneralHistoryInsert");
    EXPECT_EQ(kept.value("FlagDelete").toString(), QStringLiteral("0"));
    // Still the disease of the first send, so the kept row took no values from the second file.
    EXPECT_EQ(kept.value("Disease").toString(), QStringLiteral("เบาหวาน"));
    // The user set by asOffice, which shows that the record of who withdrew the fitting also
    // survived the import.
    EXPECT_EQ(kept.value("DeletePerson").toString(), QStringLiteral("officer1"));
    // The corrected examination goes on again, as a correction ("5").
    const QStringList passed = passOnF1();
    // Fatal on a wrong count, since the next line reads the first record.
    ASSERT_EQ(passed.size(), 1);
    // Counting from 0, field 3 of the record is the age, so the corrected 71 must be what goes on.
    EXPECT_EQ(passed[0].split(QLatin1Char('@')).value(3), QStringLiteral("71"));
    EXPECT_EQ(row("GeneralHistory").value("FlagEdit").toString(), QStringLiteral("5"));
}
