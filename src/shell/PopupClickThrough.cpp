#include "shell/PopupClickThrough.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace PopupClickThrough {
namespace {

// The widget under a point of the screen, looked for first in the box's own
// window, where such a click mostly lands.
QWidget* widgetAt(QWidget* window, const QPoint& global)
{
    if (window->isVisible() && window->geometry().contains(global)) {
        QWidget* child = window->childAt(window->mapFromGlobal(global));
        return child ? child : window;
    }
    return QApplication::widgetAt(global);
}

class PassOutsideClicks : public QObject {
public:
    PassOutsideClicks(QComboBox* box, QWidget* popup)
        : QObject(popup)
        , m_box(box)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !m_box)
            return false;
        auto* popup = static_cast<QWidget*>(watched);
        auto* press = static_cast<QMouseEvent*>(event);
        if (popup->rect().contains(press->position().toPoint()))
            return false;
        const QPointF global = press->globalPosition();
        m_box->hidePopup();
        popup->hide();
        QWidget* target = widgetAt(m_box->window(), global.toPoint());
        if (!target || target == popup || popup->isAncestorOf(target) || target == m_box || m_box->isAncestorOf(target))
            return true;
        // Delivered again through the window, as the desktop delivers a
        // click: the focus follows it and its release reaches the same
        // widget.
        QWindow* window = target->window()->windowHandle();
        if (!window)
            return true;
        QMouseEvent again(QEvent::MouseButtonPress, window->mapFromGlobal(global), global, press->button(),
                          press->buttons(), press->modifiers());
        QCoreApplication::sendEvent(window, &again);
        return true;
    }

private:
    QPointer<QComboBox> m_box;
};

} // namespace

void install(QComboBox* box)
{
    QWidget* popup = box->view()->window();
    popup->installEventFilter(new PassOutsideClicks(box, popup));
}

} // namespace PopupClickThrough
