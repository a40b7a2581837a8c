// The five report buttons of the payment window, through the preview's show
// hook, and the money printed on them.
#include "ProgramFolderFixture.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/report/ReportRenderer.h"
#include "review/frmReport.h"
#include "shell/ProgramState.h"
#include "shell/frmAbout.h"
#include "shell/frmReportS.h"

#include <QComboBox>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <ostream>

// Clicks the payment window's report buttons and checks what the print preview would show. The
// hook set in SetUp runs for each preview and copies its caption, report and zoom into a shared
// list, which the tests read by index in the order of the presses. A test picks a period with
// choose() before press(), because the buttons refuse to go on without a month and a year.
// Messages are read back from boxes(), and printed figures either from the report's bands or from
// the text of a rendered PDF. The PrintTo overload makes a failed comparison print a QString as
// readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The blanks at the end belong to the message: the tests compare whole prompts, so trimming them
// here makes the comparisons fail.
const QString kWarning = QStringLiteral(
    "อย่าลืม สรุปผลงานและปิดงวดการออกรายงาน ก่อนออกรายงานจริงทุกครั้ง มิฉะนั้นยอดอาจไม่ตรงกัน       ");
const QString kNoMonth = QStringLiteral("กรุณาเลือกเดือนที่ต้องการออกรายงาน       ");
const QString kNoYear = QStringLiteral("กรุณาเลือกปีที่ต้องการออกรายงาน       ");
const QString kProvinceCaption = QStringLiteral("รายละเอียดการจ่ายเงินชดเชยรายจังหวัด");
const QString kCaseCaption = QStringLiteral("รายละเอียดราย Case");

// A snapshot taken while the preview is being shown. It shares ownership of the report, so a test
// can still read rows, parameters and totals after the preview window itself is gone.
struct Shown {
    QString caption;
    // Empty when the preview came up without a report.
    QString definition;
    std::shared_ptr<Rpt::Report> report;
    // A factor and not a percentage: 1.2 stands for 120%.
    double zoom = 0;
};

class PaymentReportsTest : public ProgramFolderFixture {
protected:
    // The hook is in place before the window exists, so no preview a test opens can miss it. It
    // captures this fixture, which is why TearDown has to take it out again.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        frmReportS::setShowHook([this](frmReportS& w) {
            shown.append({w.windowTitle(), w.Report ? w.Report->definition().name : QString(), w.Report,
                          w.CRViewer91()->zoomFactor()});
        });
        window = std::make_unique<frmReport>();
    }
    // Runs in the reverse order of SetUp: the window goes first, then the hook that points into
    // this object, and the base fixture cleans up last.
    void TearDown() override
    {
        window.reset();
        frmReportS::setShowHook({});
        ProgramFolderFixture::TearDown();
    }
    // Picks by the visible text, which must match the list entry exactly, including the spelling
    // of the month.
    void choose(const QString& month, const QString& year)
    {
        auto* m = window->findChild<QComboBox*>(QStringLiteral("cmbStartMonth"));
        auto* y = window->findChild<QComboBox*>(QStringLiteral("cmbStartYear"));
        // findText gives -1 for a text that is not in the list, and index -1 clears the selection.
        // A misspelt month therefore shows up as the "choose a month" message and not as an error
        // here.
        m->setCurrentIndex(m->findText(month));
        y->setCurrentIndex(y->findText(year));
    }
    void press(const char* button)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
    // Amounts of several units in two provinces, two of them 0.125.
    void payments()
    {
        // The amounts are stored values, not rate times teeth: 150 teeth at 15.637 would be
        // 2345.55, but the row holds 2345.675 and the reports must print that one. The provinces
        // are mixed on purpose, so that grouping and sorting have work to do.
        sql(QStringLiteral(
            "INSERT INTO VivirozPayDetail (Province_Name, Cup_Code, Cup_Name, PayPeriod, TotalCase, TotalTeeth, PayRate, "
            "PayAmount, PayDate) VALUES "
            "('สงขลา', '10801', 'โรงพยาบาลคลองหอย', '1', 60, 150, 15.637, 2345.675, '2011-06-30'), "
            "('นครศรีธรรมราช', '10701', 'โรงพยาบาลบ้านนาเดิม', '1', 40, 100, 15, 1500, '2011-06-30'), "
            "('นครศรีธรรมราช', '10702', 'โรงพยาบาลเขาพนม', '1', 1, 1, 0.125, 0.125, '2011-06-30'), "
            "('สงขลา', '10802', 'โรงพยาบาลนาหม่อม', '1', 9000, 82305, 15, 1234567.5, '2011-06-30'), "
            "('นครศรีธรรมราช', '10703', 'โรงพยาบาลทุ่งใหญ่', '1', 1, 1, 0.125, 0.125, '2011-06-30')"));
    }
    // Renders the report to a PDF and reads its text back with the external program pdftotext,
    // which must be on the PATH. Each call overwrites the same out.pdf, so only the returned text
    // outlives the next call.
    QString pdfText(Rpt::Report& report)
    {
        const QString file = path(QStringLiteral("out.pdf"));
        QString error;
        EXPECT_TRUE(Rpt::Renderer::writePdf(report, file, &error)) << error.toStdString();
        QProcess p;
        // "-layout" keeps the columns of the page in place, and the final "-" sends the text to
        // standard output, where it is read below.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Flattens each band to its text, a bar, and its cells joined by bars. A plain text band ends
    // in a bar ("ปี: 2548|"), while a table row without band text starts with one
    // ("|สงขลา|1|0|...").
    static QStringList lines(const Rpt::Report& report)
    {
        QStringList out;
        for (const Rpt::Band& b : report.bands())
            out << (b.text + QLatin1Char('|') + b.cells.join(QLatin1Char('|')));
        return out;
    }

    std::unique_ptr<frmReport> window;
    // Grows by one for each preview and is not emptied between presses, so an index counts from
    // the start of the test.
    QList<Shown> shown;
};

} // namespace

TEST_F(PaymentReportsTest, ProvinceReportWarnsFirstThenChecksThePeriod)
{
    // Neither list has a choice yet, but only the month is asked for: the check stops at the first
    // thing missing.
    press("cmdReport");
    EXPECT_EQ(boxes().prompts(), (QStringList{kWarning, kNoMonth}));
    EXPECT_EQ(boxes().calls().first().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly | Msg::Information);
    boxes().clear();
    // Index 0 is already a real month and not a placeholder, so the check moves on to the year.
    window->findChild<QComboBox*>(QStringLiteral("cmbStartMonth"))->setCurrentIndex(0);
    press("cmdReport");
    EXPECT_EQ(boxes().prompts(), (QStringList{kWarning, kNoYear}));
    // The other buttons check the period without a warning.
    for (const char* button : {"cmdByClinic", "cmdLetter", "cmdRandom", "cmdSummaryReport"}) {
        boxes().clear();
        press(button);
        EXPECT_EQ(boxes().prompts(), QStringList{kNoYear}) << button;
    }
    // A failed period check must end the press before any preview is opened.
    EXPECT_TRUE(shown.isEmpty());
}

// The chosen period is only printed as parameters 1 and 2. The sums in parameters 3 and 4 run over
// all rows of ProjectSummary, whatever month is selected.
TEST_F(PaymentReportsTest, ProvinceReportGetsThePeriodAndTheSumsOfEveryClosedPeriod)
{
    choose(QStringLiteral("กรกฏาคม"), QStringLiteral("2560"));
    press("cmdReport");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, kProvinceCaption);
    EXPECT_EQ(shown[0].definition, QStringLiteral("ByCaseByTeeth"));
    EXPECT_DOUBLE_EQ(shown[0].zoom, 1.2);
    // An empty detail table still gives a preview, with no rows and with sums of 0.
    EXPECT_EQ(shown[0].report->rowCount(), 0);
    EXPECT_EQ(shown[0].report->parameter(1), QVariant(QStringLiteral("กรกฏาคม")));
    EXPECT_EQ(shown[0].report->parameter(2), QVariant(QStringLiteral("2560")));
    EXPECT_EQ(shown[0].report->parameter(3).toLongLong(), 0);
    EXPECT_EQ(shown[0].report->parameter(4).toLongLong(), 0);

    // A row with an empty total adds nothing to the pupils.
    sql(QStringLiteral("INSERT INTO ProjectSummary (Month, Year, TotalPrimary1, TotalPrimary3, TotalViviroz) VALUES "
                       "('มกราคม', '2554', 10, 5, 7), ('กุมภาพันธ์', '2554', NULL, 3, 2), ('มีนาคม', '2555', 1, 1, NULL)"));
    press("cmdReport");
    // This month has no row in ProjectSummary, so equal sums in both previews show that the
    // selection does not filter them.
    choose(QStringLiteral("ธันวาคม"), QStringLiteral("2548"));
    press("cmdReport");
    ASSERT_EQ(shown.size(), 3);
    EXPECT_NE(shown[1].report, shown[2].report); // a new report per press
    for (int i : {1, 2}) {
        // Pupils are 10 + 5 from the first row and 1 + 1 from the third, which makes 17. The
        // second row has a NULL grade, so its 3 is left out too; adding up the columns separately
        // would give 20. Teeth are 7 + 2 = 9.
        EXPECT_EQ(shown[i].report->parameter(3).toLongLong(), 17);
        EXPECT_EQ(shown[i].report->parameter(4).toLongLong(), 9);
    }
    EXPECT_EQ(shown[2].report->parameter(1), QVariant(QStringLiteral("ธันวาคม")));
    // The page lists the period and the two totals, labelled.
    EXPECT_EQ(lines(*shown[2].report),
              (QStringList{QStringLiteral("เดือน: ธันวาคม|"), QStringLiteral("ปี: 2548|"),
                           QStringLiteral("จำนวนนักเรียน ป.1 และ ป.3 ที่ตรวจ รวมทุกงวด (คน): 17|"),
                           QStringLiteral("จำนวนฟันที่เคลือบหลุมร่องฟัน รวมทุกงวด (ซี่): 9|")}));
    EXPECT_TRUE(pdfText(*shown[2].report).contains(QStringLiteral("2548")));
}

TEST_F(PaymentReportsTest, UnitAndCaseReportsPrintEveryAmountAndTotalsThatAddUp)
{
    payments();
    choose(QStringLiteral("มิถุนายน"), QStringLiteral("2554"));
    // Both buttons use the same caption, so the definition name is what tells the two reports
    // apart.
    press("cmdByClinic");
    press("cmdLetter");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].caption, kCaseCaption);
    EXPECT_EQ(shown[0].definition, QStringLiteral("ByCupDetail"));
    EXPECT_EQ(shown[0].report->rowCount(), 5);
    EXPECT_EQ(shown[0].report->parameter(1), QVariant(QStringLiteral("มิถุนายน")));
    EXPECT_EQ(shown[1].caption, kCaseCaption);
    EXPECT_EQ(shown[1].definition, QStringLiteral("PayGlobalDetail"));
    // This report reads its rows from the SystemConfig database file in the program folder.
    EXPECT_EQ(shown[1].report->database(), path(QStringLiteral("SystemConfig")));
    EXPECT_EQ(shown[1].report->parameter(2), QVariant(QStringLiteral("2554")));

    // 0.125 prints 0.13 and the totals add the printed values.
    EXPECT_DOUBLE_EQ(shown[0].report->total(QStringLiteral("PayAmount")), 1238413.44);
    const QString byCase = pdfText(*shown[1].report);
    // Nakhon Si Thammarat gives 1,500.00 + 0.13 + 0.13 = 1,500.26, Songkhla 2,345.68 +
    // 1,234,567.50 = 1,236,913.18, and both together 1,238,413.44. Adding the stored values first
    // would give 1,238,413.425, which cannot print as .44. 82,455 is Songkhla's teeth (150 +
    // 82,305), 9,102 is all cases, and 15.64 is the rate 15.637.
    for (const char* amount : {"1,500.00", "2,345.68", "1,234,567.50", "1,500.26", "1,236,913.18", "1,238,413.44",
                               "82,455", "9,102", "15.64"})
        EXPECT_TRUE(byCase.contains(QLatin1String(amount))) << amount << "\n" << byCase.toStdString();
    EXPECT_EQ(byCase.count(QStringLiteral("0.13")), 4); // two amounts and their two rates
    // 0.125 is exact in binary and so a true tie: rounding half to even would print 0.12. Amounts
    // must round half up.
    EXPECT_FALSE(byCase.contains(QStringLiteral("0.12")));
    // Provinces in Thai order, each with its subtotal.
    EXPECT_LT(byCase.indexOf(QStringLiteral("1,500.26")), byCase.indexOf(QStringLiteral("2,345.68")));
    const QString byUnit = pdfText(*shown[0].report);
    EXPECT_TRUE(byUnit.contains(QStringLiteral("1,238,413.44")));
    EXPECT_TRUE(byUnit.contains(QStringLiteral("มิถุนายน")));

    // The About box's payment list gives the same totals.
    frmReportS::setShowHook([&](frmReportS& w) {
        // Inside a lambda a failed ASSERT only leaves the lambda. That is enough here to keep the
        // lines below from using a null report.
        ASSERT_TRUE(w.Report);
        EXPECT_DOUBLE_EQ(w.Report->total(QStringLiteral("PayAmount")), 1238413.44);
        const QString text = pdfText(*w.Report);
        EXPECT_TRUE(text.contains(QStringLiteral("1,500.26"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1,238,413.44")));
    });
    frmAbout about;
    about.PrintTotalPayReport();
}

// The smallest case of the rounding rule: 0.13 + 0.13 must total 0.26, where adding first gives
// 0.125 + 0.125 = 0.25. The columns the INSERT leaves out stay NULL, so the report must also cope
// with rows that have no name, period or rate.
TEST_F(PaymentReportsTest, TwoSmallAmountsTotalTheirPrintedValues)
{
    sql(QStringLiteral("INSERT INTO VivirozPayDetail (Province_Name, Cup_Code, PayAmount) VALUES "
                       "('สงขลา', '10801', 0.125), ('สงขลา', '10802', 0.125)"));
    choose(QStringLiteral("มิถุนายน"), QStringLiteral("2554"));
    press("cmdLetter");
    ASSERT_EQ(shown.size(), 1);
    const QStringList printed = lines(*shown[0].report);
    // The bars on both sides make the match a whole cell. The grand total is expected in the last
    // band.
    EXPECT_EQ(printed.filter(QStringLiteral("|0.13|")).size(), 2) << printed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(printed.last().contains(QStringLiteral("|0.26|"))) << printed.last().toStdString();
}

TEST_F(PaymentReportsTest, DentureAndProgressReports)
{
    // "100.0 / 3" forces a floating-point division; with whole numbers SQLite would store 33 and
    // the two decimals would prove nothing.
    sql(QStringLiteral("UPDATE TargetByDetail SET TotalP1 = 1, TotalP3 = 0, SumExam = 3, ExamProgress = 100.0 / 3 "
                       "WHERE Province = 'สงขลา'"));
    choose(QStringLiteral("มกราคม"), QStringLiteral("2554"));
    press("cmdRandom");
    press("cmdSummaryReport");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].caption, kProvinceCaption);
    EXPECT_EQ(shown[0].definition, QStringLiteral("DentureSumary"));
    EXPECT_EQ(shown[0].report->rowCount(), 0);
    EXPECT_EQ(shown[1].caption, QStringLiteral("รายงานสรุปผลการปฎิบัติงาน"));
    EXPECT_EQ(shown[1].definition, QStringLiteral("ProgressAll"));
    EXPECT_EQ(shown[1].report->rowCount(), 3);
    EXPECT_EQ(shown[1].report->parameter(1), QVariant(QStringLiteral("มกราคม")));
    // Thai order of the provinces; progress "#0.00" of the stored double.
    const QStringList printed = lines(*shown[1].report);
    ASSERT_GE(printed.size(), 3);
    // Thai sorting files เชียงใหม่ under its consonant ช, ahead of น and ส. Sorting by character
    // code would put it last, because the leading vowel เ has a higher code than either consonant.
    EXPECT_TRUE(printed.at(0).startsWith(QStringLiteral("|เชียงใหม่|"))) << printed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(printed.at(1).startsWith(QStringLiteral("|นครศรีธรรมราช||||")));
    EXPECT_TRUE(printed.at(2).startsWith(QStringLiteral("|สงขลา|1|0|3|33.33|")));
}

TEST_F(PaymentReportsTest, AMissingTableOrFileIsSaidInsteadOfAnEmptyPage)
{
    choose(QStringLiteral("มกราคม"), QStringLiteral("2554"));
    // An existing empty table still previews an empty report.
    press("cmdByClinic");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].report->rowCount(), 0);
    EXPECT_TRUE(boxes().calls().isEmpty());

    // A missing table is a different case from the empty one above: it must give a message and no
    // preview.
    sql(QStringLiteral("DROP TABLE VivirozPayDetail"));
    sql(QStringLiteral("DROP TABLE TargetByDetail"));
    const QString noPay = QStringLiteral("ไม่พบตาราง VivirozPayDetail ในฐานข้อมูล จึงไม่สามารถออกรายงานได้");
    press("cmdByClinic");
    press("cmdLetter");
    press("cmdSummaryReport");
    EXPECT_EQ(boxes().prompts(),
              (QStringList{noPay, noPay, QStringLiteral("ไม่พบตาราง TargetByDetail ในฐานข้อมูล จึงไม่สามารถออกรายงานได้")}));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);

    boxes().clear();
    // Takes away the definition file and not a table, so this message has to name the report
    // instead.
    QFile::remove(path(QStringLiteral("reports/DentureSumary.json")));
    press("cmdRandom");
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("DentureSumary"))) << boxes().last().toStdString();
    // Still the one preview from the start of the test, so none of the failed presses opened a
    // page.
    EXPECT_EQ(shown.size(), 1);
}

// The national targets ship empty and no window sets them: the progress
// report says which targets each province lacks and prints that in the
// place of the percentages, instead of blank columns.
TEST_F(PaymentReportsTest, ProgressReportNamesTheMissingTargetsInsteadOfBlankColumns)
{
    // The window is built anew after the clock is set, because its list of years follows the
    // current date: 2026 is 2569 in the Buddhist calendar, 543 years ahead.
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    window = std::make_unique<frmReport>();
    // A target of 0 must count as missing just like an empty one, since no percentage can be
    // worked out from either.
    sql(QStringLiteral("UPDATE TargetByDetail SET TotalP1 = 10, TotalP3 = 10, SumExam = 40, ExamProgress = 50, "
                       "P1 = 0, TotalViviroz = 7 WHERE Province = 'สงขลา'"));
    sql(QStringLiteral("UPDATE TargetByDetail SET SumExam = 10, P1 = 20, VivirozTarget = 30 WHERE Province = 'เชียงใหม่'"));
    choose(QStringLiteral("ธันวาคม"), QStringLiteral("2569"));
    press("cmdSummaryReport");
    ASSERT_EQ(boxes().calls().size(), 1);
    const QString said = boxes().last();
    EXPECT_TRUE(said.startsWith(QStringLiteral("ร้อยละความก้าวหน้าบางรายการคำนวณไม่ได้ เพราะยังไม่มีเป้าหมายของจังหวัดในตาราง "
                                               "TargetByDetail")))
        << said.toStdString();
    // The first line is the heading checked above. Chiang Mai has all three targets and gets no
    // line; the others come in Thai order, each naming only what it lacks.
    EXPECT_EQ(said.split(QStringLiteral("\r\n")).mid(1),
              (QStringList{QStringLiteral("- นครศรีธรรมราช: ไม่มีเป้าหมายการตรวจ (SumExam) จึงไม่มีผลการตรวจ (%), "
                                          "ไม่มีจำนวนนักเรียน ป.1 (P1) จึงไม่มีผลการเคลือบรายคน (%), "
                                          "ไม่มีเป้าหมายการเคลือบ (VivirozTarget) จึงไม่มีผลการเคลือบรายซี่ (%)"),
                           QStringLiteral("- สงขลา: ไม่มีจำนวนนักเรียน ป.1 (P1) จึงไม่มีผลการเคลือบรายคน (%), "
                                          "ไม่มีเป้าหมายการเคลือบ (VivirozTarget) จึงไม่มีผลการเคลือบรายซี่ (%)")}));
    // This is a notice and not a refusal: the preview still opens after it.
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Exclamation);

    ASSERT_EQ(shown.size(), 1);
    const QStringList printed = lines(*shown[0].report);
    ASSERT_GE(printed.size(), 3);
    const QString none = QStringLiteral("ไม่มีเป้าหมาย");
    // With the targets present, percentages that are not stored stay blank; the replacement text
    // appears only where a target is lacking.
    EXPECT_EQ(printed.at(0), QStringLiteral("|เชียงใหม่|||10|||20|||30|")) << printed.at(0).toStdString();
    // arg() replaces every %1 in the string, so one call fills all three percentage cells.
    EXPECT_EQ(printed.at(1), QStringLiteral("|นครศรีธรรมราช||||%1|||%1|||%1").arg(none));
    EXPECT_EQ(printed.at(2), QStringLiteral("|สงขลา|10|10|40|50.00||0|%1|7||%1").arg(none));
    Clock::reset();
}
