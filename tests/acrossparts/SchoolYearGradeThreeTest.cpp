// A pupil's two examinations, grade 1 in December and grade 3 in January,
// from the unit's sealant window through its export, the office's import,
// two closings and two sends to the national level, with the clock in the
// current year: the re-examination reaches the office, is counted by the
// next closing and sent on, while December keeps its figures.
#include "SchoolYearFixture.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportMessages.h"
#include "review/RegisterReviewWindows.h"
#include "shell/RegisterShellWindows.h"

using namespace SchoolYear;

namespace {

const Pupil kPupil{validPid(QStringLiteral("110170012519")), QStringLiteral("เด็กหญิงมาลี ศรีสุข"), QStringLiteral("7"),
                   QStringLiteral("4/3/2562"),
                   QStringLiteral(">>1a0000" "0a000" "1>>" ">>0000a0" "0000" "10>"), {}};
// The grade-3 chart, typed over the emptied one.
const QString kGradeThreeChart = QStringLiteral(">>1a0100" "0a000" "1>>" ">>0100a0" "0000" "11>");
const QDateTime kJanuary = kToday.addDays(30); // 11 January 2570
const QString kJanuaryName = QStringLiteral("มกราคม");
const QString kNextYear = QStringLiteral("2570");


} // namespace

class SchoolYearGradeThreeTest : public SchoolYearFixture {
protected:
    void SetUp() override
    {
        SchoolYearFixture::SetUp();
        registerShellWindows();
        registerReviewWindows();
    }


    // The pupil's one chart of a grade.
    QSqlRecord onlyGrade(const char* grade) const
    {
        const auto found = Db::rows(mainDb(), QStringLiteral("SELECT * FROM ToothExamination WHERE SchoolClass = ?"),
                                    {QLatin1String(grade)});
        EXPECT_EQ(found.size(), 1) << grade;
        return found.value(0);
    }
};

TEST_F(SchoolYearGradeThreeTest, AGradeThreeReexaminationReachesTheOfficeItsNextClosingAndTheNation)
{
    const exchange::ImportReaderInfo& d1 = exchange::ImportD1File().info();
    const exchange::ImportReaderInfo& d2 = exchange::ImportD2File().info();

    // ------------------------------------------------------------ December: grade 1
    examineAtUnit(kPupil);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList december = exportAtUnit();
    ASSERT_EQ(december.size(), 2) << december.join(' ').toStdString();
    leaveInstallation();

    asOffice();
    EXPECT_EQ(importAtOffice(december),
              (QStringList{exchange::ImportMessages::summaryText(d1, 1, 0), exchange::ImportMessages::summaryText(d2, 1, 0)}));
    EXPECT_EQ(table(QStringLiteral("SELECT SchoolClass, ExamDate FROM GeneralHistory")),
              (Rows{{"1", "2026-12-12"}}));
    EXPECT_EQ(table(QStringLiteral("SELECT SchoolClass, ExamDate FROM ToothExamination")),
              (Rows{{"1", "2026-12-12"}}));
    closeMonth(kDecember, kYear, closed(1, 0));
    const QStringList firstSend = sendToNation(QStringLiteral("1"));
    ASSERT_EQ(firstSend.size(), 2) << firstSend.join(' ').toStdString();
    EXPECT_EQ(recordsOf(firstSend[0]).size(), 1);
    EXPECT_EQ(recordsOf(firstSend[0]).value(0).value(8), QStringLiteral("1"));
    EXPECT_EQ(table(QStringLiteral("SELECT SchoolClass, ReportDate, FlagEdit FROM GeneralHistory")),
              (Rows{{"1", "2026-12-12", "1"}}));
    leaveInstallation();

    // ------------------------------------------------------------ January: grade 3 at the unit
    Clock::setFixed(kJanuary);
    asUnit();
    reexamineAtUnit(kPupil.pid, kGradeThreeChart);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(table(QStringLiteral("SELECT SchoolClass, ExamDate, ExportFlag FROM GeneralHistory")),
              (Rows{{"3", "2027-01-11", "0"}}));
    EXPECT_EQ(table(QStringLiteral("SELECT SchoolClass, ExamDate, ExportFlag FROM ToothExamination ORDER BY rowid")),
              (Rows{{"1", "2026-12-12", "1"}, {"3", "2027-01-11", "0"}}));
    const std::map<int, QString> unitGradeOne = chartOf(onlyGrade("1"));
    const std::map<int, QString> unitGradeThree = chartOf(onlyGrade("3"));
    EXPECT_NE(unitGradeOne, unitGradeThree);
    const QStringList january = newExports(december);
    ASSERT_EQ(january.size(), 2) << january.join(' ').toStdString();
    ASSERT_TRUE(january[0].endsWith(QStringLiteral("D1")) && january[1].endsWith(QStringLiteral("D2")));
    leaveInstallation();

    // ------------------------------------------------------------ the office: the re-examination comes in
    asOffice();
    // The D2 file first, as a user may pick it: its chart waits for its
    // grade, which the D1 file then gives.
    EXPECT_EQ(importAtOffice({january[1], january[0]}),
              (QStringList{exchange::ImportMessages::summaryText(d2, 1, 0), exchange::ImportMessages::summaryText(d1, 0, 0, 1, 0)}));
    EXPECT_EQ(table(QStringLiteral("SELECT SchoolClass, ExamDate, ReportDate, FlagEdit, ExportFlag FROM GeneralHistory")),
              (Rows{{"3", "2027-01-11", "<null>", "<null>", "1"}}));
    EXPECT_EQ(table(QStringLiteral("SELECT SchoolClass, ExamDate, ReportDate, FlagEdit FROM ToothExamination "
                                   "ORDER BY rowid")),
              (Rows{{"1", "2026-12-12", "2026-12-12", "1"}, {"3", "2027-01-11", "<null>", "<null>"}}));
    // Each chart as the unit saved it.
    EXPECT_EQ(chartOf(onlyGrade("3")), unitGradeThree);
    EXPECT_EQ(chartOf(onlyGrade("1")), unitGradeOne);
    // December's files again, late: imported before; nothing changes.
    EXPECT_EQ(refusedAtOffice(december).size(), december.size());
    EXPECT_EQ(table(QStringLiteral("SELECT SchoolClass, ExamDate, ReportDate, FlagEdit, ExportFlag FROM GeneralHistory")),
              (Rows{{"3", "2027-01-11", "<null>", "<null>", "1"}}));
    EXPECT_EQ(table(QStringLiteral("SELECT SchoolClass, ExamDate, ReportDate, FlagEdit FROM ToothExamination "
                                   "ORDER BY rowid")),
              (Rows{{"1", "2026-12-12", "2026-12-12", "1"}, {"3", "2027-01-11", "<null>", "<null>"}}));
    EXPECT_EQ(chartOf(onlyGrade("3")), unitGradeThree);
    // The office's correction window shows the pupil as re-examined.
    {
        frmEditDataUpdate* w = correctionOf(kPupil.pid);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(c<QLineEdit>(w, QStringLiteral("txtName"))->text(), kPupil.name);
        EXPECT_EQ(c<QLineEdit>(w, QStringLiteral("txtClass"))->text(), QStringLiteral("3"));
        EXPECT_EQ(chartShown(w), unitGradeThree);
    }

    // January's closing counts the pupil in grade 3; December keeps its figures.
    closeMonth(kJanuaryName, kNextYear, closed(1, 0, -1, -1, kJanuaryName, kNextYear));
    EXPECT_EQ(table(QStringLiteral("SELECT Month, Year, TotalPrimary1, TotalPrimary3, TotalViviroz FROM ProjectSummary "
                                   "ORDER BY rowid")),
              (Rows{{kDecember, kYear, "1", "0", "0"}, {kJanuaryName, kNextYear, "0", "1", "0"}}));

    // The national send takes the re-examined pupil and the grade-3 chart only.
    const QStringList secondSend = sendToNation(QStringLiteral("2"));
    ASSERT_EQ(secondSend.size(), 2) << secondSend.join(' ').toStdString();
    const QList<QStringList> general = recordsOf(secondSend[0]);
    ASSERT_EQ(general.size(), 1);
    EXPECT_EQ(general[0].value(0), kPupil.pid);
    EXPECT_EQ(general[0].value(8), QStringLiteral("3"));
    EXPECT_EQ(general[0].value(18), QStringLiteral("11/1/2570"));
    const QList<QStringList> charts = recordsOf(secondSend[1]);
    ASSERT_EQ(charts.size(), 1);
    EXPECT_EQ(charts[0].value(1), QStringLiteral("11/1/2570"));
    EXPECT_EQ(table(QStringLiteral("SELECT FlagEdit, EditDate FROM GeneralHistory")), (Rows{{"1", "2027-01-11"}}));
    EXPECT_EQ(table(QStringLiteral("SELECT SchoolClass, FlagEdit, EditDate FROM ToothExamination ORDER BY rowid")),
              (Rows{{"1", "1", "2026-12-12"}, {"3", "1", "2027-01-11"}}));
}
