/*
 * Reads and updates drawn audit samples in a pair of tables: a summary with one row per drawn
 * tooth and a header with the totals of a unit's month. The table names come from an AuditTables
 * value, so the same queries serve both pairs. Reads go through rowColumns() and rowOf(), which
 * must agree on column order. Saving a result and recounting a month both end in recount(), which
 * derives the header's pass total from the summary rows inside the caller's transaction.
 */
#include "review/AuditRecord.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

#include <QSqlRecord>

namespace review {

namespace {

QSqlDatabase mainDb()
{
    return Db::connection(SystemConfigConnection);
}

// Reads by position, so the indexes follow the SELECT list in rowColumns(); a column added or
// moved there must be changed here too.
AuditRow rowOf(const QSqlRecord& r)
{
    AuditRow row;
    row.id = r.value(0).toLongLong();
    row.cupCode = r.value(1).toString();
    row.pid = r.value(2).toString();
    row.toothNumber = r.value(3).toString();
    // Kept as the raw value, unlike its neighbours, so that a NULL result is not turned into empty
    // text.
    row.result = r.value(4);
    row.month = r.value(5).toString();
    row.year = r.value(6).toString();
    return row;
}

std::optional<AuditRow> firstRow(const QString& sql, const QVariantList& params)
{
    const QList<QSqlRecord> found = Db::rows(mainDb(), sql, params);
    if (found.isEmpty())
        return std::nullopt;
    return rowOf(found.first());
}

qint64 countOf(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    // A scalar query that yields no value counts as 0.
    return Db::scalar(db, sql, params).value_or(QVariant(0)).toLongLong();
}

} // namespace

AuditTables AuditTables::sealedTooth()
{
    return {QStringLiteral("AuditSummary"), QStringLiteral("AuditCheck"), false};
}

// This pair may be absent from a database. The flag makes each public query check for the tables
// first and answer with an empty result, where the other pair is queried without a check.
AuditTables AuditTables::retention()
{
    return {QStringLiteral("AuditSummaryOne"), QStringLiteral("AuditCheckOne"), true};
}

AuditRecords::AuditRecords(AuditTables tables)
    : m_tables(std::move(tables))
{
}

// True when either table is absent, since saving and recounting touch both. Pairs not marked
// mayBeMissing skip the lookup.
bool AuditRecords::missing() const
{
    if (!m_tables.mayBeMissing)
        return false;
    const QSqlDatabase db = mainDb();
    return !Db::tableExists(db, m_tables.summary) || !Db::tableExists(db, m_tables.header);
}

QString AuditRecords::rowColumns() const
{
    // A placeholder cannot stand for a table name, so the name is joined into the text while
    // values stay bound. The trailing space lets callers append their WHERE directly.
    return QStringLiteral("SELECT ID, Cup_Code, PID, ToothNumber, Result, month_Random, year_Random FROM ") + m_tables.summary
        + QLatin1Char(' ');
}

// Counts a unit's month and stores its passes in the header; the caller
// holds the transaction.
AuditCounts AuditRecords::recount(const QSqlDatabase& db, const QString& cupCode, const QString& month,
                                  const QString& year) const
{
    const QVariantList params{cupCode, month, year};
    AuditCounts counts;
    // Counts rows with any result or none, so ungraded teeth belong to the sample too.
    counts.sample = countOf(db,
                            QStringLiteral("SELECT count(*) FROM ") + m_tables.summary
                                + QStringLiteral(" WHERE Cup_Code = ? AND month_Random = ? AND year_Random = ?"),
                            params);
    // Only '1' is a pass: of 10 rows with seven '1', two '0' and one NULL, sample is 10 and passed
    // is 7.
    counts.passed = countOf(db,
                            QStringLiteral("SELECT count(*) FROM ") + m_tables.summary
                                + QStringLiteral(" WHERE Cup_Code = ? AND month_Random = ? AND year_Random = ? "
                                                 "AND Result = '1'"),
                            params);
    // Only TotalPass is written; TotalCase keeps its stored value. Without a header row for the
    // month the update changes nothing, and the counts are still returned.
    Db::exec(db,
             QStringLiteral("UPDATE ") + m_tables.header
                 + QStringLiteral(" SET TotalPass = ? WHERE Cup_Code = ? AND Month_Audit = ? AND Year_Audit = ?"),
             {counts.passed, cupCode, month, year});
    return counts;
}

QList<AuditRow> AuditRecords::sampleRows(const DrawKey& key) const
{
    QList<AuditRow> out;
    if (missing())
        return out;
    const QList<QSqlRecord> found =
        Db::rows(mainDb(),
                 rowColumns() + QStringLiteral("WHERE Cup_Code = ? AND month_Random = ? AND year_Random = ? ORDER BY ID"),
                 {key.cupCode, key.monthText(), key.yearText()});
    for (const QSqlRecord& r : found)
        out.append(rowOf(r));
    return out;
}

// No value means that the month has no header or the tables are absent. Should several headers
// match, the one with the lowest rowid is used.
std::optional<AuditHeader> AuditRecords::auditHeader(const DrawKey& key) const
{
    if (missing())
        return std::nullopt;
    const QList<QSqlRecord> found =
        Db::rows(mainDb(),
                 QStringLiteral("SELECT TotalCase, TotalPass FROM ") + m_tables.header
                     + QStringLiteral(" WHERE Cup_Code = ? AND Month_Audit = ? AND Year_Audit = ? ORDER BY rowid LIMIT 1"),
                 {key.cupCode, key.monthText(), key.yearText()});
    if (found.isEmpty())
        return std::nullopt;
    return AuditHeader{found.first().value(0), found.first().value(1)};
}

std::optional<AuditRow> AuditRecords::auditRow(qint64 id) const
{
    if (missing())
        return std::nullopt;
    return firstRow(rowColumns() + QStringLiteral("WHERE ID = ?"), {id});
}

// The month is not part of the search, so a tooth drawn more than once yields the row with the
// lowest ID, whichever month it belongs to.
std::optional<AuditRow> AuditRecords::lookUpTooth(const QString& cupCode, const QString& pidDigits,
                                                  const QString& tooth) const
{
    if (missing())
        return std::nullopt;
    // The values are bound in the order of the placeholders, which differs from the order of the
    // method's arguments.
    return firstRow(rowColumns() + QStringLiteral("WHERE ToothNumber = ? AND PID = ? AND Cup_Code = ? ORDER BY ID LIMIT 1"),
                    {tooth, pidDigits, cupCode});
}

// False means that nothing was written, because the tables or the row do not exist.
bool AuditRecords::saveResult(qint64 id, bool passed, const QDate& auditDate) const
{
    if (missing())
        return false;
    const QSqlDatabase db = mainDb();
    // Opened before the row is read, so that the result and the header total recounted from it are
    // committed together.
    Db::Transaction transaction(db);
    const QList<QSqlRecord> found = Db::rows(
        db, QStringLiteral("SELECT Cup_Code, month_Random, year_Random FROM ") + m_tables.summary + QStringLiteral(" WHERE ID = ?"),
        {id});
    if (found.isEmpty())
        return false;
    // Must come before recount(), which reads the stored results and would otherwise miss this
    // one.
    Db::exec(db, QStringLiteral("UPDATE ") + m_tables.summary + QStringLiteral(" SET Result = ?, AuditDate = ? WHERE ID = ?"),
             {passed ? QStringLiteral("1") : QStringLiteral("0"), ThaiDate::toStorage(auditDate), id});
    // The written row's own month: a look-up may have found a tooth drawn in
    // another month than the one the lists show.
    const QSqlRecord& r = found.first();
    recount(db, r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    transaction.commit();
    return true;
}

// Brings the stored pass total back in line with the summary rows without changing any result.
AuditCounts AuditRecords::recountMonth(const DrawKey& key) const
{
    if (missing())
        return {};
    const QSqlDatabase db = mainDb();
    Db::Transaction transaction(db);
    const AuditCounts counts = recount(db, key.cupCode, key.monthText(), key.yearText());
    transaction.commit();
    return counts;
}

QString passPercent(qint64 passed, qint64 sample, const QString& pattern)
{
    // An empty sample has no percentage, so the text stays empty and the division by zero is
    // avoided.
    if (sample == 0)
        return {};
    // Converted to double before dividing, so fractions survive: 2 of 3 gives 66.66…, which the
    // pattern then formats.
    return NumberFormat::format(double(passed) * 100.0 / double(sample), pattern);
}

} // namespace review
