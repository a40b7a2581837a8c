/*
 * Checks the target and school summaries of the review module from stored rows to displayed text.
 * A test writes rows with SQL, asks the review function for its rows, and compares the cell texts
 * made by targetCells or schoolCells. For targets the listed rows then go into targetTotals
 * together with allTargets(), so the province's figures can differ from the sum of the list. Rows
 * carry their year as text, and ProjectYear has to match 2554 for them to count.
 */
#include "ReviewFixture.h"

#include "platform/Database.h"
#include "review/CupTargets.h"
#include "review/SchoolSummary.h"
#include "review/TargetSummary.h"

#include <functional>

using namespace review;

namespace {

const QString kKhaoPhanom = QStringLiteral("โรงพยาบาลเขาพนม");   // 10702
const QString kBanNaDoem = QStringLiteral("โรงพยาบาลบ้านนาเดิม"); // 10701

} // namespace

class TargetsTest : public ReviewFixture {
protected:
    // The value is a QVariant so that a number, a Null or a text fits the same column. The name
    // written is the same for each unit, while the summary is expected to show kKhaoPhanom for
    // 10702, so it must not take names from this table.
    void target(const char* cup, const QVariant& value)
    {
        sql(QStringLiteral("INSERT INTO CupTarget (Cup_Code, Cup_Name, TargetDate, Target) VALUES (?, ?, '2011-05-01', ?)"),
            {cup, QStringLiteral("ชื่อ"), value});
    }
    // `teeth` sealed teeth of the programme year spread over `children`
    // pupils (numbered from `first`), round-robin.
    void sealings(const char* cup, int children, int teeth, int first = 0, const char* years = "2554",
                  const char* flag = "1")
    {
        Db::Transaction tx(mainDb());
        // With 24 teeth over 10 children, rows 0 to 9 give tooth 16 to ten pupils, rows 10 to 19
        // give tooth 17, and the last four give tooth 18 to the first four. No pupil gets a tooth
        // twice within a call. children must not be 0, since it is the divisor.
        for (int i = 0; i < teeth; ++i)
            sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, Cup_Code, VivirozDate, ToothNumber, "
                               "VivirozHistory, years, FlagDelete) VALUES (?, ?, '2011-05-04', ?, '1', ?, ?)"),
                {QStringLiteral("2%1").arg(first + i % children, 12, 10, QLatin1Char('0')), cup,
                 QString::number(16 + i / children), years, flag});
        tx.commit();
    }
    QStringList cells(const TargetRow& row) { return QStringList{row.code, row.name} + targetCells(row); }
    static QStringList texts(const TargetTotals& t)
    {
        return {t.totalGoal, t.result, t.percent, t.targetAll, t.percentAll};
    }
};

TEST_F(TargetsTest, SummaryRowsAndTotals)
{
    struct Case {
        const char* name;
        std::function<void()> seed;
        // A row reads code, name, pupils, sealed teeth, target, percentage of the target, teeth
        // per pupil. 120 teeth of 40 pupils against 200 give 120 / 200 = 60.00 and 120 / 40 =
        // 3.00.
        QList<QStringList> rows;
        QStringList totals; // goal, result, percent, province target, province percent
    };
    const Case cases[] = {
        {"120 teeth against 200",
         [&] {
             target("10702", 200);
             sealings("10702", 40, 120);
         },
         {{"10702", kKhaoPhanom, "40", "120", "200", "60.00", "3.00"}},
         {"200", "120", "60.0", "200", "60.0"}},
        // A unit with a target and no live sealing of the year is not listed
        // but counts in the province's target; one with sealings and no
        // target is not listed; deleted and other-year sealings count nowhere.
        {"24 teeth from 10 children, with units left out",
         [&] {
             // Of 10701 just the 24 teeth count: 24 / 1000 is 2.4 percent. The province's target
             // adds the 500 of 10703 to make 1500, and 24 / 1500 gives 1.6.
             target("10701", 1000);
             sealings("10701", 10, 24);
             sealings("10701", 10, 5, 0, "2553");
             sealings("10701", 3, 3, 50, "2554", "0");
             target("10703", 500);
             sealings("10703", 2, 2, 100, "2553");
             sealings("10703", 2, 2, 100, "2554", "0");
             sealings("10702", 5, 7, 200);
         },
         {{"10701", kBanNaDoem, "10", "24", "1,000", "2.40", "2.40"}},
         {"1,000", "24", "2.4", "1500", "1.6"}},
        // Thai order of the names (เขาพนม before บ้านนาเดิม), not code order.
        {"a target of 0",
         [&] {
             // A target of 0 leaves the target and percentage cells blank, as there is nothing to
             // divide by, but the unit's 5 teeth stay in the total: 50 + 5 = 55 against 100.
             target("10701", 0);
             sealings("10701", 2, 5);
             target("10702", 100);
             sealings("10702", 25, 50, 300);
         },
         {{"10702", kKhaoPhanom, "25", "50", "100", "50.00", "2.00"}, {"10701", kBanNaDoem, "2", "5", "", "", "2.50"}},
         {"100", "55", "55.0", "100", "55.0"}},
        {"a Null target counts in no total",
         [&] {
             // The row looks just as it does for a target of 0, yet here the unit's 5 teeth drop
             // out of the total result, which stays at 50.
             target("10701", QVariant());
             sealings("10701", 2, 5);
             target("10702", 100);
             sealings("10702", 25, 50, 300);
         },
         {{"10702", kKhaoPhanom, "25", "50", "100", "50.00", "2.00"}, {"10701", kBanNaDoem, "2", "5", "", "", "2.50"}},
         {"100", "50", "50.0", "100", "50.0"}},
        {"an empty text target counts in no total",
         [&] {
             target("10701", QStringLiteral(""));
             sealings("10701", 2, 5);
         },
         {{"10701", kBanNaDoem, "2", "5", "", "", "2.50"}},
         {"", "", "0.0", "", ""}},
        {"thousands and a percentage rounded to two decimals",
         [&] {
             target("10701", 3000);
             sealings("10701", 1000, 2000);
         },
         {{"10701", kBanNaDoem, "1,000", "2,000", "3,000", "66.67", "2.00"}},
         {"3,000", "2,000", "66.67", "3000", "66.67"}},
        {"no sealant of the year",
         [&] {
             // An empty list gives a goal of 0 but an empty result. The 300 still stands as the
             // province's target, so its percentage is 0.0; in the two cases below, with no target
             // or a sum of 0, that percentage is blank.
             target("10701", 300);
             sealings("10701", 2, 2, 0, "2553");
         },
         {},
         {"0", "", "0.0", "300", "0.0"}},
        {"no target anywhere", [&] { sealings("10701", 2, 2); }, {}, {"0", "", "0.0", "", ""}},
        {"the province's targets all 0", [&] { target("10701", 0); }, {}, {"0", "", "0.0", "0", ""}},
    };
    for (const Case& c : cases) {
        // The cases share one database, so rows left by the case before would add to the counts.
        sql(QStringLiteral("DELETE FROM CupTarget"));
        sql(QStringLiteral("DELETE FROM VivirozHistory"));
        c.seed();
        const QList<TargetRow> rows = targetRows(ProjectYear);
        QList<QStringList> shown;
        for (const TargetRow& row : rows)
            shown << cells(row);
        EXPECT_EQ(shown, c.rows) << c.name;
        EXPECT_EQ(texts(targetTotals(rows, allTargets())), c.totals) << c.name;
    }
}

// An empty optional means the text is refused, which is different from a typed 0. Commas and outer
// spaces do not count, so a lone comma leaves nothing to read; signs, decimals, Thai digits and a
// 16-digit number are refused.
TEST_F(TargetsTest, TypedTargets)
{
    const struct {
        const char* text;
        std::optional<qint64> value;
    } cases[] = {
        {"1234", 1234}, {"1,234", 1234}, {" 12 ", 12}, {"0", 0}, {"", std::nullopt}, {",", std::nullopt},
        {"abc", std::nullopt}, {"-5", std::nullopt}, {"+5", std::nullopt}, {"1.5", std::nullopt},
        {"12a", std::nullopt}, {"๑๒", std::nullopt}, {"1234567890123456", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseTarget(QString::fromUtf8(c.text)), c.value) << c.text;
}

// saveTarget returns true when it adds a row and false when it rewrites the one already there, so
// the second call must leave a single row with the new target and the new date.
TEST_F(TargetsTest, SavingAddsOnceThenRewritesTheFirstRow)
{
    EXPECT_FALSE(findTarget(QStringLiteral("10701")));
    EXPECT_TRUE(saveTarget(QStringLiteral("10701"), kBanNaDoem, 1234, QDate(2011, 5, 4)));
    EXPECT_FALSE(saveTarget(QStringLiteral("10701"), kBanNaDoem, 99, QDate(2011, 6, 1)));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CupTarget")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Target || '/' || TargetDate FROM CupTarget")).toString(),
              QStringLiteral("99/2011-06-01"));
    const auto stored = findTarget(QStringLiteral("10701"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, kBanNaDoem);
    EXPECT_EQ(stored->target.toLongLong(), 99);
}

class SchoolSummaryTest : public ReviewFixture {
protected:
    QList<QStringList> summary(const char* cup)
    {
        QList<QStringList> out;
        for (const SchoolRow& row : schoolSummary(QLatin1String(cup), ProjectYear))
            out << schoolCells(row);
        return out;
    }
};

TEST_F(SchoolSummaryTest, CountsAreTheUnitsOwn)
{
    // Unit 10701: the town school with grades 1, 3 and 6, the temple school
    // with one pupil and no sealing, a pupil without a school name.
    pupil("1000000000001", "10701", "2011-05-04", kTown, "1");
    pupil("1000000000002", "10701", "2011-05-04", kTown, "1");
    pupil("1000000000003", "10701", "2011-05-04", kTown, "3");
    pupil("1000000000004", "10701", "2011-05-04", kTown, "6");
    pupil("1000000000005", "10701", "2011-05-04", kTemple, "3");
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, School, SchoolClass, years, FlagDelete) "
                       "VALUES ('1000000000006', '10701', NULL, '1', '2554', '1')"));
    // Pupil 1 was also examined in grade 1 the year before: his two teeth
    // count once each, and he once.
    pupil("1000000000001", "10701", "2010-05-04", kTown, "1", "2553");
    sealed("1000000000001", "10701", "2011-05-04", "16", "1");
    sealed("1000000000001", "10701", "2011-05-04", "26", "1");
    sealed("1000000000003", "10701", "2011-05-04", "36", "1");
    sealed("1000000000006", "10701", "2011-05-04", "46", "1");
    // Not counted: a sealing of the year before, and another unit's sealing
    // of one of these pupils.
    sealed("1000000000004", "10701", "2010-05-04", "16", "1", "2553");
    sealed("1000000000004", "10702", "2011-05-04", "16", "1");
    // Unit 10702 has a temple school of the same name.
    pupil("2000000000001", "10702", "2011-05-04", kTemple, "3");
    pupil("2000000000002", "10702", "2011-05-04", kTemple, "3");
    sealed("2000000000001", "10702", "2011-05-04", "16", "1");

    // The columns are school, pupils of grade 1, 3 and 6, pupils with a sealing, and sealed teeth.
    // In the town school pupils 1 and 3 are the two with sealings, and teeth 16, 26 and 36 make
    // three. The pupil with a NULL school gets a row with an empty name, listed first.
    EXPECT_EQ(summary("10701"), (QList<QStringList>{
                                    {"", "1", "0", "0", "1", "1"},
                                    {kTown, "2", "1", "1", "2", "3"},
                                    {kTemple, "0", "1", "0", "0", "0"},
                                }));
    // The unit's sealing of pupil 1000000000004 adds nothing here, since that pupil has no
    // examination in this unit.
    EXPECT_EQ(summary("10702"), (QList<QStringList>{{kTemple, "0", "2", "0", "1", "1"}}));
    EXPECT_TRUE(summary("10703").isEmpty());
}

TEST_F(SchoolSummaryTest, LargeCountsAreGrouped)
{
    Db::Transaction tx(mainDb());
    for (int i = 0; i < 1200; ++i)
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, School, SchoolClass, years) "
                           "VALUES (?, '10701', ?, '1', '2554')"),
            {QString::number(1000000000000LL + i), kTown});
    tx.commit();
    EXPECT_EQ(summary("10701"), (QList<QStringList>{{kTown, "1,200", "0", "0", "0", "0"}}));
}
