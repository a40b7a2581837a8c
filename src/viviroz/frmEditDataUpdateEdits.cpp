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
#include "viviroz/LoadedChildCommands.h"
#include "viviroz/VivirozCorrection.h"
#include "viviroz/VivirozDeletion.h"
#include "viviroz/VivirozWidgets.h"
#include "viviroz/frmVivirozShared.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPushButton>

using VivirozShared::remember;

namespace {
const QString& kWarningTitle = VivirozShared::warningTitle();
} // namespace

// Puts the ID of the pupil in hand back into the ID box and brings the first tab forward.
// cmdEdit_Click hands it over as a callback and cmdDelete_Click calls it when the typed ID no
// longer agrees, so the screen and m_currentPid match again.
void frmEditDataUpdate::restoreLoadedId()
{
    ui->MaskEdBoxID->setMask(MaskEdBox::citizenIdMask());
    ui->MaskEdBoxID->setMaskText(m_currentPid);
    ui->SSTabViviroz->setCurrentIndex(0);
}

void frmEditDataUpdate::cmdEdit_Click()
{
    // Only the chart the loader showed is rewritten.
    const QVariant chartRow = m_loadedPid == m_currentPid ? m_loadedChartRow : QVariant();
    // The scope carries the row of the chart on screen. It stays a null QVariant when the loaded
    // pupil is not the one in hand, or when ShowPatient found no chart for the grade.
    VivirozCorrection::Scope scope = VivirozCorrection::Scope::provincialOffice(chartRow);
    // ShowPatient took this snapshot with the same gatherEntry that supplies the new values, so
    // the two can be compared field by field. One taken for a different ID is left out.
    if (m_shownEntryPid == m_currentPid)
        scope.shown = m_shownEntry;
    const auto outcome = LoadedChildCommands::correct(gatherEntry(), m_currentPid, scope, [this] { restoreLoadedId(); });
    if (!outcome)
        return;
    // The form is not cleared here, so what the user typed is still on screen after the message.
    if (*outcome == VivirozCorrection::Outcome::NoExamination) {
        remember(Msg::box(QStringLiteral("ไม่พบข้อมูลการตรวจฟันที่แสดงอยู่ในฐานข้อมูลแล้ว ระบบไม่ได้บันทึกการแก้ไขครั้งนี้")
                              + QStringLiteral("\r\n")
                              + QStringLiteral("กรุณาเรียกข้อมูลนักเรียนรายนี้ใหม่อีกครั้ง     "),
                          Msg::OKOnly | Msg::Critical, kWarningTitle));
        return;
    }
    if (*outcome == VivirozCorrection::Outcome::HistoryOnly)
        // Said plainly: the chart on screen went nowhere.
        remember(Msg::box(QStringLiteral("บันทึกแก้ไขประวัติทั่วไปเรียบร้อยแล้ว แต่นักเรียนรายนี้ไม่มีข้อมูลการตรวจฟันของชั้นนี้ในฐานข้อมูล "
                                         "ระบบจึงไม่ได้บันทึกข้อมูลการตรวจฟัน      "),
                          Msg::OKOnly | Msg::Exclamation, QStringLiteral("Information")));
    else
        remember(Msg::box(QStringLiteral("บันทึกแก้ไขข้อมูลการตรวจฟันเรียบร้อยแล้ว      "), Msg::OKOnly | Msg::Information,
                          QStringLiteral("Information")));
    // Clearing the form also empties m_currentPid and m_heldPid, so the next pupil looked up
    // counts as another pupil and gets a full reset.
    ClearForm();
    ClearTreatment();
    VivirozWidgets::showInPlaceOf(ui->cmdSave, ui->cmdEdit);
    ui->cmdSave->setEnabled(true);
    // The next pupil starts at the ID box.
    ui->SSTabViviroz->setCurrentIndex(0);
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
}

// The held ID and the ID box's present text both go to deleteChild, which can then report
// IdChanged when they differ.
void frmEditDataUpdate::cmdDelete_Click()
{
    using LoadedChildCommands::Deletion;
    const VivirozDeletion deletion(VivirozDeletion::Scope::provincialOffice());
    switch (LoadedChildCommands::deleteChild(m_currentPid, ui->MaskEdBoxID->maskText(), deletion)) {
    case Deletion::NoChild:
        moveFocusTo(ui->MaskEdBoxID);
        return;
    case Deletion::IdChanged:
        restoreLoadedId();
        return;
    // After a failed read, as after a deletion, the window is left through cmdExit_Click. The
    // three outcomes below leave the form as it stands.
    case Deletion::ReadFailed:
    case Deletion::Deleted:
        cmdExit_Click();
        return;
    case Deletion::IdIncomplete:
    case Deletion::Declined:
    case Deletion::Failed:
        return;
    }
}

void frmEditDataUpdate::cmdNext_Click()
{
    ClearForm();
    ClearTreatment();
    ui->cmdSave->setEnabled(true);
    ui->chkVivirozDetail->setChecked(false);
    for (int molar : {16, 26, 36, 46})
        chkTooth.at(molar)->setEnabled(true);
    // Unticking the box above emits toggled only if it was ticked, so the panel's parts are hidden
    // here explicitly as well.
    ui->fraDentistDetail->hide();
    ui->fraToothDetail->hide();
    ui->lblbl_0->hide();
    ui->lblbl_1->hide();
    ui->txtTotalPay->hide();
    ui->cmdVivirozSave->hide();
    ui->SSTabViviroz->setCurrentIndex(0);
    VivirozWidgets::showInPlaceOf(ui->cmdSave, ui->cmdEdit);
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
    // Must follow the unticking of the molars: each change runs chkToothPass_Click, which can
    // write a new total. With two molars at 254 the first untick writes 127 and the second 0, and
    // only then is the box emptied.
    ui->txtTotalPay->clear();
    ui->chkVivirozDetail->setChecked(false);
    for (int molar : {16, 26, 36, 46})
        cmdRepair.at(molar)->hide();
    // The claim save passes m_panelPid along, so it must not keep the former pupil once the
    // panel's fields are empty.
    m_panelPid.clear();
}
