#include "viviroz/frmViviroz.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/KeyboardLayout.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "platform/ThaiDate.h"
#include "shell/EnterMovesFocus.h"
#include "shell/KeyKinds.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "ui_frmViviroz.h"
#include "viviroz/ExaminationEntry.h"
#include "viviroz/SealantTab.h"
#include "viviroz/ServicesTab.h"
#include "viviroz/ToothChart.h"
#include "viviroz/TreatmentPlanTab.h"
#include "viviroz/VivirozPictures.h"
#include "viviroz/VivirozRecords.h"
#include "viviroz/VivirozWidgets.h"
#include "viviroz/frmVivirozShared.h"

#include "ui_SealantTab.h"
#include "ui_ServicesTab.h"
#include "ui_TreatmentPlanTab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QSignalBlocker>

using VivirozShared::remember;
using VivirozWidgets::setBackground;

using KeyKinds::isDigitOrBackspace;
using KeyKinds::isEnter;
using KeyKinds::isTyped;
using KeyKinds::typesCharacter;

namespace {
const QString& kWarningTitle = VivirozShared::warningTitle();

QString hintText()
{
    return QStringList{QStringLiteral("เมื่อกดปุ่มแสดงข้อมูลเดิม"), QStringLiteral("ระบบจะแสดงข้อมูลซี่ฟันที่อุดหรือถอนให้ทราบ"),
                       QStringLiteral("หากต้องการลบข้อมูลซี่ใด"), QStringLiteral("ให้กดปุ่มสีแดงท้ายซี่นั้นได้ทันที")}
        .join(QLatin1Char('\n'));
}

void warnDigitsOnly()
{
    remember(Msg::box(ExaminationCheck::wrongDigitWarning(), Msg::OKOnly | Msg::Critical, kWarningTitle));
}

} // namespace


frmViviroz::frmViviroz(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::frmViviroz)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmViviroz"));

    m_sealant = new SealantTab(this, this, ui->tabSealant);
    ui->layoutSealantPage->addWidget(m_sealant);
    m_plan = new TreatmentPlanTab(this, ui->tabPlan);
    ui->layoutPlanPage->addWidget(m_plan);
    m_services = new ServicesTab(this, ui->tabServices);
    ui->layoutServicesPage->addWidget(m_services);
    m_services->setPlanTab(m_plan);

    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    ui->MaskEdBoxTel->setMask(MaskEdBox::phoneMask());
    ui->MaskEdBoxPhoneNumber->setMask(MaskEdBox::phoneMask());
    auto* gender = new QButtonGroup(this);
    gender->addButton(ui->optGender_0, 0);
    gender->addButton(ui->optGender_1, 1);

    ui->Text1->setPlainText(VivirozShared::correctionWarningLines().join(QLatin1Char('\n')));
    // Read-only notes stay out of the keyboard's way.
    ui->Text1->setFocusPolicy(Qt::NoFocus);
    ui->txtHint->setFocusPolicy(Qt::NoFocus);
    ui->txtHint->setPlainText(hintText());
    ui->txtHint->hide();
    ui->fraBlock->hide();
    ui->cmdChange->hide();
    ui->DTPickerBirthDate->setDate(Clock::today());

    buildChart();
    buildMolarMarks();
    ui->fraVivirozChecking7->hide();
    setupFieldHandlers();

    Form_Load();
    // The first stop of the tab order takes the keyboard when the window opens.
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
}

frmViviroz::~frmViviroz()
{
    delete ui;
}

void frmViviroz::buildChart()
{
    auto* grid = ui->gridChart;
    grid->setHorizontalSpacing(2);
    const QString tip = QStringLiteral("กรณีพบทั้งฟันแท้และน้ำนม ให้วินิจฉัยโดยยึดฟันแท้เป็นหลัก โดยให้กรอกเพียงรหัสเดียวเท่านั้น");
    auto numberLabel = [&](int tooth, int row) {
        auto* l = new QLabel(QString::number(tooth), ui->fraChart);
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, row, VivirozWidgets::chartColumn(tooth));
    };
    // Primary teeth outermost, then the permanent numbers, then the boxes.
    for (int tooth : {55, 54, 53, 52, 51, 61, 62, 63, 64, 65})
        numberLabel(tooth, 0);
    for (int tooth : {85, 84, 83, 82, 81, 71, 72, 73, 74, 75})
        numberLabel(tooth, 5);
    for (int tooth : ToothChart::chartOrder()) {
        const bool upper = tooth < 30;
        numberLabel(tooth, upper ? 1 : 4);
        auto* box = new QLineEdit(ui->fraChart);
        box->setObjectName(QStringLiteral("txtToothNumber_%1").arg(tooth));
        box->setMaxLength(1);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(32);
        box->setToolTip(tip);
        if (ToothChart::isFirstMolar(tooth))
            setBackground(box, 255, 128, 128);
        else
            setBackground(box, 255, 255, 192);
        if (tooth % 10 >= 7)
            box->setText(QStringLiteral("8"));
        grid->addWidget(box, upper ? 2 : 3, VivirozWidgets::chartColumn(tooth));
        txtToothNumber[tooth] = box;
        m_toothOf[box] = tooth;
        box->installEventFilter(this);
    }
    // The boxes follow one another in chart order, after the ID box's tab.
    QWidget* previous = ui->cmdChange;
    for (int tooth : ToothChart::chartOrder()) {
        setTabOrder(previous, txtToothNumber.at(tooth));
        previous = txtToothNumber.at(tooth);
    }
}

void frmViviroz::buildMolarMarks()
{
    for (int molar : ToothChart::sealableMolars()) {
        QWidget* frame = ToothChart::isFirstMolar(molar) ? ui->fraVivirozChecking : ui->fraVivirozChecking7;
        auto* cell = new QFrame(frame);
        cell->setObjectName(QStringLiteral("fraMolar_%1").arg(molar));
        cell->setFrameShape(QFrame::StyledPanel);
        auto* grid = new QGridLayout(cell);
        grid->setContentsMargins(2, 2, 2, 2);
        auto picture = [&](const QString& name, const QPixmap& pixmap, Qt::Alignment align) {
            auto* l = new QLabel(cell);
            l->setObjectName(name + QStringLiteral("_%1").arg(molar));
            l->setPixmap(pixmap);
            grid->addWidget(l, 0, 0, align);
            return l;
        };
        Tooth[molar] = picture(QStringLiteral("Tooth"), VivirozPictures::molar(), Qt::AlignCenter);
        toothViviroz[molar] = picture(QStringLiteral("toothViviroz"), VivirozPictures::markedMolar(), Qt::AlignCenter);
        toothCheck[molar] = picture(QStringLiteral("toothCheck"), VivirozPictures::tick(), Qt::AlignRight | Qt::AlignTop);
        toothViviroz[molar]->hide();
        toothCheck[molar]->hide();
        auto* box = new QCheckBox(QString::number(molar), cell);
        box->setObjectName(QStringLiteral("chkTooth_%1").arg(molar));
        grid->addWidget(box, 1, 0, Qt::AlignCenter);
        chkTooth[molar] = box;
        frame->layout()->addWidget(cell);
        connect(box, &QCheckBox::toggled, this, [this, molar] { chkTooth_Click(molar); });
    }
    // After the chart: the molar marks, then the rest of the tab.
    QWidget* previous = txtToothNumber.at(48);
    for (int molar : ToothChart::sealableMolars()) {
        setTabOrder(previous, chkTooth.at(molar));
        previous = chkTooth.at(molar);
    }
    setTabOrder(previous, ui->chkNewViviroz);
    setTabOrder(ui->txtPermanentExtraction, ui->chkTopicalFluoride);
}

void frmViviroz::setupFieldHandlers()
{
    const QList<QWidget*> fields = {
        ui->MaskEdBoxID, ui->txtAge, ui->txtClass, ui->txtName, ui->cmbSchool, ui->MaskEdBoxTel, ui->DTPickerExamDate,
        ui->txtParentName, ui->txtAddress, ui->txtMoo, ui->txtSoi, ui->txtRoad, ui->txtTambon, ui->txtAmphur,
        ui->txtProvince, ui->txtZipCode, ui->MaskEdBoxPhoneNumber, ui->txtArt, ui->txtExamName, ui->txtExamLname,
        ui->txtPermanentFilling, ui->txtPermanentExtraction};
    for (QWidget* w : fields)
        w->installEventFilter(this);

    // Names are typed in Thai; IDs, numbers and codes in English.
    for (QWidget* w : {static_cast<QWidget*>(ui->txtName), static_cast<QWidget*>(ui->cmbSchool),
                       static_cast<QWidget*>(ui->txtParentName), static_cast<QWidget*>(ui->txtSoi),
                       static_cast<QWidget*>(ui->txtRoad), static_cast<QWidget*>(ui->txtTambon),
                       static_cast<QWidget*>(ui->txtAmphur), static_cast<QWidget*>(ui->txtProvince),
                       static_cast<QWidget*>(ui->txtExamName), static_cast<QWidget*>(ui->txtExamLname)})
        m_layoutOf[w] = KeyboardLayout::Thai;
    for (QWidget* w : {static_cast<QWidget*>(ui->MaskEdBoxID), static_cast<QWidget*>(ui->txtAge),
                       static_cast<QWidget*>(ui->txtClass), static_cast<QWidget*>(ui->MaskEdBoxTel),
                       static_cast<QWidget*>(ui->txtAddress), static_cast<QWidget*>(ui->txtMoo),
                       static_cast<QWidget*>(ui->txtZipCode), static_cast<QWidget*>(ui->MaskEdBoxPhoneNumber),
                       static_cast<QWidget*>(ui->txtArt), static_cast<QWidget*>(ui->txtPermanentFilling),
                       static_cast<QWidget*>(ui->txtPermanentExtraction)})
        m_layoutOf[w] = KeyboardLayout::English;
    for (const auto& [tooth, box] : txtToothNumber)
        m_layoutOf[box] = KeyboardLayout::English;

    // Where Enter moves the focus from the plain boxes; the digit boxes,
    // the school and the masked boxes have rules of their own.
    m_enterChain = {{ui->txtName, ui->cmbSchool},
                    {ui->DTPickerExamDate, ui->txtParentName},
                    {ui->txtParentName, ui->txtAddress},
                    {ui->txtAddress, ui->txtMoo},
                    {ui->txtSoi, ui->txtRoad},
                    {ui->txtRoad, ui->txtTambon},
                    {ui->txtTambon, ui->txtAmphur},
                    {ui->txtAmphur, ui->txtProvince},
                    {ui->txtProvince, ui->txtZipCode},
                    {ui->txtExamName, ui->txtExamLname},
                    {ui->txtPermanentFilling, ui->txtPermanentExtraction}};

    connect(ui->MaskEdBoxID, &MaskEdBox::enterPressed, this, &frmViviroz::MaskEdBoxID_KeyPress);
    connect(ui->MaskEdBoxPhoneNumber, &MaskEdBox::enterPressed, this, &frmViviroz::MaskEdBoxPhoneNumber_KeyPress);
    connect(ui->MaskEdBoxTel, &MaskEdBox::enterPressed, this, &frmViviroz::MaskEdBoxTel_KeyPress);
    connect(ui->SSTabViviroz, &QTabWidget::currentChanged, this, &frmViviroz::SSTabViviroz_Click);
    connect(ui->cmdNext, &QPushButton::clicked, this, &frmViviroz::cmdNext_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmViviroz::cmdExit_Click);
    connect(ui->cmdTurn, &QPushButton::clicked, this, &frmViviroz::cmdTurn_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmViviroz::cmdSave_Click);
    connect(ui->cmdChange, &QPushButton::clicked, this, &frmViviroz::cmdChange_Click);
    connect(ui->cmdEdit, &QPushButton::clicked, this, &frmViviroz::cmdEdit_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmViviroz::cmdDelete_Click);
    connect(ui->chkNewViviroz, &QCheckBox::toggled, this, &frmViviroz::chkNewViviroz_Click);
    connect(ui->chkOHI, &QCheckBox::toggled, this, &frmViviroz::chkOHI_Click);
}

// ---------------------------------------------------------------- window

void frmViviroz::Form_Load()
{
    m_state.ReexamMode.clear();
    // A fresh window acts on no child: nothing of an earlier opening may
    // reach a deletion or a save of this one.
    m_state.CurrentPID.clear();
    m_state.PlanPID.clear();
    m_state.ServicePID.clear();
    m_state.CurrentClass.clear();

    LoadSchoolList();
    m_sealant->LoadClinicList();
    m_sealant->LoadDentistList();
    ui->DTPickerExamDate->setDate(Clock::today());
    m_sealant->ui->DTPickerTreatmentDate->setDate(Clock::today());
    ui->cmdSave->setEnabled(true);
    ui->SSTabViviroz->setCurrentIndex(0);
    ui->txtProvince->setText(VivirozRecords().installationProvinceName());
    m_state.LoadedTooth.clear();
    m_loadedPid.clear();
    m_plan->ui->DTPickerServiceDate->setDate(Clock::today());
    m_services->ui->S_DTPickerCompleteCase->setDate(Clock::today());
    m_services->ui->S_DTPickerServiceDate->setDate(Clock::today());
}

void frmViviroz::ClearForm()
{
    const QString idMask = MaskEdBox::citizenIdMask();
    m_state.CurrentPID.clear();
    m_reexamPid.clear();

    VivirozWidgets::clearMaskBox(ui->MaskEdBoxID, idMask);
    VivirozWidgets::clearMaskBox(m_services->ui->S_MaskEdBoxPID, idMask);
    VivirozWidgets::clearMaskBox(m_plan->ui->MaskEdBoxPIDD, idMask);
    VivirozWidgets::clearMaskBox(m_sealant->ui->MaskEdBoxVivirozPID, idMask);
    clearChildControls();

    for (int tooth : ToothChart::planTeeth()) {
        m_plan->chkFilling.at(tooth)->setChecked(false);
        m_services->chkFilling.at(tooth * 10)->setChecked(false);
        m_plan->chkExtraction.at(tooth)->setChecked(false);
        m_services->chkExtraction.at(tooth * 10)->setChecked(false);
        if (ToothChart::isPrimary(tooth)) {
            m_plan->chkPulp.at(tooth)->setChecked(false);
            m_services->chkPulp.at(tooth * 10)->setChecked(false);
        }
        m_plan->cmdHistoryDelete.at(tooth)->hide();
        m_plan->cmdHistoryExtractiionDelete.at(tooth)->hide();
        if (ToothChart::isPrimary(tooth))
            m_plan->cmdHistoryPulpDelete.at(tooth)->hide();
    }
    m_plan->ui->cmdHistoryCompleteCase->hide();
    m_plan->ui->cmdHistoryScaling->hide();

    for (QCheckBox* box : {m_plan->ui->chkScalingService, m_plan->ui->chkCompleteCase, m_plan->ui->CheckFillAll,
                           m_plan->ui->CheckExtractAll, m_plan->ui->chkPulpAll, m_plan->ui->ChkTFluoride,
                           m_plan->ui->chkOralHygiene, m_plan->ui->chkFood, m_plan->ui->chkToothBrush})
        box->setChecked(false);
    m_services->ui->chkPulPotomy->setChecked(false);
    m_services->ui->txtPulpotomy->clear();
    m_services->ui->S_chkScalingService->setChecked(false);
    m_services->ui->S_chkCompleteCase->setChecked(false);
    m_services->ui->S_DTPickerCompleteCase->hide();
    m_plan->formCleared();
    m_services->formCleared();
}

// Tabs 0 to 2 as the clearing routine leaves them, the ID boxes aside.
void frmViviroz::clearChildControls()
{
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxPhoneNumber, MaskEdBox::phoneMask());

    ui->txtName->clear();
    ui->txtAge->clear();
    // Another child's birth date is no default for this one: back to today,
    // which the save refuses until the child's own date is typed.
    ui->DTPickerBirthDate->setDate(Clock::today());
    ui->DTPickerExamDate->setDate(Clock::today());
    ui->optGender_0->group()->setExclusive(false);
    ui->optGender_0->setChecked(false);
    ui->optGender_1->setChecked(false);
    ui->optGender_0->group()->setExclusive(true);
    ui->txtParentName->clear();
    ui->txtAddress->clear();
    ui->txtMoo->clear();
    ui->txtSoi->clear();
    ui->txtRoad->clear();
    for (int molar : ToothChart::sealableMolars()) {
        toothViviroz.at(molar)->hide();
        toothCheck.at(molar)->hide();
        m_sealant->cmdRepair.at(molar)->hide();
    }
    m_sealant->ui->lblPatientName->clear();
    m_sealant->ui->lblWarning->hide();

    for (int tooth : {17, 27, 37, 47})
        txtToothNumber.at(tooth)->setText(QStringLiteral("8"));
    for (int quadrant : {1, 2, 3, 4})
        for (int p = 6; p >= 1; --p)
            txtToothNumber.at(quadrant * 10 + p)->clear();

    ui->chkScaling->setChecked(false);
    ui->txtPermanentFilling->clear();
    ui->txtPermanentExtraction->clear();
    for (int molar : ToothChart::sealableMolars()) {
        chkTooth.at(molar)->setEnabled(true);
        chkTooth.at(molar)->setChecked(false);
    }
    ui->fraVivirozChecking->setEnabled(true);
    m_sealant->ui->fraToothDetail_7->hide();
}

// What a load fills, as a fresh window has it: nothing of the child shown
// before may stay where the next child's row has no value.
void frmViviroz::resetForAnotherChild(const QString& provinceName)
{
    clearChildControls();
    ui->txtClass->setText(QStringLiteral("1"));
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxTel, MaskEdBox::phoneMask());
    ui->txtTambon->clear();
    ui->txtAmphur->clear();
    ui->txtProvince->setText(provinceName);
    ui->txtZipCode->clear();
    for (int tooth : {18, 28, 38, 48})
        txtToothNumber.at(tooth)->setText(QStringLiteral("8"));
    ui->chkTopicalFluoride->setChecked(false);
    ui->chkOHI1->setChecked(false);
    ui->chkOHI2->setChecked(false);
}

void frmViviroz::ClearTreatment()
{
    m_sealant->ClearTreatment();
}

void frmViviroz::cmdNext_Click()
{
    ClearForm();
    ClearTreatment();
    ui->cmdSave->setEnabled(true);
    m_sealant->ui->chkVivirozDetail->setChecked(false);
    for (int molar : {16, 26, 36, 46})
        chkTooth.at(molar)->setEnabled(true);
    m_sealant->ui->fraDentistDetail->hide();
    m_sealant->ui->fraToothDetail->hide();
    m_sealant->ui->fraToothDetail_7->hide();
    m_sealant->ui->lblbl_0->hide();
    m_sealant->ui->lblbl_1->hide();
    m_sealant->ui->txtTotalPay->hide();
    m_sealant->ui->cmdVivirozSave->hide();
    ui->SSTabViviroz->setCurrentIndex(0);
    ui->cmdSave->show();
    m_state.CurrentPID.clear();
    ui->txtClass->setText(QStringLiteral("1"));
}

void frmViviroz::cmdExit_Click()
{
    ui->fraBlock->hide();
    closeWindow();
}

void frmViviroz::closeWindow()
{
    unloadWindow(this);
}

void frmViviroz::SSTabViviroz_Click()
{
    const int tab = ui->SSTabViviroz->currentIndex();
    if (tab == 3)
        m_plan->ui->MaskEdBoxPIDD->setFocus();
    else if (tab == 4)
        m_services->ui->S_MaskEdBoxPID->setFocus();
}

void frmViviroz::selectTab(int index)
{
    ui->SSTabViviroz->setCurrentIndex(index);
}

QString frmViviroz::schoolClassText() const
{
    return ui->txtClass->text();
}

void frmViviroz::showHint()
{
    ui->txtHint->show();
}

void frmViviroz::setGeneralIdText(const QString& idMaskText)
{
    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    ui->MaskEdBoxID->setMaskText(idMaskText);
}

void frmViviroz::LoadSchoolList()
{
    const QStringList schools = VivirozRecords().schoolList();
    if (schools.isEmpty())
        return;
    // Filling the list is not typing: no completion while it is refilled.
    const QSignalBlocker block(ui->cmbSchool);
    ui->cmbSchool->clear();
    ui->cmbSchool->addItems(schools);
    ui->cmbSchool->setCurrentIndex(-1);
    ui->cmbSchool->setEditText(QString());
}

// ---------------------------------------------------------------- events

bool frmViviroz::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        m_focused = watched;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool entered = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        const auto it = m_layoutOf.find(watched);
        if (it != m_layoutOf.end() && entered)
            KeyboardLayout::request(static_cast<QWidget*>(watched), it->second);
        if (watched == ui->txtClass && entered)
            m_gradeOnEntry = ui->txtClass->text();
        break;
    }
    case QEvent::FocusOut: {
        if (m_focused != watched)
            break;
        m_focused = nullptr;
        if (!VivirozWidgets::isLeaving(event))
            break;
        if (const auto it = m_toothOf.find(watched); it != m_toothOf.end())
            txtToothNumber_LostFocus(it->second);
        else if (watched == ui->MaskEdBoxID)
            MaskEdBoxID_LostFocus();
        else if (watched == ui->txtAge)
            txtAge_LostFocus();
        else if (watched == ui->txtClass)
            txtClass_LostFocus();
        else if (watched == ui->DTPickerExamDate)
            DTPickerExamDate_LostFocus();
        else if (watched == ui->txtPermanentFilling)
            txtPermanentFilling_LostFocus();
        else if (watched == ui->txtPermanentExtraction)
            txtPermanentExtraction_LostFocus();
        else if (watched == ui->cmbSchool)
            cmbSchool_LostFocus();
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const auto it = m_toothOf.find(watched); it != m_toothOf.end()) {
            if (isEnter(key)) {
                txtToothNumber_KeyPress(it->second);
                break;
            }
            // A box holds one code: a character typed replaces it, wherever
            // the caret stands, and moves on at once, so that the next key
            // of a fast typist lands in the next box. Keys that type nothing
            // (arrows, Home, End, Shift, Ctrl+A, Backspace) leave the focus
            // where it is, so that a correction stays in its box.
            if (!typesCharacter(key))
                break;
            KeyKinds::typeOver(static_cast<QLineEdit*>(watched), key);
            txtToothNumber_CodeTyped(it->second);
            return true;
        }
        if (fieldKeyPress(static_cast<QWidget*>(watched), key))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmViviroz::fieldKeyPress(QWidget* field, QKeyEvent* e)
{
    const bool enter = isEnter(e);
    const auto moveTo = moveFocusTo;
    if (field == ui->txtAge) {
        if (enter)
            moveTo(ui->txtClass);
        else if (isTyped(e) && !ui->txtAge->text().trimmed().isEmpty() && !isDigitOrBackspace(e))
            warnDigitsOnly();
    } else if (field == ui->txtClass) {
        if (enter)
            moveTo(ui->txtName);
        else if (isTyped(e) && !isDigitOrBackspace(e))
            warnDigitsOnly();
    } else if (field == ui->txtMoo || field == ui->txtZipCode || field == ui->txtArt) {
        auto* box = static_cast<QLineEdit*>(field);
        if (enter) {
            if (!box->text().trimmed().isEmpty())
                moveTo(field == ui->txtMoo ? static_cast<QWidget*>(ui->txtSoi)
                       : field == ui->txtZipCode ? static_cast<QWidget*>(ui->MaskEdBoxPhoneNumber)
                                                 : static_cast<QWidget*>(ui->txtExamName));
        } else if (isTyped(e) && !isDigitOrBackspace(e)) {
            // Refused, as the message says: a letter kept here would be
            // stored as the village number, postcode or licence.
            warnDigitsOnly();
            return true;
        }
    } else if (enter) {
        if (field == ui->cmbSchool) {
            moveTo(ui->MaskEdBoxTel);
            return true;
        }
        if (const auto it = m_enterChain.find(field); it != m_enterChain.end())
            moveTo(it->second);
    }
    return false;
}
