/*
 * Opens the denture window through the main window's menu, on a fixed day and with a prepared
 * installation, and works it with keys, clicks and page turns. The tests cover the general data on
 * the first page, the tooth grid on the second and the service data on the third, with the checks
 * made when a field is left and the values copied from page to page. The fixture's helpers send
 * each key to the widget that has the focus then, so one wrong move makes the following steps
 * fail. Messages are recorded by the base fixture, and some tests answer them with a real window
 * that takes the activation. The main window must be active before the denture window is opened,
 * and registered windows are closed before it is deleted.
 */
#include "KeyboardReach.h"
#include "ProgramFolderFixture.h"
#include "TypeText.h"

#include "elderly/DentureFieldRules.h"
#include "elderly/DentureToothGrid.h"
#include "elderly/DentureWindowTexts.h"
#include "elderly/RegisterElderlyWindows.h"
#include "elderly/frmDenture.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "platform/MaskEdBox.h"
#include "shell/FileSeparatorGuard.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QSignalSpy>
#include <QToolTip>

using Row = DentureToothCodes::Row;

namespace {

// 15 July 2011 is year 2554 in the Buddhist era used by the date boxes, since 2011 + 543 = 2554.
const QDate kToday(2011, 7, 15);
const QString kWarning = QStringLiteral("คำเตือน");
// Compared whole with the recorded prompt, as is the age message below, so the trailing spaces
// must stay.
const QString kCodeMessage = QStringLiteral("ท่านสามารถกรอกรหัส 0 - 3 ได้เท่านั้น         ");
const QString kAgeMessage = QStringLiteral("ผู้ป่วยอายุไม่ถึง 60 ปี ไม่สามารถเข้าร่วมโครงการได้       ");

} // namespace

// Gives each test a new main window with a newly opened denture window in it. What a test leaves
// behind in shared places, such as the registry and the message responder, is put back by SetUp
// and TearDown.
class DentureWindowTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
        // The clock is set before the window opens, because the date boxes take their first value
        // from the current day and the tests compare it with kToday.
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        // The registry is one instance for the whole process, so it is emptied of earlier
        // registrations before the windows are registered again.
        WindowRegistry::instance().clear();
        registerElderlyWindows();
        main = new MDIfrmNewMenu;
        main->show();
        QApplication::setActiveWindow(main);
        // Without an active window there is no focus widget, and the key helpers would have
        // nowhere to send their keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        open();
    }

    void TearDown() override
    {
        // A test may have installed a responder that uses this fixture. It goes first, so that
        // nothing done while closing can call into it.
        Msg::resetResponder();
        WindowRegistry::instance().closeAll();
        // Runs what the closing has queued while the main window still exists.
        QApplication::processEvents();
        // One test deletes the main window itself and sets the pointer to null, which makes this
        // delete do nothing.
        delete main;
        ProgramFolderFixture::TearDown();
    }

    void open()
    {
        main->xMenu1_ItemClick(QStringLiteral("keyDenture"));
        // The cast gives null both when no such window is registered as open and when it is of
        // another class.
        w = qobject_cast<frmDenture*>(WindowRegistry::instance().find(QStringLiteral("frmDenture")));
        // A fatal assertion ends open() at once. As this is the last step of SetUp, the test body
        // is then not run.
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
    }

    // Looks a widget up by object name and class anywhere inside the denture window. A missing
    // name, or one that belongs to another class, fails the test with the name in its output and
    // returns null. A base class such as QAbstractButton finds push buttons and check boxes alike.
    template <class T = QWidget>
    T* c(const QString& name) const
    {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* edit(const QString& name) const { return c<QLineEdit>(name); }
    QTabWidget* tabs() const { return c<QTabWidget>(QStringLiteral("SSTabDenture")); }
    QLineEdit* toothBox(Row row, int tooth) const { return w->toothGrid()->box(row, tooth); }

    // An empty string stands for no focus at all, so a lost focus fails a comparison instead of
    // crashing.
    static QString focusName()
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // Each key goes where the focus is when it is typed.
    static void type(const QString& text)
    {
        // Sent one character at a time because a tooth box hands the focus on after a single code;
        // a whole string sent to one widget would miss the boxes that follow.
        for (QChar ch : text)
            typeText(QApplication::focusWidget(), QString(ch));
    }
    void focus(const QString& name) const
    {
        // With this reason a plain QLineEdit does not select its text, as it would on Tab. A field
        // on a page that is not in front cannot take the focus yet, so callers turn the page
        // first.
        c<QWidget>(name)->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    // Message boxes that take the activation from the window and give it
    // back, as real ones do; counted in m_shown.
    void answerLikeARealBox()
    {
        // The dialog is a member and not a local, because the responder goes on using it after
        // this function has returned.
        m_dialog = std::make_unique<QWidget>();
        Msg::setResponder([this](const Msg::Call&) {
            ++m_shown;
            m_dialog->show();
            QApplication::setActiveWindow(m_dialog.get());
            // The events are run with the dialog in front and again once the main window is back,
            // so the fields see both changes of focus before the answer is given.
            QApplication::processEvents();
            m_dialog->hide();
            QApplication::setActiveWindow(main);
            QApplication::processEvents();
            return static_cast<int>(Msg::OK);
        });
    }

    MDIfrmNewMenu* main = nullptr;
    // Only the result of a look-up, renewed by open(). After a test has closed the window, open()
    // has to run before this is used again.
    frmDenture* w = nullptr;
    std::unique_ptr<QWidget> m_dialog;
    int m_shown = 0;
};

TEST_F(DentureWindowTest, OpensThroughTheMenuKeyWithItsDefaultsAndOnlyOnce)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("การให้บริการใส่ฟันเทียม"));
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("กรอกประวัติทั่วไป"));
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("ข้อมูลการตรวจฟัน"));
    EXPECT_EQ(tabs()->tabText(2), QStringLiteral("การให้บริการ"));
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
    // With no digit typed the mask still shows its four separators, with blanks in the places of
    // the digits.
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), QStringLiteral(" -    -     -  - "));

    EXPECT_EQ(edit(QStringLiteral("txtCupCodeInsert"))->text(), QStringLiteral("10701"));
    // Makes sure that the comparison on the next line is not met by two empty strings.
    EXPECT_FALSE(CupName.isEmpty());
    EXPECT_EQ(c<QComboBox>(QStringLiteral("cmbClinicName"))->currentText(), CupName);
    // The clinic name stands in the edit field alone; there is no list item behind it.
    EXPECT_EQ(c<QComboBox>(QStringLiteral("cmbClinicName"))->count(), 0);
    for (const char* picker : {"DTPickerExamDate", "DTPickerBirthDate", "DTPickerImpressionDate", "DTPickerInsertDate",
                               "DTPickerTreatmentDate"})
        EXPECT_EQ(c<BuddhistDateEdit>(QString::fromLatin1(picker))->date(), kToday) << picker;
    // isHidden() tells that the widget itself was hidden. isVisible() would not do, as it is also
    // false for a widget whose tab page is not in front.
    EXPECT_TRUE(c<BuddhistDateEdit>(QStringLiteral("DTPickerBirthDate"))->isHidden());
    EXPECT_TRUE(c<QLabel>(QStringLiteral("lblBirthDate"))->isHidden());
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblBirthDate"))->text(), QStringLiteral("วันเกิด:"));
    EXPECT_EQ(edit(QStringLiteral("txtBookNumber"))->text(), QString());
    EXPECT_NE(c<BuddhistDateEdit>(QStringLiteral("DTPickerBookDate")), nullptr);

    auto items = [&](const char* name) {
        auto* combo = c<QComboBox>(QString::fromLatin1(name));
        EXPECT_TRUE(combo->isEditable()) << name;
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    };
    EXPECT_EQ(items("cmbDisease"), (QStringList{"เบาหวาน", "ความดันโลหิตสูง", "CVA", "หัวใจ", "Renal failure", "ไธรอยด์",
                                                "เกาต์", "คอพอก"}));
    EXPECT_EQ(items("cmbBudget"), (QStringList{"Vertical program", "High cost", "งบจากพื้นที่", "เงินบริจาค", "อื่นๆ"}));
    // A combo box that gets its first items normally shows the first of them. The window has to
    // start with no disease chosen although the list is filled.
    EXPECT_EQ(c<QComboBox>(QStringLiteral("cmbDisease"))->currentText(), QString());

    // The same key brings the open window forward rather than a second one.
    main->xMenu1_ItemClick(QStringLiteral("keyDenture"));
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmDenture")), w);
    // The count would also catch a second window that the registry does not know of.
    EXPECT_EQ(main->findChildren<frmDenture*>().size(), 1);
}

TEST_F(DentureWindowTest, CaptionsTooltipsAndColoursOfTheLayout)
{
    const struct {
        const char* name;
        QString text;
    } captions[] = {
        {"cmdDelete", "ลบข้อมูล"},
        {"cmdExit", "ปิด"},
        {"cmdSave", "บันทึกข้อมูลการให้บริการใส่ฟันเทียม"},
        {"cmdEdit", "บันทึกการแก้ไขผลการใส่ฟันเทียม"},
        {"cmdNext", "Clear ข้อมูลเพื่อกรอกข้อมูลรายต่อไป"},
        {"chkScaling", "ต้องขูดหินน้ำลายและ/หรือรักษาโรคปริทันต์"},
        {"chkOralSurgery", "ต้องทำการเตรียมช่องปากก่อนใส่ฟัน"},
        {"chkAdvise", "ให้คำแนะนำในการดูแลฟันแท้และฟันเทียม"},
        {"chkInsert", "ใส่ฟัน(Insert) ให้ผู้ป่วยเรียบร้อยแล้ว"},
        {"chkDentureType_2", "TP>=16 ซี่"},
        {"chkToothPass_3", "TP<16 ซี่"},
    };
    // Looked up as QAbstractButton because the table mixes push buttons and check boxes.
    for (const auto& caption : captions)
        EXPECT_EQ(c<QAbstractButton>(QString::fromLatin1(caption.name))->text(), caption.text) << caption.name;

    const struct {
        const char* name;
        QString tip;
    } tips[] = {
        {"MaskEdBoxID", "หมายเลขบัตรประชาชนผู้สูงอายุ"},
        {"fraAddress", "ใช้ในการตรวจสอบ (Audit)"},
        {"cmdDelete", "ลบข้อมูลที่ไม่ต้องการ ใช้กรณีกรอกหมายเลขบัตรประชาชนผิดหรือกรณีอื่นๆที่ต้องการลบ"},
        {"txtCupCodeInsert", "ถ้าเป็นโรงพยาบาลของรัฐให้ใส่หมายเลข HCode"},
        {"txtDentistName", "ถ้าเป็นโรงพยาบาลของรัฐให้ใส่หมายเลข HCode"},
        {"chkScaling", "เลือก หากนักเรียนต้องทำการขูดหินน้ำลาย"},
        {"chkOralSurgery", "เลือก หากนักเรียนต้องทำการขูดหินน้ำลาย"},
    };
    for (const auto& tip : tips)
        EXPECT_EQ(c<QWidget>(QString::fromLatin1(tip.name))->toolTip(), tip.tip) << tip.name;

    EXPECT_EQ(c<QGroupBox>(QStringLiteral("fraToothDetail"))->title(), QStringLiteral("เลือกประเภทขอเบิก :"));
    EXPECT_EQ(c<QGroupBox>(QStringLiteral("fraToothExam"))->title(), QStringLiteral("บันทึกการตรวจฟัน"));
    // Only the colour is looked for, so other rules in the style sheet may change without failing
    // the test.
    EXPECT_TRUE(c<QPushButton>(QStringLiteral("cmdDelete"))->styleSheet().contains(QStringLiteral("rgb(255, 128, 128)")));
    EXPECT_TRUE(c<QPushButton>(QStringLiteral("cmdSave"))->styleSheet().contains(QStringLiteral("rgb(255, 128, 128)")));
    EXPECT_TRUE(c<QPushButton>(QStringLiteral("cmdEdit"))->styleSheet().contains(QStringLiteral("rgb(128, 255, 128)")));
    // The grid and its legend sit on the tooth tab.
    EXPECT_TRUE(tabs()->widget(1)->isAncestorOf(toothBox(Row::Perio, 48)));
    EXPECT_TRUE(tabs()->widget(1)->isAncestorOf(c<QTabWidget>(QStringLiteral("SSTabDescribe"))));
}

TEST_F(DentureWindowTest, StatusAndNeedBoxesRefuseAnythingButZeroToThree)
{
    // Status boxes take two characters, need boxes one.
    const struct {
        const char* name;
        // "01" and " 1" would both be 1 if read as numbers, yet they are refused: the text itself
        // has to be a single digit from 0 to 3. Need boxes have no such cases, since they hold one
        // character.
        QList<const char*> refused;
    } fields[] = {{"txtDentureHistory_0", {"4", "01", " 1", "a"}},
                  {"txtDentureHistory_1", {"4", "01", " 1", "a"}},
                  {"txtDentureNeed_0", {"4", "a", " "}},
                  {"txtDentureNeed_1", {"4", "a", " "}}};
    for (const auto& field : fields) {
        const char* name = field.name;
        for (const char* text : field.refused) {
            boxes().clear();
            focus(QString::fromLatin1(name));
            type(QString::fromLatin1(text));
            // The check runs when the box is left. Tab starts the move, the refusal empties the
            // box, and the focus comes back to it.
            press(Qt::Key_Tab);
            // The calls list is read with first() below, so its size is asserted before.
            ASSERT_EQ(boxes().calls().size(), 1) << name << " '" << text << "'";
            EXPECT_EQ(boxes().last(), kCodeMessage);
            EXPECT_EQ(boxes().calls().first().title, kWarning);
            EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly | Msg::Information);
            EXPECT_EQ(edit(QString::fromLatin1(name))->text(), QString()) << name;
            EXPECT_EQ(focusName(), QString::fromLatin1(name)) << name << " '" << text << "'";
        }
        for (const char* text : {"", "0", "3"}) {
            boxes().clear();
            focus(QString::fromLatin1(name));
            type(QString::fromLatin1(text));
            press(Qt::Key_Tab);
            EXPECT_TRUE(boxes().calls().isEmpty()) << name << " '" << text << "'";
            EXPECT_NE(focusName(), QString::fromLatin1(name));
            // Empties the box for the next text. After a refusal this is not needed, because the
            // refusal itself leaves the box empty.
            edit(QString::fromLatin1(name))->clear();
        }
    }
}

TEST_F(DentureWindowTest, ARefusedCodeTakesTheFocusBackOnceWhateverTheMessageBoxDoes)
{
    // Enter leads into a box holding a wrong code of its own: only the box
    // left is checked, the message's coming and going checks nothing more,
    // and the focus stays with the refused box.
    answerLikeARealBox();
    // Put in without the focus entering the box, so no check has seen the "7" before the Enter
    // below leads there.
    edit(QStringLiteral("txtDentureHistory_1"))->setText(QStringLiteral("7"));
    focus(QStringLiteral("txtDentureHistory_0"));
    type(QStringLiteral("4"));
    press(Qt::Key_Return);
    EXPECT_EQ(m_shown, 1);
    EXPECT_EQ(focusName(), QStringLiteral("txtDentureHistory_0"));
    EXPECT_EQ(edit(QStringLiteral("txtDentureHistory_0"))->text(), QString());
    EXPECT_EQ(edit(QStringLiteral("txtDentureHistory_1"))->text(), QStringLiteral("7"));

    // A good code then goes on; the wrong one is refused when left.
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtDentureHistory_1"));
    press(Qt::Key_Return);
    // Two in all: one for the "4" in the first box and one for the "7" in the second.
    EXPECT_EQ(m_shown, 2);
    EXPECT_EQ(focusName(), QStringLiteral("txtDentureHistory_1"));
    EXPECT_EQ(edit(QStringLiteral("txtDentureHistory_1"))->text(), QString());
}

TEST_F(DentureWindowTest, ARefusedBoxLeftByTurningTheTabBringsItsTabBack)
{
    answerLikeARealBox();
    focus(QStringLiteral("txtDentureHistory_0"));
    type(QStringLiteral("9"));
    QTabBar* bar = tabs()->tabBar();
    // Clicks the middle of the second tab, so the page turns the way it does for a user, with the
    // typed "9" still unchecked in the box being left. After the events the first page has to be
    // in front again.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QApplication::processEvents();
    EXPECT_EQ(m_shown, 1);
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(focusName(), QStringLiteral("txtDentureHistory_0"));
    EXPECT_EQ(edit(QStringLiteral("txtDentureHistory_0"))->text(), QString());

    // The same for a grid box holding a wrong code (as loaded) when the
    // user turns to another tab.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QTest::mouseClick(toothBox(Row::Crown, 21), Qt::LeftButton);
    // Set after the click has given the box the focus, so the wrong code is in the box when the
    // next tab click leaves it.
    toothBox(Row::Crown, 21)->setText(QStringLiteral("8"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QApplication::processEvents();
    EXPECT_EQ(m_shown, 2);
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(focusName(), QStringLiteral("txtCrownNumber_21"));
    EXPECT_EQ(toothBox(Row::Crown, 21)->text(), QString());
}

TEST_F(DentureWindowTest, EnterInTheLowerNeedBoxOpensTheToothTabUnlessItsCodeIsRefused)
{
    focus(QStringLiteral("txtDentureNeed_1"));
    type(QStringLiteral("5"));
    // The refusal has to win over the page turn: with "5" in the box Enter neither opens the tooth
    // page nor moves the focus.
    press(Qt::Key_Return);
    EXPECT_EQ(boxes().prompts(), QStringList{kCodeMessage});
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(focusName(), QStringLiteral("txtDentureNeed_1"));
    EXPECT_EQ(edit(QStringLiteral("txtDentureNeed_1"))->text(), QString());

    // A filled root box 18 is entered with nothing selected: its code
    // stays, and the first code typed only moves on.
    toothBox(Row::Root, 18)->setText(QStringLiteral("9"));
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
    EXPECT_FALSE(toothBox(Row::Root, 18)->hasSelectedText());
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabDescribe"))->currentIndex(), 0);
    type(QStringLiteral("1"));
    EXPECT_EQ(toothBox(Row::Root, 18)->text(), QStringLiteral("9"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_17"));
    type(QStringLiteral("1"));
    EXPECT_EQ(toothBox(Row::Root, 17)->text(), QStringLiteral("1"));
    EXPECT_EQ(boxes().prompts(), QStringList{kCodeMessage});

    // Back on the first tab with a wrong code put into the box last used on
    // the tooth tab (as a loaded record may): going into the grid again
    // passes that box by without checking it.
    QTest::mouseClick(toothBox(Row::Root, 25), Qt::LeftButton);
    tabs()->setCurrentIndex(0);
    // Box 25 was empty when it was left, so it passed then; the wrong code goes in only now, while
    // the box does not have the focus.
    toothBox(Row::Root, 25)->setText(QStringLiteral("6"));
    focus(QStringLiteral("txtDentureNeed_1"));
    // Turning to the tooth page may give the focus back to 25, the box last used there, before it
    // goes on to 18. Passing through like this must not check the "6", so the list of prompts
    // stays at one.
    press(Qt::Key_Return);
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
    EXPECT_EQ(toothBox(Row::Root, 25)->text(), QStringLiteral("6"));
    EXPECT_EQ(boxes().prompts(), QStringList{kCodeMessage});
}

TEST_F(DentureWindowTest, AgeUnderSixtyIsWarnedAndEmptiedWithoutHoldingTheFocus)
{
    // The limit includes sixty: 59 is warned and 60 is kept. An empty box is treated as an age
    // that is too low.
    const struct {
        const char* text;
        bool warned;
    } cases[] = {{"", true}, {"59", true}, {"5", true}, {"60", false}, {"99", false}};
    for (const auto& age : cases) {
        boxes().clear();
        focus(QStringLiteral("txtAge"));
        // An accepted age stays in the box after its pass, so "60" has to be removed before "99"
        // is typed.
        edit(QStringLiteral("txtAge"))->clear();
        type(QString::fromLatin1(age.text));
        press(Qt::Key_Return);
        // Unlike a refused code, a refused age does not call the focus back: the move to the first
        // sex button is the same in every case.
        EXPECT_EQ(focusName(), QStringLiteral("optGender_0")) << age.text;
        if (age.warned) {
            EXPECT_EQ(boxes().prompts(), QStringList{kAgeMessage}) << age.text;
            EXPECT_EQ(boxes().calls().first().flags, Msg::OKOnly | Msg::Information);
            EXPECT_EQ(boxes().calls().first().title, kWarning);
            EXPECT_EQ(edit(QStringLiteral("txtAge"))->text(), QString());
        } else {
            EXPECT_TRUE(boxes().calls().isEmpty()) << age.text;
            EXPECT_EQ(edit(QStringLiteral("txtAge"))->text(), QString::fromLatin1(age.text));
        }
    }
}

TEST_F(DentureWindowTest, ExaminerAndLicenceAreCopiedToTheServiceTabEveryTimeTheyAreLeft)
{
    focus(QStringLiteral("txtArt"));
    type(QStringLiteral("12345"));
    press(Qt::Key_Return);
    // Leaving txtArt fills txtPermitNo, and leaving txtExamName below fills txtDentistName. The
    // service page need not be in front for this.
    EXPECT_EQ(focusName(), QStringLiteral("txtExamName"));
    EXPECT_EQ(edit(QStringLiteral("txtPermitNo"))->text(), QStringLiteral("12345"));
    type(QStringLiteral("สมชาย ใจดี"));
    press(Qt::Key_Return);
    EXPECT_EQ(edit(QStringLiteral("txtDentistName"))->text(), QStringLiteral("สมชาย ใจดี"));

    // Typed over in the service tab, then overwritten again; an empty
    // examiner empties the dentist.
    edit(QStringLiteral("txtDentistName"))->setText(QStringLiteral("อื่น"));
    edit(QStringLiteral("txtPermitNo"))->setText(QStringLiteral("999"));
    focus(QStringLiteral("txtExamName"));
    edit(QStringLiteral("txtExamName"))->clear();
    press(Qt::Key_Tab);
    // An empty source is copied like any other text, so "อื่น" is wiped out and not kept.
    EXPECT_EQ(edit(QStringLiteral("txtDentistName"))->text(), QString());
    focus(QStringLiteral("txtArt"));
    // Nothing was changed in txtArt on this visit, yet "999" gives way to "12345": the copy hangs
    // on leaving the field and not on editing it.
    press(Qt::Key_Tab);
    EXPECT_EQ(edit(QStringLiteral("txtPermitNo"))->text(), QStringLiteral("12345"));
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(DentureWindowTest, EnterMovesFromEachFieldToTheNextOfTheTable)
{
    // An empty or low age would bring up the age message when Enter leaves that field, and the
    // last line expects none.
    edit(QStringLiteral("txtAge"))->setText(QStringLiteral("70"));
    for (const auto& move : DentureFieldRules::enterTable()) {
        QWidget* from = c<QWidget>(move.from);
        // Brings forward the page that holds the field, because a field on a page behind cannot
        // take the focus. A field found on neither of the first two pages is looked for on the
        // third.
        tabs()->setCurrentWidget(tabs()->widget(0)->isAncestorOf(from)   ? tabs()->widget(0)
                                 : tabs()->widget(1)->isAncestorOf(from) ? tabs()->widget(1)
                                                                         : tabs()->widget(2));
        focus(move.from);
        // Separates a field that could not be entered from a wrong target: without it the Enter
        // would start somewhere else and the failure would blame the table.
        ASSERT_EQ(focusName(), move.from);
        press(Qt::Key_Return);
        EXPECT_EQ(focusName(), move.to) << "Enter in " << move.from.toStdString();
    }
    // The ID box goes on to the age; the last periodontal box to scaling.
    tabs()->setCurrentIndex(0);
    focus(QStringLiteral("MaskEdBoxID"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtAge"));
    tabs()->setCurrentIndex(1);
    w->toothGrid()->focusBox(Row::Perio, 48);
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("chkScaling"));
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(DentureWindowTest, TickingAKindTicksItsClaimAndTheRowsKeepTheirRules)
{
    auto clickBox = [&](const char* name) {
        auto* box = c<QCheckBox>(QString::fromLatin1(name));
        // Aimed 6 pixels from the left edge, at the tick square. The centre of a check box wider
        // than its caption may lie beyond both square and text, where a click does nothing.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    };
    tabs()->setCurrentIndex(1);
    clickBox("chkDentureType_0");
    EXPECT_TRUE(c<QCheckBox>(QStringLiteral("chkToothPass_0"))->isChecked());
    // isEnabledTo(w) looks at the box and its parents below w, so a disabled group counts too,
    // while the state of w itself does not.
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkDentureType_1"))->isEnabledTo(w));
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkToothPass_3"))->isEnabledTo(w));
    tabs()->setCurrentIndex(2);
    clickBox("chkToothPass_0");
    // The link runs one way: ticking the kind ticked its claim, but unticking the claim sets the
    // other claims free and leaves the kind ticked, as the last line shows.
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkToothPass_0"))->isChecked());
    EXPECT_TRUE(c<QCheckBox>(QStringLiteral("chkToothPass_3"))->isEnabledTo(w));
    EXPECT_TRUE(c<QCheckBox>(QStringLiteral("chkDentureType_0"))->isChecked());
}

TEST_F(DentureWindowTest, ExitClosesWithoutAQuestionAndTheWindowStartsAfresh)
{
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("ไม่บันทึก"));
    QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdExit")), Qt::LeftButton);
    QApplication::processEvents();
    // The registry has let go of the window, so the next open() builds a new one instead of
    // bringing this one forward.
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmDenture")), nullptr);
    EXPECT_TRUE(boxes().calls().isEmpty());
    // Opened again, it starts afresh.
    open();
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QString());
    EXPECT_EQ(w->currentPid(), QString());
}

TEST_F(DentureWindowTest, ClosingWithAWrongCodeInTheFocusedBoxAsksNothing)
{
    focus(QStringLiteral("txtDentureHistory_0"));
    type(QStringLiteral("9"));
    // The sub window is closed, not the form inside it, which is what the close button of its
    // frame does. The "9" is still unchecked at that point, and the loss of focus on closing must
    // not start the check.
    auto* sub = WindowRegistry::subWindowOf(w);
    ASSERT_NE(sub, nullptr);
    sub->close();
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmDenture")), nullptr);

    // Nor when the program ends with the window open.
    open();
    focus(QStringLiteral("txtDentureNeed_0"));
    type(QStringLiteral("8"));
    // Destroys the denture window along with the main window while the focus is in a box that
    // holds a wrong code.
    delete main;
    // Keeps TearDown from deleting the main window a second time.
    main = nullptr;
    QApplication::processEvents();
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(DentureWindowTest, OnePersonIsTypedWithTheKeyboardAloneFromTheIdToOralSurgery)
{
    // No field is entered beforehand: the typing relies on the window opening with the focus in
    // the ID box.
    type(QStringLiteral("3100100555123"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("txtAge"));
    type(QStringLiteral("72"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("optGender_0"));
    press(Qt::Key_Space); // "ชาย"
    press(Qt::Key_Right); // then "หญิง"
    ASSERT_EQ(focusName(), QStringLiteral("optGender_1"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("txtName"));
    type(QStringLiteral("นางสมศรี มีสุข"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("cmbDisease"));
    type(QStringLiteral("หัว")); // the start of an item stays as typed
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("DTPickerExamDate"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("txtAddress"));
    // Eight values for eight address fields, each followed by Enter. The assertion after the loop
    // finds the focus in the licence field only if none was skipped.
    for (const QString& part : {QStringLiteral("12/3"), QStringLiteral("4"), QStringLiteral("ซอยหนึ่ง"),
                                QStringLiteral("ถนนสอง"), QStringLiteral("ตำบลสาม"), QStringLiteral("อำเภอสี่"),
                                QStringLiteral("จังหวัดห้า"), QStringLiteral("10110")}) {
        type(part);
        press(Qt::Key_Return);
    }
    ASSERT_EQ(focusName(), QStringLiteral("txtArt"));
    type(QStringLiteral("7788"));
    press(Qt::Key_Return);
    type(QStringLiteral("ทพ.สมชาย ใจดี"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("txtDentureHistory_0"));
    // In turn these go to the two status boxes, the duration and the two need boxes. The last
    // Enter leaves the lower need box with a valid "3" and so opens the tooth page.
    for (const char* code : {"2", "0", "5", "1", "3"}) {
        type(QString::fromLatin1(code));
        press(Qt::Key_Return);
    }
    ASSERT_EQ(tabs()->currentIndex(), 1);
    ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));

    // The chart: every root "1", crown "2", periodontal "3", except tooth
    // 36, extracted, whose crown and periodontal codes the root "5" gives.
    QString codes;
    for (Row row : DentureToothCodes::allRows)
        for (int tooth : DentureToothCodes::gridOrder()) {
            // Tooth 36 gets the same "5" and "X" that its root code has already filled in. Those
            // keys are not taken and only move the focus, so the string has one character for each
            // box.
            if (tooth == 36 && row != Row::Root)
                codes += row == Row::Crown ? QStringLiteral("5") : QStringLiteral("X");
            else if (tooth == 36)
                codes += QStringLiteral("5");
            else
                codes += QString::number(static_cast<int>(row) + 1);
        }
    // No Enter is sent between the codes; each valid code moves on by itself until the last box,
    // which has to be left with Enter.
    type(codes);
    ASSERT_EQ(focusName(), QStringLiteral("txtPerio_48"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("chkScaling"));
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    // Goes into the filling count and the "1" after it into the extraction count, as the
    // comparisons at the end show.
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    type(QStringLiteral("1"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("chkOralSurgery"));
    press(Qt::Key_Space);

    EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().prompts().join('\n').toStdString();
    // The thirteen digits typed are split 1-4-5-2-1 by the mask, and the separators were not
    // typed.
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), QStringLiteral("3-1001-00555-12-3"));
    EXPECT_EQ(edit(QStringLiteral("txtAge"))->text(), QStringLiteral("72"));
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optGender_1"))->isChecked());
    EXPECT_EQ(edit(QStringLiteral("txtName"))->text(), QStringLiteral("นางสมศรี มีสุข"));
    // The list holds "หัวใจ", which begins with the typed text, so a box that completed its entry
    // would show the longer word here.
    EXPECT_EQ(c<QComboBox>(QStringLiteral("cmbDisease"))->currentText(), QStringLiteral("หัว"));
    EXPECT_EQ(edit(QStringLiteral("txtAddress"))->text(), QStringLiteral("12/3"));
    EXPECT_EQ(edit(QStringLiteral("txtZipCode"))->text(), QStringLiteral("10110"));
    // This and the dentist's name were not typed: they were copied when the licence and examiner
    // fields were left.
    EXPECT_EQ(edit(QStringLiteral("txtPermitNo"))->text(), QStringLiteral("7788"));
    EXPECT_EQ(edit(QStringLiteral("txtDentistName"))->text(), QStringLiteral("ทพ.สมชาย ใจดี"));
    EXPECT_EQ(edit(QStringLiteral("txtDentureHistory_0"))->text(), QStringLiteral("2"));
    EXPECT_EQ(edit(QStringLiteral("txtDentureHistory_1"))->text(), QStringLiteral("0"));
    EXPECT_EQ(edit(QStringLiteral("txtDuration"))->text(), QStringLiteral("5"));
    EXPECT_EQ(edit(QStringLiteral("txtDentureNeed_0"))->text(), QStringLiteral("1"));
    EXPECT_EQ(edit(QStringLiteral("txtDentureNeed_1"))->text(), QStringLiteral("3"));
    for (int tooth : DentureToothCodes::gridOrder()) {
        const bool extracted = tooth == 36;
        EXPECT_EQ(toothBox(Row::Root, tooth)->text(), extracted ? QStringLiteral("5") : QStringLiteral("1")) << tooth;
        EXPECT_EQ(toothBox(Row::Crown, tooth)->text(), extracted ? QStringLiteral("5") : QStringLiteral("2")) << tooth;
        EXPECT_EQ(toothBox(Row::Perio, tooth)->text(), extracted ? QStringLiteral("X") : QStringLiteral("3")) << tooth;
    }
    EXPECT_TRUE(c<QCheckBox>(QStringLiteral("chkScaling"))->isChecked());
    EXPECT_EQ(edit(QStringLiteral("txtPermanentFilling"))->text(), QStringLiteral("2"));
    EXPECT_EQ(edit(QStringLiteral("txtPermanentExtraction"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(c<QCheckBox>(QStringLiteral("chkOralSurgery"))->isChecked());
}

TEST_F(DentureWindowTest, ADateBoxIsOneTabStopTakesAWholeDateAndRefusesALetter)
{
    auto* date = c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"));
    // The steps below go in and out by Tab and then by Backtab, since the line edit inside the
    // date box could otherwise count as a second stop in either direction.
    focus(QStringLiteral("cmbDisease"));
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("DTPickerExamDate"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("txtAddress"));
    press(Qt::Key_Backtab);
    EXPECT_EQ(focusName(), QStringLiteral("DTPickerExamDate"));
    press(Qt::Key_Backtab);
    EXPECT_EQ(focusName(), QStringLiteral("cmbDisease"));

    // A whole date with its slashes; then the arrows move between its parts.
    press(Qt::Key_Tab);
    type(QStringLiteral("1/6/2554"));
    // The year is typed in the Buddhist era and stored as the common one: 2554 - 543 = 2011.
    EXPECT_EQ(date->date(), QDate(2011, 6, 1));
    // Typing ended in the year, so one step to the left reaches the month, and the "8" replaces
    // June and leaves the day and year alone.
    press(Qt::Key_Left);
    type(QStringLiteral("8"));
    EXPECT_EQ(date->date(), QDate(2011, 8, 1));
    // More steps than there are parts to the left, which shows that the movement stops at the day
    // and does not go round to the year or out of the box.
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    press(Qt::Key_Left); // the day stays the first part
    type(QStringLiteral("9"));
    EXPECT_EQ(date->date(), QDate(2011, 8, 9));
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    // Two steps to the right lead from the day to the year, and 2553 - 543 gives 2010 with the day
    // and month unchanged.
    type(QStringLiteral("2553"));
    EXPECT_EQ(date->date(), QDate(2010, 8, 9));
    press(Qt::Key_Left);
    type(QStringLiteral("/")); // "/" too moves on to the next part
    type(QStringLiteral("2552"));
    EXPECT_EQ(date->date(), QDate(2009, 8, 9));

    // A letter (the next field's text typed too early) is refused where the
    // user sees it, and the date stays.
    QSignalSpy refused(date, &BuddhistDateEdit::keyRefused);
    type(QStringLiteral("บ"));
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(date->date(), QDate(2009, 8, 9));
    // The shown text is compared as well as the date, so a letter left standing in the box would
    // be found even if the date had not changed.
    EXPECT_EQ(date->findChild<QLineEdit*>()->text(), QStringLiteral("9/8/2552"));
    EXPECT_EQ(QToolTip::text(), date->hint());
    EXPECT_EQ(focusName(), QStringLiteral("DTPickerExamDate"));
    EXPECT_TRUE(boxes().calls().isEmpty());

    // One Tab, and the address goes where it belongs.
    press(Qt::Key_Tab);
    type(QStringLiteral("12/3"));
    EXPECT_EQ(edit(QStringLiteral("txtAddress"))->text(), QStringLiteral("12/3"));
    EXPECT_EQ(date->date(), QDate(2009, 8, 9));
}

TEST_F(DentureWindowTest, EnterFromTheAgeLandsOnMaleWhicheverSexWasChosenBefore)
{
    focus(QStringLiteral("txtAge"));
    type(QStringLiteral("70"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("optGender_0"));
    // Makes "หญิง" the choice, so that the second round can tell a move to the first button from a
    // move to the checked one.
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    ASSERT_TRUE(c<QRadioButton>(QStringLiteral("optGender_1"))->isChecked());
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), QStringLiteral("txtName"));

    // Back in the age box: Enter goes to "ชาย" again, not to the choice made.
    focus(QStringLiteral("txtAge"));
    // The box still holds "70", so leaving it brings up no warning and only the target of the move
    // is at stake.
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("optGender_0"));
    press(Qt::Key_Space);
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optGender_0"))->isChecked());
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
}

TEST_F(DentureWindowTest, PagesTurnWithControlPageDownInTheWorkAreaAndTabReachesEveryButton)
{
    // Where the tooth page's Enter order ends, the keyboard goes on to the
    // service page and its save button.
    tabs()->setCurrentIndex(1);
    focus(QStringLiteral("chkOralSurgery"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(tabs()->currentIndex(), 2);
    // Turning the page from inside a page takes the focus to a field of the new page, while the
    // button outside the pages, further down, keeps the focus as the page turns.
    EXPECT_EQ(focusName(), QStringLiteral("chkAdvise"));
    bool reached = false;
    // Tab goes round the window without end, so the limit of 40 steps makes an unreachable save
    // button a failed test and not an endless loop.
    for (int i = 0; i < 40 && !reached; ++i) {
        press(Qt::Key_Tab);
        reached = focusName() == QLatin1String("cmdSave");
    }
    EXPECT_TRUE(reached);
    // From a button below the pages as well.
    focus(QStringLiteral("cmdExit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(focusName(), QStringLiteral("cmdExit"));

    // Both helpers return a list of what went wrong, and comparing it with an empty list prints
    // the entries when the test fails.
    EXPECT_EQ(KeyboardReach::pageTurnFailures(w), QStringList());
    EXPECT_EQ(KeyboardReach::buttonsTabDoesNotReach(w), QStringList());

    // The office's twin and the other tabbed windows of the programme.
    for (const char* name : {"frmDentureEdit", "frmPatientList", "frmCupCheckingDenture"}) {
        // Opened straight from the registry and not from the menu; TearDown closes these windows
        // together with the denture window.
        QWidget* other = WindowRegistry::instance().open(QLatin1String(name));
        ASSERT_NE(other, nullptr) << name;
        QApplication::processEvents();
        EXPECT_EQ(KeyboardReach::pageTurnFailures(other), QStringList()) << name;
        EXPECT_EQ(KeyboardReach::buttonsTabDoesNotReach(other), QStringList()) << name;
    }
}

// "@" ends every field of the F files: refused at entry, typed or put in,
// with a hint beside the box.
TEST_F(DentureWindowTest, FileSeparatorIsRefusedAtEntry)
{
    for (const char* name : {"txtName", "txtExamName", "txtAddress", "txtTambon", "txtBookNumber", "txtDentistName",
                             "txtPermitNo"}) {
        SCOPED_TRACE(name);
        // The keys below are sent to the box directly and not to the focus, so fields on different
        // pages can be tried without turning the pages.
        QLineEdit* box = edit(QLatin1String(name));
        box->clear();
        QTest::keyClicks(box, QStringLiteral("a@b"));
        EXPECT_EQ(box->text(), QStringLiteral("ab"));
        EXPECT_EQ(QToolTip::text(), FileSeparatorGuard::hint());
        // insert() puts text in at the caret without key events. Behind "ab" the text "@c@" loses
        // both separators and leaves "abc", so the filter does not depend on typing.
        box->insert(QStringLiteral("@c@"));
        EXPECT_EQ(box->text(), QStringLiteral("abc"));
    }
    auto* clinic = c<QComboBox>(QStringLiteral("cmbClinicName"));
    // The box opens with the clinic name in it, which has to go before an empty result can mean
    // that the "@" was refused.
    clinic->setEditText(QString());
    QTest::keyClicks(clinic->lineEdit(), QStringLiteral("@"));
    EXPECT_EQ(clinic->currentText(), QString());
}

// A year the office's import would refuse (here the Christian era's) is
// refused at entry with a message, as in every date box; the day and month
// stay for the year typed again.
TEST_F(DentureWindowTest, AYearTheOfficeWouldRefuseIsRefusedAtEntry)
{
    auto* date = c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"));
    focus(QStringLiteral("cmbDisease"));
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("DTPickerExamDate"));
    const QDate before = date->date();
    // The typed day and month must differ from the date already held, otherwise the unchanged date
    // after the refusal would prove nothing.
    ASSERT_NE(before, QDate(2011, 6, 1));
    type(QStringLiteral("1/6/2011"));
    EXPECT_EQ(boxes().prompts(), QStringList{BuddhistDateEdit::yearRefusedMessage()});
    // The refused entry does not reach date(), which keeps the earlier value while the box waits
    // for another year.
    EXPECT_EQ(date->date(), before);
    // Only the year is typed again. Together with the kept 1 and 6 it gives 1 June 2554, which is
    // 2011.
    type(QStringLiteral("2554"));
    EXPECT_EQ(date->date(), QDate(2011, 6, 1));
}
