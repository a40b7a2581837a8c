#pragma once
#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPrintPreviewWidget>

#include <memory>

namespace Rpt::Renderer {
class Pages;
}

// The preview's viewer: a report's pages one under the other on a grey
// ground. A page is drawn only when it comes into sight, and only the few
// pages last seen are kept as pictures, so that a year's report opens at
// once and takes no more memory than a short one.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);
    ~ReportPageView() override;

    // The pages to show, laid out on paper of this layout at this
    // resolution (dots per inch of the pages' units); null shows nothing.
    void setPages(std::shared_ptr<const Rpt::Renderer::Pages> pages, const QPageLayout& paper, int resolution);
    int pageCount() const;
    const Rpt::Renderer::Pages* pages() const { return m_pages.get(); }
    int pageResolution() const { return m_resolution; }
    // The pages counted as measured have grown (Pages::measureMore): the
    // view makes room for them where it stands; once they are all counted
    // the pages drawn before are drawn again with "หน้า k/N".
    void pagesGrew();
    // The page whose top is nearest above the middle of the view, from 1.
    int currentPage() const;

    // 1 is the paper's own size on the screen.
    double zoomFactor() const;
    void setZoomFactor(double factor);
    QPrintPreviewWidget::ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(QPrintPreviewWidget::ZoomMode mode);

    // The size of a page on the screen.
    QSize pagePixels() const;
    // Pictures of pages held at the moment.
    int cachedPages() const { return int(m_cache.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int pageTop(int page) const;
    // Sets the scroll ranges; `keepPlace` keeps the same part of the report
    // in sight at another zoom.
    void relayout(bool keepPlace = true);
    QImage picture(int page);

    std::shared_ptr<const Rpt::Renderer::Pages> m_pages;
    QPageLayout m_paper;
    int m_resolution = 0;
    double m_zoom = 1;
    QPrintPreviewWidget::ZoomMode m_mode = QPrintPreviewWidget::CustomZoom;
    struct Cached {
        int page;
        QImage image;
    };
    QList<Cached> m_cache; // most recent last
    bool m_counted = true;
    // End was asked for while pages were still being counted: the view
    // stays at the end as more are found.
    bool m_followEnd = false;
};
