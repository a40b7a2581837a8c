#pragma once
// The keyboard as the user drives it, for the windows' tests.
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace Keyboard {

// One key as the keyboard sends it: the press to the focused box, the
// release to whichever box has the focus by then.
inline void key(Qt::Key code, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), code, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), code, text, modifiers);
}

inline void type(const QString& text)
{
    for (QChar ch : text) {
        Qt::Key code = Qt::Key_unknown;
        if (ch.isDigit())
            code = Qt::Key(Qt::Key_0 + (ch.unicode() - '0'));
        else if (ch.unicode() < 128 && ch.isLetter())
            code = Qt::Key(Qt::Key_A + (ch.toUpper().unicode() - 'A'));
        else if (ch == QLatin1Char(' '))
            code = Qt::Key_Space;
        else if (ch == QLatin1Char('/'))
            code = Qt::Key_Slash;
        key(code, QString(ch));
    }
}

inline void enter()
{
    key(Qt::Key_Return, QStringLiteral("\r"));
}

inline void tab()
{
    key(Qt::Key_Tab, QStringLiteral("\t"));
}

inline QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

} // namespace Keyboard
