// Correcting, deleting and dropping the pupil in hand.
#include "viviroz/frmEditDataUpdate.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"
#include "ui_frmEditDataUpdate.h"
#include "viviroz/ExaminationEntry.h"
#include "viviroz/VivirozCorrection.h"
#include "viviroz/VivirozDeletion.h"
#include "viviroz/frmVivirozShared.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPushButton>

using VivirozShared::remember;

namespace {
const QString& kWarningTitle = VivirozShared::warningTitle();
} // namespace

void frmEditDataUpdate::restoreLoadedId()
{
    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    ui->MaskEdBoxID->setMaskText(m_currentPid);
    ui->SSTabViviroz->setCurrentIndex(0);
}

void frmEditDataUpdate::cmdEdit_Click()
{
    const ExaminationEntry e = gatherEntry();
    if (const auto problem = VivirozCorrection::firstProblem(e, m_currentPid)) {
        remember(Msg::box(problem->message.prompt, problem->message.flags, problem->message.title));
        if (problem->idChanged)
            restoreLoadedId();
        return;
    }

    // Only the chart the loader showed is rewritten.
    const QVariant chartRow = m_loadedPid == m_currentPid ? m_loadedChartRow : QVariant();
    VivirozCorrection::Outcome outcome;
    try {
        outcome = VivirozCorrection().correct(e, m_currentPid,
                                              VivirozCorrection::Stamp{RecorderName, ProjectYear, Clock::today()},
                                              VivirozCorrection::Scope::provincialOffice(chartRow));
    } catch (const Db::Error& error) {
        showDatabaseError(QStringLiteral("บันทึกการแก้ไขไม่สำเร็จ ข้อมูลของนักเรียนรายนี้ยังเป็นข้อมูลเดิม กรุณาลองใหม่อีกครั้ง"),
                          error.message());
        return;
    }
    if (outcome == VivirozCorrection::Outcome::NoGeneralHistory) {
        remember(Msg::box(QStringLiteral("ไม่พบประวัติทั่วไปของนักเรียนหมายเลขบัตรประชาชน = ") + ui->MaskEdBoxID->maskText()
                              + QStringLiteral(" ในฐานข้อมูล ระบบไม่ได้บันทึกการแก้ไขครั้งนี้     "),
                          Msg::OKOnly | Msg::Critical, kWarningTitle));
        return;
    }
    if (outcome == VivirozCorrection::Outcome::NoExamination) {
        remember(Msg::box(QStringLiteral("ไม่พบข้อมูลการตรวจฟันที่แสดงอยู่ในฐานข้อมูลแล้ว ระบบไม่ได้บันทึกการแก้ไขครั้งนี้")
                              + QStringLiteral("\r\n")
                              + QStringLiteral("กรุณาเรียกข้อมูลนักเรียนรายนี้ใหม่อีกครั้ง     "),
                          Msg::OKOnly | Msg::Critical, kWarningTitle));
        return;
    }
    if (outcome == VivirozCorrection::Outcome::HistoryOnly)
        // Said plainly: the chart on screen went nowhere.
        remember(Msg::box(QStringLiteral("บันทึกแก้ไขประวัติทั่วไปเรียบร้อยแล้ว แต่นักเรียนรายนี้ไม่มีข้อมูลการตรวจฟันของชั้นนี้ในฐานข้อมูล "
                                         "ระบบจึงไม่ได้บันทึกข้อมูลการตรวจฟัน      "),
                          Msg::OKOnly | Msg::Exclamation, QStringLiteral("Information")));
    else
        remember(Msg::box(QStringLiteral("บันทึกแก้ไขข้อมูลการตรวจฟันเรียบร้อยแล้ว      "), Msg::OKOnly | Msg::Information,
                          QStringLiteral("Information")));
    ClearForm();
    ClearTreatment();
    ui->cmdSave->show();
    ui->cmdSave->setEnabled(true);
}

void frmEditDataUpdate::cmdDelete_Click()
{
    const QString pid = m_currentPid;
    if (pid.trimmed().isEmpty()) {
        remember(Msg::box(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อน           "), Msg::OKOnly | Msg::Information,
                          kWarningTitle));
        moveFocusTo(ui->MaskEdBoxID);
        return;
    }
    if (pid.trimmed().size() < 13) {
        remember(Msg::box(QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        "), Msg::OKOnly | Msg::Critical,
                          kWarningTitle));
        return;
    }
    // The question names the ID in the box: it must be the pupil whose rows go.
    if (MaskEdBox::citizenIdDigits(ui->MaskEdBoxID->maskText()) != pid) {
        remember(Msg::box(VivirozCorrection::idChangedMessage(), Msg::OKOnly | Msg::Critical, kWarningTitle));
        restoreLoadedId();
        return;
    }

    const QString shownId = ui->MaskEdBoxID->maskText();
    const VivirozDeletion deletion(VivirozDeletion::Scope::provincialOffice());
    QList<VivirozDeletion::Table> found;
    try {
        found = deletion.tablesFound(pid);
    } catch (const Db::Error& error) {
        showDatabaseError(QStringLiteral("ไม่สามารถอ่านข้อมูลของนักเรียนรายนี้ได้ ระบบยังไม่ได้ลบข้อมูล"), error.message());
        cmdExit_Click();
        return;
    }
    if (!found.isEmpty()) {
        const int answer = Msg::box(VivirozDeletion::question(shownId), Msg::YesNo | Msg::Critical, kWarningTitle);
        remember(answer);
        if (answer != 6)
            return;
        try {
            deletion.deleteChild(pid, found);
        } catch (const Db::Error& error) {
            showDatabaseError(QStringLiteral("ลบข้อมูลไม่สำเร็จ ข้อมูลของนักเรียนรายนี้ยังอยู่ครบ กรุณาลองใหม่อีกครั้ง"),
                              error.message());
            return;
        }
        for (VivirozDeletion::Table table : found)
            remember(Msg::box(VivirozDeletion::label(table) + shownId + QStringLiteral(" เรียบร้อยแล้ว "),
                              Msg::OKOnly | Msg::Information, kWarningTitle));
    }
    cmdExit_Click();
}

void frmEditDataUpdate::cmdNext_Click()
{
    ClearForm();
    ClearTreatment();
    ui->cmdSave->setEnabled(true);
    ui->chkVivirozDetail->setChecked(false);
    for (int molar : {16, 26, 36, 46})
        chkTooth.at(molar)->setEnabled(true);
    ui->fraDentistDetail->hide();
    ui->fraToothDetail->hide();
    ui->lblbl_0->hide();
    ui->lblbl_1->hide();
    ui->txtTotalPay->hide();
    ui->cmdVivirozSave->hide();
    ui->SSTabViviroz->setCurrentIndex(0);
    ui->cmdSave->show();
    m_currentPid.clear();
}

void frmEditDataUpdate::ClearTreatment()
{
    ui->txtPermitNo->clear();
    ui->txtDentistName->clear();
    ui->cmbClinicName->setEditText(QString());
    ui->txtClinicNo->clear();
    for (int molar : {16, 26, 36, 46})
        chkToothPass.at(molar)->setChecked(false);
    ui->txtTotalPay->clear();
    ui->chkVivirozDetail->setChecked(false);
    for (int molar : {16, 26, 36, 46})
        cmdRepair.at(molar)->hide();
    m_panelPid.clear();
}
