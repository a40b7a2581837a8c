#include "shell/EnterMovesFocus.h"

#include "platform/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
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

// Tab into a group with no button chosen lands on its entry button. Qt
// leaves the Tab stop on the button that had the focus last, which after a
// clearing is the button the previous record chose, and a Space there would
// give the new record that choice. The arrow keys still move between the
// group's buttons.
class TabEntryFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            // The widget taking the focus has it already: an arrow key's
            // move to another button of the group is no entry.
            QWidget* next = QApplication::focusWidget();
            if (next && exclusiveGroupOf(static_cast<QWidget*>(watched)).contains(next))
                m_moveInGroup = next;
            return false;
        }
        if (event->type() != QEvent::FocusIn)
            return false;
        const bool inGroup = m_moveInGroup == watched;
        m_moveInGroup = nullptr;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (inGroup || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
            return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        for (QAbstractButton* member : exclusiveGroupOf(button))
            if (member->isChecked())
                return false;
        QWidget* entry = focusTargetFor(button);
        if (entry == button)
            return false;
        entry->setFocus(Qt::TabFocusReason);
        // The button passed over hears nothing of a focus it no longer has:
        // it would take the group's Tab stop from the entry.
        return true;
    }

private:
    QPointer<QObject> m_moveInGroup;
};

} // namespace

void enterMovesFocus(QWidget* field)
{
    static EnterFilter filter;
    field->installEventFilter(&filter);
    // Enter presses a focused button in every window before any filter
    // hears of it: a button walked by Enter moves on instead.
    if (auto* button = qobject_cast<QAbstractButton*>(field))
        Application::letEnterPass(button);
}

void setGroupEntry(QAbstractButton* entry)
{
    static TabEntryFilter tabEntry;
    for (QAbstractButton* member : exclusiveGroupOf(entry)) {
        member->setProperty(kEntryProperty, QVariant::fromValue<QObject*>(entry));
        member->installEventFilter(&tabEntry);
    }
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
