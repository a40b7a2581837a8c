/*
 * Drives the login window through its own widgets and checks what it leaves behind: the dialog's
 * result, the globals LoginStatus, RecorderName, UserAdminRight and UserStockRight, and the
 * message boxes recorded by the fixture. A test adds its users to BasicData first, opens the
 * window, types a name and a password, then reads the globals. LoginStatus tells the outcomes
 * apart: 1 for an accepted login, 2 for a wrong password, 99 when no name was found or the login
 * was cancelled.
 */
#include "ShellWindowTesting.h"

#include "platform/KeyboardLayout.h"
#include "shell/SharedRoutines.h"
#include "shell/frmUserPasswordSave.h"

namespace {

// Despite its name, this is the title checked on the box that reports a right password.
const QString wrongTitle = QStringLiteral("รหัสผ่าน");

QString acceptedMessage(const QString& name)
{
    return QStringLiteral("ผู้บันทึกข้อมูลคือ คุณ") + name + QStringLiteral("  มีรหัสผ่านถูกต้อง    ");
}

// The name is the one from the list, not the text typed: a login as "ADMIN" must still name
// "admin". The blanks around the name are part of the compared text.
QString wrongMessage(const QString& name)
{
    return QStringLiteral("รหัสผ่าน คุณ") + name
        + QStringLiteral("  ไม่ถูกต้อง กรุณากรอกรหัสผ่านอีกครั้งหรือติดต่อผู้ดูแลระบบ");
}

const QString noSelection = QStringLiteral("กรุณาเลือกชื่อผู้ที่ต้องการบันทึกข้อมูล     ");

// The tests count on a user "admin" with the password "admin" and the administrator's right being
// there without adding it.
class LoginTest : public ProgramFolderFixture {
protected:
    // The password is a QVariant so that a user can be stored with NULL in that column; another
    // value is encrypted with the key that passwordKey() gives, so that the window can match it.
    void addUser(const QString& name, const QVariant& password, bool admin = false, bool stock = false)
    {
        sql(QStringLiteral("INSERT INTO BasicData (UserName, UserID, UserRight, AdminRight, StockRight, Password) "
                           "VALUES (?, '123', ?, ?, ?, ?)"),
            {name, admin ? QStringLiteral("ผู้ดูแลระบบ") : QStringLiteral("ผู้ใช้"), admin ? 1 : 0, stock ? 1 : 0,
             password.isNull() ? QVariant() : QVariant(EncryptText(password.toString(), passwordKey()))});
    }

    // Shown with show() rather than run with exec(), so the call returns at once and the test can
    // type. The caller owns the window and can still ask for its result and visibility after it
    // has closed.
    std::unique_ptr<frmUserPasswordSave> open()
    {
        auto w = std::make_unique<frmUserPasswordSave>();
        w->show();
        return w;
    }
};

TEST_F(LoginTest, TypedBeginningIsCompletedAndAcceptedWithTheRightPassword)
{
    MsgResult = QStringLiteral("x");
    auto w = open();
    // The password is right only for the completed name: "adm" itself is no user, so acceptance
    // shows that the completion took place before the lookup.
    typeLogin(w.get(), QStringLiteral("adm"), QStringLiteral("admin"));

    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(LoginStatus, 1);
    EXPECT_EQ(RecorderName.toString(), QStringLiteral("admin"));
    EXPECT_EQ(UserAdminRight.toInt(), 1);
    EXPECT_EQ(UserStockRight, 0);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), acceptedMessage(QStringLiteral("admin")));
    EXPECT_EQ(boxes().calls().last().title, wrongTitle);
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    // The login keeps its answers to itself.
    EXPECT_EQ(MsgResult, QStringLiteral("x"));
}

TEST_F(LoginTest, WrongPasswordKeepsTheWindowOpenForAnotherTry)
{
    auto w = open();
    auto* pass = child<QLineEdit>(w.get(), "txtRiskRecorderPassword");
    // Passwords compare case-sensitively, names do not.
    typeLogin(w.get(), QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));

    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(LoginStatus, 2);
    EXPECT_EQ(UserAdminRight.toInt(), 0);
    EXPECT_TRUE(RecorderName.isNull());
    // The box has to be empty, because the second try types into it without clearing: a leftover
    // "ADMIN" would turn it into "ADMINadmin".
    EXPECT_TRUE(pass->text().isEmpty());
    EXPECT_EQ(boxes().last(), wrongMessage(QStringLiteral("admin")));

    // Only the password is typed again; the name chosen at the first try must still stand.
    QTest::keyClicks(pass, QStringLiteral("admin"));
    QTest::keyClick(pass, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(LoginStatus, 1);
    EXPECT_EQ(RecorderName.toString(), QStringLiteral("admin"));
}

TEST_F(LoginTest, TextThatBeginsNoNameAsksForAName)
{
    auto w = open();
    typeLogin(w.get(), QStringLiteral("zz"), QStringLiteral("admin"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(LoginStatus, 99);
    EXPECT_EQ(UserAdminRight.toInt(), 0);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), noSelection);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("บันทึกชื่อผู้ใช้"));
}

TEST_F(LoginTest, CancelTakesTheNameAsTypedAndRefuses)
{
    auto w = open();
    auto* box = child<QComboBox>(w.get(), "cmbRiskRecorderName");
    // No user has this name, and it is still taken over as it stands: cancelling checks nothing
    // against the table.
    box->setEditText(QStringLiteral("ผู้ใดก็ได้"));
    click(w.get(), "cmdRiskRecordCancle");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(LoginStatus, 99);
    EXPECT_EQ(RecorderName.toString(), QStringLiteral("ผู้ใดก็ได้"));
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(LoginTest, UserWhoseNameBeginsTheNextOneCanLogIn)
{
    // "Aa" is the first list item and begins the second, "Aab".
    addUser(QStringLiteral("Aa"), QStringLiteral("a1"));
    addUser(QStringLiteral("Aab"), QStringLiteral("a2"), false, true);
    {
        auto w = open();
        typeLogin(w.get(), QStringLiteral("aa"), QStringLiteral("a1"));
        EXPECT_EQ(LoginStatus, 1);
        EXPECT_EQ(RecorderName.toString(), QStringLiteral("Aa"));
        EXPECT_EQ(UserAdminRight.toInt(), 0);
    }
    {
        // A beginning that is no whole name still prefers the later item.
        auto w = open();
        // The password "a2" belongs to "Aab" alone, so status 1 already proves which of the
        // matching names was picked.
        typeLogin(w.get(), QStringLiteral("A"), QStringLiteral("a2"));
        EXPECT_EQ(LoginStatus, 1);
        EXPECT_EQ(RecorderName.toString(), QStringLiteral("Aab"));
        EXPECT_EQ(UserStockRight, 1);
    }
}

TEST_F(LoginTest, NullPasswordIsNeverAcceptedAndAVanishedUserIsNoSelection)
{
    addUser(QStringLiteral("nopass"), QVariant());
    auto w = open();
    // An empty entry must not count as equal to a NULL password.
    typeLogin(w.get(), QStringLiteral("nopass"), QString());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(LoginStatus, 2);
    EXPECT_EQ(boxes().last(), wrongMessage(QStringLiteral("nopass")));

    // The row goes while the list still shows it.
    sql(QStringLiteral("DELETE FROM BasicData WHERE UserName = 'nopass'"));
    // Status 99 instead of 2 shows that the user is looked up in the table again at each login,
    // not taken from what the list loaded.
    typeLogin(w.get(), QStringLiteral("nopass"), QStringLiteral("x"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(LoginStatus, 99);
    EXPECT_EQ(boxes().last(), noSelection);
}

TEST_F(LoginTest, NameWithAQuoteIsLookedUpSafely)
{
    addUser(QStringLiteral("O'Neil"), QStringLiteral("on"));
    auto w = open();
    // The quote would end a string literal early if the name were pasted into the SQL text.
    typeLogin(w.get(), QStringLiteral("O'Neil"), QStringLiteral("on"));
    EXPECT_EQ(LoginStatus, 1);
    EXPECT_EQ(RecorderName.toString(), QStringLiteral("O'Neil"));
}

TEST_F(LoginTest, UserBoxAsksForThaiAndPasswordBoxForEnglish)
{
    auto w = open();
    // Focus events reach a widget only in the active window, and the keyboard requests follow from
    // them.
    QApplication::setActiveWindow(w.get());
    child<QComboBox>(w.get(), "cmbRiskRecorderName")->setFocus(Qt::OtherFocusReason);
    child<QLineEdit>(w.get(), "txtRiskRecorderPassword")->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const auto& requests = KeyboardLayout::requests();
    // Opening the window may already have made requests, so just the last two are compared, in the
    // order the boxes got the focus.
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests.at(requests.size() - 2).box, QStringLiteral("cmbRiskRecorderName"));
    EXPECT_EQ(requests.at(requests.size() - 2).language, KeyboardLayout::Thai);
    EXPECT_EQ(requests.last().box, QStringLiteral("txtRiskRecorderPassword"));
    EXPECT_EQ(requests.last().language, KeyboardLayout::English);
}

TEST_F(LoginTest, ListIsEveryUserAscending)
{
    addUser(QStringLiteral("zed"), QStringLiteral("1"));
    addUser(QStringLiteral("Bob"), QStringLiteral("1"));
    auto w = open();
    auto* box = child<QComboBox>(w.get(), "cmbRiskRecorderName");
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // "admin" before "Bob" means that the order ignores case; by character codes the capital B
    // would come first.
    EXPECT_EQ(items, (QStringList{QStringLiteral("admin"), QStringLiteral("Bob"), QStringLiteral("zed")}));
    EXPECT_TRUE(box->currentText().isEmpty());
}

} // namespace
