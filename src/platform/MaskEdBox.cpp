/*
 * A line edit that keeps its '#' mask beside the input mask Qt gets from it. setMask() sets up
 * both so that each mask character shows as one character, which lets digits() and setMaskText()
 * match text and m_mask by index. The event handlers add the Enter signal and the caret's return
 * to the start.
 */
#include "platform/MaskEdBox.h"

#include <QKeyEvent>

MaskEdBox::MaskEdBox(QWidget* parent)
    : QLineEdit(parent)
{
}

void MaskEdBox::setMask(const QString& mask)
{
    m_mask = mask;
    // Qt's '#' would accept + and -; '9' is a digit that may stay blank.
    QString qtMask;
    // Characters that Qt reads as mask codes are escaped, to show as themselves.
    for (QChar c : mask) {
        if (c == QLatin1Char('#'))
            qtMask += QLatin1Char('9');
        else if (QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\").contains(c))
            qtMask += QLatin1Char('\\') + c;
        else
            qtMask += c;
    }
    setInputMask(qtMask + QStringLiteral("; "));
}

QString MaskEdBox::maskText() const
{
    // text() would leave out the blanks and so shift the positions after them.
    return displayText();
}

void MaskEdBox::setMaskText(const QString& text)
{
    QString digitsOnly;
    for (QChar c : text)
        if (c.isDigit())
            digitsOnly += c;
    // In "#-####" the text "123" becomes "1-23  "; digits beyond the last place are dropped.
    QString out;
    int next = 0;
    for (QChar c : m_mask) {
        if (c == QLatin1Char('#'))
            out += next < digitsOnly.size() ? digitsOnly.at(next++) : QLatin1Char(' ');
        else
            out += c;
    }
    setText(out);
}

QString MaskEdBox::digits() const
{
    QString out;
    const QString t = maskText();
    for (int i = 0; i < t.size() && i < m_mask.size(); ++i)
        if (m_mask.at(i) == QLatin1Char('#') && t.at(i).isDigit())
            out += t.at(i);
    return out;
}

void MaskEdBox::clearDigits()
{
    setMaskText(QString());
}

QString MaskEdBox::citizenIdDigits(const QString& text)
{
    // Positions 1, 3-6, 8-12, 14-15 and 17 (counting from 1).
    static const int positions[] = {1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 14, 15, 17};
    // "1-2345-67890-12-3" gives "1234567890123"; blanks are copied as blanks, and a short text
    // gives fewer characters.
    QString out;
    for (int p : positions)
        if (p - 1 < text.size())
            out += text.at(p - 1);
    return out;
}

void MaskEdBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MaskEdBox::caretToStartWhenEmpty()
{
    // Moving the caret would drop a selection, so a selection stays.
    if (!m_mask.isEmpty() && digits().isEmpty() && !hasSelectedText())
        setCursorPosition(0);
}

void MaskEdBox::mousePressEvent(QMouseEvent* event)
{
    // QLineEdit places the caret at the click, so the correction has to follow it.
    QLineEdit::mousePressEvent(event);
    caretToStartWhenEmpty();
}

void MaskEdBox::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    caretToStartWhenEmpty();
}
