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

// The first permanent molar of each quadrant in FDI numbering. The same numbers are the keys of
// the molar controls and, as text, the column names read in ShowPatient.
const QList<int> kFirstMolars = {16, 26, 36, 46};

// Used by the look-up and by a save that finds the pupil already on file. In both cases the stored
// data is then shown.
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
    // The marks of the pupil shown before go first, because a look-up that finds nobody may not
    // touch them. ShowPatient sets them anew for a pupil on file.
    for (int molar : kFirstMolars)
        toothCheck.at(molar)->hide();
    for (int molar : kFirstMolars)
        toothViviroz.at(molar)->hide();
    FindPatient();
}

void frmEditDataUpdate::MaskEdBoxID_LostFocus()
{
    // An empty age is taken to mean that no pupil is on the form. Once an age is there, leaving
    // the ID box does not repeat the look-up and its notice.
    if (ui->txtAge->text().isEmpty())
        FindPatient();
}

void frmEditDataUpdate::FindPatient()
{
    // The handler gets the ID twice: id goes to the query, idText is the form the mask boxes and
    // the notice show. A pupil on file is displayed. An unknown one clears the form only if a
    // pupil was held, so values typed for a new pupil survive a second look-up.
    m_fields.lookUp([this](const QString& id, const QString& idText) {
        std::optional<QSqlRecord> row;
        try {
            row = VivirozRecords().liveGeneralHistory(id);
        } catch (const Db::Error& error) {
            // A look-up that failed says nothing about the pupil.
            showDatabaseError(lookUpFailed(), error.message());
            return;
        }
        if (row) {
            remember(Msg::box(onFileNotice(idText), Msg::OKOnly | Msg::Information, kWarningTitle));
            ShowPatient(*row);
            moveFocusTo(ui->txtAge);
        } else if (!m_heldPid.isEmpty()) {
            // A pupil not on file is entered afresh, on a form that holds
            // nothing of the pupil shown before.
            ClearForm();
            // ClearForm has just emptied the ID box, so the ID that was looked up is written back.
            ui->MaskEdBoxID->setMaskText(idText);
            VivirozWidgets::showInPlaceOf(ui->cmdSave, ui->cmdEdit);
        }
        // Reached for known and unknown pupils alike, so the sealant panel opens with the same ID.
        // A failed query returns before this and leaves the panel's ID alone.
        ui->MaskEdBoxVivirozPID->setMaskText(idText);
    });
}

// Puts the form back to its defaults, apart from the two ID boxes and the claim fields. The
// province name comes in as an argument, so no database read can fail halfway through the reset.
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
        // Emptying the school box from code is not typing, so its signals are held back until the
        // block ends.
        const QSignalBlocker block(ui->cmbSchool);
        ui->cmbSchool->setEditText(QString());
    }
    ui->DTPickerExamDate->setDate(Clock::today());
    ui->DTPickerBirthDate->setDate(QDate(2005, 7, 1));
    m_fields.clearGender();
    ui->chkScaling->setChecked(false);
    // Only the visibility of these controls is reset here; the ticks in chkToothPass are cleared
    // by ClearTreatment.
    for (int molar : kFirstMolars) {
        toothViviroz.at(molar)->hide();
        toothCheck.at(molar)->hide();
        cmdRepair.at(molar)->hide();
        chkToothPass.at(molar)->show();
    }
    m_chart.setDefaults();
}

// Fills the window from a general history row and notes what was loaded for a later correction.
// The row supplies the fields and molar marks, and two further reads supply the sealed teeth and
// the chart of the grade. The last step swaps the save button for the correction button and takes
// a snapshot of the form.
void frmEditDataUpdate::ShowPatient(const QSqlRecord& gh)
{
    // Everything is read before any control changes, so that a failed read
    // leaves the window as it was.
    const QString pid = gh.value(QStringLiteral("PID")).toString();
    // Showing the held pupil again skips the reset, so a box whose column is null keeps its
    // present value.
    const bool anotherPupil = pid != m_heldPid;
    // A row without a grade falls back on the form's grade. For another pupil that is "1", the
    // value resetForAnotherPupil will put there; the grade still on screen belongs to the previous
    // pupil.
    const QString shownClass = anotherPupil ? QStringLiteral("1") : ui->txtClass->text();
    const QString examClass = gh.value(QStringLiteral("SchoolClass")).isNull()
        ? shownClass
        : gh.value(QStringLiteral("SchoolClass")).toString();
    VivirozRecords records;
    QString provinceName;
    QList<VivirozRecords::Sealing> sealings;
    std::optional<EditDataUpdateRecords::Chart> chart;
    try {
        // The province is needed only by the reset, so it is not read for the pupil already held.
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
    // Set only after the reads succeeded. Set earlier, a failed read would make the next attempt
    // look like the same pupil and skip the reset.
    m_heldPid = pid;

    // Only the text "0" hides a molar's controls. A null column converts to an empty string, so it
    // counts as not zero and the controls show.
    auto markNotZero = [&](int molar) { return gh.value(QString::number(molar)).toString() != QLatin1String("0"); };

    m_fields.show(gh);
    for (int molar : kFirstMolars)
        toothViviroz.at(molar)->setVisible(markNotZero(molar));
    for (int molar : kFirstMolars)
        chkToothPass.at(molar)->setVisible(markNotZero(molar));

    // Taken from the ID box after the fields are filled, while m_heldPid and m_loadedPid come from
    // the row. cmdEdit_Click compares m_loadedPid with this value before it passes the chart row
    // on.
    m_currentPid = MaskEdBox::citizenIdDigits(ui->MaskEdBoxID->maskText());

    // A molar already sealed shows its mark and repair button, and its tick box is hidden until
    // cmdRepair_Click brings it back. This has to follow the loop above, which would show the box
    // again.
    for (const auto& sealing : sealings) {
        const int tooth = sealing.sealedTooth();
        // A sealing on a tooth this window has no mark for is passed over; at would throw for it.
        if (!toothCheck.count(tooth))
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
            // Columns are named by tooth number, "16" for tooth 16. A null code leaves the box as
            // it is, which after a reset is the chart's default.
            const QVariant v = chart->row.value(QString::number(tooth));
            if (!v.isNull())
                txtToothNumber.at(tooth)->setText(v.toString());
        }
        // The codes are copied from the boxes and not from the row, so a null column is remembered
        // as the value the user sees.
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
        // For the same pupil the remembered ID and codes stay, but grade and chart row are
        // emptied. A correction then passes a null row and names no chart to rewrite.
        m_loadedClass.clear();
        m_loadedChartRow = QVariant();
    }
    VivirozWidgets::showInPlaceOf(ui->cmdEdit, ui->cmdSave);
    // Must come after every control is filled: cmdEdit_Click passes this snapshot on as the state
    // the user started from.
    m_shownEntry = gatherEntry();
    m_shownEntryPid = m_currentPid;
}

// ---------------------------------------------------------------- entering a pupil

ExaminationEntry frmEditDataUpdate::gatherEntry() const
{
    return m_fields.gather(*this, kFirstMolars);
}

// Stores a new pupil in the order gather, check, save. A refused check or a database error leaves
// everything typed on the form. Only a completed save clears it.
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
    // The pupil was already on file, so the stored row replaces what was typed and ShowPatient
    // offers correction in place of saving. The row is read afresh and may be gone by now, in
    // which case the form stays as it is.
    if (outcome == EditDataUpdateRecords::Outcome::OnFile) {
        remember(Msg::box(onFileNotice(e.idMaskText), Msg::OKOnly | Msg::Information, kWarningTitle));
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
    // ChartKept is a partial save, history without chart, so it gets its own text and a warning
    // icon. The form is cleared after either message.
    if (outcome == EditDataUpdateRecords::Outcome::ChartKept)
        remember(Msg::box(chartKeptNotice(), Msg::OKOnly | Msg::Exclamation, QStringLiteral("Information")));
    else
        remember(Msg::box(QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      "), Msg::OKOnly | Msg::Information,
                          QStringLiteral("Information")));
    ClearForm();
    // The next pupil starts at the ID box.
    ui->SSTabViviroz->setCurrentIndex(0);
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
}

// Empties the form and forgets the pupil in hand. The claim fields are not touched; callers that
// need them empty also call ClearTreatment.
void frmEditDataUpdate::ClearForm()
{
    m_currentPid.clear();
    m_heldPid.clear();
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxID, MaskEdBox::citizenIdMask());
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxVivirozPID, MaskEdBox::citizenIdMask());
    // The office takes pupils of many schools in turn: nothing of the pupil
    // just saved or dropped stays to be stored for the next one.
    QString provinceName;
    try {
        provinceName = VivirozRecords().installationProvinceName();
    } catch (const Db::Error&) {
        // Without the installation row the address province starts empty.
    }
    resetForAnotherPupil(provinceName);
    // Opening the sealant panel disables these boxes, so they are enabled again for the next
    // pupil.
    for (int molar : kFirstMolars) {
        chkTooth.at(molar)->setEnabled(true);
        chkTooth.at(molar)->setChecked(false);
    }
}
