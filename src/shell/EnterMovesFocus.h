#pragma once

class QWidget;

// Enter in an input field moves the focus to the next field of the window,
// as every window of the program does.
void enterMovesFocus(QWidget* field);
