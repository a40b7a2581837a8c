// Correcting and deleting the loaded child, and what the sealant tab asks
// of the window.
#include "viviroz/frmViviroz.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"
#include "ui_frmViviroz.h"
#include "viviroz/LoadedChildCommands.h"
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
    // isHidden() reports whether the mark itself was hidden. isVisible() would also be false
    // whenever the mark's tab page is not the current one, and the sealant tab asks exactly then,
    // so every molar would look unmarked.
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
    // The window goes back to taking a new child: saving replaces correcting, and the keyboard
    // returns to the ID box on the first tab.
    VivirozWidgets::showInPlaceOf(ui->cmdSave, ui->cmdEdit);
    ui->SSTabViviroz->setCurrentIndex(0);
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
    // The grade-3 re-examination ends with its notice.
    m_state.ReexamMode.clear();
    // These three lines reverse the panel changes made by cmdChange_Click.
    ui->fraBlock->hide();
    ui->fraVivirozChecking->show();
    ui->chkNewViviroz->show();
}

// ---------------------------------------------------------------- correcting

void frmViviroz::restoreLoadedId()
{
    // CurrentPID still names the loaded child when the box has been typed over, so it is the
    // source for putting the ID back.
    setGeneralIdText(m_state.CurrentPID);
    ui->SSTabViviroz->setCurrentIndex(0);
}

void frmViviroz::cmdEdit_Click()
{
    // The entry is a copy taken before anything is cleared, so its grade can still be quoted in
    // the message below.
    const ExaminationEntry e = gatherEntry();
    // The entry carries what the form holds now, while CurrentPID says which child was loaded. The
    // callback lets the correction put the loaded ID back without knowing about the window.
    const auto outcome = LoadedChildCommands::correct(e, m_state.CurrentPID, VivirozCorrection::Scope::sealantWindow(),
                                                      [this] { restoreLoadedId(); });
    // No outcome means the correction did not go through. The form is left untouched, so nothing
    // typed is lost.
    if (!outcome)
        return;
    if (*outcome == VivirozCorrection::Outcome::NoExamination) {
        remember(Msg::box(QStringLiteral("ไม่พบข้อมูลการตรวจฟันชั้นประถมศึกษาปีที่ ") + e.schoolClass.trimmed()
                              + QStringLiteral(" ปี ") + ProjectYear
                              + QStringLiteral(" ของนักเรียนรายนี้ ระบบไม่ได้บันทึกการแก้ไขครั้งนี้     "),
                          Msg::OKOnly | Msg::Critical, kWarningTitle));
        // Returns before the clearing below, so the user can change the grade and try again.
        return;
    }

    // Reloaded because the corrected entry may carry a school name the list does not have yet.
    LoadSchoolList();
    remember(Msg::box(QStringLiteral("บันทึกแก้ไขข้อมูลการตรวจฟันเรียบร้อยแล้ว      "), Msg::OKOnly | Msg::Information,
                      QStringLiteral("Information")));
    ClearForm();
    ClearTreatment();
    VivirozWidgets::showInPlaceOf(ui->cmdSave, ui->cmdEdit);
    // The sealant tab can disable this button through enableGeneralSave(), and the next child
    // needs it.
    ui->cmdSave->setEnabled(true);
    ui->cmdChange->hide();
    // Done after ClearForm() so that the "8" codes remain. This is the same starting state
    // setFrameForGradeSix(false) gives.
    for (int tooth : {17, 27, 37, 47}) {
        VivirozWidgets::setBackground(txtToothNumber.at(tooth), 255, 255, 192);
        txtToothNumber.at(tooth)->setText(QStringLiteral("8"));
    }
    ui->fraVivirozChecking7->hide();
    // The next child starts at the ID box.
    ui->SSTabViviroz->setCurrentIndex(0);
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- deleting

void frmViviroz::cmdDelete_Click()
{
    using LoadedChildCommands::Deletion;
    // Both the loaded ID and the text now in the box are passed, so a box typed over since loading
    // comes back as IdChanged and the loaded ID is restored.
    switch (LoadedChildCommands::deleteChild(m_state.CurrentPID, ui->MaskEdBoxID->maskText(), VivirozDeletion())) {
    case Deletion::NoChild:
        ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
        return;
    case Deletion::IdChanged:
        restoreLoadedId();
        return;
    case Deletion::Deleted:
        // The controls still show the deleted child, so the window closes instead of offering that
        // data for another save.
        closeWindow();
        return;
    // In these cases the child stays loaded and the form unchanged, so the deletion can be tried
    // again.
    case Deletion::IdIncomplete:
    case Deletion::ReadFailed:
    case Deletion::Declined:
    case Deletion::Failed:
        return;
    }
}
