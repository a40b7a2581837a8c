#include "exchange/frmDentureExport.h"
#include "ui_frmDentureExport.h"

#include "exchange/ElderlyExport.h"
#include "exchange/ElderlyExportLists.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QHeaderView>

frmDentureExport::frmDentureExport(QWidget* parent)
    : ElderlyExportWindow(parent)
    , ui(std::make_unique<Ui::frmDentureExport>())
{
    ui->setupUi(this);
    setUpControls();
    m_historyMode = QStringLiteral("4");
    m_counterColumn = QStringLiteral("GeneralMaxNumber");
    m_counterDateColumn = QStringLiteral("GeneralLastExportDate");
    ui->MSFlexGridAll->verticalHeader()->hide();
    connect(ui->cmdExportGeneralHistory, &QPushButton::clicked, this,
            &frmDentureExport::cmdExportGeneralHistory_Click);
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
    setRunning(true);
    const bool done = runKind([](exchange::ElderlyExport& e, const exchange::ElderlyExportOptions& o) { return e.runUnitF2(o); },
                              exportOptions());
    setRunning(false);
    if (done)
        ExportToothExamFile();
}

void frmDentureExport::ExportToothExamFile()
{
    setRunning(true);
    const bool done = runKind([](exchange::ElderlyExport& e, const exchange::ElderlyExportOptions& o) { return e.runUnitF3(o); },
                              exportOptions());
    setRunning(false);
    if (!done)
        return;
    m_chosenDate.reset();
    closeWindow();
}

void frmDentureExport::fillLists()
{
    ShowFittingList();
}

void frmDentureExport::fillHistoryList()
{
    ShowFittingList();
}

void frmDentureExport::ShowFittingList()
{
    showList(ui->MSFlexGridAll,
             {QStringLiteral("PID"), QStringLiteral("วันที่ใส่ฟัน"), QStringLiteral("ชื่อผู้ป่วย"),
              QStringLiteral("ชนิดฟันเทียม")},
             {1500, 1600, 2000, 1600},
             [this] {
                 return exchange::elderFittingList(Db::connection(SystemControlConnection),
                                                   exchange::ElderlySide::Unit, m_chosenDate);
             },
             QStringLiteral("ไม่พบข้อมูลการใส่ฟันที่จะต้องทำการส่งออก     "), true);
}

void frmDentureExport::ShowCheckList()
{
    // The tooth charts the next press sends (the day chosen included).
    showList(ui->MSFlexGridAll,
             {QStringLiteral("PID"), QStringLiteral("วันที่ตรวจ"), QStringLiteral("#16"), QStringLiteral("#26"),
              QStringLiteral("#36"), QStringLiteral("#46")},
             {1500, 1400, 700, 700, 700, 700},
             [this] { return exchange::elderToothCheck(Db::connection(SystemControlConnection), m_chosenDate); },
             QStringLiteral("ไม่พบข้อมูลที่ท่านต้องการ     "), false);
}
