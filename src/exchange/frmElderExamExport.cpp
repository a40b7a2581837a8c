#include "exchange/frmElderExamExport.h"
#include "ui_frmElderExamExport.h"

#include "exchange/ElderlyExport.h"
#include "exchange/ElderlyExportLists.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QHeaderView>

frmElderExamExport::frmElderExamExport(QWidget* parent)
    : ElderlyExportWindow(parent)
    , ui(std::make_unique<Ui::frmElderExamExport>())
{
    ui->setupUi(this);
    setUpControls();
    m_historyMode = QStringLiteral("3");
    m_counterColumn = QStringLiteral("GeneralDentureMaxNumber");
    m_counterDateColumn = QStringLiteral("GeneralDentureMaxNumberDate");
    ui->MSFlexGridAll->verticalHeader()->hide();
    connect(ui->cmdExportGeneralHistory, &QPushButton::clicked, this,
            &frmElderExamExport::cmdExportGeneralHistory_Click);
    Form_Load();
}

frmElderExamExport::~frmElderExamExport() = default;

void frmElderExamExport::cmdExportGeneralHistory_Click()
{
    if (isRunning() || !periodGiven())
        return;
    exchange::ElderlyExportOptions options = exportOptions();
    options.rowsFound = [this] {
        ui->lblWarning->show();
        repaintDuringRun();
    };
    setRunning(true);
    const bool done = runKind([](exchange::ElderlyExport& e, const exchange::ElderlyExportOptions& o) { return e.runUnitF1(o); },
                              options);
    setRunning(false);
    if (done)
        closeWindow();
}

void frmElderExamExport::fillLists()
{
    ShowExamList();
}

void frmElderExamExport::fillHistoryList()
{
    ShowExamList();
}

void frmElderExamExport::ShowExamList()
{
    showList(ui->MSFlexGridAll,
             {QStringLiteral("PID"), QStringLiteral("วันที่ตรวจ"), QStringLiteral("ชื่อผู้สูงอายุ")}, {1800, 1600, 2000},
             [this] {
                 return exchange::elderExamList(Db::connection(SystemControlConnection), exchange::ElderlySide::Unit,
                                                m_chosenDate);
             },
             QStringLiteral("ไม่พบข้อมูลการตรวจฟัน(เชิงรุก)ที่จะต้องทำการส่งออก     "), true);
}

void frmElderExamExport::ShowCheckList()
{
    // What the next press sends (the day chosen included).
    showList(ui->MSFlexGridAll,
             {QStringLiteral("PID"), QStringLiteral("วันที่ตรวจ"), QStringLiteral("ชื่อผู้สูงอายุ")}, {1500, 1400, 2000},
             [this] {
                 return exchange::elderExamCheck(Db::connection(SystemControlConnection), exchange::ElderlySide::Unit,
                                                 m_chosenDate);
             },
             QStringLiteral("ไม่พบข้อมูลที่ท่านต้องการ     "), false);
}
