#include "shell/frmReportS.h"
#include "ui_frmReportS.h"

#include "platform/MessageBox.h"
#include "platform/PrinterChoice.h"
#include "platform/report/ReportRenderer.h"
#include "shell/ProgramState.h"

#include <QPrintPreviewWidget>
#include <QPrinter>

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
    m_viewer = new QPrintPreviewWidget(m_printer.get(), this);
    m_viewer->setObjectName(QStringLiteral("CRViewer91"));
    // The viewer fills the window below the strip of buttons.
    ui->verticalLayout->addWidget(m_viewer, 1);

    connect(ui->cmdPrinter, &QPushButton::clicked, this, &frmReportS::cmdPrinter_Click);
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmReportS::cmdPrint_Click);
    connect(ui->cmdSavePdf, &QPushButton::clicked, this, &frmReportS::cmdSavePdf_Click);
    connect(m_viewer, &QPrintPreviewWidget::paintRequested, this, &frmReportS::paintRequested);
}

frmReportS::~frmReportS() = default;

void frmReportS::ViewReport()
{
    if (Report) {
        Report->fetch();
        m_printer->setPageLayout(Rpt::Renderer::pageLayout(*Report));
    }
    m_viewer->setZoomFactor(1.2);
    m_viewer->updatePreview();
}

void frmReportS::paintRequested(QPrinter* printer)
{
    ++m_renders;
    m_pages = Report ? Rpt::Renderer::paint(*Report, printer) : 0;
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
        m_viewer->updatePreview(); // the preview follows the chosen printer
}

void frmReportS::cmdPrint_Click()
{
    if (!Report)
        return;
    m_viewer->print();
}

void frmReportS::cmdSavePdf_Click()
{
    if (!Report)
        return;
    const QString suggested = ProgramState::path(Report->definition().name + QStringLiteral(".pdf"));
    const QString file = PrinterChoice::choosePdfFile(this, suggested);
    if (file.isEmpty())
        return;
    QString error;
    if (!Rpt::Renderer::writePdf(*Report, file, &error))
        Msg::box(error, Msg::OKOnly | Msg::Critical, QStringLiteral("คำเตือน"));
    else
        Msg::box(QStringLiteral("บันทึกรายงานลงในแฟ้ม %1 เรียบร้อยแล้ว").arg(file), Msg::OKOnly | Msg::Information,
                 QStringLiteral("Information"));
}
