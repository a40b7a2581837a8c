/*
 * Opens the unit and office check windows, sets their controls as a user would, presses a button
 * and compares the message boxes, grids, totals and print buttons. A check tests its inputs in a
 * fixed order and stops at the first refusal with one box; once they pass it loads the general,
 * examination and sealant lists, with one box for each that is empty. The months and years in the
 * boxes are chosen by list index, where month 4 is May and year 6 is 2554. Most expected rows
 * follow from the same seeded pupils as the query tests.
 */
#include "CheckWindowFixture.h"

#include "review/frmChecking.h"
#include "review/frmCupChecking.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/RegisterShellWindows.h"
#include "shell/ReviewGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

const QString kWarn = QStringLiteral("คำเตือน");
const QString kNone = QStringLiteral("ไม่พบข้อมูล");
// The trailing blanks are part of the prompts, since the boxes are compared character for
// character.
const QString kSame = QStringLiteral("ท่านเลือกเวลาตั้งต้นและเวลาสิ้นสุดเหมือนกัน กรุณาเลือกใหม่อีกครั้ง      ");
const QString kFinishMonth = QStringLiteral("กรุณาเลือกเดือนสิ้นสุดที่ต้องการตรวจสอบข้อมูล        ");
const QString kFinishYear = QStringLiteral("กรุณาเลือกปีสิ้นสุดที่ต้องการตรวจสอบข้อมูล        ");
const QString kNoGeneral = QStringLiteral("ไม่พบข้อมูลประวัติทั่วไปในช่วงเวลาที่ท่านต้องการ     ");
const QString kNoExam = QStringLiteral("ไม่พบข้อมูลการตรวจฟันในช่วงเวลาที่ท่านต้องการ     ");
const QString kNoSealant = QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในช่วงเวลาที่ท่านต้องการ     ");

} // namespace

class CheckWindowsTest : public CheckWindowFixture {};

TEST_F(CheckWindowsTest, OfficeWindowOpensEmptyWithItsControls)
{
    // The installation is set before the window opens, because the unit list is already filled on
    // opening.
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    QWidget* w = open("frmCupChecking");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ตรวจสอบผลงานการเคลือบหลุมร่องฟันระดับ CUP"));
    auto* cup = child<QComboBox>(w, "cmbCUP");
    EXPECT_FALSE(cup->isEditable());
    // Three units of the province, then the provincial office itself as the last item.
    ASSERT_EQ(cup->count(), 4);
    EXPECT_EQ(cup->itemText(3), QStringLiteral("สำนักงานสาธารณสุขจังหวัด"));
    EXPECT_EQ(cup->currentIndex(), -1);
    for (const char* name : {"cmbStartMonth", "cmbStartYear", "cmbFininshMonth", "cmbFinishYear"}) {
        // These boxes take typed text, so the check has to judge the text itself; the unit box
        // above offers only its items.
        EXPECT_TRUE(child<QComboBox>(w, name)->isEditable()) << name;
        EXPECT_TRUE(child<QComboBox>(w, name)->currentText().isEmpty()) << name;
    }
    EXPECT_TRUE(child<QGroupBox>(w, "fraToTime")->isHidden());
    auto* tabs = child<QTabWidget>(w, "SSTabShow");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("รวมข้อมูลทุก CUP "));
    EXPECT_EQ(child<QPushButton>(w, "cmdCheckAll")->text(), QStringLiteral("ตรวจสอบข้อมูลทุก CUP "));
    EXPECT_EQ(child<QPushButton>(w, "cmdTarget")->toolTip(),
              QStringLiteral("กดเพื่อตรวจสอบผลงานการเคลือบหลุมร่องฟันเมื่อเปรียบเทียบกับเป้าหมาย"));
    EXPECT_EQ(child<QLabel>(w, "Label2_2")->text(),
              QStringLiteral("ข้อมูลที่ปรากฎบนหน้าจอ เป็นข้อมูลทั้งหมดที่แต่ละ CUP ส่งให้ สสจ.  และ สสจ. นำเข้าในฐานข้อมูลเรียบร้อยแล้ว"));
    EXPECT_FALSE(printsShown(w));
    // printsShown() is false as soon as one button is hidden, so this pins down the general print
    // button.
    EXPECT_TRUE(child<QPushButton>(w, "cmdGeneralPrint")->isHidden());
}

TEST_F(CheckWindowsTest, OfficeCheckRefusesInItsOrderAndKeepsTheUnit)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    seed();
    auto* w = qobject_cast<frmCupChecking*>(open("frmCupChecking"));
    ASSERT_NE(w, nullptr);
    // A first passing check fills the grids and shows the prints.
    pick(w, "cmbCUP", 0);
    pick(w, "cmbStartMonth", 4);
    pick(w, "cmbStartYear", 6);
    click(w, "cmdCheck");
    EXPECT_TRUE(takeBoxes().isEmpty());
    // The heading row and the three pupils of unit 10701 in May.
    EXPECT_EQ(grid(w, "MSFlexGridShow")->Rows(), 4);
    ASSERT_TRUE(printsShown(w));

    pick(w, "cmbCUP", 1);
    child<QComboBox>(w, "cmbStartMonth")->setEditText(QString());
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("กรุณาเลือกเดือนเริ่มต้นก่อนสืบค้นข้อมูล            "), kWarn}}));
    // The unit is taken over before the month is tested, so a refused check already answers with
    // the new unit. The grids are emptied down to their heading row as well, so no rows of the old
    // unit stay under the new one.
    EXPECT_EQ(w->checkCupCode(), QStringLiteral("10702"));
    for (const char* name : {"MSFlexGridShow", "MSFlexGridExam", "MSFlexGridViviroz"})
        EXPECT_EQ(grid(w, name)->Rows(), 1) << name;
    EXPECT_TRUE(printsShown(w)); // they stay shown after a refused check

    struct Step {
        std::function<void()> change;
        QString prompt;
    };
    // The changes build on each other: each one clears the last refusal and runs into the next, in
    // the order unit, start month, start year, finish month, finish year, equal ends. Moving a
    // step changes the prompts of those after it. The year 2554 in Thai digits is refused just
    // like an empty year.
    const Step steps[] = {
        {[&] { child<QComboBox>(w, "cmbCUP")->setCurrentIndex(-1); },
         QStringLiteral("กรุณาเลือก CUP ที่ต้องการตรวจสอบข้อมูล            ")},
        {[&] { pick(w, "cmbCUP", 3); }, QStringLiteral("กรุณาเลือกเดือนเริ่มต้นก่อนสืบค้นข้อมูล            ")},
        // A typed month that is not an item is no month.
        {[&] { type(w, "cmbStartMonth", QStringLiteral("พฤษภา")); },
         QStringLiteral("กรุณาเลือกเดือนเริ่มต้นก่อนสืบค้นข้อมูล            ")},
        {[&] { type(w, "cmbStartMonth", QStringLiteral("พฤษภาคม")); child<QComboBox>(w, "cmbStartYear")->setEditText(""); },
         QStringLiteral("กรุณาเลือกปีเริ่มต้นก่อนสืบค้นข้อมูล            ")},
        {[&] { type(w, "cmbStartYear", QStringLiteral("๒๕๕๔")); },
         QStringLiteral("กรุณาเลือกปีเริ่มต้นก่อนสืบค้นข้อมูล            ")},
        {[&] { type(w, "cmbStartYear", QStringLiteral("2554")); child<QCheckBox>(w, "chkDuration")->setChecked(true); },
         kFinishMonth},
        {[&] { pick(w, "cmbFininshMonth", 4); }, kFinishYear},
        {[&] { pick(w, "cmbFinishYear", 6); }, kSame},
    };
    for (const Step& step : steps) {
        step.change();
        click(w, "cmdCheck");
        // Exactly one box per press shows that the check stops at its first refusal.
        EXPECT_EQ(takeBoxes(), (Boxes{{step.prompt, kWarn}})) << step.prompt.toStdString();
    }
    // The last item, picked in the second step, stands for the office's own code.
    EXPECT_EQ(w->checkCupCode(), QStringLiteral("8000X"));

    // Unticked, the same finish boxes are no contradiction.
    child<QCheckBox>(w, "chkDuration")->setChecked(false);
    // The start is now valid and the finish is ignored, so the check runs. The office itself has
    // no seeded records, so each of the three lists reports that it is empty.
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kNoGeneral, kNone}, {kNoExam, kNone}, {kNoSealant, kNone}}));
    EXPECT_EQ(MsgResult, QStringLiteral("1"));
}

TEST_F(CheckWindowsTest, OfficeCheckFillsGridsAndTotals)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    seed();
    auto* w = qobject_cast<frmCupChecking*>(open("frmCupChecking"));
    pick(w, "cmbCUP", 0);
    pick(w, "cmbStartMonth", 3); // April..June 2554
    pick(w, "cmbStartYear", 6);
    child<QCheckBox>(w, "chkDuration")->setChecked(true);
    pick(w, "cmbFininshMonth", 5);
    pick(w, "cmbFinishYear", 6);
    click(w, "cmdCheck");
    EXPECT_TRUE(takeBoxes().isEmpty());
    ReviewGrid* general = grid(w, "MSFlexGridShow");
    // April to June adds two pupils to the three of May. Newest come first, from 1 June down to 30
    // April.
    ASSERT_EQ(general->Rows(), 6);
    EXPECT_EQ(general->Cols(), 14);
    EXPECT_EQ(general->TextMatrix(1, 2), QStringLiteral("1-0000-00000-00-6"));
    EXPECT_EQ(general->TextMatrix(1, 3), QStringLiteral("1 มิถุนายน 2554"));
    EXPECT_EQ(general->TextMatrix(5, 3), QStringLiteral("30 เมษายน 2554"));
    EXPECT_EQ(general->TextMatrix(0, 13), QStringLiteral("#47"));
    // The heading plus two examinations, and below it the heading plus four sealed teeth. Rows()
    // gives the full count although neither page has been opened.
    EXPECT_EQ(grid(w, "MSFlexGridExam")->Rows(), 3);
    EXPECT_EQ(grid(w, "MSFlexGridViviroz")->Rows(), 5);
    EXPECT_EQ(grid(w, "MSFlexGridViviroz")->gridModel()->widthTwips(3), 1800);
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalCase")->text(), QStringLiteral("5"));
    // First sealings are counted apart from repeats: 3 + 1 = 4, the number of rows in the sealant
    // grid.
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalViviroz")->text(), QStringLiteral("3"));
    EXPECT_EQ(child<QLineEdit>(w, "txtReViviroz")->text(), QStringLiteral("1"));
    EXPECT_TRUE(printsShown(w));

    // A unit without records: empty totals, not "0".
    pick(w, "cmbCUP", 2);
    // countExamined() gives 0 for this unit, 10703, but the window leaves the boxes blank.
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kNoGeneral, kNone}, {kNoExam, kNone}, {kNoSealant, kNone}}));
    for (const char* box : {"txtTotalCase", "txtTotalViviroz", "txtReViviroz"})
        EXPECT_EQ(child<QLineEdit>(w, box)->text(), QString()) << box;
}

// The press fills only the grid in view; a grid on another page is filled
// when its page is opened, with the rows it would have had at the press.
TEST_F(CheckWindowsTest, GridsOutOfViewFillWhenTheirPageIsOpened)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    seed();
    auto* w = qobject_cast<frmCupChecking*>(open("frmCupChecking"));
    pick(w, "cmbCUP", 0);
    pick(w, "cmbStartMonth", 3);
    pick(w, "cmbStartYear", 6);
    child<QCheckBox>(w, "chkDuration")->setChecked(true);
    pick(w, "cmbFininshMonth", 5);
    pick(w, "cmbFinishYear", 6);
    click(w, "cmdCheck");
    EXPECT_TRUE(takeBoxes().isEmpty());
    // The checks here ask keysPending() and the model instead of Rows(), since Rows() gives full
    // counts for unopened pages too and would not show whether a grid has been filled.
    EXPECT_FALSE(grid(w, "MSFlexGridShow")->keysPending());
    EXPECT_TRUE(grid(w, "MSFlexGridExam")->keysPending());
    EXPECT_TRUE(grid(w, "MSFlexGridViviroz")->keysPending());

    // A child widget becomes visible only when its window is, so the window must be shown before
    // the page is changed for the grid to come into view.
    w->show();
    child<QTabWidget>(w, "SSTabShow")->setCurrentIndex(1);
    EXPECT_FALSE(grid(w, "MSFlexGridExam")->keysPending());
    // The model counts records without the heading, so 2 here matches the 3 that Rows() gives for
    // the same check.
    EXPECT_EQ(grid(w, "MSFlexGridExam")->gridModel()->rowCount(), 2);
    EXPECT_TRUE(grid(w, "MSFlexGridViviroz")->keysPending());

    // A second press drops what the first left pending.
    pick(w, "cmbCUP", 2);
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (Boxes{{kNoGeneral, kNone}, {kNoExam, kNone}, {kNoSealant, kNone}}));
    // An empty result leaves nothing to wait for, so the grid is settled at once although its page
    // was never opened.
    EXPECT_FALSE(grid(w, "MSFlexGridViviroz")->keysPending());
    EXPECT_EQ(grid(w, "MSFlexGridViviroz")->Rows(), 1);
}

TEST_F(CheckWindowsTest, OfficeCheckReportsADatabaseErrorAndGoesOn)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    seed();
    auto* w = qobject_cast<frmCupChecking*>(open("frmCupChecking"));
    // Renamed after the window has opened, so only the examination query of the press can fail.
    sql(QStringLiteral("ALTER TABLE ToothExamination RENAME TO ToothExaminationGone"));
    pick(w, "cmbCUP", 0);
    pick(w, "cmbStartMonth", 4);
    pick(w, "cmbStartYear", 6);
    click(w, "cmdCheck");
    const Boxes shown = takeBoxes();
    // One box only: the failed list must not also be reported as empty. ASSERT ends the test here
    // if there is none, before shown[0] is read.
    ASSERT_EQ(shown.size(), 1);
    // Only the opening words are compared, leaving the rest of the message free.
    EXPECT_TRUE(shown[0].first.startsWith(QStringLiteral("มีข้อผิดพลาดเกิดขึ้นขณะอ่านข้อมูล")));
    // The lists before and after the failing one are still filled: three pupils and four sealed
    // teeth, each plus the heading row.
    EXPECT_EQ(grid(w, "MSFlexGridShow")->Rows(), 4);
    EXPECT_EQ(grid(w, "MSFlexGridViviroz")->Rows(), 5);
    // The total covers the whole programme year, not the chosen period: 5 here, although the grid
    // lists only the three pupils of May.
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalCase")->text(), QStringLiteral("5"));
    EXPECT_TRUE(printsShown(w));
}

TEST_F(CheckWindowsTest, AllUnitPage)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    seed();
    auto* w = qobject_cast<frmCupChecking*>(open("frmCupChecking"));
    // No unit, month or year has been chosen, and the press still goes through: the summary needs
    // none of them.
    click(w, "cmdCheckAll");
    EXPECT_TRUE(takeBoxes().isEmpty());
    // The press itself turns to the summary page, the fourth tab.
    EXPECT_EQ(child<QTabWidget>(w, "SSTabShow")->currentIndex(), 3);
    ReviewGrid* all = grid(w, "MSFlexGridAll");
    ASSERT_EQ(all->Rows(), 4);
    ASSERT_EQ(all->Cols(), 10);
    const QStringList headers = {QString(), "ลำดับ", "รหัส CUP", "CUP", "ตรวจ ป.1", "ตรวจ ป.3", "ตรวจ ป.6",
                                 "Viviroz (คน)", "Viviroz (ซี่)", "เฉลี่ย (ซี่/คน)"};
    const int widths[] = {100, 500, 1000, 1800, 1200, 1200, 1200, 1400, 1400, 1400};
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(all->TextMatrix(0, c), headers.at(c));
        EXPECT_EQ(all->gridModel()->widthTwips(c), widths[c]);
        // At 96 dots per inch a pixel is 15 twips, so 1400 twips ask for at least 93 pixels. The
        // column may be wider, but not narrower.
        EXPECT_GE(all->columnWidth(c), widths[c] / 15);
    }
    QStringList row3;
    for (int c = 1; c < 10; ++c)
        row3 << all->TextMatrix(3, c);
    EXPECT_EQ(row3, (QStringList{"3", "10703", "โรงพยาบาลทุ่งใหญ่", "0", "0", "0", "0", "0", "0.00"}));
    // The withdrawn sealing counts nowhere: 5 teeth over 3 children.
    EXPECT_EQ(all->TextMatrix(1, 9), QStringLiteral("1.67"));

    // A check leaves the page as it is.
    child<QTabWidget>(w, "SSTabShow")->setCurrentIndex(0);
    pick(w, "cmbCUP", 0);
    pick(w, "cmbStartMonth", 4);
    pick(w, "cmbStartYear", 6);
    click(w, "cmdCheck");
    // A check refills its own three grids and must not empty the summary.
    EXPECT_EQ(all->Rows(), 4);

    // A province without units: the header alone and the message.
    sql(QStringLiteral("DELETE FROM CupDetail WHERE Province_Code = '8000'"));
    // The window stayed open during the deletion, so this press has to read the units again
    // instead of keeping the earlier rows.
    click(w, "cmdCheckAll");
    EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("ไม่พบข้อมูลในช่วงเวลาที่ท่านต้องการ     "), kNone}}));
    EXPECT_EQ(all->Rows(), 1);
    EXPECT_EQ(all->TextMatrix(0, 2), QStringLiteral("รหัส CUP"));
}

TEST_F(CheckWindowsTest, TargetButtonOpensTheTargetsWindowModeless)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    int made = 0;
    // A plain widget registered under the name the button asks for. The counter goes up each time
    // the registry has to build a new window.
    WindowRegistry::instance().add(QStringLiteral("frmTarget"), [&made] {
        ++made;
        return new QWidget;
    });
    QWidget* w = open("frmCupChecking");
    click(w, "cmdTarget");
    click(w, "cmdTarget");
    // The second press must find the window that is already open instead of building another.
    EXPECT_EQ(made, 1);
    EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("frmTarget")), nullptr);
    // The check window stays open beside it, and could take the second press because the first did
    // not block it.
    EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("frmCupChecking")), nullptr);
}

TEST_F(CheckWindowsTest, UnitWindowOpensEmptyWithItsControls)
{
    // Without arguments this sets up a unit, not an office.
    setUpInstallation();
    QWidget* w = open("frmChecking");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ตรวจสอบข้อมูล"));
    // Nothing is preselected, so the check can later refuse for a missing order and a missing
    // class.
    for (const char* name : {"optClass_0", "optClass_1", "optClass_2", "optClass_3", "optSort_0", "optSort_1"})
        EXPECT_FALSE(child<QRadioButton>(w, name)->isChecked()) << name;
    // The numbers in the names do not follow the grades: 2 stands for all classes and 3 for grade
    // 6.
    EXPECT_EQ(child<QRadioButton>(w, "optClass_3")->text(), QStringLiteral("ป.6"));
    EXPECT_EQ(child<QRadioButton>(w, "optClass_2")->text(), QStringLiteral("ทุกชั้น"));
    EXPECT_EQ(child<QTabWidget>(w, "SSTabShow")->count(), 3);
    EXPECT_EQ(child<QTabWidget>(w, "SSTabShow")->currentIndex(), 0);
    EXPECT_EQ(child<QLabel>(w, "Label2_0")->text(),
              QStringLiteral("ผลการเคลือบหลุมร่องฟัน 1=เคลือบหลุมร่องฟันครั้งแรก , 2=เคลือบหลุมร่องฟันซ้ำ (Re-sealant)"));
    auto* help = child<QPlainTextEdit>(w, "txtHelp");
    EXPECT_TRUE(help->isHidden());
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("  ได้จากเงื่อนไขด้านขวามือ ระบบจะแสดงรายชื่อนักเรียนตามช้นเรียน\n")));
    // Compares the whole text, so line breaks and blanks count as well.
    EXPECT_EQ(help->toPlainText(), frmChecking::helpText());
    child<QCheckBox>(w, "chkHelp")->setChecked(true);
    EXPECT_FALSE(help->isHidden());
    child<QCheckBox>(w, "chkHelp")->setChecked(false);
    EXPECT_TRUE(help->isHidden());
    EXPECT_FALSE(printsShown(w));
}

TEST_F(CheckWindowsTest, UnitCheckRefusesInItsOrderThenFillsTheGrids)
{
    setUpInstallation();
    seed();
    QWidget* w = open("frmChecking");
    const QString check = QStringLiteral("ตรวจสอบข้อมูล");
    struct Step {
        std::function<void()> change;
        QString prompt;
        QString title;
    };
    // As in the office window, each change builds on the one before. The order is start month,
    // start year, finish month, finish year, equal ends, sort order, class. The first step changes
    // nothing and meets the window as it opened, and a month of blanks counts as none. The last
    // two refusals carry the window's own title instead of the warning title.
    const Step steps[] = {
        {[] {}, QStringLiteral("กรุณาเลือกเดือนที่ต้องการตรวจสอบข้อมูล      "), kWarn},
        {[&] { type(w, "cmbStartMonth", QStringLiteral("  ")); },
         QStringLiteral("กรุณาเลือกเดือนที่ต้องการตรวจสอบข้อมูล      "), kWarn},
        {[&] { pick(w, "cmbStartMonth", 4); }, QStringLiteral("กรุณาเลือกปีที่ต้องการตรวจสอบข้อมูล      "), kWarn},
        {[&] { type(w, "cmbStartYear", QStringLiteral("2554")); child<QCheckBox>(w, "chkDuration")->setChecked(true); },
         kFinishMonth, kWarn},
        {[&] { type(w, "cmbFininshMonth", QStringLiteral("พฤษภาคม")); }, kFinishYear, kWarn},
        {[&] { pick(w, "cmbFinishYear", 6); }, kSame, kWarn},
        // Unticked, the finish boxes left equal still refuse.
        {[&] { child<QCheckBox>(w, "chkDuration")->setChecked(false); }, kSame, kWarn},
        {[&] { pick(w, "cmbFinishYear", 7); },
         QStringLiteral("กรุณาเลือกการเรียงลำดับข้อมูล (เรียงตามหมายเลขบัตรประชาชน หรือเรียงตามชื่อโรงเรียน)       "), check},
        {[&] { child<QRadioButton>(w, "optSort_1")->setChecked(true); },
         QStringLiteral("กรุณาเลือกชั้นเรียนที่ต้องการข้อมูล      "), check},
    };
    for (const Step& step : steps) {
        step.change();
        click(w, "cmdCheck");
        EXPECT_EQ(takeBoxes(), (Boxes{{step.prompt, step.title}})) << step.prompt.toStdString();
        // No check has passed yet, so the print buttons must stay hidden through every refusal.
        EXPECT_FALSE(printsShown(w));
    }

    child<QRadioButton>(w, "optClass_2")->setChecked(true);
    // The finish year is still one item further on, but with the duration box unticked only the
    // start month, May, is used.
    click(w, "cmdCheck");
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_TRUE(printsShown(w));
    ReviewGrid* general = grid(w, "MSFlexGridShow");
    // Four pupils by school, in the order 1, 4, 2, 3: the first school opens the list, the second
    // closes it, and pupil 4 comes in row 2.
    ASSERT_EQ(general->Rows(), 5);
    EXPECT_EQ(general->TextMatrix(1, 5), kTown);
    EXPECT_EQ(general->TextMatrix(4, 5), kTemple);
    EXPECT_EQ(general->TextMatrix(2, 2), QStringLiteral("1-0000-00000-00-4"));
    // Five examinations for four pupils, because pupil 3 has two. The five sealed teeth below
    // belong to pupils 1, 2 and 3.
    EXPECT_EQ(grid(w, "MSFlexGridExam")->Rows(), 6);
    EXPECT_EQ(grid(w, "MSFlexGridViviroz")->Rows(), 6);
    EXPECT_EQ(grid(w, "MSFlexGridViviroz")->gridModel()->widthTwips(3), 1400);

    // Grade 6 in May: the one pupil of the other unit, in all three grids.
    child<QRadioButton>(w, "optClass_3")->setChecked(true);
    click(w, "cmdCheck");
    EXPECT_TRUE(takeBoxes().isEmpty());
    for (const char* name : {"MSFlexGridShow", "MSFlexGridExam", "MSFlexGridViviroz"}) {
        EXPECT_EQ(grid(w, name)->Rows(), 2) << name;
        EXPECT_EQ(grid(w, name)->TextMatrix(1, 2), QStringLiteral("1-0000-00000-00-2")) << name;
    }
    // June alone has no tooth examination or sealed tooth.
    child<QRadioButton>(w, "optClass_2")->setChecked(true);
    pick(w, "cmbStartMonth", 5);
    click(w, "cmdCheck");
    // The general list does have a pupil in June, so only the other two lists report that they are
    // empty.
    EXPECT_EQ(takeBoxes(), (Boxes{{kNoExam, kNone}, {kNoSealant, kNone}}));
    EXPECT_EQ(general->Rows(), 2);
    EXPECT_EQ(grid(w, "MSFlexGridExam")->Rows(), 1);
    // An empty grid keeps its heading row.
    EXPECT_EQ(grid(w, "MSFlexGridExam")->TextMatrix(0, 1), QStringLiteral("ลำดับ"));
}

TEST_F(CheckWindowsTest, OfficeCommandOnlyAtAnOffice)
{
    // The fixture has already registered the review windows, so the registry is emptied before
    // both sets are registered together.
    WindowRegistry::instance().clear();
    registerShellWindows();
    registerReviewWindows();
    for (const bool office : {false, true}) {
        if (office)
            setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        else
            setUpInstallation();
        // The menu window is built anew in each pass, after the installation has been set, so it
        // meets the right kind of office.
        MDIfrmNewMenu window;
        window.xMenu1_ItemClick(QStringLiteral("keyChecking"));
        // find() reports open windows, not registered names: at a unit the command must leave
        // frmCupChecking unopened although it is registered.
        EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmCupChecking")) != nullptr, office);
        // The two keys differ by a few letters: keyChecking is the office command, while keyCheck
        // opens the unit window at both kinds of installation.
        window.xMenu1_ItemClick(QStringLiteral("keyCheck"));
        EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("frmChecking")), nullptr);
        // Closed before the next pass, otherwise find() would still see the frmChecking window of
        // this one.
        WindowRegistry::instance().closeAll();
    }
}
