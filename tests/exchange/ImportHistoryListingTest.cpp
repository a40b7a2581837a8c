/*
 * Checks the log of imported files kept in ImportSummary: refusals of an incomplete choice, unit
 * codes rewritten from file names, the paged listing with its totals, and the counts of files and
 * days. A test logs rows by SQL, has the codes rewritten where it needs them, then lists or
 * counts. The tests make a new listing object for nearly every step, so what one step leaves for
 * the next lies in the database. Listing shows the units that CupDetail holds, while counting
 * takes the others too.
 */
#include "ProgramFolderFixture.h"

#include "exchange/ImportHistoryListing.h"
#include "platform/Database.h"

using exchange::ImportHistoryListing;

namespace {

// A unit file's name as units write it: the unit's code after "Viviroz".
QString fileOf(const QString& code, const QString& kind = QStringLiteral("D1"), int n = 1)
{
    // The code has to fill characters 8 to 12, where the rewrite reads it. The number is padded to
    // four digits, so n = 7 gives 0007.
    return QStringLiteral("Viviroz") + code + QStringLiteral("800012011") + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'))
        + kind;
}

} // namespace

class ImportHistoryListingTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    }

    // Variants let a test log Null, or a code that disagrees with the file name. The order of
    // calls matters: within a day the later-logged row is listed first.
    void log(const QString& fileName, const QVariant& kind, const QVariant& code, const QVariant& a, const QVariant& c,
             const QVariant& day)
    {
        sql(QStringLiteral("INSERT INTO ImportSummary (FileName, ImportType, Cup_Code, TotalA, TotalC, ImportDate) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {fileName, kind, code, a, c, day});
    }
    // Many rows at once, all of unit 10701, one day each ten rows.
    void logMany(int n)
    {
        // One transaction for the whole loop, since SQLite would otherwise commit after each
        // insert.
        Db::Transaction tx(mainDb());
        // Row i has a TotalA of i and the day i / 10 after 1 January 2011, so row 500 falls on 20
        // February and n rows add up to n(n - 1) / 2.
        for (int i = 0; i < n; ++i)
            log(fileOf(QStringLiteral("10701"), QStringLiteral("D1"), i), QStringLiteral("0"),
                QStringLiteral("10701"), i, 0, QDate(2011, 1, 1).addDays(i / 10).toString(Qt::ISODate));
        tx.commit();
    }

    ImportHistoryListing history() { return ImportHistoryListing(mainDb()); }
    ImportHistoryListing::Listing listAll()
    {
        ImportHistoryListing h = history();
        // Done before listing, so that rows logged with a blank or wrong code come under the unit
        // in their file name.
        h.rewriteUnitCodes();
        return h.list(std::nullopt);
    }
};

TEST_F(ImportHistoryListingTest, TheChoiceMessages)
{
    // With neither option chosen the picked index 2 does not help: the missing condition is
    // refused first. The trailing spaces are part of the text.
    EXPECT_EQ(ImportHistoryListing::choiceRefusal(false, false, 2),
              QStringLiteral("กรุณาเลือกเงื่อนไขที่ต้องการตรวจสอบ          "));
    EXPECT_EQ(ImportHistoryListing::choiceRefusal(false, true, -1),
              QStringLiteral("กรุณาเลือก CUP ที่ต้องการตรวจสอบ          "));
    EXPECT_EQ(ImportHistoryListing::choiceRefusal(true, false, -1), QString()); // the combo is ignored
    // Index 0 is a real choice, the first unit; -1 is what a combo without a selection gives.
    EXPECT_EQ(ImportHistoryListing::choiceRefusal(false, true, 0), QString());
    EXPECT_EQ(ImportHistoryListing::noResultMessage(QString()),
              QStringLiteral("ไม่พบการนำเข้าข้อมูลสำหรับ CUP  ตามที่ท่านต้องการ        "));
}

TEST_F(ImportHistoryListingTest, EveryRowTakesTheCodeOfItsFileNameAndKeepsIt)
{
    // The expected code is the last five of the first twelve characters: Denture8000X2011D1 is cut
    // to Denture8000X, which gives 8000X. The name's own letter case is kept, so a stored 8000x is
    // replaced too.
    const struct {
        QString fileName;
        QVariant stored;
        QString code;
    } cases[] = {
        {fileOf("10702"), QStringLiteral("99999"), QStringLiteral("10702")}, // differs from its name
        {fileOf("10703"), QVariant(), QStringLiteral("10703")},              // Null
        {QStringLiteral("Denture8000X2011D1"), QStringLiteral("8000x"), QStringLiteral("8000X")},
        {QStringLiteral("ViVIROZ10701"), QStringLiteral("x"), QStringLiteral("10701")}, // exactly 12
        {QStringLiteral("12345678901"), QStringLiteral("x"), QStringLiteral("78901")},  // shorter: last five
        {QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("abc")},            // fewer: all of it
    };
    for (const auto& c : cases)
        log(c.fileName, QStringLiteral("0"), c.stored, 1, 0, QStringLiteral("2011-05-10"));
    history().rewriteUnitCodes();
    for (const auto& c : cases)
        EXPECT_EQ(value("SELECT Cup_Code FROM ImportSummary WHERE FileName = ?", {c.fileName}).toString(), c.code)
            << c.fileName.toStdString();

    const ImportHistoryListing::Listing l = history().list(std::nullopt);
    // Of the six rows, 8000X, 78901 and abc drop out. The other three share a day, so 10701,
    // logged last, leads and 10702, logged first, ends.
    ASSERT_EQ(l.rowCount, 3); // the units CupDetail holds
    EXPECT_EQ(l.pages[0][0][2], QStringLiteral("10701"));
    EXPECT_EQ(l.pages[0][1][2], QStringLiteral("10703"));
    EXPECT_EQ(l.pages[0][2][2], QStringLiteral("10702"));
    EXPECT_EQ(l.pages[0][2][3], QStringLiteral("โรงพยาบาลเขาพนม"));
}

TEST_F(ImportHistoryListingTest, AFailingRewriteChangesNoRow)
{
    log(fileOf("10701"), "0", "x", 1, 0, "2011-05-10");
    log(fileOf("10702"), "0", "x", 1, 0, "2011-05-10");
    // The trigger refuses 10702 alone, so the change to 10701 may already have been made when the
    // failure comes. ABORT undoes just the statement that hit it, so finding both codes still x
    // shows that the rewrite is all or nothing.
    sql("CREATE TRIGGER refuse BEFORE UPDATE ON ImportSummary WHEN NEW.Cup_Code = '10702' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(history().rewriteUnitCodes(), Db::Error);
    EXPECT_EQ(value("SELECT count(*) FROM ImportSummary WHERE Cup_Code = 'x'"), 2);
}

TEST_F(ImportHistoryListingTest, RowsNewestFirstWithTheirCellsKindsAndTotals)
{
    log(fileOf("10701", "D1"), "0", "10701", 1000, 234, "2011-05-09");
    log(fileOf("10701", "D2"), "1", "10701", 5, 2, "2011-05-10");
    log(fileOf("10702", "D3"), "2", "10702", 7, 0, "2011-05-10");
    log(fileOf("10702", "D4"), "2", "10702", 3, 1, "2011-05-10"); // logged as D3 files are
    log(QStringLiteral("Denture10703800012011F1"), "3", "10703", 9, 9, "2011-05-08");
    log(QStringLiteral("Denture10703800012011F2"), "4", "10703", 9, 9, "2011-05-08");
    log(QStringLiteral("Denture10703800012011F3"), "5", "10703", 9, 9, "2011-05-08");

    const ImportHistoryListing::Listing l = listAll();
    ASSERT_EQ(l.rowCount, 7);
    // The cells are a blank, the running number, unit code, unit name, file name, kind, A, C, A +
    // C and the day. The year is Buddhist, 2011 + 543 = 2554, and the numbers have no thousands
    // separator.
    const QVector<ImportHistoryListing::Row>& p = l.pages[0];
    // The later-logged row first within a day.
    EXPECT_EQ(p[0], QStringList({"", "1", "10702", "โรงพยาบาลเขาพนม", fileOf("10702", "D4"),
                                 "ข้อมูลแผนการรักษาและการให้บริการ", "3", "1", "4", "10 พฤษภาคม 2554"}));
    EXPECT_EQ(p[1][4], fileOf("10702", "D3"));
    // D3 and D4 files share the logged kind 2, so the kind shown has to come from the file name.
    EXPECT_EQ(p[1][5], QStringLiteral("ข้อมูลการ Viviroz"));
    EXPECT_EQ(p[2][5], QStringLiteral("ข้อมูลการตรวจฟัน"));
    EXPECT_EQ(p[3], QStringList({"", "4", "10701", "โรงพยาบาลบ้านนาเดิม", fileOf("10701", "D1"), "ประวัติทั่วไป",
                                 "1000", "234", "1234", "9 พฤษภาคม 2554"}));
    // The elderly kinds, each its own (F3, F2, F1: the later-logged first).
    EXPECT_EQ(p[4][5], QStringLiteral("ข้อมูลการตรวจฟันผู้สูงอายุเพื่อใส่ฟัน"));
    EXPECT_EQ(p[5][5], QStringLiteral("ข้อมูลการใส่ฟัน"));
    EXPECT_EQ(p[6][5], QStringLiteral("ข้อมูลการตรวจสุขภาพช่องปากผู้สูงอายุ"));
    using H = ImportHistoryListing;
    // In the order D1 to D4, then F1 to F3, each A + C: 1000 + 234 = 1234, 5 + 2 = 7, 7 + 0 = 7, 3
    // + 1 = 4, and 9 + 9 = 18 three times.
    const std::array<qint64, H::KindCount> totals{1234, 7, 7, 4, 18, 18, 18};
    EXPECT_EQ(l.totals, totals);
    EXPECT_EQ(l.pages.size(), ImportHistoryListing::kMinimumPages);
    EXPECT_TRUE(l.pages[1].isEmpty());

    // No second rewrite is needed, as listAll() has stored the codes. The totals follow the unit
    // asked for.
    const ImportHistoryListing::Listing one = history().list(QStringLiteral("10702"));
    ASSERT_EQ(one.rowCount, 2);
    for (const auto& row : one.pages[0])
        EXPECT_EQ(row[2], QStringLiteral("10702"));
    const std::array<qint64, H::KindCount> oneUnit{0, 0, 7, 4, 0, 0, 0};
    EXPECT_EQ(one.totals, oneUnit);
}

TEST_F(ImportHistoryListingTest, NullsShowAsEmptyCellsAndTheListingGoesOn)
{
    // Without a kind the row adds to no total, and without a day it comes after the dated one.
    log(fileOf("10701"), QVariant(), "10701", QVariant(), QVariant(), QVariant());
    log(fileOf("10701", "D2"), "1", "10701", 4, QVariant(), "2011-05-10");
    const ImportHistoryListing::Listing l = listAll();
    ASSERT_EQ(l.rowCount, 2);
    // With C alone Null the sum is still shown, 4; with both Null it is blank and not 0.
    EXPECT_EQ(l.pages[0][0], QStringList({"", "1", "10701", "โรงพยาบาลบ้านนาเดิม", fileOf("10701", "D2"),
                                          "ข้อมูลการตรวจฟัน", "4", "", "4", "10 พฤษภาคม 2554"}));
    EXPECT_EQ(l.pages[0][1], QStringList({"", "2", "10701", "โรงพยาบาลบ้านนาเดิม", fileOf("10701"), "", "", "", "", ""}));
    EXPECT_EQ(l.totals[ImportHistoryListing::ToothExamination], 4);
}

TEST_F(ImportHistoryListingTest, CountsTakeEveryLoggedFileListedOrNot)
{
    // Three imports on one day, one the day before; one unit CupDetail
    // lacks, and the provincial office's own entry.
    log(fileOf("10701", "D1"), "0", "", 1, 0, "2011-05-10");
    log(fileOf("10701", "D2"), "1", "", 1, 0, "2011-05-10");
    log(fileOf("10701", "D3"), "2", "", 1, 0, "2011-05-10");
    log(fileOf("10701", "D4"), "2", "", 1, 0, "2011-05-09");
    log(fileOf("77777"), "0", "", 1, 0, "2011-05-08");
    log(fileOf("8000X"), "0", "", 1, 0, "2011-05-07");
    log(fileOf("8000X", "D2"), "1", "", 1, 0, "2011-05-07");

    // The rewrite in this call has to come before the counts by unit below, because the rows were
    // logged without codes.
    const ImportHistoryListing::Listing all = listAll();
    EXPECT_EQ(all.rowCount, 4);
    const ImportHistoryListing::Counts c = history().count(std::nullopt);
    // Four files of 10701, one of 77777 and two of 8000X make 7. They fall on 7, 8, 9 and 10 May,
    // and a day with several files counts once.
    EXPECT_EQ(c.files, 7);
    EXPECT_EQ(c.days, 4);

    const ImportHistoryListing::Counts unit = history().count(QStringLiteral("10701"));
    EXPECT_EQ(unit.files, 4);
    EXPECT_EQ(unit.days, 2);
    EXPECT_EQ(history().count(QStringLiteral("77777")).files, 1);

    // The office asks for its own code: counted always, listed only where
    // CupDetail holds it.
    EXPECT_EQ(history().list(QStringLiteral("8000X")).rowCount, 0);
    EXPECT_EQ(history().count(QStringLiteral("8000X")).files, 2);
    EXPECT_EQ(history().count(QStringLiteral("8000X")).days, 1);
    sql("INSERT INTO CupDetail (Cup_Code, Cup_Name, Province_Code) VALUES ('8000X', 'สำนักงานสาธารณสุขจังหวัด', '8000')");
    const ImportHistoryListing::Listing office = history().list(QStringLiteral("8000X"));
    ASSERT_EQ(office.rowCount, 2);
    EXPECT_EQ(office.pages[0][0][3], QStringLiteral("สำนักงานสาธารณสุขจังหวัด"));
}

TEST_F(ImportHistoryListingTest, TotalsShowZeroOrThousandsSeparated)
{
    // The last total is beyond 32 bits, so it must stay 64-bit all the way to the text.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {999, "999"}, {1234, "1,234"}, {1234567, "1,234,567"}, {5000000000LL, "5,000,000,000"}};
    for (const auto& [total, text] : cases)
        EXPECT_EQ(ImportHistoryListing::totalText(total), QString::fromUtf8(text)) << total;
}

TEST_F(ImportHistoryListingTest, PagesOfFiveHundredNumberedAcrossPagesWithoutLimit)
{
    logMany(501);
    ImportHistoryListing::Listing l = listAll();
    // 501 rows need two pages, but five is the minimum. The sizes are asserted because the lines
    // below index into the pages.
    ASSERT_EQ(l.pages.size(), 5);
    ASSERT_EQ(l.pages[0].size(), 500);
    ASSERT_EQ(l.pages[1].size(), 1);
    EXPECT_EQ(l.pages[0][0][1], QStringLiteral("1"));
    EXPECT_EQ(l.pages[0][499][1], QStringLiteral("500"));
    EXPECT_EQ(l.pages[1][0][1], QStringLiteral("501"));
    EXPECT_EQ(l.pages[1][0][4], fileOf("10701", "D1", 0)); // the oldest, last

    sql("DELETE FROM ImportSummary");
    // 2600 rows fill five pages and leave 100 for a sixth, numbered from 5 * 500 + 1 = 2501.
    logMany(2600);
    l = listAll();
    ASSERT_EQ(l.rowCount, 2600);
    ASSERT_EQ(l.pages.size(), 6);
    EXPECT_EQ(l.pages[4].size(), 500);
    ASSERT_EQ(l.pages[5].size(), 100);
    EXPECT_EQ(l.pages[5][0][1], QStringLiteral("2501"));
    EXPECT_EQ(l.pages[5][99][1], QStringLiteral("2600"));
    EXPECT_EQ(ImportHistoryListing::pageCaption(5), QStringLiteral("หน้าที่ 6"));
    // The sum of TotalA from 0 to 2599, with TotalC 0 in each row.
    EXPECT_EQ(l.totals[ImportHistoryListing::GeneralHistory], 2599LL * 2600 / 2);
}
