#include "shell/frmReportS.h"
#include "ui_frmReportS.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/PrinterChoice.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

#include <QKeySequence>
#include <QPrinter>
#include <QShortcut>
#include <QTimer>

namespace {
frmReportS::ShowHook& showHook()
{
    static frmReportS::ShowHook hook;
    return hook;
}

// Long enough that a month's list opens whole (a few thousand pages are
// counted in it); a year's opens on its first pages well before its last
// is found.
int& countBeforeShow()
{
    static int ms = 120;
    return ms;
}

// Each step of the count while the preview is shown: short enough that
// the keys and the scrolling answer at once.
constexpr int kCountingStepMs = 40;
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

    ui->lblCounting->hide();
    m_counter = new QTimer(this);
    m_counter->setInterval(0);
    connect(m_counter, &QTimer::timeout, this, &frmReportS::countMorePages);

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
    m_counter->stop();
    m_pages.reset();
    if (!Report) {
        m_viewer->setPages(nullptr, m_printer->pageLayout(), m_printer->resolution());
        showCounting();
        return;
    }
    // Only the page breaks are found here, in printing order; each page is
    // drawn when it is seen. The first two pages are there before the
    // window shows; pages the time allows, or all of them.
    m_pages = std::make_shared<Rpt::Renderer::Pages>(*Report, m_printer.get(),
                                                     Rpt::Renderer::Pages::Counting::AsMeasured);
    m_pages->measurePages(2);
    m_pages->measureMore(countBeforeShow());
    m_viewer->setPages(m_pages, m_printer->pageLayout(), m_printer->resolution());
    if (!m_pages->counted())
        m_counter->start();
    showCounting();
}

void frmReportS::countMorePages()
{
    try {
        if (!m_pages || m_pages->measureMore(kCountingStepMs))
            m_counter->stop();
    } catch (const Db::Error& e) {
        // The rest of the rows cannot be read (memory short, the file
        // gone): the count stops here, told once, and the pages counted
        // stay to be read.
        m_counter->stop();
        m_viewer->pagesGrew();
        ui->lblCounting->hide();
        Msg::box(QStringLiteral("ไม่สามารถอ่านรายงานต่อจนจบได้\r\n") + e.message(), Msg::OKOnly | Msg::Critical);
        return;
    }
    m_viewer->pagesGrew();
    showCounting();
}

void frmReportS::showCounting()
{
    const bool counting = m_pages && !m_pages->counted();
    if (counting)
        ui->lblCounting->setText(QStringLiteral("กำลังนับจำนวนหน้า... (%1 หน้าแล้ว)").arg(m_pages->count()));
    ui->lblCounting->setVisible(counting);
}

int frmReportS::pageCount() const
{
    return m_viewer->pageCount();
}

bool frmReportS::pagesCounted() const
{
    return !m_pages || m_pages->counted();
}

void frmReportS::countAllPages()
{
    if (!m_pages)
        return;
    while (!m_pages->measureMore(1000)) {
    }
    countMorePages();
}

void frmReportS::setCountBeforeShow(int milliseconds)
{
    countBeforeShow() = milliseconds;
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
