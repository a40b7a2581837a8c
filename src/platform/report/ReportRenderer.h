#pragma once
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

namespace Rpt {

class Report;

// Lays a report out on A4 pages: title and parameters on every page, the
// column headings, the rows with their group headings and totals, and the
// page number with the printing date at the foot.
namespace Renderer {

// A4 in the definition's orientation, with margins of 15 mm.
QPageLayout pageLayout(const Report& report);

// Paints every page on a printer or PDF writer whose layout is already set.
// Returns the number of pages.
int paint(const Report& report, QPagedPaintDevice* device);

// Writes the report as a PDF file. False, with a Thai message, on failure.
bool writePdf(Report& report, const QString& file, QString* error = nullptr);

} // namespace Renderer
} // namespace Rpt
