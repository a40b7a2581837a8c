#include "exchange/frmMainCupExport.h"
#include "ui_frmMainCupExport.h"

#include "exchange/ExportDays.h"
#include "exchange/NationalExport.h"
#include "exchange/NationalExportList.h"
#include "exchange/PeriodBox.h"
#include "exchange/SchoolExport.h"
#include "exchange/frmMainExportDate.h"
#include "exchange/frmShowAllExport.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiSubWindow>

namespace {

void remember(int answer)
{
    MsgResult = QString::number(answer);
}

const QString kNotFound = QStringLiteral("ไม่พบข้อมูล");

} // namespace

frmMainCupExport::frmMainCupExport(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmMainCupExport>())
{
    ui->setupUi(this);
    QFont warningFont = ui->lblWarning->font();
    warningFont.setPointSizeF(14.25);
    ui->lblWarning->setFont(warningFont);
    ui->lblWarning->hide();
    exchange::preparePeriodBox(ui->txtDue);
    // Headings only until a list fills it (also when the send is cancelled).
    ui->MSFlexGridAll->setColumns(exchange::pendingPupilColumns());

    connect(ui->cmdExportHistory, &QPushButton::clicked, this, &frmMainCupExport::cmdExportHistory_Click);
    connect(ui->cmdChecking, &QPushButton::clicked, this, &frmMainCupExport::cmdChecking_Click);
    connect(ui->cmdPatientHistoryExit, &QPushButton::clicked, this, &frmMainCupExport::cmdPatientHistoryExit_Click);
    connect(ui->cmdExportGeneralHistory, &QPushButton::clicked, this,
            &frmMainCupExport::cmdExportGeneralHistory_Click);
    connect(ui->txtDue, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    Form_Load();
}

frmMainCupExport::~frmMainCupExport() = default;

void frmMainCupExport::Form_Load()
{
    txtClass answer;
    {
        frmShowAllExport dialog;
        dialog.ServicePointCode = &answer;
        dialog.conn = m_conn;
        dialog.exec();
    }
    if (answer.txt == QLatin1String("1")) {
        ui->cmdExportHistory->hide();
        ui->cmdExportGeneralHistory->hide();
        return;
    }
    CenterForm(this);
    m_chosenDate.reset();
    ListPendingRecords();
    ui->DTPickerPayDate->setDate(Clock::today());
    ExportHistoryMode = QString();
}

void frmMainCupExport::showError(const QString& description)
{
    remember(Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n") + description, Msg::OKOnly | Msg::Critical));
}

void frmMainCupExport::ListPendingRecords()
{
    ReviewGrid* grid = ui->MSFlexGridAll;
    grid->setColumns(exchange::pendingPupilColumns());
    ReviewKeys keys;
    try {
        keys = exchange::pendingPupils(SystemConfigConnection, ProjectYear, m_chosenDate);
    } catch (const Db::Error& e) {
        showError(e.message());
        return;
    }
    if (keys.rowids.isEmpty()) {
        remember(Msg::box(QStringLiteral("ไม่พบข้อมูลประวัติทั่วไปและข้อมูลการตรวจฟันที่จะต้องทำการส่งออก     "),
                          Msg::OKOnly | Msg::Information, kNotFound));
        return;
    }
    NextDueNumber();
    CenterForm(this);
    grid->showKeys(SystemConfigConnection, std::move(keys));
}

void frmMainCupExport::NextDueNumber()
{
    exchange::drawPeriodNumber(ui->txtDue);
}

void frmMainCupExport::cmdExportHistory_Click()
{
    if (m_running)
        return;
    ExportHistoryMode = QStringLiteral("1");
    txtClass code;
    txtClass name;
    {
        frmMainExportDate picker(this);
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
    ListPendingRecords();
}

void frmMainCupExport::cmdChecking_Click()
{
    if (m_running)
        return;
    ListCheckRecords();
}

void frmMainCupExport::ListCheckRecords()
{
    ReviewGrid* grid = ui->MSFlexGridAll;
    grid->setColumns(exchange::checkExaminationColumns());
    ReviewKeys keys;
    try {
        keys = exchange::checkExaminations(SystemConfigConnection, ProjectYear);
    } catch (const Db::Error& e) {
        showError(e.message());
        return;
    }
    if (keys.rowids.isEmpty()) {
        remember(Msg::box(QStringLiteral("ไม่พบข้อมูลที่ท่านต้องการ     "), Msg::OKOnly | Msg::Information, kNotFound));
        return;
    }
    CenterForm(this);
    grid->showKeys(SystemConfigConnection, std::move(keys));
}

void frmMainCupExport::cmdPatientHistoryExit_Click()
{
    if (m_running)
        return;
    unloadWindow(this);
}

void frmMainCupExport::closeEvent(QCloseEvent* event)
{
    // A run in progress holds the send's transaction: it ends it itself.
    if (m_running) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmMainCupExport::setRunning(bool running)
{
    m_running = running;
    for (QWidget* w : {static_cast<QWidget*>(ui->cmdExportGeneralHistory), static_cast<QWidget*>(ui->cmdExportHistory),
                       static_cast<QWidget*>(ui->cmdChecking), static_cast<QWidget*>(ui->cmdPatientHistoryExit),
                       static_cast<QWidget*>(ui->txtDue), static_cast<QWidget*>(ui->DTPickerPayDate)})
        w->setEnabled(!running);
}

void frmMainCupExport::cmdExportGeneralHistory_Click()
{
    if (m_running)
        return;
    if (ui->txtDue->text().isEmpty()) {
        remember(Msg::box(QStringLiteral("กรุณากรอกงวดที่ส่งรายงาน   "), Msg::OKOnly | Msg::Information,
                          QStringLiteral("คำเตือน")));
        ui->txtDue->setFocus();
        return;
    }

    exchange::NationalExportOptions options;
    options.period = ui->txtDue->text();
    options.exportDate = ui->DTPickerPayDate->date();
    options.chosenDate = m_chosenDate;
    options.programmeYear = ProjectYear;
    options.cupCode = CupCode;
    options.progress = [this](const QString& text) {
        ui->lblWarning->setText(text);
        // Paint only: no click or key may start anything while the run's
        // transaction is open.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    exchange::NationalExportResult result;
    setRunning(true);
    const auto failure = exchange::runExport([&] {
        exchange::NationalExport exporter(Db::connection(SystemConfigConnection),
                                          exchange::SchoolExport::exportFolder(),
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
    unloadWindow(this);
}
