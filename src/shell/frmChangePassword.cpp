/*
 * Replaces the password of a user picked by name, once the current password has been proved. The
 * OK button runs a chain of checks: look-up by name and enciphered password, exact comparison of
 * the deciphered password, equality of the two new entries, and a confirmation. Only then is the
 * new cipher written to the row found at the start, and the window closes. Cancel closes it
 * without writing.
 */
#include "shell/frmChangePassword.h"
#include "ui_frmChangePassword.h"

#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "shell/UserAccounts.h"

#include <QMdiSubWindow>

frmChangePassword::frmChangePassword(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmChangePassword>())
{
    ui->setupUi(this);
    // The casts give the list one element type; a combo box and line edits side by side would
    // leave the loop's type undeducible.
    for (QWidget* field : {static_cast<QWidget*>(ui->cmbRiskRecorderName), static_cast<QWidget*>(ui->txtPassword0),
                           static_cast<QWidget*>(ui->txtPassword1),
                           static_cast<QWidget*>(ui->txtPassword2)})
        enterMovesFocus(field);
    // No key-down half here: completion runs after Delete and Backspace too.
    ui->cmbRiskRecorderName->setSkipAfterDeletion(false);
    connect(ui->cmdChangePasswordOK, &QPushButton::clicked, this, &frmChangePassword::cmdChangePasswordOK_Click);
    connect(ui->cmdChangePasswordCancel, &QPushButton::clicked, this,
            &frmChangePassword::cmdChangePasswordCancel_Click);
    Form_Load();
}

frmChangePassword::~frmChangePassword() = default;

void frmChangePassword::Form_Load()
{
    adjustSize();
    CenterForm(this);
    setMainStatusPanel(3, windowTitle());
    LoadUserNames();
}

void frmChangePassword::LoadUserNames()
{
    ui->cmbRiskRecorderName->addItems(UserAccounts::namesInTableOrder());
    // Filling an empty combo box selects its first entry. Index -1 and an empty text undo that, so
    // the user has to choose a name instead of starting with the first account.
    ui->cmbRiskRecorderName->setCurrentIndex(-1);
    ui->cmbRiskRecorderName->setEditText(QString());
}

void frmChangePassword::closeWindow()
{
    unloadWindow(this);
}

void frmChangePassword::cmdChangePasswordOK_Click()
{
    const QString current = ui->txtPassword0->text();
    const auto user =
        UserAccounts::findByNameAndCipher(ui->cmbRiskRecorderName->currentText(), EncryptText(current, passwordKey()));
    if (!user) {
        // One message covers both an unknown name and a password that does not match, since the
        // look-up tests the two together.
        MsgResult = QString::number(
            Msg::box(QStringLiteral("รหัสผ่านปัจจุบันไม่ถูกต้อง กรุณากรอกรหัสผ่านเดิมอีกครั้ง...   "),
                     Msg::OKOnly | Msg::Information, QStringLiteral("คำเตือน")));
        return;
    }
    // The look-up compares without regard to case; the password does not.
    if (DecryptText(user->Password.toString(), passwordKey()) != current) {
        // Reached when the ciphers match apart from letter case: a stored "aB" is found by "ab",
        // yet the two decipher to different passwords.
        Msg::box(QStringLiteral("ท่านกรอกรหัสผ่านปัจจุบันไม่ถูกต้อง กรุณากรอกใหม่"), Msg::OKOnly | Msg::Critical,
                 QStringLiteral("DC"));
        ui->txtPassword0->clear();
        return;
    }
    if (ui->txtPassword1->text() != ui->txtPassword2->text()) {
        Msg::box(QStringLiteral("ท่านยืนยันรหัสผ่านไม่ตรงกับรหัสผ่านใหม่ กรุณากรอกใหม่อีกครั้ง"),
                 Msg::OKOnly | Msg::Critical, QStringLiteral("DC"));
        ui->txtPassword1->clear();
        ui->txtPassword2->clear();
        ui->txtPassword1->setFocus();
        return;
    }
    const int answer = Msg::box(
        QStringLiteral("ท่านกำลังดำเนินการเปลี่ยนรหัสผ่านเพื่อเข้าสู่ระบบ กรุณาจดรหัสผ่านไว้ในที่ปลอดภัย\r\n"
                       "      กดปุ่ม OK เพื่อยืนยันการเปลี่ยนแปลงรหัสผ่าน\r\n"
                       "หรือกดปุ่ม Cancel เพื่อยกเลิกการเปลี่ยนแปลง"),
        Msg::OKCancel | Msg::Critical | Msg::DefaultButton2, QStringLiteral("เปลี่ยนรหัสผ่าน"));
    // Declining ends the whole operation and closes the window, unlike the failed checks above,
    // which leave it open for another try.
    if (answer != Msg::OK) {
        closeWindow();
        return;
    }
    ui->txtHideEncrypt->setText(EncryptText(ui->txtPassword1->text(), passwordKey()));
    // The row is addressed by its rowid from the look-up, so the write hits the account whose
    // password was proved, whatever the name box holds.
    UserAccounts::setPassword(user->rowid, ui->txtHideEncrypt->text());
    MsgResult = QString::number(Msg::box(QStringLiteral("เปลี่ยนแปลงรหัสผ่านสำหรับคุณ") + user->UserName.toString()
                                             + QStringLiteral("เรียบร้อยแล้ว"),
                                         Msg::OKOnly | Msg::Information, QStringLiteral("เปลี่ยนรหัสผ่าน")));
    closeWindow();
}

void frmChangePassword::cmdChangePasswordCancel_Click()
{
    closeWindow();
}
