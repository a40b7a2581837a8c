/*
 * Narrows the shared patient list window to one service unit picked in a combo box. Loading fills
 * the combo and keeps the matching codes; takeUnit turns the chosen row into a stored code and
 * name, which unitFilter and printedUnitName hand back. Moving the combo alone therefore changes
 * neither until takeUnit next succeeds.
 */
#include "elderly/frmCupCheckingDenture.h"
#include "ui_frmCupCheckingDenture.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/UnitPicker.h"

frmCupCheckingDenture::frmCupCheckingDenture(QWidget* parent)
    : PatientListWindow(parent)
    , ui(std::make_unique<Ui::frmCupCheckingDenture>())
{
    ui->setupUi(this);
    enterMovesFocus(ui->cmbCUP);
    // From the unit through the period to the buttons.
    setTabChain({ui->cmbCUP, ui->cmbStartMonth, ui->cmbStartYear, ui->chkDuration, ui->cmbFininshMonth,
                 ui->cmbFinishYear, ui->cmdCheck, ui->cmdExit, ui->SSTabShow});
    setUpControls({ui->cmbStartMonth, ui->cmbStartYear, ui->chkDuration, ui->fraToTime, ui->cmbFininshMonth,
                   ui->cmbFinishYear, ui->cmdCheck, ui->cmdExit, ui->SSTabShow, ui->MSFlexGridShow,
                   ui->MSFlexGridShowInsert, ui->cmdGeneralPrint, ui->cmdExamPrint},
                  true);
    ui->cmbCUP->setFocus(Qt::OtherFocusReason);
}

frmCupCheckingDenture::~frmCupCheckingDenture() = default;

void frmCupCheckingDenture::Form_Load()
{
    PatientListWindow::Form_Load();
    FillCupCombo();
}

void frmCupCheckingDenture::FillCupCombo()
{
    try {
        m_cupCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    } catch (const Db::Error& e) {
        // The window still opens; Check then asks for a unit.
        m_cupCodes.clear();
        // Emptied together with the codes, because takeUnit uses the combo row as the index into
        // m_cupCodes.
        ui->cmbCUP->clear();
        MsgResult = QString::number(Msg::box(QStringLiteral("ไม่สามารถอ่านรายชื่อหน่วยบริการได้\r\n") + e.message(),
                                             Msg::OKOnly | Msg::Critical, QStringLiteral("คำเตือน")));
    }
    // Starts with no row chosen, so takeUnit refuses until the user picks a unit.
    ui->cmbCUP->setCurrentIndex(-1);
}

bool frmCupCheckingDenture::takeUnit()
{
    const int unit = ui->cmbCUP->currentIndex();
    // With three codes, rows 0 to 2 pass; -1, no choice, is refused and the previously taken unit
    // stays.
    if (unit < 0 || unit >= m_cupCodes.size()) {
        refuse(QStringLiteral("กรุณาเลือก CUP ที่ต้องการตรวจสอบข้อมูล            "));
        return false;
    }
    SelectedCupCode = m_cupCodes.at(unit).CupCode;
    m_selectedCupName = ui->cmbCUP->itemText(unit);
    return true;
}

std::optional<QString> frmCupCheckingDenture::unitFilter() const
{
    // The optional returned here holds a value even before a unit is taken; std::nullopt would
    // mean every unit's rows.
    return SelectedCupCode;
}

QString frmCupCheckingDenture::printedUnitName() const
{
    return m_selectedCupName;
}
