/*
 * Logs a user in by matching the typed name to the list and checking the password through
 * UserAccounts::checkLogin. The result goes into shared program state: LoginStatus is 1 when
 * accepted, 2 after a wrong password and 99 when no user was found or the login was cancelled. A
 * failed try keeps the dialog open, and only an accepted one sets the rights and ends with
 * accept(). Enter in the name box moves to the password, and Enter there submits.
 */
#include "shell/frmUserPasswordSave.h"
#include "ui_frmUserPasswordSave.h"

#include "platform/KeyboardLayout.h"
#include "platform/MessageBox.h"
#include "shell/ComboTypeAhead.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "shell/UserAccounts.h"

#include <QKeyEvent>

frmUserPasswordSave::frmUserPasswordSave(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmUserPasswordSave>())
{
    ui->setupUi(this);
    // An item equal to the typed name wins before the prefix search, so a
    // name that begins the next one ("Ann" before "Anna") can log in.
    ui->cmbRiskRecorderName->setExactMatchFirst(true);
    ui->cmbRiskRecorderName->installEventFilter(this);
    ui->txtRiskRecorderPassword->installEventFilter(this);
    // The OK button shares its name with the window; Designer renames it.
    QPushButton* okButton = ui->frmUserPasswordSave1;
    okButton->setObjectName(QStringLiteral("frmUserPasswordSave"));
    connect(okButton, &QPushButton::clicked, this, &frmUserPasswordSave::frmUserPasswordSave_Click);
    connect(ui->cmdRiskRecordCancle, &QPushButton::clicked, this, &frmUserPasswordSave::cmdRiskRecordCancle_Click);
    connect(ui->txtRiskRecorderPassword, &QLineEdit::returnPressed, this,
            &frmUserPasswordSave::frmUserPasswordSave_Click);
    Form_Load();
}

frmUserPasswordSave::~frmUserPasswordSave() = default;

void frmUserPasswordSave::Form_Load()
{
    adjustSize();
    CenterForm(this);
    ui->cmbRiskRecorderName->addItems(UserAccounts::namesByName());
    // Filling an empty combo box selects its first item; clearing that makes the user choose a
    // name.
    ui->cmbRiskRecorderName->setCurrentIndex(-1);
    ui->cmbRiskRecorderName->setEditText(QString());
}

bool frmUserPasswordSave::eventFilter(QObject* watched, QEvent* event)
{
    // The keyboard layout follows the focus, Thai for the name and English for the password. The
    // focus event itself is still passed on.
    if (event->type() == QEvent::FocusIn) {
        if (watched == ui->cmbRiskRecorderName)
            cmbRiskRecorderName_GotFocus();
        else if (watched == ui->txtRiskRecorderPassword)
            txtRiskRecorderPassword_GotFocus();
    } else if (event->type() == QEvent::KeyPress && watched == ui->cmbRiskRecorderName) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui->txtRiskRecorderPassword->setFocus();
            // Consumed so that Enter in the name box cannot also press a default button of the
            // dialog before a password is typed.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmUserPasswordSave::cmbRiskRecorderName_GotFocus()
{
    SwitchInputLanguage(ui->cmbRiskRecorderName, KeyboardLayout::Thai);
}

void frmUserPasswordSave::txtRiskRecorderPassword_GotFocus()
{
    SwitchInputLanguage(ui->txtRiskRecorderPassword, KeyboardLayout::English);
}

// Leaves LoginStatus alone; both callers have it at 99 before they come here.
void frmUserPasswordSave::noSelection()
{
    m_answer = QString::number(Msg::box(QStringLiteral("กรุณาเลือกชื่อผู้ที่ต้องการบันทึกข้อมูล     "),
                                        Msg::OKOnly | Msg::Information, QStringLiteral("บันทึกชื่อผู้ใช้")));
    ui->cmbRiskRecorderName->setFocus();
}

void frmUserPasswordSave::frmUserPasswordSave_Click()
{
    ComboTypeAhead* box = ui->cmbRiskRecorderName;
    // While the deletion flag is "1" the text is not completed and is looked up as it stands.
    if (box->deletionFlag() != QLatin1String("1"))
        box->completeNow();
    // Reset before the first possible return, so a failed try does not keep the administrator
    // right of an earlier login.
    LoginStatus = 99;
    UserAdminRight = false;

    const int index = box->findTypeAhead(box->currentText());
    if (index < 0) {
        box->setCurrentIndex(-1);
        noSelection();
        return;
    }
    // From here the list's entry counts, not the typed text: if "Ann" is typed and only "Anna"
    // begins that way, the password is checked for "Anna".
    box->setCurrentIndex(index);
    const QString name = box->itemText(index);

    // Provisional: the two failure branches below replace it with 99 or 2 before their message is
    // shown.
    LoginStatus = 1;
    UserAccounts::User user;
    const auto result = UserAccounts::checkLogin(name, ui->txtRiskRecorderPassword->text(), &user);
    if (result == UserAccounts::LoginResult::NoSuchUser) {
        // The user was removed since the list was filled.
        LoginStatus = 99;
        noSelection();
        return;
    }
    if (result == UserAccounts::LoginResult::WrongPassword) {
        LoginStatus = 2;
        m_answer = QString::number(Msg::box(QStringLiteral("รหัสผ่าน คุณ") + name + QStringLiteral(" ")
                                                + QStringLiteral(" ไม่ถูกต้อง กรุณากรอกรหัสผ่านอีกครั้ง")
                                                + QStringLiteral("หรือติดต่อผู้ดูแลระบบ"),
                                            Msg::OKOnly | Msg::Information, QStringLiteral("รหัสผ่าน")));
        // The chosen name stays, so only the password has to be typed again.
        ui->txtRiskRecorderPassword->clear();
        ui->txtRiskRecorderPassword->setFocus();
        return;
    }
    m_answer = QString::number(Msg::box(QStringLiteral("ผู้บันทึกข้อมูลคือ คุณ") + name + QStringLiteral(" ")
                                            + QStringLiteral(" มีรหัสผ่านถูกต้อง    "),
                                        Msg::OKOnly | Msg::Information, QStringLiteral("รหัสผ่าน")));
    LoginStatus = 1;
    RecorderName = name;
    // Both rights are reduced to 0 or 1. An empty or non-numeric value converts to 0 and grants
    // nothing, while a non-zero number such as 2 or -1 gives 1.
    UserAdminRight = user.AdminRight.toInt() != 0 ? 1 : 0;
    UserStockRight = user.StockRight.toInt() != 0 ? 1 : 0;
    accept();
}

// The name in the box is handed over even on cancel, so callers must go by LoginStatus and not by
// RecorderName.
void frmUserPasswordSave::cmdRiskRecordCancle_Click()
{
    RecorderName = ui->cmbRiskRecorderName->currentText();
    LoginStatus = 99;
    reject();
}
