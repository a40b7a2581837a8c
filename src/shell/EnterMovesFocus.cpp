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
            // Skip what cannot take the focus (labels, hidden boxes) and the
            // field's own parts (an editable combo's line edit), which would
            // hand the focus straight back.
            while (next != widget && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible()
                                      || !next->isEnabled() || widget->isAncestorOf(next)))
                next = next->nextInFocusChain();
            next->setFocus(Qt::TabFocusReason);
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
