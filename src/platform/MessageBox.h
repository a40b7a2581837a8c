#pragma once
#include <QString>

#include <functional>

class QWidget;

// The program's message box: prompt, button and icon flags, title; it
// answers with a number per button (1 OK, 2 Cancel, 6 Yes, 7 No), which
// windows keep in MsgResult as text and compare with these codes.
namespace Msg {

enum Flags : int {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton1 = 0,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

enum Answer : int {
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
};

// The title used where a box has none of its own.
QString programTitle();

struct Call {
    QString prompt;
    int flags = 0;
    QString title;
};

// Who answers a box. The default shows a real modal QMessageBox; tests
// install a scripted one so that nothing blocks.
using Responder = std::function<int(const Call&)>;
void setResponder(Responder responder);
void resetResponder();

// The window a real box belongs to: the modal window on top when there is
// one (right after another box closed, no window is active yet, and a box
// without an owner would leave the activation, and the keyboard, nowhere),
// else the active window.
QWidget* ownerWindow();

// The answer a real box gives when the user just presses Enter.
int defaultAnswer(int flags);

int box(const QString& prompt, int flags = OKOnly, const QString& title = QString());

} // namespace Msg

// Shorthand for Msg::box with the same arguments.
inline int MsgBox(const QString& prompt, int flags = Msg::OKOnly, const QString& title = QString())
{
    return Msg::box(prompt, flags, title);
}
