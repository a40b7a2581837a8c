// Correcting and deleting the loaded child, and what the sealant tab asks
// of the window.
#include "viviroz/frmViviroz.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"
#include "ui_frmViviroz.h"
#include "viviroz/SealantTab.h"
#include "viviroz/ToothChart.h"
#include "viviroz/VivirozCorrection.h"
#include "viviroz/VivirozDeletion.h"
#include "viviroz/VivirozWidgets.h"
#include "viviroz/frmVivirozShared.h"

#include <QCheckBox>
#include <QLabel>

using VivirozShared::remember;

namespace {
const QString& kWarningTitle = VivirozShared::warningTitle();

} // namespace

// ---------------------------------------------------------------- sealant tab's host

bool frmViviroz::molarMarked(int molar) const
{
    return !toothViviroz.at(molar)->isHidden();
}

void frmViviroz::showSealedMark(int molar, bool shown)
{
    toothCheck.at(molar)->setVisible(shown);
}

void frmViviroz::enableFirstMolarMarks(bool enabled)
{
    for (int molar : {16, 26, 36, 46})
        chkTooth.at(molar)->setEnabled(enabled);
}

void frmViviroz::enableGeneralSave(bool enabled)
{
    ui->cmdSave->setEnabled(enabled);
}

void frmViviroz::sealantSaveDone()
{
    ui->cmdSave->show();
    ui->SSTabViviroz->setCurrentIndex(0);
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
    // The grade-3 re-examination ends with its notice.
    m_state.ReexamMode.clear();
    ui->fraBlock->hide();
    ui->fraVivirozChecking->show();
    ui->chkNewViviroz->show();
}

// ---------------------------------------------------------------- correcting

void frmViviroz::restoreLoadedId()
{
    setGeneralIdText(m_state.CurrentPID);
    ui->SSTabViviroz->setCurrentIndex(0);
}

void frmViviroz::cmdEdit_Click()
{
    const ExaminationEntry e = gatherEntry();
    if (const auto problem = VivirozCorrection::firstProblem(e, m_state.CurrentPID)) {
        remember(Msg::box(problem->message.prompt, problem->message.flags, problem->message.title));
        if (problem->idChanged)
            restoreLoadedId();
        return;
    }

    VivirozCorrection::Outcome outcome;
    try {
        outcome = VivirozCorrection().correct(e, m_state.CurrentPID,
                                              VivirozCorrection::Stamp{RecorderName, ProjectYear, Clock::today()});
    } catch (const Db::Error& error) {
        remember(Msg::box(QStringLiteral("บันทึกการแก้ไขไม่สำเร็จ ข้อมูลของนักเรียนรายนี้ยังเป็นข้อมูลเดิม กรุณาลองใหม่อีกครั้ง\r\n")
                              + error.message(),
                          Msg::OKOnly | Msg::Critical, kWarningTitle));
        return;
    }
    if (outcome == VivirozCorrection::Outcome::NoGeneralHistory) {
        remember(Msg::box(QStringLiteral("ไม่พบประวัติทั่วไปของนักเรียนหมายเลขบัตรประชาชน = ") + ui->MaskEdBoxID->maskText()
                              + QStringLiteral(" ในฐานข้อมูล ระบบไม่ได้บันทึกการแก้ไขครั้งนี้     "),
                          Msg::OKOnly | Msg::Critical, kWarningTitle));
        return;
    }
    if (outcome == VivirozCorrection::Outcome::NoExamination) {
        remember(Msg::box(QStringLiteral("ไม่พบข้อมูลการตรวจฟันชั้นประถมศึกษาปีที่ ") + e.schoolClass.trimmed()
                              + QStringLiteral(" ปี ") + ProjectYear
                              + QStringLiteral(" ของนักเรียนรายนี้ ระบบไม่ได้บันทึกการแก้ไขครั้งนี้     "),
                          Msg::OKOnly | Msg::Critical, kWarningTitle));
        return;
    }

    LoadSchoolList();
    remember(Msg::box(QStringLiteral("บันทึกแก้ไขข้อมูลการตรวจฟันเรียบร้อยแล้ว      "), Msg::OKOnly | Msg::Information,
                      QStringLiteral("Information")));
    ClearForm();
    ClearTreatment();
    ui->cmdSave->show();
    ui->cmdSave->setEnabled(true);
    ui->cmdChange->hide();
    for (int tooth : {17, 27, 37, 47}) {
        VivirozWidgets::setBackground(txtToothNumber.at(tooth), 255, 255, 192);
        txtToothNumber.at(tooth)->setText(QStringLiteral("8"));
    }
    ui->fraVivirozChecking7->hide();
}

// ---------------------------------------------------------------- deleting

void frmViviroz::cmdDelete_Click()
{
    const QString pid = m_state.CurrentPID;
    if (pid.trimmed().isEmpty()) {
        remember(Msg::box(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อน           "), Msg::OKOnly | Msg::Information,
                          kWarningTitle));
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (pid.trimmed().size() < 13) {
        remember(Msg::box(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        "), Msg::OKOnly | Msg::Critical,
                          kWarningTitle));
        return;
    }
    // The question names the ID in the box: it must be the child whose rows go.
    if (MaskEdBox::citizenIdDigits(ui->MaskEdBoxID->maskText()) != pid) {
        remember(Msg::box(VivirozCorrection::idChangedMessage(), Msg::OKOnly | Msg::Critical, kWarningTitle));
        restoreLoadedId();
        return;
    }

    const QString shownId = ui->MaskEdBoxID->maskText();
    QList<VivirozDeletion::Table> found;
    try {
        found = VivirozDeletion().tablesFound(pid);
    } catch (const Db::Error& error) {
        remember(Msg::box(QStringLiteral("ไม่สามารถอ่านข้อมูลของนักเรียนรายนี้ได้ ระบบยังไม่ได้ลบข้อมูล\r\n") + error.message(),
                          Msg::OKOnly | Msg::Critical, kWarningTitle));
        return;
    }
    if (!found.isEmpty()) {
        const int answer = Msg::box(VivirozDeletion::question(shownId), Msg::YesNo | Msg::Critical, kWarningTitle);
        remember(answer);
        if (answer != 6)
            return;
        try {
            VivirozDeletion().deleteChild(pid, found);
        } catch (const Db::Error& error) {
            remember(Msg::box(QStringLiteral("ลบข้อมูลไม่สำเร็จ ข้อมูลของนักเรียนรายนี้ยังอยู่ครบ กรุณาลองใหม่อีกครั้ง\r\n")
                                  + error.message(),
                              Msg::OKOnly | Msg::Critical, kWarningTitle));
            return;
        }
        for (VivirozDeletion::Table table : found)
            remember(Msg::box(VivirozDeletion::label(table) + shownId + QStringLiteral(" เรียบร้อยแล้ว "),
                              Msg::OKOnly | Msg::Information, kWarningTitle));
    }
    closeWindow();
}
