#include "PdfText.h"
#include "ProgramFolderFixture.h"

#include "platform/Clock.h"
#include "platform/PrinterChoice.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "shell/ReportFiles.h"
#include "shell/frmReportS.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// The text that the viewer's page `page` is drawn with, read back from a
// PDF of that page.
QString drawnFooter(ReportPageView* viewer, int page)
{
    const QString file = QDir::temp().filePath(QStringLiteral("preview-page-%1.pdf").arg(QCoreApplication::applicationPid()));
    {
        QPdfWriter writer(file);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        writer.setResolution(viewer->pageResolution());
        QPainter p(&writer);
        viewer->pages()->paint(p, page);
    }
    const QString text = pdfText(file);
    QFile::remove(file);
    return text;
}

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
        frmReportS::setCountBeforeShow(120);
        PrinterChoice::reset();
        Clock::reset();
        ProgramFolderFixture::TearDown();
    }
};

} // namespace

TEST_F(ReportPreviewTest, PreviewOpensAtThePageWidthUnderTheCallersCaption)
{
    auto report = ReportFiles::open(QStringLiteral("GlobalTotalPay"));
    report->setDataSource(mainDb(), QStringLiteral("Select * From VivirozPayDetail"));
    bool shown = false;
    frmReportS::setShowHook([&](frmReportS& w) {
        shown = true;
        // The caller's zoom 120 holds until the window is shown; then the
        // landscape page, wider than the window at 120, fits its width.
        EXPECT_DOUBLE_EQ(w.CRViewer91()->zoomFactor(), 1.2);
        EXPECT_EQ(w.CRViewer91()->zoomMode(), QPrintPreviewWidget::CustomZoom);
        w.resize(900, 700);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("รายละเอียดราย Case"));
        EXPECT_EQ(w.CRViewer91()->zoomMode(), QPrintPreviewWidget::FitToWidth);
        EXPECT_LT(w.CRViewer91()->zoomFactor(), 1.2);
        EXPECT_EQ(w.CRViewer91()->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(QApplication::focusWidget(), w.CRViewer91());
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
        EXPECT_EQ(w.CRViewer91()->horizontalScrollBar()->maximum(), 0); // still the page's width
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
    Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(9, 0)));
    PrinterChoice::setFileChooser([&](QWidget*, const QString& suggested) {
        // The report's Thai title and the day, in the program's folder.
        EXPECT_EQ(suggested, path(QStringLiteral("รายละเอียดการจ่ายเงินชดเชยการเคลือบหลุมร่องฟันรายหน่วยบริการ 4-5-2554.pdf")));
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

TEST_F(ReportPreviewTest, PdfNameLeavesOutWhatAFileNameCannotHold)
{
    Clock::setFixed(QDateTime(QDate(2011, 12, 31), QTime(9, 0)));
    const struct {
        const char* title;
        const char* caption;
        const char* expected;
    } cases[] = {
        {"ข้อมูลการเคลือบ ป.1/2: \"ปี\" 2554?", "", "ข้อมูลการเคลือบ ป.1 2 ปี 2554 31-12-2554.pdf"},
        {"รายงาน <ก> | *ข*\\ค", "", "รายงาน ก ข ค 31-12-2554.pdf"},
        {"", "รายละเอียดราย Case", "รายละเอียดราย Case 31-12-2554.pdf"}, // no title: the caption
    };
    for (const auto& c : cases) {
        Rpt::Definition def = Rpt::Definition::fromJson(R"({"columns": [{"field": "a"}]})", QStringLiteral("Def"));
        def.title = QString::fromUtf8(c.title);
        frmReportS w;
        w.Report = std::make_shared<Rpt::Report>(def);
        w.setWindowTitle(QString::fromUtf8(c.caption));
        EXPECT_EQ(w.suggestedPdfName().toStdString(), path(QString::fromUtf8(c.expected)).toStdString());
    }
}

TEST_F(ReportPreviewTest, EscapeClosesThePreviewWhereverTheFocusIs)
{
    auto report = ReportFiles::open(QStringLiteral("GlobalTotalPay"));
    report->setDataSource(mainDb(), QStringLiteral("Select * From VivirozPayDetail"));
    for (const char* focus : {"CRViewer91", "cmdSavePdf"}) {
        bool closed = false;
        frmReportS::setShowHook([&](frmReportS& w) {
            QTimer::singleShot(0, &w, [&w, &closed, focus] {
                auto* target = w.findChild<QWidget*>(QLatin1String(focus));
                target->setFocus();
                QTest::keyClick(target, Qt::Key_Escape);
                closed = !w.isVisible() && w.result() == QDialog::Rejected;
                w.done(QDialog::Accepted); // never left hanging
            });
            w.exec();
        });
        frmReportS::preview(report, QStringLiteral("รายละเอียดราย Case"));
        EXPECT_TRUE(closed) << focus;
    }
}

TEST_F(ReportPreviewTest, AYearsReportDrawsOnlyThePagesInSight)
{
    // Thousands of rows: the window opens with the page breaks found and
    // only the pages seen drawn; leafing to the end keeps a few pictures.
    QList<QVariantList> rows;
    for (int i = 0; i < 6000; ++i)
        rows.append({QStringLiteral("สงขลา"), QStringLiteral("%1").arg(10000 + i), QStringLiteral("โรงพยาบาลคลองหอย"), 4,
                     60.0});
    auto report = ReportFiles::open(QStringLiteral("GlobalTotalPay"));
    report->setRows({QStringLiteral("Province_Name"), QStringLiteral("Cup_Code"), QStringLiteral("Cup_Name"),
                     QStringLiteral("TotalTeeth"), QStringLiteral("PayAmount")},
                    rows);
    frmReportS::setShowHook([&](frmReportS& w) {
        w.resize(900, 700);
        w.show();
        // However fast this machine counts: every page break known, and
        // still only the pages seen drawn.
        w.countAllPages();
        w.CRViewer91()->viewport()->grab();
        EXPECT_GT(w.pageCount(), 200);
        EXPECT_LE(w.CRViewer91()->cachedPages(), 2);
        EXPECT_EQ(w.CRViewer91()->currentPage(), 1);
        QTest::keyClick(w.CRViewer91(), Qt::Key_End, Qt::ControlModifier);
        w.CRViewer91()->viewport()->grab();
        EXPECT_EQ(w.CRViewer91()->currentPage(), w.pageCount());
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(w.CRViewer91(), Qt::Key_PageUp);
            w.CRViewer91()->viewport()->grab();
        }
        EXPECT_LT(w.CRViewer91()->currentPage(), w.pageCount() - 5);
        EXPECT_LE(w.CRViewer91()->cachedPages(), 8);
    });
    frmReportS::preview(report, QStringLiteral("รายละเอียดราย Case"));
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

TEST_F(ReportPreviewTest, AYearsReportOpensOnItsFirstPagesAndCountsTheRestWhileShown)
{
    QList<QVariantList> rows;
    for (int i = 0; i < 3000; ++i)
        rows.append({QStringLiteral("สงขลา"), QStringLiteral("%1").arg(10000 + i), QStringLiteral("โรงพยาบาลคลองหอย"), 4,
                     60.0});
    auto report = ReportFiles::open(QStringLiteral("GlobalTotalPay"));
    report->setRows({QStringLiteral("Province_Name"), QStringLiteral("Cup_Code"), QStringLiteral("Cup_Name"),
                     QStringLiteral("TotalTeeth"), QStringLiteral("PayAmount")},
                    rows);
    // No time to count before the window shows: only its first pages are known.
    frmReportS::setCountBeforeShow(0);
    const QString pdf = path(QStringLiteral("counting.pdf"));
    PrinterChoice::setFileChooser([&](QWidget*, const QString&) { return pdf; });
    // The count goes on in steps of at least 64 lines, one step per turn
    // of the event loop: a few dozen turns end it however loaded the
    // machine is; the limit only keeps a count that never ends from hanging.
    auto countToTheEnd = [](frmReportS& w) {
        for (int turns = 0; !w.pagesCounted() && turns < 100000; ++turns)
            QApplication::processEvents();
    };
    int shown = 0;
    frmReportS::setShowHook([&](frmReportS& w) {
        ++shown;
        w.resize(900, 700);
        w.show();
        auto* viewer = w.CRViewer91();
        const QImage whileCounting = viewer->viewport()->grab().toImage();
        auto* counting = w.findChild<QLabel*>(QStringLiteral("lblCounting"));
        ASSERT_NE(counting, nullptr);
        ASSERT_FALSE(w.pagesCounted());
        EXPECT_GE(w.pageCount(), 1);
        EXPECT_LT(w.pageCount(), 10);
        EXPECT_FALSE(counting->isHidden());
        EXPECT_TRUE(counting->text().startsWith(QStringLiteral("กำลังนับจำนวนหน้า"))) << counting->text().toStdString();
        EXPECT_EQ(viewer->currentPage(), 1);
        // The footer of page 1 does not yet tell the number of pages.
        QString text = baseLetters(drawnFooter(viewer, 0));
        EXPECT_TRUE(text.contains(baseLetters(QStringLiteral("หน้า 1/")) + QChar(0x2026))) << text.toStdString();

        if (shown == 1) {
            // A PDF saved meanwhile counts every page first.
            w.findChild<QPushButton*>(QStringLiteral("cmdSavePdf"))->click();
            QString saved = pdfText(pdf);
            const int pdfPages = int(saved.count(QLatin1Char('\f')));
            saved = baseLetters(saved);
            ASSERT_GT(pdfPages, 50);
            EXPECT_TRUE(saved.contains(baseLetters(QStringLiteral("หน้า 1/%1").arg(pdfPages))));
            EXPECT_TRUE(saved.contains(baseLetters(QStringLiteral("หน้า %1/%1").arg(pdfPages))));
            EXPECT_FALSE(saved.contains(QChar(0x2026)));
            EXPECT_FALSE(w.pagesCounted());

            // Read on page 1 until the count ends: the footers then read k/N,
            // the page on the screen included.
            countToTheEnd(w);
            ASSERT_TRUE(w.pagesCounted());
            EXPECT_TRUE(counting->isHidden());
            EXPECT_GT(w.pageCount(), 50);
            text = baseLetters(drawnFooter(viewer, 0));
            EXPECT_TRUE(text.contains(baseLetters(QStringLiteral("หน้า 1/%1").arg(w.pageCount()))))
                << text.toStdString();
            EXPECT_FALSE(text.contains(QChar(0x2026)));
            EXPECT_EQ(viewer->currentPage(), 1);
            // (The first page's picture, above any scroll bar that came meanwhile.)
            const QRect firstPage(QPoint(0, 0), viewer->pagePixels());
            EXPECT_FALSE(viewer->viewport()->grab().toImage().copy(firstPage) == whileCounting.copy(firstPage));
            return;
        }
        // Ctrl+End while counting keeps to the end as pages are found.
        QTest::keyClick(viewer, Qt::Key_End, Qt::ControlModifier);
        countToTheEnd(w);
        ASSERT_TRUE(w.pagesCounted());
        viewer->viewport()->grab();
        EXPECT_EQ(viewer->currentPage(), w.pageCount());
        QTest::keyClick(viewer, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(viewer->currentPage(), 1);
    });
    frmReportS::preview(report, QStringLiteral("รายละเอียดราย Case"));
    frmReportS::preview(report, QStringLiteral("รายละเอียดราย Case"));
    EXPECT_EQ(shown, 2);
}
