#include "platform/BuddhistDateEdit.h"

#include "platform/ThaiDate.h"

#include <QRegularExpression>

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
