/*
 * Builds the parts of an export layout: fields that pair a column with a FieldKind, a file kind
 * with its header and trailer wording, and the date text a caller passes on to periodStamp.
 */
#include "exchange/FileLayout.h"

namespace exchange {
namespace {

QString two(int n)
{
    // Pads but never cuts: 7 gives "07", 12 stays "12".
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

} // namespace

FieldDef valueField(const char* column)
{
    // Each byte becomes one character, so a column name outside Latin-1 would come out garbled.
    return {QString::fromLatin1(column), FieldKind::Value};
}

FieldDef dateField(const char* column)
{
    return {QString::fromLatin1(column), FieldKind::Date};
}

FieldDef yesNoField(const char* column)
{
    return {QString::fromLatin1(column), FieldKind::YesNo};
}

FileKind fileKind(const QString& prefix, const char* suffix, const char* tag, const QString& trailerWords,
                  QVector<FieldDef> fields)
{
    FileKind k;
    k.prefix = prefix;
    k.suffix = QString::fromLatin1(suffix);
    // A copy: a caller that changes suffix later must change headerKind too.
    k.headerKind = k.suffix;
    k.headerTag = QString::fromLatin1(tag);
    k.trailerWords = trailerWords;
    k.trailerUnit = QStringLiteral(" ราย");
    k.fields = std::move(fields);
    return k;
}

// For export date 2024-12-31 and today 2025-01-05, D1 gives "20240105", Today "20250105" and
// ExportDateYearAndDay "20240131".
QString exportDateText(ExportDateRule rule, const QDate& exportDate, const QDate& today)
{
    switch (rule) {
    case ExportDateRule::D1:
        return QString::number(exportDate.year())
            + (today.month() < 10 ? two(today.month()) : two(exportDate.month())) + two(today.day());
    case ExportDateRule::Today:
        return QString::number(today.year()) + two(today.month()) + two(today.day());
    case ExportDateRule::ExportDateYearAndDay:
        break;
    }
    return QString::number(exportDate.year()) + two(today.month()) + two(exportDate.day());
}

QString periodStamp(const QString& dateText, const QString& period)
{
    return dateText + valueText(period, FieldKind::Value, false);
}

} // namespace exchange
