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

bool isNull(const QSqlRecord& r, const QString& column)
{
    return r.value(column).isNull();
}

// Yes/No columns are stored as 1 or 0 and tested as "not 0".
bool isYes(const QVariant& v)
{
    return !v.isNull() && v.toString() != QLatin1String("0") && !v.toString().isEmpty();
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
        moveFocusTo(ui->txtAge);
    }
    m_sealant->ui->MaskEdBoxVivirozPID->setMaskText(idText);
}

void frmViviroz::ShowPatient(const QSqlRecord& gh)
{
    // Everything is read before any control changes, so that a failed read
    // leaves the window as it was.
    VivirozRecords records;
    const QString pid = gh.value(QStringLiteral("PID")).toString();
    // A missing value keeps what the controls hold only for the child they
    // hold; a child looked up after another starts from a fresh window.
    const bool anotherChild = !m_heldPid.isEmpty() && pid != m_heldPid;
    const QString provinceName = anotherChild ? records.installationProvinceName() : QString();
    const QString shownClass = anotherChild ? QStringLiteral("1") : ui->txtClass->text();
    const QString examClass = isNull(gh, QStringLiteral("SchoolClass")) ? shownClass
                                                                        : gh.value(QStringLiteral("SchoolClass")).toString();
    const auto sealings = records.liveSealings(pid);
    const auto exam = records.liveToothExamination(pid, examClass);

    if (anotherChild)
        resetForAnotherChild(provinceName);
    m_heldPid = pid;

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
        ui->MaskEdBoxPhoneNumber->setMaskText(StoredValue::phoneBoxText(text("PatientPhone")));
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
        ui->MaskEdBoxTel->setMaskText(StoredValue::phoneBoxText(text("S_Tel")));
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
        m_loadedPid = pid;
    }
    m_reexamPid.clear();
    ui->cmdSave->hide();
    // The correction button sits under the save button; a grade-3 switch
    // may have hidden it.
    ui->cmdEdit->show();
}

// ---------------------------------------------------------------- saving

ExaminationEntry frmViviroz::gatherEntry() const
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

    return e;
}

void frmViviroz::focusProblemField(const EntryProblem& problem)
{
    if (problem.field != EntryProblem::Field::BirthDate)
        return;
    ui->SSTabViviroz->setCurrentIndex(0);
    moveFocusTo(ui->DTPickerBirthDate);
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
