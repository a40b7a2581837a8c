/*
 * Sends two files in a chain from one button press: runUnitF2 runs first, and runUnitF3 only when
 * the first run returned true. The base window supplies the running state, the options and the
 * chosen day. This class adds the two runs and the lists, which share one grid.
 */
#include "exchange/frmDentureExport.h"
#include "ui_frmDentureExport.h"

#include "exchange/ElderlyExport.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QHeaderView>

frmDentureExport::frmDentureExport(QWidget* parent)
    : ElderlyExportWindow(parent, QStringLiteral("4"), QStringLiteral("GeneralMaxNumber"),
                          QStringLiteral("GeneralLastExportDate"))
    , ui(std::make_unique<Ui::frmDentureExport>())
{
    ui->setupUi(this);
    setUpControls();
    ui->MSFlexGridAll->verticalHeader()->hide();
    connect(ui->cmdExportGeneralHistory, &QPushButton::clicked, this,
            &frmDentureExport::cmdExportGeneralHistory_Click);
    // Called here and not from the base constructor, where ui does not exist yet and a virtual
    // call would not reach this class's overrides.
    Form_Load();
}

frmDentureExport::~frmDentureExport() = default;

void frmDentureExport::cmdExportGeneralHistory_Click()
{
    if (isRunning())
        return;
    ExportFittingFile();
}

void frmDentureExport::ExportFittingFile()
{
    const bool done = runKindAlone(
        [](exchange::ElderlyExport& e, const exchange::ElderlyExportOptions& o) { return e.runUnitF2(o); },
        exportOptions());
    if (done)
        ExportToothExamFile();
}

void frmDentureExport::ExportToothExamFile()
{
    const bool done = runKindAlone(
        [](exchange::ElderlyExport& e, const exchange::ElderlyExportOptions& o) { return e.runUnitF3(o); },
        exportOptions());
    if (!done)
        return;
    // Reached only when both runs returned true; a failure in either skips both steps, so the
    // chosen day is not forgotten here.
    forgetChosenDate();
    closeWindow();
}

void frmDentureExport::ShowFittingList()
{
    showFittingList(ui->MSFlexGridAll, exchange::ElderlySide::Unit);
}

void frmDentureExport::ShowCheckList()
{
    showList(ui->MSFlexGridAll,
             {QStringLiteral("PID"), QStringLiteral("วันที่ตรวจ"), QStringLiteral("#16"), QStringLiteral("#26"),
              QStringLiteral("#36"), QStringLiteral("#46")},
             {1500, 1400, 700, 700, 700, 700},
             [this] { return exchange::elderToothCheck(Db::connection(SystemControlConnection), chosenExportDate()); },
             QStringLiteral("ไม่พบข้อมูลที่ท่านต้องการ     "), false);
}
