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

// How a detail cell wider than its column breaks into lines: between words
// where it can, anywhere in a name that has no break that fits.
int wrapFlags(const QFontMetricsF& fm, double width, const QString& text)
{
    const QRectF words = fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
    return words.width() > width + 0.5 ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
}

bool fitsOneLine(const QFontMetricsF& fm, double width, const QString& text)
{
    return fm.horizontalAdvance(text) <= width;
}

// A detail line is as tall as its longest cell: a long name wraps within its
// column rather than being cut.
double bandHeight(const QFontMetricsF& fm, const Geometry& g, const Band& band)
{
    if (band.kind != Band::Detail)
        return g.line;
    double height = g.line;
    for (int i = 0; i < g.widths.size(); ++i) {
        const QString text = band.cells.value(i);
        const double width = g.widths.at(i) - 2 * g.pad;
        if (text.isEmpty() || fitsOneLine(fm, width, text))
            continue;
        const QRectF wrapped = fm.boundingRect(QRectF(0, 0, width, 1e6), wrapFlags(fm, width, text), text);
        height = qMax(height, wrapped.height() + g.line - fm.height());
    }
    return height;
}

void drawDetailCell(QPainter& p, const QFontMetricsF& fm, const Geometry& g, int column, double y, double height,
                    const QString& text, Qt::Alignment align)
{
    const double width = g.widths.at(column) - 2 * g.pad;
    const QRectF cell(g.left.at(column) + g.pad, y, width, height);
    const int wrap = fitsOneLine(fm, width, text) ? int(Qt::TextSingleLine) : wrapFlags(fm, width, text);
    p.drawText(cell, int(align | Qt::AlignVCenter) | wrap, text);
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

void drawBand(QPainter& p, const Report& report, const Geometry& g, const Band& band, double y, double height)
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
    case Band::Detail: {
        const QFontMetricsF fm(p.font(), p.device());
        for (int i = 0; i < def.columns.size(); ++i)
            drawDetailCell(p, fm, g, i, y, height, band.cells.value(i), def.columns.at(i).align);
        break;
    }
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
    const QFontMetricsF body(reportFont(10), device);
    QList<double> heights;
    heights.reserve(bands.size());
    for (const Band& band : bands)
        heights.append(qMin(bandHeight(body, g, band), usable));
    // A group heading is never left alone at the foot of a page, and a group
    // that runs on to a new page has its heading repeated there.
    struct Placed {
        Band band;
        double height;
    };
    QList<QList<Placed>> pages{QList<Placed>()};
    double used = 0;
    QList<Band> open; // the headings of the groups being printed, by level
    for (int i = 0; i < bands.size(); ++i) {
        const Band& band = bands.at(i);
        const double height = heights.at(i);
        const bool full = used + height > usable + 0.01;
        const bool headingAlone = band.kind == Band::GroupHeader && i + 1 < bands.size()
            && used + height + heights.at(i + 1) > usable + 0.01;
        if (!pages.last().isEmpty() && (full || headingAlone)) {
            pages.append(QList<Placed>());
            used = 0;
            const int levels = band.kind == Band::GroupHeader ? band.level : int(open.size());
            for (int l = 0; l < levels && l < open.size(); ++l) {
                Band heading = open.at(l);
                heading.text += QStringLiteral(" (ต่อ)");
                pages.last().append({heading, g.line});
                used += g.line;
            }
        }
        pages.last().append({band, height});
        used += height;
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
        for (const Placed& placed : pages.at(page)) {
            drawBand(p, report, g, placed.band, y, placed.height);
            y += placed.height;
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
