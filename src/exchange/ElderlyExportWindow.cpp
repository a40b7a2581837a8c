#include "exchange/ElderlyExportWindow.h"

#include "exchange/DFile.h"
#include "exchange/ElderlyExport.h"
#include "exchange/ElderlyExportLists.h"
#include "exchange/ExportDays.h"
#include "exchange/ExportList.h"
#include "exchange/frmExportDate.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/ThaiDate.h"
#include "shell/EnterMovesFocus.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>

ElderlyExportWindow::ElderlyExportWindow(QWidget* parent)
    : QWidget(parent)
{
}

void ElderlyExportWindow::remember(int answer)
{
    MsgResult = QString::number(answer);
}

void ElderlyExportWindow::setUpControls()
{
    txtDue = findChild<QLineEdit*>(QStringLiteral("txtDue"));
    DTPickerPayDate = findChild<BuddhistDateEdit*>(QStringLiteral("DTPickerPayDate"));
    lblWarning = findChild<QLabel*>(QStringLiteral("lblWarning"));
    cmdExportGeneralHistory = findChild<QPushButton*>(QStringLiteral("cmdExportGeneralHistory"));
    cmdExportHistory = findChild<QPushButton*>(QStringLiteral("cmdExportHistory"));
    cmdChecking = findChild<QPushButton*>(QStringLiteral("cmdChecking"));
    cmdPatientHistoryExit = findChild<QPushButton*>(QStringLiteral("cmdPatientHistoryExit"));

    // The label keeps its room while hidden: showing it moves nothing.
    QSizePolicy keepRoom = lblWarning->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    lblWarning->setSizePolicy(keepRoom);
    lblWarning->hide();
    // Two characters typed; a longer proposed period number is still shown
    // and taken whole (a length limit would cut it).
    txtDue->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{0,2}$")), txtDue));
    enterMovesFocus(txtDue);
    enterMovesFocus(DTPickerPayDate);
    connect(cmdPatientHistoryExit, &QPushButton::clicked, this, &ElderlyExportWindow::cmdPatientHistoryExit_Click);
    connect(cmdExportHistory, &QPushButton::clicked, this, &ElderlyExportWindow::cmdExportHistory_Click);
    connect(cmdChecking, &QPushButton::clicked, this, &ElderlyExportWindow::cmdChecking_Click);
}

void ElderlyExportWindow::Form_Load()
{
    m_chosenDate.reset();
    CenterForm(this);
    fillLists();
    DTPickerPayDate->setDate(Clock::today());
    ExportHistoryMode = QString();
}

void ElderlyExportWindow::cmdPatientHistoryExit_Click()
{
    if (m_running)
        return;
    closeWindow();
}

void ElderlyExportWindow::closeWindow()
{
    unloadWindow(this);
}

void ElderlyExportWindow::closeEvent(QCloseEvent* event)
{
    // A run in progress holds the export's transaction: it ends it itself.
    if (m_running) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ElderlyExportWindow::setRunning(bool running)
{
    m_running = running;
    for (QWidget* w : {static_cast<QWidget*>(cmdExportGeneralHistory), static_cast<QWidget*>(cmdExportHistory),
                       static_cast<QWidget*>(cmdChecking), static_cast<QWidget*>(cmdPatientHistoryExit),
                       static_cast<QWidget*>(txtDue), static_cast<QWidget*>(DTPickerPayDate)})
        w->setEnabled(!running);
}

void ElderlyExportWindow::repaintDuringRun()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ElderlyExportWindow::showError(const QString& description)
{
    remember(Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น") + QStringLiteral("\r\n") + description,
                      Msg::OKOnly | Msg::Critical));
}

bool ElderlyExportWindow::periodGiven()
{
    if (!txtDue->text().isEmpty())
        return true;
    remember(Msg::box(QStringLiteral("กรุณากรอกงวดที่ส่งรายงาน   "), Msg::OKOnly | Msg::Information,
                      QStringLiteral("คำเตือน")));
    txtDue->setFocus();
    return false;
}

namespace {

exchange::ElderlyExport exporter()
{
    return exchange::ElderlyExport(Db::connection(SystemConfigConnection), Db::connection(SystemControlConnection),
                                   exchange::ElderlyExport::exportFolder(), exchange::ElderlyExport::historyFolder());
}

} // namespace

bool ElderlyExportWindow::foldersReady()
{
    const auto failure = exchange::runExport([] { exporter().checkCanStart(); });
    if (failure)
        sayFailure(*failure);
    return !failure;
}

exchange::ElderlyExportOptions ElderlyExportWindow::exportOptions()
{
    exchange::ElderlyExportOptions o;
    o.period = txtDue->text();
    o.exportDate = DTPickerPayDate->date();
    o.chosenDate = m_chosenDate;
    o.progress = [this] { repaintDuringRun(); };
    return o;
}

bool ElderlyExportWindow::runKind(const KindRun& run, const exchange::ElderlyExportOptions& options)
{
    exchange::ElderlyExportResult result;
    m_exportCount = 0;
    const auto failure = exchange::runExport([&] {
        exchange::ElderlyExport e = exporter();
        result = run(e, options);
    });
    if (failure) {
        sayFailure(*failure);
        return false;
    }
    m_exportCount = double(result.count);
    if (!result.fileName.isEmpty()) {
        m_exportCountText = result.countText;
        remember(Msg::box(result.message, Msg::OKOnly | Msg::Information, QStringLiteral("ส่งออกข้อมูล")));
    }
    return true;
}

void ElderlyExportWindow::sayFailure(const exchange::ExportFailure& failure)
{
    if (failure.refused)
        remember(Msg::box(failure.message, Msg::OKOnly | Msg::Exclamation, QStringLiteral("คำเตือน")));
    else
        showError(failure.message);
}

bool ElderlyExportWindow::showList(QTableWidget* grid, const QStringList& headers, const QList<int>& twips,
                                   const std::function<Rows()>& read, const QString& emptyMessage,
                                   bool proposePeriod)
{
    constexpr int kTwipsPerPixel = 15;
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(headers.size() + 2);
    grid->setHorizontalHeaderLabels(QStringList{QString(), QStringLiteral("ลำดับ")} + headers);
    const QList<int> widths = QList<int>{100, 500} + twips;
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths.at(c) / kTwipsPerPixel);

    Rows rows;
    try {
        rows = read();
    } catch (const Db::Error& e) {
        showError(e.message());
        return false;
    }
    if (rows.isEmpty()) {
        remember(Msg::box(emptyMessage, Msg::OKOnly | Msg::Information, QStringLiteral("ไม่พบข้อมูล")));
        return false;
    }
    if (proposePeriod)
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
    return true;
}

void ElderlyExportWindow::NextDueNumber()
{
    try {
        txtDue->setText(exchange::PeriodCounter::bookNext(Db::connection(SystemConfigConnection), Clock::today(),
                                                          m_counterColumn, m_counterDateColumn));
    } catch (const exchange::ExportError& e) {
        showError(e.message());
    } catch (const Db::Error& e) {
        showError(e.message());
    }
}

void ElderlyExportWindow::BlankLeadingZeros()
{
    m_exportCountText = exchange::blankLeadingZeros(m_exportCountText);
}

void ElderlyExportWindow::cmdExportHistory_Click()
{
    if (m_running)
        return;
    ExportHistoryMode = m_historyMode;
    txtClass code;
    txtClass name;
    {
        frmExportDate picker(this);
        picker.ServicePointCode = &code;
        picker.ServicePointName = &name;
        picker.conn = conn;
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
    fillHistoryList();
}
