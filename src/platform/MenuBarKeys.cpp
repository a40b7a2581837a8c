#include "platform/MenuBarKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

MenuBarKeys::MenuBarKeys(QMenuBar* bar)
    : QObject(bar)
    , m_bar(bar)
{
    // The focus can be anywhere in the window, an MDI child's box included.
    qApp->installEventFilter(this);
}

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        m_altAlone = false;
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_bar->window())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // Alt with another key is that key's shortcut, not the menu.
        if (key->key() != Qt::Key_Alt)
            m_altAlone = false;
        return false;
    }
    if (type == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Alt) {
            // Alone: no other modifier held with it (Alt's own mark may
            // or may not be set on its press, by platform).
            if (!key->isAutoRepeat())
                m_altAlone = (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
            return false;
        }
        m_altAlone = false;
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            openFirstTitle();
            return true;
        }
        return false;
    }
    if (key->key() == Qt::Key_Alt && m_altAlone) {
        m_altAlone = false;
        openFirstTitle();
        return true;
    }
    return false;
}

void MenuBarKeys::openFirstTitle()
{
    for (QAction* title : m_bar->actions()) {
        if (title->isVisible() && title->isEnabled() && title->menu()) {
            m_bar->setActiveAction(title);
            return;
        }
    }
}
