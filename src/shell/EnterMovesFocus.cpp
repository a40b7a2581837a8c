#include "shell/EnterMovesFocus.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

class EnterFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (QWidget* next = widget->nextInFocusChain()) {
            // Skip what cannot take the focus (labels, hidden boxes).
            while (next != widget && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible()
                                      || !next->isEnabled()))
                next = next->nextInFocusChain();
            moveFocusTo(next);
        }
        return true;
    }
};

} // namespace

void enterMovesFocus(QWidget* field)
{
    static EnterFilter filter;
    field->installEventFilter(&filter);
}

void moveFocusTo(QWidget* field)
{
    if (field)
        field->setFocus(Qt::TabFocusReason);
}
