#include "exchange/ExportDays.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

#include <QStringList>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace exchange {

namespace {

struct DayTable {
    QString connection;
    QString table;
};

std::optional<DayTable> dayTable(const QString& mode, bool elderlyInsertTable)
{
    if (mode == QLatin1String("1"))
        return DayTable{SystemConfigConnection, QStringLiteral("GeneralHistory")};
    if (mode == QLatin1String("2"))
        return DayTable{SystemConfigConnection, QStringLiteral("VivirozHistory")};
    if (mode == QLatin1String("3"))
        return DayTable{SystemControlConnection, QStringLiteral("GeneralHistory")};
    if (mode == QLatin1String("4") && elderlyInsertTable)
        return DayTable{SystemControlConnection, QStringLiteral("GeneralHistoryInsert")};
    return std::nullopt;
}

// The distinct days of the first column, ascending; a stored value that is
// no day is left out.
QVector<QDate> distinctDays(const QString& connection, const QString& sql)
{
    QSqlQuery q = Db::exec(Db::connection(connection), sql);
    QVector<QDate> days;
    while (q.next()) {
        const QDateTime day = ThaiDate::fromStorage(q.value(0));
        // One entry per day, also where stored values differ in a time.
        if (day.isValid() && (days.isEmpty() || days.last() != day.date()))
            days.append(day.date());
    }
    return days;
}

// The distinct days of a date column in the rows of the table that
// `condition` keeps; nullopt without a table.
std::optional<QVector<QDate>> daysOf(const std::optional<DayTable>& source, const QString& column,
                                     const QString& condition)
{
    if (!source)
        return std::nullopt;
    return distinctDays(source->connection, QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %1 ORDER BY %1")
                                                .arg(column, source->table, condition));
}

} // namespace

std::optional<QVector<QDate>> exportDays(const QString& mode)
{
    return daysOf(dayTable(mode, true), QStringLiteral("ExportDate"), QStringLiteral("ExportFlag <> 0"));
}

std::optional<QVector<QDate>> nationalExportDays(const QString& mode)
{
    // A correction's "0" counts as well: only an empty or Null mark is left out.
    return daysOf(dayTable(mode, false), QStringLiteral("EditDate"),
                  QStringLiteral("FlagEdit <> '' AND FlagDelete = '1'"));
}

QDate parseLongDate(const QString& text)
{
    const QStringList parts = text.simplified().split(QLatin1Char(' '));
    if (parts.size() != 3)
        return {};
    bool dayOk = false;
    bool yearOk = false;
    const int day = parts.at(0).toInt(&dayOk);
    const int year = parts.at(2).toInt(&yearOk);
    const int month = ThaiDate::monthNames().indexOf(parts.at(1)) + 1;
    if (!dayOk || !yearOk || month < 1)
        return {};
    return QDate(year - ThaiDate::kEraOffset, month, day);
}

} // namespace exchange
