// Finding, loading and saving the child in hand.
#include "viviroz/frmViviroz.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "platform/ThaiDate.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "ui_frmViviroz.h"
#include "ui_SealantTab.h"
#include "ui_TreatmentPlanTab.h"
#include "viviroz/ExaminationEntry.h"
#include "viviroz/SealantTab.h"
#include "viviroz/ToothChart.h"
#include "viviroz/TreatmentPlanTab.h"
#include "viviroz/VivirozCorrection.h"
#include "viviroz/VivirozLists.h"
#include "viviroz/VivirozRecords.h"
#include "viviroz/VivirozWidgets.h"
#include "viviroz/frmVivirozShared.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QSignalBlocker>
#include <QScopedValueRollback>

using VivirozShared::remember;
using VivirozWidgets::setBackground;

namespace {
const QString& kWarningTitle = VivirozShared::warningTitle();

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

} // namespace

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
    moveFocusTo(ui->txtArt);
}

void frmViviroz::MaskEdBoxTel_KeyPress()
{
    moveFocusTo(ui->txtParentName);
}

void frmViviroz::FindPatient()
{
    m_fields.lookUp([this](const QString& id, const QString& idText) {
        const auto row = VivirozRecords().liveGeneralHistory(id);
        if (row) {
            remember(Msg::box(foundNotice(idText), Msg::OKOnly | Msg::Information, kWarningTitle));
            ui->cmdChange->show();
            ShowPatient(*row);
            // Only a look-up from the general history's own box moves on to
            // its age: the plan and services tabs put the focus on their own
            // first field, and a box on a hidden tab would hand it to
            // whatever comes next, a delete button included.
            if (ui->SSTabViviroz->currentIndex() == 0)
                moveFocusTo(ui->txtAge);
        }
        m_sealant->ui->MaskEdBoxVivirozPID->setMaskText(idText);
    });
}

void frmViviroz::ShowPatient(const QSqlRecord& gh)
{
    // Everything is read before any control changes, so that a failed read
    // leaves the window as it was.
    VivirozRecords records;
    const QString pid = gh.value(QStringLiteral("PID")).toString();
    // A missing value keeps what the controls hold only for the child they
    // hold; any other child, even the first one looked up after a new child
    // was typed in, starts from a fresh window.
    const bool anotherChild = pid != m_heldPid;
    const QString provinceName = anotherChild ? records.installationProvinceName() : QString();
    const QString shownClass = anotherChild ? QStringLiteral("1") : ui->txtClass->text();
    const QString examClass = gh.value(QStringLiteral("SchoolClass")).isNull()
        ? shownClass
        : gh.value(QStringLiteral("SchoolClass")).toString();
    const auto sealings = records.liveSealings(pid);
    const auto exam = records.liveToothExamination(pid, examClass);

    if (anotherChild)
        resetForAnotherChild(provinceName);
    m_heldPid = pid;

    auto notZero = [&](int molar) { return gh.value(QStringLiteral("%1").arg(molar)).toString() != QLatin1String("0"); };

    m_sealant->ui->lblPatientName->setText(QStringLiteral("ชื่อผู้ป่วย = ")
                                           + NullToEmpty(gh.value(QStringLiteral("PatientName"))));
    m_fields.show(gh);
    for (int molar : ToothChart::sealableMolars())
        toothViviroz.at(molar)->setVisible(notZero(molar));
    ui->fraVivirozChecking7->setVisible(ui->txtClass->text().trimmed() == QLatin1String("6"));
    for (int molar : ToothChart::sealableMolars())
        m_sealant->chkToothPass.at(molar)->setVisible(notZero(molar));

    m_state.CurrentPID = MaskEdBox::citizenIdDigits(ui->MaskEdBoxID->maskText());

    if (gh.value(QStringLiteral("SchoolClass")).toString() == QLatin1String("6"))
        m_sealant->ui->fraToothDetail_7->show();
    for (const auto& sealing : sealings) {
        const int tooth = sealing.sealedTooth();
        if (!toothCheck.count(tooth))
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
        ui->chkTopicalFluoride->setChecked(ExaminationFields::isYes(exam->value(QStringLiteral("TopicalFluoride"))));
        ui->chkOHI1->setChecked(ExaminationFields::isYes(exam->value(QStringLiteral("Food"))));
        ui->chkOHI2->setChecked(ExaminationFields::isYes(exam->value(QStringLiteral("CleanTooth"))));
        m_loadedPid = pid;
    }
    m_reexamPid.clear();
    // The correction takes the save button's place.
    VivirozWidgets::showInPlaceOf(ui->cmdEdit, ui->cmdSave);
}

// ---------------------------------------------------------------- saving

ExaminationEntry frmViviroz::gatherEntry() const
{
    ExaminationEntry e = m_fields.gather(*this, ToothChart::sealableMolars());
    e.topicalFluoride = ui->chkTopicalFluoride->isChecked();
    e.food = ui->chkOHI1->isChecked();
    e.cleanTooth = ui->chkOHI2->isChecked();

    return e;
}

void frmViviroz::focusProblemField(const EntryProblem& problem)
{
    if (problem.field == EntryProblem::Field::None)
        return;
    ui->SSTabViviroz->setCurrentIndex(0);
    if (problem.field == EntryProblem::Field::BirthDate) {
        moveFocusTo(ui->DTPickerBirthDate);
    } else {
        moveFocusTo(ui->txtClass);
        ui->txtClass->selectAll();
    }
}

void frmViviroz::cmdSave_Click()
{
    const ExaminationEntry e = gatherEntry();
    // An ID typed over the re-examined child would receive that child's
    // name, school and address: the ID cannot be changed here either.
    if (!m_reexamPid.isEmpty() && e.pid() != m_reexamPid) {
        remember(Msg::box(VivirozCorrection::idChangedMessage(), Msg::OKOnly | Msg::Critical, kWarningTitle));
        setGeneralIdText(m_reexamPid);
        ui->SSTabViviroz->setCurrentIndex(0);
        return;
    }
    m_state.CurrentPID = e.pid();
    if (const auto problem = ExaminationCheck::firstProblem(e)) {
        remember(Msg::box(problem->prompt, problem->flags, problem->title));
        focusProblemField(*problem);
        return;
    }
    // The school list keeps names of this width; a longer one is not cut.
    if (const auto tooLong = VivirozLists::tooLong(e.school, VivirozLists::kSchoolWidth, QStringLiteral("ชื่อโรงเรียน"))) {
        remember(Msg::box(*tooLong, Msg::OKOnly | Msg::Critical, kWarningTitle));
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
