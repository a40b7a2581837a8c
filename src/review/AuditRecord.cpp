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

const QString kRowColumns =
    QStringLiteral("SELECT ID, Cup_Code, PID, ToothNumber, Result, month_Random, year_Random FROM AuditSummary ");

AuditRow rowOf(const QSqlRecord& r)
{
    AuditRow row;
    row.id = r.value(0).toLongLong();
    row.cupCode = r.value(1).toString();
    row.pid = r.value(2).toString();
    row.toothNumber = r.value(3).toString();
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
    return Db::scalar(db, sql, params).value_or(QVariant(0)).toLongLong();
}

// Counts a unit's month and stores its passes in the header; the caller
// holds the transaction.
AuditCounts recount(const QSqlDatabase& db, const QString& cupCode, const QString& month, const QString& year)
{
    const QVariantList params{cupCode, month, year};
    AuditCounts counts;
    counts.sample = countOf(
        db, QStringLiteral("SELECT count(*) FROM AuditSummary WHERE Cup_Code = ? AND month_Random = ? AND year_Random = ?"),
        params);
    counts.passed = countOf(db,
                            QStringLiteral("SELECT count(*) FROM AuditSummary WHERE Cup_Code = ? AND month_Random = ? "
                                           "AND year_Random = ? AND Result = '1'"),
                            params);
    Db::exec(db,
             QStringLiteral("UPDATE AuditCheck SET TotalPass = ? WHERE Cup_Code = ? AND Month_Audit = ? AND Year_Audit = ?"),
             {counts.passed, cupCode, month, year});
    return counts;
}

} // namespace

QList<AuditRow> sampleRows(const DrawKey& key)
{
    QList<AuditRow> out;
    const QList<QSqlRecord> found =
        Db::rows(mainDb(), kRowColumns + QStringLiteral("WHERE Cup_Code = ? AND month_Random = ? AND year_Random = ? ORDER BY ID"),
                 {key.cupCode, key.monthText(), key.yearText()});
    for (const QSqlRecord& r : found)
        out.append(rowOf(r));
    return out;
}

std::optional<AuditHeader> auditHeader(const DrawKey& key)
{
    const QList<QSqlRecord> found =
        Db::rows(mainDb(),
                 QStringLiteral("SELECT TotalCase, TotalPass FROM AuditCheck WHERE Cup_Code = ? AND Month_Audit = ? "
                                "AND Year_Audit = ? ORDER BY rowid LIMIT 1"),
                 {key.cupCode, key.monthText(), key.yearText()});
    if (found.isEmpty())
        return std::nullopt;
    return AuditHeader{found.first().value(0), found.first().value(1)};
}

std::optional<AuditRow> auditRow(qint64 id)
{
    return firstRow(kRowColumns + QStringLiteral("WHERE ID = ?"), {id});
}

std::optional<AuditRow> lookUpTooth(const QString& cupCode, const QString& pidDigits, const QString& tooth)
{
    return firstRow(kRowColumns + QStringLiteral("WHERE ToothNumber = ? AND PID = ? AND Cup_Code = ? ORDER BY ID LIMIT 1"),
                    {tooth, pidDigits, cupCode});
}

bool saveResult(qint64 id, bool passed, const QDate& auditDate)
{
    const QSqlDatabase db = mainDb();
    Db::Transaction transaction(db);
    const QList<QSqlRecord> found = Db::rows(
        db, QStringLiteral("SELECT Cup_Code, month_Random, year_Random FROM AuditSummary WHERE ID = ?"), {id});
    if (found.isEmpty())
        return false;
    Db::exec(db, QStringLiteral("UPDATE AuditSummary SET Result = ?, AuditDate = ? WHERE ID = ?"),
             {passed ? QStringLiteral("1") : QStringLiteral("0"), ThaiDate::toStorage(auditDate), id});
    // The written row's own month: a look-up may have found a tooth drawn in
    // another month than the one the lists show.
    const QSqlRecord& r = found.first();
    recount(db, r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    transaction.commit();
    return true;
}

AuditCounts recountMonth(const DrawKey& key)
{
    const QSqlDatabase db = mainDb();
    Db::Transaction transaction(db);
    const AuditCounts counts = recount(db, key.cupCode, key.monthText(), key.yearText());
    transaction.commit();
    return counts;
}

QString passPercent(qint64 passed, qint64 sample, const QString& pattern)
{
    if (sample == 0)
        return {};
    return NumberFormat::format(double(passed) * 100.0 / double(sample), pattern);
}

} // namespace review
