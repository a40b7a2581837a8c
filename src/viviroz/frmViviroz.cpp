#include "viviroz/frmViviroz.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/KeyboardLayout.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "platform/ThaiDate.h"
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

using VivirozWidgets::setBackground;

namespace {

const QString kWarningTitle = QStringLiteral("คำเตือน");

void remember(int answer)
{
    MsgResult = QString::number(answer);
}

QString instructionText()
{
    const QString q = QStringLiteral("\"");
    return QStringList{
        QStringLiteral("โปรดระวัง !!!"),
        QStringLiteral("หากต้องการแก้ไขข้อมูล: ให้กรอกหมายเลขบัตรประชาชนที่ต้องการแก้ไขแล้ว Enter เพื่อเรียกข้อมูลเก่าขึ้นมา"),
        QString(37, QLatin1Char(' ')) + QStringLiteral("จากนั้นให้ทำการแก้ไขตามที่ต้องการ แล้วกดปุ่มบันทึกการแก้ไข(สีเขียว)"),
        QStringLiteral("แต่หากต้องการแก้ไข ") + q + QStringLiteral("หมายเลขบัตรประชาชน") + q
            + QStringLiteral(": ท่านไม่สามารถทำตามวิธีข้างต้นได้ แต่ให้ทำดังต่อไปนี้"),
        QString(5, QLatin1Char(' '))
            + QStringLiteral("1. เรียกข้อมูลที่ท่านต้องการแก้ไข โดยกรอกหมายเลขบัตรประชาชนที่ต้องการแก้ไข(เลขที่ผิด) แล้วกด Enter"),
        QString(5, QLatin1Char(' ')) + QStringLiteral("2. จากนั้นให้ทำการ ") + q + QStringLiteral("ลบ") + q
            + QStringLiteral(" ข้อมูลดังกล่าวทิ้งเสียก่อน"),
        QString(5, QLatin1Char(' '))
            + QStringLiteral("3. กรอกข้อมูลใหม่ลงไปทั้งหมด (ข้อมูลทั่วไป ข้อมูลการตรวจฟันและข้อมูลการเคลือบหลุมร่องฟัน"),
        QString(),
        q + QStringLiteral("มิฉะนั้น ระบบจะแสดงผลผิดพลาด") + q}
        .join(QLatin1Char('\n'));
}

QString hintText()
{
    return QStringList{QStringLiteral("เมื่อกดปุ่มแสดงข้อมูลเดิม"), QStringLiteral("ระบบจะแสดงข้อมูลซี่ฟันที่อุดหรือถอนให้ทราบ"),
                       QStringLiteral("หากต้องการลบข้อมูลซี่ใด"), QStringLiteral("ให้กดปุ่มสีแดงท้ายซี่นั้นได้ทันที")}
        .join(QLatin1Char('\n'));
}

QString foundNotice(const QString& idText)
{
    return QStringList{
        QStringLiteral("มีข้อมูลการตรวจฟันของนักเรียน หมายเลขบัตรประชาชน = ") + idText + QStringLiteral(" เรียบร้อยแล้ว"),
        QStringLiteral("        ระบบจะแสดงข้อมูลเดิมให้ทราบ.........    "),
        QStringLiteral(" "),
        QStringLiteral("กรณีประวัติเดิมเป็นข้อมูลในขณะที่เด็กอยู่ชั้น ป.1 และต้องการบันทึกข้อมูลผลการตรวจในชั้น ป.3               "),
        QStringLiteral("                    ให้กดปุ่ม 'ปรับเป็นประถม 3' ที่มุมบนด้านขวามือ ")}
        .join(QStringLiteral("\r\n"));
}

QString sealedMolarNotice(int tooth)
{
    return QStringLiteral("ฟันซี่ #%1 ได้ทำการเคลือบหลุมร่องฟันเรียบร้อยแล้ว ไม่สามารถเปลี่ยนรหัสการวินิจฉัยได้        ").arg(tooth)
        + QStringLiteral("\r\n")
        + QStringLiteral("หากต้องการเปลี่ยนรหัสการวินิจฉัย ต้องลบข้อมูลผู้ป่วยรายนี้ก่อน และเริ่มต้นบันทึกข้อมูลใหม่อีกครั้ง");
}

QString cancelMarkWarning()
{
    return QStringLiteral("หากมีการเปลี่ยนรหัสจาก 0 หรือ 6 เป็นรหัสอื่น      ") + QStringLiteral("\r\n")
        + QStringLiteral("ระบบจะยกเลิกการเลือกซี่ฟันที่ต้องการเคลือบหลุมร่องฟันให้โดยอัตโนมัติ       ");
}

// A stored phone number shown through "0-####-####".
QString phoneForBox(const QString& stored)
{
    QString digits;
    for (QChar c : stored)
        if (c.isDigit())
            digits += c;
    if (digits.size() < 9)
        digits = QString(9 - digits.size(), QLatin1Char('0')) + digits;
    return digits;
}

bool isNull(const QSqlRecord& r, const QString& column)
{
    return r.value(column).isNull();
}

// Yes/No columns are stored as 1 or 0 and tested as "not 0".
bool isYes(const QVariant& v)
{
    return !v.isNull() && v.toString() != QLatin1String("0") && !v.toString().isEmpty();
}

bool isTyped(const QKeyEvent* e)
{
    const QString t = e->text();
    return !t.isEmpty() && (t.at(0).isPrint() || e->key() == Qt::Key_Backspace);
}

bool isDigitOrBackspace(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Backspace)
        return true;
    const QString t = e->text();
    return t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
}

bool isEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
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

    m_sealant = new SealantTab(this, ui->tabSealant);
    ui->layoutSealantPage->addWidget(m_sealant);
    m_plan = new TreatmentPlanTab(this, ui->tabPlan);
    ui->layoutPlanPage->addWidget(m_plan);
    m_services = new ServicesTab(this, ui->tabServices);
    ui->layoutServicesPage->addWidget(m_services);

    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    ui->MaskEdBoxTel->setMask(MaskEdBox::phoneMask());
    ui->MaskEdBoxPhoneNumber->setMask(MaskEdBox::phoneMask());
    auto* gender = new QButtonGroup(this);
    gender->addButton(ui->optGender_0, 0);
    gender->addButton(ui->optGender_1, 1);

    ui->Text1->setPlainText(instructionText());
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

    connect(ui->MaskEdBoxID, &MaskEdBox::enterPressed, this, &frmViviroz::MaskEdBoxID_KeyPress);
    connect(ui->MaskEdBoxPhoneNumber, &MaskEdBox::enterPressed, this, &frmViviroz::MaskEdBoxPhoneNumber_KeyPress);
    connect(ui->MaskEdBoxTel, &MaskEdBox::enterPressed, this, &frmViviroz::MaskEdBoxTel_KeyPress);
    connect(ui->SSTabViviroz, &QTabWidget::currentChanged, this, &frmViviroz::SSTabViviroz_Click);
    connect(ui->cmdNext, &QPushButton::clicked, this, &frmViviroz::cmdNext_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmViviroz::cmdExit_Click);
    connect(ui->cmdTurn, &QPushButton::clicked, this, &frmViviroz::cmdTurn_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmViviroz::cmdSave_Click);
    connect(ui->cmdChange, &QPushButton::clicked, this, &frmViviroz::cmdChange_Click);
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
    ui->DTPickerExamDate->setDate(Clock::today());
    m_sealant->ui->DTPickerTreatmentDate->setDate(Clock::today());
    ui->cmdSave->setEnabled(true);
    ui->SSTabViviroz->setCurrentIndex(0);
    ui->txtProvince->setText(VivirozRecords().installationProvinceName());
    m_state.LoadedTooth.clear();
    m_plan->ui->DTPickerServiceDate->setDate(Clock::today());
    m_services->ui->S_DTPickerCompleteCase->setDate(Clock::today());
    m_services->ui->S_DTPickerServiceDate->setDate(Clock::today());
}

void frmViviroz::ClearForm()
{
    const QString idMask = MaskEdBox::citizenIdMask();
    m_state.CurrentPID.clear();

    VivirozWidgets::clearMaskBox(ui->MaskEdBoxID, idMask);
    VivirozWidgets::clearMaskBox(m_services->ui->S_MaskEdBoxPID, idMask);
    VivirozWidgets::clearMaskBox(m_plan->ui->MaskEdBoxPIDD, idMask);
    VivirozWidgets::clearMaskBox(m_sealant->ui->MaskEdBoxVivirozPID, idMask);
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxPhoneNumber, MaskEdBox::phoneMask());

    ui->txtName->clear();
    ui->txtAge->clear();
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

    ui->chkScaling->setChecked(false);
    ui->txtPermanentFilling->clear();
    ui->txtPermanentExtraction->clear();
    for (int molar : ToothChart::sealableMolars()) {
        chkTooth.at(molar)->setEnabled(true);
        chkTooth.at(molar)->setChecked(false);
    }
    ui->fraVivirozChecking->setEnabled(true);

    for (QCheckBox* box : {m_plan->ui->chkScalingService, m_plan->ui->chkCompleteCase, m_plan->ui->CheckFillAll,
                           m_plan->ui->CheckExtractAll, m_plan->ui->chkPulpAll, m_plan->ui->ChkTFluoride,
                           m_plan->ui->chkOralHygiene, m_plan->ui->chkFood, m_plan->ui->chkToothBrush})
        box->setChecked(false);
    m_services->ui->chkPulPotomy->setChecked(false);
    m_services->ui->txtPulpotomy->clear();
    m_services->ui->S_chkScalingService->setChecked(false);
    m_services->ui->S_chkCompleteCase->setChecked(false);
    m_services->ui->S_DTPickerCompleteCase->hide();

    m_sealant->ui->fraToothDetail_7->hide();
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
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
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
        m_keyDownBox = nullptr;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const auto it = m_layoutOf.find(watched);
        if (it != m_layoutOf.end() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            KeyboardLayout::request(static_cast<QWidget*>(watched), it->second);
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
                m_keyDownBox = nullptr;
                txtToothNumber_KeyPress(it->second);
                break;
            }
            // A code typed into an empty box moves on at once, so that the
            // next key of a fast typist lands in the next box instead of
            // being refused by the full one.
            auto* toothBox = static_cast<QLineEdit*>(watched);
            const bool wasEmpty = toothBox->text().isEmpty();
            m_keyDownBox = watched;
            toothBox->event(event);
            if (wasEmpty && !toothBox->text().isEmpty()) {
                m_keyDownBox = nullptr;
                focusNextTooth(it->second);
            }
            return true;
        }
        if (fieldKeyPress(static_cast<QWidget*>(watched), key))
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the release of a key pressed in the same box counts: the
        // release of a key that moved the focus here is not a new key.
        if (const auto it = m_toothOf.find(watched);
            it != m_toothOf.end() && !key->isAutoRepeat() && m_keyDownBox == watched)
            txtToothNumber_KeyUp(it->second);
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
    auto moveTo = [](QWidget* next) { next->setFocus(Qt::OtherFocusReason); };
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
            warnDigitsOnly();
        }
    } else if (enter) {
        static const auto chain = [](Ui::frmViviroz* u) {
            return std::map<QWidget*, QWidget*>{
                {u->txtName, u->cmbSchool},           {u->DTPickerExamDate, u->txtParentName},
                {u->txtParentName, u->txtAddress},    {u->txtAddress, u->txtMoo},
                {u->txtSoi, u->txtRoad},              {u->txtRoad, u->txtTambon},
                {u->txtTambon, u->txtAmphur},         {u->txtAmphur, u->txtProvince},
                {u->txtProvince, u->txtZipCode},      {u->txtExamName, u->txtExamLname},
                {u->txtPermanentFilling, u->txtPermanentExtraction}};
        };
        const auto links = chain(ui);
        if (field == ui->cmbSchool) {
            moveTo(ui->MaskEdBoxTel);
            return true;
        }
        if (const auto it = links.find(field); it != links.end())
            moveTo(it->second);
    }
    return false;
}

// ---------------------------------------------------------------- finding a child

void frmViviroz::MaskEdBoxID_KeyPress()
{
    for (int molar : {16, 26, 36, 46}) {
        toothCheck.at(molar)->hide();
        toothViviroz.at(molar)->hide();
    }
    FindPatient();
}

void frmViviroz::MaskEdBoxID_LostFocus()
{
    if (ui->txtAge->text().isEmpty())
        FindPatient();
}

void frmViviroz::MaskEdBoxPhoneNumber_KeyPress()
{
    ui->txtArt->setFocus(Qt::OtherFocusReason);
}

void frmViviroz::MaskEdBoxTel_KeyPress()
{
    ui->txtParentName->setFocus(Qt::OtherFocusReason);
}

void frmViviroz::FindPatient()
{
    // Moving the focus inside the look-up must not start it again.
    if (m_finding)
        return;
    const QScopedValueRollback<bool> guard(m_finding, true);

    const QString idText = ui->MaskEdBoxID->maskText();
    const QString id = MaskEdBox::citizenIdDigits(idText);
    const QString trimmed = id.trimmed();
    if (!trimmed.isEmpty() && trimmed.size() < 13) {
        remember(Msg::box(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        "), Msg::OKOnly | Msg::Critical,
                          kWarningTitle));
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (trimmed.isEmpty())
        return;
    if (!CheckPID(id)) {
        remember(Msg::box(QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "), Msg::OKOnly | Msg::Critical,
                          QStringLiteral("Information")));
        return;
    }
    const auto row = VivirozRecords().liveGeneralHistory(id);
    if (row) {
        remember(Msg::box(foundNotice(idText), Msg::OKOnly | Msg::Critical, kWarningTitle));
        ui->cmdChange->show();
        ShowPatient(*row);
        ui->txtAge->setFocus(Qt::OtherFocusReason);
    }
    m_sealant->ui->MaskEdBoxVivirozPID->setMaskText(idText);
}

void frmViviroz::ShowPatient(const QSqlRecord& gh)
{
    // Everything is read before any control changes, so that a failed read
    // leaves the window as it was.
    VivirozRecords records;
    const QString pid = gh.value(QStringLiteral("PID")).toString();
    const QString examClass = isNull(gh, QStringLiteral("SchoolClass")) ? ui->txtClass->text()
                                                                        : gh.value(QStringLiteral("SchoolClass")).toString();
    const auto sealings = records.liveSealings(pid);
    const auto exam = records.liveToothExamination(pid, examClass);

    auto text = [&](const char* column) { return NullToEmpty(gh.value(QLatin1String(column))); };
    auto setIfPresent = [&](QLineEdit* box, const char* column) {
        if (!isNull(gh, QLatin1String(column)))
            box->setText(gh.value(QLatin1String(column)).toString());
    };
    auto setDateIfPresent = [&](QDateEdit* box, const char* column) {
        const QDateTime d = ThaiDate::fromStorage(gh.value(QLatin1String(column)));
        if (d.isValid())
            box->setDate(d.date());
    };
    auto notZero = [&](int molar) { return gh.value(QStringLiteral("%1").arg(molar)).toString() != QLatin1String("0"); };

    m_sealant->ui->lblPatientName->setText(QStringLiteral("ชื่อผู้ป่วย = ") + text("PatientName"));
    ui->MaskEdBoxID->setMaskText(pid);
    ui->txtName->setText(text("PatientName"));
    ui->txtAge->setText(text("PatientAge"));
    const QString gender = text("PatientGender");
    if (gender == QLatin1String("M"))
        ui->optGender_0->setChecked(true);
    else if (gender == QLatin1String("F"))
        ui->optGender_1->setChecked(true);
    {
        // The stored name is shown as stored, not completed from the list.
        const QSignalBlocker block(ui->cmbSchool);
        ui->cmbSchool->setEditText(text("School"));
    }
    setDateIfPresent(ui->DTPickerExamDate, "ExamDate");
    setDateIfPresent(ui->DTPickerBirthDate, "BirthDate");
    ui->txtParentName->setText(text("ParentName"));
    setIfPresent(ui->txtClass, "SchoolClass");
    if (!text("PatientPhone").trimmed().isEmpty())
        ui->MaskEdBoxPhoneNumber->setMaskText(phoneForBox(text("PatientPhone")));
    ui->chkScaling->setChecked(isYes(gh.value(QStringLiteral("Scaling"))));
    setIfPresent(ui->txtPermanentFilling, "Filling");
    setIfPresent(ui->txtPermanentExtraction, "Extraction");
    ui->txtExamName->setText(text("Exam_Fname"));
    ui->txtExamLname->setText(text("Exam_Lname"));
    ui->txtArt->setText(text("Dent_ID"));
    for (int molar : {16, 26, 36, 46})
        toothViviroz.at(molar)->setVisible(notZero(molar));
    ui->fraVivirozChecking7->setVisible(ui->txtClass->text().trimmed() == QLatin1String("6"));
    for (int molar : {17, 27, 37, 47})
        toothViviroz.at(molar)->setVisible(notZero(molar));
    if (!text("S_Tel").trimmed().isEmpty())
        ui->MaskEdBoxTel->setMaskText(phoneForBox(text("S_Tel")));
    setIfPresent(ui->txtAddress, "P_Address");
    setIfPresent(ui->txtMoo, "P_Moo");
    setIfPresent(ui->txtSoi, "P_Soi");
    setIfPresent(ui->txtRoad, "P_Road");
    setIfPresent(ui->txtTambon, "P_Tambon");
    setIfPresent(ui->txtAmphur, "P_Amphur");
    setIfPresent(ui->txtProvince, "P_Province");
    setIfPresent(ui->txtZipCode, "P_Zip");
    for (int molar : ToothChart::sealableMolars())
        m_sealant->chkToothPass.at(molar)->setVisible(notZero(molar));

    m_state.CurrentPID = MaskEdBox::citizenIdDigits(ui->MaskEdBoxID->maskText());

    if (gh.value(QStringLiteral("SchoolClass")).toString() == QLatin1String("6"))
        m_sealant->ui->fraToothDetail_7->show();
    for (const auto& sealing : sealings) {
        bool numberOk = false;
        const int tooth = sealing.toothNumber.toString().trimmed().toInt(&numberOk);
        bool valueOk = false;
        const double value = sealing.value.toString().trimmed().toDouble(&valueOk);
        const bool sealed = numberOk && !sealing.value.isNull() && valueOk && value != 0;
        if (!sealed || !toothCheck.count(tooth))
            continue;
        toothCheck.at(tooth)->show();
        m_sealant->cmdRepair.at(tooth)->show();
        m_sealant->chkToothPass.at(tooth)->hide();
    }
    ui->cmdSave->setEnabled(true);

    if (exam) {
        // All 32 boxes, the third molars included: a later correction
        // writes every box back.
        for (int tooth : ToothChart::storedOrder()) {
            const QVariant v = exam->value(QString::number(tooth));
            if (!v.isNull())
                txtToothNumber.at(tooth)->setText(v.toString());
            if (ToothChart::isFirstMolar(tooth))
                m_state.LoadedTooth[tooth] = txtToothNumber.at(tooth)->text();
        }
        ui->chkTopicalFluoride->setChecked(isYes(exam->value(QStringLiteral("TopicalFluoride"))));
        ui->chkOHI1->setChecked(isYes(exam->value(QStringLiteral("Food"))));
        ui->chkOHI2->setChecked(isYes(exam->value(QStringLiteral("CleanTooth"))));
    }
    ui->cmdSave->hide();
}

// ---------------------------------------------------------------- general history

void frmViviroz::txtAge_LostFocus()
{
    const QString age = ui->txtAge->text().trimmed();
    if (age.isEmpty())
        return;
    const int years = age.toInt();
    if (!ExaminationCheck::isWholeNumber(age) || years > 12 || years < 5)
        remember(Msg::box(ExaminationCheck::ageWarning(), Msg::OKOnly | Msg::Information, kWarningTitle));
}

void frmViviroz::setFrameForGradeSix(bool six)
{
    for (int tooth : {17, 27, 37, 47}) {
        QLineEdit* box = txtToothNumber.at(tooth);
        if (six) {
            box->clear();
            setBackground(box, 255, 128, 128);
        } else {
            box->setText(QStringLiteral("8"));
            setBackground(box, 255, 255, 192);
        }
    }
    ui->fraVivirozChecking7->setVisible(six);
}

void frmViviroz::txtClass_LostFocus()
{
    const QString grade = ui->txtClass->text();
    if (grade.trimmed().isEmpty())
        return;
    if (grade.trimmed() != QLatin1String("1") && grade.trimmed() != QLatin1String("3")
        && grade.trimmed() != QLatin1String("6")) {
        remember(Msg::box(QStringLiteral("ต้องเป็นนักเรียนประถม 1 ประถม 3 หรือประถม 6 เท่านั้น         "),
                          Msg::OKOnly | Msg::Information, kWarningTitle));
        ui->txtClass->setFocus(Qt::OtherFocusReason);
    }
    const bool six = grade == QLatin1String("6");
    setFrameForGradeSix(six);
    if (six) {
        m_sealant->ui->fraToothDetail->hide();
        m_sealant->ui->fraToothDetail_7->show();
        ui->fraVivirozChecking->hide();
        ui->fraVivirozChecking7->show();
    } else if (grade == QLatin1String("1")) {
        m_sealant->ui->fraToothDetail->show();
        ui->fraVivirozChecking->show();
        m_sealant->ui->fraToothDetail_7->hide();
        ui->fraVivirozChecking7->hide();
    }
}

void frmViviroz::DTPickerExamDate_LostFocus()
{
    if (ui->DTPickerExamDate->date() < ExaminationCheck::fieldDateFloor()) {
        remember(Msg::box(QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2549 ไม่สามารถเบิกได้     "), Msg::OKOnly | Msg::Critical,
                          kWarningTitle));
        ui->DTPickerExamDate->setDate(Clock::today());
    }
}

void frmViviroz::txtPermanentFilling_LostFocus()
{
    const QString count = ui->txtPermanentFilling->text().trimmed();
    if (!count.isEmpty() && (!ExaminationCheck::isWholeNumber(count) || count.toInt() > 32))
        remember(Msg::box(ExaminationCheck::fillingWarning(), Msg::OKOnly | Msg::Critical, kWarningTitle));
}

void frmViviroz::txtPermanentExtraction_LostFocus()
{
    const QString count = ui->txtPermanentExtraction->text().trimmed();
    if (!count.isEmpty() && (!ExaminationCheck::isWholeNumber(count) || count.toInt() > 32))
        remember(Msg::box(ExaminationCheck::extractionWarning(), Msg::OKOnly | Msg::Critical, kWarningTitle));
}

void frmViviroz::cmbSchool_LostFocus()
{
    ui->cmbSchool->completeNow();
}

void frmViviroz::cmdTurn_Click()
{
    ui->SSTabViviroz->setCurrentIndex(1);
    // The chart is typed next; the keyboard goes with the page.
    txtToothNumber.at(ToothChart::chartOrder().first())->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- chart

void frmViviroz::focusNextTooth(int tooth)
{
    const int next = ToothChart::nextTooth(tooth);
    if (next)
        txtToothNumber.at(next)->setFocus(Qt::OtherFocusReason);
}

void frmViviroz::txtToothNumber_KeyPress(int tooth)
{
    focusNextTooth(tooth);
}

void frmViviroz::txtToothNumber_KeyUp(int tooth)
{
    if (!txtToothNumber.at(tooth)->text().isEmpty())
        focusNextTooth(tooth);
}

void frmViviroz::txtToothNumber_LostFocus(int tooth)
{
    QLineEdit* box = txtToothNumber.at(tooth);
    box->setText(box->text().toUpper());
    const QString code = box->text().trimmed();
    if (!code.isEmpty() && !ToothChart::accepts(tooth, code)) {
        box->clear();
        box->setFocus(Qt::OtherFocusReason);
        remember(Msg::box(ToothChart::wrongCodeMessage(tooth), Msg::OKOnly | Msg::Critical, kWarningTitle));
    }
    if (!ToothChart::isFirstMolar(tooth) || m_state.CurrentPID.isEmpty())
        return;
    if (VivirozRecords().molarHasSealing(m_state.CurrentPID, tooth)) {
        remember(Msg::box(sealedMolarNotice(tooth), Msg::OKOnly | Msg::Critical, kWarningTitle));
        box->setText(m_state.loadedTooth(tooth));
        return;
    }
    const QString loaded = m_state.loadedTooth(tooth);
    const QString now = box->text();
    const auto zeroOrSix = [](const QString& c) { return c == QLatin1String("0") || c == QLatin1String("6"); };
    if (zeroOrSix(loaded) && !zeroOrSix(now)) {
        remember(Msg::box(cancelMarkWarning(), Msg::OKOnly | Msg::Critical, kWarningTitle));
        toothViviroz.at(tooth)->hide();
    }
}

void frmViviroz::chkTooth_Click(int molar)
{
    QCheckBox* box = chkTooth.at(molar);
    if (!box->isChecked())
        return;
    const QString code = txtToothNumber.at(molar)->text();
    if (code == QLatin1String("0") || code == QLatin1String("6")) {
        toothViviroz.at(molar)->show();
    } else if (code.isEmpty()) {
        remember(Msg::box(QStringLiteral("ไม่สามารถเคลือบหลุมร่องฟันได้ เนื่องจากผลการวินิจฉัยไม่เหมาะสมจะทำการเคลือบหลุมร่องฟัน      "),
                          Msg::OKOnly | Msg::Critical, kWarningTitle));
        box->setChecked(false);
    } else {
        box->setChecked(false);
    }
}

void frmViviroz::chkNewViviroz_Click()
{
    for (int molar : ToothChart::sealableMolars())
        if (toothCheck.at(molar)->isHidden())
            chkTooth.at(molar)->setEnabled(true);
}

void frmViviroz::chkOHI_Click()
{
    const bool on = ui->chkOHI->isChecked();
    ui->chkOHI1->setEnabled(on);
    ui->chkOHI2->setEnabled(on);
    if (!on) {
        ui->chkOHI1->setChecked(false);
        ui->chkOHI2->setChecked(false);
    }
}

void frmViviroz::ResetExamChart()
{
    ui->DTPickerExamDate->setDate(Clock::today());
    setBackground(ui->txtClass, 255, 255, 0);
    for (int molar : {16, 26, 36, 46}) {
        toothViviroz.at(molar)->hide();
        m_sealant->cmdRepair.at(molar)->hide();
        toothCheck.at(molar)->hide();
    }
    for (int tooth : {17, 27, 37, 47})
        txtToothNumber.at(tooth)->setText(QStringLiteral("8"));
    for (int quadrant : {1, 2, 3, 4})
        for (int p = 6; p >= 1; --p)
            txtToothNumber.at(quadrant * 10 + p)->clear();
    for (int tooth : ToothChart::planTeeth()) {
        m_plan->chkFilling.at(tooth)->setChecked(false);
        m_plan->chkExtraction.at(tooth)->setChecked(false);
    }
    ui->chkScaling->setChecked(false);
    ui->txtPermanentFilling->clear();
    ui->txtPermanentExtraction->clear();
    for (int molar : {16, 26, 36, 46}) {
        chkTooth.at(molar)->setEnabled(true);
        chkTooth.at(molar)->setChecked(false);
    }
    m_sealant->ui->lblPatientName->clear();
}

void frmViviroz::cmdChange_Click()
{
    const QString id = ui->MaskEdBoxID->maskText();
    ResetExamChart();
    ClearTreatment();
    ui->MaskEdBoxID->setMaskText(id);
    ui->txtClass->setText(QStringLiteral("3"));
    ui->txtAge->setFocus(Qt::OtherFocusReason);
    m_state.ReexamMode = QStringLiteral("P3");
    ui->cmdEdit->hide();
    ui->cmdSave->show();
    ui->fraVivirozChecking->hide();
    ui->chkNewViviroz->hide();
    ui->fraBlock->show();
}

// ---------------------------------------------------------------- saving

void frmViviroz::cmdSave_Click()
{
    ExaminationEntry e;
    e.idMaskText = ui->MaskEdBoxID->maskText();
    e.age = ui->txtAge->text();
    e.male = ui->optGender_0->isChecked();
    e.female = ui->optGender_1->isChecked();
    e.schoolClass = ui->txtClass->text();
    e.name = ui->txtName->text();
    e.birthDate = ui->DTPickerBirthDate->date();
    e.school = ui->cmbSchool->currentText();
    e.schoolPhoneMaskText = ui->MaskEdBoxTel->maskText();
    e.examDate = ui->DTPickerExamDate->date();
    e.parentName = ui->txtParentName->text();
    e.address = ui->txtAddress->text();
    e.moo = ui->txtMoo->text();
    e.soi = ui->txtSoi->text();
    e.road = ui->txtRoad->text();
    e.tambon = ui->txtTambon->text();
    e.amphur = ui->txtAmphur->text();
    e.province = ui->txtProvince->text();
    e.zip = ui->txtZipCode->text();
    e.parentPhoneMaskText = ui->MaskEdBoxPhoneNumber->maskText();
    e.dentId = ui->txtArt->text();
    e.examFname = ui->txtExamName->text();
    e.examLname = ui->txtExamLname->text();
    for (const auto& [tooth, box] : txtToothNumber)
        e.teeth[tooth] = box->text();
    for (int molar : ToothChart::sealableMolars())
        e.molarMarks[molar] = !toothViviroz.at(molar)->isHidden();
    e.scaling = ui->chkScaling->isChecked();
    e.filling = ui->txtPermanentFilling->text();
    e.extraction = ui->txtPermanentExtraction->text();
    e.topicalFluoride = ui->chkTopicalFluoride->isChecked();
    e.food = ui->chkOHI1->isChecked();
    e.cleanTooth = ui->chkOHI2->isChecked();

    m_state.CurrentPID = e.pid();
    if (const auto problem = ExaminationCheck::firstProblem(e)) {
        remember(Msg::box(problem->prompt, problem->flags, problem->title));
        return;
    }

    VivirozRecords::SaveOutcome outcome;
    try {
        outcome = VivirozRecords().saveNewExamination(
            e, VivirozRecords::Stamp{RecorderName, CupCode, ProjectYear, Clock::today()});
    } catch (const Db::Error& error) {
        remember(Msg::box(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ ข้อมูลของนักเรียนรายนี้ยังไม่ถูกบันทึก กรุณาลองใหม่อีกครั้ง\r\n")
                              + error.message(),
                          Msg::OKOnly | Msg::Critical, kWarningTitle));
        return;
    }
    if (outcome == VivirozRecords::SaveOutcome::AlreadyExamined) {
        remember(Msg::box(QStringLiteral("มีข้อมูลการตรวจฟันของนักเรียนรายนี้ในชั้นประถมศึกษาปีที่ ") + e.schoolClass.trimmed()
                              + QStringLiteral(" บันทึกไว้แล้ว ระบบไม่ได้บันทึกข้อมูลครั้งนี้\r\n")
                              + QStringLiteral("หากต้องการเปลี่ยนแปลงข้อมูล กรุณาเรียกข้อมูลขึ้นมาแล้วบันทึกการแก้ไข"),
                          Msg::OKOnly | Msg::Critical, kWarningTitle));
        return;
    }
    m_state.CurrentClass = ui->txtClass->text();

    LoadSchoolList();
    remember(Msg::box(QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      "), Msg::OKOnly | Msg::Information,
                      QStringLiteral("Information")));
    ClearForm();
    ui->cmdChange->hide();
    m_state.ReexamMode.clear();
    setBackground(ui->txtClass, 255, 255, 255);
    ui->fraVivirozChecking->show();
    ui->chkNewViviroz->show();
    ui->fraBlock->hide();
    for (int tooth : {17, 27, 37, 47}) {
        setBackground(txtToothNumber.at(tooth), 255, 255, 192);
        txtToothNumber.at(tooth)->setText(QStringLiteral("8"));
    }
    ui->fraVivirozChecking7->hide();
    // The next child starts at the ID box, without reaching for the mouse.
    ui->SSTabViviroz->setCurrentIndex(0);
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
}
