#pragma once
#include "platform/report/Report.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <memory>

class QPrintPreviewWidget;
class QPrinter;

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

    QPrintPreviewWidget* CRViewer91() const { return m_viewer; }
    QPrinter* printer() const { return m_printer.get(); }

    // Shows Report in the viewer at zoom 120; throws Db::Error when the
    // report's own query cannot be read.
    void ViewReport();

    // The caller's whole protocol: a new window with the report, the
    // caption, shown modally. Returns after the user closed it.
    // A zoom of nullopt leaves the viewer's own fit to the width.
    static void preview(std::shared_ptr<Rpt::Report> report, const QString& caption, QWidget* owner = nullptr,
                        std::optional<double> zoom = 1.2);

    // Tests look at the window instead of running it modally.
    using ShowHook = std::function<void(frmReportS&)>;
    static void setShowHook(ShowHook hook);

    // Pages painted by the last rendering.
    int pageCount() const { return m_pages; }
    int renderCount() const { return m_renders; }

public slots:
    void cmdPrinter_Click();
    void cmdPrint_Click();
    void cmdSavePdf_Click();

private:
    void paintRequested(QPrinter* printer);

    std::unique_ptr<Ui::frmReportS> ui;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_viewer = nullptr;
    int m_pages = 0;
    int m_renders = 0;
};
