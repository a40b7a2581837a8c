/*
 * Tests the queries and cell texts behind the patient lists directly on the database, without a
 * window. The same list, period and optional unit go to PatientLists::keys, which feeds the grid,
 * and to PatientLists::printRows, which feeds the report; helpers reduce both to citizen IDs so
 * that one expected list can check the two paths. Later tests follow the rows on through the grid
 * model's cells, the print fields and finally a PDF read back as text.
 */
#include "ProgramFolderFixture.h"

#include "elderly/PatientLists.h"
#include "platform/Database.h"
#include "platform/report/ReportRenderer.h"
#include "shell/ReportFiles.h"
#include "shell/ProgramState.h"
#include "shell/ReviewGrid.h"

#include <QProcess>
#include <QSqlRecord>

using PatientLists::List;

namespace {

// The default unit of the inserted rows; kB stands for a second unit where a test has to tell the
// examining unit from the fitting one.
const QString kA = QStringLiteral("10701");
const QString kB = QStringLiteral("10702");

} // namespace

// Most tests use short made-up IDs, because there the ID serves merely to recognise a row; full
// 13-digit ones appear where the masked form is compared.
class PatientListsTest : public ProgramFolderFixture {
protected:
    // Reports a database error as a failure with its message and lets the test run on.
    void control(const QString& statement, const QVariantList& params = {})
    {
        try {
            Db::exec(controlDb(), statement, params);
        } catch (const Db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    // Name, date, age and flag are QVariants so that a test can store NULL in them. The defaults
    // make a live row of unit kA.
    void screened(const char* pid, const QVariant& name, const QVariant& date, const QVariant& age = 70,
                  const QString& unit = kA, const QVariant& flag = QStringLiteral("1"))
    {
        control(QStringLiteral("INSERT INTO GeneralHistory (PID, Name, Age, ExamDate, Cup_Code, FlagDelete) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {pid, name, age, date, unit, flag});
    }
    // The default examination day, 2 March 2011, lies outside May, so a list that went by ExamDate
    // instead of InsertDate would miss these rows.
    void fitted(const char* pid, const QVariant& name, const QVariant& insertDate, const QVariant& refund,
                const QVariant& inserted, const QString& unit = kA, const QVariant& flag = QStringLiteral("1"),
                const QVariant& examDate = QStringLiteral("2011-03-02"))
    {
        control(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, ExamDate, InsertDate, RefundType, "
                               "[Insert], Cup_CodeInsert, FlagDelete) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {pid, name, examDate, insertDate, refund, inserted, unit, flag});
    }

    // The citizen IDs of keys, in their order.
    QStringList pids(const ReviewKeys& keys)
    {
        QStringList out;
        // One query per rowid keeps the order of the keys, which a single query over the whole set
        // would not promise.
        for (const qint64 rowid : keys.rowids) {
            // The table name comes from the keys and is put into the text, since SQL cannot bind
            // an identifier; the rowid is bound as a parameter.
            const auto v = Db::scalar(controlDb(), QStringLiteral("SELECT PID FROM %1 WHERE rowid = ?").arg(keys.table),
                                      {rowid});
            // A key without a row becomes "?" instead of being skipped, so it shows up as a
            // mismatch at its own position.
            out << (v ? v->toString() : QStringLiteral("?"));
        }
        return out;
    }
    // The rows as the grid gets them. Leaving the unit at std::nullopt lists the units together.
    QStringList listed(List list, const Period& period, const std::optional<QString>& unit = std::nullopt)
    {
        return pids(PatientLists::keys(list, period, unit));
    }
    // The rows as the report gets them, asking for the PID column alone so that the result can be
    // compared directly with listed().
    QStringList printed(List list, const Period& period, const std::optional<QString>& unit = std::nullopt)
    {
        QStringList out;
        for (const QVariantList& row : PatientLists::printRows(list, period, unit, {QStringLiteral("PID")}).rows)
            out << row.value(0).toString();
        return out;
    }
};

// The IDs are the last three digits of the year, then month and day: 0110531 is 2011-05-31. The
// names are single Thai consonants in alphabetical order, so sorting by name equals sorting by
// date and the expected lists can be read as calendars.
TEST_F(PatientListsTest, PeriodsRunFromTheFirstDayOfTheStartMonthThroughTheLastDayOfTheFinishMonth)
{
    // The IDs say the day; each row a day on either side of a bound.
    screened("0100930", "ก", "2010-09-30");
    screened("0101001", "ข", "2010-10-01");
    screened("0110101", "ค", "2011-01-01");
    screened("0110430", "ง", "2011-04-30");
    screened("0110501", "จ", "2011-05-01");
    // The stored time matters: as text, "2011-05-31 23:59:59" sorts after "2011-05-31", so an
    // upper bound on the bare day would lose this row from May.
    screened("0110531", "ฉ", "2011-05-31 23:59:59");
    screened("0110601", "ช", "2011-06-01");
    screened("0110930", "ซ", "2011-09-30 14:20:00");
    screened("0111001", "ฌ", "2011-10-01");
    screened("0111231", "ญ", "2011-12-31");
    screened("0120101", "ฎ", "2012-01-01");
    // The same days as fittings, by fitting day, whatever the examination day.
    const auto rows = Db::rows(controlDb(), QStringLiteral("SELECT PID, Name, ExamDate FROM GeneralHistory ORDER BY rowid"));
    // The examination day 2009-01-01 lies outside the periods below, so these rows can be found by
    // their fitting day alone.
    for (const QSqlRecord& r : rows)
        fitted(qPrintable(r.value(0).toString()), r.value(1), r.value(2), QStringLiteral("0"), QStringLiteral("9"), kA,
               QStringLiteral("1"), QStringLiteral("2009-01-01"));

    // Period takes month then year, in the calendar of the stored dates: (10, 2010, 9, 2011) is
    // October 2553 to September 2554 and leaves out 30 September 2010 and 1 October 2011. A finish
    // before the start gives an empty list, not an error.
    const struct {
        const char* name;
        Period period;
        QStringList expected;
    } cases[] = {
        {"October 2553 to September 2554", Period::between(10, 2010, 9, 2011),
         {"0101001", "0110101", "0110430", "0110501", "0110531", "0110601", "0110930"}},
        {"January to December 2554", Period::between(1, 2011, 12, 2011),
         {"0110101", "0110430", "0110501", "0110531", "0110601", "0110930", "0111001", "0111231"}},
        {"May 2554 alone", Period::ofMonth(5, 2011), {"0110501", "0110531"}},
        {"December 2554 alone", Period::ofMonth(12, 2011), {"0111231"}},
        {"a finish before the start", Period::between(6, 2011, 5, 2011), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listed(List::Screening, c.period), c.expected) << c.name;
        EXPECT_EQ(listed(List::Fitting, c.period), c.expected) << c.name;
        EXPECT_EQ(printed(List::Screening, c.period), c.expected) << c.name;
        EXPECT_EQ(printed(List::Fitting, c.period), c.expected) << c.name;
    }
}

// The sort has to follow Thai rules in both paths, and the flag must be exactly "1": rows with
// "0", NULL and "2" are added to show that none of them counts as live.
TEST_F(PatientListsTest, OnlyLiveRowsAreListedInThaiOrderOfTheNameWithEqualNamesInRecordOrder)
{
    // Thai order: กมล, เกศินี (under ก), ขวัญ; code points put เกศินี last.
    screened("1", QStringLiteral("ขวัญ"), "2011-05-02");
    screened("2", QStringLiteral("เกศินี"), "2011-05-03");
    screened("3", QStringLiteral("กมล"), "2011-05-04");
    screened("4", QStringLiteral("สมศรี"), "2011-05-05");
    // Same name as row 4 but an earlier date; it still comes after row 4, because equal names keep
    // the order in which they were stored.
    screened("5", QStringLiteral("สมศรี"), "2011-05-01");
    screened("6", QVariant(), "2011-05-06");
    screened("7", QStringLiteral("กมล"), "2011-05-07", 70, kA, QStringLiteral("0"));
    screened("8", QStringLiteral("กมล"), "2011-05-07", 70, kA, QVariant());
    screened("9", QStringLiteral("กมล"), "2011-05-07", 70, kA, QStringLiteral("2"));
    fitted("1", QStringLiteral("ขวัญ"), "2011-05-02", "0", "9");
    fitted("2", QStringLiteral("เกศินี"), "2011-05-03", "1", "9");
    fitted("3", QStringLiteral("กมล"), "2011-05-04", "2", "9");
    // A withdrawn fitting of the same person beside the live one.
    fitted("3", QStringLiteral("กมล"), "2011-05-04", "2", "9", kA, QStringLiteral("0"));
    fitted("7", QStringLiteral("กมล"), "2011-05-07", "0", "9", kA, QStringLiteral("0"));

    const Period may = Period::ofMonth(5, 2011);
    // The row without a name leads, then the three different names in Thai order, then the two
    // equal ones as 4 and 5.
    const QStringList screening = {"6", "3", "2", "1", "4", "5"};
    EXPECT_EQ(listed(List::Screening, may), screening);
    EXPECT_EQ(printed(List::Screening, may), screening);
    EXPECT_EQ(listed(List::Fitting, may), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(printed(List::Fitting, may), (QStringList{"3", "2", "1"}));
}

// InsertDate alone decides the month. NULL or empty text in the Insert column does not keep a row
// out, nor does a missing examination day.
TEST_F(PatientListsTest, AFittingIsListedByItsFittingDayWhetherOrNotTheDentureIsIn)
{
    fitted("1", "ก", "2011-05-10", "0", "9", kA, QStringLiteral("1"), QStringLiteral("2011-01-05"));
    fitted("2", "ข", "2011-05-11", "1", QVariant(), kA, QStringLiteral("1"), QStringLiteral("2011-05-11"));
    fitted("3", "ค", "2011-05-12", "1", "", kA, QStringLiteral("1"), QVariant());
    // Examined in May, fitted in June: not a May fitting.
    fitted("4", "ง", "2011-06-01", "1", "9", kA, QStringLiteral("1"), QStringLiteral("2011-05-20"));
    // Without a fitting day the row is in no month, even though its examination falls in May.
    fitted("5", "จ", QVariant(), "1", "9", kA, QStringLiteral("1"), QStringLiteral("2011-05-20"));
    EXPECT_EQ(listed(List::Fitting, Period::ofMonth(5, 2011)), (QStringList{"1", "2", "3"}));
}

// The unit filter reads a different column for each list, so the first patient is found under kA
// as a screening and under kB as a fitting.
TEST_F(PatientListsTest, TheOfficeListsOneUnitByTheUnitThatExaminedOrThatFitted)
{
    // Examined by unit A, fitted by unit B.
    screened("3100100555123", "สมศรี", "2011-05-04", 70, kA);
    fitted("3100100555123", "สมศรี", "2011-05-20", "0", "9", kB);
    screened("2", "ก", "2011-05-04", 70, QStringLiteral("8000X"));
    fitted("2", "ก", "2011-05-04", "0", "9", QStringLiteral("8000X"));
    const Period may = Period::ofMonth(5, 2011);
    EXPECT_EQ(listed(List::Screening, may, kA), (QStringList{"3100100555123"}));
    EXPECT_EQ(listed(List::Fitting, may, kA), QStringList());
    EXPECT_EQ(listed(List::Screening, may, kB), QStringList());
    EXPECT_EQ(listed(List::Fitting, may, kB), (QStringList{"3100100555123"}));
    EXPECT_EQ(printed(List::Fitting, may, kB), (QStringList{"3100100555123"}));
    // The lower-case x still finds the rows stored as 8000X, so the comparison of unit codes
    // ignores case.
    EXPECT_EQ(listed(List::Screening, may, QStringLiteral("8000x")), (QStringList{"2"}));
    EXPECT_EQ(listed(List::Fitting, may, QStringLiteral("8000X")), (QStringList{"2"}));
    EXPECT_EQ(printed(List::Screening, may, QStringLiteral("8000X")), (QStringList{"2"}));
    // A unit that is given but empty is still a filter, and no row here meets it; std::nullopt is
    // the way to ask for the units together.
    EXPECT_EQ(listed(List::Screening, may, QString()), QStringList());
}

// Each digit from 0 to 3 in the stored text stands for one kind. The names come out in digit order
// whatever the stored order: "20" gives the kind of 0 and then that of 2. Repeats, blanks and
// other digits add nothing, so "1 1" names one kind and "49" none.
TEST_F(PatientListsTest, DentureKindsAreNamedInTheirFixedOrder)
{
    const struct {
        QVariant stored;
        QString shown;
    } cases[] = {
        {QStringLiteral("0"), QStringLiteral("CD")},
        {QStringLiteral("1"), QStringLiteral("SD")},
        {QStringLiteral("2"), QStringLiteral("TP >=16 ซี่")},
        {QStringLiteral("3"), QStringLiteral("TP<16 ซี่")},
        {QStringLiteral("13"), QStringLiteral("SD, TP<16 ซี่")},
        {QStringLiteral("20"), QStringLiteral("CD, TP >=16 ซี่")},
        {QStringLiteral("123"), QStringLiteral("SD, TP >=16 ซี่, TP<16 ซี่")},
        {QStringLiteral("3210"), QStringLiteral("CD, SD, TP >=16 ซี่, TP<16 ซี่")},
        {QStringLiteral("1 1"), QStringLiteral("SD")},
        {QStringLiteral("49"), QString()},
        {QString(), QString()},
        {QVariant(), QString()},
        {qint64(20), QStringLiteral("CD, TP >=16 ซี่")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatientLists::refundTypeText(c.stored), c.shown) << c.stored.toString().toStdString();
    // The whole value has to be 9, as text or as a number. "99" and " 9" give an empty text, so
    // there is neither a partial match nor trimming.
    EXPECT_EQ(PatientLists::insertText(QStringLiteral("9")), QStringLiteral("Insert"));
    EXPECT_EQ(PatientLists::insertText(qint64(9)), QStringLiteral("Insert"));
    for (const QVariant& other : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("1")),
                                  QVariant(QStringLiteral("99")), QVariant(QStringLiteral(" 9"))})
        EXPECT_EQ(PatientLists::insertText(other), QString()) << other.toString().toStdString();
}

// Checks each cell, header row included, through the model alone. Missing values become empty
// cells, and values that do not have the expected form are shown as stored.
TEST_F(PatientListsTest, GridCellsShowTheMaskedIdTheLongDateAndEmptyCellsForMissingValues)
{
    screened("3100100555123", QStringLiteral("นางสมศรี ใจดี"), "2011-05-04", 72);
    // The time of day is dropped from the displayed date, and the missing name puts this row
    // first.
    screened("3100100555124", QVariant(), "2011-05-04 10:15:30", QVariant());
    fitted("3100100555123", QStringLiteral("นางสมศรี ใจดี"), "2011-05-20", "13", "9");
    fitted("0123456789012", QStringLiteral("นายไม่ใส่"), "2011-05-21", QVariant(), QVariant(), kA,
           QStringLiteral("1"), QVariant());
    // Too short for the mask and with a word in place of the examination date, so both cells must
    // show the stored text unchanged.
    fitted("31001 0555", QStringLiteral("นายรหัสผิด"), "2011-05-22", "0", "1", kA, QStringLiteral("1"),
           QStringLiteral("วันจันทร์"));
    const Period may = Period::ofMonth(5, 2011);

    ReviewGridModel screening;
    screening.setColumns(PatientLists::screeningColumns());
    // The model gets its columns before its keys, then reads the rows over the named connection
    // rather than being handed their values.
    screening.setKeys(SystemControlConnection, PatientLists::keys(List::Screening, may));
    ASSERT_EQ(screening.rowCount(), 2);
    EXPECT_EQ(screening.columnCount(), 6);
    const QStringList headers = {"", "ลำดับ", "หมายเลขบัตรประชาชน", "วันที่ตรวจ", "ชื่อผู้สูงอายุ", "อายุ"};
    const QList<QStringList> shown = {
        {"", "1", "3-1001-00555-12-4", "4 พฤษภาคม 2554", "", ""},
        {"", "2", "3-1001-00555-12-3", "4 พฤษภาคม 2554", "นางสมศรี ใจดี", "72"},
    };
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(screening.text(0, c), headers.at(c));
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(screening.text(r + 1, c), shown.at(r).at(c)) << r << "," << c;
    }
    const QList<int> widths = {100, 500, 1800, 1600, 2000, 1600};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(screening.widthTwips(c), widths.at(c));

    // The office variant differs from the ordinary one in the heading of column 6 and in the width
    // of columns 5 and 6; the cells must be identical.
    for (const bool office : {false, true}) {
        ReviewGridModel fitting;
        fitting.setColumns(PatientLists::fittingColumns(office));
        fitting.setKeys(SystemControlConnection, PatientLists::keys(List::Fitting, may));
        ASSERT_EQ(fitting.rowCount(), 3);
        EXPECT_EQ(fitting.columnCount(), 7);
        EXPECT_EQ(fitting.text(0, 5), QStringLiteral("ชนิดฟันเทียม"));
        EXPECT_EQ(fitting.text(0, 6), office ? QStringLiteral("ผลการ Insert") : QStringLiteral("สถานะการ Insert"));
        EXPECT_EQ(fitting.widthTwips(5), office ? 3000 : 1800);
        EXPECT_EQ(fitting.widthTwips(6), office ? 3000 : 1800);
        // The second name sorts before the third because the vowel written in front of its
        // consonant is passed over; plain code point order would swap the two.
        const QList<QStringList> rows = {
            {"", "1", "3-1001-00555-12-3", "2 มีนาคม 2554", "นางสมศรี ใจดี", "SD, TP<16 ซี่", "Insert"},
            {"", "2", "0-1234-56789-01-2", "", "นายไม่ใส่", "", ""},
            {"", "3", "31001 0555", "วันจันทร์", "นายรหัสผิด", "CD", ""},
        };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 7; ++c)
                EXPECT_EQ(fitting.text(r + 1, c), rows.at(r).at(c)) << office << " " << r << "," << c;
    }
}

// A print row can mix fields made for display, such as PIDText, with raw columns. Raw names are
// matched without regard to case, as "insertdate" shows, and a name that is neither still keeps
// its place so that the values stay in line with the requested fields.
TEST_F(PatientListsTest, APrintoutGetsTheListsRowsWithTheCellsTheListShows)
{
    fitted("3100100555123", QStringLiteral("ขวัญ"), "2011-05-20", "13", "9");
    fitted("3100100555124", QStringLiteral("กมล"), "2011-05-21", QVariant(), QVariant(), kA, QStringLiteral("1"),
           QVariant());
    const Period may = Period::ofMonth(5, 2011);
    const auto rows = PatientLists::printRows(
        List::Fitting, may, std::nullopt,
        {"RowNo", "PIDText", "ExamDateText", "Name", "DentureKinds", "InsertStatus", "insertdate", "Nothing", "PID"});
    EXPECT_EQ(rows.fields.size(), 9);
    ASSERT_EQ(rows.rows.size(), 2);
    // Missing values in the display fields are empty texts, while the unknown field "Nothing"
    // gives a null.
    const QList<QVariantList> expected = {
        {1, "3-1001-00555-12-4", "", "กมล", "", "", "2011-05-21", QVariant(), "3100100555124"},
        {2, "3-1001-00555-12-3", "2 มีนาคม 2554", "ขวัญ", "SD, TP<16 ซี่", "Insert", "2011-05-20", QVariant(),
         "3100100555123"},
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 9; ++c) {
            // Comparing as text lets the row number match whatever integer type it has, but it
            // cannot tell null from empty; the isNull() comparison that follows does that.
            EXPECT_EQ(rows.rows.at(r).at(c).toString(), expected.at(r).at(c).toString()) << r << "," << c;
            EXPECT_EQ(rows.rows.at(r).at(c).isNull(), expected.at(r).at(c).isNull()) << r << "," << c;
        }
    EXPECT_TRUE(PatientLists::printRows(List::Screening, may, std::nullopt, {"PID"}).rows.isEmpty());

    // One month is named once; a longer period joins its two ends with a dash, and 2010 is written
    // as 2553.
    EXPECT_EQ(PatientLists::periodText(may), QStringLiteral("พฤษภาคม 2554"));
    EXPECT_EQ(PatientLists::periodText(Period::between(7, 2010, 9, 2011)), QStringLiteral("กรกฏาคม 2553 - กันยายน 2554"));
}

// Takes the field names from the report definitions themselves, so a column added to a report is
// covered here without changing the test. The seeded rows have a value for every field, which
// makes an empty cell mean a field that is not fed.
TEST_F(PatientListsTest, EveryColumnOfBothPrintoutsIsFedAndPrints)
{
    screened("3100100555123", QStringLiteral("นางสมศรี ใจดี"), "2011-05-04", 72);
    fitted("3100100555123", QStringLiteral("นางสมศรี ใจดี"), "2011-05-20", "13", "9");
    const Period may = Period::ofMonth(5, 2011);
    for (const auto& [name, list] : {std::pair{"GeneralPrint", List::Screening}, std::pair{"GeneralInsertPrint", List::Fitting}}) {
        const auto report = ReportFiles::open(QLatin1String(name));
        QStringList fields;
        for (const Rpt::Column& column : report->definition().columns)
            fields << column.field;
        // A misspelt field would print an empty column.
        const auto rows = PatientLists::printRows(list, may, std::nullopt, fields);
        // Stops here unless there is exactly one row, since the loop below reads row 0.
        ASSERT_EQ(rows.rows.size(), 1) << name;
        for (int c = 0; c < fields.size(); ++c)
            EXPECT_FALSE(rows.rows.at(0).at(c).toString().isEmpty()) << name << " " << fields.at(c).toStdString();
        report->setRows(rows.fields, rows.rows);
        report->setParameter(1, PatientLists::periodText(may));
        const QString pdf = path(QLatin1String(name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(Rpt::Renderer::writePdf(*report, pdf)) << name;
        QProcess text;
        // Needs the pdftotext program on the machine running the tests. The final "-" sends the
        // text to standard output, and -layout keeps the printed columns side by side.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // False after 30 seconds, and also when the program could not be started, so a missing
        // tool fails the test here.
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // The masked ID shows that the row reached the page, and the month below that parameter 1
        // did.
        EXPECT_TRUE(printed.contains(QStringLiteral("3-1001-00555-12-3"))) << name;
        EXPECT_TRUE(printed.contains(QStringLiteral("พฤษภาคม 2554"))) << name;
    }
}
