#include "review/ReportingPeriod.h"

#include "platform/Database.h"

namespace review {

namespace {

qint64 count(const QSqlDatabase& db, const QString& sql)
{
    return Db::scalar(db, sql).value_or(QVariant(0)).toLongLong();
}

} // namespace

bool ReportingPeriod::exists(const QSqlDatabase& db, const QString& month, const QString& year)
{
    return Db::exists(db, QStringLiteral("SELECT 1 FROM ProjectSummary WHERE Month = ? AND Year = ?"), {month, year});
}

ReportingPeriod::Totals ReportingPeriod::openCounts(const QSqlDatabase& db)
{
    Totals t;
    t.primary1 = count(db, QStringLiteral("SELECT count(*) FROM GeneralHistory WHERE ReportDate IS NULL AND SchoolClass = '1'"));
    t.primary3 = count(db, QStringLiteral("SELECT count(*) FROM GeneralHistory WHERE ReportDate IS NULL AND SchoolClass = '3'"));
    t.viviroz = count(db, QStringLiteral("SELECT count(*) FROM VivirozHistory WHERE ReportDate IS NULL"));
    return t;
}

ReportingPeriod::Totals ReportingPeriod::close(const QSqlDatabase& db, const QString& month, const QString& year,
                                               const QDate& today)
{
    Db::Transaction tx(db);
    const Totals t = openCounts(db);
    const QVariantList totals{t.primary1, t.primary3, t.viviroz};
    if (exists(db, month, year))
        Db::exec(db, QStringLiteral("UPDATE ProjectSummary SET TotalPrimary1 = ?, TotalPrimary3 = ?, TotalViviroz = ? "
                                    "WHERE Month = ? AND Year = ?"),
                 totals + QVariantList{month, year});
    else
        Db::exec(db, QStringLiteral("INSERT INTO ProjectSummary (Month, Year, TotalPrimary1, TotalPrimary3, TotalViviroz) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                 QVariantList{month, year} + totals);
    const QString day = today.toString(Qt::ISODate);
    for (const char* table : {"GeneralHistory", "ToothExamination", "VivirozHistory"})
        Db::exec(db, QStringLiteral("UPDATE %1 SET ReportFlag = '1', ReportDate = ? WHERE ReportDate IS NULL")
                         .arg(QLatin1String(table)),
                 {day});
    tx.commit();
    return t;
}

} // namespace review
