/*
 * Shows the services planned for a pupil, takes ticks for those given, saves them and completes
 * the case. showServices reads the plan and shows boxes for planned items; those already given are
 * ticked, locked and noted in m_given. m_shownPid names the child on display, and saving and
 * completing both go through shownChild, which refuses when the ID box no longer agrees with it.
 * The tooth boxes sit in maps keyed by ten times the tooth number.
 */
#include "viviroz/ServicesTab.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"
#include "ui_ServicesTab.h"
#include "ui_TreatmentPlanTab.h"
#include "viviroz/ServiceRecords.h"
#include "viviroz/ToothChart.h"
#include "viviroz/TreatmentPlanRecords.h"
#include "viviroz/TreatmentPlanTab.h"
#include "viviroz/VivirozRecords.h"
#include "viviroz/VivirozWidgets.h"

#include <QCheckBox>
#include <QGridLayout>

namespace {

using Service = TreatmentPlanRecords::Service;

const QString kInformation = QStringLiteral("Information");
const QString kWarning = QStringLiteral("คำเตือน");
const QString kNotComplete = QStringLiteral("ไม่สามารถบันทึก Complete Case ได้ เนื่องจากยังไม่ได้บันทึก");

// Keeps the last message box answer as text in the program-wide MsgResult.
void remember(int answer)
{
    MsgResult = QString::number(answer);
}

void stop(const QString& prompt, const QString& title)
{
    remember(Msg::box(prompt, Msg::OKOnly | Msg::Critical, title));
}

} // namespace

ServicesTab::ServicesTab(VivirozWindowHost* host, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ServicesTab)
    , m_host(host)
{
    ui->setupUi(this);
    ui->S_MaskEdBoxPID->setMask(MaskEdBox::citizenIdMask());
    // Needs the frames and grids made by setupUi, and has to come before resetShownServices, which
    // walks the boxes built here.
    buildTeeth();
    resetShownServices();
    ui->S_CheckFillAll->hide();
    ui->S_CheckExtractAll->hide();
    ui->S_DTPickerCompleteCase->hide();

    connect(ui->S_MaskEdBoxPID, &MaskEdBox::enterPressed, this, &ServicesTab::S_MaskEdBoxPID_Enter);
    // Every key typed into the box names the child to look up.
    connect(ui->S_MaskEdBoxPID, &QLineEdit::textEdited, this, [this] {
        m_host->formState().ServicePID.clear();
        m_host->formState().ServicePID = boxId();
    });
    ui->S_MaskEdBoxPID->installEventFilter(this);
    connect(ui->S_cmdShowHistory, &QPushButton::clicked, this, &ServicesTab::S_cmdShowHistory_Click);
    connect(ui->S_cmdSaveOther, &QPushButton::clicked, this, &ServicesTab::S_cmdSaveOther_Click);
    connect(ui->cmdCompleteCase, &QPushButton::clicked, this, &ServicesTab::cmdCompleteCase_Click);
    // The pre-check answers the user's tick and untick alike; only the
    // window's own clearing of the box, which is no click, passes silently.
    connect(ui->S_chkCompleteCase, &QCheckBox::clicked, this, &ServicesTab::S_chkCompleteCase_Click);
}

ServicesTab::~ServicesTab()
{
    delete ui;
}

void ServicesTab::buildTeeth()
{
    auto addTooth = [](QGridLayout* grid, QWidget* frame, int tooth, const QString& name,
                       std::map<int, QCheckBox*>& boxes) {
        // Tooth 16 gets key 160 and, among the fillings, the object name chkFilling_160. Saving
        // divides by ten to get the tooth back.
        const int index = tooth * 10;
        auto* box = new QCheckBox(QString::number(tooth), frame);
        box->setObjectName(name + QLatin1Char('_') + QString::number(index));
        QSizePolicy policy = box->sizePolicy();
        // A hidden box keeps its place. Otherwise the grid would close up around unplanned teeth
        // and the chart would lose its shape.
        policy.setRetainSizeWhenHidden(true);
        box->setSizePolicy(policy);
        boxes[index] = box;
        grid->addWidget(box, VivirozWidgets::chartRow(tooth), VivirozWidgets::chartColumn(tooth));
        return box;
    };
    for (QGridLayout* grid : {ui->gridServiceFilling, ui->gridServiceExtraction, ui->gridServicePulp})
        grid->setSpacing(2);
    for (int tooth : ToothChart::planTeeth()) {
        const int index = tooth * 10;
        QCheckBox* filling =
            addTooth(ui->gridServiceFilling, ui->S_FrameFilling, tooth, QStringLiteral("chkFilling"), chkFilling);
        QCheckBox* extraction = addTooth(ui->gridServiceExtraction, ui->S_FrameExtraction, tooth,
                                         QStringLiteral("chkExtraction"), chkExtraction);
        // Only primary teeth get a pulp box, so chkPulp lacks keys the other two maps have. Code
        // that walks all three must check for the key first.
        if (ToothChart::isPrimary(tooth))
            addTooth(ui->gridServicePulp, ui->S_FramePulpTreatment, tooth, QStringLiteral("chkPulp"), chkPulp);
        // Hooked to toggled, so the rule that a tooth is either filled or extracted also holds for
        // ticks set by showServices.
        connect(filling, &QCheckBox::toggled, this, [this, index] { chkFilling_Click(index); });
        connect(extraction, &QCheckBox::toggled, this, [this, index] { chkExtraction_Click(index); });
    }
}

bool ServicesTab::eventFilter(QObject* watched, QEvent* event)
{
    // A box whose tab is being put away is not left by the user.
    if (watched == ui->S_MaskEdBoxPID && VivirozWidgets::isLeaving(event) && ui->S_MaskEdBoxPID->isVisible())
        S_MaskEdBoxPID_LostFocus();
    return QWidget::eventFilter(watched, event);
}

// The digits without the mask's own characters, the form in which IDs are compared and looked up
// here.
QString ServicesTab::boxId() const
{
    return MaskEdBox::citizenIdDigits(ui->S_MaskEdBoxPID->maskText());
}

// Forgetting the child makes saving and completing refuse until a child is shown again, and makes
// the next showServices start from a full reset.
void ServicesTab::formCleared()
{
    m_shownPid.reset();
}

// Brings each box back to unticked, unlocked and hidden. showServices only ever adds to this
// state, so anything left here would pass to the next child.
void ServicesTab::resetShownServices()
{
    m_given.clear();
    for (auto* boxes : {&chkFilling, &chkExtraction, &chkPulp})
        for (auto& [index, box] : *boxes) {
            // Unticking runs the filling and extraction handlers, but they act only on a ticked
            // box, so the order of the loop does not matter.
            box->setChecked(false);
            box->setEnabled(true);
            box->hide();
        }
    ui->S_FrameFilling->hide();
    // Enabled again by showServices as soon as one planned tooth of this kind turns up.
    ui->S_FrameFilling->setEnabled(false);
    ui->S_FrameExtraction->hide();
    ui->S_FrameExtraction->setEnabled(false);
    ui->S_FramePulpTreatment->hide();
    for (QCheckBox* box : {ui->S_chkScalingService, ui->S_ChkTFluoride, ui->S_chkOralHygiene, ui->S_chkFood,
                           ui->S_chkToothBrush}) {
        box->setChecked(false);
        box->setEnabled(true);
        box->hide();
    }
    // A successful save hides this frame, so it has to be shown again here.
    ui->Frame29->show();
    // Another child's pulp text would be written back for this one.
    ui->chkPulPotomy->setChecked(false);
    ui->chkPulPotomy->hide();
    ui->txtPulpotomy->clear();
    ui->txtPulpotomy->hide();
}

// ------------------------------------------------------------ look-up

void ServicesTab::S_MaskEdBoxPID_Enter()
{
    VivirozFormState& state = m_host->formState();
    state.ServicePID.clear();
    state.ServicePID = boxId();
    m_host->setGeneralIdText(ui->S_MaskEdBoxPID->maskText());
    // Without a general history there is nothing to look up, so the user is sent to the first tab
    // and the services stay as they were.
    if (!VivirozRecords().anyGeneralHistory(state.ServicePID)) {
        remember(Msg::box(QStringLiteral("กรุณาบันทึกประวัติทั่วไปและประวัติการตรวจสุขภาพฟันก่อน        "),
                          Msg::OKOnly | Msg::Information | Msg::Critical, kWarning));
        m_host->selectTab(0);
        return;
    }
    m_host->FindPatient();
    // Focus moves only when a child is really on display; after a refusal it stays where the
    // message left it.
    if (showServices())
        focusFirstDue();
}

void ServicesTab::focusFirstDue()
{
    // After a look-up the focus goes to the first service still to record,
    // never further along (where the window's delete button is).
    QList<QCheckBox*> order;
    for (auto* boxes : {&chkFilling, &chkExtraction, &chkPulp})
        for (int tooth : TreatmentPlanRecords::checkOrder())
            if (boxes->count(tooth * 10))
                order.append(boxes->at(tooth * 10));
    order << ui->S_chkScalingService << ui->S_ChkTFluoride << ui->S_chkOralHygiene << ui->S_chkFood
          << ui->S_chkToothBrush;
    for (QCheckBox* box : order) {
        // isEnabledTo(this) takes in a disabled frame around the box but ignores whatever lies
        // outside the tab. Services given earlier are locked and ticked and so are passed over.
        if (!box->isHidden() && box->isEnabledTo(this) && !box->isChecked()) {
            moveFocusTo(box);
            return;
        }
    }
    moveFocusTo(ui->S_DTPickerServiceDate);
}

// An empty box may be left without a message. Anything from 1 to 12 digits is refused and the
// focus goes back, so 123456789012 is stopped for its missing digit.
void ServicesTab::S_MaskEdBoxPID_LostFocus()
{
    const QString id = boxId();
    m_host->formState().CurrentPID = id;
    const qsizetype typed = id.trimmed().size();
    if (typed >= 1 && typed <= 12) {
        stop(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        "), kWarning);
        ui->S_MaskEdBoxPID->setFocus();
    }
}

// ------------------------------------------------------------ display

void ServicesTab::S_cmdShowHistory_Click()
{
    showServices();
}

// Returns true only when a child is on display afterwards. Reading is finished before the first
// box changes, so a missing plan or a database error leaves the former display as it was.
bool ServicesTab::showServices()
{
    VivirozFormState& state = m_host->formState();
    ServiceRecords records;
    ServiceRecords::Shown shown;
    try {
        if (!records.hasPlan(state.ServicePID)) {
            remember(Msg::box(QStringLiteral("ยังไม่ได้บันทึก Treatment Plan กรุณาไปบันทึก Treatment Plan ก่อน  "),
                              Msg::OKOnly | Msg::Information, kInformation));
            return false;
        }
        m_host->showHint();
        // The plan tab is optional and may not be set.
        if (m_plan) {
            m_plan->ui->CheckFillAll->setChecked(true);
            m_plan->ui->CheckExtractAll->setChecked(true);
        }
        state.ServicePID = boxId();
        if (state.ServicePID.trimmed().isEmpty())
            remember(Msg::box(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนที่ต้องการค้นหาข้อมูล     "),
                              Msg::OKOnly | Msg::Information, kInformation));
        shown = records.shown(state.ServicePID);
    } catch (const Db::Error& error) {
        stop(QStringLiteral("อ่านข้อมูลการให้บริการไม่สำเร็จ\r\n") + error.message(), kInformation);
        return false;
    }

    // Another child's boxes, locks and pulp text would be saved or
    // completed for this one.
    const QString id = state.ServicePID;
    // Showing the same child again skips the reset, so ticks not yet saved survive. An unset
    // m_shownPid differs from any ID and so leads to a reset.
    if (m_shownPid != id)
        resetShownServices();
    // An empty ID is not a child: the boxes are cleared, but saving and completing stay refused.
    if (id.trimmed().isEmpty())
        m_shownPid.reset();
    else
        m_shownPid = id;

    const struct {
        const std::map<int, bool>& planned;
        std::map<int, QCheckBox*>& boxes;
        QWidget* frame;
    } passes[] = {{shown.fillings, chkFilling, ui->S_FrameFilling},
                  {shown.extractions, chkExtraction, ui->S_FrameExtraction},
                  {shown.pulps, chkPulp, ui->S_FramePulpTreatment}};
    for (const auto& pass : passes) {
        // The address of the map tells which pass this is, since the pulp boxes have their own
        // order of teeth.
        const QList<int>& order = &pass.boxes == &chkPulp ? TreatmentPlanRecords::pulpCheckOrder()
                                                          : TreatmentPlanRecords::checkOrder();
        for (int tooth : order) {
            const auto it = pass.planned.find(tooth);
            if (it == pass.planned.end())
                continue;
            pass.frame->setEnabled(true);
            pass.frame->show();
            // at() throws for a missing key, so a planned tooth must have a box: the pulp order
            // may hold only teeth that buildTeeth gave a pulp box.
            QCheckBox* box = pass.boxes.at(tooth * 10);
            box->show();
            if (it->second) {
                box->setEnabled(false);
                box->setChecked(true);
                // Remembered apart from the tick because the tick can be lost. If tooth 16 is
                // given as filling and as extraction, the filling is ticked first, then ticking
                // the extraction unticks it. This entry still keeps missing() from reporting the
                // filling.
                m_given.insert(box);
            }
        }
    }
    // The outer test asks whether scaling is planned, the inner one whether it was given.
    if (shown.scaling) {
        ui->S_chkScalingService->show();
        if (*shown.scaling) {
            ui->S_chkScalingService->setEnabled(false);
            ui->S_chkScalingService->setChecked(true);
            m_given.insert(ui->S_chkScalingService);
        }
    }
    if (shown.pulpText) {
        ui->chkPulPotomy->setChecked(true);
        // Saving writes this text back to the row it came from, so it has to be loaded even if the
        // user changes nothing.
        ui->txtPulpotomy->setText(*shown.pulpText);
    }
    const std::pair<Service, QCheckBox*> services[] = {{Service::TopicalFluoride, ui->S_ChkTFluoride},
                                                       {Service::OHI, ui->S_chkOralHygiene},
                                                       {Service::Food, ui->S_chkFood},
                                                       {Service::CleanTooth, ui->S_chkToothBrush}};
    for (const auto& [service, box] : services)
        if (shown.services.count(service))
            box->show();
    // A given fluoride is shown as given, as a given scaling is, so that the
    // completion's pre-check does not report it missing.
    if (shown.services.count(Service::TopicalFluoride) && shown.topicalFluorideGiven) {
        ui->S_ChkTFluoride->setEnabled(false);
        ui->S_ChkTFluoride->setChecked(true);
        m_given.insert(ui->S_ChkTFluoride);
    }
    return m_shownPid.has_value();
}

// ------------------------------------------------------------ save

std::optional<QString> ServicesTab::shownChild() const
{
    if (!m_shownPid) {
        stop(QStringLiteral("ยังไม่ได้แสดงข้อมูลการให้บริการของนักเรียน กรุณากรอกหมายเลขบัตรประชาชนแล้วกดปุ่มแสดงข้อมูลเดิมก่อน     "),
             kInformation);
        return std::nullopt;
    }
    // If the ID is edited after a child was shown, the ticks belong to the former child and must
    // not be stored under the new number.
    if (*m_shownPid != boxId()) {
        stop(QStringLiteral("หมายเลขบัตรประชาชนที่กรอกไม่ตรงกับข้อมูลที่แสดงอยู่ กรุณากดปุ่มแสดงข้อมูลเดิมอีกครั้ง     "),
             kInformation);
        return std::nullopt;
    }
    return m_shownPid;
}

void ServicesTab::S_cmdSaveOther_Click()
{
    const std::optional<QString> id = shownChild();
    if (!id)
        return;

    ServiceRecords::Given given;
    const struct {
        std::map<int, QCheckBox*>& boxes;
        std::set<int>& teeth;
    } passes[] = {{chkFilling, given.fillings}, {chkExtraction, given.extractions}, {chkPulp, given.pulps}};
    // Hidden boxes are unplanned teeth and are left out. Locked ones are still ticked and are sent
    // again, which just marks the same first row once more. Key 160 goes in as tooth 16.
    for (const auto& pass : passes)
        for (auto& [index, box] : pass.boxes)
            if (!box->isHidden() && box->isChecked())
                pass.teeth.insert(index / 10);
    given.scaling = !ui->S_chkScalingService->isHidden() && ui->S_chkScalingService->isChecked();
    given.pulpText = ui->txtPulpotomy->text();
    const std::pair<Service, QCheckBox*> services[] = {{Service::TopicalFluoride, ui->S_ChkTFluoride},
                                                       {Service::OHI, ui->S_chkOralHygiene},
                                                       {Service::Food, ui->S_chkFood},
                                                       {Service::CleanTooth, ui->S_chkToothBrush}};
    for (const auto& [service, box] : services)
        if (box->isChecked())
            given.services.insert(service);

    // Used only if the pulp text needs a new row. Without a plan tab the date is an invalid QDate.
    const ServiceRecords::PulpRowStamp stamp{CupCode, m_host->formState().CurrentClass,
                                             m_plan ? m_plan->ui->DTPickerServiceDate->date() : QDate(), ProjectYear};
    ServiceRecords::SaveOutcome outcome;
    try {
        outcome = ServiceRecords().save(*id, given, stamp);
    } catch (const Db::Error& error) {
        stop(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ ข้อมูลการให้บริการของนักเรียนรายนี้ยังไม่ถูกบันทึก กรุณาลองใหม่อีกครั้ง\r\n")
                 + error.message(),
             kInformation);
        // The ticks stay on screen, so the user can try again without entering them anew.
        return;
    }
    if (outcome == ServiceRecords::SaveOutcome::NoPupil) {
        stop(QStringLiteral("หมายเลขบัตรประชาชนไม่ถูกต้อง ระบบไม่ได้บันทึกข้อมูลการให้บริการ     "), kInformation);
        return;
    }
    if (outcome == ServiceRecords::SaveOutcome::NoGeneralHistory) {
        stop(QStringLiteral("ไม่พบประวัติทั่วไปของนักเรียนหมายเลขบัตรประชาชน ") + *id
                 + QStringLiteral(" ระบบยังไม่ได้บันทึกข้อมูลการให้บริการ กรุณาบันทึกประวัติทั่วไปและประวัติการตรวจฟันก่อน     "),
             kInformation);
        return;
    }

    remember(Msg::box(QStringLiteral("บันทึกข้อมูลเรียบร้อยแล้ว "), Msg::OKOnly | Msg::Information,
                      QStringLiteral("บันทึก")));
    m_host->ClearForm();
    ui->S_FrameFilling->hide();
    ui->S_FramePulpTreatment->hide();
    ui->S_FrameExtraction->hide();
    for (const auto& [service, box] : services)
        box->setChecked(false);
    // Stays hidden until resetShownServices shows it for the next child.
    ui->Frame29->hide();
    ui->S_CheckFillAll->setChecked(false);
    ui->S_CheckExtractAll->setChecked(false);
    // The next child's services start at the ID box.
    ui->S_MaskEdBoxPID->setFocus(Qt::OtherFocusReason);
}

// ------------------------------------------------------------ completion

bool ServicesTab::missing(QCheckBox* box) const
{
    // A tooth planned for both kinds and given shows only one of its two
    // boxes ticked; the other was locked as given all the same.
    return !box->isHidden() && !box->isChecked() && !m_given.count(box);
}

// Returns the first tooth still due, or 0 for none, which lets callers test the result directly.
// It needs a box for each tooth of checkOrder, so it suits fillings and extractions but not the
// pulp map.
int ServicesTab::firstMissing(const std::map<int, QCheckBox*>& boxes) const
{
    for (int tooth : TreatmentPlanRecords::checkOrder())
        if (missing(boxes.at(tooth * 10)))
            return tooth;
    return 0;
}

// Checks fillings, extractions and scaling in turn and stops at the first one due. The tests read
// the boxes and m_given, not the database.
void ServicesTab::cmdCompleteCase_Click()
{
    const std::optional<QString> id = shownChild();
    if (!id)
        return;
    if (int tooth = firstMissing(chkFilling)) {
        stop(kNotComplete + QStringLiteral("การให้บริการอุดฟันซี่ #") + QString::number(tooth), kInformation);
        return;
    }
    if (int tooth = firstMissing(chkExtraction)) {
        stop(kNotComplete + QStringLiteral("การให้บริการถอนฟันซี่ #") + QString::number(tooth), kInformation);
        return;
    }
    if (missing(ui->S_chkScalingService)) {
        stop(kNotComplete + QStringLiteral("การให้บริการขูดหินปูน"), kInformation);
        return;
    }
    ui->S_DTPickerCompleteCase->show();
    try {
        // Stamps the plan rows of the child on display with the date in the picker shown just
        // above.
        ServiceRecords().completeCase(*id, ui->S_DTPickerCompleteCase->date());
    } catch (const Db::Error& error) {
        stop(QStringLiteral("บันทึก Complete Case ไม่สำเร็จ ระบบยังไม่ได้บันทึกข้อมูลใด ๆ กรุณาลองใหม่อีกครั้ง\r\n")
                 + error.message(),
             kInformation);
    }
}

// A pre-check for the tick alone, which writes nothing. It asks for fillings, fluoride and a
// sealed molar, a different set from the one cmdCompleteCase_Click tests.
void ServicesTab::S_chkCompleteCase_Click()
{
    // A refused tick is undone: a ticked box would say the case is complete.
    auto refuse = [this](const QString& prompt) {
        stop(prompt, kInformation);
        // setChecked does not emit clicked, so undoing the tick does not start the check again.
        ui->S_chkCompleteCase->setChecked(false);
    };
    if (int tooth = firstMissing(chkFilling)) {
        refuse(kNotComplete + QStringLiteral("การให้บริการอุดฟันซี่ #") + QString::number(tooth));
        return;
    }
    if (missing(ui->S_ChkTFluoride)) {
        refuse(kNotComplete + QStringLiteral("การให้ Topical Fluoride "));
        return;
    }
    // With no child on display the ID last taken over as CurrentPID is used instead.
    const QString pid = m_shownPid ? *m_shownPid : m_host->formState().CurrentPID;
    bool sealed = false;
    try {
        sealed = ServiceRecords().anySealedMolar(pid, m_host->schoolClassText());
    } catch (const Db::Error& error) {
        stop(QStringLiteral("อ่านข้อมูลการเคลือบหลุมร่องฟันไม่สำเร็จ\r\n") + error.message(), kInformation);
        return;
    }
    if (!sealed)
        refuse(kNotComplete + QStringLiteral("การเคลือบหลุมร่องฟันตามที่ได้ระบุไว้ทั้งหมด"));
}

// ------------------------------------------------------------ boxes

void ServicesTab::chkFilling_Click(int index)
{
    if (chkFilling.at(index)->isChecked())
        chkExtraction.at(index)->setChecked(false);
}

// The mirror of chkFilling_Click. at() finds the partner because buildTeeth makes both boxes for
// each tooth under one key.
void ServicesTab::chkExtraction_Click(int index)
{
    if (chkExtraction.at(index)->isChecked())
        chkFilling.at(index)->setChecked(false);
}
