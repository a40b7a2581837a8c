// Finding, showing and entering the pupil in hand.
#include "viviroz/frmEditDataUpdate.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "platform/ThaiDate.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "ui_frmEditDataUpdate.h"
#include "viviroz/EditDataUpdateRecords.h"
#include "viviroz/ExaminationEntry.h"
#include "viviroz/ToothChart.h"
#include "viviroz/VivirozRecords.h"
#include "viviroz/VivirozWidgets.h"
#include "viviroz/frmVivirozShared.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

using VivirozShared::remember;

namespace {
const QString& kWarningTitle = VivirozShared::warningTitle();

const QList<int> kFirstMolars = {16, 26, 36, 46};

QString onFileNotice(const QString& idText)
{
    return QStringLiteral("มีข้อมูลการตรวจฟันของนักเรียน หมายเลขบัตรประชาชน = ") + idText + QStringLiteral(" เรียบร้อยแล้ว")
        + QStringLiteral("\r\n") + QStringLiteral("        ระบบจะแสดงข้อมูลเดิมให้ทราบ.........    ");
}

// The history was added but the chart typed was not: the pupil's chart on
// file stays, and the user is told where to correct it.
QString chartKeptNotice()
{
    return QStringLiteral("บันทึกประวัติทั่วไปเรียบร้อยแล้ว แต่ข้อมูลการตรวจฟันของนักเรียนรายนี้มีอยู่แล้วในฐานข้อมูล "
                          "ระบบจึงคงข้อมูลการตรวจฟันเดิมไว้ ไม่ได้บันทึกข้อมูลการตรวจฟันที่กรอกครั้งนี้")
        + QStringLiteral("\r\n")
        + QStringLiteral("หากต้องการแก้ไขข้อมูลการตรวจฟัน ให้เรียกข้อมูลนักเรียนรายนี้ แล้วกดปุ่มบันทึกการแก้ไข      ");
}

QString lookUpFailed()
{
    return QStringLiteral("ไม่สามารถค้นหาข้อมูลนักเรียนในฐานข้อมูลได้ ระบบไม่ได้แสดงหรือบันทึกข้อมูลใดๆ");
}

bool isYes(const QVariant& v)
{
    return !v.isNull() && v.toString() != QLatin1String("0") && !v.toString().isEmpty();
}

// The save's checks as this window words them.
ExaminationCheck::SaveRules saveRules()
{
    ExaminationCheck::SaveRules rules;
    rules.untrimmedEmptyId = true;
    rules.birthDateBeforeExam = false;
    rules.fillingMessageForBoth = true;
    return rules;
}

} // namespace

// ---------------------------------------------------------------- finding a pupil

void frmEditDataUpdate::MaskEdBoxID_KeyPress()
{
    for (int molar : kFirstMolars)
        toothCheck.at(molar)->hide();
    for (int molar : kFirstMolars)
        toothViviroz.at(molar)->hide();
    FindPatient();
}

void frmEditDataUpdate::MaskEdBoxID_LostFocus()
{
    if (ui->txtAge->text().isEmpty())
        FindPatient();
}

void frmEditDataUpdate::FindPatient()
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
    std::optional<QSqlRecord> row;
    try {
        row = VivirozRecords().liveGeneralHistory(id);
    } catch (const Db::Error& error) {
        // A look-up that failed says nothing about the pupil.
        showDatabaseError(lookUpFailed(), error.message());
        return;
    }
    if (row) {
        remember(Msg::box(onFileNotice(idText), Msg::OKOnly | Msg::Critical, kWarningTitle));
        ShowPatient(*row);
        moveFocusTo(ui->txtAge);
    }
    ui->MaskEdBoxVivirozPID->setMaskText(idText);
}

void frmEditDataUpdate::resetForAnotherPupil(const QString& provinceName)
{
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxPhoneNumber, MaskEdBox::phoneMask());
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxTel, MaskEdBox::phoneMask());
    for (QLineEdit* box : {ui->txtName, ui->txtAge, ui->txtParentName, ui->txtAddress, ui->txtMoo, ui->txtSoi,
                           ui->txtRoad, ui->txtTambon, ui->txtAmphur, ui->txtZipCode, ui->txtExamName,
                           ui->txtExamLname, ui->txtArt, ui->txtPermanentFilling, ui->txtPermanentExtraction})
        box->clear();
    ui->txtProvince->setText(provinceName);
    ui->txtClass->setText(QStringLiteral("1"));
    {
        const QSignalBlocker block(ui->cmbSchool);
        ui->cmbSchool->setEditText(QString());
    }
    ui->DTPickerExamDate->setDate(Clock::today());
    ui->DTPickerBirthDate->setDate(QDate(2005, 7, 1));
    ui->optGender_0->group()->setExclusive(false);
    ui->optGender_0->setChecked(false);
    ui->optGender_1->setChecked(false);
    ui->optGender_0->group()->setExclusive(true);
    ui->chkScaling->setChecked(false);
    for (int molar : kFirstMolars) {
        toothViviroz.at(molar)->hide();
        toothCheck.at(molar)->hide();
        cmdRepair.at(molar)->hide();
        chkToothPass.at(molar)->show();
    }
    setChartDefaults();
}

void frmEditDataUpdate::ShowPatient(const QSqlRecord& gh)
{
    // Everything is read before any control changes, so that a failed read
    // leaves the window as it was.
    const QString pid = gh.value(QStringLiteral("PID")).toString();
    const bool anotherPupil = pid != m_heldPid;
    const QString shownClass = anotherPupil ? QStringLiteral("1") : ui->txtClass->text();
    const QString examClass = gh.value(QStringLiteral("SchoolClass")).isNull()
        ? shownClass
        : gh.value(QStringLiteral("SchoolClass")).toString();
    VivirozRecords records;
    QString provinceName;
    QList<VivirozRecords::Sealing> sealings;
    std::optional<EditDataUpdateRecords::Chart> chart;
    try {
        if (anotherPupil)
            provinceName = records.installationProvinceName();
        sealings = records.liveSealings(pid);
        chart = EditDataUpdateRecords().liveChart(pid, examClass);
    } catch (const Db::Error& error) {
        showDatabaseError(lookUpFailed(), error.message());
        return;
    }

    // Another pupil's values never stay where this pupil's row has none.
    if (anotherPupil)
        resetForAnotherPupil(provinceName);
    m_heldPid = pid;

    auto text = [&](const char* column) { return NullToEmpty(gh.value(QLatin1String(column))); };
    auto direct = [&](QLineEdit* box, const char* column) {
        if (!gh.value(QLatin1String(column)).isNull())
            box->setText(gh.value(QLatin1String(column)).toString());
    };
    auto directDate = [&](QDateEdit* box, const char* column) {
        const QDateTime d = ThaiDate::fromStorage(gh.value(QLatin1String(column)));
        if (d.isValid())
            box->setDate(d.date());
    };
    auto markNotZero = [&](int molar) { return gh.value(QString::number(molar)).toString() != QLatin1String("0"); };

    ui->MaskEdBoxID->setMaskText(pid);
    ui->txtName->setText(text("PatientName"));
    ui->txtAge->setText(text("PatientAge"));
    const QString gender = text("PatientGender");
    if (gender == QLatin1String("M"))
        ui->optGender_0->setChecked(true);
    if (gender == QLatin1String("F"))
        ui->optGender_1->setChecked(true);
    {
        // The stored name is shown as stored, not completed from the list.
        const QSignalBlocker block(ui->cmbSchool);
        ui->cmbSchool->setEditText(text("School"));
    }
    directDate(ui->DTPickerExamDate, "ExamDate");
    directDate(ui->DTPickerBirthDate, "BirthDate");
    ui->txtParentName->setText(text("ParentName"));
    direct(ui->txtClass, "SchoolClass");
    if (!text("PatientPhone").trimmed().isEmpty())
        ui->MaskEdBoxPhoneNumber->setMaskText(StoredValue::phoneBoxText(text("PatientPhone")));
    ui->chkScaling->setChecked(isYes(gh.value(QStringLiteral("Scaling"))));
    direct(ui->txtPermanentFilling, "Filling");
    direct(ui->txtPermanentExtraction, "Extraction");
    ui->txtExamName->setText(text("Exam_Fname"));
    ui->txtExamLname->setText(text("Exam_Lname"));
    ui->txtArt->setText(text("Dent_ID"));
    for (int molar : kFirstMolars)
        toothViviroz.at(molar)->setVisible(markNotZero(molar));
    if (!text("S_Tel").trimmed().isEmpty())
        ui->MaskEdBoxTel->setMaskText(StoredValue::phoneBoxText(text("S_Tel")));
    direct(ui->txtAddress, "P_Address");
    direct(ui->txtMoo, "P_Moo");
    direct(ui->txtSoi, "P_Soi");
    direct(ui->txtRoad, "P_Road");
    direct(ui->txtTambon, "P_Tambon");
    direct(ui->txtAmphur, "P_Amphur");
    direct(ui->txtProvince, "P_Province");
    direct(ui->txtZipCode, "P_Zip");
    for (int molar : kFirstMolars)
        chkToothPass.at(molar)->setVisible(markNotZero(molar));

    m_currentPid = MaskEdBox::citizenIdDigits(ui->MaskEdBoxID->maskText());

    for (const auto& sealing : sealings) {
        bool numberOk = false;
        const int tooth = sealing.toothNumber.toString().trimmed().toInt(&numberOk);
        bool valueOk = false;
        const double value = sealing.value.toString().trimmed().toDouble(&valueOk);
        if (!numberOk || !valueOk || value == 0 || !toothCheck.count(tooth))
            continue;
        toothCheck.at(tooth)->show();
        cmdRepair.at(tooth)->show();
        chkToothPass.at(tooth)->hide();
    }
    ui->cmdSave->setEnabled(true);

    if (chart) {
        // All 32 boxes, the third molars included: a later correction
        // writes every box back.
        for (int tooth : ToothChart::storedOrder()) {
            const QVariant v = chart->row.value(QString::number(tooth));
            if (!v.isNull())
                txtToothNumber.at(tooth)->setText(v.toString());
        }
        for (int molar : kFirstMolars)
            m_loadedCode[molar] = txtToothNumber.at(molar)->text();
        m_loadedPid = pid;
        m_loadedClass = examClass;
        m_loadedChartRow = chart->rowId;
    } else {
        // The chart shown is no chart of this pupil's grade.
        if (anotherPupil) {
            m_loadedCode.clear();
            m_loadedPid.clear();
        }
        m_loadedClass.clear();
        m_loadedChartRow = QVariant();
    }
    ui->cmdSave->hide();
}

// ---------------------------------------------------------------- entering a pupil

ExaminationEntry frmEditDataUpdate::gatherEntry() const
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
    // The marks are the pictures' own flags, read whichever tab is in front.
    for (int molar : kFirstMolars)
        e.molarMarks[molar] = !toothViviroz.at(molar)->isHidden();
    e.scaling = ui->chkScaling->isChecked();
    e.filling = ui->txtPermanentFilling->text();
    e.extraction = ui->txtPermanentExtraction->text();
    return e;
}

void frmEditDataUpdate::cmdSave_Click()
{
    const ExaminationEntry e = gatherEntry();
    m_currentPid = e.pid();
    if (const auto problem = ExaminationCheck::firstProblem(e, saveRules())) {
        remember(Msg::box(problem->prompt, problem->flags, problem->title));
        return;
    }

    EditDataUpdateRecords::Outcome outcome;
    try {
        outcome = EditDataUpdateRecords().saveNewPupil(
            e, m_currentPid, VivirozRecords::Stamp{RecorderName, CupCode, ProjectYear, Clock::today()});
    } catch (const Db::Error& error) {
        showDatabaseError(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ ข้อมูลของนักเรียนรายนี้ยังไม่ถูกบันทึก กรุณาลองใหม่อีกครั้ง"),
                          error.message());
        return;
    }
    if (outcome == EditDataUpdateRecords::Outcome::OnFile) {
        remember(Msg::box(onFileNotice(e.idMaskText), Msg::OKOnly | Msg::Critical, kWarningTitle));
        std::optional<QSqlRecord> row;
        try {
            row = VivirozRecords().liveGeneralHistory(m_currentPid);
        } catch (const Db::Error& error) {
            showDatabaseError(lookUpFailed(), error.message());
            return;
        }
        if (row)
            ShowPatient(*row);
        return;
    }
    if (outcome == EditDataUpdateRecords::Outcome::ChartKept)
        remember(Msg::box(chartKeptNotice(), Msg::OKOnly | Msg::Exclamation, QStringLiteral("Information")));
    else
        remember(Msg::box(QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      "), Msg::OKOnly | Msg::Information,
                          QStringLiteral("Information")));
    ClearForm();
}

void frmEditDataUpdate::ClearForm()
{
    m_currentPid.clear();
    // The kept fields are defaults for the next pupil, not stored values of
    // a pupil held on screen.
    m_heldPid.clear();
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxID, MaskEdBox::citizenIdMask());
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxTel, MaskEdBox::phoneMask());
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxVivirozPID, MaskEdBox::citizenIdMask());
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxPhoneNumber, MaskEdBox::phoneMask());
    ui->txtName->clear();
    ui->txtAge->clear();
    ui->DTPickerExamDate->setDate(Clock::today());
    ui->optGender_0->group()->setExclusive(false);
    ui->optGender_0->setChecked(false);
    ui->optGender_1->setChecked(false);
    ui->optGender_0->group()->setExclusive(true);
    ui->txtParentName->clear();
    for (int molar : kFirstMolars)
        toothViviroz.at(molar)->hide();
    ui->txtAddress->clear();
    ui->txtMoo->clear();
    ui->txtSoi->clear();
    ui->txtRoad->clear();
    for (int molar : kFirstMolars)
        cmdRepair.at(molar)->hide();
    for (int molar : kFirstMolars)
        toothCheck.at(molar)->hide();
    for (int tooth : {17, 27, 37, 47})
        txtToothNumber.at(tooth)->setText(QStringLiteral("8"));
    for (int quadrant : {1, 2, 3, 4})
        for (int p = 6; p >= 1; --p)
            txtToothNumber.at(quadrant * 10 + p)->clear();
    ui->chkScaling->setChecked(false);
    ui->txtPermanentFilling->clear();
    ui->txtPermanentExtraction->clear();
    for (int molar : kFirstMolars) {
        chkTooth.at(molar)->setEnabled(true);
        chkTooth.at(molar)->setChecked(false);
    }
}
