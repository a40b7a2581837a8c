#include "shell/PageKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace PageKeys {

namespace {

const char kInstalled[] = "pageKeysInstalled";

// A tab control that turns pages: one whose pages hold something to type
// into (a legend of codes beside a chart only follows the focus).
bool takesInput(const QTabWidget* tabs)
{
    for (int i = 0; i < tabs->count(); ++i) {
        const QWidget* page = tabs->widget(i);
        for (const QWidget* child : page->findChildren<QWidget*>())
            if (child->focusPolicy() & Qt::TabFocus)
                return true;
    }
    return false;
}

// The tab control the keys act on: the innermost one around the focus,
// else the window's outermost shown one.
QTabWidget* tabsFor(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    for (QWidget* w = focus; w && w != window; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && takesInput(tabs))
            return tabs;
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (tabs->isHidden() || !takesInput(tabs))
            continue;
        bool outermost = true;
        for (QWidget* w = tabs->parentWidget(); w && w != window; w = w->parentWidget())
            if (qobject_cast<QTabWidget*>(w))
                outermost = false;
        if (outermost)
            return tabs;
    }
    return nullptr;
}

// The first field of a page in the window's Tab order.
QWidget* firstField(QWidget* window, QWidget* page)
{
    QWidget* w = window;
    do {
        w = w->nextInFocusChain();
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
            && !w->focusProxy())
            return w;
    } while (w && w != window);
    return nullptr;
}

void turn(QWidget* window, int step)
{
    QTabWidget* tabs = tabsFor(window);
    if (!tabs)
        return;
    const int target = nextPage(tabs, step);
    if (target < 0 || target == tabs->currentIndex())
        return;
    const bool focusInside = tabs->isAncestorOf(window->focusWidget());
    tabs->setCurrentIndex(target);
    QWidget* page = tabs->currentWidget();
    // A window that puts the focus somewhere on a change of page keeps it there.
    QWidget* focus = window->focusWidget();
    if (!focusInside || (focus && page->isAncestorOf(focus) && focus->isVisible()))
        return;
    if (QWidget* field = firstField(window, page))
        field->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    else
        tabs->tabBar()->setFocus(Qt::TabFocusReason);
}

} // namespace

int nextPage(const QTabWidget* tabs, int step)
{
    const int count = tabs->count();
    if (count == 0)
        return -1;
    int index = tabs->currentIndex();
    for (int tried = 0; tried < count; ++tried) {
        index = ((index + step) % count + count) % count;
        if (tabs->isTabEnabled(index) && tabs->isTabVisible(index))
            return index;
    }
    return tabs->currentIndex();
}

void install(QWidget* window)
{
    if (!window || window->property(kInstalled).toBool())
        return;
    window->setProperty(kInstalled, true);
    const struct {
        QKeySequence keys;
        int step;
    } moves[] = {{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1}, {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    for (const auto& move : moves) {
        auto* shortcut = new QShortcut(move.keys, window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const int step = move.step;
        QObject::connect(shortcut, &QShortcut::activated, window, [window, step] { turn(window, step); });
    }
}

} // namespace PageKeys
