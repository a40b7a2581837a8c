/*
 * Drives the window that counts examinations by examiner and sealed teeth by dentist over a month
 * or a range of months, and checks its two grids and two printed reports. Tests seed dated
 * records, set the combo boxes, click a button and then read the grids, the recorded message boxes
 * or the previews caught by a hook. The same records give different totals on purpose: the grids
 * count across programme years, while the prints keep to one. Reading the boxes or a preview
 * through the helpers also empties the store, so each step must collect its own before the next.
 */
#include "CheckWindowFixture.h"
#include "PdfText.h"

#include "platform/Clock.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "review/frmOperate.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/RegisterShellWindows.h"
#include "shell/frmReportS.h"

#include <QAbstractItemView>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include <functional>
#include <utility>

namespace {

const QString kWarn = QStringLiteral("คำเตือน");
// The runs of spaces at the end of these prompts are part of the text compared.
const QString kNoWork = QStringLiteral("ไม่พบผลการปฏิบัติงานในช่วงเวลาที่ท่านต้องการ     ");
// The four prompts stand in the order in which the window asks: start month, start year, finish
// month, finish year.
const QString kStartMonth = QStringLiteral("กรุณาเลือกเดือนเริ่มต้นที่ต้องการตรวจสอบข้อมูล        ");
const QString kStartYear = QStringLiteral("กรุณาเลือกปีเริ่มต้นที่ต้องการตรวจสอบข้อมูล        ");
const QString kFinishMonth = QStringLiteral("กรุณาเลือกเดือนสิ้นสุดที่ต้องการตรวจสอบข้อมูล        ");
const QString kFinishYear = QStringLiteral("กรุณาเลือกปีสิ้นสุดที่ต้องการตรวจสอบข้อมูล        ");
const QString kCaption = QStringLiteral("รายงานสรุปผลการปฎิบัติงาน");

using Rows = QList<QStringList>;

} // namespace

// Adds to the check-window fixture a record of previews, so that a print can be examined as data
// without a person closing a window.
class OperateWindowTest : public CheckWindowFixture {
protected:
    void SetUp() override
    {
        CheckWindowFixture::SetUp();
        setUpInstallation();
        // The hook is static and captures this fixture, so it must not stay set after the test
        // ends. It keeps the title and the shared report, which therefore outlive the preview.
        frmReportS::setShowHook([this](frmReportS& preview) {
            m_shown.append({preview.windowTitle(), preview.Report});
        });
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so that a later preview cannot call into a
        // destroyed fixture.
        frmReportS::setShowHook({});
        CheckWindowFixture::TearDown();
    }

    // The examination date and the programme year are separate columns, and a test may let them
    // disagree. n becomes the PID, so the caller gives each record its own number.
    void examined(int n, const char* fname, const char* lname, const char* date, const char* years = "2554",
                  const char* flag = "1")
    {
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, ExamDate, Exam_Fname, Exam_Lname, years, "
                           "FlagDelete) VALUES (printf('1%012d', ?), '10701', ?, ?, ?, ?, ?)"),
            {n, date, QString::fromUtf8(fname), QString::fromUtf8(lname), years, flag});
    }
    // Adds one sealing of tooth 16 for one fixed person, so records by the same dentist on the
    // same date are alike and must still count separately.
    void sealedBy(const char* dentist, const char* date, const char* years = "2554", const char* flag = "1")
    {
        sealed("1000000000001", "10701", date, "16", "1", years, flag, QString::fromUtf8(dentist));
    }
    // The dates sit on the edges of the periods tested, and a few records differ in programme year
    // or flag alone. For May 2011, which is 2554 in the Buddhist era (2011 + 543), the first
    // examiner has four records that count in the grid and three in the print.
    void seedWork()
    {
        examined(1, "สมศรี", "ใจดี", "2011-05-02");
        examined(2, "สมศรี", "ใจดี", "2011-05-03");
        // The last day of May must be included.
        examined(3, "สมศรี", "ใจดี", "2011-05-31");
        examined(4, "สมศรี", "ใจดี", "2011-05-09", "2553"); // another programme year
        // With flag "0" the record is left out of grids and prints alike.
        examined(5, "สมศรี", "ใจดี", "2011-05-10", "2554", "0");
        examined(6, "สมศี", "ใจดี", "2011-05-12"); // the same person misspelt
        examined(7, "สมชาย", "รักษ์ฟัน", "2011-03-01");
        examined(8, "สมชาย", "รักษ์ฟัน", "2011-03-15");
        // The first day of June lies just outside a period that ends in May.
        examined(9, "สมชาย", "รักษ์ฟัน", "2011-06-01");
        // One day past the end of December 2011, this record catches a range that runs over into
        // the next year.
        examined(10, "สมชาย", "รักษ์ฟัน", "2012-01-01");
        for (const char* date : {"2011-05-04", "2011-05-04", "2011-05-04", "2011-05-04"})
            sealedBy("ทพ.สมชาย", date);
        // The other programme year makes the difference between 5 in the grid and 4 in the print
        // for this dentist.
        sealedBy("ทพ.สมชาย", "2011-05-20", "2553");
        sealedBy("ทพ.สุดา", "2011-05-05");
        sealedBy("ทพ.สุดา", "2011-05-06");
        sealedBy("ทพ.สุดา", "2011-05-07", "2554", "0");
        sealedBy("ทพ.สุดา", "2011-12-31");
    }

    frmOperate* openWindow() { return qobject_cast<frmOperate*>(open("frmOperate")); }
    // A year that is not in the list gives index -1 and so clears the choice instead of keeping
    // the old one.
    void setYear(QWidget* w, const char* combo, const char* year)
    {
        auto* box = child<QComboBox>(w, combo);
        box->setCurrentIndex(box->findText(QLatin1String(year)));
    }
    // Months are list positions counted from 0, so 4 is May and 11 is December; the year is given
    // as its Buddhist-era text.
    void chooseMonth(QWidget* w, int month, const char* year)
    {
        pick(w, "cmbStartMonth", month);
        setYear(w, "cmbStartYear", year);
    }
    void chooseRange(QWidget* w, int month, const char* year, int finishMonth, const char* finishYear)
    {
        chooseMonth(w, month, year);
        child<QCheckBox>(w, "chkDuration")->setChecked(true);
        pick(w, "cmbFinishMonth", finishMonth);
        setYear(w, "cmbFinishYear", finishYear);
    }
    // Row 0 is the header and column 0 the coloured fixed column, so reading starts at 1 for both.
    // What remains is the running number, the name and the count; a grid with just its header
    // gives an empty list.
    static Rows cells(ReviewGrid* g)
    {
        Rows rows;
        for (int r = 1; r < g->Rows(); ++r)
            rows.append({g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 3)});
        return rows;
    }
    // Turns the report's data into text in field order, so expected rows must list their values in
    // the order of fields().
    static Rows reportRows(const Rpt::Report& report)
    {
        Rows rows;
        for (int r = 0; r < report.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < report.fields().size(); ++c)
                row << report.rows().at(r).at(c).toString();
            rows.append(row);
        }
        return rows;
    }

    // The shared pointer keeps the report usable after its preview is gone.
    struct Shown {
        QString caption;
        std::shared_ptr<Rpt::Report> report;
    };
    // Presses a print; its one preview.
    Shown print(QWidget* w, const char* button)
    {
        click(w, button);
        EXPECT_TRUE(takeBoxes().isEmpty()) << button;
        // Takes the previews and leaves the list empty, so that the count below refers to this
        // click and not to an earlier print.
        const QList<Shown> shown = std::exchange(m_shown, {});
        EXPECT_EQ(shown.size(), 1) << button;
        // When nothing was shown, value(0) gives a Shown with a null report instead of failing.
        // That is why callers assert the report before they use it.
        return shown.value(0);
    }

    // Filled by the hook set in SetUp() and emptied by print() or by the test itself.
    QList<Shown> m_shown;
};

TEST_F(OperateWindowTest, OpensAsDesignedFromTheMenuAtAnyInstallation)
{
    // The registry is one shared object. Clearing and filling it again makes this test depend on
    // the program's own registration and not on what the fixture registered.
    WindowRegistry::instance().clear();
    registerShellWindows();
    registerReviewWindows();
    MDIfrmNewMenu main;
    main.xMenu1_ItemClick(QStringLiteral("keyOperate"));
    QWidget* w = WindowRegistry::instance().find(QStringLiteral("frmOperate"));
    ASSERT_NE(w, nullptr);
    // The window must sit inside the main window's MDI area and not float as a window of its own.
    EXPECT_NE(WindowRegistry::subWindowOf(w), nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("สรุปผลการปฎิบัติงาน"));
    EXPECT_EQ(child<QGroupBox>(w, "Frame2")->title(), QStringLiteral("เลือกช่วงเวลาที่ต้องการตรวจสอบข้อมูล"));
    for (const char* name : {"cmbStartMonth", "cmbStartYear"})
        EXPECT_FALSE(child<QComboBox>(w, name)->isEditable()) << name;
    // The finish boxes accept typed text, so the check has to cope with months and years that are
    // no list item.
    for (const char* name : {"cmbFinishMonth", "cmbFinishYear"})
        EXPECT_TRUE(child<QComboBox>(w, name)->isEditable()) << name;
    for (const char* name : {"cmbStartMonth", "cmbStartYear", "cmbFinishMonth", "cmbFinishYear"}) {
        EXPECT_EQ(child<QComboBox>(w, name)->currentIndex(), -1) << name;
        EXPECT_TRUE(child<QComboBox>(w, name)->currentText().isEmpty()) << name;
    }
    EXPECT_EQ(child<QComboBox>(w, "cmbStartMonth")->itemText(6), QStringLiteral("กรกฏาคม"));
    // The list begins at 2548, so position 12 is 2560.
    EXPECT_EQ(child<QComboBox>(w, "cmbFinishYear")->itemText(12), QStringLiteral("2560"));
    // isHidden() asks about the group box's own state. It does not depend on whether the parent
    // windows are on the screen, as isVisible() would.
    EXPECT_TRUE(child<QGroupBox>(w, "fraToTime")->isHidden());
    child<QCheckBox>(w, "chkDuration")->setChecked(true);
    EXPECT_FALSE(child<QGroupBox>(w, "fraToTime")->isHidden());

    const std::pair<const char*, const char*> captions[] = {
        {"cmdCheck", "ตรวจสอบ"},
        {"cmdPrintD1", "พิมพ์รายงานผลการตรวจฟัน"},
        {"cmdPrintD3", "พิมพ์รายงานผลการเคลือบหลุมร่องฟัน"},
        {"cmdExit", "ปิด"},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(child<QPushButton>(w, name)->text(), QString::fromUtf8(caption)) << name;
    EXPECT_EQ(child<QLabel>(w, "Label2_0")->text(), QStringLiteral("ผลการตรวจฟัน"));
    EXPECT_EQ(child<QLabel>(w, "Label2_1")->text(), QStringLiteral("ผลการเคลือบหลุมร่องฟัน"));

    auto* help = child<QPlainTextEdit>(w, "txtHelp");
    auto* chkHelp = child<QCheckBox>(w, "chkHelp");
    EXPECT_EQ(chkHelp->text(), QStringLiteral("วิธีใช้งาน"));
    EXPECT_EQ(chkHelp->toolTip(), QStringLiteral("คลิกเพื่ออ่านวิธีใช้งาน"));
    EXPECT_TRUE(help->isHidden());
    const QStringList lines = help->toPlainText().split(QLatin1Char('\n'));
    // The closing line break makes split() return an empty eleventh part.
    ASSERT_EQ(lines.size(), 11); // ten lines, each ended by a break
    EXPECT_EQ(lines.at(0), QStringLiteral("ใช้สำหรับตรวจสอบผลการปฎิบัติงานของเจ้าหน้าที่"));
    EXPECT_EQ(lines.at(2), QString());
    EXPECT_EQ(lines.at(4), QStringLiteral("ตารางขวามือ(สีเขียว)แสดงจำนวนซี่ฟันที่ทำการเคลือบหลุมร่องฟัน"));
    EXPECT_TRUE(lines.at(8).startsWith(QStringLiteral("หมายเหตุ: กรณีที่มีการเขียนชื่อไม่เหมือนกัน เช่น ")));
    EXPECT_TRUE(lines.at(8).contains(QStringLiteral(" และ ")));
    EXPECT_EQ(lines.at(9), QStringLiteral("              ระบบจะถือว่าเป็นคนละคนกัน"));
    EXPECT_EQ(lines.at(10), QString());
    chkHelp->setChecked(true);
    EXPECT_FALSE(help->isHidden());
    chkHelp->setChecked(false);
    EXPECT_TRUE(help->isHidden());

    // Both grids show their headers, their fixed cells in their colours.
    ReviewGrid* left = grid(w, "MSFlexGridShowAll");
    ReviewGrid* right = grid(w, "MSFlexGridViviroz");
    // One row means the header alone: nothing is counted before the check is pressed.
    EXPECT_EQ(left->Rows(), 1);
    EXPECT_EQ(left->Cols(), 4);
    const int widths[] = {100, 500, 2000, 1000};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(left->gridModel()->widthTwips(c), widths[c]);
    EXPECT_EQ(left->TextMatrix(0, 3), QStringLiteral("จำนวนราย"));
    EXPECT_EQ(right->TextMatrix(0, 2), QStringLiteral("ชื่อผู้ตรวจ"));
    EXPECT_EQ(right->TextMatrix(0, 3), QStringLiteral("จำนวนซี่"));
    EXPECT_TRUE(left->horizontalHeader()->styleSheet().contains(QStringLiteral("rgb(255, 128, 0)")));
    EXPECT_TRUE(right->horizontalHeader()->styleSheet().contains(QStringLiteral("rgb(128, 255, 128)")));

    click(w, "cmdExit");
    // Pending events are run so that the close has taken effect before the registry is asked.
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmOperate")), nullptr);
}

// The three buttons share one order of questions, so the same steps are run for each, and a
// refused step must leave neither preview nor grid rows.
TEST_F(OperateWindowTest, TheChoiceIsCheckedInOrderBeforeTheCheckAndEachPrint)
{
    seedWork();
    for (const char* button : {"cmdCheck", "cmdPrintD1", "cmdPrintD3"}) {
        // Closing the last window gives each button a new one with nothing chosen.
        WindowRegistry::instance().closeAll();
        QWidget* w = openWindow();
        struct Step {
            std::function<void()> change;
            QString prompt;
        };
        // The steps build on each other: a change stays in the window for the steps after it, so
        // each prompt names the first choice still open.
        const Step steps[] = {
            {[] {}, kStartMonth},
            // Ticked with no start month: the start month comes first.
            {[&] { child<QCheckBox>(w, "chkDuration")->setChecked(true); }, kStartMonth},
            {[&] { pick(w, "cmbStartMonth", 4); }, kStartYear},
            {[&] { setYear(w, "cmbStartYear", "2554"); }, kFinishMonth},
            // A typed month that is no item, a year that is no number: none.
            {[&] { type(w, "cmbFinishMonth", QStringLiteral("พฤษภา")); }, kFinishMonth},
            {[&] { type(w, "cmbFinishMonth", QStringLiteral("พฤษภาคม")); }, kFinishYear},
            {[&] { type(w, "cmbFinishYear", QStringLiteral("สองห้าห้าสี่")); }, kFinishYear},
            {[&] { type(w, "cmbFinishYear", QStringLiteral("25 54")); }, kFinishYear},
        };
        for (const Step& step : steps) {
            step.change();
            click(w, button);
            // Exactly one box per click: the check stops at the first open choice and does not
            // list the rest.
            EXPECT_EQ(takeBoxes(), (Boxes{{step.prompt, kWarn}})) << button << " " << step.prompt.toStdString();
            EXPECT_TRUE(m_shown.isEmpty()) << button;
            EXPECT_EQ(grid(w, "MSFlexGridShowAll")->Rows(), 1);
        }
        EXPECT_EQ(MsgResult, QStringLiteral("1"));
        // The order of start and finish is not tested: an earlier finish
        // finds nothing.
        type(w, "cmbFinishYear", QStringLiteral("2553"));
        click(w, button);
        const Boxes shown = takeBoxes();
        if (QLatin1String(button) == QLatin1String("cmdCheck")) {
            // Each grid reports its own empty result, hence the same message twice.
            EXPECT_EQ(shown, (Boxes{{kNoWork, QStringLiteral("ไม่พบข้อมูล")}, {kNoWork, QStringLiteral("ไม่พบข้อมูล")}}));
        } else {
            EXPECT_TRUE(shown.isEmpty());
        }
        // A print for an empty period may have left a preview, which would break the check for
        // none in the next button's steps.
        m_shown.clear();
    }
}

// One window goes through a month, two ranges and a month again, so each check must replace the
// rows of the one before it.
TEST_F(OperateWindowTest, GridsCountEveryYearByNameAsTyped)
{
    seedWork();
    QWidget* w = openWindow();
    ReviewGrid* left = grid(w, "MSFlexGridShowAll");
    ReviewGrid* right = grid(w, "MSFlexGridViviroz");

    chooseMonth(w, 4, "2554");
    click(w, "cmdCheck");
    EXPECT_TRUE(takeBoxes().isEmpty());
    // The record of programme year 2553 counts here, making 4. The misspelt name is a row of its
    // own, and the larger count comes first.
    EXPECT_EQ(cells(left), (Rows{{"1", "สมศรี ใจดี", "4"}, {"2", "สมศี ใจดี", "1"}}));
    // Four sealings on one day and one of 2553 make 5; for the second dentist, the flagged record
    // and the one of 31 December are left out.
    EXPECT_EQ(cells(right), (Rows{{"1", "ทพ.สมชาย", "5"}, {"2", "ทพ.สุดา", "2"}}));
    const auto back = [](ReviewGrid* g, int row, int column) {
        // The model does not count the header as a row, so grid row 1 is model row 0.
        return g->model()->index(row - 1, column).data(Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(back(left, 1, 0), QColor(255, 128, 0));
    EXPECT_EQ(back(right, 2, 0), QColor(128, 255, 128));

    // A range to December ends on its last day; March to May counts from
    // 1 March to 31 May.
    chooseRange(w, 2, "2554", 11, "2554");
    click(w, "cmdCheck");
    EXPECT_TRUE(takeBoxes().isEmpty());
    // The second examiner's 1 March, 15 March and 1 June count, and 1 January 2012 does not,
    // giving 3.
    EXPECT_EQ(cells(left), (Rows{{"1", "สมศรี ใจดี", "4"}, {"2", "สมชาย รักษ์ฟัน", "3"}, {"3", "สมศี ใจดี", "1"}}));
    EXPECT_EQ(cells(right), (Rows{{"1", "ทพ.สมชาย", "5"}, {"2", "ทพ.สุดา", "3"}}));
    // Ending in May drops the record of 1 June, so that examiner goes from 3 to 2.
    pick(w, "cmbFinishMonth", 4);
    click(w, "cmdCheck");
    EXPECT_EQ(cells(left), (Rows{{"1", "สมศรี ใจดี", "4"}, {"2", "สมชาย รักษ์ฟัน", "2"}, {"3", "สมศี ใจดี", "1"}}));

    // Unticked, the finish boxes are ignored.
    child<QCheckBox>(w, "chkDuration")->setChecked(false);
    // The finish boxes still say May 2554, which lies before this June start. Had they been read,
    // nothing would be found.
    pick(w, "cmbStartMonth", 5);
    click(w, "cmdCheck");
    // One box, because the examiner grid has a row and only the sealing grid came out empty.
    EXPECT_EQ(takeBoxes(), (Boxes{{kNoWork, QStringLiteral("ไม่พบข้อมูล")}}));
    EXPECT_EQ(cells(left), (Rows{{"1", "สมชาย รักษ์ฟัน", "1"}}));
    // An empty result also clears the rows of the previous check, down to the header.
    EXPECT_EQ(right->Rows(), 1);

    // A refused check leaves the grids as they were.
    child<QCheckBox>(w, "chkDuration")->setChecked(true);
    // Clearing the typed text makes the finish year open again while the box is ticked, so the
    // check is refused.
    child<QComboBox>(w, "cmbFinishYear")->setEditText(QString());
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kFinishYear, kWarn}}));
    EXPECT_EQ(cells(left), (Rows{{"1", "สมชาย รักษ์ฟัน", "1"}}));
}

TEST_F(OperateWindowTest, PrintsCountTheProgrammeYearWithTheirFourParameters)
{
    seedWork();
    QWidget* w = openWindow();
    chooseMonth(w, 4, "2554");
    // A finish chosen earlier does not count while the box is unticked.
    child<QCheckBox>(w, "chkDuration")->setChecked(true);
    // December is chosen and then unticked. If the print still used it, the third and fourth
    // parameters would be filled and more rows would count.
    pick(w, "cmbFinishMonth", 11);
    setYear(w, "cmbFinishYear", "2554");
    child<QCheckBox>(w, "chkDuration")->setChecked(false);

    Shown shown = print(w, "cmdPrintD1");
    ASSERT_TRUE(shown.report);
    EXPECT_EQ(shown.caption, kCaption);
    EXPECT_EQ(shown.report->definition().name, QStringLiteral("Operate1"));
    EXPECT_EQ(shown.report->fields(), (QStringList{"Exam_Fname", "Exam_Lname", "Total"}));
    // The print gives 3 where the grid gave 4 for the same month, as the record of programme year
    // 2553 is left out.
    EXPECT_EQ(reportRows(*shown.report), (Rows{{"สมศรี", "ใจดี", "3"}, {"สมศี", "ใจดี", "1"}}));
    // The last two parameters carry the finish of a range and are empty for a single month.
    const QStringList monthParameters = {"พฤษภาคม", "2554", "", ""};
    // Report parameters are numbered from 1 and the list from 0, hence p - 1.
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(shown.report->parameter(p).toString(), monthParameters.at(p - 1)) << p;

    shown = print(w, "cmdPrintD3");
    ASSERT_TRUE(shown.report);
    EXPECT_EQ(shown.caption, kCaption);
    EXPECT_EQ(shown.report->definition().name, QStringLiteral("Operate2"));
    EXPECT_EQ(shown.report->fields(), (QStringList{"DentistName", "Total"}));
    // Without the sealing of programme year 2553 the first dentist has 4, not 5.
    EXPECT_EQ(reportRows(*shown.report), (Rows{{"ทพ.สมชาย", "4"}, {"ทพ.สุดา", "2"}}));
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(shown.report->parameter(p).toString(), monthParameters.at(p - 1)) << p;

    chooseRange(w, 2, "2554", 11, "2554");
    // For a range, the third and fourth parameters hold whole phrases, with the words for "to
    // month" and "year" included, and not bare values.
    const QStringList rangeParameters = {"มีนาคม", "2554", "ถึงเดือน ธันวาคม", "ปี 2554"};
    shown = print(w, "cmdPrintD1");
    ASSERT_TRUE(shown.report);
    EXPECT_EQ(reportRows(*shown.report),
              (Rows{{"สมชาย", "รักษ์ฟัน", "3"}, {"สมศรี", "ใจดี", "3"}, {"สมศี", "ใจดี", "1"}})); // ties in Thai order
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(shown.report->parameter(p).toString(), rangeParameters.at(p - 1)) << p;
    // The range report is the one written out, since it has all four parameters filled and so puts
    // each of them on the page.
    const QString examiners = path(QStringLiteral("Operate1.pdf"));
    ASSERT_TRUE(Rpt::Renderer::writePdf(*shown.report, examiners));

    shown = print(w, "cmdPrintD3");
    ASSERT_TRUE(shown.report);
    // The sealing of 31 December adds one to the May figure of 2, so the last day of the range
    // counts in prints too.
    EXPECT_EQ(reportRows(*shown.report), (Rows{{"ทพ.สมชาย", "4"}, {"ทพ.สุดา", "3"}}));
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(shown.report->parameter(p).toString(), rangeParameters.at(p - 1)) << p;
    const QString dentists = path(QStringLiteral("Operate2.pdf"));
    ASSERT_TRUE(Rpt::Renderer::writePdf(*shown.report, dentists));

    // Both the page text and the expected text go through baseLetters(), so they are compared in
    // the same reduced form.
    const QString one = baseLetters(pdfText(examiners));
    for (const char* text : {"รายงานผลการตรวจฟัน", "เดือน: มีนาคม", "ปี: 2554", "ถึงเดือน ธันวาคม", "ปี 2554",
                             "ชื่อผู้ตรวจ", "จำนวนราย", "สมศรี", "รักษ์ฟัน", "รวมทั้งสิ้น"})
        EXPECT_TRUE(one.contains(baseLetters(QString::fromUtf8(text)))) << text;
    const QString two = baseLetters(pdfText(dentists));
    for (const char* text : {"รายงานผลการเคลือบหลุมร่องฟัน", "จำนวนซี่", "ทพ.สุดา", "ถึงเดือน ธันวาคม"})
        EXPECT_TRUE(two.contains(baseLetters(QString::fromUtf8(text)))) << text;
}

// A failed read must be told apart from a period without work: it gives an error box and no
// preview.
TEST_F(OperateWindowTest, APrintThatCannotReadItsRowsSaysSoAndShowsNothing)
{
    seedWork();
    QWidget* w = openWindow();
    chooseMonth(w, 4, "2554");
    // Renaming the table makes the query itself fail, whereas deleting its rows would merely give
    // an empty report.
    sql(QStringLiteral("ALTER TABLE VivirozHistory RENAME TO VivirozHistoryGone"));
    click(w, "cmdPrintD3");
    const Boxes shown = takeBoxes();
    ASSERT_EQ(shown.size(), 1);
    // The first line is fixed; the rest of the message is left open.
    EXPECT_TRUE(shown[0].first.startsWith(QStringLiteral("ไม่สามารถพิมพ์รายงานได้\r\n")));
    EXPECT_TRUE(m_shown.isEmpty());
    // The examiner print does not need that table.
    EXPECT_EQ(print(w, "cmdPrintD1").report->rowCount(), 2);
}

// December 2569: the year list drops down at this year, twenty-odd
// entries below its first, without choosing it; the check still asks.
TEST_F(OperateWindowTest, TheYearListOpensAtThisYearWithNothingChosen)
{
    // With the clock fixed, the expected year does not move: 2026 + 543 = 2569, which is 21 places
    // below the first entry, 2548.
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    QWidget* w = openWindow();
    ASSERT_NE(w, nullptr);
    child<QCheckBox>(w, "chkDuration")->setChecked(true);
    for (const char* name : {"cmbStartYear", "cmbFinishYear"}) {
        SCOPED_TRACE(name);
        auto* year = child<QComboBox>(w, name);
        ASSERT_EQ(year->itemText(0), QStringLiteral("2548"));
        year->showPopup();
        // The drop-down has to be shown and laid out before its position can be measured.
        QApplication::processEvents();
        QAbstractItemView* list = year->view();
        ASSERT_TRUE(list->isVisible());
        // This is the current item of the drop-down list, separate from the current item of the
        // combo box, which must stay at -1.
        EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("2569"));
        // Highlighted, which is what the drop-down lines up with the box,
        // and in view.
        const QRect item = list->visualRect(list->currentIndex());
        EXPECT_GE(item.top(), 0);
        EXPECT_LE(item.bottom(), list->viewport()->height());
        EXPECT_EQ(year->currentIndex(), -1);
        // Closing the list without picking must not turn the highlighted year into a choice, so
        // the index and the text are checked again.
        year->hidePopup();
        EXPECT_EQ(year->currentIndex(), -1);
        EXPECT_TRUE(year->currentText().isEmpty());
    }
    // A year chosen is the one the list shows next time.
    auto* year = child<QComboBox>(w, "cmbStartYear");
    // Position 2 is 2548 + 2 = 2550. A real choice takes precedence over this year when the list
    // opens.
    year->setCurrentIndex(2);
    year->showPopup();
    QApplication::processEvents();
    EXPECT_EQ(year->view()->currentIndex().data().toString(), QStringLiteral("2550"));
    year->hidePopup();
    // Nothing was chosen for the user: the check asks for the year.
    year->setCurrentIndex(-1);
    // With the month set, the year is the first choice still open, so its prompt shows that
    // opening the list chose nothing.
    pick(w, "cmbStartMonth", 4);
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kStartYear, kWarn}}));
}
