#include "platform/BuddhistDateEdit.h"

#include "platform/ThaiDate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

BuddhistDateEdit::BuddhistDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    // Same section layout as the text below, so that stepping by section works.
    setDisplayFormat(QStringLiteral("d/M/yyyy"));
}

QString BuddhistDateEdit::textFromDateTime(const QDateTime& dateTime) const
{
    return ThaiDate::shortDate(dateTime.date());
}

QDateTime BuddhistDateEdit::dateTimeFromText(const QString& text) const
{
    const QDate d = ThaiDate::parseShortDate(text);
    return QDateTime(d.isValid() ? d : date(), QTime(0, 0));
}

QValidator::State BuddhistDateEdit::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    const QDate d = ThaiDate::parseShortDate(input);
    if (d.isValid())
        return (d >= minimumDate() && d <= maximumDate()) ? QValidator::Acceptable : QValidator::Intermediate;
    static const QRegularExpression partial(QStringLiteral(R"(^[0-9]{0,2}(/[0-9]{0,2}(/[0-9]{0,4})?)?$)"));
    return partial.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

void BuddhistDateEdit::fixup(QString& input) const
{
    if (!ThaiDate::parseShortDate(input).isValid())
        input = textFromDateTime(dateTime());
}

void BuddhistDateEdit::keyPressEvent(QKeyEvent* event)
{
    // Typed text is edited as plain text and read back whole: the section
    // editing of QDateEdit would take the era year for a Gregorian one.
    const QString text = event->text();
    const bool typing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
        || (!text.isEmpty() && text.at(0).isPrint());
    if (typing) {
        // Unseen by QDateEdit, which would put its own sections back.
        const QSignalBlocker quiet(lineEdit());
        QApplication::sendEvent(lineEdit(), event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commitText();
    QDateEdit::keyPressEvent(event);
}

void BuddhistDateEdit::focusOutEvent(QFocusEvent* event)
{
    commitText();
    QDateEdit::focusOutEvent(event);
}

void BuddhistDateEdit::commitText()
{
    const QDate d = ThaiDate::parseShortDate(lineEdit()->text());
    if (d.isValid() && d >= minimumDate() && d <= maximumDate())
        setDate(d);
    lineEdit()->setText(textFromDateTime(dateTime()));
}
