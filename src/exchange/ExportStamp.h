#pragma once
#include <QDate>
#include <QString>

// The export date text that export file names and record stamps carry.
namespace exchange {

// Which days make up a file's export date text: four-digit year, two-digit
// month and day, as its name and every ExportStamp carry it.
enum class ExportDateRule {
    D1,                   // the export date's year, today's day; the month
                          // today's from January to September, else the
                          // export date's
    Today,                // today
    ExportDateYearAndDay, // the export date's year and day, today's month
};
QString exportDateText(ExportDateRule rule, const QDate& exportDate, const QDate& today);

// A record's ExportStamp: the date text, then the period number as typed,
// cleaned like any value so that it cannot split the record.
QString periodStamp(const QString& dateText, const QString& period);

} // namespace exchange
