/*
 * Drives the change-password dialog through its own widgets against the program folder's BasicData
 * table, and checks the message boxes shown, the dialog's visibility and the password left in the
 * table. Most tests fill the whole form at once and click OK, while those on name completion and
 * on Enter send real key presses. Answers to message boxes have to be queued before the click or
 * key press that raises them, since the whole exchange runs inside that call. The stored password
 * is deciphered with the program's key before it is compared, except where the raw column itself
 * is the point.
 */
#include "ShellWindowTesting.h"

#include "shell/MDIfrmNewMenu.h"
#include "shell/SharedRoutines.h"
#include "shell/UserAccounts.h"
#include "shell/frmChangePassword.h"

namespace {

// The boxes are compared character by character, so the dots and the three trailing spaces are
// part of the expected text.
const QString wrongCurrent = QStringLiteral("รหัสผ่านปัจจุบันไม่ถูกต้อง กรุณากรอกรหัสผ่านเดิมอีกครั้ง...   ");
const QString mismatch = QStringLiteral("ท่านยืนยันรหัสผ่านไม่ตรงกับรหัสผ่านใหม่ กรุณากรอกใหม่อีกครั้ง");

class ChangePasswordTest : public ProgramFolderFixture {
protected:
    // The caller owns the dialog. It is shown at once because the tests later read isVisible() to
    // tell a finished change from a refused one.
    std::unique_ptr<frmChangePassword> open()
    {
        auto w = std::make_unique<frmChangePassword>();
        w->show();
        return w;
    }

    // Fills the four fields directly, replacing what an earlier attempt left there, and clicks OK.
    // The same open dialog can therefore be used for several attempts in a row.
    static void type(QWidget* w, const QString& user, const QString& current, const QString& fresh,
                     const QString& again)
    {
        child<QComboBox>(w, "cmbRiskRecorderName")->setEditText(user);
        child<QLineEdit>(w, "txtPassword0")->setText(current);
        child<QLineEdit>(w, "txtPassword1")->setText(fresh);
        child<QLineEdit>(w, "txtPassword2")->setText(again);
        click(w, "cmdChangePasswordOK");
    }

    // The name is bound as a parameter, so one with an apostrophe, such as O'Hara, can be looked
    // up too.
    QString storedPassword(const QString& user)
    {
        return DecryptText(
            value(QStringLiteral("SELECT Password FROM BasicData WHERE UserName = ?"), {user}).toString(),
            passwordKey());
    }
};

TEST_F(ChangePasswordTest, ChangeIsConfirmedStoredEncipheredAndUsedByTheLogin)
{
    // The main window has to exist before the dialog opens, as its status panel is what shows the
    // dialog's title.
    MDIfrmNewMenu main;
    auto w = open();
    EXPECT_EQ(main.statusPanel(3), QStringLiteral("เปลี่ยนรหัสผ่าน"));
    boxes().queue(Msg::OK);
    type(w.get(), QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("n3w"), QStringLiteral("n3w"));

    // The confirmation comes first, then the notice of success. This is an ASSERT because the
    // lines below index into the list.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().calls().at(0).prompt,
              QStringLiteral("ท่านกำลังดำเนินการเปลี่ยนรหัสผ่านเพื่อเข้าสู่ระบบ กรุณาจดรหัสผ่านไว้ในที่ปลอดภัย\r\n"
                             "      กดปุ่ม OK เพื่อยืนยันการเปลี่ยนแปลงรหัสผ่าน\r\n"
                             "หรือกดปุ่ม Cancel เพื่อยกเลิกการเปลี่ยนแปลง"));
    // DefaultButton2 makes Cancel the default, so a bare Enter does not change the password.
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::OKCancel | Msg::Critical | Msg::DefaultButton2);
    EXPECT_EQ(boxes().last(), QStringLiteral("เปลี่ยนแปลงรหัสผ่านสำหรับคุณadminเรียบร้อยแล้ว"));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("เปลี่ยนรหัสผ่าน"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(storedPassword(QStringLiteral("admin")), QStringLiteral("n3w"));
    // Read without deciphering: the column itself must not hold the typed text.
    EXPECT_NE(value(QStringLiteral("SELECT Password FROM BasicData")).toString(), QStringLiteral("n3w"));
    EXPECT_EQ(UserAccounts::checkLogin(QStringLiteral("admin"), QStringLiteral("n3w")),
              UserAccounts::LoginResult::Accepted);
    EXPECT_EQ(UserAccounts::checkLogin(QStringLiteral("admin"), QStringLiteral("admin")),
              UserAccounts::LoginResult::WrongPassword);
}

TEST_F(ChangePasswordTest, UnknownNameAndWrongPasswordGetTheSameMessage)
{
    auto w = open();
    type(w.get(), QStringLiteral("nobody"), QStringLiteral("admin"), QStringLiteral("a"), QStringLiteral("a"));
    // The first attempt had an unknown name, this one has a known name with a wrong password. The
    // equal messages do not tell the user which of the two was wrong.
    type(w.get(), QStringLiteral("admin"), QStringLiteral("wrong"), QStringLiteral("a"), QStringLiteral("a"));
    EXPECT_EQ(boxes().prompts(), (QStringList{wrongCurrent, wrongCurrent}));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(MsgResult, QStringLiteral("1"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(storedPassword(QStringLiteral("admin")), QStringLiteral("admin"));
}

TEST_F(ChangePasswordTest, QuotesInNameAndPasswordsAreSafe)
{
    sql(QStringLiteral("INSERT INTO BasicData (UserName, Password) VALUES (?, ?)"),
        {QStringLiteral("O'Hara"), EncryptText(QStringLiteral("ab'c"), passwordKey())});
    auto w = open();
    // Passwords compare with their case.
    type(w.get(), QStringLiteral("O'Hara"), QStringLiteral("AB'C"), QStringLiteral("x"), QStringLiteral("x"));
    EXPECT_EQ(boxes().last(), wrongCurrent);
    EXPECT_EQ(storedPassword(QStringLiteral("O'Hara")), QStringLiteral("ab'c"));

    boxes().queue(Msg::OK);
    // The name is found without regard to case, o'hara matching O'Hara, although the password just
    // before was refused for its case alone.
    type(w.get(), QStringLiteral("o'hara"), QStringLiteral("ab'c"), QStringLiteral("q'"), QStringLiteral("q'"));
    EXPECT_EQ(storedPassword(QStringLiteral("O'Hara")), QStringLiteral("q'"));
    // The notice carries the name as stored, not as typed.
    EXPECT_EQ(boxes().last(), QStringLiteral("เปลี่ยนแปลงรหัสผ่านสำหรับคุณO'Haraเรียบร้อยแล้ว"));
}

TEST_F(ChangePasswordTest, CipherFoundWithoutRegardToCaseIsCheckedAgainExactly)
{
    // "0" enciphers to "u"; a stored "U" is found by the look-up but is
    // another password.
    ASSERT_EQ(EncryptText(QStringLiteral("0"), passwordKey()), QStringLiteral("u"));
    // The U goes in as raw cipher text, not through EncryptText. Typing 0 gives u, which matches U
    // in the look-up and is then refused by the exact comparison.
    sql(QStringLiteral("INSERT INTO BasicData (UserName, Password) VALUES ('case', 'U')"));
    auto w = open();
    type(w.get(), QStringLiteral("case"), QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("x"));
    // This text differs from wrongCurrent, which shows that the look-up did find the row and the
    // second check refused it.
    EXPECT_EQ(boxes().last(), QStringLiteral("ท่านกรอกรหัสผ่านปัจจุบันไม่ถูกต้อง กรุณากรอกใหม่"));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("DC"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(child<QLineEdit>(w.get(), "txtPassword0")->text().isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT Password FROM BasicData WHERE UserName = 'case'")).toString(),
              QStringLiteral("U"));
}

TEST_F(ChangePasswordTest, MismatchEmptiesTheNewBoxesAndCancelChangesNothing)
{
    auto w = open();
    type(w.get(), QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("a1"), QStringLiteral("a2"));
    EXPECT_EQ(boxes().last(), mismatch);
    EXPECT_TRUE(child<QLineEdit>(w.get(), "txtPassword1")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(w.get(), "txtPassword2")->text().isEmpty());
    EXPECT_TRUE(w->isVisible());

    // One Enter answers Cancel, the default: the password stays.
    type(w.get(), QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("a1"), QStringLiteral("a1"));
    // Cancel closes the dialog, whereas a mismatch leaves it open for another try.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(storedPassword(QStringLiteral("admin")), QStringLiteral("admin"));
}

TEST_F(ChangePasswordTest, NameBoxCompletesEvenAfterBackspace)
{
    sql(QStringLiteral("INSERT INTO BasicData (UserName, Password) VALUES ('somsak', '')"));
    auto w = open();
    auto* box = child<QComboBox>(w.get(), "cmbRiskRecorderName");
    // Sent as key presses, because completion is meant to follow typing: so becomes somsak.
    QTest::keyClicks(box, QStringLiteral("so"));
    EXPECT_EQ(box->currentText(), QStringLiteral("somsak"));
    // Whatever the key removes, the start that remains still matches somsak and is completed
    // again.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->currentText(), QStringLiteral("somsak"));
}

} // namespace

namespace {

TEST_F(ChangePasswordTest, EnterMovesFromFieldToFieldAndPressesTheButton)
{
    auto w = open();
    QApplication::setActiveWindow(w.get());
    // Without an active window QApplication::focusWidget() returns null, and the key presses below
    // would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Keys go where the keyboard sends them: to the widget with the focus.
    auto typeAndEnter = [](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    auto* name = child<QComboBox>(w.get(), "cmbRiskRecorderName");
    name->setFocus(Qt::OtherFocusReason);
    typeAndEnter(QStringLiteral("ad")); // completed to "admin"
    // Each focus check is an ASSERT, since the next text would otherwise be typed into the wrong
    // field.
    ASSERT_EQ(QApplication::focusWidget(), child<QLineEdit>(w.get(), "txtPassword0"));
    EXPECT_EQ(name->currentText(), QStringLiteral("admin"));
    typeAndEnter(QStringLiteral("admin"));
    ASSERT_EQ(QApplication::focusWidget(), child<QLineEdit>(w.get(), "txtPassword1"));
    typeAndEnter(QStringLiteral("n3w"));
    ASSERT_EQ(QApplication::focusWidget(), child<QLineEdit>(w.get(), "txtPassword2"));
    typeAndEnter(QStringLiteral("n3w"));
    ASSERT_EQ(QApplication::focusWidget(), child<QPushButton>(w.get(), "cmdChangePasswordOK"));
    // Enter in the last field only moved the focus to the button. Nothing has been submitted until
    // the next Return presses it.
    EXPECT_TRUE(boxes().calls().isEmpty());
    boxes().queue(Msg::OK);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(boxes().last(), QStringLiteral("เปลี่ยนแปลงรหัสผ่านสำหรับคุณadminเรียบร้อยแล้ว"));
    EXPECT_EQ(storedPassword(QStringLiteral("admin")), QStringLiteral("n3w"));
}

} // namespace
