#include "shell/frmReportS.h"
#include "ui_frmReportS.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/PrinterChoice.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

#include <QKeySequence>
#include <QPrinter>
#include <QShortcut>

namespace {
frmReportS::ShowHook& showHook()
{
    static frmReportS::ShowHook hook;
    return hook;
}
} // namespace

frmReportS::frmReportS(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmReportS>())
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    ui->setupUi(this);
    m_viewer = new ReportPageView(this);
    m_viewer->setObjectName(QStringLiteral("CRViewer91"));
    // The viewer fills the window below the strip of buttons.
    ui->verticalLayout->addWidget(m_viewer, 1);

    connect(ui->cmdPrinter, &QPushButton::clicked, this, &frmReportS::cmdPrinter_Click);
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmReportS::cmdPrint_Click);
    connect(ui->cmdSavePdf, &QPushButton::clicked, this, &frmReportS::cmdSavePdf_Click);
    // Escape closes the preview wherever the focus is.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QDialog::reject);
}

frmReportS::~frmReportS() = default;

void frmReportS::ViewReport()
{
    if (Report) {
        Report->fetch();
        m_printer->setPageLayout(Rpt::Renderer::pageLayout(*Report));
    }
    m_viewer->setZoomFactor(1.2);
    layOut();
}

void frmReportS::layOut()
{
    ++m_renders;
    if (!Report) {
        m_viewer->setPages(nullptr, m_printer->pageLayout(), m_printer->resolution());
        return;
    }
    // Only the page breaks are found here; each page is drawn when it is seen.
    m_viewer->setPages(std::make_shared<Rpt::Renderer::Pages>(*Report, m_printer.get()), m_printer->pageLayout(),
                       m_printer->resolution());
}

int frmReportS::pageCount() const
{
    return m_viewer->pageCount();
}

void frmReportS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_fitted) {
        m_fitted = true;
        m_viewer->setZoomMode(QPrintPreviewWidget::FitToWidth);
        m_viewer->setFocus();
    }
}

void frmReportS::preview(std::shared_ptr<Rpt::Report> report, const QString& caption, QWidget* owner,
                         std::optional<double> zoom)
{
    frmReportS window(owner);
    window.Report = std::move(report);
    window.ViewReport();
    if (!zoom)
        window.m_viewer->setZoomMode(QPrintPreviewWidget::FitToWidth);
    else if (*zoom != 1.2)
        window.m_viewer->setZoomFactor(*zoom);
    window.setWindowTitle(caption);
    if (showHook()) {
        showHook()(window);
        return;
    }
    window.resize(900, 700);
    window.exec();
}

void frmReportS::setShowHook(ShowHook hook)
{
    showHook() = std::move(hook);
}

void frmReportS::cmdPrinter_Click()
{
    if (!Report)
        return;
    if (PrinterChoice::choosePrinter(m_printer.get(), this))
        layOut(); // the preview follows the chosen printer
}

void frmReportS::cmdPrint_Click()
{
    if (!Report)
        return;
    Rpt::Renderer::paint(*Report, m_printer.get());
}

QString frmReportS::suggestedPdfName() const
{
    QString title = Report ? Report->definition().title.simplified() : QString();
    if (title.isEmpty())
        title = windowTitle().simplified();
    if (title.isEmpty() && Report)
        title = Report->definition().name;
    // Characters no file system takes in a name become blanks.
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : title)
        if (refused.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char(' ');
    const QString day = ThaiDate::shortDate(Clock::today()).replace(QLatin1Char('/'), QLatin1Char('-'));
    return ProgramState::path(title.simplified() + QLatin1Char(' ') + day + QStringLiteral(".pdf"));
}

void frmReportS::cmdSavePdf_Click()
{
    if (!Report)
        return;
    const QString file = PrinterChoice::choosePdfFile(this, suggestedPdfName());
    if (file.isEmpty())
        return;
    QString error;
    if (!Rpt::Renderer::writePdf(*Report, file, &error))
        Msg::box(error, Msg::OKOnly | Msg::Critical, QStringLiteral("คำเตือน"));
    else
        Msg::box(QStringLiteral("บันทึกรายงานลงในแฟ้ม %1 เรียบร้อยแล้ว").arg(file), Msg::OKOnly | Msg::Information,
                 QStringLiteral("Information"));
}
