#include "platform/report/ReportRenderer.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace Rpt::Renderer {
namespace {

QFont reportFont(double points, bool bold = false)
{
    QFont f;
    // Tahoma where the machine has it, else a Thai font of the tlwg set.
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Loma"), QStringLiteral("Garuda"),
                   QStringLiteral("Waree"), QStringLiteral("Sans Serif")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

struct Geometry {
    double width = 0;
    double height = 0;
    double line = 0;      // height of one band
    double pad = 0;       // space inside a cell
    double headingHeight = 0; // the column headings, one or two lines
    double headerHeight = 0;
    double footerHeight = 0;
    QList<double> left;   // left edge of each column
    QList<double> widths;
};

Geometry measure(const Report& report, QPagedPaintDevice* device)
{
    Geometry g;
    g.width = device->width();
    g.height = device->height();
    const QFontMetricsF body(reportFont(10), device);
    const QFontMetricsF title(reportFont(14, true), device);
    g.line = body.height() * 1.35;
    g.pad = body.averageCharWidth() * 0.6;
    g.footerHeight = g.line * 1.5;

    double weights = 0;
    for (const Column& c : report.definition().columns)
        weights += c.width;
    double x = 0;
    for (const Column& c : report.definition().columns) {
        const double w = g.width * c.width / weights;
        g.left.append(x);
        g.widths.append(w);
        x += w;
    }
    // A heading wider than its column takes a second line.
    const QFontMetricsF bold(reportFont(10, true), device);
    bool twoLines = false;
    for (int i = 0; i < g.widths.size(); ++i)
        twoLines = twoLines || bold.horizontalAdvance(report.definition().columns.at(i).heading) > g.widths.at(i) - 2 * g.pad;
    const bool columns = !report.definition().columns.isEmpty();
    g.headingHeight = !columns ? 0 : twoLines ? g.line * 2.2 : g.line * 1.4;
    const int parameterLines = report.parameterLines().isEmpty() || !columns ? 0 : 1;
    g.headerHeight = title.height() * 1.5 + parameterLines * g.line + g.line * 0.3 + g.headingHeight;
    return g;
}

void drawCell(QPainter& p, const Geometry& g, double x, double w, double y, const QString& text, Qt::Alignment align)
{
    const QRectF cell(x + g.pad, y, w - 2 * g.pad, g.line);
    const QString shown = p.fontMetrics().elidedText(text, Qt::ElideRight, int(cell.width()));
    p.drawText(cell, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

void drawHeader(QPainter& p, const Report& report, const Geometry& g)
{
    const Definition& def = report.definition();
    double y = 0;
    p.setFont(reportFont(14, true));
    const double titleHeight = QFontMetricsF(p.font(), p.device()).height() * 1.5;
    p.drawText(QRectF(0, y, g.width, titleHeight), Qt::AlignHCenter | Qt::AlignVCenter, def.title);
    y += titleHeight;

    p.setFont(reportFont(10));
    const QStringList parameters = report.parameterLines();
    if (!parameters.isEmpty() && !def.columns.isEmpty()) {
        p.drawText(QRectF(0, y, g.width, g.line), Qt::AlignHCenter | Qt::AlignVCenter,
                   parameters.join(QStringLiteral("    ")));
        y += g.line;
    }

    y += g.line * 0.3;
    if (def.columns.isEmpty())
        return;
    const double headingHeight = g.headingHeight;
    p.setFont(reportFont(10, true));
    p.fillRect(QRectF(0, y, g.width, headingHeight), QColor(230, 230, 230));
    p.drawRect(QRectF(0, y, g.width, headingHeight));
    for (int i = 0; i < def.columns.size(); ++i) {
        const QRectF cell(g.left.at(i) + g.pad, y, g.widths.at(i) - 2 * g.pad, headingHeight);
        p.drawText(cell, int(def.columns.at(i).align | Qt::AlignVCenter) | Qt::TextWordWrap, def.columns.at(i).heading);
    }
    p.setFont(reportFont(10));
}

void drawFooter(QPainter& p, const Geometry& g, int page, int pages)
{
    const double y = g.height - g.line;
    p.setFont(reportFont(8));
    p.drawLine(QPointF(0, y - g.line * 0.2), QPointF(g.width, y - g.line * 0.2));
    p.drawText(QRectF(0, y, g.width / 2, g.line), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("พิมพ์วันที่ ") + ThaiDate::shortDate(Clock::today()));
    p.drawText(QRectF(g.width / 2, y, g.width / 2, g.line), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("หน้า %1/%2").arg(page).arg(pages));
    p.setFont(reportFont(10));
}

void drawBand(QPainter& p, const Report& report, const Geometry& g, const Band& band, double y)
{
    const Definition& def = report.definition();
    switch (band.kind) {
    case Band::NoData:
        p.drawText(QRectF(0, y, g.width, g.line), Qt::AlignHCenter | Qt::AlignVCenter, band.text);
        break;
    case Band::GroupHeader: {
        p.setFont(reportFont(10, true));
        const double indent = g.pad * 3 * band.level;
        drawCell(p, g, indent, g.width - indent, y, band.text, Qt::AlignLeft);
        p.setFont(reportFont(10));
        break;
    }
    case Band::Detail:
        for (int i = 0; i < def.columns.size(); ++i)
            drawCell(p, g, g.left.at(i), g.widths.at(i), y, band.cells.value(i), def.columns.at(i).align);
        break;
    case Band::GroupFooter:
    case Band::GrandTotal: {
        p.setFont(reportFont(10, true));
        // The label runs over the columns before the first total.
        int first = 0;
        while (first < def.columns.size() && def.columns.at(first).total.isEmpty())
            ++first;
        const double labelWidth = first > 0 ? g.left.value(first, g.width) : g.widths.value(0);
        drawCell(p, g, 0, labelWidth, y, band.text, Qt::AlignLeft);
        for (int i = first; i < def.columns.size(); ++i)
            if (!band.cells.value(i).isEmpty())
                drawCell(p, g, g.left.at(i), g.widths.at(i), y, band.cells.at(i), def.columns.at(i).align);
        const double lineY = y + 1;
        p.drawLine(QPointF(0, lineY), QPointF(g.width, lineY));
        if (band.kind == Band::GrandTotal)
            p.drawLine(QPointF(0, y + g.line), QPointF(g.width, y + g.line));
        p.setFont(reportFont(10));
        break;
    }
    }
}

} // namespace

QPageLayout pageLayout(const Report& report)
{
    return QPageLayout(QPageSize(QPageSize::A4), report.definition().orientation, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

int paint(const Report& report, QPagedPaintDevice* device)
{
    QPainter p(device);
    if (!p.isActive())
        return 0;
    p.setFont(reportFont(10));
    const Geometry g = measure(report, device);
    const QList<Band> bands = report.bands();

    const double usable = g.height - g.headerHeight - g.footerHeight;
    const int perPage = qMax(1, int(usable / g.line));
    // A group heading is never left alone at the foot of a page, and a group
    // that runs on to a new page has its heading repeated there.
    QList<QList<Band>> pages{QList<Band>()};
    QList<Band> open; // the headings of the groups being printed, by level
    for (int i = 0; i < bands.size(); ++i) {
        const Band& band = bands.at(i);
        const bool lastLine = pages.last().size() == perPage - 1;
        if (pages.last().size() >= perPage || (lastLine && band.kind == Band::GroupHeader && i + 1 < bands.size())) {
            pages.append(QList<Band>());
            const int levels = band.kind == Band::GroupHeader ? band.level : int(open.size());
            for (int l = 0; l < levels && l < open.size(); ++l) {
                Band heading = open.at(l);
                heading.text += QStringLiteral(" (ต่อ)");
                pages.last().append(heading);
            }
        }
        pages.last().append(band);
        if (band.kind == Band::GroupHeader) {
            open = open.mid(0, band.level);
            open.append(band);
        } else if (band.kind == Band::GroupFooter) {
            open = open.mid(0, band.level);
        }
    }

    for (int page = 0; page < pages.size(); ++page) {
        if (page > 0)
            device->newPage();
        drawHeader(p, report, g);
        double y = g.headerHeight;
        for (const Band& band : pages.at(page)) {
            drawBand(p, report, g, band, y);
            y += g.line;
        }
        drawFooter(p, g, page + 1, int(pages.size()));
    }
    return int(pages.size());
}

bool writePdf(Report& report, const QString& file, QString* error)
{
    try {
        report.fetch();
    } catch (const Db::Error& e) {
        if (error)
            *error = e.message();
        return false;
    }
    {
        QPdfWriter writer(file);
        writer.setPageLayout(pageLayout(report));
        writer.setResolution(300);
        writer.setTitle(report.definition().title);
        writer.setCreator(QStringLiteral("Viviroz"));
        if (paint(report, &writer) == 0) {
            if (error)
                *error = QStringLiteral("ไม่สามารถสร้างแฟ้ม %1 ได้").arg(file);
            return false;
        }
    }
    if (!QFile::exists(file) || QFileInfo(file).size() == 0) {
        if (error)
            *error = QStringLiteral("ไม่สามารถสร้างแฟ้ม %1 ได้").arg(file);
        return false;
    }
    return true;
}

} // namespace Rpt::Renderer
