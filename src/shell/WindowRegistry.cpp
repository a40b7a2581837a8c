#include "shell/WindowRegistry.h"

#include "shell/PageKeys.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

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
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            if (m_area)
                m_area->setActiveSubWindow(sub);
            sub->show();
            sub->raise();
        } else {
            w->show();
            w->raise();
            w->activateWindow();
        }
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
        auto* sub = new QMdiSubWindow;
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWidget(w);
        // A window opens at the size it was designed with, or larger where
        // its content needs more, but never larger than the work area.
        if (w->testAttribute(Qt::WA_Resized)) {
            const QSize frame = sub->sizeHint() - w->sizeHint();
            sub->resize((w->size() + frame)
                            .expandedTo(sub->sizeHint())
                            .boundedTo(m_area->viewport()->size())
                            .expandedTo(sub->minimumSizeHint()));
        }
        m_area->addSubWindow(sub);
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

void WindowRegistry::setMdiArea(QMdiArea* area)
{
    m_area = area;
}

void WindowRegistry::closeAll()
{
    const auto open = m_open;
    for (const auto& w : open)
        if (w) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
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
