#include "platform/BuddhistDateEdit.h"

#include "platform/ThaiDate.h"

#include <QKeyEvent>

BuddhistDateEdit::BuddhistDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("d/M/yyyy"));
    // The text carries the era year; the smallest date must still have a
    // four-digit year after the shift.
    setMinimumDate(QDate(1753, 1, 1));
    setMaximumDate(QDate(9999 - ThaiDate::kEraOffset, 12, 31));
}

QString BuddhistDateEdit::shiftYear(const QString& text, int offset)
{
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return text;
    const QString year = text.mid(slash + 1);
    if (year.size() != 4)
        return text;
    for (QChar c : year)
        if (!c.isDigit())
            return text;
    const int shifted = year.toInt() + offset;
    if (shifted < 1000 || shifted > 9999)
        return text;
    return text.left(slash + 1) + QString::number(shifted);
}

QValidator::State BuddhistDateEdit::validate(QString& input, int& pos) const
{
    QString gregorian = shiftYear(input, -ThaiDate::kEraOffset);
    const QString before = gregorian;
    const QValidator::State state = QDateEdit::validate(gregorian, pos);
    if (gregorian != before)
        input = shiftYear(gregorian, ThaiDate::kEraOffset);
    return state;
}

void BuddhistDateEdit::fixup(QString& input) const
{
    QString gregorian = shiftYear(input, -ThaiDate::kEraOffset);
    QDateEdit::fixup(gregorian);
    input = shiftYear(gregorian, ThaiDate::kEraOffset);
}

QString BuddhistDateEdit::textFromDateTime(const QDateTime& dateTime) const
{
    return shiftYear(QDateEdit::textFromDateTime(dateTime), ThaiDate::kEraOffset);
}

QDateTime BuddhistDateEdit::dateTimeFromText(const QString& text) const
{
    return QDateEdit::dateTimeFromText(shiftYear(text, -ThaiDate::kEraOffset));
}

void BuddhistDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool slash = event->text() == QLatin1String("/");
    if (slash && m_movedOn) {
        m_movedOn = false;
        event->accept();
        return;
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    m_movedOn = !slash && !event->text().isEmpty() && event->text().at(0).isDigit() && currentSection() != before;
}
