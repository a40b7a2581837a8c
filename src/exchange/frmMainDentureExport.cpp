#include "exchange/frmMainDentureExport.h"
#include "ui_frmMainDentureExport.h"

#include "exchange/ElderlyExport.h"
#include "exchange/ElderlyExportLists.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QHeaderView>

frmMainDentureExport::frmMainDentureExport(QWidget* parent)
    : ElderlyExportWindow(parent)
    , ui(std::make_unique<Ui::frmMainDentureExport>())
{
    ui->setupUi(this);
    setUpControls();
    m_historyMode = QStringLiteral("3");
    m_counterColumn = QStringLiteral("GeneralDentureMaxNumber");
    m_counterDateColumn = QStringLiteral("GeneralDentureMaxNumberDate");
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
    m_chosenDate.reset();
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

void frmMainDentureExport::fillHistoryList()
{
    ShowExamList();
}

void frmMainDentureExport::ShowExamList()
{
    showList(ui->MSFlexGridAll,
             {QStringLiteral("PID"), QStringLiteral("วันที่ตรวจ"), QStringLiteral("ชื่อผู้สูงอายุ")}, {1800, 1600, 2000},
             [this] {
                 return exchange::elderExamList(Db::connection(SystemControlConnection), exchange::ElderlySide::Office,
                                                m_chosenDate);
             },
             QStringLiteral("ไม่พบข้อมูลการตรวจฟัน(เชิงรุก)ที่จะต้องทำการส่งออก     "), true);
}

void frmMainDentureExport::ShowFittingList()
{
    showList(ui->MSFlexGridAllDenture,
             {QStringLiteral("PID"), QStringLiteral("วันที่ใส่ฟัน"), QStringLiteral("ชื่อผู้ป่วย"),
              QStringLiteral("ชนิดฟันเทียม")},
             {1500, 1600, 2000, 1600},
             [this] {
                 return exchange::elderFittingList(Db::connection(SystemControlConnection),
                                                   exchange::ElderlySide::Office, m_chosenDate);
             },
             QStringLiteral("ไม่พบข้อมูลการใส่ฟันที่จะต้องทำการส่งออก     "), true);
}

void frmMainDentureExport::ShowCheckList()
{
    // What the next press sends (the day chosen included).
    showList(ui->MSFlexGridAll,
             {QStringLiteral("PID"), QStringLiteral("วันที่ตรวจ"), QStringLiteral("ชื่อผู้สูงอายุ")}, {1500, 1400, 2000},
             [this] {
                 return exchange::elderExamCheck(Db::connection(SystemControlConnection), exchange::ElderlySide::Office,
                                                 m_chosenDate);
             },
             QStringLiteral("ไม่พบข้อมูลที่ท่านต้องการ     "), false);
}
