/*
 * Sorts key presses by their key code and text, and can pass one on to a line edit.
 */
#include "shell/KeyKinds.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace KeyKinds {

bool isEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

bool isTyped(const QKeyEvent* e)
{
    const QString t = e->text();
    return !t.isEmpty() && (t.at(0).isPrint() || e->key() == Qt::Key_Backspace);
}

bool typesCharacter(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

bool isDigitOrBackspace(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Backspace)
        return true;
    const QString t = e->text();
    // Western digits alone pass; a Thai digit does not.
    return t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
}

void typeOver(QLineEdit* box, QKeyEvent* e)
{
    // With everything selected, the key replaces the whole text. Calling event() directly bypasses
    // the box's event filters.
    box->selectAll();
    box->event(e);
}

} // namespace KeyKinds
