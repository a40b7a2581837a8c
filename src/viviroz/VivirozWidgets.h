#pragma once
#include <QString>

#include <functional>

class QAbstractButton;
class QEvent;
class QLabel;
class QObject;
class QLayout;
class QWidget;

// Small helpers the sealant window and its tabs share.
namespace VivirozWidgets {

// A focus-out that counts as leaving the box: not one caused by a message
// box or another window taking activation, nor by a popup.
bool isLeaving(const QEvent* event);
// The button whose mouse press took the focus from a box, as the box's
// focus-out tells it; null when the box was left otherwise.
QAbstractButton* pressedButton(const QEvent* focusOut);
// Runs `show` at once, or, when `pressed` is a button the mouse is pressing,
// once that button has had its release and so its click: a message shown
// in between would take the release, and the click would be lost. Nothing
// runs once `context` is gone.
void afterPress(QAbstractButton* pressed, QObject* context, std::function<void()> show);

// Empties a masked ID or phone box and puts its mask back.
void clearMaskBox(QWidget* box, const QString& mask);

// The grid cell of a tooth on a chart drawn as the dentist faces the child.
int chartColumn(int tooth);
// The grid row of a tooth on the plan and services charts: upper
// permanent, upper primary, lower primary, lower permanent.
int chartRow(int tooth);

void setBackground(QWidget* box, int red, int green, int blue);

// A wrapped label laid out as wide as `width` at least, its height that of
// its lines at that width. A label whose height follows its width makes the
// whole window's height follow its width, and a window in the work area
// then grows past it, with scroll bars, when the label shows.
void wrapAtWidth(QLabel* label, int width);

// Buttons that share one place on the window: `shown` is shown and `other`
// hidden, so that the button the user cannot see takes no Tab stop.
void showInPlaceOf(QWidget* shown, QWidget* other);

} // namespace VivirozWidgets
