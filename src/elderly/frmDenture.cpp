#include "elderly/frmDenture.h"
#include "ui_frmDenture.h"

#include "elderly/DentureFieldRules.h"
#include "elderly/DentureKindRules.h"
#include "elderly/DentureToothGrid.h"
#include "elderly/LeaveChecks.h"
#include "platform/Clock.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMdiSubWindow>

using Row = DentureToothCodes::Row;

namespace {

const QString kWarningTitle = QStringLiteral("คำเตือน");

void remember(int answer)
{
    MsgResult = QString::number(answer);
}

} // namespace

frmDenture::frmDenture(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmDenture>())
{
    ui->setupUi(this);
    txtDentureHistory = {ui->txtDentureHistory_0, ui->txtDentureHistory_1};
    txtDentureNeed = {ui->txtDentureNeed_0, ui->txtDentureNeed_1};
    chkDentureType = {ui->chkDentureType_0, ui->chkDentureType_1, ui->chkDentureType_2, ui->chkDentureType_3};
    chkToothPass = {ui->chkToothPass_0, ui->chkToothPass_1, ui->chkToothPass_2, ui->chkToothPass_3};

    m_grid = new DentureToothGrid(ui->fraToothExam);
    ui->layToothGrid->addWidget(m_grid);
    m_grid->setFieldAfterGrid(ui->chkScaling);

    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    // The lists offer their items; the boxes start empty and keep what is
    // typed as it is typed (no completion into an item).
    for (QComboBox* combo : {ui->cmbDisease, ui->cmbBudget, ui->cmbClinicName}) {
        combo->setCurrentIndex(-1);
        combo->setCompleter(nullptr);
    }
    // "หญิง" is reached from "ชาย" with the arrow keys; Enter on either goes
    // on to the name.
    ui->optGender_1->setFocusPolicy(Qt::ClickFocus);

    m_kindRules = new DentureKindRules(chkDentureType, chkToothPass, this);

    setUpTabOrder();
    setUpEnterMoves();
    setUpLeaveChecks();

    connect(ui->MaskEdBoxID, &MaskEdBox::enterPressed, this, &frmDenture::MaskEdBoxID_KeyPress);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmDenture::cmdExit_Click);

    Form_Load();
}

frmDenture::~frmDenture()
{
    // No check may run on fields that are being destroyed.
    delete m_leaving;
}

void frmDenture::setUpTabOrder()
{
    QList<QWidget*> order{ui->MaskEdBoxID,         ui->txtAge,           ui->optGender_0,       ui->optGender_1,
                          ui->txtName,             ui->cmbDisease,       ui->DTPickerExamDate,  ui->txtAddress,
                          ui->txtMoo,              ui->txtSoi,           ui->txtRoad,           ui->txtTambon,
                          ui->txtAmphur,           ui->txtProvince,      ui->txtZipCode,        ui->txtArt,
                          ui->txtExamName,         ui->txtDentureHistory_0, ui->txtDentureHistory_1, ui->txtDuration,
                          ui->txtDentureNeed_0,    ui->txtDentureNeed_1, ui->txtBookNumber,     ui->DTPickerBookDate};
    order += m_grid->boxesInTabOrder();
    order += {ui->chkScaling, ui->txtPermanentFilling, ui->txtPermanentExtraction, ui->chkOralSurgery};
    for (QCheckBox* box : chkDentureType)
        order += box;
    order += {ui->chkAdvise,        ui->cmbBudget,      ui->DTPickerImpressionDate, ui->DTPickerInsertDate,
              ui->txtPermitNo,      ui->txtDentistName, ui->txtCupCodeInsert,       ui->cmbClinicName,
              ui->DTPickerTreatmentDate};
    for (QCheckBox* box : chkToothPass)
        order += box;
    order += {ui->chkInsert, ui->cmdSave, ui->cmdEdit, ui->cmdNext, ui->cmdDelete, ui->cmdExit};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void frmDenture::setUpEnterMoves()
{
    // The tab order is the Enter order, so Enter moves to the next field.
    for (const auto& move : DentureFieldRules::enterTable())
        enterMovesFocus(findChild<QWidget*>(move.from));
    ui->txtDentureNeed_1->installEventFilter(this);
}

void frmDenture::setUpLeaveChecks()
{
    m_leaving = new LeaveChecks(this);
    for (int i = 0; i < 2; ++i) {
        m_leaving->watch(txtDentureHistory[i], [this, i] { txtDentureHistory_LostFocus(i); });
        m_leaving->watch(txtDentureNeed[i], [this, i] { txtDentureNeed_LostFocus(i); });
    }
    m_leaving->watch(ui->txtAge, [this] { txtAge_LostFocus(); });
    m_leaving->watch(ui->txtExamName, [this] { txtExamName_LostFocus(); });
    m_leaving->watch(ui->txtArt, [this] { txtArt_LostFocus(); });
}

// ---------------------------------------------------------------- opening

void frmDenture::Form_Load()
{
    ui->SSTabDenture->setCurrentIndex(0);
    ui->txtCupCodeInsert->setText(CupCode);
    ui->cmbClinicName->setEditText(CupName);
    const QDate today = Clock::today();
    for (BuddhistDateEdit* picker : {ui->DTPickerTreatmentDate, ui->DTPickerBirthDate, ui->DTPickerImpressionDate,
                                     ui->DTPickerInsertDate, ui->DTPickerExamDate})
        picker->setDate(today);
}

void frmDenture::cmdExit_Click()
{
    // Entries not saved are dropped without a question.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmDenture::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window opens with the keyboard in the ID box; set here, once
    // the window is in its frame, so that the frame gives the focus to it.
    if (!m_opened) {
        m_opened = true;
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------- keys

bool frmDenture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->txtDentureNeed_1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtDentureNeed_1_Enter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmDenture::MaskEdBoxID_KeyPress()
{
    moveFocusTo(ui->txtAge);
}

void frmDenture::txtDentureNeed_1_Enter()
{
    // The box's check runs first, as its leaving would run it: a refused
    // code keeps the focus, and the tab, where they are.
    if (!checkDentureCode(txtDentureNeed[1]))
        return;
    // On its way to the first root box the focus passes through whatever
    // the turning tab offers; nothing is left there by the user.
    const LeaveChecks::Paused passing;
    ui->SSTabDenture->setCurrentIndex(1);
    m_grid->focusBox(Row::Root, DentureToothCodes::gridOrder().first());
}

// ---------------------------------------------------------------- field checks

bool frmDenture::checkDentureCode(QLineEdit* box)
{
    if (DentureFieldRules::isDentureCodeOrEmpty(box->text()))
        return true;
    remember(Msg::box(DentureFieldRules::dentureCodeMessage(), Msg::OKOnly | Msg::Information, kWarningTitle));
    box->clear();
    box->setFocus(Qt::OtherFocusReason);
    LeaveChecks::keepInView(box);
    return false;
}

void frmDenture::txtDentureHistory_LostFocus(int index)
{
    checkDentureCode(txtDentureHistory[index]);
}

void frmDenture::txtDentureNeed_LostFocus(int index)
{
    checkDentureCode(txtDentureNeed[index]);
}

void frmDenture::txtAge_LostFocus()
{
    if (DentureFieldRules::isProgrammeAge(ui->txtAge->text()))
        return;
    remember(Msg::box(DentureFieldRules::underAgeMessage(), Msg::OKOnly | Msg::Information, kWarningTitle));
    ui->txtAge->clear();
}

void frmDenture::txtExamName_LostFocus()
{
    ui->txtDentistName->setText(ui->txtExamName->text());
}

void frmDenture::txtArt_LostFocus()
{
    ui->txtPermitNo->setText(ui->txtArt->text());
}
