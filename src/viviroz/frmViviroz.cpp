/*
 * Builds the examination window and handles its start-up, clearing, focus and tab changes. The
 * general pages are this class's own, while the sealant, plan and services pages are separate tab
 * objects whose controls it resets directly. m_fields and m_chart do the field and chart work, and
 * m_state holds the IDs of the child being worked on, which must be emptied whenever the form is.
 * The constructor creates the tabs and chart first, then connects handlers, and only then calls
 * Form_Load, which relies on all of them.
 */
#include "viviroz/frmViviroz.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/KeyboardLayout.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "platform/ThaiDate.h"
#include "shell/EnterMovesFocus.h"
#include "shell/FileSeparatorGuard.h"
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

namespace {
const QString& kWarningTitle = VivirozShared::warningTitle();

QString hintText()
{
    return QStringList{QStringLiteral("เมื่อกดปุ่มแสดงข้อมูลเดิม"), QStringLiteral("ระบบจะแสดงข้อมูลซี่ฟันที่อุดหรือถอนให้ทราบ"),
                       QStringLiteral("หากต้องการลบข้อมูลซี่ใด"), QStringLiteral("ให้กดปุ่มสีแดงท้ายซี่นั้นได้ทันที")}
        .join(QLatin1Char('\n'));
}

} // namespace


// The order matters: setupFieldHandlers walks the tooth boxes that buildChart makes, the separator
// guard comes after the controls are built, and Form_Load fills controls on all three tab objects.
frmViviroz::frmViviroz(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::frmViviroz)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmViviroz"));
    m_fields.bind(ui);

    m_sealant = new SealantTab(this, this, ui->tabSealant);
    ui->layoutSealantPage->addWidget(m_sealant);
    m_plan = new TreatmentPlanTab(this, ui->tabPlan);
    ui->layoutPlanPage->addWidget(m_plan);
    m_services = new ServicesTab(this, ui->tabServices);
    ui->layoutServicesPage->addWidget(m_services);
    // The services tab works with the plan tab, so the link is made once both exist.
    m_services->setPlanTab(m_plan);

    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    ui->MaskEdBoxTel->setMask(MaskEdBox::phoneMask());
    ui->MaskEdBoxPhoneNumber->setMask(MaskEdBox::phoneMask());
    // The group makes the two choices exclusive and gives them the numbers 0 and 1.
    auto* gender = new QButtonGroup(this);
    gender->addButton(ui->optGender_0, 0);
    gender->addButton(ui->optGender_1, 1);
    // A new pupil's gender is chosen anew: Tab lands on "ชาย" while none is chosen.
    setGroupEntry(ui->optGender_0);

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
    // The grade-3 notice stands in the molar frame's place, at its width.
    VivirozWidgets::wrapAtWidth(ui->lblBlock, ui->fraVivirozChecking->sizeHint().width());
    // With the maximum equal to the minimum, the label can no longer change its width and its line
    // breaks stay put.
    ui->lblBlock->setMaximumWidth(ui->lblBlock->minimumWidth());
    setupFieldHandlers();

    // What is typed here goes into the exchange files: no field separator.
    FileSeparatorGuard::guardAll(this);
    Form_Load();
    // The first stop of the tab order takes the keyboard when the window opens.
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
}

frmViviroz::~frmViviroz()
{
    // Frees only the generated structure of pointers. The widgets belong to this window through
    // Qt's parent ownership and are deleted by the base class afterwards, so ui must not be used
    // from then on.
    delete ui;
}

void frmViviroz::buildChart()
{
    // The boxes follow one another in chart order, after the ID box's tab.
    m_chart.offersReexam = true;
    // The re-examination option above has to be set before the boxes are built. cmdChange is
    // passed so that the tab chain continues from the last box to it.
    m_chart.buildBoxes(ui->fraChart, ui->gridChart, this, ui->cmdChange);
    ExaminationChart::buildLegend(ui->fraLegend);
}

void frmViviroz::buildMolarMarks()
{
    // First molars go into one frame and the remaining sealable molars into the other. The cell
    // has to be built before the connection, which looks up the tick box that the cell brings.
    for (int molar : ToothChart::sealableMolars()) {
        QWidget* frame = ToothChart::isFirstMolar(molar) ? ui->fraVivirozChecking : ui->fraVivirozChecking7;
        frame->layout()->addWidget(m_chart.buildMolarCell(molar, molar, frame));
        connect(chkTooth.at(molar), &QCheckBox::toggled, this, [this, molar] { chkTooth_Click(molar); });
    }
    // After the chart: the molar marks, then the rest of the tab.
    m_chart.chainMolarBoxes(ToothChart::sealableMolars(), ui->chkNewViviroz);
    setTabOrder(ui->txtPermanentExtraction, ui->chkTopicalFluoride);
}

void frmViviroz::setupFieldHandlers()
{
    QList<QWidget*> fields = m_fields.watchedFields();
    fields << ui->MaskEdBoxTel << ui->MaskEdBoxPhoneNumber << ui->txtExamLname;
    // Installing the filter sends these controls' events through eventFilter, which handles
    // keyboard layout and field routing. A new field that needs either has to be watched here or
    // by its builder.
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
    // The tooth boxes exist only after buildChart. The map made here is read in eventFilter each
    // time a control takes the focus; a control without an entry leaves the layout alone.
    for (const auto& [tooth, box] : txtToothNumber)
        m_layoutOf[box] = KeyboardLayout::English;

    // Enter moves on and still reaches the field it was pressed in.
    m_fields.enterConsumed = false;
    // Each handler runs when the focus leaves its field, which m_fields notices from the events
    // that eventFilter routes to it. The tooth boxes share one handler and are told apart by
    // number.
    m_fields.onToothLeave([this](int tooth) { txtToothNumber_LostFocus(tooth); });
    m_fields.onLeave(ui->MaskEdBoxID, [this] { MaskEdBoxID_LostFocus(); });
    m_fields.onLeave(ui->txtAge, [this] { txtAge_LostFocus(); });
    m_fields.onLeave(ui->txtClass, [this] { txtClass_LostFocus(); });
    m_fields.onLeave(ui->DTPickerExamDate, [this] { DTPickerExamDate_LostFocus(); });
    m_fields.onLeave(ui->txtPermanentFilling, [this] { txtPermanentFilling_LostFocus(); });
    m_fields.onLeave(ui->txtPermanentExtraction, [this] { txtPermanentExtraction_LostFocus(); });
    m_fields.onLeave(ui->cmbSchool, [this] { cmbSchool_LostFocus(); });

    connect(ui->MaskEdBoxID, &MaskEdBox::enterPressed, this, &frmViviroz::MaskEdBoxID_KeyPress);
    connect(ui->MaskEdBoxPhoneNumber, &MaskEdBox::enterPressed, this, &frmViviroz::MaskEdBoxPhoneNumber_KeyPress);
    connect(ui->MaskEdBoxTel, &MaskEdBox::enterPressed, this, &frmViviroz::MaskEdBoxTel_KeyPress);
    // currentChanged also fires when code switches the tab, so selectTab and the clearing methods
    // pass through SSTabViviroz_Click too, but only if the index really changes.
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
    // Re-examination mode is switched off together with the IDs below, so it cannot carry over
    // into a window that holds no child.
    m_state.ReexamMode.clear();
    // A fresh window acts on no child: nothing of an earlier opening may
    // reach a deletion or a save of this one.
    m_state.CurrentPID.clear();
    m_state.PlanPID.clear();
    m_state.ServicePID.clear();
    m_state.CurrentClass.clear();

    // The lists are filled before the dates and the province are set. The school list leaves its
    // box empty, so no school is preset for a new child.
    LoadSchoolList();
    m_sealant->LoadClinicList();
    m_sealant->LoadDentistList();
    ui->DTPickerExamDate->setDate(Clock::today());
    m_sealant->ui->DTPickerTreatmentDate->setDate(Clock::today());
    ui->cmdSave->setEnabled(true);
    VivirozWidgets::showInPlaceOf(ui->cmdSave, ui->cmdEdit);
    ui->SSTabViviroz->setCurrentIndex(0);
    ui->txtProvince->setText(VivirozRecords().installationProvinceName());
    // These describe the chart last loaded. Nothing is loaded yet, so codes or an ID left here
    // would belong to no child on screen.
    m_state.LoadedTooth.clear();
    m_loadedPid.clear();
    m_plan->ui->DTPickerServiceDate->setDate(Clock::today());
    m_services->ui->S_DTPickerCompleteCase->setDate(Clock::today());
    m_services->ui->S_DTPickerServiceDate->setDate(Clock::today());
}

// Empties the child's data on all pages and forgets the IDs held for it. Grade, second telephone
// number and the area part of the address stay, as they often suit the next child;
// resetForAnotherChild clears those too.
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
        // The services tab keys its boxes by tooth number times ten, the plan tab by the plain
        // number: tooth 16 is 16 there and 160 here. Mixing the two up would make at fail.
        m_services->chkFilling.at(tooth * 10)->setChecked(false);
        m_plan->chkExtraction.at(tooth)->setChecked(false);
        m_services->chkExtraction.at(tooth * 10)->setChecked(false);
        // Pulp boxes exist for primary teeth only, so the check keeps at from being asked for a
        // permanent tooth.
        if (ToothChart::isPrimary(tooth)) {
            m_plan->chkPulp.at(tooth)->setChecked(false);
            m_services->chkPulp.at(tooth * 10)->setChecked(false);
        }
        // These buttons delete stored history entries of the child shown, so they must not remain
        // once that child has been cleared.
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
    // Called last, when the boxes of both tabs are already empty, so each tab finishes its own
    // clearing from that state.
    m_plan->formCleared();
    m_services->formCleared();
}

// Tabs 0 to 2 as the clearing routine leaves them, the ID boxes aside.
void frmViviroz::clearChildControls()
{
    // The ID boxes are left out because resetForAnotherChild uses this method as well, while a
    // load is under way for the ID that was typed.
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxPhoneNumber, MaskEdBox::phoneMask());

    ui->txtName->clear();
    ui->txtAge->clear();
    // Another child's birth date is no default for this one: back to today,
    // which the save refuses until the child's own date is typed.
    ui->DTPickerBirthDate->setDate(Clock::today());
    ui->DTPickerExamDate->setDate(Clock::today());
    m_fields.clearGender();
    ui->txtParentName->clear();
    ui->txtAddress->clear();
    ui->txtMoo->clear();
    ui->txtSoi->clear();
    ui->txtRoad->clear();
    // The sealant tab's repair buttons go together with the marks on this page, since both
    // describe the same molar of the same child.
    for (int molar : ToothChart::sealableMolars()) {
        toothViviroz.at(molar)->hide();
        toothCheck.at(molar)->hide();
        m_sealant->cmdRepair.at(molar)->hide();
    }
    m_sealant->ui->lblPatientName->clear();
    m_sealant->ui->lblWarning->hide();

    m_chart.clearCodes();

    ui->chkScaling->setChecked(false);
    ui->txtPermanentFilling->clear();
    ui->txtPermanentExtraction->clear();
    for (int molar : ToothChart::sealableMolars()) {
        chkTooth.at(molar)->setEnabled(true);
        // Unticking a molar that was ticked emits toggled and so runs chkTooth_Click for it.
        chkTooth.at(molar)->setChecked(false);
    }
    // The frame is enabled as a whole too, because a box inside a disabled frame stays disabled
    // whatever its own setting.
    ui->fraVivirozChecking->setEnabled(true);
    m_sealant->ui->fraToothDetail_7->hide();
}

// What a load fills, as a fresh window has it: nothing of the child shown
// before may stay where the next child's row has no value.
void frmViviroz::resetForAnotherChild(const QString& provinceName)
{
    // The shared clearing keeps grade, second telephone number, tambon, amphur, province and zip
    // code. A loaded row may have nulls in them, so the lines below reset those as well.
    clearChildControls();
    ui->txtClass->setText(QStringLiteral("1"));
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxTel, MaskEdBox::phoneMask());
    ui->txtTambon->clear();
    ui->txtAmphur->clear();
    ui->txtProvince->setText(provinceName);
    ui->txtZipCode->clear();
    // Has to come after clearChildControls, which resets the chart codes; set earlier, these four
    // values could be overwritten.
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

// Drops the child in hand without storing anything and goes back to the first tab. Besides
// clearing, it closes the sealant panel and offers saving in place of correction.
void frmViviroz::cmdNext_Click()
{
    ClearForm();
    ClearTreatment();
    ui->cmdSave->setEnabled(true);
    m_sealant->ui->chkVivirozDetail->setChecked(false);
    for (int molar : {16, 26, 36, 46})
        chkTooth.at(molar)->setEnabled(true);
    // Hidden explicitly because unticking the box above sends no signal when it was not ticked.
    m_sealant->ui->fraDentistDetail->hide();
    m_sealant->ui->fraToothDetail->hide();
    m_sealant->ui->fraToothDetail_7->hide();
    m_sealant->ui->lblbl_0->hide();
    m_sealant->ui->lblbl_1->hide();
    m_sealant->ui->txtTotalPay->hide();
    m_sealant->ui->cmdVivirozSave->hide();
    ui->SSTabViviroz->setCurrentIndex(0);
    VivirozWidgets::showInPlaceOf(ui->cmdSave, ui->cmdEdit);
    // Placed after the unticking and the tab change, so no ID is held here whatever their handlers
    // did.
    m_state.CurrentPID.clear();
    // ClearForm leaves the grade alone, so it is set back here.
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
    // Indexes count from 0. On the plan and services pages the keyboard goes straight to the ID
    // box; on the others the focus stays where Qt puts it.
    const int tab = ui->SSTabViviroz->currentIndex();
    if (tab == 3)
        m_plan->ui->MaskEdBoxPIDD->setFocus();
    else if (tab == 4)
        m_services->ui->S_MaskEdBoxPID->setFocus();
}

void frmViviroz::selectTab(int index)
{
    // If this changes the page, SSTabViviroz_Click runs at once and sets the focus for pages 3 and
    // 4. Page 0 is not handled there, so it is done below.
    ui->SSTabViviroz->setCurrentIndex(index);
    // Sent back to the general history: its ID box holds the ID typed on
    // the other tab, to be checked or looked up first.
    if (index == 0)
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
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
    // The mask is set before the text, which arrives in the mask's form and not as bare digits.
    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    ui->MaskEdBoxID->setMaskText(idMaskText);
}

void frmViviroz::LoadSchoolList()
{
    const QStringList schools = VivirozRecords().schoolList();
    // With nothing to offer, the box keeps the entries and text it has.
    if (schools.isEmpty())
        return;
    // Filling the list is not typing: no completion while it is refilled.
    const QSignalBlocker block(ui->cmbSchool);
    ui->cmbSchool->clear();
    ui->cmbSchool->addItems(schools);
    // Adding items to an empty combo box selects the first one. Without this line and the next,
    // every new child would start with the first school on the list.
    ui->cmbSchool->setCurrentIndex(-1);
    ui->cmbSchool->setEditText(QString());
}

// ---------------------------------------------------------------- events

bool frmViviroz::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus also comes back when the window is activated again or a popup closes. The user has
        // not entered the field anew then, so a layout switched by hand is kept.
        const bool entered = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        const auto it = m_layoutOf.find(watched);
        if (it != m_layoutOf.end() && entered)
            KeyboardLayout::request(static_cast<QWidget*>(watched), it->second);
        // Remembers the grade as it stood before any typing. Returning from another window in the
        // middle of an edit does not overwrite it with a half-typed value.
        if (watched == ui->txtClass && entered)
            m_gradeOnEntry = ui->txtClass->text();
    }
    // A true result stops the event here, so the control never receives it. Anything else goes on
    // to the base class and then to the control.
    if (m_fields.route(watched, event, m_chart))
        return true;
    return QWidget::eventFilter(watched, event);
}
