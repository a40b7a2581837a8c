/*
 * Builds the audit summary of one unit from the two tables of an audit family. The monthly headers
 * give a text row per month and the running sums, while the failed and audited counts come from
 * the audit list itself. The two percentages follow last, since they divide by the summed sample.
 * A unit without headers returns early with found false and its texts empty.
 */
#include "review/AuditSummaryFigures.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

#include <QSqlRecord>

namespace review {

namespace {

const QString kPercent = QStringLiteral("#0.0#");
const QString kCount = QStringLiteral("###,###");

// Null becomes an empty cell, while a stored 0 still shows as "0".
QString shown(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

AuditSummaryFigures::AuditSummaryFigures(AuditTables tables)
    : m_tables(std::move(tables))
{
}

AuditSummary AuditSummaryFigures::of(const QString& cupCode) const
{
    AuditSummary out;
    const QSqlDatabase db = Db::connection(SystemConfigConnection);
    // Leaving here keeps the queries below from failing on a table not yet made; one missing table
    // of the two is enough. A family not marked this way skips the test.
    if (m_tables.mayBeMissing
        && (!Db::tableExists(db, m_tables.header) || !Db::tableExists(db, m_tables.summary)))
        return out;
    const QList<QSqlRecord> headers =
        Db::rows(db,
                 QStringLiteral("SELECT Month_Name, Year_Audit, TotalCase, TotalPass FROM ") + m_tables.header
                     + QStringLiteral(" WHERE Cup_Code = ? ORDER BY CAST(Year_Audit AS TEXT), "
                                      "CAST(Month_Audit AS TEXT), rowid"),
                 {cupCode});
    if (headers.isEmpty())
        return out;
    out.found = true;

    qint64 sumCase = 0;
    double sumPass = 0;
    for (const QSqlRecord& h : headers) {
        const QVariant year = h.value(1);
        const QVariant totalCase = h.value(2);
        const QVariant totalPass = h.value(3);
        // Only text that reads as a whole number is moved to the Buddhist era, so 2010 shows as
        // 2553; an empty or odd value stays as stored.
        QString yearText = shown(year);
        bool isNumber = false;
        const int yearNumber = yearText.trimmed().toInt(&isNumber);
        if (isNumber)
            yearText = QString::number(yearNumber + ThaiDate::kEraOffset);
        const qint64 cases = totalCase.isNull() ? 0 : totalCase.toLongLong();
        sumCase += cases;
        QString accuracy;
        // A Null pass figure leaves the accuracy empty and adds nothing to the passes, though the
        // month's cases are already in the sum. With 45 passes of 60 cases the accuracy is 75
        // percent.
        if (!totalPass.isNull()) {
            sumPass += totalPass.toDouble();
            if (cases != 0)
                accuracy = NumberFormat::format(totalPass.toDouble() * 100.0 / double(cases), kPercent);
        }
        out.months.append(QStringList{QString::number(out.months.size() + 1), shown(h.value(0)), yearText,
                                      shown(totalCase), shown(totalPass), accuracy});
    }
    out.totalCase = NumberFormat::format(double(sumCase), kCount);
    out.totalPass = NumberFormat::format(sumPass, kCount);

    const qint64 failed =
        Db::scalar(db,
                   QStringLiteral("SELECT count(*) FROM ") + m_tables.summary
                       + QStringLiteral(" WHERE Cup_Code = ? AND Result = '0'"),
                   {cupCode})
            .value_or(QVariant(0))
            .toLongLong();
    out.noPass = QString::number(failed);
    const qint64 audited =
        Db::scalar(db,
                   QStringLiteral("SELECT count(*) FROM ") + m_tables.summary
                       + QStringLiteral(" WHERE Cup_Code = ? AND Result IS NOT NULL"),
                   {cupCode})
            .value_or(QVariant(0))
            .toLongLong();
    // Without sampled teeth both texts stay empty and nothing is divided by zero. With 200
    // sampled, 150 audited and 120 passed, percent is worked out as 60 and distribute as 75.
    if (sumCase != 0) {
        out.percent = NumberFormat::format(sumPass * 100.0 / double(sumCase), kPercent);
        out.distribute = NumberFormat::format(double(audited) * 100.0 / double(sumCase), kPercent);
    }
    return out;
}

} // namespace review
