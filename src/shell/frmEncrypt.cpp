/*
 * Enciphers the citizen IDs of a data file for handing to another office, and deciphers them
 * again, with a key typed by the user. Both directions follow one path: check the input, let
 * CitizenIdEncryption look at the file, ask for confirmation, then do the work and report the
 * result. Database errors are caught at each stage and shown in a box. Details of an enciphering,
 * such as the receiving office, dates and person, travel with the key in a single Run.
 */
#include "shell/frmEncrypt.h"
#include "ui_frmEncrypt.h"

#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/CitizenIdEncryption.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QMdiSubWindow>

namespace {
const QString kWarning = QStringLiteral("คำเตือน");
const QString kEncryptTitle = QStringLiteral("เข้ารหัสข้อมูล");
} // namespace

// The date pickers start on today's date but disabled; ticking the box beside each one enables it.
// Form_Load() is left to the opener.
frmEncrypt::frmEncrypt(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmEncrypt>())
{
    ui->setupUi(this);
    ui->DTPickerSendDate->setDate(Clock::today());
    ui->DTPickerEncryptDate->setDate(Clock::today());
    ui->DTPickerSendDate->setEnabled(false);
    ui->DTPickerEncryptDate->setEnabled(false);
    // Enter moves on to the next field.
    for (QLineEdit* box : {ui->txtPassword, ui->txtDestination, ui->txtBookNo})
        connect(box, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(ui->chkSendDate, &QCheckBox::toggled, this, &frmEncrypt::chkSendDate_Click);
    connect(ui->chkEncryptDate, &QCheckBox::toggled, this, &frmEncrypt::chkEncryptDate_Click);
    connect(ui->cmdEncrypt, &QPushButton::clicked, this, &frmEncrypt::cmdEncrypt_Click);
    connect(ui->cmdDecrypt, &QPushButton::clicked, this, &frmEncrypt::cmdDecrypt_Click);
    connect(ui->cmdPatientHistoryExit, &QPushButton::clicked, this, &frmEncrypt::cmdPatientHistoryExit_Click);
}

frmEncrypt::~frmEncrypt() = default;

// Gives code outside the class the picker itself, since ui is private.
BuddhistDateEdit* frmEncrypt::DTPickerSendDate() const
{
    return ui->DTPickerSendDate;
}

BuddhistDateEdit* frmEncrypt::DTPickerEncryptDate() const
{
    return ui->DTPickerEncryptDate;
}

void frmEncrypt::Form_Load()
{
    CenterForm(this);
    LoadAdministrators();
}

// Offers the administrators as choices but leaves the box blank, so that the first name is not
// taken by default.
void frmEncrypt::LoadAdministrators()
{
    ui->txtEncrypter->addItems(CitizenIdEncryption::administrators(Db::connection(SystemConfigConnection)));
    ui->txtEncrypter->setCurrentIndex(-1);
    ui->txtEncrypter->setEditText(QString());
}

void frmEncrypt::chkSendDate_Click()
{
    ui->DTPickerSendDate->setEnabled(ui->chkSendDate->isChecked());
}

void frmEncrypt::chkEncryptDate_Click()
{
    ui->DTPickerEncryptDate->setEnabled(ui->chkEncryptDate->isChecked());
}

// Shows a box and keeps its answer in MsgResult. The two confirmation questions call Msg::box()
// directly, because they need the answer as a number.
void frmEncrypt::tell(const QString& text, int flags, const QString& title)
{
    MsgResult = QString::number(Msg::box(text, flags, title));
}

// The checks stop at the first missing item, and nothing is enciphered before the confirmation.
// The book number is the one field that may stay empty.
void frmEncrypt::cmdEncrypt_Click()
{
    const int info = Msg::OKOnly | Msg::Information;
    // Trimming serves only this test for blanks. The key is later passed on exactly as typed,
    // since spaces may be part of it.
    if (ui->txtPassword->text().trimmed().isEmpty()) {
        tell(QStringLiteral("กรุณากรอกกุญแจที่ใช้ในการเข้ารหัส (ประกอบด้วยอักขระ 16 ตัวมี ช่องว่างได้)        "), info, kWarning);
        return;
    }
    // A tick is the user's statement that the date is meant; without it, today's preset date could
    // slip in unnoticed.
    if (!ui->chkSendDate->isChecked()) {
        tell(QStringLiteral("กรุณาใส่วันที่ที่หน่วยงานทำหนังสือขอข้อมูล        "), info, kWarning);
        return;
    }
    if (!ui->chkEncryptDate->isChecked()) {
        tell(QStringLiteral("กรุณาใส่วันที่ที่ทำการเข้ารหัสข้อมูล        "), info, kWarning);
        return;
    }
    if (ui->txtDestination->text().trimmed().isEmpty()) {
        tell(QStringLiteral("กรุณากรอกชื่อหน่วยงานที่ขอข้อมูล     "), info, kWarning);
        return;
    }
    if (ui->txtEncrypter->currentText().trimmed().isEmpty()) {
        tell(QStringLiteral("กรุณากรอกชื่อผู้ทำการเข้ารหัสข้อมูล    "), info, kWarning);
        return;
    }
    // Opening comes before the question, so a file that cannot be opened is reported before the
    // user is asked to confirm.
    try {
        CitizenIdEncryption::open();
    } catch (const Db::Error& e) {
        tell(e.message(), Msg::OKOnly | Msg::Critical, kWarning);
        return;
    }

    const int answer = Msg::box(QStringLiteral("ท่านกำลังดำเนินการเข้ารหัสข้อมูล กรุณาจดรหัสที่ใช้ในการเข้ารหัสไว้ในที่ปลอดภัย\r\n"
                                               "      กดปุ่ม OK เพื่อยืนยันการเข้ารหัส\r\n"
                                               "หรือกดปุ่ม Cancel เพื่อยกเลิก"),
                                Msg::OKCancel | Msg::Critical | Msg::DefaultButton2, kEncryptTitle);
    if (answer != Msg::OK) {
        // Cancel here closes the whole window, whereas cancelling in cmdDecrypt_Click() leaves it
        // open.
        cmdPatientHistoryExit_Click();
        return;
    }

    CitizenIdEncryption::Run run;
    run.key = ui->txtPassword->text();
    run.station = ui->txtDestination->text();
    run.bookNo = ui->txtBookNo->text();
    run.sendDate = ui->DTPickerSendDate->date();
    run.encryptDate = ui->DTPickerEncryptDate->date();
    run.encrypter = ui->txtEncrypter->currentText();
    try {
        CitizenIdEncryption::encrypt(run);
    } catch (const Db::Error& e) {
        // The text tells the user that the data are unchanged, so encrypt() must undo its partial
        // work before it throws. The fields keep their contents for another try.
        tell(QStringLiteral("ไม่สามารถเข้ารหัสข้อมูลได้ ข้อมูลยังคงเดิม\r\n") + e.message(), Msg::OKOnly | Msg::Critical,
             kEncryptTitle);
        return;
    }
    // Both messages only after the run is committed.
    tell(QStringLiteral("ระบบได้ทำการเข้ารหัสข้อมูลเป็นที่เรียบร้อยแล้ว"), info, kEncryptTitle);
    tell(QStringLiteral("บันทึกข้อมูลการเข้ารหัสเรียบร้อยแล้ว       "), info, QStringLiteral("บันทึกข้อมูล"));
    // Reached only after success; it also removes the key from the screen.
    ClearEncryptForm();
}

// Needs nothing but the key. The state of the file and the key are tested first, then the user
// confirms, and only then is the file changed.
void frmEncrypt::cmdDecrypt_Click()
{
    const int info = Msg::OKOnly | Msg::Information;
    const QString key = ui->txtPassword->text();
    if (key.trimmed().isEmpty()) {
        tell(QStringLiteral("กรุณากรอกกุญแจที่ใช้ในการเข้ารหัส (ประกอบด้วยอักขระ 16 ตัวมี ช่องว่างได้)        "), info, kWarning);
        return;
    }
    try {
        // Deciphering plain IDs, or with another key, would scramble them.
        switch (CitizenIdEncryption::checkDecrypt(key)) {
        // Covers both a file that was never enciphered and one already deciphered; a second pass
        // would damage plain IDs.
        case CitizenIdEncryption::DecryptCheck::NotEnciphered:
            tell(QStringLiteral("ข้อมูลในไฟล์ %1 ยังไม่ได้เข้ารหัส หรือได้คืนรหัสไปแล้ว จึงไม่สามารถคืนรหัสได้")
                     .arg(CitizenIdEncryption::fileName()),
                 Msg::OKOnly | Msg::Critical, kWarning);
            return;
        // The comparison is with the key of the latest enciphering, as the message says, so an
        // older key is refused too.
        case CitizenIdEncryption::DecryptCheck::WrongKey:
            tell(QStringLiteral("รหัสที่กรอกไม่ตรงกับรหัสที่ใช้ในการเข้ารหัสครั้งล่าสุด"), Msg::OKOnly | Msg::Critical, kWarning);
            return;
        case CitizenIdEncryption::DecryptCheck::Allowed:
            break;
        }
    } catch (const Db::Error& e) {
        tell(e.message(), Msg::OKOnly | Msg::Critical, kWarning);
        return;
    }
    const int answer = Msg::box(QStringLiteral("ท่านกำลังดำเนินการคืนรหัสข้อมูล\r\n"
                                               "      กดปุ่ม OK เพื่อยืนยันการคืนรหัส\r\n"
                                               "หรือกดปุ่ม Cancel เพื่อยกเลิก"),
                                Msg::OKCancel | Msg::Critical | Msg::DefaultButton2, QStringLiteral("คืนรหัสข้อมูล"));
    if (answer != Msg::OK)
        return;
    // A second try block, because the deciphering can fail on its own after the check has passed;
    // the user then gets the message that the data are unchanged.
    try {
        CitizenIdEncryption::decrypt(key, Clock::today());
    } catch (const Db::Error& e) {
        tell(QStringLiteral("ไม่สามารถคืนรหัสข้อมูลได้ ข้อมูลยังคงเดิม\r\n") + e.message(), Msg::OKOnly | Msg::Critical,
             QStringLiteral("คืนรหัสข้อมูล"));
        return;
    }
    tell(QStringLiteral("ระบบได้ทำการคืนรหัสข้อมูลเป็นที่เรียบร้อยแล้ว"), info, QStringLiteral("คืนรหัสข้อมูล"));
    // Only the key was used, so the other fields keep what the user typed.
    ui->txtPassword->clear();
}

void frmEncrypt::ClearEncryptForm()
{
    ui->txtPassword->clear();
    ui->txtDestination->clear();
    // Index -1 alone deselects the entry; the empty edit text also removes a name typed by hand.
    ui->txtEncrypter->setCurrentIndex(-1);
    ui->txtEncrypter->setEditText(QString());
    ui->DTPickerSendDate->setDate(Clock::today());
    ui->DTPickerEncryptDate->setDate(Clock::today());
}

void frmEncrypt::cmdPatientHistoryExit_Click()
{
    unloadWindow(this);
}
