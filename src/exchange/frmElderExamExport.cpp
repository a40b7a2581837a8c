#include "exchange/frmElderExamExport.h"
#include "ui_frmElderExamExport.h"

#include "exchange/ElderlyExport.h"
#include "exchange/ElderlyExportLists.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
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
    if (isRunning())
        return;
    // Only the empty text is refused: a blank is a period number as typed.
    if (ui->txtDue->text().isEmpty()) {
        remember(Msg::box(QStringLiteral("กรุณากรอกงวดที่ส่งรายงาน   "), Msg::OKOnly | Msg::Information,
                          QStringLiteral("คำเตือน")));
        ui->txtDue->setFocus();
        return;
    }

    exchange::ElderlyExportOptions options;
    options.period = ui->txtDue->text();
    options.exportDate = ui->DTPickerPayDate->date();
    options.chosenDate = m_chosenDate;
    options.progress = [this] { repaintDuringRun(); };
    options.rowsFound = [this] {
        ui->lblWarning->show();
        repaintDuringRun();
    };

    exchange::ElderlyExportResult result;
    setRunning(true);
    const auto failure = exchange::runExport([&] {
        exchange::ElderlyExport exporter(Db::connection(SystemConfigConnection), Db::connection(SystemControlConnection),
                                         exchange::ElderlyExport::exportFolder(),
                                         exchange::ElderlyExport::historyFolder());
        exporter.checkCanStart();
        m_exportCount = 0;
        result = exporter.runUnitF1(options);
    });
    setRunning(false);
    if (failure) {
        if (failure->refused)
            remember(Msg::box(failure->message, Msg::OKOnly | Msg::Exclamation, QStringLiteral("คำเตือน")));
        else
            showError(failure->message);
        return;
    }
    m_exportCount = double(result.count);
    if (!result.fileName.isEmpty()) {
        m_exportCountText = result.countText;
        remember(Msg::box(result.message, Msg::OKOnly | Msg::Information, QStringLiteral("ส่งออกข้อมูล")));
    }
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
