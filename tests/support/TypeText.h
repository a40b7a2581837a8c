#pragma once
#include <QString>

class QWidget;

// Types text into a widget key by key, Thai included (QTest::keyClicks
// handles only ASCII).
void typeText(QWidget* widget, const QString& text);
