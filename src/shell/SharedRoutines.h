#pragma once
#include <QRect>
#include <QString>
#include <QVariant>

class QWidget;

// The routines every window shares.

// Moves a window to the middle of where it is shown: a window inside the
// main window's work area to the middle of that area, a dialog or other
// free-standing window to the middle of its screen. Called before the
// window is shown, it centres it again when it first appears.
void CenterForm(QWidget* window);

// A window's frame moved, and made smaller where it must, so that it lies
// inside the room: nothing of it off the screen's free area.
QRect fitInside(const QRect& frame, const QRect& room);

// Keeps a free-standing window, frame and title bar included, inside the
// free area of its screen.
void keepInsideScreen(QWidget* window);

// Closes a window, with its frame when it stands in the work area.
void unloadWindow(QWidget* window);

// Additive cipher with a repeating upper-cased key over code-page-874 bytes:
// character i (from 1) is shifted by key character (i mod L) + 1.
QString EncryptText(const QString& text, const QString& key);
QString DecryptText(const QString& text, const QString& key);

// The key the users' passwords are enciphered with.
QString passwordKey();

// Every occurrence replaced, case-sensitively. An empty search text, or a
// replacement that holds the search text, would never end: the source is
// returned unchanged then.
QString ReplaceAll(const QString& source, const QString& search, const QString& replacement);

// Whether a 13-digit citizen ID is valid: not a placeholder, a right check
// digit, or listed in Accpid. Every failure is False.
bool CheckPID(const QString& id);

// Removes every CR LF from the caller's text itself and returns it without
// tabs as well. A lone CR or LF stays.
QString RemoveLineBreaks(QString& text);

// The empty text for Null, the value as text otherwise.
QString NullToEmpty(const QVariant& value);
