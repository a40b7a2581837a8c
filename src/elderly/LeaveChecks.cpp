#include "elderly/LeaveChecks.h"

#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

int LeaveChecks::s_checking = 0;

LeaveChecks::LeaveChecks(QObject* parent)
    : QObject(parent)
{
}

void LeaveChecks::watch(QWidget* field, std::function<void()> check)
{
    m_checks.insert(field, std::move(check));
    field->installEventFilter(this);
    connect(field, &QObject::destroyed, this, [this, field] {
        m_checks.remove(field);
        if (m_focused == field)
            m_focused = nullptr;
    });
}

bool LeaveChecks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Activation coming and going (a message box, another window, a popup)
    // is no leaving; the window's focus coming back enters a field only
    // when no check is showing its message.
    const bool activation = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    if (event->type() == QEvent::FocusIn) {
        if (!activation || s_checking == 0)
            m_focused = watched;
        return false;
    }
    if (activation || watched != m_focused)
        return false;
    m_focused = nullptr;
    // A field hidden with its closing window is not left by the user.
    if (s_checking > 0 || !static_cast<QWidget*>(watched)->isVisible())
        return false;
    const auto check = m_checks.value(watched);
    if (!check)
        return false;
    // The field finishes its own leaving first (a line edit hides its
    // caret), so that a check that gives the focus back leaves a working
    // caret behind.
    watched->event(event);
    const QScopedValueRollback<int> running(s_checking, s_checking + 1);
    check();
    return true;
}

void LeaveChecks::keepInView(QWidget* field)
{
    QTimer::singleShot(0, field, [field] {
        if (field->isVisible() || !field->window()->isVisible())
            return;
        // The focus leaves the page being turned away without checks: the
        // user is taken back, not leaving anything.
        const Paused back;
        for (QWidget* above = field->parentWidget(); above; above = above->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(above)) {
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i)->isAncestorOf(field))
                        tabs->setCurrentIndex(i);
            }
        }
        field->setFocus(Qt::OtherFocusReason);
    });
}
