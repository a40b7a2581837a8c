/*
 * Drives the installation form: a chosen province fills the unit list, and recording checks the
 * entries, asks for confirmation and saves one Installation::Row. Codes are found by position,
 * since the entries of the two lists run parallel to m_provinceCodes and m_cupCodes. A province
 * search has to come before recording, because the unit list is filled nowhere else. The event
 * filter starts that search on Enter or when the focus leaves the province box. If a row is
 * already stored, a second question comes before the overwrite, and the main caption and shared
 * codes are then renewed.
 */
#include "shell/frmInitialSetup.h"
#include "ui_frmInitialSetup.h"
#include "shell/WindowRegistry.h"

#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/FileSeparatorGuard.h"
#include "shell/Installation.h"
#include "shell/KeyKinds.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/SharedRoutines.h"
#include "shell/UnitPicker.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace {

const QString warningTitle = QStringLiteral("คำเตือน");
const QString savedTitle = QStringLiteral("บันทึกเริ่มต้น");

// Keeps the answer as text in the shared MsgResult, where each box replaces the one before it, and
// also returns it as a number for the Yes/No branches.
int box(const QString& text, int flags, const QString& title = warningTitle)
{
    const int answer = Msg::box(text, flags, title);
    MsgResult = QString::number(answer);
    return answer;
}

// Tells a focus loss that does not mean the user left the field: another window became active, or
// a popup such as the combo's own list opened. Without this, merely dropping down the province
// list would run the search and refill the units. The cast holds only for focus events, so callers
// test the type first.
bool ignoredFocusOut(QEvent* event)
{
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

QString installedMessage(const QString& unit, const QString& province, bool overwritten)
{
    return QStringLiteral("ท่านติดตั้งโปรแกรมสำหรับการบันทึกข้อมูลในโครงการYorvent \r\n")
        + (overwritten ? QStringLiteral("   สำหรับ CUP ") : QStringLiteral("สำหรับ CUP ")) + unit
        + QStringLiteral(" จังหวัด") + province + QStringLiteral("\r\n  \r\n")
        + QStringLiteral("   ระบบจะสามารถบันทึกข้อมูลที่เกิดขึ้นภายใน CUP ของท่านได้เท่านั้น ");
}

} // namespace

frmInitialSetup::frmInitialSetup(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmInitialSetup>())
{
    ui->setupUi(this);
    // The province box is not in this list, because eventFilter handles its Enter by running the
    // search.
    for (QWidget* field : {ui->txtComputerNo, ui->txtUserName, ui->txtArtNo, ui->txtMain})
        enterMovesFocus(field);
    // The person responsible is named in the first line of every export
    // file, between "||".
    FileSeparatorGuard::guardHeaderName(ui->txtUserName);
    // No key-down half here: completion runs after Delete and Backspace too.
    ui->cmbProvince->setSkipAfterDeletion(false);
    ui->cmbProvince->setProperty("Tag", QStringLiteral("0"));
    ui->cmbCUP->setProperty("Tag", QStringLiteral("0"));
    ui->cmbProvince->installEventFilter(this);
    ui->cmbCUP->installEventFilter(this);
    ui->txtArtNo->installEventFilter(this);
    connect(ui->cmdSearch, &QPushButton::clicked, this, &frmInitialSetup::cmdSearch_Click);
    connect(ui->cmdRecord, &QPushButton::clicked, this, &frmInitialSetup::cmdRecord_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmInitialSetup::cmdExit_Click);
    Form_Load();
}

frmInitialSetup::~frmInitialSetup() = default;

void frmInitialSetup::Form_Load()
{
    adjustSize();
    CenterForm(this);
    FillProvinceCombo();
}

void frmInitialSetup::FillProvinceCombo()
{
    ui->cmbProvince->clear();
    m_provinceCodes.clear();
    // Name and code are added in the same pass, so the entry at index i has its code at
    // m_provinceCodes[i]. Sorting or filtering only one of the two would save the wrong province.
    for (const auto& province : Installation::provinces()) {
        ui->cmbProvince->addItem(province.name);
        m_provinceCodes.append(ServicePointEntry{QString(), province.code});
    }
    ProvinceCodes = m_provinceCodes;
    // A combo box selects its first item when items are added to an empty list; this takes that
    // back so that no province is preselected.
    ui->cmbProvince->setCurrentIndex(-1);
    ui->cmbProvince->setEditText(QString());
}

void frmInitialSetup::FillCupCombo()
{
    // The codes come back in the order of the entries, and cmdRecord_Click indexes them with the
    // combo's current index. SelectedProvinceCode must be set before this call.
    m_cupCodes = UnitPicker::fill(ui->cmbCUP, SelectedProvinceCode);
}

bool frmInitialSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->cmbProvince) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ui->cmbProvince->completeNow();
                cmdSearch_Click();
                // Consuming the key keeps Enter from reaching the dialog, where it could press a
                // default button.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !ignoredFocusOut(event)) {
            cmdSearch_Click();
        }
    } else if (watched == ui->cmbCUP) {
        if (event->type() == QEvent::FocusOut && !ignoredFocusOut(event))
            cmbCUP_LostFocus();
    } else if (watched == ui->txtArtNo && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab, Escape and other keys that type nothing leave the box unchecked.
        if (KeyKinds::typesCharacter(key))
            txtArtNo_KeyPress(key->text(), key->key());
    }
    // The focus and key events handled above, apart from the province's Enter, still go on to
    // their widgets.
    return QDialog::eventFilter(watched, event);
}

// Completes the typed text, then turns the list position into a code: the third province has index
// 2 and takes m_provinceCodes.at(2). Text that matches no entry leaves the earlier province code
// and unit list as they were.
void frmInitialSetup::cmdSearch_Click()
{
    ui->cmbProvince->completeNow();
    const int index = UnitPicker::listIndex(ui->cmbProvince);
    if (index < 0 || index >= m_provinceCodes.size())
        return;
    SelectedProvinceCode = m_provinceCodes.at(index).ProvinceCode;
    FillCupCombo();
    // Leaving the province box again runs the search again, so a unit picked earlier goes back to
    // the first entry.
    ui->cmbCUP->setCurrentIndex(0);
}

// Shows the access code field only for the provincial office entry. This is display only; the code
// itself is compared in cmdRecord_Click.
void frmInitialSetup::cmbCUP_LostFocus()
{
    const bool office = ui->cmbCUP->currentText() == UnitPicker::officeEntryName();
    ui->lblMain->setVisible(office);
    ui->txtMain->setVisible(office);
}

// Runs before the box handles the key, so text() is still the content without the new character.
// With "12" in the box, typing "a" brings the message.
void frmInitialSetup::txtArtNo_KeyPress(const QString& typed, int key)
{
    // The first character of an empty box is taken without a check, and the
    // character is typed in any case.
    if (typed.isEmpty() || ui->txtArtNo->text().trimmed().isEmpty())
        return;
    // These keys can carry control characters as their text, which would fail the digit test
    // below.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace)
        return;
    const QChar c = typed.at(0);
    // Only the ASCII digits pass; a Thai digit brings the message too.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return;
    box(QStringLiteral("กรอกเฉพาะตัวเลขเท่านั้น         "), Msg::OKOnly | Msg::Critical);
}

// The checks run in order, and the first that fails shows its message and returns, so nothing is
// saved until all of them have passed.
void frmInitialSetup::cmdRecord_Click()
{
    if (ui->txtUserName->text().trimmed().isEmpty()) {
        box(QStringLiteral("กรุณากรอกผู้ชื่อผู้รับผิดชอบระดับ CUP          "), Msg::OKOnly | Msg::Information);
        return;
    }
    if (ui->cmbCUP->currentText().trimmed() == UnitPicker::officeEntryName()
        && ui->txtMain->text() != Installation::officeAccessCode()) {
        box(QStringLiteral("รหัสผ่านสำหรับสำนักงานสาธารณสุขจังหวัดไม่ถูกต้อง กรุณากรอกใหม่อีกครั้ง        "),
            Msg::OKOnly | Msg::Critical);
        ui->txtMain->setFocus();
        return;
    }
    if (ui->txtComputerNo->text().trimmed().isEmpty()) {
        box(QStringLiteral("กรุณาเลือกลำดับของเครื่องที่บันทึกข้อมูลใน CUP       "), Msg::OKOnly | Msg::Information);
        return;
    }
    const int sure = box(
        QStringLiteral("โปรดตรวจสอบให้แน่ใจว่า ใน CUP ของท่านกำหนดให้มีคอมพิวเตอร์ที่สามารถบันทึกข้อมูลการเคลือบหลุมร่องฟันกี่เครื่อง      \r\n"
                       "หากมีหลายเครื่อง จะต้องกำหนดลำดับของเครื่องไม่ให้ซ้ำกัน มิฉะนั้นสำนักงานสาธารณสุขจังหวัดจะไม่สามารถจำแนกแหล่ง\r\n"
                       "ที่มาของข้อมูลได้ \r\n"
                       "         หากลำดับเครื่องถูกต้องแล้ว กดปุ่ม Yes หากไม่ถูกต้องกดปุ่ม No เพื่อทำการแก้ไขลำดับเครื่องให้ถูกต้อง "),
        Msg::YesNo | Msg::Information);
    if (sure != Msg::Yes)
        return;

    // Both positions are checked against the code lists before use. Before the first search
    // m_cupCodes is empty, so every unit index is refused here.
    const int provinceIndex = UnitPicker::listIndex(ui->cmbProvince);
    const int cupIndex = ui->cmbCUP->currentIndex();
    if (provinceIndex < 0 || provinceIndex >= m_provinceCodes.size() || cupIndex < 0
        || cupIndex >= m_cupCodes.size()) {
        box(QStringLiteral("กรุณาเลือกจังหวัดและ CUP ที่ต้องการติดตั้งโปรแกรมก่อนการบันทึกข้อมูล !!    "),
            Msg::OKOnly | Msg::Critical);
        return;
    }

    Installation::Row row;
    row.Province_Code = m_provinceCodes.at(provinceIndex).ProvinceCode;
    row.Cup_Code = m_cupCodes.at(cupIndex).CupCode;
    row.Cup_Name = ui->cmbCUP->currentText();
    row.ComputerNumber = ui->txtComputerNo->text().trimmed();
    row.Province_Name = ui->cmbProvince->currentText().trimmed();
    row.UserName = ui->txtUserName->text().trimmed();
    row.UserNo = ui->txtArtNo->text().trimmed();

    // Read before saving, because the question below names the unit and province being replaced
    // and the presence of a row chooses the branch.
    const auto stored = Installation::read();
    if (!stored) {
        Installation::save(row);
        box(installedMessage(ui->cmbCUP->currentText(), ui->cmbProvince->currentText(), false),
            Msg::OKOnly | Msg::Information, savedTitle);
    } else {
        const int change = box(
            QStringLiteral("ขณะนี้โปรแกรมได้ถูกติดตั้งสำหรับ CUP ") + stored->Cup_Name + QStringLiteral(" จังหวัด")
                + stored->Province_Name
                + QStringLiteral("          \r\n"
                                 "หากมีการเปลี่ยนแปลง ข้อมูลที่เกิดจากการบันทึกหลังจากนี้จะเป็นของ CUP ที่มีการเปลี่ยนแปลงครั้งสุดท้ายเท่านั้น  !!! \r\n"
                                 "               กด Yes หากยืนยันที่จะเปลี่ยนแปลงชื่อ CUP\r\n"
                                 "               กด No หากไม่ต้องการเปลี่ยนแปลง"),
            Msg::YesNo | Msg::Critical | Msg::DefaultButton2);
        if (change != Msg::Yes) {
            // Declining clears only the two selections; the name, number and computer fields keep
            // their text and the window stays open.
            ui->cmbProvince->setCurrentIndex(-1);
            ui->cmbProvince->setEditText(QString());
            ui->cmbCUP->setCurrentIndex(-1);
            return;
        }
        Installation::save(row);
        box(installedMessage(ui->cmbCUP->currentText(), ui->cmbProvince->currentText(), true),
            Msg::OKOnly | Msg::Information, savedTitle);
        ApplyInstallation();
    }
    closeWindow();
}

// Takes the values from the stored row, not from the form, so the caption and shared codes match
// what was saved.
void frmInitialSetup::ApplyInstallation()
{
    const auto row = Installation::read();
    if (!row)
        return;
    setMainCaption(Installation::mainCaption(*row));
    ProvinceCode = row->Province_Code;
    CupCode = row->Cup_Code;
}

void frmInitialSetup::cmdExit_Click()
{
    closeWindow();
}

// Closing the subwindow can call reject() again through the dialog's close event. m_closing is set
// first, so that second call goes to QDialog::reject() instead of closing the subwindow once more.
void frmInitialSetup::reject()
{
    if (!m_closing) {
        if (auto* sub = WindowRegistry::subWindowOf(this)) {
            m_closing = true;
            sub->close();
            return;
        }
    }
    QDialog::reject();
}

void frmInitialSetup::closeWindow()
{
    // Set before unloading so that a reject() raised on the way takes the plain dialog path.
    m_closing = true;
    unloadWindow(this);
}
