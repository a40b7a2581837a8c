#include "exchange/frmMainDentureExport.h"
#include "ui_frmMainDentureExport.h"

#include "exchange/ElderlyExport.h"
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
    Form_Load();
}

frmMainDentureExport::~frmMainDentureExport() = default;

void frmMainDentureExport::cmdExportGeneralHistory_Click()
{
    if (isRunning() || !periodGiven() || !foldersReady())
        return;
    setRunning(true);
    ui->lblWarning->show();
    repaintDuringRun();
    runOfficeKind(&exchange::ElderlyExport::runOfficeF1);
    ExportFittingFile();
}

void frmMainDentureExport::ExportFittingFile()
{
    runOfficeKind(&exchange::ElderlyExport::runOfficeF2);
    ExportToothExamFile();
}

void frmMainDentureExport::ExportToothExamFile()
{
    runOfficeKind(&exchange::ElderlyExport::runOfficeF3);
    forgetChosenDate();
    setRunning(false);
    closeWindow();
}

void frmMainDentureExport::runOfficeKind(OfficeRun run)
{
    // Every name carries the installation's own code.
    const QString office = CupCode;
    runKind([run, office](exchange::ElderlyExport& e, const exchange::ElderlyExportOptions& o) {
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
    showExamCheckList(ui->MSFlexGridAll, exchange::ElderlySide::Office);
}
