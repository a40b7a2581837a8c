/*
 * Sends each character as a key click of its own, its route chosen by its code.
 */
#include "TypeText.h"

#include <QTest>

void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // A Thai letter such as U+0E01 (3585) takes the second branch and travels as the event's
        // text.
        if (c.unicode() < 128)
            QTest::keyClicks(widget, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
