/*
 * Lists examinations and fittings of the elderly and sends F1, F2 and F3 on one press. The kinds
 * are chained: the click handler runs F1 and calls ExportFittingFile, which runs F2 and calls
 * ExportToothExamFile, which runs F3 and ends the press. F1 and F3 share runOfficeKind, while F2
 * has its own lambda because undecided withdrawals are put to the officer first.
 */
#include "exchange/frmMainDentureExport.h"
#include "ui_frmMainDentureExport.h"

#include "exchange/ElderlyExport.h"
#include "exchange/NationalF2History.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"

#include <QHeaderView>

frmMainDentureExport::frmMainDentureExport(QWidget* parent)
    : ElderlyExportWindow(parent, QStringLiteral("3"), QStringLiteral("GeneralDentureMaxNumber"),
                          QStringLiteral("GeneralDentureMaxNumberDate"))
    , ui(std::make_unique<Ui::frmMainDentureExport>())
{
    ui->setupUi(this);
    setUpControls();
    ui->MSFlexGridAll->verticalHeader()->hide();
    ui->MSFlexGridAllDenture->verticalHeader()->hide();
    connect(ui->cmdExportGeneralHistory, &QPushButton::clicked, this,
            &frmMainDentureExport::cmdExportGeneralHistory_Click);
    // Form_Load comes from the base class but is called here: during the base constructor, virtual
    // calls would not reach this class's overrides and ui would not exist yet.
    Form_Load();
}

frmMainDentureExport::~frmMainDentureExport() = default;

void frmMainDentureExport::cmdExportGeneralHistory_Click()
{
    // The checks stop at the first that fails, so a press during a run does not get as far as the
    // period or the folders.
    if (isRunning() || !periodGiven() || !foldersReady())
        return;
    setRunning(true);
    ui->lblWarning->show();
    repaintDuringRun();
    runOfficeKind(&exchange::ElderlyExport::runOfficeF1);
    ExportFittingFile();
}

namespace {

// Withdrawals the history files cannot tell of: the officer puts the files
// back (Cancel, the default) or decides now whether the nation holds them.
// True where the question was asked.
bool askOfficerOnUndecided()
{
    // The holdings are settled on the control connection; the config connection only supplies the
    // installation's code.
    const QSqlDatabase control = Db::connection(SystemControlConnection);
    const exchange::NationalSettling settled =
        exchange::settleNationalHoldings(control, exchange::ElderlyExport::historyFolder(),
                                         exchange::installationCode(Db::connection(SystemConfigConnection)));
    if (settled.notice.isEmpty())
        return false;
    const int answer = Msg::box(exchange::decisionQuestion(settled.notice),
                                Msg::YesNoCancel | Msg::Exclamation | Msg::DefaultButton3, QStringLiteral("คำเตือน"));
    // Cancel matches neither branch, so no decision is recorded here. The function still returns
    // true and the caller goes on to send F2.
    if (answer == Msg::Yes)
        exchange::decideUndecided(control, exchange::NationalDecision::Held);
    else if (answer == Msg::No)
        exchange::decideUndecided(control, exchange::NationalDecision::NeverHeld);
    return true;
}

} // namespace

void frmMainDentureExport::ExportFittingFile()
{
    const QString office = CupCode;
    runKind(
        [office](exchange::ElderlyExport& e, const exchange::ElderlyExportOptions& o) {
            // Asked before runOfficeF2, so a Yes or No is already recorded when the fittings are
            // sent.
            const bool asked = askOfficerOnUndecided();
            exchange::ElderlyExportResult result = e.runOfficeF2(o, office);
            // Said once, in the question.
            if (asked)
                result.notice.clear();
            return result;
        },
        exportOptions());
    ExportToothExamFile();
}

void frmMainDentureExport::ExportToothExamFile()
{
    runOfficeKind(&exchange::ElderlyExport::runOfficeF3);
    // exportOptions is called anew for each kind, so the chosen day is kept until the third kind
    // is through.
    forgetChosenDate();
    setRunning(false);
    closeWindow();
}

void frmMainDentureExport::runOfficeKind(OfficeRun run)
{
    // Every name carries the installation's own code.
    const QString office = CupCode;
    runKind([run, office](exchange::ElderlyExport& e, const exchange::ElderlyExportOptions& o) {
        // With run set to runOfficeF1, for example, this calls e.runOfficeF1(o, office).
        return (e.*run)(o, office);
    },
            exportOptions());
}

void frmMainDentureExport::fillLists()
{
    ShowExamList();
    ShowFittingList();
}

void frmMainDentureExport::ShowExamList()
{
    showExamList(ui->MSFlexGridAll, exchange::ElderlySide::Office);
}

void frmMainDentureExport::ShowFittingList()
{
    showFittingList(ui->MSFlexGridAllDenture, exchange::ElderlySide::Office);
}

void frmMainDentureExport::ShowCheckList()
{
    // Only the examination grid is handed over; the fittings stay listed beside the check list.
    showExamCheckList(ui->MSFlexGridAll, exchange::ElderlySide::Office);
}
