/*
 * Works out which columns an office changed and adds their names to the list already recorded for
 * the row.
 */
#include "shell/OfficeEditMarks.h"

namespace OfficeEditMarks {

namespace {

QString bare(const QString& column)
{
    if (column.startsWith(QLatin1Char('[')) && column.endsWith(QLatin1Char(']')))
        return column.mid(1, column.size() - 2);
    return column;
}

QString asText(const QVariant& value)
{
    return value.isNull() ? QString(QLatin1String("")) : value.toString();
}

} // namespace

QStringList changedColumns(const QSqlRecord& stored, const QStringList& columns, const QVariantList& values)
{
    QStringList changed;
    for (int i = 0; i < columns.size() && i < values.size(); ++i) {
        const QString name = bare(columns[i]);
        // A column the record lacks reads as empty text, so any non-empty new value for it counts
        // as a change.
        if (asText(stored.value(name)) != asText(values[i]))
            changed.append(name);
    }
    return changed;
}

QString mergedFields(const QString& recorded, const QStringList& changed)
{
    // Skipping empty parts keeps an empty record from giving a leading comma. "11C" merged with
    // 11C and 12C gives "11C,12C".
    QStringList fields = recorded.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& column : changed)
        if (!fields.contains(column))
            fields.append(column);
    return fields.join(QLatin1Char(','));
}

} // namespace OfficeEditMarks
