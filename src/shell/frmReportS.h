#pragma once
#include "platform/report/Report.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <memory>

#include "shell/ReportPageView.h"

class QPrinter;
class QTimer;

namespace Ui {
class frmReportS;
}

// The preview window every printed list of the program goes through. The
// caller fills a report, sets Report, prepares the viewer (ViewReport:
// zoom 120 and render), sets the caption and shows the window modally;
// preview() does all of that in one call.
class frmReportS : public QDialog {
    Q_OBJECT
public:
    explicit frmReportS(QWidget* parent = nullptr);
    ~frmReportS() override;

    // The report being previewed; the printer button works on it.
    std::shared_ptr<Rpt::Report> Report;

    ReportPageView* CRViewer91() const { return m_viewer; }
    QPrinter* printer() const { return m_printer.get(); }

    // Shows Report in the viewer at zoom 120; throws Db::Error when the
    // report's own query cannot be read. The window opens at the page's
    // width whatever the zoom asked.
    void ViewReport();

    // The PDF file offered for the report: its title and the day, in the
    // program's folder.
    QString suggestedPdfName() const;

    // The caller's whole protocol: a new window with the report, the
    // caption, shown modally. Returns after the user closed it.
    // A zoom of nullopt leaves the viewer's own fit to the width.
    static void preview(std::shared_ptr<Rpt::Report> report, const QString& caption, QWidget* owner = nullptr,
                        std::optional<double> zoom = 1.2);

    // Tests look at the window instead of running it modally.
    using ShowHook = std::function<void(frmReportS&)>;
    static void setShowHook(ShowHook hook);

    // Pages of the last layout, and how often the report was laid out.
    // A long report opens on its first pages and counts the rest while it
    // is shown: pageCount() is what is counted so far.
    int pageCount() const;
    int renderCount() const { return m_renders; }
    bool pagesCounted() const;
    // Counts the remaining pages now.
    void countAllPages();

    // How long the window counts pages before it shows them; a report that
    // takes longer opens on its first pages and counts on while shown.
    static void setCountBeforeShow(int milliseconds);

public slots:
    void cmdPrinter_Click();
    void cmdPrint_Click();
    void cmdSavePdf_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void layOut();
    void countMorePages();
    void showCounting();

    std::unique_ptr<Ui::frmReportS> ui;
    std::unique_ptr<QPrinter> m_printer;
    ReportPageView* m_viewer = nullptr;
    // The preview's pages while they are being counted.
    std::shared_ptr<Rpt::Renderer::Pages> m_pages;
    QTimer* m_counter = nullptr;
    int m_renders = 0;
    bool m_fitted = false;
};
