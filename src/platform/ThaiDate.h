#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Dates the way Thai regional settings showed them, whatever the machine's
// locale: Buddhist-era years (Gregorian + 543), day before month.
namespace ThaiDate {

constexpr int kEraOffset = 543;

// "4/5/2554"
QString shortDate(const QDate& date);
// "2/5/2554 10:15:30"; a time of exactly 00:00:00 prints no time.
QString shortDateTime(const QDateTime& value);
// "4 พฤษภาคม 2554"
QString longDate(const QDate& date);
// The twelve Thai month names, January first.
const QStringList& monthNames();

// Parses "d/M/yyyy" with a Buddhist-era year (an optional "H:mm[:ss]" after a
// blank). Returns an invalid value on anything else.
QDate parseShortDate(const QString& text);
QDateTime parseShortDateTime(const QString& text);

// A pattern spelled out for a file name or stamp ("_yyyyMMdd_HHmm"), with the
// year in the Buddhist era when buddhistYear is true.
QString stamp(const QDateTime& value, const QString& pattern, bool buddhistYear);

// Storage form of dates in the databases: ISO text, Gregorian.
QString toStorage(const QDate& date);
QString toStorage(const QDateTime& value);
// Reads a stored date or date-time; an empty or unreadable value is invalid.
QDateTime fromStorage(const QVariant& stored);

} // namespace ThaiDate
