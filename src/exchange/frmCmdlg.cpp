#include "exchange/frmCmdlg.h"
#include "ui_frmCmdlg.h"
#include "shell/WindowRegistry.h"

#include "exchange/ImportReaders.h"
#include "exchange/ImportMessages.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Cmdlg.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

namespace {

const QChar kNul(u'\0');

void remember(int answer)
{
    MsgResult = QString::number(answer);
}

} // namespace

frmCmdlg::frmCmdlg(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmCmdlg>())
{
    ui->setupUi(this);
    ui->cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    QFont warningFont = ui->lblWarning->font();
    warningFont.setPointSizeF(14.25);
    ui->lblWarning->setFont(warningFont);
    ui->lblWarning->hide();
    ui->lblError->hide();
    ui->txtError->hide();

    m_popup = new QMenu(QStringLiteral("popup"), this);
    m_popup->setObjectName(QStringLiteral("mnuPopup"));
    QAction* about = m_popup->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));

    connect(ui->cmdShowOpen, &QPushButton::clicked, this, &frmCmdlg::cmdShowOpen_Click);
    connect(ui->cmdImport, &QPushButton::clicked, this, &frmCmdlg::cmdImport_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmCmdlg::cmdExit_Click);
    Form_Load();
}

frmCmdlg::~frmCmdlg() = default;

void frmCmdlg::Form_Load()
{
    if (!WindowRegistry::subWindowOf(this))
        CenterForm(this);
}

Cmdlg& frmCmdlg::dialog()
{
    if (!m_cmdlg)
        m_cmdlg = std::make_unique<Cmdlg>(ProgramState::programFolder());
    return *m_cmdlg;
}

void frmCmdlg::ClearFileName()
{
    ui->txtFileName->clear();
}

void frmCmdlg::cmdShowOpen_Click()
{
    if (m_running)
        return;
    ui->lblError->hide();
    ui->txtError->clear();
    ui->txtError->hide();
    ClearFileName();

    Cmdlg& d = dialog();
    // Both kinds under one entry, offered first, so that a unit's elderly
    // files are not taken for missing; each kind keeps its own entry.
    d.setFilter(QStringLiteral("Denture (Denture*.*)") + kNul + QStringLiteral("Denture*.*") + kNul
                + QStringLiteral("Viviroz (Viviroz*.*)") + kNul + QStringLiteral("Viviroz*.*") + kNul
                + bothKindsFilter() + kNul + QStringLiteral("Viviroz*.*;Denture*.*") + kNul + kNul);
    d.setFileName(QString());
    d.setFilterIndex(3);
    d.setDefaultExtension(QStringLiteral("*"));
    d.setDialogTitle(QStringLiteral("เลือกแฟ้มข้อมูลที่ต้องการ"));
    d.setHwnd(qint32(window()->effectiveWinId()));
    d.setInitDir(QDir(ProgramState::programFolder()).filePath(QStringLiteral("Import")));
    d.setFlags(0x382000);
    d.ShowOpen();

    ui->txt_0->setText(d.FileName());
    ui->txtFileName->setText(d.Filetitle());
    // The path from its start: the name has its own box.
    ui->txt_0->setCursorPosition(0);
    // A file chosen: the next step is its import.
    if (!d.CancelPressed() && !ui->txtFileName->text().isEmpty())
        ui->cmdImport->setFocus(Qt::OtherFocusReason);
}

QString frmCmdlg::bothKindsFilter()
{
    return QStringLiteral("Viviroz และ Denture (Viviroz*.*;Denture*.*)");
}

void frmCmdlg::cmdImport_Click()
{
    if (m_running)
        return;
    const std::unique_ptr<exchange::ImportReader> reader = exchange::readerForFileName(ui->txtFileName->text());
    if (!reader)
        return;
    runReader(*reader);
}

void frmCmdlg::setRunning(bool running)
{
    // Disabling the focused button moves the focus away; the keyboard user
    // gets it back on the same button once the run is over.
    if (running)
        m_focusBeforeRun = focusWidget();
    m_running = running;
    for (QWidget* w : {static_cast<QWidget*>(ui->cmdShowOpen), static_cast<QWidget*>(ui->cmdImport),
                       static_cast<QWidget*>(ui->cmdExit)})
        w->setEnabled(!running);
    if (!running && m_focusBeforeRun)
        m_focusBeforeRun->setFocus();
}

void frmCmdlg::showError(const QString& description)
{
    remember(Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น") + QStringLiteral("\r\n") + description,
                      Msg::OKOnly | Msg::Critical));
}

void frmCmdlg::runReader(const exchange::ImportReader& reader)
{
    using exchange::ImportReaderInfo;
    setRunning(true);
    ui->lblWarning->show();
    ui->lblWarning->repaint();

    exchange::ImportRequest request;
    request.path = ui->txt_0->text();
    request.fileName = ui->txtFileName->text();
    request.programFolder = ProgramState::programFolder();
    request.programmeYear = ProjectYear;
    request.today = Clock::today();
    // Paint only: no click or key may start anything while the file's
    // transaction is open.
    request.tick = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };

    exchange::ImportOutcome outcome;
    try {
        const QSqlDatabase config = Db::connection(SystemConfigConnection);
        const QSqlDatabase control = reader.info().target == ImportReaderInfo::Target::SystemControl
            ? Db::connection(SystemControlConnection)
            : config;
        exchange::UnitFileImport import(reader, config, control);
        outcome = import.run(request);
    } catch (const exchange::ImportError& e) {
        ui->lblWarning->hide();
        setRunning(false);
        showError(e.message());
        return;
    } catch (const Db::Error& e) {
        // Only a fault before the file's commit comes this far.
        ui->lblWarning->hide();
        setRunning(false);
        showError(exchange::ImportMessages::databaseFaultMessage(request.fileName, e));
        return;
    } catch (const std::exception& e) {
        ui->lblWarning->hide();
        setRunning(false);
        showError(QString::fromLocal8Bit(e.what()));
        return;
    }
    setRunning(false);

    if (!outcome.summary.isEmpty()) {
        remember(Msg::box(outcome.summary, Msg::OKOnly | Msg::Information, QStringLiteral("สรุปผลการนำเข้า")));
        ui->txtRemark->moveCursor(QTextCursor::End);
        ui->txtRemark->insertPlainText(request.fileName + QLatin1Char('\n'));
    }
    // Every kind names the lines it did not simply add or rewrite.
    if (!outcome.refusedNotes.isEmpty()) {
        if (!outcome.errorCaption.isEmpty())
            ui->lblError->setText(outcome.errorCaption);
        ui->lblError->show();
        ui->txtError->show();
        ui->txtError->moveCursor(QTextCursor::End);
        ui->txtError->insertPlainText(outcome.refusedNotes.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
    ui->lblWarning->hide();
    remember(Msg::box(outcome.copyMessage, Msg::OKOnly | Msg::Information, QStringLiteral("สำเนา")));
    if (!outcome.sourceStayedMessage.isEmpty())
        remember(Msg::box(outcome.sourceStayedMessage, Msg::OKOnly | Msg::Exclamation, QStringLiteral("คำเตือน")));
    // The file is imported, whether it moved to the archive or could not
    // leave its folder: the boxes no longer name a file to import, so a
    // second press imports nothing twice.
    ui->txt_0->clear();
    ClearFileName();
}

void frmCmdlg::cmdExit_Click()
{
    if (m_running)
        return;
    unloadWindow(this);
}

void frmCmdlg::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmCmdlg::mousePressEvent(QMouseEvent* event)
{
    // The pop-up's only item does nothing.
    if (event->button() == Qt::RightButton) {
        m_popup->popup(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}
