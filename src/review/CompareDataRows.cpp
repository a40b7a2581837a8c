/*
 * Lists provinces and their units, reads a unit's general histories and tooth examinations, and
 * names the rows of one side that the other side lacks. Both sides are read by one shared query
 * that differs only in its table. The comparison works on the lists in memory, so calling it twice
 * with the arguments swapped gives both directions.
 */
#include "review/CompareDataRows.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

#include <QSet>

namespace review {
namespace {

// The table name is put into the text because SQL cannot bind it as a parameter; the callers here
// pass fixed names, while the unit code is bound.
QList<ComparedRow> rowsToCompare(const char* table, const QString& cupCode)
{
    // "<> 2" leaves out a row without a flag, as intended.
    const QString sql =
        QStringLiteral("SELECT PID, ExamDate FROM %1 WHERE Cup_Code = ? AND ExportFlag <> 2 ORDER BY rowid")
            .arg(QLatin1String(table));
    QSqlQuery q = Db::exec(Db::connection(SystemConfigConnection), sql, {cupCode});
    QList<ComparedRow> rows;
    while (q.next())
        rows.append(ComparedRow{q.value(0).toString(), q.value(1)});
    return rows;
}

} // namespace

QStringList comparedProvinces()
{
    // THAI is not one of SQLite's built-in collations, so the statement works only on a connection
    // where it has been registered.
    QSqlQuery q = Db::exec(Db::connection(SystemConfigConnection),
                           QStringLiteral("SELECT Province_Name FROM CupDetail GROUP BY Province_Name "
                                          "ORDER BY Province_Name COLLATE THAI"));
    QStringList names;
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

QList<ProvinceUnit> comparedUnits(const QString& provinceName)
{
    QSqlQuery q = Db::exec(Db::connection(SystemConfigConnection),
                           QStringLiteral("SELECT Cup_Code, Cup_Name FROM CupDetail WHERE Province_Name = ? ORDER BY rowid"),
                           {provinceName});
    QList<ProvinceUnit> units;
    while (q.next())
        units.append(ProvinceUnit{q.value(0).toString(), q.value(1).toString()});
    return units;
}

QList<ComparedRow> generalHistoriesToCompare(const QString& cupCode)
{
    return rowsToCompare("GeneralHistory", cupCode);
}

QList<ComparedRow> examinationsToCompare(const QString& cupCode)
{
    return rowsToCompare("ToothExamination", cupCode);
}

QStringList unmatchedEntries(const QList<ComparedRow>& rows, const QList<ComparedRow>& others)
{
    // A set makes each lookup independent of the other side's length and folds its repeated PIDs
    // into one.
    QSet<QString> otherIds;
    otherIds.reserve(others.size());
    for (const ComparedRow& row : others)
        otherIds.insert(row.pid);
    QStringList entries;
    for (const ComparedRow& row : rows) {
        if (otherIds.contains(row.pid))
            continue;
        const QDateTime date = ThaiDate::fromStorage(row.examDate);
        // The number comes from the entries kept so far, not from the row's position: with rows A,
        // B, C and B matched, the entries start "1.A " and "2.C ". A PID repeated in the rows gets
        // an entry each time, and an invalid date leaves the text after the space empty.
        entries.append(QString::number(entries.size() + 1) + QLatin1Char('.') + row.pid + QLatin1Char(' ')
                       + (date.isValid() ? ThaiDate::shortDateTime(date) : QString()));
    }
    return entries;
}

} // namespace review
