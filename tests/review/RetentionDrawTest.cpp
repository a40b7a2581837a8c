/*
 * Exercises the monthly retention sample twice: first through RetentionDraw directly, then through
 * the frmRandomOne window on top of it. A DrawKey names the unit and month, request() reads that
 * month's population and picks row positions from an injected number source, and save() stores a
 * header, an audit list and the sample rows. Scripted numbers in place of chance let the tests
 * state exactly which children come out. The fixtures seed children and sealings into the database
 * first, and request() must have drawn before save() has anything to store. The window tests share
 * one number script and one menu per test, and read message boxes from a recorder.
 */
#include "RetentionFixture.h"

#include "platform/Database.h"
#include "platform/report/ReportRenderer.h"
#include "review/RegisterReviewWindows.h"
#include "review/RetentionDraw.h"
#include "review/frmRandomOne.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/PeriodChoice.h"
#include "shell/RegisterShellWindows.h"
#include "shell/ReviewGrid.h"
#include "shell/WindowRegistry.h"
#include "shell/frmReportS.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using review::DrawKey;
using review::RetentionChild;
using review::RetentionDraw;

namespace {

const QString kWarn = QStringLiteral("คำเตือน");
// The trailing blanks belong to the expected prompt: boxes are compared as whole strings, so
// trimming one here fails the test.
const QString kPercent = QStringLiteral("กรุณากรอกร้อยละของข้อมูลที่ต้องการสุ่มตรวจสอบ      ");
const QString kSaved = QStringLiteral("บันทึกข้อมูลการสุ่มเพื่อการตรวจสอบเข้าฐานแรียบร้อยแล้ว           ");
const QString kStoredShown = QStringLiteral("พบข้อมูลของการสุ่มที่ได้บันทึกไว้ก่อนแล้ว");
const QString kNoPopulation =
    QStringLiteral("ไม่พบข้อมูลของการเคลือบหลุมร่องฟันในเดือนที่คุณเลือก กรุณาเลือกใหม่อีกครั้ง");

// The three IDs ascend, which is why expected population lists name A before B. The grid shows the
// same 13 digits grouped, so this one appears there as 1-1000-00000-01-1.
const QString kA = QStringLiteral("1100000000011");
const QString kB = QStringLiteral("1100000000022");
const QString kC = QStringLiteral("1100000000033");

// Builds the key from a 1-based month and a Buddhist year. keyOf(5, 2554) takes the month name at
// index 4 and gives the Gregorian year 2554 - 543 = 2011, matching the 2011 dates that the tests
// seal under. The unit name is fixed, so a different cup changes only the code.
DrawKey keyOf(int month, int buddhistYear, const char* cup = "10701")
{
    DrawKey key;
    key.cupCode = QString::fromLatin1(cup);
    key.cupName = QStringLiteral("โรงพยาบาลบ้านนาเดิม");
    key.month = month;
    key.monthName = PeriodChoice::monthItems().at(month - 1);
    key.buddhistYear = QString::number(buddhistYear);
    key.gregorianYear = buddhistYear - 543;
    return key;
}

// Numbers handed out in order; running past the end fails the test.
RandomDraw::Source scripted(std::vector<double> numbers)
{
    // The list and its read position sit behind a shared pointer, so copies of the returned
    // callable continue one sequence instead of each starting over.
    auto state = std::make_shared<std::pair<std::vector<double>, size_t>>(std::move(numbers), 0);
    return [state] {
        // An empty script therefore doubles as a check that no number is asked for at all; several
        // tests pass scripted({}) to show that a request stopped before drawing.
        if (state->second >= state->first.size()) {
            ADD_FAILURE() << "the draw asked for more numbers than scripted";
            return 0.0;
        }
        return state->first.at(state->second++);
    };
}

QStringList pidsOf(const QList<RetentionChild>& children)
{
    QStringList out;
    for (const RetentionChild& c : children)
        out << c.patientPid;
    return out;
}

// The flags come out in the order of the molars list, which the expectations read as teeth 16, 26,
// 36, 46.
QStringList flagsOf(const RetentionChild& c)
{
    QStringList out;
    for (const QVariant& f : c.molars)
        out << f.toString();
    return out;
}

// Looks the widget up by object name and reports that name when the lookup fails, since the type
// alone would not tell which control was expected.
template <typename T>
T* find(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

} // namespace

// Adds one shared month of data to the base fixture. For May 2554 it yields a population of four
// rows: the one without citizen ID, A twice and B.
class RetentionDrawTest : public RetentionFixture {
protected:
    // A on 3 and 20 May (16, 36; a withdrawn 46), B on 46, C on 17 only (a
    // grade-6 pupil, left out), a row without citizen ID; around them another
    // programme year's pupil, another unit's and another month's sealings.
    void seedMonth()
    {
        child(kA, QStringLiteral("ด.ช. หนึ่ง"));
        child(kB, QStringLiteral("ด.ญ. สอง"), "075123456");
        child(kC, QStringLiteral("ด.ช. สาม"));
        // The empty ID matters: this row counts in the population and in the sample size, but is
        // dropped from the listed children.
        child(QStringLiteral(""), QStringLiteral("ไม่มีเลขบัตร"));
        child(QStringLiteral("1100000000044"), QStringLiteral("ปีเก่า"), "0812345678", "2553");
        child(QStringLiteral("1100000000055"), QStringLiteral("หน่วยอื่น"));
        child(QStringLiteral("1100000000066"), QStringLiteral("เดือนอื่น"));
        seal(kA, "2011-05-03", "16");
        seal(kA, "2011-05-20", "36");
        // The last argument marks the sealing as withdrawn. It must add neither a 21 May row nor a
        // flag for tooth 46 to A.
        seal(kA, "2011-05-21", "46", "10701", "0");
        seal(kB, "2011-05-12", "46");
        seal(kC, "2011-05-15", "17");
        seal(QStringLiteral(""), "2011-05-25", "16");
        seal(QStringLiteral("1100000000044"), "2011-05-10", "16");
        seal(QStringLiteral("1100000000055"), "2011-05-10", "16", "10702");
        seal(QStringLiteral("1100000000066"), "2011-06-01", "16");
        // The sample tables are made here so that tests may query or put triggers on them before
        // anything is saved.
        review::RetentionTables::ensure();
    }
};

TEST_F(RetentionDrawTest, SampleSizeTiesGoToTheEvenNeighbour)
{
    // count -> size at "10"; 45 and 55 are the ties 4.5 and 5.5.
    const std::vector<std::pair<int, qint64>> cases = {{25, 2}, {35, 4}, {15, 2}, {4, 0}, {45, 4}, {55, 6}};
    // Doubles as the month number: the six cases use months 1 to 6 of 2011, so one case's children
    // never enter another's population.
    int made = 0;
    for (const auto& [population, size] : cases) {
        // Each case's children are sealed in a month of their own.
        const int month = ++made;
        for (int i = 0; i < population; ++i) {
            // Gives 13 digits: a 1, the month in two digits and the index in ten, so IDs stay
            // unique across cases.
            const QString pid = QStringLiteral("1%1%2").arg(month, 2, 10, QLatin1Char('0')).arg(i, 10, 10, QLatin1Char('0'));
            child(pid, QStringLiteral("เด็ก"));
            seal(pid, QStringLiteral("2011-%1-10").arg(month, 2, 10, QLatin1Char('0')).toLatin1().constData(), "16");
        }
        RetentionDraw draw;
        // Ten percent of 25 is 2.5 and goes down to 2, while 35 gives 3.5 and goes up to 4.
        // Ordinary rounding up of halves would fail on 25 and 45.
        EXPECT_EQ(draw.request(keyOf(month, 2554), QStringLiteral("10"), RandomDraw::seeded(7)),
                  RetentionDraw::Outcome::Drawn)
            << population;
        EXPECT_EQ(draw.populationCount(), population);
        EXPECT_EQ(draw.sampleSize(), size) << population;
        EXPECT_EQ(draw.listed().size(), size) << population;
        // Four children give 0.4, hence a sample of 0: the outcome is still Drawn, but there is
        // nothing to save.
        EXPECT_EQ(draw.canSave(), size > 0) << population;
    }
}

TEST_F(RetentionDrawTest, AWholeDrawListsEveryRowOnceInPopulationOrderAndRepeatsAreDrawnAgain)
{
    children(3);
    const QStringList all = {"1200000000000", "1200000000001", "1200000000002"};
    // Drawn as 2, 0, 1; then with repeats of 1 and 2 in between.
    for (const std::vector<double>& numbers :
         {std::vector<double>{0.9, 0.1, 0.5}, std::vector<double>{0.5, 0.5, 0.99, 0.4, 0.7, 0.0}}) {
        RetentionDraw draw;
        // A number times the population, rounded down, is the position. With 3 rows, 0.9, 0.1, 0.5
        // give 2, 0, 1. The second script gives 1, 1, 2, 1, 2, 0, so the three repeats are skipped
        // and all six numbers are used. The blanks around 100 must be accepted.
        ASSERT_EQ(draw.request(keyOf(5, 2554), QStringLiteral(" 100 "), scripted(numbers)), RetentionDraw::Outcome::Drawn);
        // Positions come back ascending, whatever order they were drawn in.
        EXPECT_EQ(draw.positions(), (std::vector<std::int64_t>{0, 1, 2}));
        EXPECT_EQ(pidsOf(draw.listed()), all);
    }
}

TEST_F(RetentionDrawTest, PercentagesThatAreNotAShareOfThePopulationAreRefusedBeforeAnythingIsRead)
{
    children(5);
    RetentionDraw draw;
    // A good draw comes first, 40 % of 5 = 2 rows, so that the refusals below have a listing to
    // clear and figures to keep.
    ASSERT_EQ(draw.request(keyOf(5, 2554), QStringLiteral("40"), RandomDraw::seeded(1)), RetentionDraw::Outcome::Drawn);
    // Only a value above 100 has an outcome of its own; zero, negative, non-numeric and blank text
    // share PercentMissing.
    const std::vector<std::pair<const char*, RetentionDraw::Outcome>> cases = {
        {"101", RetentionDraw::Outcome::PercentAbove100}, {"0", RetentionDraw::Outcome::PercentMissing},
        {"-5", RetentionDraw::Outcome::PercentMissing},   {"abc", RetentionDraw::Outcome::PercentMissing},
        {"", RetentionDraw::Outcome::PercentMissing},     {"   ", RetentionDraw::Outcome::PercentMissing},
    };
    for (const auto& [text, outcome] : cases) {
        // The empty script fails the test if a refused percentage still reaches the draw.
        EXPECT_EQ(draw.request(keyOf(5, 2554), QLatin1String(text), scripted({})), outcome) << text;
        EXPECT_TRUE(draw.listed().isEmpty()) << text;
        EXPECT_FALSE(draw.canSave()) << text;
        // The figures of the last draw stay.
        EXPECT_EQ(draw.populationCount(), 5);
        EXPECT_EQ(draw.sampleSize(), 2);
    }
}

// Pins what one population row is. Rows are split by child and sealing day, but the four flags
// cover the child's whole month, so a child sealed on two days appears twice with identical flags.
TEST_F(RetentionDrawTest, PopulationIsOneRowPerChildAndSealingDayWithTheMonthsFlags)
{
    seedMonth();
    // Starts at -1 so that the expected 1 can only come from population() writing to it.
    qint64 leftOut = -1;
    const QList<RetentionChild> rows = RetentionDraw::population(keyOf(5, 2554), &leftOut);
    // C, sealed on a second molar only, has no tooth the audit records.
    EXPECT_EQ(pidsOf(rows), (QStringList{"", kA, kA, kB}));
    EXPECT_EQ(leftOut, 1);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(1).sealingDate.toString(), QStringLiteral("2011-05-03"));
    EXPECT_EQ(rows.at(2).sealingDate.toString(), QStringLiteral("2011-05-20"));
    // Both rows of A carry 16 and 36, although 16 was sealed on the 3rd and 36 on the 20th. Tooth
    // 46 stays 0 because its sealing is withdrawn.
    EXPECT_EQ(flagsOf(rows.at(1)), (QStringList{"1", "0", "1", "0"}));
    EXPECT_EQ(flagsOf(rows.at(2)), (QStringList{"1", "0", "1", "0"}));
    EXPECT_EQ(flagsOf(rows.at(3)), (QStringList{"0", "0", "0", "1"}));
    EXPECT_EQ(rows.at(3).clinicName.toString(), QStringLiteral("โรงพยาบาลบ้านนาเดิม"));
    EXPECT_EQ(rows.at(3).patientPhone.toString(), QStringLiteral("075123456"));

    // All four drawn: the row without citizen ID is left out.
    RetentionDraw draw;
    // With four rows these numbers hit positions 0, 1, 2 and 3 in turn without a repeat.
    ASSERT_EQ(draw.request(keyOf(5, 2554), QStringLiteral("100"), scripted({0.0, 0.25, 0.5, 0.75})),
              RetentionDraw::Outcome::Drawn);
    // The sample size counts the drawn positions, including the row without citizen ID, so it is 4
    // while only three children are listed.
    EXPECT_EQ(draw.sampleSize(), 4);
    EXPECT_EQ(pidsOf(draw.listed()), (QStringList{kA, kA, kB}));
    // This one is C, who never entered the population. The row without citizen ID is not part of
    // this count.
    EXPECT_EQ(draw.leftOutCount(), 1);
    EXPECT_EQ(draw.leftOutNote(), QStringLiteral("ไม่นับนักเรียน 1 คนที่ไม่ได้เคลือบฟันกรามแท้ซี่ที่หนึ่ง (16, 26, 36, 46) "
                                                 "ในเดือนนี้ เพราะการตรวจการติดแน่นตรวจเฉพาะฟันซี่นี้"));

    // A month whose only live sealings are withdrawn has no population.
    sql(QStringLiteral("UPDATE VivirozHistory SET FlagDelete = '0' WHERE VivirozDate LIKE '2011-06%'"));
    // June held a single sealing, now marked withdrawn, so the request ends before any number is
    // drawn.
    EXPECT_EQ(draw.request(keyOf(6, 2554), QStringLiteral("10"), scripted({})), RetentionDraw::Outcome::NoPopulation);
}

// Follows one saved draw through all three tables, then reads it back. The audit list gets one row
// per sample row, so A, listed for two days, is there twice.
TEST_F(RetentionDrawTest, SaveStoresHeaderChildrenAndOneAuditedMolarPerChildInOneGo)
{
    seedMonth();
    RetentionDraw draw;
    ASSERT_EQ(draw.request(keyOf(5, 2554), QStringLiteral("100"), scripted({0.0, 0.25, 0.5, 0.75})),
              RetentionDraw::Outcome::Drawn);
    ASSERT_EQ(draw.save(), RetentionDraw::SaveResult::Saved);
    EXPECT_FALSE(draw.canSave());
    EXPECT_TRUE(draw.canPrint());
    // TotalCase keeps the sample size of 4 and not the three stored rows, as the row without
    // citizen ID still counts. TotalPass stays null at this point, and the year is the Gregorian
    // one.
    EXPECT_EQ(table("SELECT Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase, TotalPass FROM AuditCheckOne"),
              (Rows{{"10701", "5", "พฤษภาคม", "2011", "4", "<null>"}}));
    // The audited tooth is the first flagged one in the order 16, 26, 36, 46: A has 16 and 36 and
    // gets 16, also on the row of 20 May when 36 was sealed. B has only 46.
    EXPECT_EQ(table("SELECT Cup_Code, PID, ToothNumber, Result, AuditDate, Month_Random, Year_Random FROM "
                    "AuditSummaryOne ORDER BY ID"),
              (Rows{{"10701", kA, "16", "<null>", "<null>", "5", "2011"},
                    {"10701", kA, "16", "<null>", "<null>", "5", "2011"},
                    {"10701", kB, "46", "<null>", "<null>", "5", "2011"}}));
    // Phones are stored in display form, so B's 075123456 becomes 0-7512-3456, while the citizen
    // ID and the sealing date keep their plain form.
    EXPECT_EQ(table("SELECT PatientPID, ClinicName, PatientName, School, S_Tel, ParentName, PatientPhone, VivirozDate, "
                    "Cup_Code, t16, t26, t36, t46 FROM Random_Cup_One ORDER BY ID"),
              (Rows{{kA, "โรงพยาบาลบ้านนาเดิม", "ด.ช. หนึ่ง", "วัดเกาะ", "075-123456", "นายพ่อ", "8-1234-5678",
                     "2011-05-03", "10701", "1", "0", "1", "0"},
                    {kA, "โรงพยาบาลบ้านนาเดิม", "ด.ช. หนึ่ง", "วัดเกาะ", "075-123456", "นายพ่อ", "8-1234-5678",
                     "2011-05-20", "10701", "1", "0", "1", "0"},
                    {kB, "โรงพยาบาลบ้านนาเดิม", "ด.ญ. สอง", "วัดเกาะ", "075-123456", "นายพ่อ", "0-7512-3456",
                     "2011-05-12", "10701", "0", "0", "0", "1"}}));
    // Every child of the sample has a tooth to record: the header's sample
    // and the audit list agree once each child is audited.
    EXPECT_EQ(value(QStringLiteral("SELECT count(DISTINCT PatientPID) FROM Random_Cup_One")).toInt(),
              value(QStringLiteral("SELECT count(DISTINCT PID) FROM AuditSummaryOne")).toInt());
    // The stored sample reads back newest sealing first.
    EXPECT_EQ(pidsOf(RetentionDraw::storedSample(keyOf(5, 2554))), (QStringList{kA, kB, kA}));

    // A new draw of the month lists the stored sample and cannot be saved.
    RetentionDraw again;
    // With a stored sample the request draws nothing, hence the empty script. The population is
    // still counted, but the sample size stays 0.
    EXPECT_EQ(again.request(keyOf(5, 2554), QStringLiteral("10"), scripted({})), RetentionDraw::Outcome::StoredShown);
    EXPECT_FALSE(again.canSave());
    EXPECT_EQ(again.populationCount(), 4);
    EXPECT_EQ(again.sampleSize(), 0);
}

TEST_F(RetentionDrawTest, MonthAndYearAreStoredAsTheMonthNumberAndTheGregorianYear)
{
    child(kA, QStringLiteral("ด.ช. หนึ่ง"));
    seal(kA, "2011-10-31", "26");
    seal(kA, "2011-03-01", "36");
    // October and March cover a two-digit and a one-digit month: March must be stored as 3,
    // without a leading zero, and as text.
    for (const auto& [month, text] : std::vector<std::pair<int, QString>>{{10, "10"}, {3, "3"}}) {
        RetentionDraw draw;
        // Each month has a single row, so one number is enough and 0.5 lands on position 0.
        ASSERT_EQ(draw.request(keyOf(month, 2554), QStringLiteral("100"), scripted({0.5})), RetentionDraw::Outcome::Drawn);
        ASSERT_EQ(draw.save(), RetentionDraw::SaveResult::Saved);
        EXPECT_EQ(table("SELECT Month_Audit, Year_Audit FROM AuditCheckOne WHERE Month_Audit = '" + text + "'"),
                  (Rows{{text, "2011"}}));
        EXPECT_EQ(table("SELECT Month_Random, Year_Random, typeof(Month_Random) FROM AuditSummaryOne "
                        "WHERE Month_Random = '" + text + "'"),
                  (Rows{{text, "2011", "text"}}));
    }
}

// The check for an existing sample has to run again inside save(), because two draws can both be
// made before either is stored.
TEST_F(RetentionDrawTest, ASecondSampleOrHeaderOfTheMonthIsRefusedAndWritesNothing)
{
    seedMonth();
    RetentionDraw first;
    RetentionDraw second;
    ASSERT_EQ(first.request(keyOf(5, 2554), QStringLiteral("100"), scripted({0.0, 0.25, 0.5, 0.75})),
              RetentionDraw::Outcome::Drawn);
    // Forty percent of 4 is 1.6, rounded to 2, and the numbers 0.1 and 0.9 give positions 0 and 3.
    // Nothing is stored yet, so this second draw still succeeds.
    ASSERT_EQ(second.request(keyOf(5, 2554), QStringLiteral("40"), scripted({0.1, 0.9})), RetentionDraw::Outcome::Drawn);
    ASSERT_EQ(first.save(), RetentionDraw::SaveResult::Saved);
    EXPECT_EQ(second.save(), RetentionDraw::SaveResult::AlreadyStored);
    // The message names the Buddhist year 2554, although the tables hold 2011.
    EXPECT_EQ(second.alreadyStoredMessage(),
              QStringLiteral("ข้อมูลที่ได้จากการสุ่มตัวอย่างประจำเดือนพฤษภาคมปี 2554 มีในฐานข้อมูลแล้ว    "));
    EXPECT_EQ(count("AuditCheckOne"), 1);
    EXPECT_EQ(count("AuditSummaryOne"), 3);
    EXPECT_EQ(count("Random_Cup_One"), 3);

    // A header without sample rows blocks the month too.
    sql(QStringLiteral("INSERT INTO AuditCheckOne (Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase) "
                       "VALUES ('10701', '6', 'มิถุนายน', '2011', 0)"));
    RetentionDraw june;
    // request() looks for sample rows, so a lone header does not stop the draw; the refusal comes
    // from save().
    ASSERT_EQ(june.request(keyOf(6, 2554), QStringLiteral("100"), scripted({0.3})), RetentionDraw::Outcome::Drawn);
    EXPECT_EQ(june.save(), RetentionDraw::SaveResult::AlreadyStored);
    // One header from the May save and the one inserted by hand; the refused save added none.
    EXPECT_EQ(count("AuditCheckOne"), 2);
    EXPECT_EQ(count("Random_Cup_One"), 3);
}

// The three tables must be written in one transaction: rows already inserted have to vanish when a
// later insert fails.
TEST_F(RetentionDrawTest, AFailureMidSaveLeavesAllThreeTablesAsTheyWere)
{
    seedMonth();
    RetentionDraw draw;
    ASSERT_EQ(draw.request(keyOf(5, 2554), QStringLiteral("100"), scripted({0.0, 0.25, 0.5, 0.75})),
              RetentionDraw::Outcome::Drawn);
    // The third child's sample row fails, after the header, two audit rows
    // and two sample rows went in.
    sql(QStringLiteral("CREATE TRIGGER FailSave BEFORE INSERT ON Random_Cup_One "
                       "WHEN (SELECT count(*) FROM Random_Cup_One) >= 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The database error reaches the caller, which is left to report it; the draw itself is kept
    // and can be saved again without a new request.
    EXPECT_THROW(draw.save(), Db::Error);
    EXPECT_EQ(count("AuditCheckOne"), 0);
    EXPECT_EQ(count("AuditSummaryOne"), 0);
    EXPECT_EQ(count("Random_Cup_One"), 0);
    EXPECT_TRUE(draw.canSave());
    sql(QStringLiteral("DROP TRIGGER FailSave"));
    EXPECT_EQ(draw.save(), RetentionDraw::SaveResult::Saved);
    EXPECT_EQ(count("Random_Cup_One"), 3);
}

// Does not use seedMonth(), which would create the tables and spoil the starting condition checked
// first.
TEST_F(RetentionDrawTest, MissingTablesAreCreatedWithTheirColumnsAndExistingOnesKeepTheirRows)
{
    // Reads the names and declared types in column order, so a moved or retyped column fails as
    // well as a missing one.
    const auto columns = [this](const char* t) {
        return table(QStringLiteral("SELECT name, type FROM pragma_table_info('%1') ORDER BY cid").arg(QLatin1String(t)));
    };
    // The condition travels inside the table argument of count(), which turns a row count into a
    // test for existence.
    for (const char* t : {"Random_Cup_One", "AuditCheckOne", "AuditSummaryOne"})
        ASSERT_EQ(count(QStringLiteral("sqlite_master WHERE name = '%1'").arg(QLatin1String(t)).toLatin1().constData()), 0);
    review::RetentionTables::ensure();
    EXPECT_EQ(columns("Random_Cup_One"),
              (Rows{{"ID", "INTEGER"}, {"PatientPID", "TEXT"}, {"ClinicName", "TEXT"}, {"PatientName", "TEXT"},
                    {"School", "TEXT"}, {"S_Tel", "TEXT"}, {"ParentName", "TEXT"}, {"PatientPhone", "TEXT"},
                    {"VivirozDate", "TEXT"}, {"Cup_Code", "TEXT"}, {"t16", "TEXT"}, {"t26", "TEXT"}, {"t36", "TEXT"},
                    {"t46", "TEXT"}}));
    EXPECT_EQ(columns("AuditCheckOne"), (Rows{{"Cup_Code", "TEXT"}, {"Month_Audit", "TEXT"}, {"Month_Name", "TEXT"},
                                              {"Year_Audit", "TEXT"}, {"TotalCase", "INTEGER"}, {"TotalPass", "INTEGER"}}));
    EXPECT_EQ(columns("AuditSummaryOne"),
              (Rows{{"ID", "INTEGER"}, {"Cup_Code", "TEXT"}, {"PID", "TEXT"}, {"ToothNumber", "TEXT"}, {"Result", "TEXT"},
                    {"AuditDate", "TEXT"}, {"Month_Random", "TEXT"}, {"Year_Random", "TEXT"}}));

    sql(QStringLiteral("INSERT INTO Random_Cup_One (PatientPID, Cup_Code) VALUES ('1', '10701')"));
    sql(QStringLiteral("INSERT INTO AuditCheckOne (Cup_Code, Month_Audit) VALUES ('10701', '5')"));
    sql(QStringLiteral("INSERT INTO AuditSummaryOne (Cup_Code, PID) VALUES ('10701', '1')"));
    // A second call must leave the tables alone; had it recreated them, the three rows just
    // inserted would be gone.
    review::RetentionTables::ensure();
    EXPECT_EQ(count("Random_Cup_One") + count("AuditCheckOne") + count("AuditSummaryOne"), 3);

    // Only the audit list missing: it alone is made again.
    sql(QStringLiteral("DROP TABLE AuditSummaryOne"));
    review::RetentionTables::ensure();
    // The row in the dropped table is lost and it comes back empty, while the other two keep one
    // row each.
    EXPECT_EQ(count("AuditSummaryOne"), 0);
    EXPECT_EQ(columns("AuditSummaryOne").size(), 8);
    EXPECT_EQ(count("Random_Cup_One"), 1);
    EXPECT_EQ(count("AuditCheckOne"), 1);
}

// The window, at a provincial office.
class RetentionDrawWindowTest : public RetentionDrawTest {
protected:
    // The registry is emptied before the windows are registered, so entries left from elsewhere
    // cannot answer for these.
    void SetUp() override
    {
        RetentionDrawTest::SetUp();
        WindowRegistry::instance().clear();
        registerShellWindows();
        registerReviewWindows();
        // The source reads m_numbers and m_next through the fixture when called, so a test may
        // fill the script after the window is open. Running past the end throws from at().
        frmRandomOne::setSourceFactory([this] { return [this] { return m_numbers.at(m_next++); }; });
    }
    // The factory and the show hook outlive a test and refer to its objects, so they are unset
    // first. Windows are closed before the menu is destroyed, and the registry is cleared once
    // nothing is open.
    void TearDown() override
    {
        frmRandomOne::setSourceFactory({});
        frmReportS::setShowHook({});
        WindowRegistry::instance().closeAll();
        m_menu.reset();
        WindowRegistry::instance().clear();
        RetentionDrawTest::TearDown();
    }

    // Goes through the menu key as a user would, creating the menu on first use. The result is
    // null when the menu did not open the window, which one test relies on.
    QWidget* openByMenu()
    {
        if (!m_menu)
            m_menu = std::make_unique<MDIfrmNewMenu>();
        m_menu->xMenu1_ItemClick(QStringLiteral("keyRandom2"));
        return WindowRegistry::instance().find(QStringLiteral("frmRandomOne"));
    }
    using Boxes = QList<std::pair<QString, QString>>;
    // Returns the prompt and title of the boxes recorded since the last call and clears the
    // recorder, so each expectation sees just the boxes of its own step.
    Boxes takeBoxes()
    {
        Boxes out;
        for (const Msg::Call& call : boxes().calls())
            out.append({call.prompt, call.title});
        boxes().clear();
        return out;
    }
    // The unit is a list index and the month is 1-based, while the year is looked up by its text.
    // The percentage is typed key by key, so it passes through the edit's own input handling.
    void choose(QWidget* w, int unit, int month, const char* year, const char* percent = "10")
    {
        find<QComboBox>(w, "cmbCUP")->setCurrentIndex(unit);
        find<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(month - 1);
        auto* years = find<QComboBox>(w, "cmbStartYear");
        years->setCurrentIndex(years->findText(QLatin1String(year)));
        auto* box = find<QLineEdit>(w, "txtPercent");
        box->clear();
        QTest::keyClicks(box, QLatin1String(percent));
    }
    void click(QWidget* w, const char* name) { QTest::mouseClick(find<QPushButton>(w, name), Qt::LeftButton); }
    // Judges the button relative to the window, so a disabled state of the window itself does not
    // count.
    bool enabled(QWidget* w, const char* name) { return find<QPushButton>(w, name)->isEnabledTo(w); }
    // Skips row 0, which holds the headings, and the narrow unnamed column 0, so an empty result
    // means that the grid lists no child.
    Rows gridRows(QWidget* w)
    {
        auto* grid = find<ReviewGrid>(w, "MSFlexGridRandom");
        Rows out;
        for (int r = 1; r < grid->Rows(); ++r) {
            QStringList row;
            for (int c = 1; c < grid->Cols(); ++c)
                row << grid->TextMatrix(r, c);
            out << row;
        }
        return out;
    }

    std::unique_ptr<MDIfrmNewMenu> m_menu;
    std::vector<double> m_numbers;
    size_t m_next = 0;
};

TEST_F(RetentionDrawWindowTest, OpensOnlyAtAnOfficeWithItsGridAndMakesTheTables)
{
    setUpInstallation();
    // The default installation is not an office, so the menu must open nothing.
    EXPECT_EQ(openByMenu(), nullptr);
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    QWidget* w = openByMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("สุ่มตรวจสอบข้อมูลแบบสรุปจากจำนวนคน"));
    // No data was seeded here, so the three tables come from opening the window.
    EXPECT_EQ(count("sqlite_master WHERE name IN ('Random_Cup_One', 'AuditCheckOne', 'AuditSummaryOne')"), 3);
    EXPECT_EQ(find<QLineEdit>(w, "txtPercent")->text(), QStringLiteral("10"));
    EXPECT_EQ(find<QLabel>(w, "Label5")->text(), QStringLiteral("0=ไม่ได้เคลือบหลุมร่องฟัน  1=มีการเคลือบหลุมร่องฟัน"));
    EXPECT_EQ(find<QComboBox>(w, "cmbCUP")->itemText(3), QStringLiteral("สำนักงานสาธารณสุขจังหวัด"));
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    EXPECT_FALSE(enabled(w, "cmdRandom"));
    auto* grid = find<ReviewGrid>(w, "MSFlexGridRandom");
    ASSERT_EQ(grid->Cols(), 18);
    QStringList headers;
    QList<int> widths;
    for (int c = 0; c < 18; ++c) {
        headers << grid->TextMatrix(0, c);
        widths << grid->gridModel()->widthTwips(c);
    }
    // Columns 10 to 13 are the audited first molars. The second molars behind them have headings,
    // but their cells stay empty for a sample.
    EXPECT_EQ(headers, (QStringList{"", "ลำดับ", "PID", "ชื่อนักเรียน", "โรงเรียน", "โทรศัพท์(โรงเรียน)", "ผู้ปกครอง",
                                    "โทรศัพท์", "หน่วยบริการ", "วันที่เคลือบ", "16", "26", "36", "46", "17", "27", "37",
                                    "47"}));
    EXPECT_EQ(widths, (QList<int>{100, 800, 1750, 1500, 1400, 1300, 1300, 1300, 1300, 1600, 300, 300, 300, 300, 300,
                                  300, 300, 300}));
}

// Takes one sample through its whole life in the window: draw, save, ask again, print.
TEST_F(RetentionDrawWindowTest, DrawSaveAskAgainAndPrintTheStoredSample)
{
    seedMonth();
    QWidget* w = openByMenu();
    ASSERT_NE(w, nullptr);
    choose(w, 0, 5, "2554", "75"); // 75 % of 4 (C left out): 3
    m_numbers = {0.9, 0.0, 0.5};    // positions 3, 0 (no citizen ID), 2
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), Boxes{});
    EXPECT_EQ(find<QLineEdit>(w, "txtTotalTeeth")->text(), QStringLiteral("4"));
    // Shows the drawn size of 3, while the grid below has two rows, as position 0 has no citizen
    // ID.
    EXPECT_EQ(find<QLineEdit>(w, "txtRandomCase")->text(), QStringLiteral("3"));
    auto* leftOut = find<QLabel>(w, "lblLeftOut");
    EXPECT_FALSE(leftOut->isHidden());
    EXPECT_TRUE(leftOut->text().startsWith(QStringLiteral("ไม่นับนักเรียน 1 คนที่ไม่ได้เคลือบฟันกรามแท้ซี่ที่หนึ่ง")));
    const Rows drawn = {
        {"1", "1-1000-00000-01-1", "ด.ช. หนึ่ง", "วัดเกาะ", "075-123456", "นายพ่อ", "8-1234-5678",
         "โรงพยาบาลบ้านนาเดิม", "20 พฤษภาคม 2554", "1", "0", "1", "0", "", "", "", ""},
        {"2", "1-1000-00000-02-2", "ด.ญ. สอง", "วัดเกาะ", "075-123456", "นายพ่อ", "0-7512-3456",
         "โรงพยาบาลบ้านนาเดิม", "12 พฤษภาคม 2554", "0", "0", "0", "1", "", "", "", ""},
    };
    // Rows appear in population order, so position 2 (A, 20 May) precedes position 3 (B), although
    // 3 was drawn first.
    EXPECT_EQ(gridRows(w), drawn);
    EXPECT_TRUE(enabled(w, "cmdRandomSave"));
    EXPECT_FALSE(enabled(w, "cmdRandom"));

    // The lists move on before the save: the draw's unit and month are stored.
    choose(w, 1, 6, "2555");
    click(w, "cmdRandomSave");
    EXPECT_EQ(takeBoxes(), (Boxes{{kSaved, QStringLiteral("สุ่มข้อมูล")}}));
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    EXPECT_TRUE(enabled(w, "cmdRandom"));
    // The lists now stand on another unit, month and year, so these values can only come from the
    // key kept by the draw.
    EXPECT_EQ(table("SELECT Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase FROM AuditCheckOne"),
              (Rows{{"10701", "5", "พฤษภาคม", "2011", "3"}}));
    EXPECT_EQ(table("SELECT Cup_Code, PID, ToothNumber, Month_Random, Year_Random FROM AuditSummaryOne"),
              (Rows{{"10701", kA, "16", "5", "2011"}, {"10701", kB, "46", "5", "2011"}}));
    EXPECT_EQ(table("SELECT PatientPID, VivirozDate FROM Random_Cup_One ORDER BY ID"),
              (Rows{{kA, "2011-05-20"}, {kB, "2011-05-12"}}));
    // Saving for another unit must leave the installation's own code unchanged.
    EXPECT_EQ(CupCode, QStringLiteral("8000X"));

    // Asked again: the stored sample, newest sealing first, with the message.
    choose(w, 0, 5, "2554", "75");
    // With the script emptied, a draw instead of a read of the stored sample would throw.
    m_numbers.clear();
    m_next = 0;
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kStoredShown, QStringLiteral("ข้อมูลการสุ่ม")}}));
    // The same rows fit both orders: A on the 20th comes before B on the 12th by date as well as
    // by citizen ID.
    EXPECT_EQ(gridRows(w), drawn);
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    EXPECT_TRUE(enabled(w, "cmdRandom"));

    bool shown = false;
    const QString pdf = path(QStringLiteral("sample.pdf"));
    // The hook inspects the preview while the click on cmdRandom is still running, so it may refer
    // to locals of this test. The flag shown proves that it ran at all.
    frmReportS::setShowHook([&](frmReportS& preview) {
        shown = true;
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("ข้อมูลการสุ่มตรวจสอบ"));
        ASSERT_TRUE(preview.Report);
        Rpt::Report& report = *preview.Report;
        // The report's three parameters are the month name, the Buddhist year as shown on screen
        // and the unit name.
        EXPECT_EQ(report.parameter(1).toString(), QStringLiteral("พฤษภาคม"));
        EXPECT_EQ(report.parameter(2).toString(), QStringLiteral("2554"));
        EXPECT_EQ(report.parameter(3).toString(), QStringLiteral("โรงพยาบาลบ้านนาเดิม"));
        ASSERT_EQ(report.rowCount(), 2);
        EXPECT_EQ(report.value(0, QStringLiteral("PatientPID")).toString(), kA);
        EXPECT_EQ(report.value(0, QStringLiteral("t36")).toString(), QStringLiteral("1"));
        EXPECT_EQ(report.value(1, QStringLiteral("PatientPID")).toString(), kB);
        EXPECT_GE(preview.pageCount(), 1);
        QString error;
        EXPECT_TRUE(Rpt::Renderer::writePdf(report, pdf, &error)) << error.toStdString();
    });
    click(w, "cmdRandom");
    EXPECT_TRUE(shown);
    EXPECT_GT(QFile(pdf).size(), 0);
}

// Walks through the refusals in one window, where each step depends on what the previous one left
// in the grid and the figures.
TEST_F(RetentionDrawWindowTest, RefusalsDisableTheSaveAndSayWhatIsWrong)
{
    seedMonth();
    QWidget* w = openByMenu();
    ASSERT_NE(w, nullptr);
    // The focus check below needs a window that is visible and active.
    w->show();
    QApplication::setActiveWindow(w);
    choose(w, 0, 5, "2554", "100");
    // Four rows need four positions, and these numbers give 0, 0, 1, 2, 3: the second is a repeat,
    // so the full draw uses all five.
    m_numbers = {0.0, 0.2, 0.4, 0.6, 0.8};
    click(w, "cmdCheck");
    ASSERT_TRUE(enabled(w, "cmdRandomSave"));

    const std::vector<std::pair<const char*, QString>> percents = {
        {"", kPercent}, {"abc", kPercent}, {"0", kPercent}, {"-5", kPercent}, {"101", RandomDraw::above100Message()}};
    for (const auto& [text, message] : percents) {
        choose(w, 0, 5, "2554", text);
        // Focus is moved away from the percentage first, so finding it there afterwards shows that
        // the refusal put it back.
        find<QPushButton>(w, "cmdCheck")->setFocus();
        click(w, "cmdCheck");
        EXPECT_EQ(takeBoxes(), (Boxes{{message, kWarn}})) << text;
        EXPECT_TRUE(find<QLineEdit>(w, "txtPercent")->hasFocus()) << text;
        EXPECT_TRUE(gridRows(w).isEmpty()) << text;
        EXPECT_FALSE(enabled(w, "cmdRandomSave")) << text;
    }

    // A month without sealings: the note; the figures stay.
    choose(w, 0, 7, "2554", "10");
    click(w, "cmdCheck");
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().calls().at(0).prompt, kNoPopulation);
    EXPECT_EQ(boxes().calls().at(0).title, QStringLiteral("ไม่พบข้อมูล"));
    // The mask leaves just the bits compared with the information icon, so other flags of the box
    // do not matter.
    EXPECT_EQ(boxes().calls().at(0).flags & 0x70, int(Msg::Information));
    boxes().clear();
    // The 4 is left from the first draw; a month without population does not reset it.
    EXPECT_EQ(find<QLineEdit>(w, "txtTotalTeeth")->text(), QStringLiteral("4"));
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));

    // A sample of no child cannot be saved.
    choose(w, 0, 5, "2554", "5");
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), Boxes{});
    // Five percent of 4 is 0.2, which rounds to 0, so no number is needed although the script is
    // used up.
    EXPECT_EQ(find<QLineEdit>(w, "txtRandomCase")->text(), QStringLiteral("0"));
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));

    // A draw, then a request without a unit: the grid stays, the save goes.
    choose(w, 0, 5, "2554", "100");
    // Rewinds the script so that the full draw can run again with the same numbers.
    m_next = 0;
    click(w, "cmdCheck");
    ASSERT_TRUE(enabled(w, "cmdRandomSave"));
    find<QComboBox>(w, "cmbCUP")->setCurrentIndex(-1);
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("กรุณาเลือก CUP ที่ต้องการสุ่มตัวอย่างข้อมูล                "), kWarn}}));
    // Three rows for a sample of four, as the one without citizen ID is not listed.
    EXPECT_EQ(gridRows(w).size(), 3);
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));

    // Without a month the grid is cleared.
    find<QComboBox>(w, "cmbCUP")->setCurrentIndex(0);
    find<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(-1);
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("กรุณาเลือกเดือนเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "), kWarn}}));
    EXPECT_TRUE(gridRows(w).isEmpty());
    EXPECT_FALSE(enabled(w, "cmdRandomSave"));
    // None of the steps pressed save, so no header may exist.
    EXPECT_EQ(count("AuditCheckOne"), 0);
}

TEST_F(RetentionDrawWindowTest, AFailedSaveSaysSoAndKeepsTheDrawToSaveAgain)
{
    seedMonth();
    QWidget* w = openByMenu();
    choose(w, 0, 5, "2554", "100");
    m_numbers = {0.0, 0.2, 0.4, 0.6, 0.8};
    click(w, "cmdCheck");
    // Fails on B's audit row, after A's audit rows were accepted, so the empty tables below show
    // that the earlier inserts were undone.
    sql(QStringLiteral("CREATE TRIGGER FailSave BEFORE INSERT ON AuditSummaryOne "
                       "WHEN NEW.PID = '1100000000022' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    click(w, "cmdRandomSave");
    const Boxes shown = takeBoxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).first.startsWith(QStringLiteral("ไม่สามารถบันทึกข้อมูลการสุ่มได้")));
    EXPECT_EQ(count("AuditCheckOne") + count("AuditSummaryOne") + count("Random_Cup_One"), 0);
    // The button and the grid stay as they were, so the user can retry without drawing a different
    // sample.
    EXPECT_TRUE(enabled(w, "cmdRandomSave"));
    EXPECT_EQ(gridRows(w).size(), 3);

    // Another save of the month after the first landed is refused by name.
    sql(QStringLiteral("DROP TRIGGER FailSave"));
    // With the trigger gone the kept draw is saved by the button alone, without another cmdCheck.
    click(w, "cmdRandomSave");
    EXPECT_EQ(takeBoxes(), (Boxes{{kSaved, QStringLiteral("สุ่มข้อมูล")}}));
}

TEST_F(RetentionDrawWindowTest, AMissingReportDefinitionIsNamedAndNothingIsPreviewed)
{
    seedMonth();
    QWidget* w = openByMenu();
    choose(w, 0, 5, "2554", "100");
    m_numbers = {0.0, 0.2, 0.4, 0.6, 0.8};
    click(w, "cmdCheck");
    click(w, "cmdRandomSave");
    boxes().clear();
    // The definition is removed only after the sample is stored, so printing is the one step that
    // can fail.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("reports/RandomOne.json"))));
    bool shown = false;
    frmReportS::setShowHook([&](frmReportS&) { shown = true; });
    click(w, "cmdRandom");
    EXPECT_FALSE(shown);
    ASSERT_EQ(boxes().calls().size(), 1);
    // The message has to contain the file name, so the user can tell which definition is absent.
    EXPECT_TRUE(boxes().calls().at(0).prompt.contains(QStringLiteral("RandomOne.json")));
}
