/*
 * Works through the window that records which unit and which computer the program is installed
 * for. The tests fill in its boxes, press its button and compare the saved row, the message boxes
 * and the program's global values. choose() goes the way a user does, from province to search to
 * unit, and setupRow() turns the saved row into one text for comparison. The later tests run the
 * window beside the main window, to see what a new set-up changes at once and how the menu opens
 * and closes it.
 */
#include "ShellWindowTesting.h"

#include "shell/FileSeparatorGuard.h"
#include "shell/Installation.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/RegisterShellWindows.h"
#include "shell/UnitPicker.h"
#include "shell/WindowRegistry.h"
#include "shell/frmInitialSetup.h"

#include <QLabel>
#include <QMdiArea>
#include <QToolTip>

namespace {

// The entry that the unit list puts after a province's own units.
const QString office = QStringLiteral("สำนักงานสาธารณสุขจังหวัด");
// Compared exactly, trailing blanks included, as are the three texts below.
const QString m1 = QStringLiteral("กรุณากรอกผู้ชื่อผู้รับผิดชอบระดับ CUP          ");
const QString m2 = QStringLiteral("รหัสผ่านสำหรับสำนักงานสาธารณสุขจังหวัดไม่ถูกต้อง กรุณากรอกใหม่อีกครั้ง        ");
const QString m3 = QStringLiteral("กรุณาเลือกลำดับของเครื่องที่บันทึกข้อมูลใน CUP       ");
const QString m8 = QStringLiteral("กรุณาเลือกจังหวัดและ CUP ที่ต้องการติดตั้งโปรแกรมก่อนการบันทึกข้อมูล !!    ");

// Types text key by key, "|" as the keyboard's bar key.
void typeInto(QWidget* box, const QString& text)
{
    // Sent as text with no key code, because QTest::keyClicks turns each character into Latin-1,
    // which has no Thai letters.
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, box, ch == u'|' ? Qt::Key_Bar : Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

QStringList items(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

class InitialSetupTest : public ProgramFolderFixture {
protected:
    // Makes the window directly and not through the registry. The test owns it, so it can still
    // ask whether the window is visible after it has closed itself.
    std::unique_ptr<frmInitialSetup> open()
    {
        auto w = std::make_unique<frmInitialSetup>();
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }

    static QComboBox* province(QWidget* w) { return child<QComboBox>(w, "cmbProvince"); }
    static QComboBox* cup(QWidget* w) { return child<QComboBox>(w, "cmbCUP"); }
    static QLineEdit* edit(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }

    // The order matters: the search reads the province and fills the unit list anew, so the unit
    // can be picked only afterwards. Units count from 0.
    static void choose(QWidget* w, const QString& provinceName, int unit)
    {
        province(w)->setEditText(provinceName);
        click(w, "cmdSearch");
        cup(w)->setCurrentIndex(unit);
    }

    // Joins the saved fields in a fixed order: province code, unit code, unit name, computer
    // number, province name, person, licence number. An empty licence number therefore leaves a
    // bar at the end. "none" means that no set-up has been saved.
    QString setupRow()
    {
        const auto row = Installation::read();
        if (!row)
            return QStringLiteral("none");
        return QStringList{row->Province_Code, row->Cup_Code, row->Cup_Name, row->ComputerNumber,
                           row->Province_Name, row->UserName, row->UserNo}
            .join(QLatin1Char('|'));
    }

    ModalGuard guard;
};

TEST_F(InitialSetupTest, ProvincesByNameAndUnitsInTableOrderWithTheOfficeLast)
{
    auto w = open();
    EXPECT_EQ(items(province(w.get())),
              (QStringList{QStringLiteral("เชียงใหม่"), QStringLiteral("นครศรีธรรมราช"), QStringLiteral("สงขลา")}));
    // Runs parallel to the province list: entry 2 is the third name shown, with code 9000.
    EXPECT_EQ(ProvinceCodes.size(), 3);
    EXPECT_EQ(ProvinceCodes.at(2).ProvinceCode, QStringLiteral("9000"));
    EXPECT_EQ(cup(w.get())->count(), 0);

    // Enter in the province box completes and searches.
    province(w.get())->setEditText(QStringLiteral("เชียง"));
    EXPECT_EQ(province(w.get())->currentText(), QStringLiteral("เชียงใหม่"));
    // Enter does the same as the search button, so the units appear without a click.
    QTest::keyClick(province(w.get()), Qt::Key_Return);
    EXPECT_EQ(items(cup(w.get())), (QStringList{QStringLiteral("โรงพยาบาลสันทราย"), QStringLiteral("โรงพยาบาลแม่ริม"),
                                                QStringLiteral("โรงพยาบาลดอยสะเก็ด"), office}));
    // The search selects the first unit by itself.
    EXPECT_EQ(cup(w.get())->currentIndex(), 0);
    ASSERT_EQ(CupCodes.size(), 4);
    EXPECT_EQ(CupCodes.at(2).CupCode, QStringLiteral("10903"));
    // The office has no code of its own in the list of units; it gets the province code with an X,
    // so 5000 gives 5000X.
    EXPECT_EQ(CupCodes.at(3).CupCode, QStringLiteral("5000X"));

    // Backspace over the completed rest brings the completion back.
    province(w.get())->setEditText(QStringLiteral("สง"));
    EXPECT_EQ(province(w.get())->currentText(), QStringLiteral("สงขลา"));
    QTest::keyClick(province(w.get()), Qt::Key_Backspace);
    EXPECT_EQ(province(w.get())->currentText(), QStringLiteral("สงขลา"));

    // A text that is no province leaves the unit list as it was.
    province(w.get())->setEditText(QStringLiteral("xyz"));
    click(w.get(), "cmdSearch");
    // Still the three units and the office of the province found before.
    EXPECT_EQ(cup(w.get())->count(), 4);
}

TEST_F(InitialSetupTest, UnitPickerOfAProvinceWithoutUnitsOffersTheOfficeAlone)
{
    QComboBox box;
    // Returns the codes and also keeps them for codeAt(), in the order of the box's entries.
    const auto codes = UnitPicker::fill(&box, QStringLiteral("1234"));
    EXPECT_EQ(items(&box), QStringList{office});
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes.first().CupCode, QStringLiteral("1234X"));
    EXPECT_EQ(UnitPicker::codeAt(0), QStringLiteral("1234X"));
    // One past the end gives an empty code and not an error.
    EXPECT_TRUE(UnitPicker::codeAt(1).isEmpty());
}

// Blanks around the computer number and the name are cut off before saving: " 2 " is stored as 2.
TEST_F(InitialSetupTest, FirstSetUpOfAUnitWritesTheRow)
{
    auto w = open();
    choose(w.get(), QStringLiteral("สงขลา"), 1);
    edit(w.get(), "txtComputerNo")->setText(QStringLiteral(" 2 "));
    edit(w.get(), "txtUserName")->setText(QStringLiteral("  สมชาย ใจดี "));
    edit(w.get(), "txtArtNo")->setText(QStringLiteral("123"));
    click(w.get(), "cmdRecord");

    EXPECT_EQ(setupRow(), QStringLiteral("9000|10802|โรงพยาบาลนาหม่อม|2|สงขลา|สมชาย ใจดี|123"));
    // The question about the computer number and the closing report. No answer is queued: the
    // question falls to its default, Yes, and the saving goes on.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_TRUE(boxes().calls().at(0).prompt.startsWith(QStringLiteral("โปรดตรวจสอบให้แน่ใจว่า")));
    EXPECT_TRUE(boxes().calls().at(0).prompt.endsWith(
        QStringLiteral("\r\n         หากลำดับเครื่องถูกต้องแล้ว กดปุ่ม Yes หากไม่ถูกต้องกดปุ่ม No เพื่อทำการแก้ไขลำดับเครื่องให้ถูกต้อง ")));
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::YesNo | Msg::Information);
    EXPECT_EQ(boxes().last(),
              QStringLiteral("ท่านติดตั้งโปรแกรมสำหรับการบันทึกข้อมูลในโครงการYorvent \r\nสำหรับ CUP โรงพยาบาลนาหม่อม "
                             "จังหวัดสงขลา\r\n  \r\n   ระบบจะสามารถบันทึกข้อมูลที่เกิดขึ้นภายใน CUP ของท่านได้เท่านั้น "));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("บันทึกเริ่มต้น"));
    EXPECT_EQ(MsgResult, QStringLiteral("1"));
    // A successful save closes the window.
    EXPECT_FALSE(w->isVisible());
}

// The person responsible is named in the first line of every file the
// unit sends, between "||": the name box refuses "|", typed or pasted,
// with a hint, and the name is saved without it.
TEST_F(InitialSetupTest, NameBoxRefusesTheHeadersSeparator)
{
    const struct {
        const char* what;
        QString typed;
        QString kept;
    } cases[] = {
        {"a bar inside", QStringLiteral("สมชาย|ใจดี"), QStringLiteral("สมชายใจดี")},
        {"two bars inside", QStringLiteral("สมชาย||ใจดี"), QStringLiteral("สมชายใจดี")},
        {"a bar at the end", QStringLiteral("สมชาย ใจดี|"), QStringLiteral("สมชาย ใจดี")},
        {"two bars at the end", QStringLiteral("สมชาย ใจดี||"), QStringLiteral("สมชาย ใจดี")},
        {"bars alone", QStringLiteral("||"), QString()},
    };
    auto w = open();
    auto* name = edit(w.get(), "txtUserName");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        name->clear();
        // First key by key, then below as one insertion, the way pasted text arrives. Both must
        // lose the bars and keep the rest.
        typeInto(name, c.typed);
        EXPECT_EQ(name->text(), c.kept);
        EXPECT_EQ(QToolTip::text(), FileSeparatorGuard::headerHint());
        name->clear();
        name->insert(c.typed);
        EXPECT_EQ(name->text(), c.kept);
    }

    name->clear();
    typeInto(name, QStringLiteral("สมชาย ใจดี|"));
    choose(w.get(), QStringLiteral("สงขลา"), 1);
    click(w.get(), "cmdRecord");
    // The bar at the end comes from setupRow() and the empty licence number, not from the name.
    // The computer number 1 was not typed here; the window starts with it.
    EXPECT_EQ(setupRow(), QStringLiteral("9000|10802|โรงพยาบาลนาหม่อม|1|สงขลา|สมชาย ใจดี|"));
}

TEST_F(InitialSetupTest, ProvincialOfficeNeedsTheAccessCode)
{
    auto w = open();
    // Entry 3 is the office, after the province's three units.
    choose(w.get(), QStringLiteral("นครศรีธรรมราช"), 3);
    edit(w.get(), "txtUserName")->setText(QStringLiteral("หัวหน้า"));
    auto* code = edit(w.get(), "txtMain");
    // isHidden() reads the box's own setting, whatever the state of the window around it.
    EXPECT_TRUE(code->isHidden());
    // The code box appears when the focus leaves the unit list, so the test has to go into the
    // list and out again.
    cup(w.get())->setFocus(Qt::TabFocusReason);
    edit(w.get(), "txtUserName")->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(code->isHidden());
    EXPECT_FALSE(child<QLabel>(w.get(), "lblMain")->isHidden());

    code->setText(QStringLiteral("zonelab31415926"));
    // The code differs from the accepted one only in its capitals, so the comparison takes case
    // into account.
    click(w.get(), "cmdRecord");
    // The refusal comes before the question about the computer number, and the focus returns to
    // the box to be corrected.
    EXPECT_EQ(boxes().prompts(), QStringList{m2});
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_EQ(setupRow(), QStringLiteral("none"));

    code->setText(QStringLiteral("ZONELAB31415926"));
    click(w.get(), "cmdRecord");
    EXPECT_EQ(setupRow(), QStringLiteral("8000|8000X|") + office + QStringLiteral("|1|นครศรีธรรมราช|หัวหน้า|"));
    EXPECT_TRUE(Installation::isProvincialOffice());

    // Another unit hides the box again, keeping its content.
    auto again = open();
    choose(again.get(), QStringLiteral("นครศรีธรรมราช"), 0);
    cup(again.get())->setFocus(Qt::TabFocusReason);
    edit(again.get(), "txtUserName")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(edit(again.get(), "txtMain")->isHidden());
}

// Mends one input at a time and presses the button again, so each message shows which check comes
// next: name, computer number, its confirmation, then province and unit.
TEST_F(InitialSetupTest, ChecksInTheirOrder)
{
    auto w = open();
    click(w.get(), "cmdRecord");
    EXPECT_EQ(boxes().last(), m1);

    edit(w.get(), "txtUserName")->setText(QStringLiteral("ก"));
    // Blanks alone count as no number.
    edit(w.get(), "txtComputerNo")->setText(QStringLiteral("  "));
    click(w.get(), "cmdRecord");
    EXPECT_EQ(boxes().last(), m3);

    edit(w.get(), "txtComputerNo")->setText(QStringLiteral("1"));
    boxes().clear();
    boxes().queue(Msg::No);
    click(w.get(), "cmdRecord");
    EXPECT_EQ(boxes().prompts().size(), 1);
    // "7" is the answer No. It ends the attempt before the province is looked at.
    EXPECT_EQ(MsgResult, QStringLiteral("7"));

    // Yes with no province chosen.
    click(w.get(), "cmdRecord");
    EXPECT_EQ(boxes().last(), m8);
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(setupRow(), QStringLiteral("none"));
}

TEST_F(InitialSetupTest, SecondSetUpAsksBeforeOverwritingAndAppliesAtOnce)
{
    // The unit already installed, which the overwrite question must name instead of the newly
    // chosen one.
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    LoginStatus = 1;
    // Exists before the save, so that the change of its title can be seen.
    MDIfrmNewMenu main;
    auto w = open();
    choose(w.get(), QStringLiteral("สงขลา"), 0);
    edit(w.get(), "txtUserName")->setText(QStringLiteral("ใหม่"));

    // The machine number confirmed; the overwrite answered by one Enter,
    // whose default is No.
    boxes().queue(Msg::Yes);
    click(w.get(), "cmdRecord");
    const QString m6 = QStringLiteral("ขณะนี้โปรแกรมได้ถูกติดตั้งสำหรับ CUP โรงพยาบาลบ้านนาเดิม จังหวัดนครศรีธรรมราช          \r\n"
                                      "หากมีการเปลี่ยนแปลง ข้อมูลที่เกิดจากการบันทึกหลังจากนี้จะเป็นของ CUP ที่มีการเปลี่ยนแปลงครั้งสุดท้ายเท่านั้น  !!! \r\n"
                                      "               กด Yes หากยืนยันที่จะเปลี่ยนแปลงชื่อ CUP\r\n"
                                      "               กด No หากไม่ต้องการเปลี่ยนแปลง");
    EXPECT_EQ(boxes().last(), m6);
    EXPECT_EQ(boxes().calls().last().flags, Msg::YesNo | Msg::Critical | Msg::DefaultButton2);
    EXPECT_TRUE(w->isVisible());
    // Refusing the overwrite clears the province and the unit but keeps the window open and the
    // old row saved.
    EXPECT_TRUE(province(w.get())->currentText().isEmpty());
    EXPECT_EQ(cup(w.get())->currentIndex(), -1);
    EXPECT_TRUE(setupRow().startsWith(QStringLiteral("8000|10701|")));

    // Only these are chosen again. The person's name was not cleared, as the row saved below
    // shows.
    choose(w.get(), QStringLiteral("สงขลา"), 0);
    boxes().clear();
    boxes().queue(Msg::Yes);
    boxes().queue(Msg::Yes); // the overwrite chosen on purpose
    click(w.get(), "cmdRecord");
    ASSERT_EQ(boxes().calls().size(), 3);
    EXPECT_TRUE(boxes().last().startsWith(
        QStringLiteral("ท่านติดตั้งโปรแกรมสำหรับการบันทึกข้อมูลในโครงการYorvent \r\n   สำหรับ CUP โรงพยาบาลคลองหอย จังหวัดสงขลา\r\n")));
    EXPECT_EQ(setupRow(), QStringLiteral("9000|10801|โรงพยาบาลคลองหอย|1|สงขลา|ใหม่|"));
    // The old row is replaced and no second one is added.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM InitialSetup")).toInt(), 1);
    EXPECT_EQ(main.windowTitle(),
              QStringLiteral("โปรแกรมบันทึกข้อมูลโครงการYorvent สำหรับ CUP โรงพยาบาลคลองหอย จังหวัดสงขลา"));
    // The codes follow the new unit at once, while the unit's name below is still the old one.
    EXPECT_EQ(CupCode, QStringLiteral("10801"));
    EXPECT_EQ(ProvinceCode, QStringLiteral("9000"));
    // The unit name and the login status wait for the next start.
    EXPECT_EQ(CupName, QStringLiteral("โรงพยาบาลบ้านนาเดิม"));
    EXPECT_EQ(LoginStatus, 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(InitialSetupTest, SavedCodeIsTheWindowsOwnWhateverAnotherPickerFilled)
{
    auto w = open();
    choose(w.get(), QStringLiteral("สงขลา"), 2);
    edit(w.get(), "txtUserName")->setText(QStringLiteral("ก"));
    QComboBox other;
    // Fills the list that the pickers share with another province's codes. Entry 2 there is 10903;
    // the window must still save its own entry 2, 10803.
    UnitPicker::fill(&other, QStringLiteral("5000"));
    click(w.get(), "cmdRecord");
    EXPECT_TRUE(setupRow().startsWith(QStringLiteral("9000|10803|โรงพยาบาลสทิงพระ|")));
}

// The box warns but does not refuse: in "1b2" the b brings one message and stays in the text, and
// the 2 after it brings none.
TEST_F(InitialSetupTest, LicenceBoxWarnsAtANonDigitAfterTheFirstCharacter)
{
    auto w = open();
    auto* box = edit(w.get(), "txtArtNo");
    QTest::keyClicks(box, QStringLiteral("a"));
    EXPECT_TRUE(boxes().calls().isEmpty());
    box->clear();
    QTest::keyClicks(box, QStringLiteral("1b2"));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรอกเฉพาะตัวเลขเท่านั้น         ")});
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(box->text(), QStringLiteral("1b2"));

    // Tab leaves a filled box for the next one without a word.
    boxes().clear();
    w->show();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(InitialSetupTest, MenuOpensItInTheMainWindowForAnAdministrator)
{
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    // Starts from an empty registry before the shell's windows are registered, so the lookups
    // below find only what the menu opens.
    WindowRegistry::instance().clear();
    registerShellWindows();
    MDIfrmNewMenu main;
    main.show();
    loginWith(QStringLiteral("admin"), QStringLiteral("admin"));
    main.xMenu1_ItemClick(QStringLiteral("keyInitial"));
    QWidget* w = WindowRegistry::instance().find(QStringLiteral("frmInitialSetup"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    click(w, "cmdExit");
    // Lets the closing finish, so that the registry entry and the frame in the main window are
    // both gone when asked.
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmInitialSetup")), nullptr);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());

    // Escape closes it as a whole too.
    loginWith(QStringLiteral("admin"), QStringLiteral("admin"));
    main.xMenu1_ItemClick(QStringLiteral("keyInitial"));
    w = WindowRegistry::instance().find(QStringLiteral("frmInitialSetup"));
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    // Cleared here because main is destroyed at the end of this body, before the fixture's
    // TearDown runs.
    WindowRegistry::instance().clear();
}

} // namespace
