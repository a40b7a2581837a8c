/*
 * Shows a report's pages in one scrolling column and draws each page into a picture when painting
 * first needs it. setPages, the zoom setters, resizing and pagesGrew all go through relayout,
 * which settles the zoom and the scroll ranges; paintEvent then works out from the scroll values
 * which pages are in sight and asks picture for them. While pages are still being counted, the End
 * key makes the view follow the growing end until the user moves elsewhere.
 */
#include "shell/ReportPageView.h"

#include "platform/report/ReportRenderer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace {
constexpr int kGap = 10;       // grey space around and between pages
constexpr int kKeptPages = 8;  // pictures kept for scrolling back and forth
} // namespace

ReportPageView::ReportPageView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // Taking hold of the slider ends the following of the end, as keys and the wheel do; otherwise
    // the next pagesGrew would pull the view away.
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { m_followEnd = false; });
}

ReportPageView::~ReportPageView() = default;

void ReportPageView::setPages(std::shared_ptr<const Rpt::Renderer::Pages> pages, const QPageLayout& paper,
                              int resolution)
{
    m_pages = std::move(pages);
    m_paper = paper;
    m_resolution = resolution;
    // Pictures are looked up by page number alone, so those of the former report would pass for
    // the new one's.
    m_cache.clear();
    m_counted = !m_pages || m_pages->counted();
    m_followEnd = false;
    relayout();
    viewport()->update();
}

int ReportPageView::pageCount() const
{
    return m_pages ? m_pages->count() : 0;
}

int ReportPageView::currentPage() const
{
    const int n = pageCount();
    if (n == 0)
        return 0;
    const int step = pagePixels().height() + kGap;
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2;
    // With pages 1000 pixels high the step is 1010; scrolled to 1500 in a view 600 high, the
    // middle is 1800, and 1800 / 1010 + 1 gives page 2. The bounds cover the space after the last
    // page.
    return qBound(1, middle / qMax(1, step) + 1, n);
}

void ReportPageView::pagesGrew()
{
    if (!m_pages)
        return;
    if (!m_counted && m_pages->counted()) {
        m_counted = true;
        m_cache.clear(); // their footers lack the number of pages
    }
    // Keeps the scroll value itself: the same fraction of a longer range would move the view away
    // from what is being read.
    relayout(false);
    // Comes after relayout, which has just raised the maximum.
    if (m_followEnd)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    if (m_counted)
        m_followEnd = false;
}

double ReportPageView::zoomFactor() const
{
    return m_zoom;
}

void ReportPageView::setZoomFactor(double factor)
{
    // The mode is set before relayout, which would otherwise replace the factor with a fitted one.
    m_mode = QPrintPreviewWidget::CustomZoom;
    m_zoom = factor;
    relayout();
}

void ReportPageView::setZoomMode(QPrintPreviewWidget::ZoomMode mode)
{
    m_mode = mode;
    relayout();
}

QSize ReportPageView::pagePixels() const
{
    const QSizeF inches = m_paper.fullRect(QPageLayout::Inch).size();
    return {qMax(1, qRound(inches.width() * logicalDpiX() * m_zoom)),
            qMax(1, qRound(inches.height() * logicalDpiY() * m_zoom))};
}

int ReportPageView::pageTop(int page) const
{
    // Pages count from 0 here, unlike in currentPage: with pages 1000 pixels high, page 2 starts
    // at 10 + 2 x 1010 = 2030.
    return kGap + page * (pagePixels().height() + kGap);
}

void ReportPageView::relayout(bool keepPlace)
{
    const QSizeF inches = m_paper.fullRect(QPageLayout::Inch).size();
    if (m_mode != QPrintPreviewWidget::CustomZoom && inches.width() > 0) {
        // Fit to the width left beside a vertical scroll bar, so that showing
        // the bar does not change the fit.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // A visible bar has already been taken off the viewport's width, a hidden one has not.
        // With the bar hidden, a viewport of 817 and a bar of 17 leave 817 - 17 - 20 = 780.
        const int room = viewport()->width() + (verticalScrollBar()->isVisible() ? 0 : -bar) - 2 * kGap;
        double fit = room / (inches.width() * logicalDpiX());
        if (m_mode == QPrintPreviewWidget::FitInView)
            fit = qMin(fit, (viewport()->height() - 2 * kGap) / (inches.height() * logicalDpiY()));
        // The lower limit also catches a view smaller than its margins, where the fit would be
        // zero or negative.
        m_zoom = qMax(0.05, fit);
    }
    const QSize page = pagePixels();
    const int pages = pageCount();
    const int height = pages == 0 ? 0 : kGap + pages * (page.height() + kGap);
    const int width = page.width() + 2 * kGap;
    // Keep the same place in the report when the zoom changes; pages found
    // later only lengthen it.
    const int value = verticalScrollBar()->value();
    // Must be read before setRange, which may clamp the value. At 500 of 1000 the place is 0.5,
    // and a new maximum of 3000 puts the view at 1500.
    const double place = verticalScrollBar()->maximum() > 0 ? double(value) / verticalScrollBar()->maximum() : 0;
    verticalScrollBar()->setRange(0, qMax(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(qMax(1, page.height() / 20));
    verticalScrollBar()->setValue(keepPlace ? qRound(place * verticalScrollBar()->maximum()) : value);
    horizontalScrollBar()->setRange(0, qMax(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(qMax(1, page.width() / 20));
    // The cache is emptied whenever the page size changes, so its pictures all share one size and
    // testing the last is enough.
    if (!m_cache.isEmpty() && m_cache.last().image.size() != page)
        m_cache.clear();
    viewport()->update();
}

QImage ReportPageView::picture(int page)
{
    for (int i = 0; i < m_cache.size(); ++i) {
        if (m_cache.at(i).page == page) {
            // A picture used again moves to the end, so that the one dropped first is the one
            // unused longest.
            m_cache.move(i, m_cache.size() - 1);
            return m_cache.last().image;
        }
    }
    const QSize size = pagePixels();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The picture has the pages' own resolution, so that fonts measure as
    // they did when the pages were broken, and is scaled down to the screen.
    const double dotsPerMeter = m_resolution / 0.0254;
    image.setDotsPerMeterX(qRound(dotsPerMeter));
    image.setDotsPerMeterY(qRound(dotsPerMeter));
    {
        // The inner block ends the painter before the image is copied into the cache and returned.
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        const QRectF full = m_paper.fullRectPixels(m_resolution);
        const QRectF paint = m_paper.paintRectPixels(m_resolution);
        // From here on, drawing is in the pages' own units: a page 4800 units wide on a picture of
        // 768 pixels is scaled by 0.16. The shift to the printable area follows the scaling
        // because its offset is in those units too.
        p.scale(size.width() / full.width(), size.height() / full.height());
        p.translate(paint.topLeft());
        p.setClipRect(QRectF(QPointF(0, 0), paint.size()));
        m_pages->paint(p, page);
    }
    m_cache.append({page, image});
    while (m_cache.size() > kKeptPages)
        m_cache.removeFirst();
    return image;
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    if (!m_pages || m_pages->count() == 0)
        return;
    QPainter p(viewport());
    const QSize page = pagePixels();
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    const int width = page.width() + 2 * kGap;
    // A page narrower than the view is centred; a wider one is moved by the horizontal scroll
    // value.
    const int x = (width < viewport()->width() ? (viewport()->width() - width) / 2 : -left) + kGap;
    const int step = page.height() + kGap;
    // Skips straight to the first page that can be in sight: at top 2000 with a step of 1010, 1990
    // / 1010 gives page 1, whose top is at 1020.
    const int first = qMax(0, (top - kGap) / step);
    for (int i = first; i < m_pages->count(); ++i) {
        const int y = pageTop(i) - top;
        // Later pages lie lower still; stopping here keeps unseen pages from being drawn.
        if (y >= viewport()->height())
            break;
        p.fillRect(QRect(x + 3, y + 3, page.width(), page.height()), palette().shadow());
        p.drawImage(QPoint(x, y), picture(i));
    }
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ReportPageView::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    m_followEnd = false;
    switch (event->key()) {
    case Qt::Key_Home:
        bar->setValue(0);
        return;
    case Qt::Key_End:
        bar->setValue(bar->maximum());
        // Following makes sense only while more pages may come; once all are counted, the maximum
        // is final.
        m_followEnd = !m_counted;
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void ReportPageView::wheelEvent(QWheelEvent* event)
{
    m_followEnd = false;
    QAbstractScrollArea::wheelEvent(event);
}
