/*
 * Builds the date text of an export from the export date and today, and appends the cleaned period
 * number to make a record's stamp.
 */
#include "exchange/ExportStamp.h"

#include "exchange/DFile.h"

namespace exchange {
namespace {

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString exportDateText(ExportDateRule rule, const QDate& exportDate, const QDate& today)
{
    switch (rule) {
    // Export date 20 November 2024: today 7 March 2025 gives 20240307, today 5 December 2024 gives
    // 20241105.
    case ExportDateRule::D1:
        return QString::number(exportDate.year())
            + (today.month() < 10 ? two(today.month()) : two(exportDate.month())) + two(today.day());
    case ExportDateRule::Today:
        return QString::number(today.year()) + two(today.month()) + two(today.day());
    case ExportDateRule::ExportDateYearAndDay:
        break;
    }
    // The same export date with today 7 March 2025 gives 20240320.
    return QString::number(exportDate.year()) + two(today.month()) + two(exportDate.day());
}

QString periodStamp(const QString& dateText, const QString& period)
{
    return dateText + valueText(period, FieldKind::Value, false);
}

} // namespace exchange
