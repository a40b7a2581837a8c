#pragma once

class QKeyEvent;
class QLineEdit;

// What a key press does to a text box, as the windows' keyboard rules ask.
namespace KeyKinds {

bool isEnter(const QKeyEvent* e);
// A key that puts a character into a box, Backspace included.
bool isTyped(const QKeyEvent* e);
// A key that types a character, as opposed to one that moves the caret,
// selects or is a modifier on its own.
bool typesCharacter(const QKeyEvent* e);
bool isDigitOrBackspace(const QKeyEvent* e);

// A one-code box: the typed character replaces the box's code wherever the
// caret stands.
void typeOver(QLineEdit* box, QKeyEvent* e);

} // namespace KeyKinds
