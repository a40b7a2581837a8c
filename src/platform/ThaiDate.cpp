/*
 * Converts dates to Buddhist-era text and back by adding or subtracting kEraOffset, while the
 * storage functions stay with Gregorian ISO text. Failure travels in the value: an invalid date
 * prints as an empty string, and text that cannot be read comes back as an invalid date, so
 * callers test the result.
 */
#include "platform/ThaiDate.h"

#include <QRegularExpression>

namespace ThaiDate {

QString shortDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year() + kEraOffset);
}

QString shortDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    const QTime t = value.time();
    if (t == QTime(0, 0, 0))
        return shortDate(value.date());
    return shortDate(value.date()) + QLatin1Char(' ') + t.toString(QStringLiteral("H:mm:ss"));
}

const QStringList& monthNames()
{
    static const QStringList names = {
        QStringLiteral("มกราคม"), QStringLiteral("กุมภาพันธ์"), QStringLiteral("มีนาคม"),
        QStringLiteral("เมษายน"), QStringLiteral("พฤษภาคม"), QStringLiteral("มิถุนายน"),
        QStringLiteral("กรกฎาคม"), QStringLiteral("สิงหาคม"), QStringLiteral("กันยายน"),
        QStringLiteral("ตุลาคม"), QStringLiteral("พฤศจิกายน"), QStringLiteral("ธันวาคม")};
    return names;
}

QString longDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    // The validity check above keeps month() within 1 to 12, so the index stays within 0 to 11;
    // May is index 4.
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(monthNames().at(date.month() - 1)).arg(date.year() + kEraOffset);
}

QDateTime parseShortDateTime(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    // The era is taken off before the date is checked, so leap years are judged by the Gregorian
    // year: 29/2/2555 is 29 February 2012 and passes, 29/2/2554 falls in 2011 and fails.
    const QDate d(m.captured(3).toInt() - kEraOffset, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return {};
    QTime t(0, 0, 0);
    if (m.capturedLength(4) > 0) {
        // Missing seconds count as 0. A time such as 25:00 fits the pattern but makes the whole
        // value invalid, not just its time.
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.capturedLength(6) ? m.captured(6).toInt() : 0);
        if (!t.isValid())
            return {};
    }
    return QDateTime(d, t);
}

QDate parseShortDate(const QString& text)
{
    const QDateTime dt = parseShortDateTime(text);
    return dt.isValid() ? dt.date() : QDate();
}

QString stamp(const QDateTime& value, const QString& pattern, bool buddhistYear)
{
    // Qt formats the year itself; substitute the era year first, quoted so
    // that the digits are not read as pattern letters.
    QString p = pattern;
    if (buddhistYear) {
        const QString year = QString::number(value.date().year() + kEraOffset);
        // For a date in 2011, "_yyyyMMdd" becomes "_'2554'MMdd".
        p.replace(QStringLiteral("yyyy"), QStringLiteral("'") + year + QStringLiteral("'"));
    }
    return value.toString(p);
}

QString toStorage(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString toStorage(const QDateTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QDateTime fromStorage(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime();
    if (stored.typeId() == QMetaType::QDate)
        return QDateTime(stored.toDate(), QTime(0, 0));
    const QString s = stored.toString().trimmed();
    if (s.isEmpty())
        return {};
    // The form toStorage() writes is tried first, then general ISO text. As a last resort the
    // first ten characters are read as a date alone, so a readable date with an unreadable time
    // gives midnight of that day.
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

} // namespace ThaiDate
