/*
 * Widens a table view's columns to fit their text and gives the last shown column the width left
 * over. Signals from the header, the scroll bar and the model, and the viewport's resize and show
 * events, lead to schedule(), whose zero-interval single-shot timer turns a burst of them into one
 * fit(). That fit takes the larger of a column's least width in m_least and its contentWidth(), so
 * a width set from outside is a floor that longer text may exceed.
 */
#include "shell/GridColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

namespace {

// Rows looked at beyond the shown ones: enough for a list of a few hundred
// rows to fit at once, few enough that a year's grid opens at once.
constexpr int kRowsLookedAt = 400;

} // namespace

GridColumnFit* GridColumnFit::of(const QTableView* view)
{
    return view ? view->findChild<GridColumnFit*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

GridColumnFit* GridColumnFit::attach(QTableView* view)
{
    if (!view)
        return nullptr;
    if (GridColumnFit* fit = of(view))
        return fit;
    // The view becomes the parent and deletes the fit with itself, so the caller must not free the
    // pointer.
    return new GridColumnFit(view);
}

void GridColumnFit::attachAll(QWidget* window)
{
    if (!window)
        return;
    if (auto* view = qobject_cast<QTableView*>(window))
        attach(view);
    for (QTableView* view : window->findChildren<QTableView*>())
        attach(view);
}

GridColumnFit::GridColumnFit(QTableView* view)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
{
    QHeaderView* header = view->horizontalHeader();
    header->setResizeContentsPrecision(kRowsLookedAt);
    // The stretch is ours: the header's own would not keep a given width.
    header->setStretchLastSection(false);
    for (int c = 0; c < header->count(); ++c)
        m_least.insert(c, header->sectionSize(c));
    // A width set by the window (or dragged by the user) is the least from
    // then on.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!m_fitting) {
            m_least.insert(column, size);
            schedule();
        }
    });
    connect(header, &QHeaderView::sectionCountChanged, this, [this] { schedule(); });
    // Rows scrolled into view may hold wider text; a growing fit makes room for it without
    // narrowing the columns before the last one.
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { schedule(true); });
    m_viewport->installEventFilter(this);
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] { fit(m_growOnly); });
    watchModel();
    schedule();
}

// Runs again at the start of each fit(), so a model set on the view later is picked up there and
// the former one's signals are dropped.
void GridColumnFit::watchModel()
{
    if (m_model == m_view->model())
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = m_view->model();
    if (!m_model)
        return;
    const auto refit = [this] { schedule(); };
    connect(m_model, &QAbstractItemModel::modelReset, this, refit);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, refit);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, refit);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, refit);
    connect(m_model, &QAbstractItemModel::dataChanged, this, refit);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, refit);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, refit);
}

bool GridColumnFit::eventFilter(QObject* watched, QEvent* event)
{
    if (m_viewport && watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        schedule(true);
    return false;
}

void GridColumnFit::schedule(bool growOnly)
{
    // A full fit asked for in the same burst wins over a growing one.
    m_growOnly = m_timer.isActive() ? (m_growOnly && growOnly) : growOnly;
    m_timer.start();
}

void GridColumnFit::setGridFollowsColumns(bool follows)
{
    m_gridFollowsColumns = follows;
    schedule();
}

void GridColumnFit::fitNow()
{
    m_timer.stop();
    fit(false);
}

int GridColumnFit::contentWidth(int column) const
{
    // What the style needs to draw a cell's text without cutting it: the
    // text, its margin on either side, and the grid line.
    const int margin = m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
    // With a style margin of 2 and the grid shown, margin is 3 and extra is 2 * 3 + 1 + 1 = 8
    // pixels.
    const int extra = 2 * margin + (m_view->showGrid() ? 1 : 0) + 1;
    QAbstractItemModel* model = m_view->model();
    QHeaderView* header = m_view->horizontalHeader();
    int widest = 0;
    const QString heading = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    if (!header->isHidden() && !heading.isEmpty())
        widest = header->sectionSizeHint(column);
    const int rows = model->rowCount(m_view->rootIndex());
    // rowAt(0) is the row at the viewport's top edge, or -1 when there is none, which becomes 0.
    // With 1000 rows and row 700 on top, rows 700 to 999 are measured.
    const int top = qMax(0, m_view->rowAt(0));
    const int end = qMin(rows, top + kRowsLookedAt);
    for (int r = top; r < end; ++r) {
        if (m_view->isRowHidden(r))
            continue;
        const QModelIndex index = model->index(r, column, m_view->rootIndex());
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const QVariant font = index.data(Qt::FontRole);
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : m_view->font());
        widest = qMax(widest, metrics.horizontalAdvance(text) + extra);
    }
    return widest;
}

void GridColumnFit::fit(bool growOnly)
{
    if (!m_view)
        return;
    watchModel();
    QHeaderView* header = m_view->horizontalHeader();
    const int count = header->count();
    if (count == 0)
        return;

    QVector<int> widths(count, 0);
    int last = -1;
    int total = 0;
    for (int c = 0; c < count; ++c) {
        const int least = m_least.value(c, header->sectionSize(c));
        if (header->isSectionHidden(c) || least <= 0) {
            widths[c] = header->isSectionHidden(c) ? 0 : header->sectionSize(c);
            continue;
        }
        int width = qMax(least, contentWidth(c));
        if (growOnly)
            width = qMax(width, header->sectionSize(c));
        widths[c] = width;
        // The last column is judged by its place on screen, since sections can be moved: with
        // column 0 dragged to the far right, last stays 0 when columns 1 and 2 are reached.
        last = header->visualIndex(c) > (last < 0 ? -1 : header->visualIndex(last)) ? c : last;
    }
    for (int c = 0; c < count; ++c)
        if (!header->isSectionHidden(c))
            total += widths[c];
    if (m_gridFollowsColumns) {
        const int bar = m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
        const int header = m_view->verticalHeader()->isHidden() ? 0 : m_view->verticalHeader()->width();
        // In a growing fit widths[last] still holds the stretch given earlier. Counting the
        // column's own need instead keeps that stretch out of the minimum width, which would
        // otherwise stop the view from being made narrower.
        const int natural = last < 0 ? total : total - widths[last] + qMax(m_least.value(last, 0), contentWidth(last));
        m_view->setMinimumWidth(natural + header + bar + 2 * m_view->frameWidth());
    }
    // The last column takes what the others leave of the grid's width.
    if (last >= 0) {
        const int room = m_view->viewport()->width();
        const int lastOwn = growOnly ? qMax(m_least.value(last, 0), contentWidth(last)) : widths[last];
        const int others = total - widths[last];
        // In a viewport 500 wide, a last column needing 90 gets 120 when the others take 380, and
        // stays at 90 when they take 450.
        widths[last] = qMax(lastOwn, room - others);
    }

    // resizeSection() emits sectionResized at once, so the flag must stay set through the loop;
    // otherwise a stretched width would be stored as the column's least and it could not shrink
    // again.
    m_fitting = true;
    for (int c = 0; c < count; ++c)
        if (!header->isSectionHidden(c) && header->sectionSize(c) != widths[c])
            header->resizeSection(c, widths[c]);
    m_fitting = false;
}
