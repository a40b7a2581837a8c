/*
 * Drives the user administration window frmBasicData through its toolbar actions and input boxes,
 * then checks the outcome in the message boxes recorded by boxes(), in the widgets and in the
 * BasicData table. Tests put their rows into the table first, then open the window, trigger
 * actions by key and read the stored row back with userRow(). The recorded boxes are shared by all
 * steps of a test, so they are cleared before a step whose exact list of prompts matters. One test
 * leaves the window out and asks BasicDataRowSet directly which administrator may be demoted or
 * deleted.
 */
#include "ShellWindowTesting.h"

#include "platform/Database.h"
#include "platform/KeyboardLayout.h"
#include "shell/FileSeparatorGuard.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/BasicDataRowSet.h"
#include "shell/RegisterShellWindows.h"
#include "shell/SharedRoutines.h"
#include "shell/WindowRegistry.h"
#include "shell/frmBasicData.h"
#include "shell/frmUserPasswordSave.h"

#include <QAction>
#include <QToolTip>

namespace {

const QString dc = QStringLiteral("DC");
// The message texts are compared exactly, so the blanks at their ends are part of the expected
// value here and in the tests below.
const QString unlockMessage =
    QStringLiteral("เริ่มต้นแก้ไขข้อมูล หากแก้ไขเรียบร้อยแล้ว กดปุ่มบันทึก เพื่อบันทึกการแก้ไขในฐานข้อมูล         ");
const QString firstRow = QStringLiteral("ข้อมูลที่ปรากฎเป็นข้อมูลแรกในฐานข้อมูล");
const QString lastRow = QStringLiteral("ข้อมูลที่ปรากฎเป็นข้อมูลสุดท้ายในฐานข้อมูล   ");

class UserAdminTest : public ProgramFolderFixture {
protected:
    // Writes the row straight into the table, past the checks the window makes on saving. The
    // password is enciphered with passwordKey(), the key userRow() deciphers with. UserID is fixed
    // at '9', which is where the 9 in later expected rows comes from.
    void addUser(const QString& name, const QString& password, bool admin = false)
    {
        sql(QStringLiteral("INSERT INTO BasicData (UserName, UserID, UserRight, AdminRight, Password) "
                           "VALUES (?, '9', ?, ?, ?)"),
            {name, admin ? QStringLiteral("ผู้ดูแลระบบ") : QStringLiteral("ผู้ใช้"), admin ? 1 : 0,
             EncryptText(password, passwordKey())});
    }

    // The caller owns the window. Rows that a test wants to browse are added before this call.
    std::unique_ptr<frmBasicData> open()
    {
        auto w = std::make_unique<frmBasicData>();
        w->show();
        return w;
    }

    // Finds the toolbar action by its object name and triggers it as a click would. ASSERT_NE
    // leaves only this helper, so after a missing action the calling test still runs on, with a
    // failure recorded.
    static void tool(QWidget* w, const char* key)
    {
        auto* action = w->findChild<QAction*>(QLatin1String(key));
        ASSERT_NE(action, nullptr) << key;
        action->trigger();
    }

    static QLineEdit* name(QWidget* w) { return child<QLineEdit>(w, "txtBasicDataName"); }
    static QLineEdit* licence(QWidget* w) { return child<QLineEdit>(w, "txtUserID"); }
    static QLineEdit* password(QWidget* w) { return child<QLineEdit>(w, "txtBasicDataPassword"); }
    // Index 0 is the ordinary user and index 1 the administrator. The box is editable, so its text
    // can also differ from both entries.
    static QComboBox* right(QWidget* w) { return child<QComboBox>(w, "cmbUserRight"); }

    // Sets the boxes from code, which works on read-only line edits too, so a successful fill does
    // not show that the window is unlocked. A rightIndex of -1 selects no entry.
    static void fill(QWidget* w, const QString& n, const QString& id, int rightIndex, const QString& pass)
    {
        name(w)->setText(n);
        licence(w)->setText(id);
        right(w)->setCurrentIndex(rightIndex);
        password(w)->setText(pass);
    }

    // Returns the stored row as "UserID|UserRight|AdminRight|password" with the password
    // deciphered, for example "12345|ผู้ใช้|0|Ab1ก9", or "none" when no row has that name.
    QString userRow(const QString& user)
    {
        const auto rows = Db::rows(mainDb(),
                                   QStringLiteral("SELECT UserID, UserRight, AdminRight, Password FROM BasicData "
                                                  "WHERE UserName = ?"),
                                   {user});
        if (rows.isEmpty())
            return QStringLiteral("none");
        const auto& r = rows.first();
        // Only a null UserRight is spelled out as "null". A null UserID reads the same as an empty
        // one, so such a row begins with "|".
        return r.value(0).toString() + QLatin1Char('|')
            + (r.value(1).isNull() ? QStringLiteral("null") : r.value(1).toString()) + QLatin1Char('|')
            + r.value(2).toString() + QLatin1Char('|')
            + DecryptText(r.value(3).toString(), passwordKey());
    }

    ModalGuard guard;
};

// Follows one account all the way: the menu opens the window, the toolbar adds the user, the table
// holds the enciphered password, and the login dialog accepts it.
TEST_F(UserAdminTest, AdministratorAddsAUserWhoThenLogsIn)
{
    setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
    WindowRegistry::instance().clear();
    registerShellWindows();
    MDIfrmNewMenu main;
    loginWith(QStringLiteral("admin"), QStringLiteral("admin"));
    main.xMenu1_ItemClick(QStringLiteral("keyNewUser"));
    QWidget* w = WindowRegistry::instance().find(QStringLiteral("frmBasicData"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(main.statusPanel(3), QStringLiteral("ข้อมูลผู้ใช้"));

    // Drops what start-up and login may have recorded, so the list below holds only the boxes
    // raised by keyNew.
    boxes().clear();
    tool(w, "keyNew");
    EXPECT_EQ(boxes().prompts(), (QStringList{QStringLiteral("กรอกข้อมูลใหม่ได้    "), unlockMessage}));
    EXPECT_EQ(boxes().calls().first().title, dc);
    EXPECT_FALSE(name(w)->isReadOnly());
    EXPECT_EQ(right(w)->currentText(), QStringLiteral("ผู้ใช้"));
    // Typed keys reach a line edit only when it is not read-only, so this also shows that keyNew
    // really unlocked the boxes.
    QTest::keyClicks(name(w), QStringLiteral("nurse"));
    QTest::keyClicks(licence(w), QStringLiteral("12345"));
    // Set directly because keyClicks sends Latin-1 characters only and the password holds a Thai
    // letter.
    password(w)->setText(QStringLiteral("Ab1ก9"));
    tool(w, "keySave");
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกข้อมูล คุณnurseเรียบร้อยแล้ว"));
    EXPECT_EQ(MsgResult, QStringLiteral("1"));
    EXPECT_TRUE(name(w)->isReadOnly());
    EXPECT_EQ(userRow(QStringLiteral("nurse")), QStringLiteral("12345|ผู้ใช้|0|Ab1ก9"));
    // Stored enciphered, five characters for five.
    const QString stored =
        value(QStringLiteral("SELECT Password FROM BasicData WHERE UserName = 'nurse'")).toString();
    EXPECT_EQ(stored.size(), 5);
    EXPECT_NE(stored, QStringLiteral("Ab1ก9"));

    // Logging in through the real dialog proves that the enciphered password written by the window
    // is one the login can match.
    frmUserPasswordSave login;
    login.show();
    auto* box = child<QComboBox>(&login, "cmbRiskRecorderName");
    box->setEditText(QStringLiteral("nurse"));
    child<QLineEdit>(&login, "txtRiskRecorderPassword")->setText(QStringLiteral("Ab1ก9"));
    click(&login, "frmUserPasswordSave");
    EXPECT_EQ(LoginStatus, 1);
    // The name and the right tell this login from the administrator's earlier one: the right must
    // now be 0.
    EXPECT_EQ(RecorderName.toString(), QStringLiteral("nurse"));
    EXPECT_EQ(UserAdminRight.toInt(), 0);
    WindowRegistry::instance().clear();
}

TEST_F(UserAdminTest, LoadShowsTheFirstUserLocked)
{
    auto w = open();
    EXPECT_EQ(name(w.get())->text(), QStringLiteral("admin"));
    EXPECT_EQ(password(w.get())->text(), QStringLiteral("admin"));
    EXPECT_EQ(right(w.get())->currentIndex(), 1);
    EXPECT_TRUE(name(w.get())->isReadOnly());
    EXPECT_TRUE(password(w.get())->isReadOnly());
    EXPECT_TRUE(licence(w.get())->isReadOnly());
    // A combo box has no read-only state, so it is locked by disabling it. isEnabledTo() asks
    // about the box relative to the window, whatever the state of the window itself.
    EXPECT_FALSE(right(w.get())->isEnabledTo(w.get()));
    EXPECT_TRUE(boxes().calls().isEmpty());
}

// With no rows the two browsing directions answer differently: keyPrevious shows an information
// box titled "DC", while keyNext shows a plain box with another title and no trailing blanks.
TEST_F(UserAdminTest, EmptyTableMessages)
{
    sql(QStringLiteral("DELETE FROM BasicData"));
    auto w = open();
    EXPECT_TRUE(name(w.get())->text().isEmpty());
    EXPECT_TRUE(right(w.get())->currentText().isEmpty());
    tool(w.get(), "keyPrevious");
    EXPECT_EQ(boxes().last(), QStringLiteral("ไม่มีข้อมูลในแฟ้มข้อมูล    "));
    EXPECT_EQ(boxes().calls().last().title, dc);
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    // Emptied first so that the check below can tell that the keyNext box leaves MsgResult alone.
    MsgResult.clear();
    tool(w.get(), "keyNext");
    EXPECT_EQ(boxes().last(), QStringLiteral("ไม่มีข้อมูลในแฟ้มข้อมูล"));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Viviroz"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly);
    EXPECT_TRUE(MsgResult.isEmpty());

    // Unlocked by the toolbar and saved with no row to save into: refused.
    boxes().clear();
    tool(w.get(), "keyEdit");
    fill(w.get(), QStringLiteral("x"), QStringLiteral("1"), 0, QStringLiteral("p"));
    tool(w.get(), "keySave");
    // One prompt is the unlock message from keyEdit, the other the refusal from keySave.
    EXPECT_EQ(boxes().prompts().size(), 2);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("ผิดพลาด"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM BasicData")).toInt(), 0);
}

// The rows come up in the order they were inserted: admin, b, c.
TEST_F(UserAdminTest, BrowsingStopsAtBothEnds)
{
    addUser(QStringLiteral("b"), QStringLiteral("pb"));
    addUser(QStringLiteral("c"), QStringLiteral("pc"), true);
    auto w = open();
    tool(w.get(), "keyPrevious");
    EXPECT_EQ(boxes().last(), firstRow);
    EXPECT_EQ(name(w.get())->text(), QStringLiteral("admin"));

    tool(w.get(), "keyNext");
    EXPECT_EQ(name(w.get())->text(), QStringLiteral("b"));
    EXPECT_EQ(password(w.get())->text(), QStringLiteral("pb"));
    EXPECT_EQ(right(w.get())->currentText(), QStringLiteral("ผู้ใช้"));
    tool(w.get(), "keyNext");
    EXPECT_EQ(name(w.get())->text(), QStringLiteral("c"));
    EXPECT_EQ(right(w.get())->currentIndex(), 1);
    boxes().clear();
    tool(w.get(), "keyNext");
    EXPECT_EQ(boxes().prompts(), QStringList{lastRow});
    EXPECT_EQ(name(w.get())->text(), QStringLiteral("c"));
    // One step back from c must give b. If the refused keyNext had moved past the last row, this
    // step would land on c instead.
    tool(w.get(), "keyPrevious");
    EXPECT_EQ(name(w.get())->text(), QStringLiteral("b"));
}

// Each case fills in one more input than the one before, so the expected message moves on by one:
// name, licence number, right, password.
TEST_F(UserAdminTest, SaveChecksTheInputsInOrder)
{
    struct Case {
        const char* name;
        const char* licence;
        int right;
        const char* password;
        const char* message;
    };
    // In the third case both the right and the password are missing, yet only the message about
    // the right is expected, because checking stops at the first gap.
    const Case cases[] = {
        {"", "", -1, "", "กรุณากรอกชื่อผู้ใช้     "},
        {"n", "", -1, "", "กรุณากรอกเลขที่ใบประกอบโรคศิลป์    "},
        {"n", "1", -1, "", "กรุณากรอกสิทธิการใช้งานระบบ   "},
        {"n", "1", 0, "", "กรุณากรอกรหัสผ่าน   "},
    };
    auto w = open();
    tool(w.get(), "keyNew");
    for (const Case& c : cases) {
        boxes().clear();
        fill(w.get(), QString::fromUtf8(c.name), QString::fromUtf8(c.licence), c.right, QString::fromUtf8(c.password));
        // Text typed into an editable combo box can stand without a selected entry, so index -1
        // alone does not guarantee an empty box.
        if (c.right < 0)
            right(w.get())->setEditText(QString());
        tool(w.get(), "keySave");
        EXPECT_EQ(boxes().prompts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_EQ(boxes().calls().last().title, dc);
    }
    // The one row is the administrator the installation starts with. The new row is still being
    // added after four refusals, so the user can go on filling it in.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM BasicData")).toInt(), 1);
    EXPECT_TRUE(w->rows().adding());
}

// The right is stored as a pair, the UserRight text and the AdminRight number, and both change
// only when the box holds one of its own entries.
TEST_F(UserAdminTest, EditKeepsThePasswordAndATypedRightChangesNoRight)
{
    addUser(QStringLiteral("b"), QStringLiteral("pb"));
    auto w = open();
    tool(w.get(), "keyNext");
    boxes().clear();
    tool(w.get(), "keyEdit");
    EXPECT_EQ(boxes().prompts(), QStringList{unlockMessage});
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("แก้ไขข้อมูล"));
    licence(w.get())->setText(QStringLiteral("777"));
    // This text matches no entry, so the save takes the new licence number but keeps the stored
    // right.
    right(w.get())->setEditText(QStringLiteral("หัวหน้า"));
    tool(w.get(), "keySave");
    EXPECT_EQ(userRow(QStringLiteral("b")), QStringLiteral("777|ผู้ใช้|0|pb"));

    // Choosing a real entry changes both halves of the right together. The password, untouched in
    // both edits, must still decipher to "pb".
    tool(w.get(), "keyEdit");
    right(w.get())->setCurrentIndex(1);
    tool(w.get(), "keySave");
    EXPECT_EQ(userRow(QStringLiteral("b")), QStringLiteral("777|ผู้ดูแลระบบ|1|pb"));

    // A typed right on a new row writes no right at all.
    tool(w.get(), "keyNew");
    // Entry 0 is selected first and then overwritten by typing. The null expected below shows that
    // the final text counts and not the earlier choice.
    fill(w.get(), QStringLiteral("d"), QStringLiteral("5"), 0, QStringLiteral("pd"));
    right(w.get())->setEditText(QStringLiteral("อื่น"));
    tool(w.get(), "keySave");
    EXPECT_EQ(userRow(QStringLiteral("d")), QStringLiteral("5|null|0|pd"));
}

// Calls the edit command directly. It has two separate refusals, each with its own text: a new row
// is being added, or the name box is empty.
TEST_F(UserAdminTest, EditCommandRefusesDuringAddAndWithoutAName)
{
    auto w = open();
    tool(w.get(), "keyNew");
    boxes().clear();
    w->optBasicDataEdit_Click();
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral(
                  "ไม่สามารถแก้ไขข้อมูลผู้ใช้ได้ อันเนื่องจากคุณอยู่ในการทำงานของการเพิ่มข้อมูลใหม่")});
    // Browsing away ends the adding, so the next refusal can only come from the empty name.
    tool(w.get(), "keyPrevious");
    name(w.get())->clear();
    boxes().clear();
    w->optBasicDataEdit_Click();
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral(
                  "ไม่สามารถแก้ไขข้อมูลผู้ใช้ได้ อันเนื่องจากคุณยังไม่ได้เลือกข้อมูลที่จะแก้ไข")});
    EXPECT_TRUE(name(w.get())->isReadOnly());
}

// After a deletion the window shows the row that followed, or the one before when the last row
// went.
TEST_F(UserAdminTest, DeleteAsksAndShowsTheFollowingUser)
{
    addUser(QStringLiteral("b"), QStringLiteral("pb"));
    addUser(QStringLiteral("c"), QStringLiteral("pc"));
    auto w = open();
    tool(w.get(), "keyNext"); // b
    boxes().clear();
    tool(w.get(), "keyDelete"); // default answer is No
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("คุณแน่ใจหรือไม่ที่ต้องการลบข้อมูลของผู้ใช้คนนี้")});
    EXPECT_EQ(boxes().calls().last().flags, Msg::YesNo | Msg::Critical | Msg::DefaultButton2);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("การลบข้อมูลผู้ใช้"));
    // With the answer No the row must still be there.
    EXPECT_NE(userRow(QStringLiteral("b")), QStringLiteral("none"));

    // Queues the answer for the question that the next action asks.
    boxes().queue(Msg::Yes);
    tool(w.get(), "keyDelete");
    EXPECT_EQ(userRow(QStringLiteral("b")), QStringLiteral("none"));
    EXPECT_EQ(name(w.get())->text(), QStringLiteral("c"));

    // Deleting the last user reports the end and shows the one before.
    boxes().clear();
    boxes().queue(Msg::Yes);
    tool(w.get(), "keyDelete");
    EXPECT_EQ(userRow(QStringLiteral("c")), QStringLiteral("none"));
    EXPECT_EQ(boxes().last(), lastRow);
    EXPECT_EQ(name(w.get())->text(), QStringLiteral("admin"));
}

// Each refusal is checked twice, by its message box or title and by the table, which must keep its
// rows.
TEST_F(UserAdminTest, RefusesWhatWouldLoseUsersOrMixThemUp)
{
    addUser(QStringLiteral("b"), QStringLiteral("pb"));
    auto w = open();

    // The last administrator stays.
    boxes().queue(Msg::Yes);
    tool(w.get(), "keyDelete");
    EXPECT_EQ(boxes().last(), QStringLiteral("ไม่สามารถลบข้อมูลผู้ใช้ได้ อันเนื่องจากเป็นผู้ดูแลระบบคนสุดท้าย"));
    EXPECT_NE(userRow(QStringLiteral("admin")), QStringLiteral("none"));

    // Delete during an unsaved new row.
    tool(w.get(), "keyNew");
    name(w.get())->setText(QStringLiteral("new"));
    boxes().clear();
    tool(w.get(), "keyDelete");
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("ไม่สามารถลบข้อมูลผู้ใช้ได้ อันเนื่องจากคุณอยู่ในการทำงานของการเพิ่มข้อมูลใหม่")});
    // The two rows are admin and b; the unsaved "new" was never written.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM BasicData")).toInt(), 2);

    // A second user of the same name, whatever its case.
    fill(w.get(), QStringLiteral("B"), QStringLiteral("1"), 0, QStringLiteral("x"));
    boxes().clear();
    tool(w.get(), "keySave");
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("ผิดพลาด"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM BasicData")).toInt(), 2);
    EXPECT_TRUE(w->rows().adding());

    // Renaming an existing user onto another's name is refused too.
    tool(w.get(), "keyPrevious");
    tool(w.get(), "keyEdit");
    name(w.get())->setText(QStringLiteral("b"));
    tool(w.get(), "keySave");
    // Section 3 is the password field. For an untouched row "|ผู้ดูแลระบบ|1|admin" it gives
    // "admin"; had the rename gone through, userRow() would return "none" and the section would be
    // empty.
    EXPECT_EQ(userRow(QStringLiteral("admin")).section(QLatin1Char('|'), 3), QStringLiteral("admin"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM BasicData WHERE UserName = 'b'")).toInt(), 1);
}

// Walks through three states: one administrator, two, then one again but a different one. The
// refusal must follow the present count and not a particular user.
TEST_F(UserAdminTest, SaveNeverDemotesTheLastAdministrator)
{
    addUser(QStringLiteral("b"), QStringLiteral("pb"));
    auto w = open(); // shows admin, the only administrator
    const QString refused =
        QStringLiteral("ไม่สามารถยกเลิกสิทธิผู้ดูแลระบบของผู้ใช้คนนี้ได้ อันเนื่องจากเป็นผู้ดูแลระบบคนสุดท้าย");
    tool(w.get(), "keyEdit");
    // Changing the licence number along with the right makes a half-done save visible: the refused
    // save must not leave 42 in the row.
    licence(w.get())->setText(QStringLiteral("42"));
    right(w.get())->setCurrentIndex(0);
    boxes().clear();
    tool(w.get(), "keySave");
    EXPECT_EQ(boxes().prompts(), QStringList{refused});
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("ผิดพลาด"));
    // Nothing of the refused save is stored, and the inputs stay open.
    EXPECT_EQ(userRow(QStringLiteral("admin")), QStringLiteral("|ผู้ดูแลระบบ|1|admin"));
    EXPECT_FALSE(name(w.get())->isReadOnly());

    // Keeping the right, the same save goes through.
    right(w.get())->setCurrentIndex(1);
    // The boxes still hold 42 from the refused attempt, so it is stored now without being entered
    // again.
    tool(w.get(), "keySave");
    EXPECT_EQ(userRow(QStringLiteral("admin")), QStringLiteral("42|ผู้ดูแลระบบ|1|admin"));

    // With a second administrator the first may become a user.
    tool(w.get(), "keyNext");
    tool(w.get(), "keyEdit");
    right(w.get())->setCurrentIndex(1);
    tool(w.get(), "keySave");
    tool(w.get(), "keyPrevious");
    tool(w.get(), "keyEdit");
    right(w.get())->setCurrentIndex(0);
    boxes().clear();
    tool(w.get(), "keySave");
    // Only the absence of the refusal matters here, since the save and the edit raise boxes of
    // their own.
    EXPECT_FALSE(boxes().prompts().contains(refused));
    EXPECT_EQ(userRow(QStringLiteral("admin")), QStringLiteral("42|ผู้ใช้|0|admin"));
    EXPECT_EQ(userRow(QStringLiteral("b")), QStringLiteral("9|ผู้ดูแลระบบ|1|pb"));

    // Now b is the last one.
    tool(w.get(), "keyNext");
    tool(w.get(), "keyEdit");
    right(w.get())->setCurrentIndex(0);
    boxes().clear();
    tool(w.get(), "keySave");
    EXPECT_EQ(boxes().prompts(), QStringList{refused});
    EXPECT_EQ(userRow(QStringLiteral("b")), QStringLiteral("9|ผู้ดูแลระบบ|1|pb"));
}

TEST_F(UserAdminTest, NameBoxAsksForThaiAndLicenceBoxForEnglish)
{
    auto w = open();
    // Focus events are delivered only in an active window; without this the setFocus calls would
    // raise no keyboard requests.
    QApplication::setActiveWindow(w.get());
    name(w.get())->setFocus(Qt::OtherFocusReason);
    licence(w.get())->setFocus(Qt::OtherFocusReason);
    const auto& requests = KeyboardLayout::requests();
    // The list may already hold earlier requests, so the two of interest are read from its end.
    // The assertion keeps the index size() - 2 in range.
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests.at(requests.size() - 2).box, QStringLiteral("txtBasicDataName"));
    EXPECT_EQ(requests.at(requests.size() - 2).language, KeyboardLayout::Thai);
    EXPECT_EQ(requests.last().box, QStringLiteral("txtUserID"));
    EXPECT_EQ(requests.last().language, KeyboardLayout::English);
}

} // namespace

TEST_F(UserAdminTest, OnlyAnAdministratorWhoCanLogInLetsTheLastOneGo)
{
    // The shipped administrator "admin" is the first row. Each case adds
    // other rows; the guard must count only an administrator the login
    // would accept.
    struct Other {
        QVariant name;
        QVariant password; // clear text, enciphered when stored
        int admin;
    };
    // The two outcomes are kept apart because demoting leaves admin's row in place while deleting
    // removes it. With a second row "ADMIN" the login still meets the demoted row first, so only
    // deletion is allowed.
    struct Case {
        const char* what;
        QList<Other> others;
        bool demoteAllowed;
        bool deleteAllowed;
    };
    const QVariant null;
    const Case cases[] = {
        {"an administrator who can log in", {{QStringLiteral("b"), QStringLiteral("pb"), 1}}, true, true},
        {"an empty password can still be typed", {{QStringLiteral("b"), QString(""), 1}}, true, true},
        {"no password at all", {{QStringLiteral("b"), null, 1}}, false, false},
        {"no name", {{null, QStringLiteral("pb"), 1}}, false, false},
        {"an empty name", {{QString(""), QStringLiteral("pb"), 1}}, false, false},
        {"a name whose first row is a plain user",
         {{QStringLiteral("b"), QStringLiteral("pb"), 0}, {QStringLiteral("B"), QStringLiteral("pb"), 1}}, false, false},
        // Behind admin's own name: the login finds admin first, until admin is gone.
        {"admin's own name", {{QStringLiteral("ADMIN"), QStringLiteral("pa"), 1}}, false, true},
        {"a plain user", {{QStringLiteral("b"), QStringLiteral("pb"), 0}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps row 1, the shipped administrator, and removes the rows of the previous case.
        sql(QStringLiteral("DELETE FROM BasicData WHERE rowid > 1"));
        for (const Other& o : c.others)
            sql(QStringLiteral("INSERT INTO BasicData (UserName, UserID, UserRight, AdminRight, Password) "
                               "VALUES (?, '9', ?, ?, ?)"),
                {o.name, o.admin ? QStringLiteral("ผู้ดูแลระบบ") : QStringLiteral("ผู้ใช้"), o.admin,
                 o.password.isNull() ? QVariant() : QVariant(EncryptText(o.password.toString(), passwordKey()))});

        // Loaded anew for each case, after the inserts, and positioned on the first row, which
        // both questions below are about.
        BasicDataRowSet rows;
        rows.load();
        ASSERT_EQ(rows.current()->UserName.toString(), QStringLiteral("admin"));
        // canDelete() only reports what a deletion would result in. The row stays, and the save
        // below still needs it.
        EXPECT_EQ(rows.canDelete() == BasicDataRowSet::DeleteResult::Deleted, c.deleteAllowed);
        // The 0 asks for the ordinary user's right. At this level the caller enciphers the
        // password itself.
        const auto saved = rows.save({QStringLiteral("admin"), QString(), 0, EncryptText(QStringLiteral("admin"), passwordKey())});
        EXPECT_EQ(saved == BasicDataRowSet::SaveResult::Saved, c.demoteAllowed);
        EXPECT_EQ(value(QStringLiteral("SELECT AdminRight FROM BasicData WHERE rowid = 1")).toInt(), c.demoteAllowed ? 0 : 1);
        // Undoes a permitted demotion, so that the next case again starts with admin as an
        // administrator.
        sql(QStringLiteral("UPDATE BasicData SET AdminRight = 1, UserRight = 'ผู้ดูแลระบบ' WHERE rowid = 1"));
    }
}

// A user's name goes into the records and so into the exchange files,
// whose fields end with "@": the name box refuses it, with a hint.
TEST_F(UserAdminTest, NameBoxRefusesTheFileSeparator)
{
    auto w = open();
    tool(w.get(), "keyNew");
    name(w.get())->clear();
    // Only the "@" is dropped; the letters typed before and after it stay.
    QTest::keyClicks(name(w.get()), QStringLiteral("Som@chai"));
    EXPECT_EQ(name(w.get())->text(), QStringLiteral("Somchai"));
    EXPECT_EQ(QToolTip::text(), FileSeparatorGuard::hint());
    name(w.get())->end(false);
    // Text inserted in one piece is filtered as well, not refused as a whole: both separators go,
    // while the blank and the Thai letters remain.
    name(w.get())->insert(QStringLiteral(" @ใจดี@"));
    EXPECT_EQ(name(w.get())->text(), QStringLiteral("Somchai ใจดี"));
}
