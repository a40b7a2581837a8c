// The national results per province (TargetByDetail), through the payment
// window's button.
#include "ProgramFolderFixture.h"

#include "platform/Database.h"
#include "review/frmReport.h"

#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

#include <cmath>

namespace {

// The warning is expected as the first box of a press. Its trailing spaces, like those of kDone,
// are part of the exact comparison.
const QString kWarning =
    QStringLiteral("ก่อนกดปุ่มนี้ โปรดระลึกว่าเมื่อกดแล้วจะมีการปรับยอด และจะเป็นยอดในปัจจุบัน ไม่สามารถ Roll Back ได้      ");
const QString kDone = QStringLiteral("ปรับปรุงข้อมูลในฐานข้อมูลเรียบร้อยแล้ว           ");
// These names are the keys of TargetByDetail. In the tests, units 10701 to 10703 count for the
// first province and 10801 for the second.
const QString kNakhon = QStringLiteral("นครศรีธรรมราช");
const QString kSongkhla = QStringLiteral("สงขลา");
const QString kChiangMai = QStringLiteral("เชียงใหม่");

// The helpers fill the source tables and the targets, and press() runs the summary. Targets are
// changed in rows that already exist, so a test starts from the provinces the table holds.
class NationalResultsTest : public ProgramFolderFixture {
protected:
    // n general histories of a grade in a unit.
    void pupils(int n, const QString& cup, const QString& grade)
    {
        // The recursion yields 1 to n, and its first row is unconditional, so n must be at least
        // 1: a call with 0 would still insert one pupil. PIDs restart at 1000000000001 in each
        // call, so pupils of different calls share them.
        sql(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                           "INSERT INTO GeneralHistory (PID, Cup_Code, SchoolClass, years) "
                           "SELECT printf('1%012d', i), ?, ?, '2554' FROM k"),
            {n, cup, grade});
    }
    void sealings(int n, const QString& cup, const QVariant& pid = QStringLiteral("1000000000001"))
    {
        // The rows are alike in person, unit and tooth, so a total of n shows that records are
        // counted, not distinct persons. The placeholders bind in text order: n, then pid, then
        // cup.
        sql(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                           "INSERT INTO VivirozHistory (PatientPID, Cup_Code, ToothNumber, FlagDelete) "
                           "SELECT ?, ?, '16', '0' FROM k"),
            {n, pid, cup});
    }
    // An empty QVariant stores NULL, meaning no target. As this is an UPDATE, a province without a
    // row is left without one.
    void targets(const QString& province, const QVariant& sumExam, const QVariant& p1, const QVariant& vivirozTarget)
    {
        sql(QStringLiteral("UPDATE TargetByDetail SET SumExam = ?, P1 = ?, VivirozTarget = ? WHERE Province = ?"),
            {sumExam, p1, vivirozTarget, province});
    }
    QVariant column(const QString& province, const QString& name) const
    {
        // The column name is pasted into the SQL because a placeholder can stand only for a value;
        // the province is bound.
        return value(QStringLiteral("SELECT %1 FROM TargetByDetail WHERE Province = ?").arg(name), {province});
    }
    // Every row, every column, as text.
    QStringList table() const
    {
        // A snapshot for comparing the whole table before and after a press. The order by rowid
        // keeps unchanged tables equal, and NULL is written out so that it cannot pass for an
        // empty text.
        QStringList out;
        for (const QSqlRecord& r : Db::rows(mainDb(), QStringLiteral("SELECT * FROM TargetByDetail ORDER BY rowid"))) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The click runs the button's handler before it returns, so the table and the recorded boxes
    // can be read straight afterwards.
    void press()
    {
        frmReport window;
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdSummary")), Qt::LeftButton);
    }
};

} // namespace

// The first press covers sums, empty operands and untouched rows, the second shows that totals are
// replaced, and the third that full targets end the complaints.
TEST_F(NationalResultsTest, EachPressSetsTheCurrentCountsAndProgress)
{
    pupils(120, QStringLiteral("10701"), QStringLiteral("1"));
    pupils(50, QStringLiteral("10702"), QStringLiteral("3"));
    // Units 10702 and 10703 repeat PIDs 1 to 30, yet the expected grade 3 total is 50 + 30 = 80:
    // records are added up, not distinct persons.
    pupils(30, QStringLiteral("10703"), QStringLiteral("3"));
    // Grade 6 enters neither total; were it taken for grade 1, TotalP1 would be 129 and not 120.
    pupils(9, QStringLiteral("10701"), QStringLiteral("6"));
    pupils(40, QStringLiteral("99999"), QStringLiteral("1")); // a unit missing from CupDetail
    sealings(7, QStringLiteral("99999"));
    // Two units of the province give 20 + 10 = 30. The 500 belongs to the unit outside CupDetail
    // and must not reach any province.
    sql(QStringLiteral("INSERT INTO SumCaseOfViviroz (Cup_Code, Total) VALUES ('10701', 20), ('10702', 10), ('99999', 500)"));
    targets(kNakhon, 400, 200, QVariant());
    sealings(1, QStringLiteral("10801"));
    sealings(1, QStringLiteral("10802"), QVariant()); // no citizen ID: not counted
    targets(kSongkhla, 0, QVariant(), 3);
    // A province no pass returns keeps what it holds.
    sql(QStringLiteral("UPDATE TargetByDetail SET TotalP1 = 7, ExamProgress = 1.5 WHERE Province = ?"), {kChiangMai});

    press();
    // The closing message, then the targets the shipped table lacks: the
    // progress figures they leave out are named instead of left blank.
    const QString missing =
        QStringLiteral("ร้อยละความก้าวหน้าบางรายการคำนวณไม่ได้ เพราะยังไม่มีเป้าหมายของจังหวัดในตาราง TargetByDetail "
                       "(เป้าหมายได้รับจาก Olvane และโปรแกรมนี้ไม่มีหน้าจอบันทึกเป้าหมายระดับจังหวัด):\r\n"
                       "- เชียงใหม่: ไม่มีเป้าหมายการตรวจ (SumExam) จึงไม่มีผลการตรวจ (%), "
                       "ไม่มีจำนวนนักเรียน ป.1 (P1) จึงไม่มีผลการเคลือบรายคน (%), "
                       "ไม่มีเป้าหมายการเคลือบ (VivirozTarget) จึงไม่มีผลการเคลือบรายซี่ (%)\r\n"
                       "- นครศรีธรรมราช: ไม่มีเป้าหมายการเคลือบ (VivirozTarget) จึงไม่มีผลการเคลือบรายซี่ (%)\r\n"
                       "- สงขลา: ไม่มีเป้าหมายการตรวจ (SumExam) จึงไม่มีผลการตรวจ (%), "
                       "ไม่มีจำนวนนักเรียน ป.1 (P1) จึงไม่มีผลการเคลือบรายคน (%)");
    // The order matters: the warning, the report that the work is done, then the list of targets
    // that kept a percentage from being worked out.
    EXPECT_EQ(boxes().prompts(), (QStringList{kWarning, kDone, missing}));
    EXPECT_EQ(boxes().calls().at(0).title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(boxes().calls().at(1).title, QStringLiteral("รายงานผล"));
    EXPECT_EQ(boxes().calls().at(1).flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(boxes().calls().at(2).flags, Msg::OKOnly | Msg::Exclamation);

    EXPECT_EQ(column(kNakhon, QStringLiteral("TotalP1")).toInt(), 120);
    EXPECT_EQ(column(kNakhon, QStringLiteral("TotalP3")).toInt(), 80);
    // (120 + 80) / 400 gives 50 percent.
    EXPECT_DOUBLE_EQ(column(kNakhon, QStringLiteral("ExamProgress")).toDouble(), 50);
    EXPECT_EQ(column(kNakhon, QStringLiteral("TotalVivirozByCase")).toInt(), 30);
    // The plain share would be 30 / 200 = 15 percent. The expected 30 is twice that, equal to 30
    // cases measured against half of P1.
    EXPECT_DOUBLE_EQ(column(kNakhon, QStringLiteral("VivirozProgressByCase")).toDouble(), 30);
    // toInt() reads NULL as 0, so an empty total and a stored 0 both meet this line.
    EXPECT_EQ(column(kNakhon, QStringLiteral("TotalViviroz")).toInt(), 0 + 0); // no sealing of its units
    // Songkhla: one counted sealing against a target of 3, unrounded; a
    // target of 0 and an empty P1 give empty progress.
    EXPECT_EQ(column(kSongkhla, QStringLiteral("TotalViviroz")).toInt(), 1);
    EXPECT_DOUBLE_EQ(column(kSongkhla, QStringLiteral("VivirozProgress")).toDouble(), 100.0 / 3.0);
    // A target of 0 is treated like a missing one, so no division by zero takes place and the
    // progress is NULL.
    EXPECT_TRUE(column(kSongkhla, QStringLiteral("ExamProgress")).isNull());
    EXPECT_TRUE(column(kSongkhla, QStringLiteral("TotalP1")).isNull());
    EXPECT_EQ(column(kChiangMai, QStringLiteral("TotalP1")).toInt(), 7);
    EXPECT_DOUBLE_EQ(column(kChiangMai, QStringLiteral("ExamProgress")).toDouble(), 1.5);

    // A second press without new records changes nothing.
    const QStringList once = table();
    boxes().clear();
    press();
    EXPECT_EQ(table(), once);
    EXPECT_EQ(boxes().prompts(), (QStringList{kWarning, kDone, missing}));

    // With every target set, nothing more is said.
    targets(kNakhon, 400, 200, 90);
    targets(kSongkhla, 10, 20, 3);
    targets(kChiangMai, 10, 20, 30);
    boxes().clear();
    press();
    EXPECT_EQ(boxes().prompts(), (QStringList{kWarning, kDone}));
}

TEST_F(NationalResultsTest, EmptyOperandsAndTargetsGiveEmptyProgress)
{
    // Nakhon: grade 3 only, TotalP1 empty, so the exam progress is empty;
    // its sealing target is empty too.
    pupils(10, QStringLiteral("10701"), QStringLiteral("3"));
    sealings(4, QStringLiteral("10701"));
    sql(QStringLiteral("INSERT INTO SumCaseOfViviroz (Cup_Code, Total) VALUES ('10701', 5)"));
    // SumExam is given here so that the empty exam progress can come only from the empty TotalP1:
    // in SQL, NULL + 10 is NULL. P1 is 0 to cover the other divisor.
    targets(kNakhon, 100, 0, QVariant());
    press();
    EXPECT_EQ(column(kNakhon, QStringLiteral("TotalP3")).toInt(), 10);
    EXPECT_TRUE(column(kNakhon, QStringLiteral("ExamProgress")).isNull());
    EXPECT_EQ(column(kNakhon, QStringLiteral("TotalVivirozByCase")).toInt(), 5);
    EXPECT_TRUE(column(kNakhon, QStringLiteral("VivirozProgressByCase")).isNull()); // P1 of 0
    // The sealing total is written although its progress cannot be; a missing target blanks the
    // percentage and not the count.
    EXPECT_EQ(column(kNakhon, QStringLiteral("TotalViviroz")).toInt(), 4);
    EXPECT_TRUE(column(kNakhon, QStringLiteral("VivirozProgress")).isNull());
}

TEST_F(NationalResultsTest, AProvinceWithoutARowIsNamedAndTheOthersAreStillDone)
{
    // This ties unit 20101 to a province that has no row in TargetByDetail.
    sql(QStringLiteral("INSERT INTO CupDetail (Cup_Code, Cup_Name, Province_Code, Province_Name) "
                       "VALUES ('20101', 'โรงพยาบาลย่านตาขาว', '9200', 'ตรัง')"));
    // Grades 1 and 3 both lead to the province without a row, yet the message must name it once.
    pupils(5, QStringLiteral("20101"), QStringLiteral("1"));
    pupils(5, QStringLiteral("20101"), QStringLiteral("3"));
    pupils(6, QStringLiteral("10801"), QStringLiteral("1"));
    press();
    // The boxes are the warning, the done message, the province without a row and the targets
    // still to be set.
    ASSERT_EQ(boxes().calls().size(), 4); // the last names the missing targets
    EXPECT_EQ(boxes().calls().at(1).prompt, kDone);
    EXPECT_EQ(boxes().calls().at(2).prompt,
              QStringLiteral("จังหวัดต่อไปนี้ไม่มีแถวในตาราง TargetByDetail จึงไม่ได้ปรับยอด:\r\nตรัง"));
    EXPECT_EQ(column(kSongkhla, QStringLiteral("TotalP1")).toInt(), 6);
    // The count stays at 3, so the run did not add a row for the unknown province.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM TargetByDetail")).toInt(), 3);
}

TEST_F(NationalResultsTest, AFailedRunChangesNothing)
{
    pupils(6, QStringLiteral("10801"), QStringLiteral("1"));
    pupils(6, QStringLiteral("10801"), QStringLiteral("3"));
    const QStringList before = table();
    // Limiting the trigger to TotalP3 lets an update of TotalP1 alone go through. The unchanged
    // table then shows that work done before the failure is taken back too.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF TotalP3 ON TargetByDetail "
                       "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    press();
    // Two boxes are the warning and the failure; the done message must not appear after an error.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("สรุปผลงานรายจังหวัดไม่สำเร็จ ข้อมูลไม่มีการเปลี่ยนแปลง")));
    EXPECT_EQ(table(), before);
}
