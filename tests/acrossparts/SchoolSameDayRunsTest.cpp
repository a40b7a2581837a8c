// A unit's two runs on 2 January, the morning's under the new year's export
// date and the afternoon's still under December's: the D1 name then carries
// 2026 and the run's time after it. The office keeps the afternoon's
// correction whichever file it imports first, and refuses a file it has
// imported before whatever it is called.
#include "ImportCounts.h"
#include "SchoolYearFixture.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportDecision.h"
#include "exchange/ImportF1File.h"
#include "exchange/SchoolExport.h"
#include "exchange/ImportMessages.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace SchoolYear;

namespace {

const QDateTime kMorning(QDate(2027, 1, 2), QTime(9, 30));
const QDateTime kAfternoon(QDate(2027, 1, 2), QTime(15, 30));

// Grade 1, nothing marked.
const Pupil kPupil{validPid(QStringLiteral("110170054321")), QStringLiteral("เด็กหญิงสมศรี มีสุข"), QStringLiteral("7"),
                   QStringLiteral("4/3/2562"), QStringLiteral(">>0ab000" "00000" "6>>" ">>1000a1" "1000" "00>"), {}};

} // namespace

class SchoolSameDayRunsTest : public SchoolYearFixture {
protected:
    // The unit's run of what is new, under the export date given; returns
    // the files' names.
    QStringList runAtUnit(const QDate& exportDate)
    {
        exchange::SchoolExport run(mainDb(), exchange::SchoolExport::exportFolder(),
                                   exchange::SchoolExport::historyFolder());
        exchange::SchoolExportOptions o;
        o.period = QStringLiteral("1");
        o.exportDate = exportDate;
        o.programmeYear = ProjectYear;
        QStringList out;
        for (const QString& name : run.run(o).fileNames)
            if (!name.isEmpty())
                out << name;
        return out;
    }

    // The morning's examination and send, the nurse's correction of the
    // gender, the house number and a tooth code, and the afternoon's send
    // under December's export date. The unit's installation is in use on
    // return.
    void twoRuns(QStringList& morning, QStringList& afternoon)
    {
        Clock::setFixed(kMorning);
        examineAtUnit(kPupil);
        ASSERT_FALSE(HasFatalFailure());
        morning = runAtUnit(kMorning.date());
        ASSERT_EQ(morning.size(), 2);
        ASSERT_TRUE(morning[0].endsWith(QLatin1String("2027129") + QLatin1String("30D1"))) << morning[0].toStdString();

        Clock::setFixed(kAfternoon);
        correctAtUnit(QStringLiteral("14/7"), true);
        ASSERT_FALSE(HasFatalFailure());

        afternoon = runAtUnit(QDate(2026, 12, 28));
        ASSERT_EQ(afternoon.size(), 2);
        ASSERT_TRUE(afternoon[0].endsWith(QLatin1String("2026121530D1"))) << afternoon[0].toStdString();
    }

    // The nurse's correction of the house number, and with `chart` of the
    // gender and a tooth code; the unit's installation is left.
    void correctAtUnit(const QString& address, bool chart)
    {
        SchoolYearFixture::correctAtUnit(kPupil.pid, address, chart, chart ? 15 : 0, QStringLiteral("b"));
        leaveInstallation();
    }

    // The pupil at the office: gender, house number, tooth 15.
    QStringList pupilAtOffice() const
    {
        return {value(QStringLiteral("SELECT PatientGender FROM GeneralHistory WHERE PID = ?"), {kPupil.pid}).toString(),
                value(QStringLiteral("SELECT P_Address FROM GeneralHistory WHERE PID = ?"), {kPupil.pid}).toString(),
                value(QStringLiteral("SELECT [15] FROM ToothExamination WHERE PID = ?"), {kPupil.pid}).toString()};
    }
};

TEST_F(SchoolSameDayRunsTest, TheAfternoonsFilesAfterTheMorningsRewriteThePupil)
{
    QStringList morning, afternoon;
    twoRuns(morning, afternoon);
    ASSERT_FALSE(HasFatalFailure());
    asOffice();
    const exchange::ImportReaderInfo& d1 = exchange::ImportD1File().info();
    const exchange::ImportReaderInfo& d2 = exchange::ImportD2File().info();
    EXPECT_EQ(importAtOffice(morning),
              (QStringList{exchange::ImportMessages::summaryText(d1, 1, 0), exchange::ImportMessages::summaryText(d2, 1, 0)}));
    EXPECT_EQ(importAtOffice(afternoon),
              (QStringList{exchange::ImportMessages::summaryText(d1, 0, 0, 1), exchange::ImportMessages::summaryText(d2, 0, 0, 1)}));
    EXPECT_EQ(pupilAtOffice(), (QStringList{"F", "14/7", "B"}));
    EXPECT_EQ(listedInImportWindow(), QString());

    // The afternoon's D1 again, as a set-aside name would call it.
    const QString d1Again = afternoon[0].chopped(2) + QStringLiteral("_1D1");
    EXPECT_EQ(refusedAtOffice({afternoon[0]}, {d1Again}).size(), 1);
    EXPECT_EQ(pupilAtOffice(), (QStringList{"F", "14/7", "B"}));
}

TEST_F(SchoolSameDayRunsTest, TheMorningsFilesAfterTheAfternoonsAreOlderAndChangeNothing)
{
    QStringList morning, afternoon;
    twoRuns(morning, afternoon);
    ASSERT_FALSE(HasFatalFailure());
    asOffice();
    const exchange::ImportReaderInfo& d1 = exchange::ImportD1File().info();
    const exchange::ImportReaderInfo& d2 = exchange::ImportD2File().info();
    EXPECT_EQ(importAtOffice(afternoon),
              (QStringList{exchange::ImportMessages::summaryText(d1, 1, 0), exchange::ImportMessages::summaryText(d2, 1, 0)}));
    // Counted as older, not as duplicates.
    const exchange::ImportOutcome older = importCounts({.older = 1});
    EXPECT_EQ(importAtOffice(morning),
              (QStringList{exchange::ImportMessages::summaryText(d1, older), exchange::ImportMessages::summaryText(d2, older)}));
    EXPECT_EQ(pupilAtOffice(), (QStringList{"F", "14/7", "B"}));
    // The last file's line, listed under the pupil's name.
    EXPECT_EQ(listedInImportWindow(), exchange::importNote(kPupil.name, exchange::ImportReason::Older) + QLatin1Char('\n'));
}

TEST_F(SchoolSameDayRunsTest, TwoRunsOfOneMinuteCannotBeOrderedAndTheImportWindowNamesTheLaterImport)
{
    QStringList morning, afternoon;
    twoRuns(morning, afternoon);
    ASSERT_FALSE(HasFatalFailure());
    // A second correction in the same minute: its run sets the first D1
    // aside under the name's "_1".
    correctAtUnit(QStringLiteral("14/8"), false);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList second = runAtUnit(QDate(2026, 12, 28));
    ASSERT_FALSE(second.isEmpty());
    ASSERT_EQ(second[0], afternoon[0]);
    const QString setAside = afternoon[0].chopped(2) + QStringLiteral("_1D1");

    // The office takes the name as written, then the set-aside file: the
    // files cannot tell which is newer, so the later import is taken and
    // the import window names the line.
    asOffice();
    const exchange::ImportReaderInfo& d1 = exchange::ImportD1File().info();
    EXPECT_EQ(importAtOffice(second).value(0), exchange::ImportMessages::summaryText(d1, 1, 0));
    EXPECT_EQ(pupilAtOffice().value(1), QStringLiteral("14/8"));
    EXPECT_EQ(importAtOffice({setAside}), QStringList{exchange::ImportMessages::summaryText(d1, 0, 0, 1)});
    EXPECT_EQ(pupilAtOffice().value(1), QStringLiteral("14/7"));
    EXPECT_EQ(listedInImportWindow(), exchange::importNote(exchange::elderNameNote(kPupil.pid, kPupil.name),
                                             exchange::ImportReason::Unordered)
                            + QLatin1Char('\n'));
    // The line was taken: the list's caption does not call it not imported.
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmCmdlg"))->findChild<QLabel*>(QStringLiteral("lblError"))->text(),
              QStringLiteral("ชื่อนักเรียนที่นำเข้าโดยมีหมายเหตุ"));
    // The morning's D1 is older than both.
    EXPECT_EQ(importAtOffice({morning[0]}),
              QStringList{exchange::ImportMessages::summaryText(d1, importCounts({.older = 1}))});
    EXPECT_EQ(pupilAtOffice().value(1), QStringLiteral("14/7"));
}
