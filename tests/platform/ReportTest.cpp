/*
 * Follows a payment report from its JSON definition to the printed PDF. Rows come from the
 * VivirozPayDetail table, from a query of the report's own or straight from lists. The early tests
 * look at the bands, where grouping, number formats and totals are already settled, and the later
 * ones read the text of the finished file. Thai text from a PDF is mostly compared after
 * baseLetters() has gone over both sides.
 */
#include "PdfText.h"
#include "ProgramFolderFixture.h"

#include "platform/Database.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"

#include <QFile>

namespace {

// Cup_Code appears twice, first as a printed code and last as a column whose total counts rows.
// Cells are therefore told apart by position, not by field name.
const char* kPayments = R"({
  "title": "รายงานการจ่ายเงินชดเชย",
  "parameters": [ {"label": "เดือน"}, {"label": "ปี"}, {"label": "ยอดยกมา", "format": "#,##0"} ],
  "groups": [ {"field": "Province_Name", "label": "จังหวัด"} ],
  "columns": [
    {"field": "Cup_Code", "heading": "รหัส"},
    {"field": "Cup_Name", "heading": "หน่วยบริการ", "width": 3},
    {"field": "TotalTeeth", "heading": "ฟัน", "align": "right", "format": "#,##0", "total": "sum"},
    {"field": "PayAmount", "heading": "เงิน", "align": "right", "format": "#,##0.00", "total": "sum"},
    {"field": "PayDate", "heading": "วันที่จ่าย", "format": "date"},
    {"field": "Cup_Code", "heading": "หน่วย", "total": "count"}
  ]
})";

// paymentReport() reads the table in rowid order, which is the order of the addPayment() calls, so
// a test decides by its calls which province comes first.
class ReportTest : public ProgramFolderFixture {
protected:
    void addPayment(const QString& province, const QString& code, const QString& name, int teeth, double amount,
                    const QString& date = QStringLiteral("2011-05-04"))
    {
        sql(QStringLiteral("INSERT INTO VivirozPayDetail (Province_Name, Cup_Code, Cup_Name, TotalTeeth, PayAmount, PayDate) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {province, code, name, teeth, amount, date});
    }
    // The first and third payments share a province and the second lies between them, so grouping
    // has to move a row. Teeth add up to 120 + 1000 = 1,120 for that province and 1,160 in all;
    // amounts to 16,800.50 and 17,400.50.
    void addSample()
    {
        addPayment(QStringLiteral("สงขลา"), QStringLiteral("10801"), QStringLiteral("โรงพยาบาลคลองหอย"), 120, 1800.5);
        addPayment(QStringLiteral("เชียงใหม่"), QStringLiteral("10901"), QStringLiteral("โรงพยาบาลสันทราย"), 40, 600);
        addPayment(QStringLiteral("สงขลา"), QStringLiteral("10802"), QStringLiteral("โรงพยาบาลนาหม่อม"), 1000, 15000);
    }
    Rpt::Report paymentReport()
    {
        Rpt::Report report(Rpt::Definition::fromJson(kPayments, QStringLiteral("Payments")));
        report.setDataSource(mainDb(), QStringLiteral("SELECT * FROM VivirozPayDetail ORDER BY rowid"));
        return report;
    }
};

// Writes each band as its kind number, a colon and its text, so a whole report compares as one
// list. A detail band has its first cell in place of the text; value(0) gives an empty string if
// it has no cells.
QStringList kinds(const QList<Rpt::Band>& bands)
{
    QStringList out;
    for (const auto& b : bands)
        out.append(QString::number(b.kind) + QLatin1Char(':') + (b.kind == Rpt::Band::Detail ? b.cells.value(0) : b.text));
    return out;
}

} // namespace

TEST_F(ReportTest, GroupsKeepFirstAppearanceOrderWithSubtotalsAndGrandTotal)
{
    addSample();
    Rpt::Report report = paymentReport();
    ASSERT_EQ(report.rowCount(), 3);
    EXPECT_DOUBLE_EQ(report.total(QStringLiteral("PayAmount")), 17400.5);
    EXPECT_DOUBLE_EQ(report.total(QStringLiteral("paydate")), 0); // not a number: nothing to add

    const auto bands = report.bands();
    using B = Rpt::Band;
    // Row 10802 moves up to join its province, and the second province follows complete. Groups
    // keep the order of their first row and are not sorted by name.
    EXPECT_EQ(kinds(bands), (QStringList{
        QString::number(B::GroupHeader) + QStringLiteral(":จังหวัด: สงขลา"),
        QString::number(B::Detail) + QStringLiteral(":10801"),
        QString::number(B::Detail) + QStringLiteral(":10802"),
        QString::number(B::GroupFooter) + QStringLiteral(":รวม สงขลา"),
        QString::number(B::GroupHeader) + QStringLiteral(":จังหวัด: เชียงใหม่"),
        QString::number(B::Detail) + QStringLiteral(":10901"),
        QString::number(B::GroupFooter) + QStringLiteral(":รวม เชียงใหม่"),
        QString::number(B::GrandTotal) + QStringLiteral(":รวมทั้งสิ้น")}));
    // The date format prints day and month without leading zeros and the year of the Buddhist era:
    // 2011 + 543 = 2554.
    EXPECT_EQ(bands.at(1).cells, (QStringList{QStringLiteral("10801"), QStringLiteral("โรงพยาบาลคลองหอย"),
                                              QStringLiteral("120"), QStringLiteral("1,800.50"),
                                              QStringLiteral("4/5/2554"), QStringLiteral("10801")}));
    // A footer has a cell for every column, empty where the column has no total. The last cell is
    // the count of the two rows, not a sum of their codes.
    EXPECT_EQ(bands.at(3).cells, (QStringList{{}, {}, QStringLiteral("1,120"), QStringLiteral("16,800.50"), {}, QStringLiteral("2")}));
    EXPECT_EQ(bands.last().cells, (QStringList{{}, {}, QStringLiteral("1,160"), QStringLiteral("17,400.50"), {}, QStringLiteral("3")}));
}

TEST_F(ReportTest, ParametersByPositionAndMissingValuesPrintEmpty)
{
    Rpt::Report report = paymentReport();
    // Positions start at 1 and may be filled in any order; the lines still follow the definition.
    report.setParameter(2, QStringLiteral("2554"));
    report.setParameter(1, QStringLiteral("กรกฏาคม"));
    EXPECT_EQ(report.parameterLines(),
              (QStringList{QStringLiteral("เดือน: กรกฏาคม"), QStringLiteral("ปี: 2554"), QStringLiteral("ยอดยกมา: ")}));
    // The third parameter has the format #,##0, so the number 12345 prints as 12,345. Until it was
    // set, only its label was printed.
    report.setParameter(3, 12345);
    EXPECT_EQ(report.parameterLines().at(2), QStringLiteral("ยอดยกมา: 12,345"));
    // Position 4 lies past the three defined parameters and gives an invalid QVariant instead of
    // an error.
    EXPECT_EQ(report.parameter(4), QVariant());
}

TEST_F(ReportTest, EmptyRowSourceShowsNoDataLine)
{
    Rpt::Report report(Rpt::Definition::fromJson(kPayments));
    // No field names are given either, so the columns of the definition find nothing to match and
    // this must still not fail.
    report.setRows({}, {});
    const auto bands = report.bands();
    ASSERT_EQ(bands.size(), 1);
    EXPECT_EQ(bands.first().kind, Rpt::Band::NoData);
}

TEST_F(ReportTest, BadDefinitionsAreRefusedWithAMessage)
{
    // Refused are text that is not JSON, a list of columns that is empty, and a kind of total
    // other than the sum and count used above.
    EXPECT_THROW(Rpt::Definition::fromJson("{ not json"), Rpt::Error);
    EXPECT_THROW(Rpt::Definition::fromJson(R"({"title": "x", "columns": []})"), Rpt::Error);
    EXPECT_THROW(Rpt::Definition::fromJson(R"({"columns": [{"field": "a", "total": "avg"}]})"), Rpt::Error);
    // Caught by hand because the message is checked as well as the type.
    try {
        Rpt::Definition::fromFile(path(QStringLiteral("reports/NoSuchReport.json")));
        FAIL();
    } catch (const Rpt::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ไม่พบแฟ้มรายงาน"))) << e.message().toStdString();
    }
}

TEST_F(ReportTest, PointedReportReadsItsOwnQueryFromTheGivenFile)
{
    addSample();
    auto def = Rpt::Definition::fromJson(kPayments);
    // The limit of 500 keeps the payments with 120 and 40 teeth and drops the one with 1000, so
    // two rows are expected after fetch().
    def.query = QStringLiteral("SELECT * FROM VivirozPayDetail WHERE TotalTeeth < 500 ORDER BY rowid");
    Rpt::Report report(def);
    report.pointAtDatabase(path(QStringLiteral("SystemConfig")));
    EXPECT_EQ(report.rowCount(), 0); // nothing read before it is needed
    report.fetch();
    EXPECT_EQ(report.rowCount(), 2);

    Rpt::Report missing(def);
    // Pointing at a file that does not exist raises nothing by itself. The error comes from
    // fetch(), as Db::Error and not Rpt::Error.
    missing.pointAtDatabase(path(QStringLiteral("NoSuchFile")));
    EXPECT_THROW(missing.fetch(), Db::Error);
}

TEST_F(ReportTest, PdfCarriesThaiTitleParametersRowsAndTotals)
{
    addSample();
    Rpt::Report report = paymentReport();
    report.setParameter(1, QStringLiteral("มกราคม"));
    report.setParameter(2, QStringLiteral("2554"));
    const QString file = path(QStringLiteral("payments.pdf"));
    QString error;
    ASSERT_TRUE(Rpt::Renderer::writePdf(report, file, &error)) << error.toStdString();

    const QString text = baseLetters(pdfText(file));
    // The list covers each part of a page: title, parameters, a row, the subtotal 16,800.50, the
    // grand totals, a date and the page number.
    for (const char* expected : {"รายงานการจ่ายเงินชดเชย", "เดือน: มกราคม", "ปี: 2554", "โรงพยาบาลคลองหอย",
                                 "16,800.50", "17,400.50", "1,160", "รวมทั้งสิ้น", "4/5/2554", "หน้า 1/1"})
        EXPECT_TRUE(text.contains(baseLetters(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
}

TEST_F(ReportTest, LongReportsBreakIntoNumberedPagesWithHeadingsOnEach)
{
    Rpt::Report report(Rpt::Definition::fromJson(kPayments));
    QList<QVariantList> rows;
    for (int i = 0; i < 150; ++i)
        rows.append({QStringLiteral("ยะลา"), QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0')), 1, 10.0});
    // Cup_Name and PayDate are columns of the definition but are not among these fields; the
    // report must print without them.
    report.setRows({QStringLiteral("Province_Name"), QStringLiteral("Cup_Code"), QStringLiteral("TotalTeeth"),
                    QStringLiteral("PayAmount")},
                   rows);
    const QString file = path(QStringLiteral("long.pdf"));
    ASSERT_TRUE(Rpt::Renderer::writePdf(report, file));
    QString text = pdfText(file);
    // pdfText() marks pages with form feeds, and they are counted in the raw text before
    // baseLetters() changes it.
    const int pages = int(text.count(QLatin1Char('\f')));
    text = baseLetters(text);
    ASSERT_GE(pages, 3);
    // arg() replaces both places marked %1, so with 4 pages this looks for 4/4, the number on the
    // last page.
    EXPECT_TRUE(text.contains(baseLetters(QStringLiteral("หน้า %1/%1").arg(pages))));
    EXPECT_EQ(text.count(baseLetters(QStringLiteral("รายงานการจ่ายเงินชดเชย"))), pages);
    // The group that runs on carries its heading on every further page.
    EXPECT_EQ(text.count(baseLetters(QStringLiteral("จังหวัด: ยะลา (ต่อ)"))), pages - 1);
    EXPECT_TRUE(text.contains(QStringLiteral("U149")));
    // 150 rows at 10.00 each.
    EXPECT_TRUE(text.contains(QStringLiteral("1,500.00")));
}

TEST_F(ReportTest, ALongNameWrapsWithinItsColumnInsteadOfBeingCut)
{
    // Narrow name column: the whole unit name must still print, in full.
    const QString name = QStringLiteral("โรงพยาบาลส่งเสริมสุขภาพตำบลบ้านหนองบัวทองคำเจริญสุขวัฒนา");
    Rpt::Report report(Rpt::Definition::fromJson(kPayments));
    QList<QVariantList> rows;
    for (int i = 0; i < 120; ++i)
        rows.append({QStringLiteral("ยะลา"), QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0')),
                     i % 10 == 0 ? name : QStringLiteral("รพ.สต."), 1, 10.0});
    report.setRows({QStringLiteral("Province_Name"), QStringLiteral("Cup_Code"), QStringLiteral("Cup_Name"),
                    QStringLiteral("TotalTeeth"), QStringLiteral("PayAmount")},
                   rows);
    const QString file = path(QStringLiteral("wrap.pdf"));
    ASSERT_TRUE(Rpt::Renderer::writePdf(report, file));
    const QString raw = pdfText(file);
    // An ellipsis in the text would mean that a name had been shortened to fit.
    EXPECT_FALSE(raw.contains(QChar(0x2026))) << raw.toStdString();
    // The text reads the row's other cells between the name's two lines;
    // in the Thai letters alone the whole name appears once per long row.
    const QString letters = baseLetters(raw);
    QString thai;
    for (const QChar c : letters)
        if (c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F)
            thai.append(c);
    // The long name is given to rows 0, 10, 20 and so on to 110, which makes 12 of the 120.
    EXPECT_EQ(thai.count(baseLetters(name)), 12) << raw.toStdString();
    EXPECT_TRUE(letters.contains(QStringLiteral("U119")));
    EXPECT_TRUE(letters.contains(QStringLiteral("1,200.00")));
}

// A column whose field is absent from the rows raises no error when printed, so a misspelt name in
// the shipped file would go unnoticed. Comparing each field with the real table catches it here.
TEST_F(ReportTest, ShippedPaymentReportDefinitionLoads)
{
    auto report = Rpt::Report::load(path(QStringLiteral("reports/GlobalTotalPay.json")));
    EXPECT_EQ(report->definition().name, QStringLiteral("GlobalTotalPay"));
    // Every column of the definition exists in the table it lists.
    for (const auto& c : report->definition().columns)
        EXPECT_TRUE(Db::columnExists(mainDb(), QStringLiteral("VivirozPayDetail"), c.field)) << c.field.toStdString();
}
