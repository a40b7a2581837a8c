#include "ProgramFolderFixture.h"

#include "platform/PrinterChoice.h"
#include "platform/report/Report.h"
#include "shell/ReportFiles.h"
#include "shell/frmReportS.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

namespace {

class ReportPreviewTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        sql(QStringLiteral("INSERT INTO VivirozPayDetail (Province_Name, Cup_Code, Cup_Name, TotalCase, TotalTeeth, PayAmount) "
                           "VALUES ('สงขลา', '10801', 'โรงพยาบาลคลองหอย', 30, 120, 1800)"));
    }
    void TearDown() override
    {
        frmReportS::setShowHook({});
        PrinterChoice::reset();
        ProgramFolderFixture::TearDown();
    }
};

} // namespace

TEST_F(ReportPreviewTest, PreviewShowsTheReportAtZoom120UnderTheCallersCaption)
{
    auto report = ReportFiles::open(QStringLiteral("GlobalTotalPay"));
    report->setDataSource(mainDb(), QStringLiteral("Select * From VivirozPayDetail"));
    bool shown = false;
    frmReportS::setShowHook([&](frmReportS& w) {
        shown = true;
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("รายละเอียดราย Case"));
        EXPECT_DOUBLE_EQ(w.CRViewer91()->zoomFactor(), 1.2);
        EXPECT_EQ(w.CRViewer91()->zoomMode(), QPrintPreviewWidget::CustomZoom);
        EXPECT_EQ(w.Report, report);
        EXPECT_EQ(w.pageCount(), 1);
        EXPECT_EQ(w.printer()->pageLayout().pageSize().id(), QPageSize::A4);
        EXPECT_EQ(w.printer()->pageLayout().orientation(), QPageLayout::Landscape);
        auto* printer = w.findChild<QPushButton*>(QStringLiteral("cmdPrinter"));
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->text(), QStringLiteral("เลือกเครื่องพิมพ์"));
        // The viewer sits below the strip of the printer button, flush with the edges.
        w.resize(800, 600);
        QApplication::processEvents();
        EXPECT_EQ(w.CRViewer91()->geometry(), QRect(0, 33, 800, 567));
    });
    frmReportS::preview(report, QStringLiteral("รายละเอียดราย Case"));
    EXPECT_TRUE(shown);
}

TEST_F(ReportPreviewTest, WindowWithoutCallerKeepsItsStoredCaption)
{
    frmReportS w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("รายละเอียดรายบุคคล"));
    w.ViewReport(); // an empty viewer, no failure
    EXPECT_EQ(w.pageCount(), 0);
}

TEST_F(ReportPreviewTest, ChoosingAPrinterRedisplaysTheSameReport)
{
    auto report = ReportFiles::open(QStringLiteral("GlobalTotalPay"));
    report->setDataSource(mainDb(), QStringLiteral("Select * From VivirozPayDetail"));
    frmReportS w;
    w.Report = report;
    w.ViewReport();
    w.show();
    QApplication::processEvents();
    const int before = w.renderCount();
    ASSERT_GT(before, 0);

    int asked = 0;
    PrinterChoice::setPrinterChooser([&](QPrinter* printer, QWidget* owner) {
        ++asked;
        EXPECT_EQ(owner, &w);
        EXPECT_EQ(printer, w.printer());
        return false; // cancelled: nothing redisplayed
    });
    w.findChild<QPushButton*>(QStringLiteral("cmdPrinter"))->click();
    EXPECT_EQ(w.renderCount(), before);
    PrinterChoice::setPrinterChooser([&](QPrinter*, QWidget*) {
        ++asked;
        return true;
    });
    w.findChild<QPushButton*>(QStringLiteral("cmdPrinter"))->click();
    QApplication::processEvents();
    EXPECT_EQ(asked, 2);
    EXPECT_GT(w.renderCount(), before);
}

TEST_F(ReportPreviewTest, SaveAsPdfWritesTheChosenFile)
{
    auto report = ReportFiles::open(QStringLiteral("GlobalTotalPay"));
    report->setDataSource(mainDb(), QStringLiteral("Select * From VivirozPayDetail"));
    frmReportS w;
    w.Report = report;
    const QString file = path(QStringLiteral("saved.pdf"));
    PrinterChoice::setFileChooser([&](QWidget*, const QString& suggested) {
        EXPECT_TRUE(suggested.endsWith(QStringLiteral("GlobalTotalPay.pdf")));
        return file;
    });
    w.findChild<QPushButton*>(QStringLiteral("cmdSavePdf"))->click();
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    EXPECT_EQ(boxes().calls().size(), 1);

    // A folder that does not exist: the failure is told, nothing claimed.
    boxes().clear();
    PrinterChoice::setFileChooser([&](QWidget*, const QString&) { return path(QStringLiteral("no/such/dir/x.pdf")); });
    w.findChild<QPushButton*>(QStringLiteral("cmdSavePdf"))->click();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().calls().first().flags & Msg::Critical, Msg::Critical);
}

TEST_F(ReportPreviewTest, PointReportAtDatabaseReadsTheProgramFoldersSystemConfig)
{
    // A report written against another file reads the program folder's.
    auto report = ReportFiles::open(QStringLiteral("GlobalTotalPay"));
    report->pointAtDatabase(QStringLiteral("/elsewhere/SystemConfig"));
    PointReportAtDatabase(*report);
    EXPECT_EQ(report->database(), path(QStringLiteral("SystemConfig")));
    frmReportS w;
    w.Report = report;
    w.ViewReport();
    EXPECT_EQ(report->rowCount(), 1);
    EXPECT_EQ(report->value(0, QStringLiteral("cup_name")).toString(), QStringLiteral("โรงพยาบาลคลองหอย"));
}
