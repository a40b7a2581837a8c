#include "shell/EnterMovesFocus.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

// Whether Enter may move the focus from a field to a widget: one that takes
// the focus by Tab and is shown and enabled, and not a part of the field
// itself (the line edit inside a combo box or a date box).
bool canTakeFocusFrom(const QWidget* field, const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()
        && !field->isAncestorOf(widget);
}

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
            while (next != widget && !canTakeFocusFrom(widget, next))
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

void setTabChain(std::initializer_list<QWidget*> fields)
{
    QWidget* previous = nullptr;
    for (QWidget* field : fields) {
        if (previous)
            QWidget::setTabOrder(previous, field);
        previous = field;
    }
}
