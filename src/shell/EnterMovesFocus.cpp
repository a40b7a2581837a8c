#include "shell/EnterMovesFocus.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QWidget>

namespace {

const char kEntryProperty[] = "groupEntryButton";

// The buttons that switch each other off: a button group's, or the
// auto-exclusive buttons sharing a parent. Empty for any other widget.
QList<QAbstractButton*> exclusiveGroupOf(const QWidget* widget)
{
    auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (!button || !button->isCheckable())
        return {};
    if (QButtonGroup* group = button->group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton*>{};
    if (!button->autoExclusive() || !button->parentWidget())
        return {};
    QList<QAbstractButton*> members;
    for (QAbstractButton* sibling : button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (sibling->autoExclusive() && !sibling->group() && sibling->isCheckable())
            members.append(sibling);
    return members;
}

bool isShownAndEnabled(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled();
}

// Whether Enter may move the focus from a field to a widget: one that takes
// the focus by Tab and is shown and enabled, and not a part of the field
// itself (the line edit inside a combo box or a date box), nor another
// button of the field's own group. A group's buttons give up the Tab stop
// to the one chosen last, so any of them leads into its group.
bool canTakeFocusFrom(const QWidget* field, const QWidget* widget, const QList<QAbstractButton*>& ownGroup)
{
    if (!isShownAndEnabled(widget) || field->isAncestorOf(widget) || ownGroup.contains(widget))
        return false;
    if (widget->focusPolicy() & Qt::TabFocus)
        return true;
    return widget->focusPolicy() != Qt::NoFocus && exclusiveGroupOf(widget).size() > 1;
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
        const QList<QAbstractButton*> ownGroup = exclusiveGroupOf(widget);
        if (QWidget* next = widget->nextInFocusChain()) {
            while (next != widget && !canTakeFocusFrom(widget, next, ownGroup))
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

void setGroupEntry(QAbstractButton* entry)
{
    for (QAbstractButton* member : exclusiveGroupOf(entry))
        member->setProperty(kEntryProperty, QVariant::fromValue<QObject*>(entry));
}

QWidget* focusTargetFor(QWidget* field)
{
    const QList<QAbstractButton*> members = exclusiveGroupOf(field);
    if (members.size() < 2)
        return field;
    // Only a live member of the group may be named: the property holds a
    // plain pointer.
    const QObject* named = field->property(kEntryProperty).value<QObject*>();
    for (QAbstractButton* member : members)
        if (member == named && isShownAndEnabled(member))
            return member;
    for (QAbstractButton* member : members)
        if (isShownAndEnabled(member))
            return member;
    return field;
}

void moveFocusTo(QWidget* field)
{
    if (field)
        focusTargetFor(field)->setFocus(Qt::TabFocusReason);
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
