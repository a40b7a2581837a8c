#pragma once
#include <QList>
#include <QString>

class QWidget;

// The keyboard-layout request a box makes on focus. Linux offers no
// per-window layout switch to an application, so the request is recorded
// (tests check it) and otherwise does nothing.
namespace KeyboardLayout {

constexpr int Thai = 1054;
constexpr int English = 1033;

struct Request {
    QString window;   // objectName of the window that holds the box
    QString box;      // objectName of the box
    int language = 0;
};

void request(QWidget* box, int language);
const QList<Request>& requests();
void clearRequests();

} // namespace KeyboardLayout

// The name the windows call it by when a box gets the focus.
inline void SwitchInputLanguage(QWidget* box, int language)
{
    KeyboardLayout::request(box, language);
}
