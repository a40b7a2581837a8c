// The indicator table for the map system (GisSummary), through frmGIS.
#include "ProgramFolderFixture.h"

#include "platform/Database.h"
#include "review/ExamIndicators.h"
#include "review/frmGIS.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same global
// namespace as QString. With it, a failed comparison prints the text in quotes and not the bytes
// of the object.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The trailing spaces belong to the message. Prompts are compared whole, so trimming them here
// would fail the tests.
const QString kDone = QStringLiteral("วิเคราะห์ข้อมูลเรียบร้อยแล้ว        ");
// The tooth numbers double as column names of ToothExamination. exam() walks this list once for
// columns, placeholders and values together, so their order stays in step.
constexpr int kTeeth[] = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                          38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};

// The helpers write source records straight into the database, and run() then works the window as
// a user would. Results are read back from the table and from the recorded message boxes.
class GisIndicatorsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // The tests address rows by rowid 1, 2 and so on, which relies on the table being empty
        // before they insert.
        sql(QStringLiteral("DELETE FROM GisSummary"));
    }
    // An examination: every tooth "0" except those given.
    void exam(const QString& pid, const QString& cup, const QMap<int, QVariant>& codes, const QString& grade = "1",
              const QString& years = "2553")
    {
        QStringList columns;
        QStringList marks;
        // These four values match the four fixed columns at the head of the INSERT. The tooth
        // values must follow them, because binding goes by position.
        QVariantList values{pid, cup, grade, years};
        for (int t : kTeeth) {
            // The brackets make SQLite read the number as a column name and not as a literal.
            columns << QStringLiteral("[%1]").arg(t);
            marks << QStringLiteral("?");
            // The "0" applies to a tooth absent from the map. A tooth given with an empty QVariant
            // keeps it and is stored as NULL, which is how the caller makes a Null tooth.
            values << codes.value(t, QStringLiteral("0"));
        }
        sql(QStringLiteral("INSERT INTO ToothExamination (PID, Cup_Code, SchoolClass, years, %1) VALUES (?, ?, ?, ?, %2)")
                .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
    }
    // Tooth 16 is the one first molar a caller can set; 26, 36 and 46 are fixed at '0', so figures
    // based on those three stay at zero for histories made here.
    void history(const QString& pid, const QString& cup, bool scaling, const QString& mark16,
                 const QString& grade = "1", const QString& years = "2554")
    {
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, SchoolClass, years, Scaling, Filling, Extraction, "
                           "[16], [26], [36], [46], FlagDelete) VALUES (?, ?, ?, ?, ?, 0, 0, ?, '0', '0', '0', '1')"),
            {pid, cup, grade, years, scaling ? 1 : 0, mark16});
    }
    // Returns the columns in table order, with NULL spelled out so that it differs from an empty
    // string. The row must exist, since first() is called on the result without a check.
    QStringList row(qint64 rowid) const
    {
        QStringList out;
        const auto r = Db::rows(mainDb(), QStringLiteral("SELECT * FROM GisSummary WHERE rowid = ?"), {rowid});
        for (int i = 0; i < r.first().count(); ++i)
            out << (r.first().isNull(i) ? QStringLiteral("<null>") : r.first().value(i).toString());
        return out;
    }
    // A text that is not in the list gives index -1, which leaves the box unchosen; passing
    // QString() therefore stands for a user who chose nothing. Each call builds a new window, so
    // no choice carries over from an earlier run.
    void run(const QString& month, const QString& year)
    {
        frmGIS window;
        auto* m = window.findChild<QComboBox*>(QStringLiteral("cmbStartMonth1"));
        auto* y = window.findChild<QComboBox*>(QStringLiteral("cmbStartYear1"));
        m->setCurrentIndex(m->findText(month));
        y->setCurrentIndex(y->findText(year));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdCheck")), Qt::LeftButton);
    }
};

} // namespace

TEST_F(GisIndicatorsTest, ChoicesAreCheckedFirstAndAnEmptyTableOnlyReportsDone)
{
    const QString title = QStringLiteral("คำเตือน");
    // Both choices are open here, yet one prompt is expected: the month is asked for first and the
    // check stops there.
    run(QString(), QString());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรุณาเลือกเดือนที่ต้องการตรวจสอบข้อมูล     ")});
    EXPECT_EQ(boxes().calls().last().title, title);
    boxes().clear();
    run(QStringLiteral("มกราคม"), QString());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรุณาเลือกปีที่ต้องการตรวจสอบข้อมูล     ")});
    boxes().clear();
    run(QStringLiteral("มกราคม"), QStringLiteral("2554"));
    EXPECT_EQ(boxes().prompts(), QStringList{kDone});
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("ผลการวิเคราะห์"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
}

// The expected lists follow the table's columns: Cup_Code, A1 to A15, the month, the year, then
// the added MapColour.
TEST_F(GisIndicatorsTest, EachListedRowGetsItsUnitsFiguresOverEveryRecord)
{
    // An extra column stands for data the run does not know. Its values must survive, so rows have
    // to be updated in place and not deleted and inserted again.
    sql(QStringLiteral("ALTER TABLE GisSummary ADD COLUMN MapColour TEXT"));
    // The order of the values fixes the rowids: unit 10701 has rows 1 and 4, 10702 has row 2 and
    // 10703 has row 3.
    sql(QStringLiteral("INSERT INTO GisSummary (Cup_Code, A1, MapColour) VALUES "
                       "('10701', 'old', 'red'), ('10702', 'old', 'blue'), ('10703', 'old', NULL), ('10701', 'old', 'green')"));
    // 10701: two examinations of past years and other grades. One is free
    // of caries; the other has a decayed third molar, a decayed 16 and a
    // lower-case primary code. A Null tooth counts as empty.
    exam(QStringLiteral("1000000000001"), QStringLiteral("10701"), {{11, QStringLiteral("A")}});
    exam(QStringLiteral("1000000000002"), QStringLiteral("10701"),
         {{48, QStringLiteral("1")}, {16, QStringLiteral("2")}, {15, QStringLiteral("b")}, {21, QVariant()}}, "3", "2550");
    history(QStringLiteral("1000000000001"), QStringLiteral("10701"), true, QStringLiteral("1"));
    history(QStringLiteral("1000000000002"), QStringLiteral("10701"), false, QStringLiteral("2"), "3", "2550");
    history(QStringLiteral("1000000000003"), QStringLiteral("10701"), false, QStringLiteral("0"), "6", "2554");
    history(QStringLiteral("1000000000004"), QStringLiteral("10701"), false, QStringLiteral("1"), "1", "2551");
    // 10702: examinations only.
    exam(QStringLiteral("1000000000005"), QStringLiteral("10702"), {{36, QStringLiteral("4")}});
    // Another unit's records count nowhere here.
    exam(QStringLiteral("1000000000009"), QStringLiteral("10801"), {{16, QStringLiteral("1")}});

    // The chosen month and year are stamped on the rows but do not filter the records: the
    // examinations of 2553 and 2550 both count in a run for 2554.
    run(QStringLiteral("ธันวาคม"), QStringLiteral("2554"));
    EXPECT_EQ(boxes().prompts(), QStringList{kDone});

    // A1 1 of 2 free; A2 1 of 2; A3 1 of 2 ("b"); A4 (48 and 16) 2 teeth
    // over 2 pupils; A5 one "b" over 2; A6 1 of 2; A7 1 of 4 histories need
    // scaling; A8 (16) 1 of 2; A9..A11 none; A12 (16 = "1") 2 of 4.
    const QStringList unit1{QStringLiteral("10701"), "50.00", "50.00", "50.00", "1.00", "0.50", "50.00", "25.00", "50.00",
                            "0.00", "0.00", "0.00", "50.00", "0.00", "0.00", "0.00", "12", "2554"};
    EXPECT_EQ(row(1), unit1 + QStringList{QStringLiteral("red")});
    EXPECT_EQ(row(4), unit1 + QStringList{QStringLiteral("green")}); // the second row of the unit too
    // Examinations but no histories: the history-based figures are 0.00.
    EXPECT_EQ(row(2), (QStringList{QStringLiteral("10702"), "0.00", "100.00", "0.00", "1.00", "0.00", "100.00", "0.00",
                                   "0.00", "0.00", "100.00", "0.00", "0.00", "0.00", "0.00", "0.00", "12", "2554", "blue"}));
    // No records at all.
    QStringList empty{QStringLiteral("10703")};
    // The fifteen figures A1 to A15 come out as "0.00" when there is nothing to divide by, not as
    // NULL.
    for (int i = 0; i < 15; ++i)
        empty << QStringLiteral("0.00");
    EXPECT_EQ(row(3), empty + QStringList({"12", "2554", "<null>"}));

    // The analysis window leaves the third molars out of its tooth count.
    const QStringList analysis = ExamIndicators::compute(
        mainDb(), ExamIndicators::Scope{ExamIndicators::ScopeKind::ProvinceUnit, QStringLiteral("10701"), {}},
        ExamIndicators::Grade::Three, QStringLiteral("2550"));
    // Grade 3 in 2550 selects one pupil, who has 16 and 48 decayed. Leaving out 48 gives 1 / 1 =
    // 1.00; counting it would give 2.00.
    EXPECT_EQ(analysis.at(3), QStringLiteral("1.00")); // 16 only; 48 not counted
    exam(QStringLiteral("1000000000006"), QStringLiteral("10702"), {{18, QStringLiteral("4")}, {28, QStringLiteral("6")}});
    // A second run replaces the figures and the period of the first. January is stored as "1",
    // without a leading zero.
    run(QStringLiteral("มกราคม"), QStringLiteral("2548"));
    EXPECT_EQ(row(2).mid(4, 1), QStringList{QStringLiteral("1.50")}); // 3 teeth over 2 pupils
    EXPECT_EQ(row(2).mid(16, 2), (QStringList{QStringLiteral("1"), QStringLiteral("2548")}));
}

TEST_F(GisIndicatorsTest, AFailedRunWritesNoRow)
{
    sql(QStringLiteral("INSERT INTO GisSummary (Cup_Code) VALUES ('10701'), ('10702')"));
    // The trigger refuses row 2 alone. ABORT undoes just the failing statement, so a row written
    // by an earlier statement returns to its old state only through a rollback of the whole run.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON GisSummary WHEN old.rowid = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    run(QStringLiteral("มกราคม"), QStringLiteral("2554"));
    ASSERT_EQ(boxes().calls().size(), 1);
    // Only the start is compared, which leaves room for the reason of the failure after it.
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("วิเคราะห์ข้อมูลไม่สำเร็จ ข้อมูลไม่มีการเปลี่ยนแปลง")));
    // The INSERT named Cup_Code alone, so A1 began as NULL and must still be NULL.
    EXPECT_TRUE(value(QStringLiteral("SELECT A1 FROM GisSummary WHERE rowid = 1")).isNull());
}
