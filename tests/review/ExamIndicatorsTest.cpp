// The fifteen examination indicators, counted by hand on small fixtures.
#include "ProgramFolderFixture.h"

#include "platform/Database.h"
#include "review/ExamIndicators.h"

#include <QMap>
#include <QSqlQuery>

#include <random>

#include <ostream>

// Checks the fifteen exam figures that ExamIndicators returns as two-decimal text. The fixture
// writes pupils into GeneralHistory and their teeth into ToothExamination, then compute() reads
// them for one scope, one grade choice and the year 2554. The results are held against lists
// worked out by hand, against SQLite's query plans, and against Reference, which derives the same
// figures from separate plain statements. Rows must be written before compute() is called, and the
// loops that rebuild pupil A empty both tables first. PrintTo stands in the global namespace
// beside QString, where GoogleTest's lookup finds it for readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Grade = ExamIndicators::Grade;
using Kind = ExamIndicators::ScopeKind;
using Scope = ExamIndicators::Scope;

const QString kYear = QStringLiteral("2554");
const QString kNewSchool = QStringLiteral("โรงเรียนวัดใหม่");
const QString kQuotedSchool = QStringLiteral("โรงเรียนเซนต์'ยอแซฟ");

// The tens digit is the quadrant and the last digit the position from the midline. Reference
// relies on this: last digits 1 to 5 are the places where it looks for primary teeth. The numbers
// also serve as column names, so each must match a column of ToothExamination.
constexpr int kTeeth[] = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                          38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};

// Figures are compared as text, so a zero has to be spelled "0.00"; "0" would not match.
QStringList zeros()
{
    return QStringList(15, QStringLiteral("0.00"));
}

class ExamIndicatorsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
    }

    // The defaults describe a grade 1 pupil of unit 10701 in the year under test who needs
    // nothing, so a test sets only the fields it is about. The grade is a QVariant so that it can
    // also be null, which AllGradesLeavesOutPupilsWithoutAGrade uses.
    struct History {
        QString cup = QStringLiteral("10701");
        QString school = kNewSchool;
        QVariant grade = QStringLiteral("1");
        QString year = kYear;
        int scaling = 0;
        int filling = 0;
        int extraction = 0;
        QMap<int, QString> marks; // molar marks 16, 26, 36, 46
    };

    void history(const QString& pid, const History& h)
    {
        // The values are bound by position, so their order must follow the column list. The molar
        // columns need their brackets because SQLite would read a bare 16 as a number. A molar
        // missing from marks is stored as "0".
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, School, SchoolClass, years, Scaling, Filling, "
                           "Extraction, [16], [26], [36], [46]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {pid, h.cup, h.school, h.grade, h.year, h.scaling, h.filling, h.extraction,
             h.marks.value(16, QStringLiteral("0")), h.marks.value(26, QStringLiteral("0")),
             h.marks.value(36, QStringLiteral("0")), h.marks.value(46, QStringLiteral("0"))});
    }

    // An examination: every tooth "0" but the codes given; a null QVariant
    // leaves the column Null. The row's own grade is deliberately not the
    // pupil's: the analysis takes the grade from the general history.
    void exam(const QString& pid, const QString& cup, const QString& year, const QMap<int, QVariant>& codes = {})
    {
        // Columns and values grow in step, four fixed ones and then 32 teeth, which makes 36 of
        // each. The placeholders are counted from values, so the statement stays consistent if a
        // fixed column is added to both lists.
        QStringList columns{QStringLiteral("PID"), QStringLiteral("Cup_Code"), QStringLiteral("years"),
                            QStringLiteral("SchoolClass")};
        QVariantList values{pid, cup, year, QStringLiteral("9")};
        for (int tooth : kTeeth) {
            columns << QStringLiteral("[%1]").arg(tooth);
            // The "0" stands in only for a tooth missing from the map. A tooth that is present
            // with a null QVariant is handed on as null.
            values << codes.value(tooth, QStringLiteral("0"));
        }
        sql(QStringLiteral("INSERT INTO ToothExamination (%1) VALUES (%2)")
                .arg(columns.join(QStringLiteral(", ")), QStringList(values.size(), QStringLiteral("?")).join(", ")),
            values);
    }

    // Needed between cases that insert the same PID again; leftover rows would raise the
    // denominators of the next case.
    void clearPupils()
    {
        sql(QStringLiteral("DELETE FROM GeneralHistory"));
        sql(QStringLiteral("DELETE FROM ToothExamination"));
    }

    QStringList compute(const Scope& scope, Grade grade)
    {
        return ExamIndicators::compute(mainDb(), scope, grade, kYear);
    }

    // Pupils of two units and of the office itself (province 8000):
    //  P1 10701 วัดใหม่  grade 1, exam of the year: 16 decayed; needs a filling, 16 needs a sealant
    //  P2 10701 วัดใหม่  grade 3, exam of the year: caries-free; 26 needs a sealant
    //  P3 10701 บ้านบน   grade 1, exam of 2553: 36 "2"; needs scaling
    //  P4 10702 วัดใหม่  grade 1, exam of the year: 46 "3", primary 15 "C"; needs an extraction, 46 a sealant
    //  P5 10702 เซนต์'ยอแซฟ grade 6, exam of the year: 11 "4"; 36 needs a sealant
    //  P6 8000X สสจ      grade 1, exam of the year: 12 "1"
    //  P7 10701 วัดใหม่  empty grade, exam of the year: 16 decayed
    //  P8 10701 วัดใหม่  grade 1 but a history of 2553, exam of 2553: 26 "1"; scaling, 16 needs a sealant
    void seedProvince()
    {
        History h;
        h.filling = 1;
        h.marks = {{16, "1"}};
        history("P1", h);
        exam("P1", "10701", kYear, {{16, "1"}});

        // The whole struct is reset before each new pupil. Without this P2 would inherit P1's
        // filling, and the unit's share of pupils needing a service would be 100.00 instead of
        // 66.67.
        h = History{};
        h.grade = "3";
        h.marks = {{26, "1"}};
        history("P2", h);
        exam("P2", "10701", kYear);

        // P3's history is of the year but the examination is not. Its decayed 36 therefore reaches
        // the tooth count, while the percentages of examined pupils gain only a larger
        // denominator.
        h = History{};
        h.school = QStringLiteral("โรงเรียนบ้านบน");
        h.scaling = 1;
        history("P3", h);
        exam("P3", "10701", "2553", {{36, "2"}});

        h = History{};
        h.cup = "10702";
        h.extraction = 2;
        h.marks = {{46, "1"}};
        history("P4", h);
        exam("P4", "10702", kYear, {{46, "3"}, {15, "C"}});

        h = History{};
        h.cup = "10702";
        h.school = kQuotedSchool;
        h.grade = "6";
        h.marks = {{36, "1"}};
        history("P5", h);
        exam("P5", "10702", kYear, {{11, "4"}});

        h = History{};
        h.cup = "8000X";
        h.school = QStringLiteral("โรงเรียนสาธิต");
        history("P6", h);
        exam("P6", "8000X", kYear, {{12, "1"}});

        // P7 has a decayed tooth in an examination of the year, so a grade filter that let empty
        // grades through would show at once in the figures of unit 10701.
        h = History{};
        h.grade = "";
        history("P7", h);
        exam("P7", "10701", kYear, {{16, "1"}});

        h = History{};
        h.year = "2553";
        h.scaling = 1;
        h.marks = {{16, "1"}};
        history("P8", h);
        exam("P8", "10701", "2553", {{26, "1"}});
    }
};

} // namespace

TEST_F(ExamIndicatorsTest, FiguresAreRoundedHalfAwayFromZeroAndNeverDivideByZero)
{
    // One quotient is shown in two ways, as a percentage and as a mean. 1/8 is exactly 0.125 in
    // binary, a true tie: away from zero it gives 0.13, while rounding to even would give 0.12.
    // 9/4 shows that percentages are not capped at 100, and 5/0 that a zero denominator yields
    // "0.00" whatever the numerator.
    struct Case {
        qint64 numerator, denominator;
        const char* percent;
        const char* perPupil;
    };
    const Case cases[] = {
        {1, 8, "12.50", "0.13"}, {2, 3, "66.67", "0.67"}, {1, 3, "33.33", "0.33"}, {0, 5, "0.00", "0.00"},
        {5, 0, "0.00", "0.00"},  {0, 0, "0.00", "0.00"},  {9, 4, "225.00", "2.25"}, {7, 7, "100.00", "1.00"},
        {1, 200000, "0.00", "0.00"}, {1, 1600, "0.06", "0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExamIndicators::percent(c.numerator, c.denominator), QLatin1String(c.percent))
            << c.numerator << "/" << c.denominator;
        EXPECT_EQ(ExamIndicators::perPupil(c.numerator, c.denominator), QLatin1String(c.perPupil))
            << c.numerator << "/" << c.denominator;
    }
}

TEST_F(ExamIndicatorsTest, AScopeWithoutRecordsShowsZeroInAllFifteenBoxes)
{
    const Scope scopes[] = {
        {Kind::Unit, "10701", ""},           {Kind::UnitSchool, "10701", kNewSchool},
        {Kind::Province, "", ""},            {Kind::ProvinceUnit, "10703", ""},
        {Kind::ProvinceSchool, "", kNewSchool},
    };
    // This first round runs before any pupil is added, so the denominators are zero and the
    // division guard is what produces the text.
    for (const Scope& scope : scopes)
        for (Grade grade : {Grade::One, Grade::Any})
            EXPECT_EQ(compute(scope, grade), zeros()) << int(scope.kind);

    // Records of other units, grades and years are no records of the scope.
    seedProvince();
    EXPECT_EQ(compute({Kind::ProvinceUnit, "10703", ""}, Grade::Any), zeros());
    // Unit 10701 has pupils in grades 1 and 3 and one without a grade. The only sixth-grader, P5,
    // belongs to 10702.
    EXPECT_EQ(compute({Kind::Unit, "10701", ""}, Grade::Six), zeros());
    EXPECT_EQ(compute({Kind::ProvinceSchool, "", QStringLiteral("ไม่มีโรงเรียนนี้")}, Grade::Any), zeros());
}

// One pupil of grade 1 with a history of the year (and a caries-free second
// one where a mean needs it), the whole unit, grade 1.
TEST_F(ExamIndicatorsTest, CodeSetsColumnGroupsAndCaseAsWorkedByHand)
{
    struct Case {
        const char* what;
        QMap<int, QVariant> codes;
        bool secondCleanPupil;
        // In order: share caries-free, share with permanent caries, share with primary caries,
        // decayed permanent teeth per pupil, decayed primary teeth per pupil, share with a decayed
        // first molar, share needing a service, then four shares for caries on 16, 26, 36 and 46,
        // and four for the sealant marks on the same molars.
        QStringList expected; // txtD1 .. txtD15
    };
    const QStringList clean{"100.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                            "0.00",   "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
    // The third case puts four counted teeth on one of two pupils, so the mean is 4/2 = 2.00 and
    // each share is 1/2 = 50.00. The primary case has three teeth, b, g and D, hence 3/2 = 1.50. A
    // letter on 16 or 17 fills no box at all: it is no primary caries, yet it is outside the
    // caries-free codes too, so even the first box stays zero.
    const Case cases[] = {
        {"caries-free codes only, small letters too",
         {{18, "5"}, {17, "8"}, {15, "A"}, {14, "f"}, {25, "a"}, {31, "F"}, {46, "5"}},
         false, clean},
        {"a decayed third molar counts for D2 but adds no tooth to D4",
         {{18, "1"}, {28, "2"}, {38, "4"}, {48, "6"}},
         false,
         {"0.00", "100.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
          "0.00", "0.00"}},
        {"1, 1, 4 and 6 on four DMFT teeth over two pupils: DMFT 2.00",
         {{16, "1"}, {26, "1"}, {36, "4"}, {11, "6"}},
         true,
         {"50.00", "50.00", "0.00", "2.00", "0.00", "50.00", "0.00", "50.00", "50.00", "50.00", "0.00", "0.00",
          "0.00", "0.00", "0.00"}},
        {"primary caries in small letters",
         {{15, "b"}, {21, "g"}, {45, "D"}},
         true,
         {"50.00", "0.00", "50.00", "0.00", "1.50", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
          "0.00", "0.00"}},
        {"a letter where no primary tooth stands is no primary caries",
         {{16, "B"}, {17, "C"}},
         false,
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
          "0.00", "0.00"}},
        {"a Null tooth counts as empty: not caries-free, no tooth in the counts",
         {{17, QVariant()}, {15, QVariant()}, {16, "2"}, {14, "E"}},
         false,
         {"0.00", "100.00", "100.00", "1.00", "1.00", "100.00", "0.00", "100.00", "0.00", "0.00", "0.00", "0.00",
          "0.00", "0.00", "0.00"}},
        {"an all-Null row is examined but counts nowhere",
         [] {
             // Each tooth has to be entered explicitly as null. An empty map would make exam()
             // write "0" in each column, and the pupil would come out caries-free.
             QMap<int, QVariant> all;
             for (int t : kTeeth)
                 all.insert(t, QVariant());
             return all;
         }(),
         false, zeros()},
    };
    for (const Case& c : cases) {
        clearPupils();
        // An empty initialiser takes the defaults of History, so the pupil matches the unit, grade
        // and year asked for below and no service or sealant figure can rise above zero.
        history("A", {});
        exam("A", "10701", kYear, c.codes);
        if (c.secondCleanPupil) {
            history("B", {});
            exam("B", "10701", kYear);
        }
        EXPECT_EQ(compute({Kind::Unit, "10701", ""}, Grade::One), c.expected) << c.what;
    }
}

// Two denominators are at work: examinations for the first six boxes and the four molar caries
// boxes, histories for the service box and the four sealant boxes. In the whole unit both are 3.
// P2 alone is caries-free, 1/3 = 33.33; the teeth are P1's 16 and P3's 36, 2/3 = 0.67; P1 and P3
// need a service, 2/3 = 66.67.
TEST_F(ExamIndicatorsTest, EachScopeCountsItsOwnPupilsAsWorkedByHand)
{
    seedProvince();
    struct Case {
        const char* what;
        Scope scope;
        Grade grade;
        QStringList expected;
    };
    // The whole province is where the denominators part. Seven examinations count, so the
    // caries-free share is 1/7 = 14.29 and six decayed teeth give 6/7 = 0.86. Only six histories
    // are of the year, so three pupils needing a service make 3/6 = 50.00 and each sealant box is
    // 1/6 = 16.67.
    const Case cases[] = {
        // P1 P2 P3; P3's exam of another year counts in denominators and
        // the tooth count only; P7 (no grade) and P8 (old history) are out.
        {"whole unit, all grades", {Kind::Unit, "10701", ""}, Grade::Any,
         {"33.33", "33.33", "0.00", "0.67", "0.00", "33.33", "66.67", "33.33", "0.00", "0.00", "0.00", "33.33",
          "33.33", "0.00", "0.00"}},
        // P1 P3, whatever grade their examination rows carry.
        {"whole unit, grade 1", {Kind::Unit, "10701", ""}, Grade::One,
         {"0.00", "50.00", "0.00", "1.00", "0.00", "50.00", "100.00", "50.00", "0.00", "0.00", "0.00", "50.00",
          "0.00", "0.00", "0.00"}},
        // P1 P2: the other unit's school of the same name (P4) is not counted.
        {"one school of the unit", {Kind::UnitSchool, "10701", kNewSchool}, Grade::Any,
         {"50.00", "50.00", "0.00", "0.50", "0.00", "50.00", "50.00", "50.00", "0.00", "0.00", "0.00", "50.00",
          "50.00", "0.00", "0.00"}},
        // P1 P2 P4: by name, over both units.
        {"one school of the province", {Kind::ProvinceSchool, "", kNewSchool}, Grade::Any,
         {"33.33", "66.67", "33.33", "0.67", "0.33", "66.67", "66.67", "33.33", "0.00", "0.00", "33.33", "33.33",
          "33.33", "0.00", "33.33"}},
        // P5, a school name with an apostrophe.
        {"a quoted school name", {Kind::ProvinceSchool, "", kQuotedSchool}, Grade::Six,
         {"0.00", "100.00", "0.00", "1.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
          "100.00", "0.00"}},
        // Examinations of P1-P6 and P8 (a history of any year with a grade);
        // numerators of the year only; histories P1-P6 of the year and grade.
        {"whole province", {Kind::Province, "", ""}, Grade::Any,
         {"14.29", "57.14", "14.29", "0.86", "0.14", "28.57", "50.00", "14.29", "0.00", "0.00", "14.29", "16.67",
          "16.67", "16.67", "16.67"}},
        // P1 P3 P4 P6 P8 examined, P1 P3 P4 P6 with a history of the year.
        {"whole province, grade 1", {Kind::Province, "", ""}, Grade::One,
         {"0.00", "60.00", "20.00", "1.00", "0.20", "40.00", "75.00", "20.00", "0.00", "0.00", "20.00", "25.00",
          "0.00", "0.00", "25.00"}},
        // P4 P5.
        {"one unit of the province", {Kind::ProvinceUnit, "10702", ""}, Grade::Any,
         {"0.00", "100.00", "50.00", "1.00", "0.50", "50.00", "50.00", "0.00", "0.00", "0.00", "50.00", "0.00",
          "0.00", "50.00", "50.00"}},
        // P6, recorded under the office's own code.
        {"the office's own entry", {Kind::ProvinceUnit, "8000X", ""}, Grade::One,
         {"0.00", "100.00", "0.00", "1.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
          "0.00", "0.00"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compute(c.scope, c.grade), c.expected) << c.what;
}

// The examination rows' pupils are looked up in the general histories by
// PID in every scope, whether the file holds no statistics or statistics
// that make the year-and-unit index look the better one: that index would
// walk a whole year's histories once per examination row.
TEST_F(ExamIndicatorsTest, EveryScopeFindsThePupilsHistoryByPidWhateverTheStatistics)
{
    seedProvince();
    const QSqlDatabase db = mainDb();
    const Scope scopes[] = {{Kind::Unit, "10701", ""},
                            {Kind::UnitSchool, "10701", kNewSchool},
                            {Kind::Province, "", ""},
                            {Kind::ProvinceUnit, "10702", ""},
                            {Kind::ProvinceSchool, "", kNewSchool}};
    // The ASSERT inside needs a function that returns void, and when it fails it leaves only this
    // lambda; the test goes on after the call.
    auto checkPlans = [&](const char* statistics) {
        for (const Scope& scope : scopes) {
            for (Grade grade : {Grade::Any, Grade::One}) {
                const ExamIndicators::Query exam =
                    ExamIndicators::examQuery(ExamIndicators::population(scope, grade, kYear));
                // The statement is explained, not run, with the same bound values that a real call
                // for this scope and grade would use.
                QSqlQuery plan = Db::exec(db, QStringLiteral("EXPLAIN QUERY PLAN ") + exam.sql, exam.params);
                QStringList history;
                while (plan.next()) {
                    // SQLite returns four columns per plan step, and the fourth holds the readable
                    // description.
                    const QString detail = plan.value(3).toString();
                    // The general history is recognised by its alias G as a separate word, in the
                    // middle or at the end of the text. Renaming the alias in the query means
                    // changing it here and in the check below.
                    if (detail.contains(QStringLiteral(" G ")) || detail.endsWith(QStringLiteral(" G")))
                        history << detail;
                }
                // Without this an empty list would pass, because the loop below would have nothing
                // to check.
                ASSERT_FALSE(history.isEmpty()) << statistics << " scope " << int(scope.kind);
                // A full walk reads "SCAN G" and fails the first half. The second half asks for
                // PID as the sole index condition, so a plan text such as "(PID=? AND years=?)"
                // would fail as well.
                for (const QString& detail : history)
                    EXPECT_TRUE(detail.startsWith(QStringLiteral("SEARCH G USING")) && detail.contains(QStringLiteral("(PID=?)")))
                        << statistics << " scope " << int(scope.kind) << ": " << detail.toStdString();
            }
        }
    };
    checkPlans("no statistics");
    // Figures taken before the statistics change, to be compared again at the end: a planner may
    // choose another route but must not change the answer.
    QList<QStringList> before;
    for (const Scope& scope : scopes)
        before << compute(scope, Grade::Any);

    // ANALYZE creates sqlite_stat1, which cannot be made with an ordinary CREATE TABLE because
    // SQLite reserves the name prefix. The measured rows are then removed to make room for
    // invented ones.
    Db::exec(db, QStringLiteral("ANALYZE"));
    Db::exec(db, QStringLiteral("DELETE FROM sqlite_stat1"));
    // In each text the first number is the row count, and the next is the average number of rows
    // sharing one value of the index's first column. The year index thus claims one row per year
    // and the PID indexes 40000 rows per pupil, the reverse of what real data would look like.
    const char* misleading[][2] = {{"GeneralHistory_years_Unit_Live", "400000 1 1 1 1"},
                                   {"GeneralHistory_PID_ExamDate_Unit", "400000 40000 40000 40000 40000 40000"},
                                   {"GeneralHistory_PID_School", "400000 40000 40000 40000"},
                                   {"GeneralHistory_ExamDate", "400000 1 1 1 1 1"},
                                   {"GeneralHistory_Cup_Code_ExamDate", "400000 1 1"}};
    for (const auto& row : misleading)
        Db::exec(db, QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('GeneralHistory', ?, ?)"),
                 {QString::fromLatin1(row[0]), QString::fromLatin1(row[1])});
    // SQLite loads statistics when it reads the schema. This form of ANALYZE gathers nothing but
    // makes the open connection reload sqlite_stat1; without it the planner would not see the rows
    // just inserted.
    Db::exec(db, QStringLiteral("ANALYZE sqlite_schema"));
    checkPlans("misleading statistics");

    // The figures do not depend on the plan.
    for (int i = 0; i < int(std::size(scopes)); ++i)
        EXPECT_EQ(compute(scopes[i], Grade::Any), before[i]) << "scope " << int(scopes[i].kind);
}

TEST_F(ExamIndicatorsTest, ProvinceNeedsCountOnlyHistoriesOfTheYearAndGrade)
{
    seedProvince();
    // A pile of old histories of every grade that need everything: they must
    // not dilute the province's figures.
    for (int i = 0; i < 6; ++i) {
        History h;
        h.year = "2552";
        // Six rows over three grades give each grade two old histories, so the grade 6 figures are
        // put to the test as well as the combined ones.
        h.grade = QStringList{"1", "3", "6"}.at(i % 3);
        h.scaling = 1;
        h.marks = {{16, "1"}, {26, "1"}, {36, "1"}, {46, "1"}};
        history(QStringLiteral("OLD%1").arg(i), h);
    }
    // If the old histories entered only the denominator, the service box would fall from 3/6 to
    // 3/12 = 25.00; if they entered both sides it would rise to 9/12 = 75.00. Either slip is
    // visible.
    const QStringList any = compute({Kind::Province, "", ""}, Grade::Any);
    EXPECT_EQ(any.mid(6, 1), QStringList{"50.00"});                          // 3 of P1-P6
    EXPECT_EQ(any.mid(11), (QStringList{"16.67", "16.67", "16.67", "16.67"})); // 1 of 6 each
    // P5 is the only grade 6 history of the year, so the denominator is 1. Counting the two old
    // sixth-graders would turn the service box into 2/3 = 66.67.
    const QStringList six = compute({Kind::Province, "", ""}, Grade::Six);
    EXPECT_EQ(six.at(6), "0.00");  // P5 needs no service
    EXPECT_EQ(six.at(13), "100.00"); // and P5's 36 needs a sealant
}

TEST_F(ExamIndicatorsTest, AllGradesLeavesOutPupilsWithoutAGrade)
{
    // The grade is missing in two forms, as a null string and as a variant with no value. The
    // pupil has a decayed 16 and needs a filling, so being counted would lift several boxes above
    // zero.
    for (const QVariant& grade : {QVariant(QString()), QVariant()}) {
        clearPupils();
        History h;
        h.grade = grade;
        h.filling = 1;
        history("A", h);
        exam("A", "10701", kYear, {{16, "1"}});
        for (const Scope& scope : {Scope{Kind::Unit, "10701", ""}, Scope{Kind::Province, "", ""},
                                   Scope{Kind::UnitSchool, "10701", kNewSchool}})
            EXPECT_EQ(compute(scope, Grade::Any), zeros()) << grade.isNull() << int(scope.kind);
    }
}

TEST_F(ExamIndicatorsTest, UnitPopulationCountsEveryRecordAndAllThirtyTwoTeeth)
{
    // This population has neither a year nor a grade filter: a history and an examination of 2549
    // with an empty grade still count.
    History h;
    h.grade = "";
    h.year = "2549";
    h.filling = 1;
    history("A", h);
    exam("A", "10701", "2549", {{18, "1"}, {16, "1"}, {48, "4"}});
    history("B", {});
    exam("B", "10701", kYear);
    // C has no history and belongs to another unit. Were it counted, the share with a decayed 16
    // would be 2/3 = 66.67 instead of 50.00.
    exam("C", "10702", kYear, {{16, "1"}});

    // Goes through population, count and texts one by one, since compute() takes a scope and has
    // no form for this population. A has three decayed teeth, 18, 16 and 48, over two pupils: 3/2
    // = 1.50. The third molars are included here, whereas the scopes above leave them out of the
    // mean.
    const auto texts = ExamIndicators::texts(ExamIndicators::count(mainDb(), ExamIndicators::unitPopulation("10701")));
    EXPECT_EQ(texts, (QStringList{"50.00", "50.00", "0.00", "1.50", "0.00", "50.00", "50.00", "50.00", "0.00",
                                  "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
}

TEST_F(ExamIndicatorsTest, SchoolListsHoldEachSchoolOnceInThaiOrder)
{
    seedProvince();
    History h;
    h.school = QStringLiteral("โรงเรียนเก่า");
    h.year = "2553";
    history("OLD", h);
    h = History{};
    h.school = QString();
    history("NOSCHOOL", h);
    // Makes sure the column really is Null, however the empty string was bound. Neither list may
    // then hold a blank entry.
    sql(QStringLiteral("UPDATE GeneralHistory SET School = NULL WHERE PID = 'NOSCHOOL'"));

    // Three pupils of the year attend the second school, yet it is listed once. The school added
    // above has only a history of 2553 and must be absent.
    EXPECT_EQ(ExamIndicators::unitSchools(mainDb(), "10701", kYear),
              (QStringList{QStringLiteral("โรงเรียนบ้านบน"), kNewSchool}));
    // Thai sorting files a leading vowel under the consonant after it, so เซนต์ sorts as ซ and
    // comes before บ. By plain code points เ follows the consonants, and this school would be
    // last.
    EXPECT_EQ(ExamIndicators::provinceSchools(mainDb(), kYear),
              (QStringList{kQuotedSchool, QStringLiteral("โรงเรียนบ้านบน"), kNewSchool, QStringLiteral("โรงเรียนสาธิต")}));
}

namespace {

// A plain reference to check the one-pass counting against: one count
// statement per figure, each with its own denominator, and the tooth counts
// by scanning the joined codes row by row.
class Reference {
public:
    Reference(const QSqlDatabase& db, const Scope& scope, Grade grade, const QString& year)
        : m_db(db)
        , m_year(year)
    {
        // An empty grade fails <> '' and so does Null, because comparing with Null is never true
        // in SQL. The value list kp must hold exactly as many entries as k has placeholders: none
        // or one.
        const QString k = grade == Grade::Any ? QStringLiteral(" <> ''") : QStringLiteral(" = ?");
        const QVariantList kp = grade == Grade::Any ? QVariantList{} : QVariantList{ExamIndicators::gradeValue(grade)};
        const QString exists = QStringLiteral("Exists (Select * From GeneralHistory Where ");
        const QString samePid = QStringLiteral(" And (ToothExamination.PID=GeneralHistory.PID)");
        switch (scope.kind) {
        case Kind::Unit:
        case Kind::ProvinceUnit:
            // The Cup_Code outside Exists is the examination's own unit. SchoolClass inside it
            // resolves to the inner table, GeneralHistory, although ToothExamination has a column
            // of that name too.
            m_exam = QStringLiteral("Cup_Code = ? And ") + exists + QStringLiteral("SchoolClass") + k + samePid
                + QStringLiteral(" And GeneralHistory.Years = ?)");
            // The order follows the placeholders: unit, grade if there is one, year. The history
            // condition below puts the year before the grade, so the two lists are not
            // interchangeable.
            m_examParams = QVariantList{scope.unitCode} + kp + QVariantList{year};
            m_history = QStringLiteral("Cup_Code = ? And Years = ? And SchoolClass") + k;
            m_historyParams = QVariantList{scope.unitCode, year} + kp;
            break;
        case Kind::UnitSchool:
        case Kind::ProvinceSchool: {
            const bool unit = scope.kind == Kind::UnitSchool;
            // Here the unit test ends up inside Exists and so applies to the history's unit, not
            // the examination's. The two differ when a pupil was examined in another unit.
            const QString where = QStringLiteral("School = ?") + (unit ? QStringLiteral(" And Cup_Code = ?") : "");
            QVariantList wp{scope.school};
            if (unit)
                wp << scope.unitCode;
            m_exam = exists + where + QStringLiteral(" And SchoolClass") + k + samePid
                + QStringLiteral(" And GeneralHistory.Years = ?)");
            m_examParams = wp + kp + QVariantList{year};
            m_history = where + QStringLiteral(" And Years = ? And SchoolClass") + k;
            m_historyParams = wp + QVariantList{year} + kp;
            break;
        }
        case Kind::Province:
            // No year is asked of the history, so a pupil whose only history is old still counts
            // as examined, like P8. The history condition below does ask for the year.
            m_exam = exists + QStringLiteral("SchoolClass") + k + samePid + QLatin1Char(')');
            m_examParams = kp;
            m_history = QStringLiteral("Years = ? And SchoolClass") + k;
            m_historyParams = QVariantList{year} + kp;
            break;
        }
    }

    QStringList texts() const
    {
        QStringList all, anyPermanent, anyPrimary;
        for (int t : kTeeth) {
            // SQLite compares with the collation of the left operand, so it is the tooth column's
            // definition that decides whether 'a' matches 'A' here. A Null tooth makes its term
            // Null, and the And chain then fails for that row.
            all << QStringLiteral("[%1] in ('0','5','A','F','8')").arg(t);
            anyPermanent << QStringLiteral("[%1] in ('1','2','3','4','6')").arg(t);
            if (t % 10 <= 5)
                anyPrimary << QStringLiteral("[%1] in ('B','C','D','E','G')").arg(t);
        }
        auto caries = [](int t) { return QStringLiteral("[%1] in ('1','2','3','4','6')").arg(t); };
        // The first seven boxes; the two loops add four each, making fifteen. The permanent mean
        // lists 28 teeth without the third molars, while the share with permanent caries looks at
        // all 32.
        QStringList out{
            examRate(all.join(" And ")),
            examRate(anyPermanent.join(" Or ")),
            examRate(anyPrimary.join(" Or ")),
            toothCount({17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 37, 36, 35, 34, 33, 32, 31, 41, 42,
                        43, 44, 45, 46, 47},
                       "12346"),
            toothCount({15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45}, "BCDEG"),
            examRate(caries(16) + " Or " + caries(26) + " Or " + caries(36) + " Or " + caries(46)),
            historyRate(QStringLiteral("Scaling <> 0 Or Filling > 0 Or Extraction > 0")),
        };
        for (int t : {16, 26, 36, 46})
            out << examRate(caries(t));
        for (int t : {16, 26, 36, 46})
            out << historyRate(QStringLiteral("[%1] = '1'").arg(t));
        return out;
    }

private:
    qint64 total(const QString& sql, const QVariantList& params) const
    {
        // Count(*) without grouping returns exactly one row, so there is a value to read even when
        // nothing matches.
        return Db::scalar(m_db, sql, params)->toLongLong();
    }
    QString examRate(const QString& condition) const
    {
        const qint64 d = total("Select Count(*) From ToothExamination Where " + m_exam, m_examParams);
        // The parentheses are essential: conditions may be Or chains, and And binds tighter. The
        // year restricts only the numerator, so an examination of another year still counts in the
        // denominator. Its placeholder comes before those of m_exam, hence the year at the front
        // of the values.
        const qint64 n = total("Select Count(*) From ToothExamination Where (" + condition + ") And years = ? And "
                                   + m_exam,
                               QVariantList{m_year} + m_examParams);
        return ExamIndicators::percent(n, d);
    }
    QString historyRate(const QString& condition) const
    {
        const qint64 d = total("Select Count(*) From GeneralHistory Where " + m_history, m_historyParams);
        // m_history already asks for the year, so it is bound twice, once for each placeholder.
        const qint64 n = total("Select Count(*) From GeneralHistory Where (" + condition + ") And years = ? And "
                                   + m_history,
                               QVariantList{m_year} + m_historyParams);
        return ExamIndicators::percent(n, d);
    }
    QString toothCount(std::initializer_list<int> teeth, const char* codes) const
    {
        // No year is applied on either side, so teeth from older examinations count towards the
        // mean.
        const qint64 d = total("Select Count(*) From ToothExamination Where " + m_exam, m_examParams);
        QStringList columns;
        for (int t : teeth)
            columns << QStringLiteral("[%1]").arg(t);
        // In SQL one Null operand makes the whole joined text Null, and the row would then add
        // nothing. This count therefore needs a code in each listed tooth, which the random
        // fixture provides.
        QSqlQuery q = Db::exec(m_db, "Select (" + columns.join(" || ") + ") From ToothExamination Where " + m_exam,
                               m_examParams);
        qint64 n = 0;
        while (q.next()) {
            const QString joined = q.value(0).toString();
            // Codes are single characters, so joining them cannot create a false match across two
            // teeth. Each letter is counted in both cases.
            for (const char* c = codes; *c; ++c)
                n += joined.count(QLatin1Char(*c), Qt::CaseInsensitive);
        }
        return ExamIndicators::perPupil(n, d);
    }

    QSqlDatabase m_db;
    QString m_year;
    // Each condition belongs with its value list below; a placeholder added to one needs a value
    // at the same position in the other.
    QString m_exam, m_history;
    QVariantList m_examParams, m_historyParams;
};

} // namespace

TEST_F(ExamIndicatorsTest, OnePassGivesTheFiguresOfOneStatementPerFigure)
{
    // Pupils of three units and the office, spread over grades, years and
    // schools, some examined twice, codes from every set in both cases.
    std::mt19937 random(26);
    // The generator has a fixed seed, so a given build draws the same pupils on each run. Adding
    // or removing a draw shifts the ones after it.
    auto pick = [&](const QStringList& from) { return from.at(int(random() % from.size())); };
    const QStringList units{"10701", "10702", "10703", "8000X"};
    const QStringList schools{kNewSchool, kQuotedSchool, QStringLiteral("โรงเรียนบ้านบน")};
    const QStringList grades{"1", "3", "6", "1", ""};
    const QStringList years{kYear, kYear, kYear, "2553"};
    // Repeated entries act as weights. The codes 7 and 9 are in none of the sets that Reference
    // uses, so they make a mouth not caries-free without adding a decayed tooth.
    const QStringList codes{"0", "0", "0", "5", "8", "A", "a", "F", "f", "1", "2", "3", "4", "6", "7", "9",
                            "B", "b", "C", "D", "E", "G", "g"};
    {
        // One transaction around several hundred inserts spares SQLite a commit for each row. The
        // block ends it before any figure is read.
        Db::Transaction tx(mainDb());
        for (int i = 0; i < 300; ++i) {
            const QString pid = QStringLiteral("P%1").arg(i);
            History h;
            h.cup = pick(units);
            h.school = pick(schools);
            h.grade = pick(grades);
            h.year = pick(years);
            h.scaling = int(random() % 4 == 0);
            h.filling = int(random() % 3);
            h.extraction = int(random() % 5 == 0);
            for (int t : {16, 26, 36, 46})
                h.marks.insert(t, pick({"0", "1", "2"}));
            history(pid, h);
            // About one pupil in five gets a second examination. Both rows count, since the
            // population is made of examinations and not of distinct pupils.
            for (int e = 0, n = 1 + int(random() % 5 == 0); e < n; ++e) {
                QMap<int, QVariant> teeth;
                for (int t : kTeeth)
                    teeth.insert(t, pick(codes));
                // About one examination in six draws its unit anew, so it can differ from the
                // history's. This tells a filter on the examination's unit from one on the
                // history's unit.
                exam(pid, random() % 6 == 0 ? pick(units) : h.cup, pick(years), teeth);
            }
        }
        tx.commit();
    }

    for (const Scope& scope : {Scope{Kind::Unit, "10701", ""}, Scope{Kind::UnitSchool, "10702", kQuotedSchool},
                               Scope{Kind::Province, "", ""}, Scope{Kind::ProvinceUnit, "8000X", ""},
                               Scope{Kind::ProvinceSchool, "", kNewSchool}})
        for (Grade grade : {Grade::One, Grade::Three, Grade::Six, Grade::Any}) {
            const QStringList expected = Reference(mainDb(), scope, grade, kYear).texts();
            if (grade == Grade::Any) {
                // Two lists of zeros would agree even if neither side found a pupil, so the
                // reference must show something above zero in its first seven boxes.
                ASSERT_NE(expected.mid(0, 7), zeros().mid(0, 7)) << int(scope.kind); // the fixture reaches it
            EXPECT_EQ(compute(scope, grade), expected) << int(scope.kind) << " " << int(grade);
            }
        }
}
