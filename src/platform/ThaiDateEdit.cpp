/*
 * Replaces the text side of QDateEdit with ThaiDate's parsing and printing, while the value held
 * stays Gregorian.
 */
#include "platform/ThaiDateEdit.h"

#include "platform/ThaiDate.h"

#include <QRegularExpression>

ThaiDateEdit::ThaiDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("d/M/yyyy"));
    setCalendarPopup(true);
    // Era years run 543 above the Gregorian ones the edit keeps.
    setDateRange(QDate(1900, 1, 1), QDate(2400, 12, 31));
}

QString ThaiDateEdit::textFromDateTime(const QDateTime& value) const
{
    return ThaiDate::shortDate(value.date());
}

QDateTime ThaiDateEdit::dateTimeFromText(const QString& text) const
{
    const QDate d = ThaiDate::parseShortDate(text);
    // Text that does not parse yields the date already held, so unfinished typing never produces
    // an invalid value.
    return QDateTime(d.isValid() ? d : date(), QTime(0, 0));
}

QValidator::State ThaiDateEdit::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    if (ThaiDate::parseShortDate(input).isValid())
        return QValidator::Acceptable;
    // Checks shape alone: "4/5/25" and even "45/13/2554" remain Intermediate, "4-5" is Invalid.
    static const QRegularExpression partial(QStringLiteral(R"(^\d{0,2}(/\d{0,2}(/\d{0,4})?)?$)"));
    return partial.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}
