#pragma once
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

namespace review {

// While a long run lasts, its window takes no second press and the cursor
// says it is busy.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* window)
        : m_window(window)
        , m_focus(focusIn(window))
    {
        m_window->setEnabled(false);
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyWindow()
    {
        QApplication::restoreOverrideCursor();
        m_window->setEnabled(true);
        // Disabling the window took the focus away; the user goes on from
        // the button pressed.
        if (m_focus)
            m_focus->setFocus(Qt::OtherFocusReason);
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    // Right after a question box the window is not active yet and the
    // program has no focus widget; the window still knows its own.
    static QWidget* focusIn(QWidget* window)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && window->isAncestorOf(focus) ? focus : window->focusWidget();
    }

    QWidget* m_window;
    QPointer<QWidget> m_focus;
};

} // namespace review
