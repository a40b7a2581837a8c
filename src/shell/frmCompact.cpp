/*
 * Runs the compaction and repair of the database file from a small window and shows its progress.
 * Form_Load() fixes the path and asks for consent; cmdGo_Click() then settles the backup name,
 * automatic or typed, and passes both to DatabaseRepair::compact(). That call reports back through
 * setProgress() while it works, and its outcome selects the closing message.
 */
#include "shell/frmCompact.h"
#include "ui_frmCompact.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "shell/DatabaseRepair.h"
#include "shell/ProgramState.h"

#include <QApplication>
#include <QDir>

frmCompact::frmCompact(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmCompact>())
{
    ui->setupUi(this);
    // The bar keeps its room while hidden, so that showing it during a run
    // never squeezes the texts above it.
    QSizePolicy barPolicy = ui->ProgressBar1->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    ui->ProgressBar1->setSizePolicy(barPolicy);
    ui->ProgressBar1->setVisible(false);
    connect(ui->cmdGo, &QPushButton::clicked, this, &frmCompact::cmdGo_Click);
}

frmCompact::~frmCompact() = default;

// Has to run before cmdGo_Click(), because m_database is set here and not in the constructor. No
// is the default answer, so Enter alone does not give consent.
bool frmCompact::Form_Load()
{
    m_database = ProgramState::path(QStringLiteral("SystemConfig"));
    ui->lblFile->setText(QDir::toNativeSeparators(m_database));
    const int answer = Msg::box(
        QStringLiteral("คุณแน่ใจว่า มิได้เปิดใช้งานข้อมูลใดๆ โปรแกรม Viviroz  หากเปิดใช้ให้คลิก No"),
        Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2, QStringLiteral("คำเตือน โปรดระวัง"));
    return answer == Msg::Yes;
}

void frmCompact::setProgress(int percent)
{
    ui->ProgressBar1->setValue(percent);
    // The work runs inside the click handler, so the bar repaints only if events are processed
    // here. User input is held back until the run is over, which keeps clicks from interrupting
    // it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmCompact::cmdGo_Click()
{
    const bool automatic = ui->optAuto->isChecked();
    const QString backup = automatic ? DatabaseRepair::autoBackupName(Clock::now()) : ui->txtFileName->text();
    const QString closing = QStringLiteral(
        ". The new compressed & repaired database will replace your old file in it's original location once this "
        "process is complete.");

    // An unusable typed name is refused before anything is touched.
    if (!automatic) {
        const QString problem = DatabaseRepair::checkBackupName(backup, m_database);
        if (!problem.isEmpty()) {
            Msg::box(problem, Msg::OKOnly | Msg::Exclamation, QStringLiteral("คำเตือน"));
            ui->txtFileName->setFocus();
            return;
        }
    }

    Msg::box(QStringLiteral("Your old file will be copied to ") + backup + closing,
             automatic ? Msg::OKOnly | Msg::Information : Msg::OKOnly);

    // Stays disabled until the result box is closed, so a second run cannot start within this one.
    ui->cmdGo->setEnabled(false);
    ui->ProgressBar1->setVisible(true);
    const auto outcome = DatabaseRepair::compact(
        m_database, backup, automatic ? DatabaseRepair::BackupName::Automatic : DatabaseRepair::BackupName::Typed,
        [this](int p) { setProgress(p); });
    if (outcome.ok) {
        Msg::box(QStringLiteral("ฐานข้อมูลของโครงการ Viviroz ได้ทำการบีบอัดและซ่อมแซมฐานข้อมูลเรียบร้อยแล้ว"),
                 Msg::OKOnly | Msg::Information, QStringLiteral("Compact & Repair"));
    } else {
        Msg::box(QStringLiteral("การบีบอัดและซ่อมแซมฐานข้อมูลไม่สำเร็จ ฐานข้อมูลเดิมยังคงอยู่ตามเดิม\r\n") + outcome.message,
                 Msg::OKOnly | Msg::Critical, QStringLiteral("Compact & Repair"));
    }
    // Success and failure both end here, leaving the window ready for another run.
    ui->ProgressBar1->setValue(0);
    ui->ProgressBar1->setVisible(false);
    ui->cmdGo->setEnabled(true);
}
