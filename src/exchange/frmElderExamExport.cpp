/*
 * Runs the runUnitF1 export from one button and shows the examination lists in one grid, leaving
 * the period check and the run to the base window.
 */
#include "exchange/frmElderExamExport.h"
#include "ui_frmElderExamExport.h"

#include "exchange/ElderlyExport.h"

#include <QHeaderView>

frmElderExamExport::frmElderExamExport(QWidget* parent)
    : ElderlyExportWindow(parent, QStringLiteral("3"), QStringLiteral("GeneralDentureMaxNumber"),
                          QStringLiteral("GeneralDentureMaxNumberDate"))
    , ui(std::make_unique<Ui::frmElderExamExport>())
{
    ui->setupUi(this);
    setUpControls();
    ui->MSFlexGridAll->verticalHeader()->hide();
    connect(ui->cmdExportGeneralHistory, &QPushButton::clicked, this,
            &frmElderExamExport::cmdExportGeneralHistory_Click);
    Form_Load();
}

frmElderExamExport::~frmElderExamExport() = default;

void frmElderExamExport::cmdExportGeneralHistory_Click()
{
    // The running test comes first, so a press during a run ends without reaching the period
    // check.
    if (isRunning() || !periodGiven())
        return;
    exchange::ElderlyExportOptions options = exportOptions();
    // Shown from a callback in the options, not by the press itself. The repaint follows because
    // show() alone paints only when events are next handled.
    options.rowsFound = [this] {
        ui->lblWarning->show();
        repaintDuringRun();
    };
    const bool done = runKindAlone(
        [](exchange::ElderlyExport& e, const exchange::ElderlyExportOptions& o) { return e.runUnitF1(o); }, options);
    if (done)
        closeWindow();
}

void frmElderExamExport::ShowExamList()
{
    showExamList(ui->MSFlexGridAll, exchange::ElderlySide::Unit);
}

void frmElderExamExport::ShowCheckList()
{
    showExamCheckList(ui->MSFlexGridAll, exchange::ElderlySide::Unit);
}
