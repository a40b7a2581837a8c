#pragma once
#include <QPageLayout>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace Rpt {

class Report;

// Lays a report out on A4 pages: title and parameters on every page, the
// column headings, the rows with their group headings and totals, and the
// page number with the printing date at the foot.
namespace Renderer {

// A4 in the definition's orientation, with margins of 15 mm.
QPageLayout pageLayout(const Report& report);

// A report's pages for one paint device. Building it measures every line once
// to find the page breaks and keeps only where each page begins; a page is
// laid out and drawn only when it is painted, so that a year's rows neither
// wait for nor hold every page. The report must outlive its pages.
//
// A preview need not wait for the last page: pages counted as measured
// (AsMeasured) start with none and grow by measureMore(), reading the rows
// in printing order, so that the first page can be shown at once; until
// the last line is measured a footer reads "หน้า k/…", afterwards
// "หน้า k/N". Printing and PDF files always count every page first.
class Pages {
public:
    enum class Counting { AtOnce, AsMeasured };
    // The device gives the page size and resolution; its painter need not be
    // open.
    Pages(const Report& report, QPaintDevice* device, Counting counting = Counting::AtOnce);
    ~Pages();
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;

    // The pages whose lines are all known: every page once counted.
    int count() const;
    bool counted() const;
    // Measures further lines for about this long (a few at least); true
    // once every page is counted.
    bool measureMore(int milliseconds);
    // Measures until `pages` pages are known or every page is counted.
    void measurePages(int pages);

    // The lines of Report::lines() that page `page` holds: from firstLine up
    // to, not including, endLine (a group running on also repeats its
    // heading at the top).
    int firstLine(int page) const;
    int endLine(int page) const;
    // The page's size in the device's units.
    QSizeF size() const;
    // Draws page `page` (from 0) with the painter, whose device has the same
    // resolution as the one measured, or is scaled to it.
    void paint(QPainter& painter, int page) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Paints every page on a printer or PDF writer whose layout is already set.
// Returns the number of pages.
int paint(const Report& report, QPagedPaintDevice* device);

// Writes the report as a PDF file. False, with a Thai message, on failure.
bool writePdf(Report& report, const QString& file, QString* error = nullptr);

} // namespace Renderer
} // namespace Rpt
