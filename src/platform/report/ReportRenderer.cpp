#include "platform/report/ReportRenderer.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QGlyphRun>
#include <QPdfWriter>
#include <QTextLayout>

#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

Geometry measure(const Report& report, QPaintDevice* device)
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

// How a detail cell sits in its column: on one line when it fits, else
// wrapped between words where it can, anywhere in a name that has no break
// that fits; a detail line is as tall as its longest cell, so that a long
// name wraps within its column rather than being cut.
struct CellFit {
    bool oneLine = true;
    int flags = Qt::TextSingleLine;
    double height = 0; // of the wrapped text
};

// Measures detail cells for one font and device. Shaping a text is what
// costs, so a cell whose letters, each at its own width, plainly fit is taken
// as one line without shaping it (a shaped Thai text is never wider than its
// letters side by side); the others are shaped once per column and text.
class CellMeasure {
public:
    CellMeasure(const QFont& font, QPaintDevice* device, int columns)
        : m_font(font)
        , m_device(device)
        , m_fm(font, device)
        , m_cache(columns)
    {
        m_advance.fill(-1, kTable);
    }

    // A one-line text shaped once and drawn again from its glyphs: the same
    // schools, dates, dentists and units come back on every page.
    struct Shaped {
        QList<QGlyphRun> runs;
        double width = 0;
        double height = 0;
    };
    const Shaped& shaped(const QString& text)
    {
        auto it = m_shaped.constFind(text);
        if (it != m_shaped.constEnd())
            return *it;
        if (m_shaped.size() > 20000)
            m_shaped.clear();
        QTextLayout layout(text, m_font, m_device);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        Shaped s;
        s.runs = layout.glyphRuns();
        s.width = line.naturalTextWidth();
        s.height = line.height();
        return *m_shaped.insert(text, s);
    }

    const QFontMetricsF& metrics() const { return m_fm; }

    const CellFit& fit(int column, double width, const QString& text)
    {
        static const CellFit oneLine;
        if (text.isEmpty() || estimate(text) * 1.02 + 1 <= width)
            return oneLine;
        QHash<QString, CellFit>& cache = m_cache[column];
        auto it = cache.constFind(text);
        if (it != cache.constEnd())
            return *it;
        // Names that do not repeat would grow the cache without end.
        if (cache.size() > 20000)
            cache.clear();
        CellFit f;
        if (m_fm.horizontalAdvance(text) > width) {
            f.oneLine = false;
            const QRectF words = m_fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
            f.flags = words.width() > width + 0.5 ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
            f.height = f.flags == Qt::TextWordWrap
                ? words.height()
                : m_fm.boundingRect(QRectF(0, 0, width, 1e6), f.flags, text).height();
        }
        return *cache.insert(text, f);
    }

private:
    static constexpr int kTable = 0x3000;

    double estimate(const QString& text)
    {
        double sum = 0;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u >= kTable)
                return std::numeric_limits<double>::infinity(); // rare: shape it
            float& a = m_advance[u];
            if (a < 0)
                a = float(m_fm.horizontalAdvance(c));
            sum += a;
        }
        return sum;
    }

    QFont m_font;
    QPaintDevice* m_device;
    QFontMetricsF m_fm;
    QList<float> m_advance;
    QList<QHash<QString, CellFit>> m_cache;
    QHash<QString, Shaped> m_shaped;
};

// Texts drawn from their glyphs: one line, nothing that a line breaks or
// expands.
bool plainLine(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == QLatin1Char('&'))
            return false;
    return true;
}

double bandHeight(CellMeasure& measure, const Geometry& g, const Band& band)
{
    if (band.kind != Band::Detail)
        return g.line;
    double height = g.line;
    for (int i = 0; i < g.widths.size(); ++i) {
        const CellFit& f = measure.fit(i, g.widths.at(i) - 2 * g.pad, band.cells.value(i));
        if (!f.oneLine)
            height = qMax(height, f.height + g.line - measure.metrics().height());
    }
    return height;
}

void drawDetailCell(QPainter& p, CellMeasure& measure, const Geometry& g, int column, double y, double height,
                    const QString& text, Qt::Alignment align)
{
    const double width = g.widths.at(column) - 2 * g.pad;
    const QRectF cell(g.left.at(column) + g.pad, y, width, height);
    const CellFit& fit = measure.fit(column, width, text);
    if (text.isEmpty())
        return;
    if (!fit.oneLine || !plainLine(text)) {
        p.drawText(cell, int(align | Qt::AlignVCenter) | fit.flags, text);
        return;
    }
    const CellMeasure::Shaped& s = measure.shaped(text);
    double x = cell.left();
    if (align & Qt::AlignRight)
        x = cell.right() - s.width;
    else if (align & Qt::AlignHCenter)
        x = cell.left() + (width - s.width) / 2;
    const QPointF at(x, cell.top() + (height - s.height) / 2);
    for (const QGlyphRun& run : s.runs)
        p.drawGlyphRun(at, run);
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

// `pages` 0: not counted yet.
void drawFooter(QPainter& p, const Geometry& g, int page, int pages)
{
    const double y = g.height - g.line;
    p.setFont(reportFont(8));
    p.drawLine(QPointF(0, y - g.line * 0.2), QPointF(g.width, y - g.line * 0.2));
    p.drawText(QRectF(0, y, g.width / 2, g.line), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("พิมพ์วันที่ ") + ThaiDate::shortDate(Clock::today()));
    p.drawText(QRectF(g.width / 2, y, g.width / 2, g.line), Qt::AlignRight | Qt::AlignVCenter,
               pages > 0 ? QStringLiteral("หน้า %1/%2").arg(page).arg(pages)
                         : QStringLiteral("หน้า %1/…").arg(page));
    p.setFont(reportFont(10));
}

void drawBand(QPainter& p, const Report& report, const Geometry& g, CellMeasure& measure, const Band& band, double y,
              double height)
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
        for (int i = 0; i < def.columns.size(); ++i)
            drawDetailCell(p, measure, g, i, y, height, band.cells.value(i), def.columns.at(i).align);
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
        // A total is never cut: one wider than its column runs over the
        // blank cells beside it.
        for (int i = first; i < def.columns.size(); ++i)
            if (!band.cells.value(i).isEmpty())
                p.drawText(QRectF(g.left.at(i) + g.pad, y, g.widths.at(i) - 2 * g.pad, g.line),
                           int(def.columns.at(i).align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip,
                           band.cells.at(i));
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

struct Pages::Private {
    const Report& report;
    Counting counting;
    Geometry g;
    Lines lines;
    CellMeasure measure;
    double usable = 0;
    QList<bool> alwaysFits; // per column
    struct Page {
        int first = 0;       // its first line
        int end = 0;         // the line after its last
        QList<int> continued; // headings of the groups running on, by level
    };
    QList<Page> pages;

    // Where the page breaking stands: the next line to place, the height
    // used on the last page, the headings of the groups being printed.
    int nextLine = 0;
    double used = 0;
    QList<int> open;
    // The height of one line measured ahead (to keep a heading with the
    // line after it), so that it is measured once.
    int aheadLine = -1;
    double aheadHeight = 0;

    Private(const Report& r, QPaintDevice* device, Counting c)
        : report(r)
        , counting(c)
        , g(Renderer::measure(r, device))
        , measure(reportFont(10), device, int(r.definition().columns.size()))
    {
        usable = g.height - g.headerHeight - g.footerHeight;
        // A date column wide enough for the widest date needs no measuring.
        for (int col = 0; col < g.widths.size(); ++col) {
            const QString& format = r.definition().columns.at(col).format;
            const QString widest = format == QLatin1String("date")       ? QStringLiteral("88/88/8888")
                : format == QLatin1String("datetime") ? QStringLiteral("88/88/8888 88:88:88")
                                                      : QString();
            alwaysFits.append(!widest.isEmpty()
                              && measure.metrics().horizontalAdvance(widest) * 1.1 < g.widths.at(col) - 2 * g.pad);
        }
        pages = {Page{}};
    }

    // The rows taller than one line as detail lines, measured in one pass
    // over the rows in whichever order they read fastest; only the heights
    // stay.
    QHash<int, double> tallRows;

    // Before the lines: a source that learns its order while it is read
    // need be read once for both.
    void measureRows()
    {
        if (report.definition().columns.isEmpty())
            return;
        const Lines formats = report.cellFormats();
        QHash<int, double> tall;
        report.scanRows([&](int id, const QVariantList& cells) {
            double height = g.line;
            for (int c = 0; c < g.widths.size(); ++c) {
                if (alwaysFits.at(c))
                    continue;
                const CellFit& f = measure.fit(c, g.widths.at(c) - 2 * g.pad, report.cell(formats, cells, c));
                if (!f.oneLine)
                    height = qMax(height, f.height + g.line - measure.metrics().height());
            }
            if (height > g.line)
                tall.insert(id, height);
        });
        for (auto it = tall.cbegin(); it != tall.cend(); ++it)
            tallRows.insert(report.rowPlace(it.key()), it.value());
    }

    // A detail line measured where it stands, its row read in printing
    // order with its neighbours.
    double measuredHeight(int line)
    {
        double height = g.line;
        for (int c = 0; c < g.widths.size(); ++c) {
            if (alwaysFits.at(c))
                continue;
            const CellFit& f = measure.fit(c, g.widths.at(c) - 2 * g.pad, report.cell(lines, line, c));
            if (!f.oneLine)
                height = qMax(height, f.height + g.line - measure.metrics().height());
        }
        return height;
    }

    double height(int line)
    {
        const Lines::Entry& e = lines.entries.at(line);
        if (e.kind != Band::Detail)
            return qMin(g.line, usable);
        if (counting == Counting::AtOnce)
            return qMin(tallRows.value(e.index, g.line), usable);
        if (aheadLine != line) {
            aheadLine = line;
            aheadHeight = qMin(measuredHeight(line), usable);
        }
        return aheadHeight;
    }

    bool counted() const { return lines.complete && nextLine >= lines.size(); }

    int known() const { return counted() ? int(pages.size()) : int(pages.size()) - 1; }

    // Places lines up to `until` on the pages. A group heading is never left
    // alone at the foot of a page, and a group that runs on to a new page
    // has its heading repeated there.
    void breakLines(int until)
    {
        // Lines still to come are read as far as the one after the last
        // placed here, which decides whether a heading stays with it.
        if (!lines.complete)
            report.growLines(lines, until + 1);
        const int n = lines.size();
        until = qMin(until, n);
        for (int i = nextLine; i < until; ++i) {
            const Lines::Entry& e = lines.entries.at(i);
            const double h = height(i);
            const double next = i + 1 < n ? height(i + 1) : 0;
            const bool full = used + h > usable + 0.01;
            const bool headingAlone = e.kind == Band::GroupHeader && i + 1 < n && used + h + next > usable + 0.01;
            if (pages.last().end > pages.last().first && (full || headingAlone)) {
                Page page;
                page.first = page.end = i;
                used = 0;
                const int levels = e.kind == Band::GroupHeader ? e.level : int(open.size());
                for (int l = 0; l < levels && l < open.size(); ++l) {
                    page.continued.append(open.at(l));
                    used += g.line;
                }
                pages.append(page);
            }
            pages.last().end = i + 1;
            used += h;
            if (e.kind == Band::GroupHeader) {
                open = open.mid(0, e.level);
                open.append(i);
            } else if (e.kind == Band::GroupFooter) {
                open = open.mid(0, e.level);
            }
            nextLine = i + 1;
        }
        if (counted())
            aheadLine = -1;
    }
};

Pages::Pages(const Report& report, QPaintDevice* device, Counting counting)
    : d(std::make_unique<Private>(report, device, counting))
{
    if (counting == Counting::AtOnce) {
        d->measureRows();
        d->lines = report.lines();
        d->breakLines(d->lines.size());
    } else {
        // A report whose rows stream is laid out as they come: its first
        // page waits for its first rows only.
        d->lines = report.openLines();
    }
}

Pages::~Pages() = default;

int Pages::count() const
{
    return d->known();
}

bool Pages::counted() const
{
    return d->counted();
}

bool Pages::measureMore(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Lines a few at a time between looks at the clock: a look costs more
    // than a line that fits. Some lines at every call, however short.
    constexpr int kLinesAtATime = 64;
    while (!d->counted()) {
        d->breakLines(d->nextLine + kLinesAtATime);
        if (clock.elapsed() >= milliseconds)
            break;
    }
    return d->counted();
}

void Pages::measurePages(int pages)
{
    while (!d->counted() && d->known() < pages)
        d->breakLines(d->nextLine + 1);
}

int Pages::firstLine(int page) const
{
    return d->pages.at(page).first;
}

int Pages::endLine(int page) const
{
    return d->pages.at(page).end;
}

QSizeF Pages::size() const
{
    return {d->g.width, d->g.height};
}

void Pages::paint(QPainter& p, int page) const
{
    const Private::Page& placed = d->pages.at(page);
    const Geometry& g = d->g;
    p.setFont(reportFont(10));
    drawHeader(p, d->report, g);
    double y = g.headerHeight;
    for (int line : placed.continued) {
        Band heading = d->report.band(d->lines, line);
        heading.text += QStringLiteral(" (ต่อ)");
        drawBand(p, d->report, g, d->measure, heading, y, g.line);
        y += g.line;
    }
    for (int line = placed.first; line < placed.end; ++line) {
        const Band band = d->report.band(d->lines, line);
        const double height = qMin(bandHeight(d->measure, g, band), d->usable);
        drawBand(p, d->report, g, d->measure, band, y, height);
        y += height;
    }
    drawFooter(p, g, page + 1, counted() ? count() : 0);
}

// A PDF or print job builds each page in a buffer that grows past the C
// library's threshold for mapping memory of its own, so every page maps and
// unmaps fresh memory as it grows: on a year's report that took more time
// than the pages themselves. Buffers up to 64 MB stay in the heap instead.
void keepPageBuffersInHeap()
{
#ifdef __GLIBC__
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    Q_UNUSED(once);
#endif
}

int paint(const Report& report, QPagedPaintDevice* device)
{
    keepPageBuffersInHeap();
    QPainter p(device);
    if (!p.isActive())
        return 0;
    const Pages pages(report, device);
    for (int page = 0; page < pages.count(); ++page) {
        if (page > 0)
            device->newPage();
        pages.paint(p, page);
    }
    return pages.count();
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
