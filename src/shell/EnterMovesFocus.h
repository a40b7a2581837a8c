#pragma once

#include <initializer_list>

class QAbstractButton;
class QWidget;

// Enter in an input field moves the focus to the next field of the window,
// as every window of the program does; on a button so watched, Enter moves
// on too rather than pressing it.
void enterMovesFocus(QWidget* field);

// Moves the focus to a field as the Tab key does: a box's text is selected
// (a date box's first part), so that what is typed next replaces it. Every
// rule that moves the focus on by Enter, or by a typed code, goes through
// here. A move into an exclusive group of option buttons lands on the
// group's entry button, whichever button was chosen last.
void moveFocusTo(QWidget* field);

// Names the button that a move into its exclusive group lands on; a group
// without one is entered at its first button. Tab and Shift+Tab into the
// group land there too while none of its buttons is chosen.
void setGroupEntry(QAbstractButton* entry);

// The button a move to a member of an exclusive group lands on; any other
// widget is itself.
QWidget* focusTargetFor(QWidget* field);

// Tab goes through the fields in this order.
void setTabChain(std::initializer_list<QWidget*> fields);
