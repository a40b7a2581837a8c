/*
 * Supplies what is shown before a send to the national level: pending rows counted per unit, and
 * two review grids, over GeneralHistory and ToothExamination. Both grids take their condition and
 * bound values from nationalSelection and load through selectedRows. The unit list counts with
 * pendingByCup instead, which tests the marks but no programme year, so its figures can exceed the
 * rows a grid shows. The code only reads the database.
 */
#include "exchange/NationalExportList.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/StoredMarks.h"

#include <QHash>
#include <QSet>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace exchange {
namespace {

// The outer parentheses hold the ORs together once AND conditions are joined on; without them a
// Null mark would select a row whatever its FlagDelete or year.
const QString kNotSent = QStringLiteral("(FlagEdit = '' OR FlagEdit IS NULL OR FlagEdit = %1)")
                             .arg(StoredMarks::sql(StoredMarks::FlagEdit::pending()));

// Pending rows per unit code of one table, one grouped pass over it. The
// table is read in its own order: walking a unit-code index instead would
// fetch a province's year of rows one by one, out of order (three times
// slower).
QHash<QString, qint64> pendingByCup(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT Cup_Code, count(*) FROM %1 NOT INDEXED WHERE FlagDelete = '1' "
                                              "AND %2 GROUP BY Cup_Code")
                                   .arg(table, kNotSent));
    QHash<QString, qint64> counts;
    while (q.next()) {
        // Groups whose codes differ only in case are added up: "ab1" with 3 rows and "AB1" with 2
        // give 5 under "AB1". Rows without a code belong to no unit.
        if (!q.value(0).isNull())
            counts[q.value(0).toString().toUpper()] += q.value(1).toLongLong();
    }
    return counts;
}

// The selected rows of a table for a review grid, keyed by PID, in table
// order.
ReviewKeys selectedRows(const QString& connection, const QString& table, const NationalSelection& selection,
                        const QStringList& columns)
{
    // The values stay bound, so params must follow the order of the ? marks in the condition.
    return ReviewKeys::load(connection,
                            QStringLiteral("SELECT rowid, PID FROM %1 WHERE %2 ORDER BY rowid").arg(table, selection.where),
                            selection.params, table, QStringLiteral("PID"), columns);
}

QString longDateCell(const QVariant& stored)
{
    const QDateTime day = ThaiDate::fromStorage(stored);
    // A value that gives no valid day is shown as stored, so it stays visible in the grid.
    return day.isValid() ? ThaiDate::longDate(day.date()) : stored.toString();
}

} // namespace

NationalSelection nationalSelection(const QString& programmeYear, const std::optional<QDate>& chosenDate)
{
    // A chosen day selects by EditDate without testing FlagEdit, so rows already marked as sent
    // are found again.
    if (chosenDate)
        return {QStringLiteral("FlagDelete = '1' AND EditDate = ? AND years = ?"),
                {ThaiDate::toStorage(*chosenDate), programmeYear}};
    return {kNotSent + QStringLiteral(" AND FlagDelete = '1' AND years = ?"), {programmeYear}};
}

QVector<CupPendingCount> cupPendingCounts(const QSqlDatabase& db)
{
    // Counted once up front, so the loop below needs only lookups, not three queries per unit.
    const auto general = pendingByCup(db, QStringLiteral("GeneralHistory"));
    const auto tooth = pendingByCup(db, QStringLiteral("ToothExamination"));
    const auto viviroz = pendingByCup(db, QStringLiteral("VivirozHistory"));

    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT Cup_Name, Cup_Code FROM CupDetail WHERE Province_Code IN "
                                              "(SELECT Province_Code FROM InitialSetup) ORDER BY rowid"));
    QVector<CupPendingCount> out;
    QSet<QPair<QString, QString>> seen;
    while (q.next()) {
        const QString code = q.value(1).toString().toUpper();
        // One line per unit name and code, as a grouped list would give.
        const QPair<QString, QString> unit{q.value(0).isNull() ? QStringLiteral("\x01") : q.value(0).toString(), code};
        if (seen.contains(unit))
            continue;
        seen.insert(unit);
        CupPendingCount row;
        row.cupName = q.value(0).toString();
        // A Null code reads as empty text and would otherwise pick up the count of rows whose code
        // is empty; it keeps the zeros.
        if (!q.value(1).isNull()) {
            row.generalHistory = general.value(code);
            row.toothExamination = tooth.value(code);
            row.viviroz = viviroz.value(code);
        }
        out.append(row);
    }
    return out;
}

ReviewKeys pendingPupils(const QString& connection, const QString& programmeYear,
                         const std::optional<QDate>& chosenDate)
{
    // The brackets make SQLite read [16] as a column name, not the number 16.
    return selectedRows(connection, QStringLiteral("GeneralHistory"), nationalSelection(programmeYear, chosenDate),
                        {QStringLiteral("PID"), QStringLiteral("ExamDate"), QStringLiteral("PatientName"),
                         QStringLiteral("School"), QStringLiteral("[16]"), QStringLiteral("[26]"),
                         QStringLiteral("[36]"), QStringLiteral("[46]")});
}

// Same order as the fields pendingPupils loads; change both together.
QList<ReviewColumn> pendingPupilColumns()
{
    return {
        {QStringLiteral("PID"), 1500, {}},
        {QStringLiteral("วันที่ตรวจ"), 1600, longDateCell},
        {QStringLiteral("ชื่อนักเรียน"), 1400, {}},
        {QStringLiteral("โรงเรียน"), 1600, {}},
        {QStringLiteral("#16"), 500, {}},
        {QStringLiteral("#26"), 500, {}},
        {QStringLiteral("#36"), 500, {}},
        {QStringLiteral("#46"), 500, {}},
    };
}

ReviewKeys checkExaminations(const QString& connection, const QString& programmeYear)
{
    // Without a chosen day this list holds only rows still pending.
    return selectedRows(connection, QStringLiteral("ToothExamination"), nationalSelection(programmeYear, std::nullopt),
                        {QStringLiteral("PID"), QStringLiteral("ExamDate"), QStringLiteral("[16]"),
                         QStringLiteral("[26]"), QStringLiteral("[36]"), QStringLiteral("[46]")});
}

// Same order as the fields checkExaminations loads.
QList<ReviewColumn> checkExaminationColumns()
{
    return {
        {QStringLiteral("PID"), 1500, {}},
        {QStringLiteral("วันที่ตรวจ"), 1400, longDateCell},
        {QStringLiteral("#16"), 700, {}},
        {QStringLiteral("#26"), 700, {}},
        {QStringLiteral("#36"), 700, {}},
        {QStringLiteral("#46"), 700, {}},
    };
}

} // namespace exchange
