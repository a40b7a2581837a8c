#include "exchange/frmExport.h"
#include "ui_frmExport.h"

#include "exchange/ExportDays.h"
#include "exchange/ExportList.h"
#include "exchange/PeriodBox.h"
#include "exchange/SchoolExport.h"
#include "exchange/frmExportDate.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMdiSubWindow>

namespace {

const int kTwipsPerPixel = 15;

void remember(int answer)
{
    MsgResult = QString::number(answer);
}

} // namespace

frmExport::frmExport(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmExport>())
{
    ui->setupUi(this);
    QFont warningFont = ui->lblWarning->font();
    warningFont.setPointSizeF(14.25);
    ui->lblWarning->setFont(warningFont);
    ui->lblWarning->hide();
    exchange::preparePeriodBox(ui->txtDue);
    ui->MSFlexGridAll->verticalHeader()->hide();

    connect(ui->cmdExportHistory, &QPushButton::clicked, this, &frmExport::cmdExportHistory_Click);
    connect(ui->cmdPatientHistoryExit, &QPushButton::clicked, this, &frmExport::cmdPatientHistoryExit_Click);
    connect(ui->cmdExportGeneralHistory, &QPushButton::clicked, this, &frmExport::cmdExportGeneralHistory_Click);
    connect(ui->txtDue, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    Form_Load();
}

frmExport::~frmExport() = default;

void frmExport::Form_Load()
{
    m_chosenDate.reset();
    CenterForm(this);
    FillExportGrid();
    ui->DTPickerPayDate->setDate(Clock::today());
    ExportHistoryMode = QString();
}

void frmExport::showError(const QString& description)
{
    remember(Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น") + QStringLiteral("\r\n") + description,
                      Msg::OKOnly | Msg::Critical));
}

void frmExport::FillExportGrid()
{
    QTableWidget* grid = ui->MSFlexGridAll;
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(14);
    grid->setHorizontalHeaderLabels({QString(), QStringLiteral("ลำดับ"), QStringLiteral("PID"),
                                     QStringLiteral("วันที่ตรวจ"), QStringLiteral("ชื่อนักเรียน"),
                                     QStringLiteral("โรงเรียน"), QStringLiteral("#16"), QStringLiteral("#26"),
                                     QStringLiteral("#36"), QStringLiteral("#46"), QStringLiteral("#17"),
                                     QStringLiteral("#27"), QStringLiteral("#37"), QStringLiteral("#47")});
    const int widths[] = {100, 500, 1500, 1600, 1400, 1600, 500, 500, 500, 500, 500, 500, 500, 500};
    for (int c = 0; c < 14; ++c)
        grid->setColumnWidth(c, widths[c] / kTwipsPerPixel);
    // The whole citizen ID must show; the given width assumed a smaller font.
    const int idWidth = grid->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) + 12;
    grid->setColumnWidth(2, qMax(grid->columnWidth(2), idWidth));

    QVector<QStringList> rows;
    try {
        rows = exchange::pendingGeneralHistory(Db::connection(SystemConfigConnection), ProjectYear, m_chosenDate);
    } catch (const Db::Error& e) {
        showError(e.message());
        return;
    }
    if (rows.isEmpty()) {
        remember(Msg::box(QStringLiteral("ไม่พบข้อมูลประวัติทั่วไปและข้อมูลการตรวจฟันที่จะต้องทำการส่งออก     "),
                          Msg::OKOnly | Msg::Information, QStringLiteral("ไม่พบข้อมูล")));
        return;
    }
    NextDueNumber();
    CenterForm(this);

    grid->setUpdatesEnabled(false);
    grid->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        grid->setItem(r, 1, new QTableWidgetItem(QString::number(r + 1)));
        const QStringList& cells = rows.at(r);
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(r, c + 2, new QTableWidgetItem(cells.at(c)));
    }
    grid->setUpdatesEnabled(true);
}

void frmExport::NextDueNumber()
{
    exchange::drawPeriodNumber(ui->txtDue);
}

void frmExport::cmdExportHistory_Click()
{
    if (m_running)
        return;
    ExportHistoryMode = QStringLiteral("1");
    txtClass code;
    txtClass name;
    {
        frmExportDate picker(this);
        picker.ServicePointCode = &code;
        picker.ServicePointName = &name;
        picker.conn = m_conn;
        picker.exec();
    }
    if (name.txt.isEmpty())
        return;
    const QDate picked = exchange::parseLongDate(name.txt);
    if (!picked.isValid())
        return;
    m_chosenDate = picked;
    remember(Msg::box(QStringLiteral("ระบบจะแสดงข้อมูลการส่งออก ณ วันที่ ") + ThaiDate::longDate(picked)
                          + QStringLiteral(" ให้ท่านทราบ       "),
                      Msg::OKOnly | Msg::Information, QStringLiteral("แสดงข้อมูลส่งออก")));
    FillExportGrid();
}

void frmExport::cmdPatientHistoryExit_Click()
{
    if (m_running)
        return;
    closeWindow();
}

void frmExport::closeWindow()
{
    unloadWindow(this);
}

void frmExport::closeEvent(QCloseEvent* event)
{
    // A run in progress holds the export's transaction: it ends it itself.
    if (m_running) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmExport::setRunning(bool running)
{
    m_running = running;
    for (QWidget* w : {static_cast<QWidget*>(ui->cmdExportGeneralHistory), static_cast<QWidget*>(ui->cmdExportHistory),
                       static_cast<QWidget*>(ui->cmdPatientHistoryExit), static_cast<QWidget*>(ui->txtDue),
                       static_cast<QWidget*>(ui->DTPickerPayDate)})
        w->setEnabled(!running);
}

void frmExport::cmdExportGeneralHistory_Click()
{
    if (m_running)
        return;
    if (ui->txtDue->text().isEmpty()) {
        remember(Msg::box(QStringLiteral("กรุณากรอกงวดที่ส่งรายงาน   "), Msg::OKOnly | Msg::Information,
                          QStringLiteral("คำเตือน")));
        ui->txtDue->setFocus();
        return;
    }

    exchange::SchoolExportOptions options;
    options.period = ui->txtDue->text();
    options.exportDate = ui->DTPickerPayDate->date();
    options.chosenDate = m_chosenDate;
    options.programmeYear = ProjectYear;
    options.progress = [this](const QString& text) {
        ui->lblWarning->setText(text);
        // Paint only: no click or key may start anything while the run's
        // transaction is open.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    exchange::SchoolExportResult result;
    setRunning(true);
    const auto failure = exchange::runExport([&] {
        exchange::SchoolExport exporter(Db::connection(SystemConfigConnection), exchange::SchoolExport::exportFolder(),
                                        exchange::SchoolExport::historyFolder());
        exporter.checkCanStart(options);
        ui->lblWarning->show();
        ui->lblWarning->repaint();
        result = exporter.run(options);
    });
    setRunning(false);
    if (failure) {
        if (failure->refused)
            remember(Msg::box(failure->message, Msg::OKOnly | Msg::Exclamation, QStringLiteral("คำเตือน")));
        else
            showError(failure->message);
        return;
    }
    // Only a committed run forgets the chosen day.
    m_chosenDate.reset();
    Msg::box(result.summary, Msg::OKOnly | Msg::Information, QStringLiteral("ส่งออกข้อมูล"));
    closeWindow();
}
