#pragma once

#include <initializer_list>

class QWidget;

// Enter in an input field moves the focus to the next field of the window,
// as every window of the program does.
void enterMovesFocus(QWidget* field);

// Moves the focus to a field as the Tab key does: a box's text is selected
// (a date box's first part), so that what is typed next replaces it. Every
// rule that moves the focus on by Enter, or by a typed code, goes through
// here.
void moveFocusTo(QWidget* field);

// Tab goes through the fields in this order.
void setTabChain(std::initializer_list<QWidget*> fields);
