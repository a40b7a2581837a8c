/*
 * Fills the review grids from the check queries over seeded rows and compares what the cells then
 * show. A query's load() gives the keys of its records in display order; a grid takes its columns
 * first, then the connection and those keys, and its cells are read back as text. The unit queries
 * filter by class and can order by school, while the office queries are limited to one unit code
 * and list the newest first. The grids belong to the fixture, so a test can go on reading cells of
 * the last list it loaded.
 */
#include "ReviewFixture.h"

#include "platform/Database.h"
#include "review/CheckQueries.h"
#include "shell/ReviewGrid.h"

using namespace review;

namespace {

// The rows a grid shows: column 2 (citizen ID) of each, and a further
// column when asked, joined by "/".
QStringList shown(ReviewGrid& grid, int column = -1)
{
    QStringList out;
    // Row 0 holds the headings, so an empty grid has one row and gives an empty list.
    for (int r = 1; r < grid.Rows(); ++r)
        out << (column < 0 ? grid.TextMatrix(r, 2) : grid.TextMatrix(r, 2) + QLatin1Char('/') + grid.TextMatrix(r, column));
    return out;
}

QString id(int n)
{
    // Pads n / 10 to two digits and ends with n % 10: 4 gives 1-0000-00000-00-4 and 99 gives
    // 1-0000-00000-09-9.
    return QStringLiteral("1-0000-00000-%1-%2").arg(n / 10, 2, 10, QLatin1Char('0')).arg(n % 10);
}

QStringList ids(std::initializer_list<int> ns)
{
    QStringList out;
    for (int n : ns)
        out << id(n);
    return out;
}

} // namespace

class CheckQueriesTest : public ReviewFixture {
protected:
    void SetUp() override
    {
        ReviewFixture::SetUp();
        seed();
    }
    const Period may = Period::ofMonth(5, 2011);
    ReviewGrid general, tooth, sealant;

    QStringList unitGeneral(const Period& p, const char* cls, bool bySchool)
    {
        // With true the grid has fifteen columns; the office form, with false, has fourteen.
        general.setColumns(generalHistoryColumns(true, unitIdMask()));
        general.showKeys(SystemConfigConnection, unitGeneralHistory(p, {QLatin1String(cls), bySchool}).load());
        return shown(general);
    }
    QStringList unitTooth(const char* cls, bool bySchool)
    {
        tooth.setColumns(toothExaminationColumns(unitIdMask()));
        tooth.showKeys(SystemConfigConnection, unitToothExamination(may, {QLatin1String(cls), bySchool}).load());
        // Column 3 is the examination date, which tells two rows of one pupil apart.
        return shown(tooth, 3);
    }
    QStringList unitSealed(const char* cls, bool bySchool)
    {
        // The unit window shows column 3 at this width of 1400 twips; the office list passes 1800.
        sealant.setColumns(sealantColumns(1400, unitIdMask()));
        sealant.showKeys(SystemConfigConnection, unitSealant(may, {QLatin1String(cls), bySchool}).load());
        return shown(sealant, 6);
    }
};

TEST_F(CheckQueriesTest, UnitGeneralHistoryByClassAndOrder)
{
    // Classes 1, 3 and 6 split the four pupils of May: 3 and 4, then 1, then 2.
    struct Case {
        const char* cls;
        bool bySchool;
        QStringList rows;
    } cases[] = {
        {"", false, ids({1, 2, 3, 4})},
        {"", true, ids({1, 4, 2, 3})}, // เทศบาล before วัดเกาะ, by ID within each
        {"1", false, ids({3, 4})},
        {"3", true, ids({1})},
        {"6", false, ids({2})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unitGeneral(may, c.cls, c.bySchool), c.rows) << c.cls << c.bySchool;

    // A range ending in February includes its last day.
    EXPECT_EQ(unitGeneral(Period::between(1, 2011, 2, 2011), "", false), ids({8}));
    // Pupils 6 and 7 lie outside May but within April to June, so the wider range adds them to 3
    // and 4.
    EXPECT_EQ(unitGeneral(Period::between(4, 2011, 6, 2011), "1", false), ids({3, 4, 6, 7}));

    // The grid still holds the April to June list, so May is loaded again before single cells are
    // read.
    unitGeneral(may, "", false);
    // Column 1 is the running number, and the date shows the Buddhist year: 2011 + 543 = 2554.
    const QStringList row1 = {QString(), "1", id(1), "31 พฤษภาคม 2554", "ด.ช. ทดสอบ", kTown, "3", "1", "0", "2",
                              QString(), "1", QString(), QString(), QString()};
    ASSERT_EQ(general.Cols(), 15);
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(general.TextMatrix(1, c), row1.at(c)) << c;
    EXPECT_EQ(general.TextMatrix(0, 6), QStringLiteral("ชั้น ป."));
    EXPECT_EQ(general.TextMatrix(4, 1), QStringLiteral("4"));
}

TEST_F(CheckQueriesTest, UnitToothGridFollowsTheGeneralHistoryAndShowsEachExamination)
{
    // Pupil 3 has examinations in two grades: two rows, each with its own date.
    EXPECT_EQ(unitTooth("", false),
              (QStringList{id(1) + "/31 พฤษภาคม 2554", id(2) + "/15 พฤษภาคม 2554", id(3) + "/4 พฤษภาคม 2554",
                           id(3) + "/10 มิถุนายน 2556", id(4) + "/20 พฤษภาคม 2554"}));
    // Only the order matters here, so the date after the slash is cut off. Pupil 3 stays twice,
    // once for each examination.
    QStringList bySchool;
    for (const QString& row : unitTooth("", true))
        bySchool << row.section('/', 0, 0);
    EXPECT_EQ(bySchool, ids({1, 4, 2, 3, 3}));
    // This call also leaves pupil 1 as the only row, which the cell checks below read as row 1.
    EXPECT_EQ(unitTooth("3", false), QStringList{id(1) + "/31 พฤษภาคม 2554"});

    // Chart order and codes as stored; a Null tooth is an empty cell.
    ASSERT_EQ(tooth.Cols(), 37);
    // The 32 teeth start at column 5. Headings 18 down to 11 take columns 5 to 12, and the last
    // tooth, 48, stands in column 5 + 31 = 36, which makes 37 columns with column 0.
    EXPECT_EQ(tooth.TextMatrix(0, 5), QStringLiteral("18"));
    EXPECT_EQ(tooth.TextMatrix(0, 12), QStringLiteral("11"));
    EXPECT_EQ(tooth.TextMatrix(0, 36), QStringLiteral("48"));
    EXPECT_EQ(tooth.TextMatrix(1, 4), QStringLiteral("10701"));
    EXPECT_EQ(tooth.TextMatrix(1, 5), QString());
    EXPECT_EQ(tooth.TextMatrix(1, 7), QStringLiteral("1"));
    EXPECT_EQ(tooth.TextMatrix(1, 12), QStringLiteral("0"));
    // Codes can be letters as well as digits, so they must stay text all the way to the cell.
    EXPECT_EQ(tooth.TextMatrix(1, 18), QStringLiteral("A"));
    EXPECT_EQ(tooth.TextMatrix(1, 23), QStringLiteral("0"));
    EXPECT_EQ(tooth.TextMatrix(1, 34), QStringLiteral("9"));
    EXPECT_EQ(tooth.TextMatrix(1, 36), QStringLiteral("G"));
}

TEST_F(CheckQueriesTest, UnitSealantGridNeedsAGeneralHistory)
{
    // Tooth 16 of pupil 1 of programme year 2553 is listed here; pupil 99
    // without a general history and the withdrawn tooth are not.
    EXPECT_EQ(unitSealed("", false),
              (QStringList{id(1) + "/36", id(1) + "/16", id(2) + "/46", id(3) + "/16", id(3) + "/26"}));
    // School order would put pupil 4 between 1 and 2, but pupil 4 has no sealed tooth in the list,
    // so both orders give the same rows. Tooth 36 before 16 shows that one pupil's teeth are not
    // sorted by number.
    EXPECT_EQ(unitSealed("", true),
              (QStringList{id(1) + "/36", id(1) + "/16", id(2) + "/46", id(3) + "/16", id(3) + "/26"}));
    EXPECT_EQ(unitSealed("1", false), (QStringList{id(3) + "/16", id(3) + "/26"}));
    EXPECT_EQ(sealant.TextMatrix(1, 4), QStringLiteral("ทพ.สมชาย"));
    // Loaded only to refill the grid: row 1 is no longer the row of pupil 3 read above.
    unitSealed("3", false);
    EXPECT_EQ(sealant.TextMatrix(1, 4), QString()); // Null dentist
    EXPECT_EQ(sealant.TextMatrix(1, 5), QString()); // Null clinic
    EXPECT_EQ(sealant.TextMatrix(1, 7), QStringLiteral("2"));
}

TEST_F(CheckQueriesTest, OfficeGridsOneUnitNewestFirst)
{
    general.setColumns(generalHistoryColumns(false, officeIdMask()));
    general.showKeys(SystemConfigConnection, officeGeneralHistory(QStringLiteral("10701"), may).load());
    EXPECT_EQ(shown(general), ids({1, 4, 3})); // 2553 is listed: no year condition here
    EXPECT_EQ(general.Cols(), 14);

    tooth.setColumns(toothExaminationColumns(officeIdMask()));
    tooth.showKeys(SystemConfigConnection, officeToothExamination(QStringLiteral("10701"), may, ProjectYear).load());
    // Pupil 4, whom the unit list shows with an examination on 20 May, is absent here. Pupil 3
    // comes once, because the examination of June 2556 is outside the period.
    EXPECT_EQ(shown(tooth), ids({1, 3}));

    sealant.setColumns(sealantColumns(1800, officeIdMask()));
    sealant.showKeys(SystemConfigConnection, officeSealant(QStringLiteral("10701"), may, ProjectYear).load());
    // Unlike the unit list, this one needs no general history, so pupil 99 appears; pupil 1's
    // tooth 16 of the earlier programme year does not.
    EXPECT_EQ(shown(sealant, 6), (QStringList{id(1) + "/36", id(99) + "/16", id(3) + "/16", id(3) + "/26"}));

    EXPECT_TRUE(officeGeneralHistory(QStringLiteral("8000X"), may).load().rowids.isEmpty());
    // The PID starts with zeros, which survive only if it is handled as text: 0012345678901 must
    // show as 0-0123-45678-90-1.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, ExamDate, FlagDelete) "
                       "VALUES ('0012345678901', '8000X', '2011-05-02', '1')"));
    general.showKeys(SystemConfigConnection, officeGeneralHistory(QStringLiteral("8000X"), may).load());
    EXPECT_EQ(shown(general), QStringList{"0-0123-45678-90-1"});
}

TEST_F(CheckQueriesTest, RowChangedUnderTheGridShowsEmptyNotAnotherPupil)
{
    general.setColumns(generalHistoryColumns(false, officeIdMask()));
    general.showKeys(SystemConfigConnection, officeGeneralHistory(QStringLiteral("10701"), may).load());
    // The change falls between showKeys and the first cell read. Cells are fetched by key when
    // read, so the grid has to notice that the record no longer matches the key it was loaded
    // with.
    sql(QStringLiteral("UPDATE GeneralHistory SET PID = '1999999999999' WHERE PID = '1000000000004'"));
    EXPECT_EQ(shown(general), (QStringList{id(1), QString(), id(3)}));
    // The running number comes from the row's position, so it stays even when the record's cells
    // are empty.
    EXPECT_EQ(general.TextMatrix(2, 1), QStringLiteral("2"));
}

TEST_F(CheckQueriesTest, TotalsAndAllUnitSummary)
{
    // Equals the summary's class counts for this unit below: 4 + 1 + 0 = 5.
    EXPECT_EQ(countExamined(QStringLiteral("10701"), ProjectYear), 5);
    // Kinds 1 and 2 give 3 + 1 = 4 teeth for the year. The summary below shows 5, as it also
    // counts pupil 1's tooth of the earlier year; 5 teeth over 3 children is 1.67.
    EXPECT_EQ(countSealed(QStringLiteral("10701"), ProjectYear, QStringLiteral("1")), 3);
    EXPECT_EQ(countSealed(QStringLiteral("10701"), ProjectYear, QStringLiteral("2")), 1);
    EXPECT_EQ(countExamined(QStringLiteral("10703"), ProjectYear), 0);

    const QList<CupSummary> rows = allCupSummary(QStringLiteral("8000"), ProjectYear);
    QList<QStringList> cells;
    for (const CupSummary& row : rows)
        cells << summaryCells(row);
    ASSERT_EQ(cells.size(), 3);
    // Withdrawn rows count nowhere; teeth of every year, children of the year.
    EXPECT_EQ(cells[0], (QStringList{"10701", "โรงพยาบาลบ้านนาเดิม", "4", "1", "0", "3", "5", "1.67"}));
    EXPECT_EQ(cells[1], (QStringList{"10702", "โรงพยาบาลเขาพนม", "0", "0", "1", "1", "1", "1.00"}));
    // With no children to divide by, the mean is shown as 0.00.
    EXPECT_EQ(cells[2], (QStringList{"10703", "โรงพยาบาลทุ่งใหญ่", "0", "0", "0", "0", "0", "0.00"}));
    EXPECT_TRUE(allCupSummary(QStringLiteral("9999"), ProjectYear).isEmpty());

    // A child with three teeth this year and one of an earlier year.
    EXPECT_EQ(summaryCells({"1", "n", 1, {}, {}, 1, 4}).last(), QStringLiteral("4.00"));
    // The last two numbers are children and teeth: 10 / 3 = 3.33. Counts get a thousands
    // separator, and mid(2) skips the code and name.
    EXPECT_EQ(summaryCells({"1", "n", 1234, {}, {}, 3, 10}).mid(2),
              (QStringList{"1,234", "0", "0", "3", "10", "3.33"}));
}

TEST_F(CheckQueriesTest, DatabaseErrorsThrow)
{
    // With the table gone the query cannot run, and that must not pass for an empty list.
    sql(QStringLiteral("ALTER TABLE ToothExamination RENAME TO ToothExaminationGone"));
    EXPECT_THROW(unitToothExamination(may, {}).load(), Db::Error);
    EXPECT_THROW(officeToothExamination(QStringLiteral("10701"), may, ProjectYear).load(), Db::Error);
}

TEST_F(CheckQueriesTest, KeysSortedInMemoryFollowTheDatabasesOwnTextOrder)
{
    // Texts alike in their first sixteen bytes, one the start of another,
    // letters of either case, Thai, blanks, none at all, and repeats: the
    // keys come in the order the database itself sorts them (without case,
    // no text first, then record order).
    sql(QStringLiteral("CREATE TABLE KeyOrder (Name TEXT COLLATE NOCASE, Tie INTEGER)"));
    const QList<QVariant> names = {QStringLiteral("1000000000000012"), QStringLiteral("10000000000000123"),
                                   QStringLiteral("1000000000000011x"), QStringLiteral("abcdefghijklmnopQ"),
                                   QStringLiteral("ABCDEFGHIJKLMNOPq"), QStringLiteral("abcdefghijklmnop"),
                                   QStringLiteral("ABCDEFGHIJKLMNOPr"), QStringLiteral("สมชาย"), QStringLiteral("สม"),
                                   QStringLiteral(""), QStringLiteral(" "), QVariant(), QStringLiteral("Z_"),
                                   QStringLiteral("z["), QStringLiteral("1000000000000012"), QVariant(),
                                   QStringLiteral("a"), QStringLiteral("A")};
    // i % 3 makes the tie differ from record order: the two Null names get ties 2 and 0, so the
    // later record must come first.
    for (int i = 0; i < names.size(); ++i)
        sql(QStringLiteral("INSERT INTO KeyOrder (Name, Tie) VALUES (?, ?)"), {names.at(i), i % 3});
    // The statement has no ORDER BY, so the order comes from the in-memory sort. Its last three
    // columns line up with the three ReviewOrder entries: Name as text, then Tie and rowid as
    // integers.
    const ReviewKeys keys =
        ReviewKeys::load(SystemConfigConnection, QStringLiteral("SELECT rowid, Name, Name, Tie, rowid FROM KeyOrder"), {},
                         QStringLiteral("KeyOrder"), QStringLiteral("Name"), {QStringLiteral("Name")},
                         {ReviewOrder::Text, ReviewOrder::Integer, ReviewOrder::Integer});
    QList<qint64> expected;
    for (const QSqlRecord& r : Db::rows(mainDb(), QStringLiteral("SELECT rowid FROM KeyOrder ORDER BY Name, Tie, rowid")))
        expected << r.value(0).toLongLong();
    EXPECT_EQ(QList<qint64>(keys.rowids.begin(), keys.rowids.end()), expected);
}
