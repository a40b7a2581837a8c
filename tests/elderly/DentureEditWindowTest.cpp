/*
 * Drives the denture edit window with key presses and clicks, then checks its texts, its refusals
 * and where the focus goes. The fixture sets up an office installation and a fixed date, opens the
 * window through the main window's menu key and closes it again after the test. Keys go to
 * whatever widget holds the focus, so a test follows the window's own focus moves from box to box.
 * Messages are read back from boxes(), which is cleared before a case that counts its messages.
 * The chart tests walk the boxes row by row, tooth by tooth, and expect an accepted code to move
 * the focus on by itself.
 */
#include "ProgramFolderFixture.h"
#include "TypeText.h"

#include "elderly/DentureFieldRules.h"
#include "elderly/DentureToothGrid.h"
#include "elderly/RegisterElderlyWindows.h"
#include "elderly/frmDentureEdit.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/MaskEdBox.h"
#include "platform/RecordLimits.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using Row = DentureToothCodes::Row;
using DentureToothCodes::gridOrder;

namespace {

// The clock is fixed to this day in SetUp, so the pickers can be compared with a known date
// whenever the tests run.
const QDate kToday(2011, 7, 15);
const QString kOfficeName = QStringLiteral("สำนักงานสาธารณสุขจังหวัด");
const QString kWarning = QStringLiteral("คำเตือน");
// The messages are compared whole, so the blanks at their ends count as part of the expected text.
const QString kCodeMessage = QStringLiteral("ท่านสามารถกรอกรหัส 0 - 3 ได้เท่านั้น         ");
const QString kAgeMessage = QStringLiteral("ผู้ป่วยอายุไม่ถึง 60 ปี ไม่สามารถเข้าร่วมโครงการได้       ");
const QString kRootMessage = QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสการตรวจรากฟันเท่านั้น !!!!      ");
const QString kCrownMessage = QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสการตรวจตัวฟันเท่านั้น !!!!      ");
const QString kPerioMessage = QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสการตรวจปริทันต์เท่านั้น !!!!      ");

// One box of the chart: a tooth number alone is not enough, since the same tooth has a box in each
// row.
struct Place {
    Row row;
    int tooth;
};

// The 96 boxes in chart order.
QList<Place> chartOrder()
{
    // Rows form the outer loop, so a whole row of 32 teeth comes before the next one starts: index
    // 0 is root 18, index 32 is crown 18 and index 95 is periodontal 48.
    QList<Place> order;
    for (Row row : DentureToothCodes::allRows)
        for (int tooth : gridOrder())
            order.append({row, tooth});
    return order;
}

// A code of the family for each box, varied; never a root "5".
QString codeFor(const Place& place, int n)
{
    // The lists are walked round by n modulo their length: n = 9 gives root "1" (9 % 8 = 1), n =
    // 32 gives crown "5" (32 % 7 = 4). Root "5" is left out because it fills the tooth's two other
    // boxes, which would then not hold the codes typed for them.
    static const QStringList root = {"0", "1", "2", "3", "4", "7", "8", "9"};
    static const QStringList crown = {"0", "1", "2", "3", "5", "7", "9"};
    static const QStringList perio = {"0", "1", "2", "3", "4", "9", "X"};
    const QStringList& codes = place.row == Row::Root ? root : place.row == Row::Crown ? crown : perio;
    return codes.at(n % codes.size());
}

// Builds the object name of a chart box, such as "txtToothNumber_18" for root 18, to compare with
// focusName() and to label failures.
QString nameOf(Row row, int tooth)
{
    return QStringLiteral("%1_%2").arg(DentureToothCodes::arrayName(row)).arg(tooth);
}

} // namespace

// Holds the main window and the edit window for one test, with short helpers for finding widgets,
// typing and moving the focus. A fatal failure in SetUp keeps the test body from running, so the
// tests can use w without checking it.
class DentureEditWindowTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // The installation, the office name and the clock have to be in place before open(),
        // because the window is expected to show them as soon as it appears.
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        CupName = kOfficeName;
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        WindowRegistry::instance().clear();
        registerElderlyWindows();
        main = new MDIfrmNewMenu;
        main->show();
        // Qt reports a focus widget only while a window of the application is active. Without this
        // and the wait below, focused() would be null and the key helpers would have no target.
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        open();
    }

    void TearDown() override
    {
        // The edit window is closed and the pending events are run while the main window still
        // exists; the base class cleans up last, after both are gone.
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        delete main;
        ProgramFolderFixture::TearDown();
    }

    // Opens the window by its menu key, as a user would, and takes the pointer from the registry.
    // The cast gives null both when nothing was opened and when the name belongs to another class,
    // so one check covers both.
    void open()
    {
        main->xMenu1_ItemClick(QStringLiteral("keyInsertEdit"));
        w = qobject_cast<frmDentureEdit*>(WindowRegistry::instance().find(QStringLiteral("frmDentureEdit")));
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
    }

    // Finds a widget at any depth below the window by object name and type; a right name with the
    // wrong type also gives null. The check is not fatal, but it puts the name sought into the
    // output.
    template <class T = QWidget>
    T* c(const QString& name) const
    {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* edit(const QString& name) const { return c<QLineEdit>(name); }
    QCheckBox* check(const QString& name) const { return c<QCheckBox>(name); }
    QTabWidget* tabs() const { return c<QTabWidget>(QStringLiteral("SSTabDenture")); }
    QTabWidget* legend() const { return c<QTabWidget>(QStringLiteral("SSTabDescribe")); }
    // Asks the grid for the box instead of searching by name, so the chart tests can compare
    // pointers with focused().
    QLineEdit* toothBox(Row row, int tooth) const { return w->toothGrid()->box(row, tooth); }

    static QWidget* focused() { return QApplication::focusWidget(); }
    // With no focus at all this gives an empty name, so a lost focus shows up as a failed
    // comparison.
    static QString focusName() { return focused() ? focused()->objectName() : QString(); }
    static void press(Qt::Key key) { QTest::keyClick(focused(), key); }
    // Looks up the focus again for each character, because an accepted chart code moves it. Typing
    // "12" from root 36 would put "1" in 36 and send "2" to 35.
    static void type(const QString& text)
    {
        for (QChar ch : text)
            typeText(focused(), QString(ch));
    }
    // The widget must be on the page being shown: Qt gives the focus to a hidden widget only once
    // it becomes visible. Events are run so that the window has reacted before the next key.
    void focus(const QString& name) const
    {
        c<QWidget>(name)->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // The page is changed first, since a chart box cannot take the focus while its page is hidden.
    void startInChart(Row row, int tooth) const
    {
        tabs()->setCurrentIndex(1);
        w->toothGrid()->focusBox(row, tooth);
        QApplication::processEvents();
    }
    void clearChart() const { w->toothGrid()->clear(); }

    // Created in SetUp and deleted in TearDown by the fixture.
    MDIfrmNewMenu* main = nullptr;
    // Not deleted here: the registry closes this window, and the pointer must not be used after
    // closeAll().
    frmDentureEdit* w = nullptr;
};

TEST_F(DentureEditWindowTest, OpensAtTheOfficeWithItsOwnServiceUnitAndTodayInEveryPicker)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("แก้ไขข้อมูลการใส่ฟัน"));
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("กรอกประวัติทั่วไป"));
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("ข้อมูลการตรวจฟัน"));
    EXPECT_EQ(tabs()->tabText(2), QStringLiteral("การให้บริการ"));
    EXPECT_EQ(edit(QStringLiteral("txtCupCodeInsert"))->text(), QStringLiteral("8000X"));
    EXPECT_EQ(c<QComboBox>(QStringLiteral("cmbClinicName"))->currentText(), kOfficeName);
    // isEnabledTo(w) looks at the box and its parents up to the window, leaving out the state of
    // anything above the window.
    EXPECT_TRUE(edit(QStringLiteral("txtCupCodeInsert"))->isEnabledTo(w));
    EXPECT_TRUE(c<QComboBox>(QStringLiteral("cmbClinicName"))->isEnabledTo(w));
    for (const char* picker : {"DTPickerExamDate", "DTPickerBirthDate", "DTPickerImpressionDate", "DTPickerInsertDate",
                               "DTPickerTreatmentDate"})
        EXPECT_EQ(c<BuddhistDateEdit>(QString::fromLatin1(picker))->date(), kToday) << picker;
    // isHidden() is true only for a widget hidden on its own account. isVisible() would also be
    // false for a widget that merely sits on a page not being shown.
    EXPECT_TRUE(c<BuddhistDateEdit>(QStringLiteral("DTPickerBirthDate"))->isHidden());
    // No receipt letter on the office's window.
    EXPECT_TRUE(edit(QStringLiteral("txtBookNumber"))->isHidden());
    EXPECT_TRUE(c<BuddhistDateEdit>(QStringLiteral("DTPickerBookDate"))->isHidden());
    EXPECT_FALSE(c<QPushButton>(QStringLiteral("cmdSave"))->isHidden());
    EXPECT_TRUE(c<QPushButton>(QStringLiteral("cmdEdit"))->isHidden());
    EXPECT_EQ(w->currentPid(), QString());

    // Delete and close stand outside the pages.
    EXPECT_FALSE(tabs()->isAncestorOf(c<QPushButton>(QStringLiteral("cmdDelete"))));
    EXPECT_FALSE(tabs()->isAncestorOf(c<QPushButton>(QStringLiteral("cmdExit"))));
    EXPECT_EQ(c<QPushButton>(QStringLiteral("cmdDelete"))->toolTip(),
              QStringLiteral("ลบข้อมูลที่ไม่ต้องการ ใช้กรณีกรอกหมายเลขบัตรประชาชนผิดหรือกรณีอื่นๆที่ต้องการลบ"));
    EXPECT_TRUE(c<QPushButton>(QStringLiteral("cmdDelete"))->styleSheet().contains(QStringLiteral("rgb(255, 128, 128)")));

    // The boxes take what the unit's window takes: the codes, the age, the
    // post code and the service unit's code their few characters, the rest
    // what the unit sent (an address "99/1234-567", a village "12/1", a
    // licence of six), as long as a file's column carries.
    const int free = RecordLimits::kLongestText;
    // Pairs each object name with the length expected of it. The service unit's code gets 5, just
    // enough for "8000X".
    const struct {
        const char* name;
        int length;
    } lengths[] = {{"txtAge", 2},          {"txtName", free},     {"txtAddress", free}, {"txtMoo", free},
                   {"txtSoi", free},       {"txtRoad", free},     {"txtTambon", free},  {"txtAmphur", free},
                   {"txtProvince", free},  {"txtZipCode", 5},     {"txtArt", free},     {"txtExamName", free},
                   {"txtDentureHistory_1", 2}, {"txtDuration", 2}, {"txtDentureNeed_0", 1},
                   {"txtPermanentFilling", free}, {"txtPermanentExtraction", free}, {"txtPermitNo", free},
                   {"txtDentistName", free}, {"txtCupCodeInsert", 5}};
    for (const auto& l : lengths)
        EXPECT_EQ(edit(QString::fromLatin1(l.name))->maxLength(), l.length) << l.name;
    for (const char* name : {"txtAddress", "txtSoi", "txtZipCode"})
        EXPECT_TRUE(edit(QString::fromLatin1(name))->styleSheet().contains(QStringLiteral("rgb(255, 255, 192)")))
            << name;
    EXPECT_TRUE(edit(QStringLiteral("txtPermanentExtraction"))->styleSheet().contains(QStringLiteral("rgb(192, 255, 192)")));
    EXPECT_EQ(edit(QStringLiteral("txtArt"))->toolTip(),
              QStringLiteral("หากผู้ตรวจเป็นทันตแพทย์ ให้กรอกหมายเลขใบประกอบโรคศิลปด้วย(ไม่ต้องใส่อักษร ท.)"));
    EXPECT_EQ(edit(QStringLiteral("txtCupCodeInsert"))->toolTip(), QStringLiteral("ถ้าเป็นโรงพยาบาลของรัฐให้ใส่หมายเลข HCode"));

    // Red asterisks beside the ID, the name, the four code boxes and the
    // two claim frames.
    const QWidget* starred[] = {c(QStringLiteral("lblID")), c(QStringLiteral("lblName")),
                                c(QStringLiteral("txtDentureHistory_0")), c(QStringLiteral("txtDentureHistory_1")),
                                c(QStringLiteral("txtDentureNeed_0")), c(QStringLiteral("txtDentureNeed_1")),
                                c(QStringLiteral("fraRefund")), c(QStringLiteral("fraToothDetail"))};
    // Label6_0 to Label6_7 belong to the entries of starred by index, so the order of that array
    // matters.
    for (int i = 0; i < 8; ++i) {
        auto* star = c<QLabel>(QStringLiteral("Label6_%1").arg(i));
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->text(), QStringLiteral("*"));
        EXPECT_TRUE(star->styleSheet().contains(QStringLiteral("rgb(255, 0, 0)")));
        // Beside its entry, in the same frame.
        EXPECT_EQ(star->parentWidget()->parentWidget(), starred[i]->parentWidget()->parentWidget()) << i;
    }

    // The chart: every box one character, centred; the legend on page 2.
    for (Row row : DentureToothCodes::allRows)
        for (int tooth : gridOrder()) {
            EXPECT_EQ(toothBox(row, tooth)->maxLength(), 1) << nameOf(row, tooth).toStdString();
            // The mask drops the vertical part of the alignment, which is not under test.
            EXPECT_EQ(toothBox(row, tooth)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        }
    EXPECT_EQ(legend()->currentIndex(), 2);

    // At a unit the key opens nothing.
    WindowRegistry::instance().closeAll();
    // From here on the test asks the registry and leaves w alone, as its window has just been
    // closed.
    QApplication::processEvents();
    // The main window was built while the code was "8000X", so this also shows that the
    // installation is looked at when the key is used, not when the main window is made.
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    main->xMenu1_ItemClick(QStringLiteral("keyInsertEdit"));
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmDentureEdit")), nullptr);
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(DentureEditWindowTest, KindRulesHoldOnBothRowsWhetherTickedByHandOrByCode)
{
    // The two rows match by index: ticking kind i is expected to tick claim i. Index 0 is CD, 1 is
    // SD and 3 is TP<16 in the comments below.
    const QStringList kinds = {"chkDentureType_0", "chkDentureType_1", "chkDentureType_2", "chkDentureType_3"};
    const QStringList claims = {"chkToothPass_0", "chkToothPass_1", "chkToothPass_2", "chkToothPass_3"};
    // Writes a row as two characters per box: "x" or "." for ticked, then "e" or "d" for enabled.
    // So "xe.d.d.d" is a first box ticked and enabled, with the other three unticked and disabled.
    auto state = [&](const QStringList& row) {
        QString s;
        for (const QString& name : row)
            s += QString(check(name)->isChecked() ? u'x' : u'.') + (check(name)->isEnabledTo(w) ? u'e' : u'd');
        return s;
    };
    // Both rows have to be cleared, since unticking a kind leaves its claim ticked. setChecked()
    // also works on a disabled box, which a click would not change.
    auto reset = [&] {
        for (const QStringList& row : {kinds, claims})
            for (int i = 3; i >= 0; --i)
                check(row[i])->setChecked(false);
    };
    // The same steps run twice. toggle() changes the state without the signal of a click, so the
    // second pass shows that the rules follow the state and not the mouse.
    for (bool byHand : {true, false}) {
        auto tick = [&](const QString& name) {
            QCheckBox* box = check(name);
            // Kinds and claims lie on different pages, so the page holding the box is brought up
            // before it is clicked.
            tabs()->setCurrentWidget(tabs()->widget(1)->isAncestorOf(box) ? tabs()->widget(1) : tabs()->widget(2));
            if (byHand)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            else
                box->toggle();
        };
        const char* how = byHand ? "by hand" : "by code";
        // Needed on the second pass too, because the first one ends with claim 0 still ticked.
        reset();
        // CD stands alone, and is claimed.
        tick(kinds[0]);
        EXPECT_EQ(state(kinds), QStringLiteral("xe.d.d.d")) << how;
        EXPECT_EQ(state(claims), QStringLiteral("xe.d.d.d")) << how;
        tick(kinds[0]);
        EXPECT_EQ(state(kinds), QStringLiteral(".e.e.e.e")) << how;
        // Unticking the kind leaves the claim.
        EXPECT_EQ(state(claims), QStringLiteral("xe.d.d.d")) << how;

        reset();
        tick(kinds[1]);
        tick(kinds[2]);
        // Two kinds may stand together: 1 and 2 are ticked, 3 is still open and CD is disabled.
        EXPECT_EQ(state(kinds), QStringLiteral(".dxexe.e")) << how;
        // The third kind clears SD.
        tick(kinds[3]);
        EXPECT_EQ(state(kinds), QStringLiteral(".d.dxexe")) << how;
        // The claims went through the same steps: 1 and 2 were ticked along with their kinds, then
        // claim 3 cleared claim 1.
        EXPECT_EQ(state(claims), QStringLiteral(".d.dxexe")) << how;
        // Unticking TP<16 gives SD back, unticked; CD stays out of reach.
        tick(kinds[3]);
        // Kind 2 is still ticked, which is what keeps CD disabled.
        EXPECT_EQ(state(kinds), QStringLiteral(".d.exe.e")) << how;
        EXPECT_EQ(state(claims), QStringLiteral(".d.dxexe")) << how;

        // The claim row alone never touches the kinds to be made.
        reset();
        tick(claims[0]);
        EXPECT_EQ(state(claims), QStringLiteral("xe.d.d.d")) << how;
        EXPECT_EQ(state(kinds), QStringLiteral(".e.e.e.e")) << how;
    }
}

TEST_F(DentureEditWindowTest, FieldRulesOfAgeCodesAndTheCopiedExaminer)
{
    // 60 is the lowest age that passes and 59 the highest that does not; an empty age is treated
    // like one that is too low.
    const struct {
        const char* text;
        bool warned;
    } ages[] = {{"", true}, {"59", true}, {"60", false}};
    for (const auto& age : ages) {
        boxes().clear();
        focus(QStringLiteral("txtAge"));
        edit(QStringLiteral("txtAge"))->clear();
        type(QString::fromLatin1(age.text));
        press(Qt::Key_Return);
        // The focus is never brought back to the age.
        EXPECT_EQ(focusName(), QStringLiteral("optGender_0")) << age.text;
        if (age.warned) {
            // Must be fatal: the next line takes the first call, and an empty list has none.
            ASSERT_EQ(boxes().prompts(), QStringList{kAgeMessage}) << age.text;
            EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly | Msg::Information);
            EXPECT_EQ(edit(QStringLiteral("txtAge"))->text(), QString());
        } else {
            EXPECT_TRUE(boxes().calls().isEmpty()) << age.text;
            EXPECT_EQ(edit(QStringLiteral("txtAge"))->text(), QStringLiteral("60"));
        }
    }

    // "4" is the first digit past the range. " 1" goes into a box that takes two characters and
    // shows that a leading blank is refused even before a valid digit.
    const struct {
        const char* box;
        const char* text;
    } refused[] = {{"txtDentureHistory_0", "4"}, {"txtDentureHistory_1", " 1"}, {"txtDentureHistory_0", "a"},
                   {"txtDentureNeed_0", "4"},    {"txtDentureNeed_1", "a"}};
    for (const auto& r : refused) {
        boxes().clear();
        focus(QString::fromLatin1(r.box));
        type(QString::fromLatin1(r.text));
        // Leaving by Tab has to run the rule as well. Unlike the age, a refused code brings the
        // focus back to its own box.
        press(Qt::Key_Tab);
        ASSERT_EQ(boxes().prompts(), QStringList{kCodeMessage}) << r.box << " '" << r.text << "'";
        EXPECT_EQ(boxes().calls().first().title, kWarning);
        EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly | Msg::Information);
        EXPECT_EQ(edit(QString::fromLatin1(r.box))->text(), QString());
        EXPECT_EQ(focusName(), QString::fromLatin1(r.box));
    }

    // The examiner's licence and name replace what the service page held.
    boxes().clear();
    // Both fields are filled beforehand, so the test can tell replacing from filling in only what
    // is empty.
    edit(QStringLiteral("txtPermitNo"))->setText(QStringLiteral("99999"));
    edit(QStringLiteral("txtDentistName"))->setText(QStringLiteral("คนอื่น"));
    focus(QStringLiteral("txtArt"));
    type(QStringLiteral("12345"));
    press(Qt::Key_Return);
    // No focus() call is needed here, because Enter in the licence box has moved the focus to the
    // examiner's name.
    type(QStringLiteral("สมศรี ดีใจ"));
    press(Qt::Key_Return);
    EXPECT_EQ(edit(QStringLiteral("txtPermitNo"))->text(), QStringLiteral("12345"));
    EXPECT_EQ(edit(QStringLiteral("txtDentistName"))->text(), QStringLiteral("สมศรี ดีใจ"));
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(DentureEditWindowTest, TheEnterChainRunsFromTheIdThroughTheChartToOralSurgery)
{
    focus(QStringLiteral("MaskEdBoxID"));
    type(QStringLiteral("3100100555123"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("txtAge"));
    // An age of 60 or more is needed, since the test ends by expecting that no message was shown.
    type(QStringLiteral("70"));
    press(Qt::Key_Return);
    const QStringList page0 = {"optGender_0", "txtName",  "cmbDisease",  "DTPickerExamDate", "txtAddress",
                               "txtMoo",      "txtSoi",   "txtRoad",     "txtTambon",        "txtAmphur",
                               "txtProvince", "txtZipCode", "txtArt",    "txtExamName",      "txtDentureHistory_0",
                               "txtDentureHistory_1", "txtDuration", "txtDentureNeed_0", "txtDentureNeed_1"};
    for (const QString& name : page0) {
        // Fatal, because after one wrong step the remaining names would be out of place as well.
        ASSERT_EQ(focusName(), name);
        // The prefix picks the two history boxes and the two need boxes, where "1" is a valid
        // code. txtDuration does not match and is passed empty.
        if (name.startsWith(QStringLiteral("txtDenture")))
            type(QStringLiteral("1"));
        press(Qt::Key_Return);
    }
    // Into the chart: page 1, root 18, then the 96 boxes by Enter alone.
    EXPECT_EQ(tabs()->currentIndex(), 1);
    const QList<Place> order = chartOrder();
    for (int i = 0; i < order.size(); ++i) {
        ASSERT_EQ(focusName(), nameOf(order[i].row, order[i].tooth)) << "box " << i;
        press(Qt::Key_Return);
    }
    for (const char* name : {"chkScaling", "txtPermanentFilling", "txtPermanentExtraction", "chkOralSurgery"}) {
        EXPECT_EQ(focusName(), QString::fromLatin1(name));
        // The last box is not left inside the loop, so that Enter from it can be checked
        // separately below.
        if (QString::fromLatin1(name) != QStringLiteral("chkOralSurgery"))
            press(Qt::Key_Return);
    }
    // No Enter leads from page 1 to page 2.
    press(Qt::Key_Return);
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_NE(focusName(), QStringLiteral("chkAdvise"));

    // Page 2's own chain, from the advice to the recording date.
    tabs()->setCurrentIndex(2);
    focus(QStringLiteral("chkAdvise"));
    for (const char* name : {"cmbBudget", "DTPickerImpressionDate", "DTPickerInsertDate", "txtPermitNo",
                             "txtDentistName", "txtCupCodeInsert", "cmbClinicName", "DTPickerTreatmentDate"}) {
        // Enter comes before the check because the chain starts on chkAdvise, which already has
        // the focus; the list names the stops after it.
        press(Qt::Key_Return);
        EXPECT_EQ(focusName(), QString::fromLatin1(name));
    }
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(DentureEditWindowTest, ChartCodesAreCheckedPerFamilyAsEachBoxIsLeft)
{
    // One row's codes, its message and the legend page expected to come up when one of its boxes
    // is entered.
    struct Case {
        Row row;
        QString accepted;
        QString refused;
        QString message;
        int legendPage;
    };
    // Root "5" is in neither list: it is accepted, but it also fills other boxes, so it is tested
    // on its own below. The same goes for the periodontal "x", which is accepted and changed to
    // "X".
    const Case cases[] = {
        {Row::Root, "01234789", "6aAxX", kRootMessage, 0},
        {Row::Crown, "0123579", "468xXa", kCrownMessage, 1},
        {Row::Perio, "012349X", "5678aA", kPerioMessage, 2},
    };
    // Teeth at the ends of rows and quadrants, the first molars among them.
    const int teeth[] = {18, 16, 11, 21, 26, 28, 38, 36, 31, 41, 46, 47};
    // Inside this loop c is the case and hides the fixture's c() helper, so boxes are reached
    // through toothBox().
    for (const Case& c : cases) {
        for (int tooth : teeth) {
            for (QChar code : c.accepted) {
                // The chart is emptied before the focus moves, so leaving the previous box raises
                // no message that would count against this case.
                clearChart();
                boxes().clear();
                startInChart(c.row, tooth);
                EXPECT_EQ(legend()->currentIndex(), c.legendPage);
                type(QString(code));
                EXPECT_EQ(toothBox(c.row, tooth)->text(), QString(code));
                // The code alone must move the focus on, without Enter.
                EXPECT_NE(focused(), toothBox(c.row, tooth)) << nameOf(c.row, tooth).toStdString();
                EXPECT_TRUE(boxes().calls().isEmpty()) << nameOf(c.row, tooth).toStdString() << " " << code.toLatin1();
            }
            for (QChar code : c.refused) {
                clearChart();
                // A root box's tooth has crown and periodontal codes that a
                // refused root code must not touch.
                if (c.row == Row::Root) {
                    toothBox(Row::Crown, tooth)->setText(QStringLiteral("1"));
                    toothBox(Row::Perio, tooth)->setText(QStringLiteral("2"));
                }
                boxes().clear();
                startInChart(c.row, tooth);
                type(QString(code));
                const std::string where = nameOf(c.row, tooth).toStdString() + " " + code.toLatin1();
                EXPECT_EQ(toothBox(c.row, tooth)->text(), QString()) << where;
                EXPECT_EQ(focused(), toothBox(c.row, tooth)) << where;
                // Exactly one call: handing the focus back to the refused box must not bring the
                // message up a second time.
                ASSERT_EQ(boxes().calls().size(), 1) << where;
                EXPECT_EQ(boxes().calls().first().prompt, c.message);
                EXPECT_EQ(boxes().calls().first().title, kWarning);
                EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly | Msg::Critical);
                // A refused box fills nothing.
                if (c.row == Row::Root) {
                    EXPECT_EQ(toothBox(Row::Crown, tooth)->text(), QStringLiteral("1")) << where;
                    EXPECT_EQ(toothBox(Row::Perio, tooth)->text(), QStringLiteral("2")) << where;
                }
            }
        }
    }

    // A first molar's root box takes one character here: "12" is never typed.
    clearChart();
    boxes().clear();
    startInChart(Row::Root, 36);
    type(QStringLiteral("1"));
    EXPECT_EQ(toothBox(Row::Root, 36)->text(), QStringLiteral("1"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_35"));

    // "x" becomes "X" in a periodontal box.
    startInChart(Row::Perio, 24);
    type(QStringLiteral("x"));
    EXPECT_EQ(toothBox(Row::Perio, 24)->text(), QStringLiteral("X"));

    // Root "5" fills the tooth's crown "5" and periodontal "X" over what
    // they held (the root's own code deleted first).
    toothBox(Row::Root, 36)->clear();
    toothBox(Row::Crown, 36)->setText(QStringLiteral("1"));
    toothBox(Row::Perio, 36)->setText(QStringLiteral("2"));
    startInChart(Row::Root, 36);
    type(QStringLiteral("5"));
    EXPECT_EQ(toothBox(Row::Crown, 36)->text(), QStringLiteral("5"));
    EXPECT_EQ(toothBox(Row::Perio, 36)->text(), QStringLiteral("X"));

    // A blank passes and stays; an empty box passes by Enter.
    startInChart(Row::Crown, 13);
    type(QStringLiteral(" "));
    EXPECT_EQ(toothBox(Row::Crown, 13)->text(), QStringLiteral(" "));
    EXPECT_EQ(focusName(), QStringLiteral("txtCrownNumber_12"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtCrownNumber_11"));
    EXPECT_TRUE(boxes().calls().isEmpty());

    // Codes set by code run no rule, until their box is entered and left.
    toothBox(Row::Root, 44)->setText(QStringLiteral("6"));
    EXPECT_TRUE(boxes().calls().isEmpty());
    startInChart(Row::Root, 44);
    press(Qt::Key_Return);
    EXPECT_EQ(boxes().prompts(), QStringList{kRootMessage});
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_44"));
}

TEST_F(DentureEditWindowTest, NinetySixCodesTypedWithOverlappingKeysLandInTheirOwnBoxes)
{
    // A fast typist presses the next key before releasing the last one.
    const QList<Place> order = chartOrder();
    // Starts on the first page, so the chart is entered by the window's own focus move, as in real
    // use.
    focus(QStringLiteral("txtDentureNeed_1"));
    type(QStringLiteral("1"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
    // Keys pressed and not yet released, oldest first.
    QList<char> held;
    for (int i = 0; i < order.size(); ++i) {
        // The row's number doubles as its legend page, so this also checks that the legend changes
        // as soon as the focus reaches a new row.
        EXPECT_EQ(legend()->currentIndex(), static_cast<int>(order[i].row)) << i;
        const char key = codeFor(order[i], i).at(0).toLatin1();
        // The press alone must enter the code and move on. The order is press "0", press "1",
        // release "0", press "2", release "1", so each release reaches a box other than the one
        // that took the press. Neighbouring codes differ, so two different keys are held.
        QTest::keyPress(focused(), key);
        held.append(key);
        if (held.size() == 2)
            QTest::keyRelease(focused(), held.takeFirst());
    }
    // One key is still down after the last box.
    while (!held.isEmpty())
        QTest::keyRelease(focused(), held.takeFirst());
    // Compared after the typing is finished, so a code changed by a later key would be noticed
    // too.
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(toothBox(order[i].row, order[i].tooth)->text(), codeFor(order[i], i))
            << nameOf(order[i].row, order[i].tooth).toStdString();
    // Typing in the last box leaves the focus there, while Enter from it leads on to chkScaling.
    EXPECT_EQ(focusName(), QStringLiteral("txtPerio_48"));
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(DentureEditWindowTest, AnExtractedToothKeepsItsCrownAndGumWhenTheRowsAreTypedStraightThrough)
{
    // From the need box into the chart, one code per box along all three
    // rows; tooth 24 is extracted. Its crown and periodontal boxes, filled
    // from the root "5", let the codes typed for them pass.
    focus(QStringLiteral("txtDentureNeed_1"));
    type(QStringLiteral("1"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
    // "3" is valid in each of the three rows. The root row is finished first, so the "5" has
    // already filled the crown and gum of 24 when their turn comes; the "3" typed there changes
    // nothing but still moves the focus on.
    for (Row row : DentureToothCodes::allRows)
        for (int tooth : gridOrder())
            type(row == Row::Root && tooth == 24 ? QStringLiteral("5") : QStringLiteral("3"));
    EXPECT_EQ(toothBox(Row::Root, 24)->text(), QStringLiteral("5"));
    EXPECT_EQ(toothBox(Row::Crown, 24)->text(), QStringLiteral("5"));
    EXPECT_EQ(toothBox(Row::Perio, 24)->text(), QStringLiteral("X"));
    // 23 and 25 stand on either side of the extracted tooth, and 48 ends the row: it would stay
    // empty if a key had been lost along the way.
    for (Row row : DentureToothCodes::allRows)
        for (int tooth : {23, 25, 48})
            EXPECT_EQ(toothBox(row, tooth)->text(), QStringLiteral("3")) << nameOf(row, tooth).toStdString();
    EXPECT_EQ(focusName(), QStringLiteral("txtPerio_48"));
    EXPECT_TRUE(boxes().calls().isEmpty());
}
