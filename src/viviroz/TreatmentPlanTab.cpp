#include "viviroz/TreatmentPlanTab.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "ui_TreatmentPlanTab.h"
#include "viviroz/ToothChart.h"
#include "viviroz/TreatmentPlanRecords.h"
#include "viviroz/VivirozRecords.h"
#include "viviroz/VivirozWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

using Kind = TreatmentPlanRecords::Kind;
using Service = TreatmentPlanRecords::Service;

const QString kInformation = QStringLiteral("Information");
const QString kWarning = QStringLiteral("คำเตือน");

// A plan is kept only for a pupil whose general history is on record.
QString noPupilMessage(const QString& id)
{
    return QStringLiteral("ไม่พบประวัติทั่วไปของนักเรียนหมายเลขบัตรประชาชน ") + id
        + QStringLiteral(" ระบบยังไม่ได้บันทึก Treatment Plan กรุณาบันทึกประวัติทั่วไปและประวัติการตรวจฟันก่อน     ");
}

const QString kOtherChildShown =
    QStringLiteral("หมายเลขบัตรประชาชนที่กรอกไม่ตรงกับข้อมูลที่แสดงอยู่ กรุณากดปุ่มแสดงข้อมูลเดิมอีกครั้ง     ");

void remember(int answer)
{
    MsgResult = QString::number(answer);
}

void stop(const QString& prompt, const QString& title)
{
    remember(Msg::box(prompt, Msg::OKOnly | Msg::Critical, title));
}

QString duplicateToothPrompt(Kind kind, int tooth)
{
    QString prefix;
    switch (kind) {
    case Kind::Filling:
        prefix = QStringLiteral("มีการบันทึกการวางแผนอุดฟันซี่ #");
        break;
    case Kind::Extraction:
        prefix = QStringLiteral("มีการบันทึกการวางแผนถอนฟันซี่ #");
        break;
    case Kind::Pulp:
        prefix = QStringLiteral("มีการบันทึกการวางแผนรักษารากฟันซี่ #");
        break;
    }
    return prefix + QString::number(tooth) + QStringLiteral(" แล้วก่อนหน้านี้     ");
}

QString duplicateServicePrompt(Service service)
{
    switch (service) {
    case Service::Scaling:
        return QStringLiteral("มีข้อมูลการให้บริการขูดหินปูนแล้ว        ");
    case Service::TopicalFluoride:
        return QStringLiteral("มีข้อมูลการให้  Topical Fluoride แล้ว        ");
    case Service::OHI:
        return QStringLiteral("มีข้อมูลการให้  OHI แล้ว        ");
    case Service::Food:
        return QStringLiteral("มีข้อมูลการให้คำแนะนำการทานอาหารว่างแล้ว        ");
    case Service::CleanTooth:
        return QStringLiteral("มีข้อมูลการฝึกทักษะการแปรงฟันแล้ว        ");
    }
    return QString();
}

} // namespace

TreatmentPlanTab::TreatmentPlanTab(VivirozWindowHost* host, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TreatmentPlanTab)
    , m_host(host)
{
    ui->setupUi(this);
    ui->MaskEdBoxPIDD->setMask(MaskEdBox::citizenIdMask());
    buildTeeth();
    ui->cmdHistoryCompleteCase->hide();
    ui->cmdHistoryScaling->hide();
    ui->chkCompleteCase->hide();
    ui->DTPickerCompleteCase->hide();

    connect(ui->MaskEdBoxPIDD, &MaskEdBox::enterPressed, this, &TreatmentPlanTab::MaskEdBoxPIDD_Enter);
    ui->MaskEdBoxPIDD->installEventFilter(this);
    connect(ui->cmdShowHistory, &QPushButton::clicked, this, &TreatmentPlanTab::cmdShowHistory_Click);
    connect(ui->cmdSaveOther, &QPushButton::clicked, this, &TreatmentPlanTab::cmdSaveOther_Click);
    connect(ui->chkCompleteCase, &QCheckBox::toggled, this, &TreatmentPlanTab::chkCompleteCase_Click);
    connect(ui->CheckFillAll, &QCheckBox::toggled, this, &TreatmentPlanTab::CheckFillAll_Click);
    connect(ui->CheckExtractAll, &QCheckBox::toggled, this, &TreatmentPlanTab::CheckExtractAll_Click);
    connect(ui->chkPulpAll, &QCheckBox::toggled, this, &TreatmentPlanTab::chkPulpAll_Click);
}

TreatmentPlanTab::~TreatmentPlanTab()
{
    delete ui;
}

void TreatmentPlanTab::buildTeeth()
{
    auto addTooth = [this](QGridLayout* grid, QWidget* frame, int tooth, const QString& boxName,
                           std::map<int, QCheckBox*>& boxes, const QString& buttonName,
                           std::map<int, QPushButton*>& buttons) {
        auto* cell = new QWidget(frame);
        auto* h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(1);
        auto* box = new QCheckBox(QString::number(tooth), cell);
        box->setObjectName(boxName + QLatin1Char('_') + QString::number(tooth));
        boxes[tooth] = box;
        auto* button = new QPushButton(cell);
        button->setObjectName(buttonName + QLatin1Char('_') + QString::number(tooth));
        button->setFixedSize(11, 11);
        button->setFocusPolicy(Qt::NoFocus);
        VivirozWidgets::setBackground(button, 255, 0, 0);
        // The tooth boxes keep their places while the red buttons come and go.
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        button->hide();
        buttons[tooth] = button;
        h->addWidget(box);
        h->addWidget(button);
        grid->addWidget(cell, VivirozWidgets::chartRow(tooth), VivirozWidgets::chartColumn(tooth));
        return std::pair{box, button};
    };
    for (QGridLayout* grid : {ui->gridFilling, ui->gridExtraction, ui->gridPulp})
        grid->setSpacing(2);
    for (int tooth : ToothChart::planTeeth()) {
        auto [filling, fillingDelete] = addTooth(ui->gridFilling, ui->FrameFilling, tooth, QStringLiteral("chkFilling"),
                                                 chkFilling, QStringLiteral("cmdHistoryDelete"), cmdHistoryDelete);
        auto [extraction, extractionDelete] =
            addTooth(ui->gridExtraction, ui->FrameExtraction, tooth, QStringLiteral("chkExtraction"), chkExtraction,
                     QStringLiteral("cmdHistoryExtractiionDelete"), cmdHistoryExtractiionDelete);
        if (ToothChart::isPrimary(tooth))
            addTooth(ui->gridPulp, ui->fraPulpTreatment, tooth, QStringLiteral("chkPulp"), chkPulp,
                     QStringLiteral("cmdHistoryPulpDelete"), cmdHistoryPulpDelete);
        connect(filling, &QCheckBox::toggled, this, [this, tooth] { chkFilling_Click(tooth); });
        connect(extraction, &QCheckBox::toggled, this, [this, tooth] { chkExtraction_Click(tooth); });
        connect(fillingDelete, &QPushButton::clicked, this, [this, tooth] { cmdHistoryDelete_Click(tooth); });
        connect(extractionDelete, &QPushButton::clicked, this, [this, tooth] { cmdHistoryExtractiionDelete_Click(tooth); });
    }
}

bool TreatmentPlanTab::eventFilter(QObject* watched, QEvent* event)
{
    // A box whose tab is being put away is not left by the user.
    if (watched == ui->MaskEdBoxPIDD && VivirozWidgets::isLeaving(event) && ui->MaskEdBoxPIDD->isVisible())
        MaskEdBoxPIDD_LostFocus();
    return QWidget::eventFilter(watched, event);
}

QString TreatmentPlanTab::boxId() const
{
    return MaskEdBox::citizenIdDigits(ui->MaskEdBoxPIDD->maskText());
}

void TreatmentPlanTab::formCleared()
{
    m_shownPid.reset();
}

// ------------------------------------------------------------ look-up

void TreatmentPlanTab::MaskEdBoxPIDD_Enter()
{
    VivirozFormState& state = m_host->formState();
    state.PlanPID.clear();
    state.PlanPID = boxId();
    m_host->setGeneralIdText(ui->MaskEdBoxPIDD->maskText());
    if (!VivirozRecords().anyGeneralHistory(state.PlanPID)) {
        remember(Msg::box(QStringLiteral("กรุณาบันทึกประวัติทั่วไปและประวัติการตรวจสุขภาพฟันก่อน "),
                          Msg::OKOnly | Msg::Information | Msg::Critical, kWarning));
        m_host->selectTab(0);
        return;
    }
    m_host->FindPatient();
    cmdShowHistory_Click();
    // The plan stays on screen with its teeth locked until the user opens
    // a frame on purpose.
    ui->CheckFillAll->setChecked(false);
    ui->CheckExtractAll->setChecked(false);
    ui->cmdHistoryScaling->hide();
    // The plan's date is the first field to fill.
    moveFocusTo(ui->DTPickerServiceDate);
}

void TreatmentPlanTab::MaskEdBoxPIDD_LostFocus()
{
    const QString id = boxId();
    m_host->formState().CurrentPID = id;
    // An empty box is no error: the user may leave it for another tab.
    const qsizetype typed = id.trimmed().size();
    if (typed >= 1 && typed <= 12) {
        stop(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        "), kWarning);
        ui->MaskEdBoxPIDD->setFocus();
    }
}

// ------------------------------------------------------------ display

void TreatmentPlanTab::resetShownPlan()
{
    for (auto& [tooth, box] : chkFilling)
        box->setChecked(false);
    for (auto& [tooth, box] : chkExtraction)
        box->setChecked(false);
    for (auto& [tooth, box] : chkPulp)
        box->setChecked(false);
    for (auto* buttons : {&cmdHistoryDelete, &cmdHistoryExtractiionDelete, &cmdHistoryPulpDelete})
        for (auto& [tooth, button] : *buttons)
            button->hide();
    for (QCheckBox* box : {ui->chkScalingService, ui->ChkTFluoride, ui->chkOralHygiene, ui->chkFood,
                           ui->chkToothBrush, ui->chkCompleteCase})
        box->setChecked(false);
    ui->cmdHistoryScaling->hide();
    ui->cmdHistoryCompleteCase->hide();
}

void TreatmentPlanTab::cmdShowHistory_Click()
{
    const QString id = boxId();
    // Another child's ticks and red buttons would be saved or deleted
    // for this one.
    if (m_shownPid && *m_shownPid != id)
        resetShownPlan();

    m_host->showHint();
    ui->CheckFillAll->setChecked(true);
    ui->CheckExtractAll->setChecked(true);
    if (id.trimmed().isEmpty())
        remember(Msg::box(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนที่ต้องการค้นหาข้อมูล     "),
                          Msg::OKOnly | Msg::Information, kInformation));

    TreatmentPlanRecords::StoredPlan plan;
    try {
        plan = TreatmentPlanRecords().storedPlan(id);
    } catch (const Db::Error& error) {
        stop(QStringLiteral("อ่านข้อมูล Treatment Plan ไม่สำเร็จ\r\n") + error.message(), kInformation);
        return;
    }
    m_shownPid = id;

    for (int tooth : TreatmentPlanRecords::checkOrder())
        if (plan.fillings.count(tooth)) {
            chkFilling.at(tooth)->setChecked(true);
            cmdHistoryDelete.at(tooth)->show();
        }
    for (int tooth : TreatmentPlanRecords::checkOrder())
        if (plan.extractions.count(tooth)) {
            chkExtraction.at(tooth)->setChecked(true);
            cmdHistoryExtractiionDelete.at(tooth)->show();
        }
    for (int tooth : TreatmentPlanRecords::pulpCheckOrder())
        if (plan.pulps.count(tooth)) {
            chkPulp.at(tooth)->setChecked(true);
            cmdHistoryPulpDelete.at(tooth)->show();
        }
    const std::pair<Service, QCheckBox*> services[] = {{Service::Scaling, ui->chkScalingService},
                                                       {Service::TopicalFluoride, ui->ChkTFluoride},
                                                       {Service::OHI, ui->chkOralHygiene},
                                                       {Service::Food, ui->chkFood},
                                                       {Service::CleanTooth, ui->chkToothBrush}};
    for (const auto& [service, box] : services)
        if (plan.services.count(service))
            box->setChecked(true);
    if (plan.completeCase)
        ui->chkCompleteCase->setChecked(true);
    ui->cmdHistoryScaling->show();
    ui->cmdHistoryCompleteCase->hide();
}

// ------------------------------------------------------------ deletes

void TreatmentPlanTab::cmdHistoryDelete_Click(int tooth)
{
    deleteTooth(tooth, true);
}

void TreatmentPlanTab::cmdHistoryExtractiionDelete_Click(int tooth)
{
    deleteTooth(tooth, false);
}

void TreatmentPlanTab::deleteTooth(int tooth, bool filling)
{
    // A delete removes the item of the child whose plan is shown, and only
    // while the ID box still names that child.
    if (!m_shownPid) {
        stop(QStringLiteral("ยังไม่ได้แสดงข้อมูล Treatment Plan ของนักเรียน กรุณากดปุ่มแสดงข้อมูลเดิมก่อนลบข้อมูล     "),
             kInformation);
        return;
    }
    if (*m_shownPid != boxId()) {
        stop(kOtherChildShown, kInformation);
        return;
    }
    const QString id = *m_shownPid;
    if (id.trimmed().isEmpty()) {
        stop(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อนบันทึกข้อมูล     "), kInformation);
        return;
    }
    if (id.trimmed().size() < 13) {
        stop(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     "), kInformation);
        return;
    }
    if (!CheckPID(id)) {
        stop(QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "), kInformation);
        return;
    }
    const QString number = QString::number(tooth);
    const QString ask = filling ? QStringLiteral("ท่านต้องการลบข้อมูลการอุดฟันซี่ #")
                                : QStringLiteral("ท่านต้องการลบข้อมูล Treatment Plan ซี่ #");
    // No is the default: one Enter deletes nothing.
    const int answer = Msg::box(ask + number + QStringLiteral(" หรือไม่     "),
                                Msg::YesNo | Msg::Critical | Msg::DefaultButton2, QStringLiteral("ลบข้อมูล"));
    remember(answer);
    if (answer != Msg::Yes)
        return;
    try {
        TreatmentPlanRecords().deleteTooth(id, filling ? Kind::Filling : Kind::Extraction, tooth);
    } catch (const Db::Error& error) {
        stop(QStringLiteral("ลบข้อมูลไม่สำเร็จ ข้อมูลของซี่ #") + number + QStringLiteral(" ยังอยู่ครบ\r\n")
                 + error.message(),
             kInformation);
        return;
    }
    const QString done = filling ? QStringLiteral("ลบข้อมูลการอุดฟันซี่ #") : QStringLiteral("ลบข้อมูลการวางแผนถอนฟันซี่ #");
    remember(Msg::box(done + number + QStringLiteral(" เรียบร้อยแล้ว    "), Msg::OKOnly | Msg::Information, kInformation));
    (filling ? cmdHistoryDelete : cmdHistoryExtractiionDelete).at(tooth)->hide();
    (filling ? chkFilling : chkExtraction).at(tooth)->setChecked(false);
}

// ------------------------------------------------------------ save

void TreatmentPlanTab::cmdSaveOther_Click()
{
    VivirozFormState& state = m_host->formState();
    state.CurrentClass = m_host->schoolClassText();
    const QString id = boxId();

    if (id.trimmed().isEmpty()) {
        stop(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อนบันทึกข้อมูล     "), kInformation);
        return;
    }
    if (id.trimmed().size() < 13) {
        stop(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     "), kInformation);
        return;
    }
    if (!CheckPID(id)) {
        stop(QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราษฎร์     "), kInformation);
        return;
    }
    // The ticks on the tab may be another child's stored plan.
    if (m_shownPid && !m_shownPid->trimmed().isEmpty() && *m_shownPid != id) {
        stop(kOtherChildShown, kInformation);
        return;
    }
    if (!ui->CheckFillAll->isChecked() && !ui->CheckExtractAll->isChecked() && !ui->chkScalingService->isChecked()
        && !ui->chkCompleteCase->isChecked() && !ui->chkPulpAll->isChecked()) {
        stop(QStringLiteral("กรุณาเลือกข้อมูลที่ต้องการ ก่อนบันทึกข้อมูล      "), kInformation);
        return;
    }
    bool pupil = false;
    try {
        pupil = VivirozRecords().liveGeneralHistory(id).has_value();
    } catch (const Db::Error& error) {
        stop(QStringLiteral("อ่านข้อมูลประวัติทั่วไปไม่สำเร็จ ระบบยังไม่ได้บันทึก Treatment Plan กรุณาลองใหม่อีกครั้ง\r\n")
                 + error.message(),
             kInformation);
        return;
    }
    if (!pupil) {
        stop(noPupilMessage(id), kInformation);
        return;
    }

    TreatmentPlanRecords::Plan plan;
    plan.pid = id;
    plan.schoolClass = state.CurrentClass;
    plan.operateDate = ui->DTPickerServiceDate->date();
    plan.cupCode = CupCode;
    plan.years = ProjectYear;
    for (auto& [tooth, box] : chkFilling)
        if (box->isChecked())
            plan.fillings.insert(tooth);
    for (auto& [tooth, box] : chkExtraction)
        if (box->isChecked())
            plan.extractions.insert(tooth);
    for (auto& [tooth, box] : chkPulp)
        if (box->isChecked())
            plan.pulps.insert(tooth);

    if (ui->CheckFillAll->isChecked() && plan.fillings.empty())
        stop(QStringLiteral("กรุณาเลือกฟันที่ทำการอุดก่อน        "), kWarning);
    if (ui->CheckExtractAll->isChecked() && plan.extractions.empty())
        stop(QStringLiteral("กรุณาเลือกฟันที่ทำการถอนก่อน        "), kWarning);
    if (ui->chkPulpAll->isChecked() && plan.pulps.empty())
        stop(QStringLiteral("กรุณาเลือกฟันที่ทำ Pulp Treatment ก่อน        "), kWarning);

    const std::pair<Service, QCheckBox*> services[] = {{Service::Scaling, ui->chkScalingService},
                                                       {Service::TopicalFluoride, ui->ChkTFluoride},
                                                       {Service::OHI, ui->chkOralHygiene},
                                                       {Service::Food, ui->chkFood},
                                                       {Service::CleanTooth, ui->chkToothBrush}};
    for (const auto& [service, box] : services)
        if (box->isChecked())
            plan.services.insert(service);

    TreatmentPlanRecords::SaveResult result;
    try {
        result = TreatmentPlanRecords().save(plan);
    } catch (const Db::Error& error) {
        stop(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ Treatment Plan ของนักเรียนรายนี้ยังไม่ถูกบันทึก กรุณาลองใหม่อีกครั้ง\r\n")
                 + error.message(),
             kInformation);
        return;
    }
    if (result.noPupil) {
        stop(noPupilMessage(id), kInformation);
        return;
    }

    for (const auto& item : result.duplicateTeeth) {
        stop(duplicateToothPrompt(item.kind, item.tooth), kWarning);
        auto& boxes = item.kind == Kind::Filling ? chkFilling : item.kind == Kind::Extraction ? chkExtraction : chkPulp;
        boxes.at(item.tooth)->setChecked(false);
    }
    if (result.duplicateService) {
        stop(duplicateServicePrompt(*result.duplicateService), kWarning);
        for (const auto& [service, box] : services)
            if (service == *result.duplicateService)
                box->setChecked(false);
        return;
    }

    remember(Msg::box(QStringLiteral("บันทึกข้อมูลหมายเลขบัตรประชาชน ") + id + QStringLiteral(" เรียบร้อยแล้ว      "),
                      Msg::OKOnly | Msg::Information, kInformation));
    m_host->ClearForm();
    // The next child's plan starts at the ID box.
    ui->MaskEdBoxPIDD->setFocus(Qt::OtherFocusReason);
}

// ------------------------------------------------------------ boxes

void TreatmentPlanTab::chkFilling_Click(int index)
{
    if (chkFilling.at(index)->isChecked())
        chkExtraction.at(index)->setChecked(false);
}

void TreatmentPlanTab::chkExtraction_Click(int index)
{
    if (chkExtraction.at(index)->isChecked())
        chkFilling.at(index)->setChecked(false);
}

void TreatmentPlanTab::chkCompleteCase_Click()
{
    // A completed case's plan is locked against new fillings, extractions
    // and scaling.
    const bool open = !ui->chkCompleteCase->isChecked();
    ui->FrameFilling->setEnabled(open);
    ui->FrameExtraction->setEnabled(open);
    ui->chkScalingService->setEnabled(open);
}

void TreatmentPlanTab::CheckFillAll_Click()
{
    ui->FrameFilling->setEnabled(ui->CheckFillAll->isChecked());
}

void TreatmentPlanTab::CheckExtractAll_Click()
{
    ui->FrameExtraction->setEnabled(ui->CheckExtractAll->isChecked());
}

void TreatmentPlanTab::chkPulpAll_Click()
{
    ui->fraPulpTreatment->setEnabled(ui->chkPulpAll->isChecked());
}
