// The general-history fields and the examination chart.
#include "viviroz/frmViviroz.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "platform/RecordLimits.h"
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
#include "viviroz/VivirozRecords.h"
#include "viviroz/VivirozWidgets.h"
#include "viviroz/frmVivirozShared.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>

using VivirozShared::remember;
using VivirozWidgets::setBackground;

namespace {
const QString& kWarningTitle = VivirozShared::warningTitle();

} // namespace

// ---------------------------------------------------------------- general history

void frmViviroz::txtAge_LostFocus()
{
    // The check only warns: the text stays in the box and the focus moves on. A blank age passes
    // without a message, 5 and 12 are the last accepted values at either end, and 4 or 13 brings
    // up the warning.
    const QString age = ui->txtAge->text().trimmed();
    if (age.isEmpty())
        return;
    const int years = age.toInt();
    if (!ExaminationCheck::isWholeNumber(age) || years > 12 || years < 5)
        remember(Msg::box(ExaminationCheck::ageWarning(), Msg::OKOnly | Msg::Information, kWarningTitle));
}

// Puts the four second molars into the state their grade starts from: blank on a red background
// for grade 6, "8" on pale yellow for any other. Whatever was typed in those boxes is overwritten,
// so call it only when the grade has really changed.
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
    // A grade left as it was changes nothing on the chart: the rule would
    // put "8" over the codes typed since into the second molars.
    const bool changed = grade != m_gradeOnEntry;
    // The format check comes before the unchanged-grade test, so a bad grade is reported again
    // each time the box is left, even if nobody has edited it since.
    if (!RecordLimits::isGrade(grade.trimmed())) {
        remember(Msg::box(ExaminationCheck::gradeWarning(), Msg::OKOnly | Msg::Information, kWarningTitle));
        // Back in the box with the grade selected, once the box has done
        // with its leave: the next digit replaces it.
        ui->txtClass->setFocus(Qt::OtherFocusReason);
        QMetaObject::invokeMethod(ui->txtClass, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (!changed)
        return;
    const bool six = grade == QLatin1String("6");
    // Runs for every changed grade, not just 1 and 6: going from 1 to 3 also writes "8" into the
    // second molars again.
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
    // The floor date itself is accepted. An earlier one is replaced with today after the message,
    // so the refused date does not stay in the field.
    if (ui->DTPickerExamDate->date() < ExaminationCheck::fieldDateFloor()) {
        remember(Msg::box(QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2549 ไม่สามารถเบิกได้     "), Msg::OKOnly | Msg::Critical,
                          kWarningTitle));
        ui->DTPickerExamDate->setDate(Clock::today());
    }
}

void frmViviroz::txtPermanentFilling_LostFocus()
{
    // Blank counts as not filled in and passes. 32 is the highest count accepted without a
    // message, 33 warns, and the typed text is kept either way.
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
    // Leaving completes as a change would, not right after Delete or Backspace.
    if (ui->cmbSchool->deletionFlag() == QLatin1String("0"))
        ui->cmbSchool->completeNow();
}

void frmViviroz::cmdTurn_Click()
{
    ui->SSTabViviroz->setCurrentIndex(1);
    // The chart is typed next; the keyboard goes with the page.
    m_chart.focusFirst();
}

// ---------------------------------------------------------------- chart

void frmViviroz::txtToothNumber_LostFocus(int tooth)
{
    // Every tooth gets the code check. The guard below it is for first molars with a child loaded,
    // because it compares the typed code with that child's stored sealings and loaded examination.
    m_chart.checkCode(tooth);
    if (!ToothChart::isFirstMolar(tooth) || m_state.CurrentPID.isEmpty())
        return;
    // A grade-3 re-examination is a new chart: it changes no code of the
    // examination the sealings belong to, and offers no molar to seal.
    if (!m_reexamPid.isEmpty() && m_reexamPid == m_state.CurrentPID)
        return;
    // The codes loaded for another child say nothing about this one.
    const QString loaded = m_loadedPid == m_state.CurrentPID ? m_state.loadedTooth(tooth) : QString();
    // The sealing is looked up in the records each time the box is left, so one saved since the
    // child was loaded still counts. An empty loaded code tells the guard that nothing was loaded
    // for this child.
    m_chart.guardFirstMolar(tooth, VivirozRecords().molarHasSealing(m_state.CurrentPID, tooth), loaded,
                            ToothChart::MarkGuard::LoadedZeroOrSix);
}

// Shows the molar's mark when the box is ticked and the tooth's code is "0" or "6". A blank code
// is refused with a message, while any other code, such as "3", just unticks the box. The mark's
// visibility is itself the record: molarMarked() reads it for the sealant tab.
void frmViviroz::chkTooth_Click(int molar)
{
    QCheckBox* box = chkTooth.at(molar);
    // Unticking does nothing here, so the setChecked(false) calls below cannot set off a second
    // round of messages. It also leaves a mark that is already shown in place.
    if (!box->isChecked())
        return;
    const QString code = txtToothNumber.at(molar)->text();
    if (code == QLatin1String("0") || code == QLatin1String("6")) {
        toothViviroz.at(molar)->show();
    } else if (code.isEmpty()) {
        remember(Msg::box(ToothChart::cannotSealMessage(), Msg::OKOnly | Msg::Critical, kWarningTitle));
        box->setChecked(false);
    } else {
        box->setChecked(false);
    }
}

void frmViviroz::chkNewViviroz_Click()
{
    m_chart.enableUnsealedMarks(ToothChart::sealableMolars());
}

void frmViviroz::chkOHI_Click()
{
    const bool on = ui->chkOHI->isChecked();
    ui->chkOHI1->setEnabled(on);
    ui->chkOHI2->setEnabled(on);
    // gatherEntry() reads the two detail boxes whether or not they are enabled, so a tick left
    // behind in a disabled box would still be saved as food or tooth-cleaning advice.
    if (!on) {
        ui->chkOHI1->setChecked(false);
        ui->chkOHI2->setChecked(false);
    }
}

// Empties the examination, the planned fillings and extractions, and the molar marks, but leaves
// the ID, the personal details and m_state alone. cmdChange_Click relies on this to keep the same
// child in hand.
void frmViviroz::ResetExamChart()
{
    ui->DTPickerExamDate->setDate(Clock::today());
    setBackground(ui->txtClass, 255, 255, 0);
    // These marks carry state as well as decoration. One left showing would make molarMarked()
    // report the previous chart's molar as chosen for sealing.
    for (int molar : {16, 26, 36, 46}) {
        toothViviroz.at(molar)->hide();
        m_sealant->cmdRepair.at(molar)->hide();
        toothCheck.at(molar)->hide();
    }
    m_chart.clearCodes();
    for (int tooth : ToothChart::planTeeth()) {
        m_plan->chkFilling.at(tooth)->setChecked(false);
        m_plan->chkExtraction.at(tooth)->setChecked(false);
    }
    ui->chkScaling->setChecked(false);
    ui->txtPermanentFilling->clear();
    ui->txtPermanentExtraction->clear();
    for (int molar : {16, 26, 36, 46}) {
        // Enabled again as well as unticked, because enableFirstMolarMarks(false) may have locked
        // the boxes.
        chkTooth.at(molar)->setEnabled(true);
        chkTooth.at(molar)->setChecked(false);
    }
    m_sealant->ui->lblPatientName->clear();
}

// Turns the loaded child's form into a blank grade-3 examination of the same child. The result
// goes out through cmdSave_Click as a new examination, so the save button takes the correction
// button's place and the earlier examination is not edited.
void frmViviroz::cmdChange_Click()
{
    // Read before the two resets and written back after them, so the child's ID stays in the box
    // whatever they clear.
    const QString id = ui->MaskEdBoxID->maskText();
    ResetExamChart();
    ClearTreatment();
    ui->MaskEdBoxID->setMaskText(id);
    ui->txtClass->setText(QStringLiteral("3"));
    ui->txtAge->setFocus(Qt::OtherFocusReason);
    m_state.ReexamMode = QStringLiteral("P3");
    // From here cmdSave_Click refuses any other ID, and txtToothNumber_LostFocus stops comparing
    // first molars with the earlier examination. ShowPatient() clears it when a child is loaded.
    m_reexamPid = m_state.CurrentPID;
    VivirozWidgets::showInPlaceOf(ui->cmdSave, ui->cmdEdit);
    ui->fraVivirozChecking->hide();
    ui->chkNewViviroz->hide();
    ui->fraBlock->show();
}
