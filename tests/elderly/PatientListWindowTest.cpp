/*
 * Drives the two patient-list windows and the menu that opens them through their widgets, by
 * object name, against rows inserted into the control database. A test prepares an installation,
 * adds screenings and fittings, opens a window through the shared WindowRegistry, sets month and
 * year boxes and clicks Check or a print button. The results are then read from the grids, from
 * the recorded message boxes and from a hook on the report preview. The registry, the preview hook
 * and the recorded messages outlive a single step, so the fixture resets or drains them; an
 * installation must exist before a window is opened.
 */
#include "ProgramFolderFixture.h"
#include "TypeText.h"

#include "elderly/RegisterElderlyWindows.h"
#include "elderly/frmCupCheckingDenture.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/ProgramState.h"
#include "shell/ReviewGrid.h"
#include "shell/WindowRegistry.h"
#include "shell/frmReportS.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

const QString kWarn = QStringLiteral("คำเตือน");
const QString kNone = QStringLiteral("ไม่พบข้อมูล");
// The trailing spaces in these prompts belong to the expected text: takeBoxes() returns prompts
// unchanged and the tests compare them exactly, so trimming a constant breaks its comparison.
const QString kStartMonth = QStringLiteral("กรุณาเลือกเดือนเริ่มต้นที่ต้องการทราบข้อมูล       ");
const QString kStartYear = QStringLiteral("กรุณาเลือกปีเริ่มต้นที่ต้องการทราบข้อมูล       ");
const QString kFinishMonth = QStringLiteral("กรุณาเลือกเดือนสิ้นสุดที่ต้องการทราบข้อมูล       ");
const QString kFinishYear = QStringLiteral("กรุณาเลือกปีสิ้นสุดต้องการทราบข้อมูล       ");
const QString kSame = QStringLiteral("ท่านเลือกเวลาตั้งต้นและเวลาสิ้นสุดเหมือนกัน กรุณาเลือกใหม่อีกครั้ง      ");
const QString kNoScreening = QStringLiteral("ไม่พบข้อมูลการตรวจเชิงรุกในช่วงเวลาที่ท่านต้องการ     ");
const QString kNoFitting = QStringLiteral("ไม่พบข้อมูลการใส่ฟันในช่วงเวลาที่ท่านต้องการ     ");
const QString kNoUnit = QStringLiteral("กรุณาเลือก CUP ที่ต้องการตรวจสอบข้อมูล            ");
const QString kOffice = QStringLiteral("สำนักงานสาธารณสุขจังหวัด");

// Month and year entries by position: 4 is พฤษภาคม, 6 is 2554.
constexpr int kMay = 4;
constexpr int kJune = 5;
// The year lists start at 2548, so position 6 is 2548 + 6 = 2554, which is 2011 in the stored
// dates (2554 - 543).
constexpr int k2554 = 6;

using Boxes = QList<std::pair<QString, QString>>;

} // namespace

// Helpers keep the tests in terms of what a user does. They report a failed lookup or statement
// without ending the test, so a test that cannot go on without a result adds its own ASSERT.
class PatientListWindowTest : public ProgramFolderFixture {
protected:
    // The registry is one shared instance, so it is emptied before the windows are registered;
    // entries from an earlier test would otherwise still be there.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        WindowRegistry::instance().clear();
        registerElderlyWindows();
    }
    // Undoes SetUp in reverse: windows are closed while the program folder still stands, and the
    // base fixture goes last. The hook is dropped first so that closing windows cannot reach a
    // test's callback.
    void TearDown() override
    {
        frmReportS::setShowHook({});
        WindowRegistry::instance().closeAll();
        WindowRegistry::instance().clear();
        ProgramFolderFixture::TearDown();
    }

    // Turns a database error into a test failure carrying the message. ADD_FAILURE does not stop
    // the test, so a bad insert shows up here first and then usually in the row counts that
    // follow.
    void control(const QString& statement, const QVariantList& params = {})
    {
        try {
            Db::exec(controlDb(), statement, params);
        } catch (const Db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    // Adds a screening with the fixed age 71 that the expected cells repeat. A flag of "1" makes
    // the row live; "0" makes it a withdrawn one that the lists must leave out.
    void screened(const char* pid, const QString& name, const char* date, const char* unit = "10701",
                  const char* flag = "1")
    {
        control(QStringLiteral("INSERT INTO GeneralHistory (PID, Name, Age, ExamDate, Cup_Code, FlagDelete) "
                               "VALUES (?, ?, 71, ?, ?, ?)"),
                {pid, name, date, unit, flag});
    }
    // Adds a fitting whose examination day is fixed at 1 April 2011, away from the fitting days
    // used here. A May list showing 1 April therefore proves that rows are chosen by InsertDate
    // while ExamDate is displayed. `in` is a QVariant so that NULL can be stored.
    void fitted(const char* pid, const QString& name, const char* insertDate, const char* refund, const QVariant& in,
                const char* unit = "10701", const char* flag = "1")
    {
        // Insert is a keyword in SQL, so the column name needs its brackets.
        control(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name, ExamDate, InsertDate, RefundType, "
                               "[Insert], Cup_CodeInsert, FlagDelete) VALUES (?, ?, '2011-04-01', ?, ?, ?, ?, ?)"),
                {pid, name, insertDate, refund, in, unit, flag});
    }
    // May 2554 at unit 10701, with June rows, a withdrawn row and another
    // unit's rows around it.
    void seed()
    {
        // The window without a unit choice lists the units together, so May gives three screenings
        // (IDs ending 123, 124 and 127) and three fittings of the same people. The row ending 125
        // falls in June for both lists.
        screened("3100100555123", QStringLiteral("ขวัญ"), "2011-05-04");
        screened("3100100555124", QStringLiteral("กมล"), "2011-05-31");
        screened("3100100555125", QStringLiteral("จันทร์"), "2011-06-01");
        screened("3100100555126", QStringLiteral("ถอน"), "2011-05-10", "10701", "0");
        screened("3100100555127", QStringLiteral("เกศินี"), "2011-05-10", "10702");
        fitted("3100100555123", QStringLiteral("ขวัญ"), "2011-05-20", "13", "9");
        fitted("3100100555124", QStringLiteral("กมล"), "2011-05-21", "0", QVariant());
        fitted("3100100555125", QStringLiteral("จันทร์"), "2011-06-02", "1", "9");
        fitted("3100100555127", QStringLiteral("เกศินี"), "2011-05-22", "2", "9", "10703");
    }

    // Returns null after a failed expectation, so tests that dereference the window at once check
    // it with ASSERT_NE where the opening itself is under test.
    QWidget* open(const char* name)
    {
        QWidget* w = WindowRegistry::instance().open(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Looks a widget up by type and object name together; a widget of another class under the same
    // name counts as missing.
    template <typename T>
    T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Sends a real press and release instead of calling a slot. Delivery is synchronous, so
    // whatever the click handler does directly is finished when this returns.
    void click(QWidget* w, const char* name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    // Selects by position, not by month number or year. In an editable box this also replaces text
    // typed earlier, which the refusal steps use to restore a valid entry.
    void pick(QWidget* w, const char* combo, int index) { child<QComboBox>(w, combo)->setCurrentIndex(index); }
    // Empties the box first so that the typed text does not join what was there. Passing an empty
    // string is how the tests blank a box.
    void type(QWidget* w, const char* combo, const QString& text)
    {
        auto* box = child<QComboBox>(w, combo);
        box->setEditText(QString());
        typeText(box->lineEdit(), text);
    }
    // Both arguments are list positions: (4, 6) is May 2554 and (0, 2) is January 2550.
    void choose(QWidget* w, int month, int year)
    {
        pick(w, "cmbStartMonth", month);
        pick(w, "cmbStartYear", year);
    }
    ReviewGrid* grid(QWidget* w, bool fitting)
    {
        return child<ReviewGrid>(w, fitting ? "MSFlexGridShowInsert" : "MSFlexGridShow");
    }
    // The rows of a grid below its header, each from column 1.
    QList<QStringList> rows(QWidget* w, bool fitting)
    {
        // Row 0 is the header and column 0 has no heading, so both loops start at 1. A grid
        // holding just its header gives an empty list, and index 3 of a returned row is the name.
        ReviewGrid* g = grid(w, fitting);
        QList<QStringList> out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList row;
            for (int c = 1; c < g->Cols(); ++c)
                row << g->TextMatrix(r, c);
            out << row;
        }
        return out;
    }
    // Asks isHidden() because isVisible() would also be false when a parent is not shown. True
    // needs both buttons; a false result is already reached when one of them is hidden.
    bool printsShown(QWidget* w)
    {
        return !child<QPushButton>(w, "cmdGeneralPrint")->isHidden() && !child<QPushButton>(w, "cmdExamPrint")->isHidden();
    }
    // Returns the messages recorded since the last call and forgets them, so each comparison
    // covers just the steps in between. It also checks that a message had a lone OK button and the
    // information icon.
    Boxes takeBoxes()
    {
        Boxes out;
        for (const Msg::Call& call : boxes().calls()) {
            out.append({call.prompt, call.title});
            EXPECT_EQ(call.flags, Msg::OKOnly | Msg::Information) << call.prompt.toStdString();
        }
        boxes().clear();
        return out;
    }

    // The report of the next print: its caption, rows (each with the given
    // fields) and parameters; `shown` false when no preview opened.
    struct Printed {
        bool shown = false;
        QString caption;
        QList<QStringList> rows;
        // Holds parameter 1, the period text, and parameter 2, the unit's name, in that order; it
        // stays empty when the preview has no report.
        QStringList parameters;
        int pages = 0;
    };
    // Clicks a print button and copies what the preview holds while the hook runs. The fields name
    // the report columns to read, so a test can fetch just the ones it compares.
    Printed print(QWidget* w, const char* button, const QStringList& fields)
    {
        Printed out;
        // The lambda writes into locals of this function by reference, so it has to run during the
        // click and must not stay installed after the return.
        frmReportS::setShowHook([&](frmReportS& preview) {
            out.shown = true;
            out.caption = preview.windowTitle();
            out.pages = preview.pageCount();
            if (!preview.Report)
                return;
            const Rpt::Report& report = *preview.Report;
            // Report rows count from 0, unlike grid rows, while the parameters below are numbered
            // from 1.
            for (int r = 0; r < report.rowCount(); ++r) {
                QStringList row;
                for (const QString& field : fields)
                    row << report.value(r, field).toString();
                out.rows << row;
            }
            out.parameters << report.parameter(1).toString() << report.parameter(2).toString();
        });
        click(w, button);
        frmReportS::setShowHook({});
        return out;
    }
};

// Fixes the state before any Check, including the finish choice that survives hiding; a later test
// depends on that choice still being compared.
TEST_F(PatientListWindowTest, TheListWindowOpensOnItsFirstTabWithEmptyBoxesAndNoPrintButtons)
{
    setUpInstallation();
    QWidget* w = open("frmPatientList");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ผู้ป่วยที่ได้รับการใส่ฟันเทียม"));
    auto* tabs = child<QTabWidget>(w, "SSTabShow");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("ข้อมูลการตรวจฟัน (ตรวจเชิงรุก)"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("ข้อมูลการใส่ฟัน(ตรวจเชิงรับ)"));
    EXPECT_EQ(child<QGroupBox>(w, "Frame2")->title(), QStringLiteral("เลือกช่วงเวลาที่ต้องการตรวจสอบข้อมูล"));
    EXPECT_EQ(child<QCheckBox>(w, "chkDuration")->text(), QStringLiteral("เลือกเป็นช่วง"));
    EXPECT_FALSE(child<QCheckBox>(w, "chkDuration")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(w, "fraToTime")->isHidden());
    EXPECT_EQ(child<QLabel>(w, "Label2")->text(),
              QStringLiteral("เรียงลำดับตามหมายเลขบัตรประชาชน หากใส่ฟันแล้วในช่องผลการ Insert จะปรากฏคำว่า Insert"));
    EXPECT_EQ(child<QPushButton>(w, "cmdGeneralPrint")->text(), QStringLiteral("พิมพ์ข้อมูลตรวจเชิงรุก"));
    EXPECT_EQ(child<QPushButton>(w, "cmdExamPrint")->text(), QStringLiteral("พิมพ์ข้อมูลการใส่ฟัน (ตรวจเชิงรับ)"));
    EXPECT_TRUE(child<QPushButton>(w, "cmdGeneralPrint")->isHidden());
    EXPECT_TRUE(child<QPushButton>(w, "cmdExamPrint")->isHidden());
    // These are the windows' own object names, "Fininsh" included; findChild matches them letter
    // for letter.
    for (const char* name : {"cmbStartMonth", "cmbFininshMonth"}) {
        auto* box = child<QComboBox>(w, name);
        ASSERT_EQ(box->count(), 12) << name;
        EXPECT_EQ(box->itemText(0), QStringLiteral("มกราคม"));
        EXPECT_EQ(box->itemText(6), QStringLiteral("กรกฏาคม"));
        EXPECT_EQ(box->itemText(11), QStringLiteral("ธันวาคม"));
        // The boxes are filled but nothing is preselected, which is why a Check straight after
        // opening is refused for its start month.
        EXPECT_TRUE(box->currentText().isEmpty());
    }
    for (const char* name : {"cmbStartYear", "cmbFinishYear"}) {
        auto* box = child<QComboBox>(w, name);
        // 2548 through the year after the clock's.
        const int last = Clock::today().year() + 543 + 1;
        // With a clock in 2011, last is 2011 + 543 + 1 = 2555 and the list has 2555 - 2548 + 1 = 8
        // entries.
        ASSERT_EQ(box->count(), last - 2548 + 1) << name;
        EXPECT_EQ(box->itemText(0), QStringLiteral("2548"));
        EXPECT_EQ(box->itemText(box->count() - 1), QString::number(last));
        EXPECT_TRUE(box->currentText().isEmpty());
    }
    // The counts include the unheaded column 0, so the lists have five and six columns of data.
    EXPECT_EQ(grid(w, false)->Cols(), 6);
    EXPECT_EQ(grid(w, true)->Cols(), 7);
    EXPECT_EQ(grid(w, false)->Rows(), 1);
    EXPECT_EQ(grid(w, true)->TextMatrix(0, 6), QStringLiteral("สถานะการ Insert"));

    // The box shows and hides the finish frame; the finish choice stays.
    child<QCheckBox>(w, "chkDuration")->setChecked(true);
    EXPECT_FALSE(child<QGroupBox>(w, "fraToTime")->isHidden());
    // Position 3 is April, chosen while the frame is visible and read back once it is hidden.
    pick(w, "cmbFininshMonth", 3);
    child<QCheckBox>(w, "chkDuration")->setChecked(false);
    EXPECT_TRUE(child<QGroupBox>(w, "fraToTime")->isHidden());
    EXPECT_EQ(child<QComboBox>(w, "cmbFininshMonth")->currentText(), QStringLiteral("เมษายน"));
}

// The checks run in the order start month, start year, finish month, finish year, then equal start
// and finish. The three rows in each list and the second tab are set up beforehand so that a
// refusal which cleared a grid or switched tabs would be noticed.
TEST_F(PatientListWindowTest, CheckRefusesInItsOrderAndARefusalChangesNothing)
{
    setUpInstallation();
    seed();
    QWidget* w = open("frmPatientList");
    choose(w, kMay, k2554);
    click(w, "cmdCheck");
    EXPECT_TRUE(takeBoxes().isEmpty());
    ASSERT_EQ(rows(w, false).size(), 3);
    child<QTabWidget>(w, "SSTabShow")->setCurrentIndex(1);

    auto* range = child<QCheckBox>(w, "chkDuration");
    // Each change works on the boxes as the step before left them, so the steps cannot be
    // reordered or run singly. For example, "the finish is the start" only picks the year, since
    // the finish month was typed as May one step earlier.
    const struct {
        const char* step;
        std::function<void()> change;
        QString message;
    } steps[] = {
        {"no start month", [&] { type(w, "cmbStartMonth", QString()); }, kStartMonth},
        {"a typed month that is no entry", [&] { type(w, "cmbStartMonth", QStringLiteral("พฤษภา")); }, kStartMonth},
        {"no start year", [&] { pick(w, "cmbStartMonth", kMay); type(w, "cmbStartYear", QString()); }, kStartYear},
        {"a typed year that is no number", [&] { type(w, "cmbStartYear", QStringLiteral("25x4")); }, kStartYear},
        {"no finish month", [&] { type(w, "cmbStartYear", QStringLiteral("2554")); range->setChecked(true); },
         kFinishMonth},
        {"a typed finish month that is no entry", [&] { type(w, "cmbFininshMonth", QStringLiteral("เดือนห้า")); },
         kFinishMonth},
        {"no finish year", [&] { type(w, "cmbFininshMonth", QStringLiteral("พฤษภาคม")); }, kFinishYear},
        {"the finish is the start", [&] { pick(w, "cmbFinishYear", k2554); }, kSame},
        // The hidden finish boxes still name the start's month and year.
        {"one month with the hidden finish at the start", [&] { range->setChecked(false); }, kSame},
    };
    for (const auto& s : steps) {
        s.change();
        click(w, "cmdCheck");
        EXPECT_EQ(takeBoxes(), (Boxes{{s.message, kWarn}})) << s.step;
        EXPECT_EQ(MsgResult, QStringLiteral("1"));
        EXPECT_EQ(rows(w, false).size(), 3) << s.step;
        EXPECT_EQ(rows(w, true).size(), 3) << s.step;
        EXPECT_EQ(child<QTabWidget>(w, "SSTabShow")->currentIndex(), 1) << s.step;
    }
    // The same month of another year is a period.
    range->setChecked(true);
    // May 2554 to May 2555 also takes in the June screening, so the list grows from three rows to
    // four, and the finish year alone is enough to make the period valid.
    pick(w, "cmbFinishYear", k2554 + 1);
    click(w, "cmdCheck");
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_EQ(rows(w, false).size(), 4);
    EXPECT_EQ(child<QTabWidget>(w, "SSTabShow")->currentIndex(), 1);
}

// Follows stored values into cells: 3100100555124 is masked as 3-1001-00555-12-4, 2011-05-31
// becomes a long date in year 2554, refund "13" names two denture kinds, and "9" in the Insert
// column reads Insert while NULL leaves the cell empty. Rows are ordered by Thai name, not by date
// or ID.
TEST_F(PatientListWindowTest, ListsShowTheLiveRowsOfTheMonthWithTheirCells)
{
    setUpInstallation();
    seed();
    QWidget* w = open("frmPatientList");
    choose(w, kMay, k2554);
    click(w, "cmdCheck");
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_EQ(rows(w, false), (QList<QStringList>{
                                  {"1", "3-1001-00555-12-4", "31 พฤษภาคม 2554", "กมล", "71"},
                                  {"2", "3-1001-00555-12-7", "10 พฤษภาคม 2554", "เกศินี", "71"},
                                  {"3", "3-1001-00555-12-3", "4 พฤษภาคม 2554", "ขวัญ", "71"},
                              }));
    EXPECT_EQ(rows(w, true), (QList<QStringList>{
                                 {"1", "3-1001-00555-12-4", "1 เมษายน 2554", "กมล", "CD", ""},
                                 {"2", "3-1001-00555-12-7", "1 เมษายน 2554", "เกศินี", "TP >=16 ซี่", "Insert"},
                                 {"3", "3-1001-00555-12-3", "1 เมษายน 2554", "ขวัญ", "SD, TP<16 ซี่", "Insert"},
                             }));
    EXPECT_TRUE(printsShown(w));
    EXPECT_EQ(child<QTabWidget>(w, "SSTabShow")->currentIndex(), 0);
}

// An empty result is no refusal: the old rows are replaced by nothing, the headers and the chosen
// tab stay, and printing is still offered.
TEST_F(PatientListWindowTest, ATimeWithoutRecordsGivesBothMessagesAndBothPrintButtons)
{
    setUpInstallation();
    seed();
    QWidget* w = open("frmPatientList");
    choose(w, kMay, k2554);
    click(w, "cmdCheck");
    ASSERT_EQ(rows(w, true).size(), 3);
    child<QTabWidget>(w, "SSTabShow")->setCurrentIndex(1);
    choose(w, 0, 2); // มกราคม 2550
    click(w, "cmdCheck");
    // The screening message comes before the fitting one, and an empty first list does not keep
    // the second from being searched.
    EXPECT_EQ(takeBoxes(), (Boxes{{kNoScreening, kNone}, {kNoFitting, kNone}}));
    EXPECT_EQ(grid(w, false)->Rows(), 1);
    EXPECT_EQ(grid(w, true)->Rows(), 1);
    EXPECT_EQ(grid(w, true)->TextMatrix(0, 5), QStringLiteral("ชนิดฟันเทียม"));
    EXPECT_TRUE(printsShown(w));
    EXPECT_EQ(child<QTabWidget>(w, "SSTabShow")->currentIndex(), 1);

    // A first Check that finds nothing shows the buttons too.
    WindowRegistry::instance().closeAll();
    // A newly opened window hides the buttons again, so their appearance below can come only from
    // the Check that found nothing.
    QWidget* again = open("frmPatientList");
    EXPECT_FALSE(printsShown(again));
    choose(again, 0, 2);
    click(again, "cmdCheck");
    EXPECT_EQ(takeBoxes().size(), 2);
    EXPECT_TRUE(printsShown(again));
}

// Printing reads the month and year boxes itself instead of reusing the last Check, so it can
// print a period that the grids do not show.
TEST_F(PatientListWindowTest, APrintoutHasTheListsRowsAndFollowsTheBoxesAsTheyStand)
{
    setUpInstallation();
    seed();
    QWidget* w = open("frmPatientList");
    choose(w, kMay, k2554);
    click(w, "cmdCheck");
    takeBoxes();

    const QStringList screeningFields = {"RowNo", "PIDText", "ExamDateText", "Name", "Age"};
    Printed screening = print(w, "cmdGeneralPrint", screeningFields);
    ASSERT_TRUE(screening.shown);
    EXPECT_EQ(screening.caption, QStringLiteral("รายละเอียดราย Case"));
    // The rows are compared with the grid's own cells, row number included, so any difference in
    // order or formatting between list and printout fails here.
    EXPECT_EQ(screening.rows, rows(w, false));
    EXPECT_EQ(screening.parameters, (QStringList{"พฤษภาคม 2554", CupName}));
    EXPECT_GE(screening.pages, 1);

    const QStringList fittingFields = {"RowNo", "PIDText", "ExamDateText", "Name", "DentureKinds", "InsertStatus"};
    Printed fitting = print(w, "cmdExamPrint", fittingFields);
    ASSERT_TRUE(fitting.shown);
    EXPECT_EQ(fitting.rows, rows(w, true));

    // The boxes changed after the Check: the printout follows them.
    pick(w, "cmbStartMonth", kJune);
    // Only the fitting of 2 June falls in the new month, though the grid still holds the three May
    // rows.
    fitting = print(w, "cmdExamPrint", {"PIDText", "Name"});
    EXPECT_EQ(fitting.rows, (QList<QStringList>{{"3-1001-00555-12-5", "จันทร์"}}));
    EXPECT_EQ(fitting.parameters.value(0), QStringLiteral("มิถุนายน 2554"));
    child<QCheckBox>(w, "chkDuration")->setChecked(true);
    pick(w, "cmbStartMonth", kMay);
    // The finish boxes are filled before the next print, which is when they are checked; turning
    // the range on does not check them by itself.
    pick(w, "cmbFininshMonth", kJune);
    pick(w, "cmbFinishYear", k2554);
    screening = print(w, "cmdGeneralPrint", {"Name"});
    EXPECT_EQ(screening.rows, (QList<QStringList>{{"กมล"}, {"เกศินี"}, {"ขวัญ"}, {"จันทร์"}}));
    EXPECT_TRUE(takeBoxes().isEmpty());

    // A time without records prints an empty report, without a message.
    child<QCheckBox>(w, "chkDuration")->setChecked(false);
    choose(w, 0, 2);
    screening = print(w, "cmdGeneralPrint", {"Name"});
    EXPECT_TRUE(screening.shown);
    EXPECT_TRUE(screening.rows.isEmpty());
    EXPECT_GE(screening.pages, 1);
    EXPECT_TRUE(takeBoxes().isEmpty());

    // A printout checks the boxes as Check does: no preview on a refusal.
    type(w, "cmbStartYear", QString());
    EXPECT_FALSE(print(w, "cmdGeneralPrint", {"Name"}).shown);
    EXPECT_EQ(takeBoxes(), (Boxes{{kStartYear, kWarn}}));
    choose(w, kMay, k2554);
    child<QCheckBox>(w, "chkDuration")->setChecked(true);
    // The finish month is still June from above, so the first check to fail is the one for the
    // finish year.
    type(w, "cmbFinishYear", QString());
    EXPECT_FALSE(print(w, "cmdExamPrint", {"Name"}).shown);
    EXPECT_EQ(takeBoxes(), (Boxes{{kFinishYear, kWarn}}));
}

// The entry order matters beyond this test: the next one picks units by position, with 0 for
// 10701, 1 for 10702 and 3 for the office.
TEST_F(PatientListWindowTest, TheOfficeWindowListsTheUnitsAndEndsWithTheOffice)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    QWidget* w = open("frmCupCheckingDenture");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ตรวจสอบข้อมูลVerdanel (สำหรับ สสจ.)"));
    EXPECT_EQ(child<QLabel>(w, "Label3")->text(), QStringLiteral("เลือก CUP ที่ต้องการตรวจสอบข้อมูล:"));
    auto* cup = child<QComboBox>(w, "cmbCUP");
    EXPECT_FALSE(cup->isEditable());
    // Nothing is chosen at first, so a Check with a valid period can still be refused for want of
    // a unit.
    EXPECT_EQ(cup->currentIndex(), -1);
    QStringList entries;
    for (int i = 0; i < cup->count(); ++i)
        entries << cup->itemText(i);
    EXPECT_EQ(entries, (QStringList{"โรงพยาบาลบ้านนาเดิม", "โรงพยาบาลเขาพนม", "โรงพยาบาลทุ่งใหญ่", kOffice}));
    EXPECT_EQ(child<QTabWidget>(w, "SSTabShow")->currentIndex(), 0);
    EXPECT_FALSE(printsShown(w));
    EXPECT_EQ(grid(w, true)->TextMatrix(0, 6), QStringLiteral("ผลการ Insert"));
    EXPECT_EQ(grid(w, true)->gridModel()->widthTwips(5), 3000);
    EXPECT_EQ(grid(w, true)->gridModel()->widthTwips(6), 3000);

    // A province without units in the list: the office alone.
    WindowRegistry::instance().closeAll();
    // The province is changed while the window is closed; opening it again builds the unit list
    // from the new code.
    ProvinceCode = QStringLiteral("7700");
    w = open("frmCupCheckingDenture");
    cup = child<QComboBox>(w, "cmbCUP");
    ASSERT_EQ(cup->count(), 1);
    EXPECT_EQ(cup->itemText(0), kOffice);
}

// Screenings belong to the unit in Cup_Code and fittings to the one in Cup_CodeInsert, so one
// patient can appear under two units. The selected unit changes when a Check is accepted, not when
// the box changes.
TEST_F(PatientListWindowTest, TheOfficeChecksOneUnitByTheUnitThatExaminedOrThatFitted)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    // Examined by 10701, fitted by 10702.
    screened("3100100555123", QStringLiteral("สมศรี"), "2011-05-04", "10701");
    fitted("3100100555123", QStringLiteral("สมศรี"), "2011-05-20", "0", "9", "10702");
    screened("3100100555128", QStringLiteral("ถอน"), "2011-05-04", "10701", "0");
    fitted("3100100555128", QStringLiteral("ถอน"), "2011-05-04", "0", "9", "10701", "0");
    screened("3100100555129", QStringLiteral("บันทึกที่ สสจ."), "2011-05-05", "8000X");
    QWidget* w = open("frmCupCheckingDenture");
    auto* frm = qobject_cast<frmCupCheckingDenture*>(w);
    ASSERT_NE(frm, nullptr);

    // The period checks come first, then the unit.
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kStartMonth, kWarn}}));
    choose(w, kMay, k2554);
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kNoUnit, kWarn}}));
    EXPECT_TRUE(frm->selectedCupCode().isEmpty());
    EXPECT_FALSE(printsShown(w));

    pick(w, "cmbCUP", 0);
    click(w, "cmdCheck");
    // Unit 10701 has its live screening, but its one fitting is withdrawn, hence the fitting
    // message alone.
    EXPECT_EQ(takeBoxes(), (Boxes{{kNoFitting, kNone}}));
    EXPECT_EQ(frm->selectedCupCode(), QStringLiteral("10701"));
    EXPECT_EQ(rows(w, false), (QList<QStringList>{{"1", "3-1001-00555-12-3", "4 พฤษภาคม 2554", "สมศรี", "71"}}));
    EXPECT_EQ(grid(w, true)->Rows(), 1);
    EXPECT_TRUE(printsShown(w));

    // Another window refills the program-wide unit codes meanwhile: this
    // window keeps the codes of its own list.
    CupCodes = {ServicePointEntry{QStringLiteral("10801"), QString()}, ServicePointEntry{QStringLiteral("10802"), QString()}};
    pick(w, "cmbCUP", 1);
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kNoScreening, kNone}}));
    EXPECT_EQ(frm->selectedCupCode(), QStringLiteral("10702"));
    EXPECT_EQ(rows(w, true), (QList<QStringList>{{"1", "3-1001-00555-12-3", "1 เมษายน 2554", "สมศรี", "CD", "Insert"}}));

    // A refused Check keeps the unit and the lists.
    pick(w, "cmbCUP", 3);
    type(w, "cmbStartMonth", QString());
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kStartMonth, kWarn}}));
    EXPECT_EQ(frm->selectedCupCode(), QStringLiteral("10702"));
    EXPECT_EQ(rows(w, true).size(), 1);

    // Printing after choosing another unit prints the unit of the last Check.
    pick(w, "cmbStartMonth", kMay);
    // The box stands on the office here, yet the report carries the rows and name of 10702. The
    // start month had to be put back first, because printing checks the period too.
    Printed fitting = print(w, "cmdExamPrint", {"PIDText"});
    EXPECT_EQ(fitting.rows, (QList<QStringList>{{"3-1001-00555-12-3"}}));
    EXPECT_EQ(fitting.parameters, (QStringList{"พฤษภาคม 2554", "โรงพยาบาลเขาพนม"}));
    EXPECT_TRUE(print(w, "cmdGeneralPrint", {"PIDText"}).rows.isEmpty());

    // The office's own entry lists the records it made itself.
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kNoFitting, kNone}}));
    EXPECT_EQ(frm->selectedCupCode(), QStringLiteral("8000X"));
    // value() gives an empty string when the list has no row, so a wrong result fails the
    // comparison instead of stopping on a bad index.
    EXPECT_EQ(rows(w, false).value(0).value(3), QStringLiteral("บันทึกที่ สสจ."));
    EXPECT_EQ(print(w, "cmdGeneralPrint", {"PIDText"}).parameters.value(1), kOffice);
}

// Runs the same menu keys at both kinds of installation. Away from an office the unit check stays
// closed without any message.
TEST_F(PatientListWindowTest, TheMenuOpensTheListAnywhereAndTheUnitCheckAtAnOfficeOnly)
{
    for (const bool office : {false, true}) {
        if (office)
            setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        else
            setUpInstallation();
        MDIfrmNewMenu main;
        main.show();
        main.xMenu1_ItemClick(QStringLiteral("keyPatientList"));
        EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("frmPatientList")), nullptr) << office;
        main.xMenu1_ItemClick(QStringLiteral("keyCheckingDenture"));
        EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmCupCheckingDenture")) != nullptr, office);
        EXPECT_TRUE(takeBoxes().isEmpty());
        WindowRegistry::instance().closeAll();
        // Lets events queued by the closing windows run before the main window goes and the next
        // installation is set up.
        QApplication::processEvents();
    }
}
