#include "shell/WindowRegistry.h"

#include "shell/GridColumnFit.h"
#include "shell/PageKeys.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>

namespace {

const char* const kScrollName = "workAreaScroll";

// Stands between a work-area frame and a window larger than the work area,
// so that the window keeps its size and scrolls inside the frame. It
// carries the window's caption and passes the frame's close on to it.
class WorkAreaScroll : public QScrollArea {
public:
    explicit WorkAreaScroll(QWidget* window)
    {
        setObjectName(QLatin1String(kScrollName));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(window);
        setWindowTitle(window->windowTitle());
        setWindowIcon(window->windowIcon());
        connect(window, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
        connect(window, &QWidget::windowIconChanged, this, &QWidget::setWindowIcon);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QWidget* window = widget();
        if (window && !window->close())
            event->ignore();
        else
            event->accept();
    }
};

// A window that shows more controls while it is open (a list that appears
// after an import) grows its frame, within the work area, instead of
// laying its controls over each other.
class GrowWithContent : public QObject {
public:
    GrowWithContent(QMdiSubWindow* sub, QWidget* window)
        : QObject(sub)
        , m_sub(sub)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && m_sub && m_sub->mdiArea() && !m_sub->isMaximized())
            QMetaObject::invokeMethod(this, [this] { grow(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void grow()
    {
        if (!m_sub || !m_sub->mdiArea() || m_sub->isMaximized() || m_sub->isMinimized())
            return;
        const QSize needed = m_sub->minimumSizeHint();
        if (needed.width() <= m_sub->width() && needed.height() <= m_sub->height())
            return;
        const QSize room = m_sub->mdiArea()->viewport()->size();
        const QSize size = m_sub->size().expandedTo(needed).boundedTo(room);
        m_sub->resize(size);
        m_sub->move(qBound(0, m_sub->x(), qMax(0, room.width() - size.width())),
                    qBound(0, m_sub->y(), qMax(0, room.height() - size.height())));
    }

    QPointer<QMdiSubWindow> m_sub;
};

const char* const kMaximisedBefore = "maximisedBeforeMinimise";

// A frame in the work area forgets, once minimised, that it stood
// maximised; this keeps it on the frame, so that it comes back as it stood.
class StateBeforeMinimise : public QObject {
public:
    explicit StateBeforeMinimise(QMdiSubWindow* sub)
        : QObject(sub)
    {
        sub->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto* frame = static_cast<QWidget*>(watched);
            const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
            if (frame->isMinimized() && !(old & Qt::WindowMinimized))
                frame->setProperty(kMaximisedBefore, bool(old & Qt::WindowMaximized));
        }
        return false;
    }
};

} // namespace

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(const QString& name, Factory factory, Show show)
{
    m_entries.insert(name, Entry{std::move(factory), show});
}

bool WindowRegistry::has(const QString& name) const
{
    return m_entries.contains(name);
}

QWidget* WindowRegistry::find(const QString& name) const
{
    auto it = m_open.find(name);
    return it == m_open.end() ? nullptr : it.value().data();
}

QWidget* WindowRegistry::open(const QString& name)
{
    auto entry = m_entries.find(name);
    if (entry == m_entries.end())
        return nullptr;
    return open(name, entry->show);
}

QWidget* WindowRegistry::open(const QString& name, Show show)
{
    auto entry = m_entries.find(name);
    if (entry == m_entries.end())
        return nullptr;

    if (QWidget* w = find(name)) {
        bringBack(w);
        // Told after it stands in front, so that what it says shows over it.
        QEvent chosen(chosenAgainEvent());
        QCoreApplication::sendEvent(w, &chosen);
        return w;
    }

    QWidget* w = entry->factory();
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    // Every tabbed window turns its pages with Ctrl+PgDown and Ctrl+PgUp.
    PageKeys::install(w);

    // Windows that stand free stay over the main window.
    QWidget* owner = m_area ? m_area->window() : nullptr;
    if (show == Show::Modal || show == Show::Free) {
        if (owner && !w->parentWidget())
            w->setParent(owner, w->windowFlags() | (qobject_cast<QDialog*>(w) ? Qt::Dialog : Qt::Window));
    }
    if (show == Show::Modal) {
        GridColumnFit::attachAll(w);
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            m_open.insert(name, w);
            dialog->exec();
            delete dialog;
            m_open.remove(name);
            return nullptr;
        }
    }

    w->setAttribute(Qt::WA_DeleteOnClose);
    m_open.insert(name, w);
    GridColumnFit::attachAll(w);
    // The box a window's load gave the focus to loses it when the window is
    // placed in the work area; give it back once the window is shown, so
    // that the user can type at once.
    const QPointer<QWidget> firstBox = w->focusWidget();
    const auto focusFirstBox = [&firstBox] {
        if (firstBox && firstBox->isVisible() && firstBox->isEnabled())
            firstBox->setFocus(Qt::OtherFocusReason);
    };
    if (show == Show::Free) {
        w->show();
        w->raise();
        w->activateWindow();
        focusFirstBox();
    } else if (m_area) {
        QMdiSubWindow* sub = placeInWorkArea(w);
        if (show == Show::MdiMaximized)
            sub->showMaximized();
        else
            sub->show();
        m_area->setActiveSubWindow(sub);
        focusFirstBox();
    } else {
        if (show == Show::MdiMaximized)
            w->showMaximized();
        else
            w->show();
        focusFirstBox();
    }
    return w;
}

QEvent::Type WindowRegistry::chosenAgainEvent()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// A minimised window comes back as it stood before (normal or maximised)
// and takes the keyboard.
void WindowRegistry::bringBack(QWidget* w)
{
    QMdiSubWindow* sub = subWindowOf(w);
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : w;
    if (frame->isMinimized()) {
        Qt::WindowStates state = frame->windowState() & ~Qt::WindowMinimized;
        if (frame->property(kMaximisedBefore).toBool())
            state |= Qt::WindowMaximized;
        frame->setWindowState(state);
    }
    frame->show();
    frame->raise();
    if (sub && m_area)
        m_area->setActiveSubWindow(sub);
    else
        frame->activateWindow();
}

// A window opens at the size it was designed with, or larger where its
// content needs more, but never larger than the work area: a window whose
// content cannot shrink to the work area keeps its size and scrolls inside
// its frame.
QMdiSubWindow* WindowRegistry::placeInWorkArea(QWidget* w)
{
    auto* sub = new QMdiSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose);
    new StateBeforeMinimise(sub);
    const QSize room = m_area->viewport()->size();
    const QSize designed = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
    // A window laid out by hand (no layout) needs its designed size whole.
    if (!w->layout())
        w->setMinimumSize(w->size().expandedTo(w->minimumSize()));
    sub->setWidget(w);
    // The frame's title bar and borders count once it is in the work area,
    // and sizes are only right once the style has seen the controls.
    m_area->addSubWindow(sub);
    sub->ensurePolished();
    const QSize least = sub->minimumSizeHint();
    const QSize frame = least - w->minimumSizeHint().expandedTo(w->minimumSize());
    if (least.width() > room.width() || least.height() > room.height()) {
        sub->setWidget(nullptr);
        auto* scroll = new WorkAreaScroll(w);
        sub->setWidget(scroll);
        const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
        // Room for the scroll bar that the cut side brings.
        const QSize whole = designed.expandedTo(w->minimumSizeHint()) + frame
            + QSize(least.height() > room.height() ? bar : 0, least.width() > room.width() ? bar : 0);
        sub->resize(whole.boundedTo(room));
    } else {
        if (w->testAttribute(Qt::WA_Resized))
            sub->resize((designed + frame).expandedTo(sub->sizeHint()).expandedTo(least).boundedTo(room));
        new GrowWithContent(sub, w);
    }
    return sub;
}

QMdiSubWindow* WindowRegistry::subWindowOf(const QWidget* window)
{
    if (!window)
        return nullptr;
    QWidget* parent = window->parentWidget();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parent))
        return sub;
    // The window scrolls: its parent is the scroll area's viewport.
    QWidget* scroll = parent ? parent->parentWidget() : nullptr;
    if (scroll && scroll->objectName() == QLatin1String(kScrollName))
        return qobject_cast<QMdiSubWindow*>(scroll->parentWidget());
    return nullptr;
}

QStringList WindowRegistry::names() const
{
    QStringList out = m_entries.keys();
    out.sort();
    return out;
}

void WindowRegistry::setMdiArea(QMdiArea* area)
{
    m_area = area;
}

void WindowRegistry::closeAll()
{
    const auto open = m_open;
    for (const auto& w : open)
        if (w) {
            if (auto* sub = subWindowOf(w))
                sub->close();
            else
                w->close();
        }
    m_open.clear();
}

void WindowRegistry::clear()
{
    closeAll();
    m_entries.clear();
}
