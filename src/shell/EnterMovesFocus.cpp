#include "shell/EnterMovesFocus.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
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
        // The line edit of an editable combo box stands for the box.
        if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget()); combo && combo->lineEdit() == widget)
            widget = combo;
        if (QWidget* next = widget->nextInFocusChain()) {
            // Skip what cannot take the focus (labels, hidden boxes) and the
            // field's own parts.
            while (next != widget && (widget->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus)
                                      || !next->isVisible() || !next->isEnabled()))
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
