// The sealant panel: opening it for a pupil, the molars claimed, the total
// and the save of the claim.
#include "viviroz/frmEditDataUpdate.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "ui_frmEditDataUpdate.h"
#include "viviroz/SealantEntryCheck.h"
#include "viviroz/SealantEntrySave.h"
#include "viviroz/SealantRecords.h"
#include "viviroz/VivirozRecords.h"
#include "viviroz/VivirozWidgets.h"
#include "viviroz/frmVivirozShared.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

using VivirozShared::remember;

namespace {
const QString& kWarningTitle = VivirozShared::warningTitle();
const QString kInformation = QStringLiteral("Information");
const QList<int> kFirstMolars = {16, 26, 36, 46};

void warn(const QString& prompt, int icon = Msg::Critical, const QString& title = kWarningTitle)
{
    remember(Msg::box(prompt, Msg::OKOnly | icon, title));
}
} // namespace

// Needs the molar controls to exist already, since at throws for a missing one. The tick boxes are
// connected through toggled, which also fires when code changes them, so every setChecked that
// alters a state runs its handler.
void frmEditDataUpdate::connectSealantPanel()
{
    connect(ui->chkVivirozDetail, &QCheckBox::toggled, this, &frmEditDataUpdate::chkVivirozDetail_Click);
    connect(ui->MaskEdBoxVivirozPID, &MaskEdBox::enterPressed, this, &frmEditDataUpdate::MaskEdBoxVivirozPID_KeyPress);
    connect(ui->cmdVivirozSave, &QPushButton::clicked, this, &frmEditDataUpdate::cmdVivirozSave_Click);
    for (int molar : kFirstMolars) {
        connect(chkToothPass.at(molar), &QCheckBox::toggled, this, [this, molar] { chkToothPass_Click(molar); });
        connect(cmdRepair.at(molar), &QPushButton::clicked, this, [this, molar] { cmdRepair_Click(molar); });
    }
}

void frmEditDataUpdate::MaskEdBoxVivirozPID_KeyPress()
{
    // toggled fires only on a change. A panel that is already open is closed first, so that
    // ticking it again loads the ID now typed.
    if (ui->chkVivirozDetail->isChecked())
        ui->chkVivirozDetail->setChecked(false);
    ui->chkVivirozDetail->setChecked(true);
}

// Opens or closes the claim panel. Opening checks the ID, reads all that is needed, shows the
// pupil through ShowPatient and then fills in the dentist and clinic.
void frmEditDataUpdate::chkVivirozDetail_Click()
{
    // Hidden on every change of the box; ShowPatient brings back the buttons of the molars already
    // sealed.
    for (int molar : kFirstMolars)
        cmdRepair.at(molar)->hide();
    if (!ui->chkVivirozDetail->isChecked()) {
        ui->fraDentistDetail->hide();
        ui->fraToothDetail->hide();
        return;
    }
    m_currentPid = MaskEdBox::citizenIdDigits(ui->MaskEdBoxVivirozPID->maskText());
    const QString pid = m_currentPid;
    if (const auto problem = SealantEntryCheck::idProblem(pid, SealantEntryCheck::emptyIdOnOpening())) {
        warn(problem->prompt, problem->icon, problem->title);
        // A refused tick is undone, as a refused opening for a child not on
        // record is.
        ui->chkVivirozDetail->setChecked(false);
        return;
    }
    std::optional<QSqlRecord> row;
    std::optional<SealantRecords::Earlier> earlier;
    std::optional<SealantRecords::Clinic> own;
    // The three reads come before any field is filled, so an error in one of them leaves no
    // half-filled panel.
    try {
        row = VivirozRecords().liveGeneralHistory(pid);
        earlier = SealantRecords().earlierSealing(pid);
        own = SealantRecords().installationClinic();
    } catch (const Db::Error& error) {
        showDatabaseError(QStringLiteral("ไม่สามารถค้นหาข้อมูลนักเรียนในฐานข้อมูลได้ ระบบไม่ได้แสดงหรือบันทึกข้อมูลใดๆ"), error.message());
        // With the signal blocked, the untick does not run this handler a second time.
        const QSignalBlocker block(ui->chkVivirozDetail);
        ui->chkVivirozDetail->setChecked(false);
        return;
    }
    if (!row) {
        m_panelPid.clear();
        warn(SealantEntryCheck::notFoundMessage(), Msg::Information);
        ui->chkVivirozDetail->setChecked(false);
    } else {
        ShowPatient(*row);
        // Names the pupil the panel was opened for. The claim save passes it on together with the
        // ID typed at that moment, so a later change in the box can be noticed.
        m_panelPid = pid;
        for (int molar : kFirstMolars)
            chkTooth.at(molar)->setEnabled(false);
        for (QWidget* shown : std::initializer_list<QWidget*>{ui->fraDentistDetail, ui->fraToothDetail, ui->cmdVivirozSave,
                                                             ui->lblbl_0, ui->lblbl_1, ui->txtTotalPay})
            shown->show();
        // Has to follow ShowPatient, which enables this button. While the panel is open only the
        // claim can be saved.
        ui->cmdSave->setEnabled(false);
    }
    if (earlier) {
        // A null value in the earlier sealing leaves the field as it was instead of emptying it.
        if (!earlier->artId.isNull())
            ui->txtPermitNo->setText(earlier->artId.toString());
        if (!earlier->dentistName.isNull())
            ui->txtDentistName->setText(earlier->dentistName.toString());
    }
    if (own) {
        ui->cmbClinicName->setEditText(own->name.toString());
        ui->txtClinicNo->setText(own->code.toString());
    }
}

void frmEditDataUpdate::chkToothPass_Click(int molar)
{
    QCheckBox* pass = chkToothPass.at(molar);
    // isHidden asks about the mark itself. isVisible would also be false whenever the tab holding
    // the mark is not in front, and would refuse an examined molar.
    if (!toothViviroz.at(molar)->isHidden()) {
        toothCheck.at(molar)->setVisible(pass->isChecked());
        // Whole baht at every step: 127, 254, 381, 508.
        double total = ui->txtTotalPay->text().trimmed().toDouble();
        // A visible repair button means the molar was sealed before, and repairing it leaves the
        // total alone. Otherwise a tick adds one rate and an untick takes it off: an empty box
        // reads as 0, so the first tick gives 127, a second 254, and an untick goes back to 127.
        if (cmdRepair.at(molar)->isHidden())
            total = std::round(total + (pass->isChecked() ? 1 : -1) * SealantRecords::kCompensation);
        ui->txtTotalPay->setText(QString::number(static_cast<long long>(total)));
        return;
    }
    // A molar without an examination mark cannot be claimed. Taking the tick back calls this
    // method again, but the box is then unticked and nothing more happens.
    if (pass->isChecked()) {
        warn(SealantEntryCheck::unexaminedMolarMessage(molar));
        pass->setChecked(false);
    }
}

void frmEditDataUpdate::cmdRepair_Click(int molar)
{
    QCheckBox* pass = chkToothPass.at(molar);
    // Flips the tick box between hidden and shown, so a second press undoes the first.
    pass->setVisible(pass->isHidden());
}

void frmEditDataUpdate::cmdVivirozSave_Click()
{
    QList<int> molars;
    // The claim lists the ticked molars in the fixed order 16, 26, 36, 46.
    for (int molar : kFirstMolars)
        if (chkToothPass.at(molar)->isChecked())
            molars.append(molar);
    const SealantEntryCheck::Claim claim{ui->txtPermitNo->text(),    ui->txtDentistName->text(),
                                         ui->cmbClinicName->currentIndex(), ui->cmbClinicName->currentText(),
                                         ui->txtClinicNo->text(),    ui->DTPickerTreatmentDate->date(), molars};
    // A claim refused here, or not saved below, returns with the panel still filled in for another
    // try.
    if (const auto problem = SealantEntryCheck::claimProblem(claim)) {
        warn(*problem);
        return;
    }
    // The clinic list is never filled: the code is the one typed.
    if (!confirmAndSaveSealing(claim, ui->MaskEdBoxVivirozPID->maskText(), m_panelPid,
                               SealantRecords::Scope::provincialOffice()))
        return;
    warn(SealantEntryCheck::savedMessage(), Msg::Information, kInformation);
    // Opening the panel disabled this button, so it is enabled again for the next pupil.
    ui->cmdSave->setEnabled(true);
    ClearTreatment();
    ClearForm();
    VivirozWidgets::showInPlaceOf(ui->cmdSave, ui->cmdEdit);
    // The next pupil starts at the ID box.
    ui->SSTabViviroz->setCurrentIndex(0);
    ui->MaskEdBoxID->setFocus(Qt::OtherFocusReason);
}

void frmEditDataUpdate::txtPermitNo_LostFocus()
{
    std::optional<QVariant> name;
    try {
        name = SealantRecords().dentistOfLicence(ui->txtPermitNo->text().trimmed());
    } catch (const Db::Error&) {
        // A failed look-up leaves the name as typed.
        return;
    }
    // There are three results. An unknown licence clears the name, a known one with a null name
    // leaves the field as typed, and a known one with a name fills it in.
    if (!name)
        ui->txtDentistName->clear();
    else if (!name->isNull())
        ui->txtDentistName->setText(name->toString());
}
