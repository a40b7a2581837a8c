#include "exchange/ExportDays.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

#include <QStringList>

namespace exchange {

std::optional<QVector<QDate>> exportDays(const QString& mode)
{
    QString connection;
    QString table;
    if (mode == QLatin1String("1")) {
        connection = SystemConfigConnection;
        table = QStringLiteral("GeneralHistory");
    } else if (mode == QLatin1String("2")) {
        connection = SystemConfigConnection;
        table = QStringLiteral("VivirozHistory");
    } else if (mode == QLatin1String("3")) {
        connection = SystemControlConnection;
        table = QStringLiteral("GeneralHistory");
    } else if (mode == QLatin1String("4")) {
        connection = SystemControlConnection;
        table = QStringLiteral("GeneralHistoryInsert");
    } else {
        return std::nullopt;
    }
    QSqlQuery q = Db::exec(Db::connection(connection),
                           QStringLiteral("SELECT ExportDate FROM %1 WHERE ExportFlag <> 0 GROUP BY ExportDate "
                                          "ORDER BY ExportDate")
                               .arg(table));
    QVector<QDate> days;
    while (q.next()) {
        const QDateTime day = ThaiDate::fromStorage(q.value(0));
        // One entry per day, also where stored values differ in a time.
        if (day.isValid() && (days.isEmpty() || days.last() != day.date()))
            days.append(day.date());
    }
    return days;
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
