#include "review/ReportingPeriod.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "shell/Compensation.h"

#include <QSqlRecord>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace review {

namespace {

qint64 count(const QSqlDatabase& db, const QString& sql)
{
    return Db::scalar(db, sql).value_or(QVariant(0)).toLongLong();
}

// Baht to the satang, as the reports print and total them.
double amountOf(qint64 teeth)
{
    return double(NumberFormat::scaledRound(double(teeth) * Compensation::perSealedTooth, 2)) / 100.0;
}

// The payment of each unit for the sealings this closing is about to stamp:
// a tooth's sealing is paid once, so a re-sealed row ("2") still counts as
// the first sealing it was, while a withdrawn one ("3", or FlagDelete "0")
// is not paid. A second closing of the period adds to the unit's row; a
// child counted by the first closing and sealed again before the second
// counts in both, as a stamped row does not say which period closed it.
void writePayments(const QSqlDatabase& db, const QString& period)
{
    const QList<QSqlRecord> units = Db::rows(
        db, QStringLiteral("SELECT v.Cup_Code, c.Province_Code, c.Province_Name, c.Cup_Name, "
                           "count(DISTINCT v.PatientPID), count(*) "
                           "FROM VivirozHistory v LEFT JOIN CupDetail c ON c.rowid = "
                           "(SELECT rowid FROM CupDetail WHERE Cup_Code = v.Cup_Code ORDER BY rowid LIMIT 1) "
                           "WHERE v.ReportDate IS NULL AND v.FlagDelete = '1' AND v.VivirozHistory <> '3' "
                           "GROUP BY v.Cup_Code ORDER BY v.Cup_Code"));
    for (const QSqlRecord& u : units) {
        const QVariant cup = u.value(0);
        const qint64 pupils = u.value(4).toLongLong();
        const qint64 teeth = u.value(5).toLongLong();
        const auto earlier = Db::rows(db,
                                      QStringLiteral("SELECT rowid, TotalCase, TotalTeeth FROM VivirozPayDetail "
                                                     "WHERE Cup_Code IS ? AND PayPeriod = ? ORDER BY rowid LIMIT 1"),
                                      {cup, period});
        if (earlier.isEmpty()) {
            Db::exec(db,
                     QStringLiteral("INSERT INTO VivirozPayDetail (Province_Code, Province_Name, Cup_Code, Cup_Name, "
                                    "PayPeriod, TotalCase, TotalTeeth, PayRate, PayAmount, PayDate) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)"),
                     {u.value(1), u.value(2), cup, u.value(3), period, pupils, teeth, Compensation::perSealedTooth,
                      amountOf(teeth)});
            continue;
        }
        const QSqlRecord& e = earlier.first();
        const qint64 allTeeth = e.value(2).toLongLong() + teeth;
        Db::exec(db,
                 QStringLiteral("UPDATE VivirozPayDetail SET TotalCase = ?, TotalTeeth = ?, PayRate = ?, PayAmount = ? "
                                "WHERE rowid = ?"),
                 {e.value(1).toLongLong() + pupils, allTeeth, Compensation::perSealedTooth, amountOf(allTeeth),
                  e.value(0)});
    }
}

} // namespace

bool ReportingPeriod::exists(const QSqlDatabase& db, const QString& month, const QString& year)
{
    return Db::exists(db, QStringLiteral("SELECT 1 FROM ProjectSummary WHERE Month = ? AND Year = ?"), {month, year});
}

ReportingPeriod::Totals ReportingPeriod::openCounts(const QSqlDatabase& db)
{
    Totals t;
    t.primary1 = count(db, QStringLiteral("SELECT count(*) FROM GeneralHistory WHERE ReportDate IS NULL AND SchoolClass = '1' "
                                          "AND FlagDelete = '1'"));
    t.primary3 = count(db, QStringLiteral("SELECT count(*) FROM GeneralHistory WHERE ReportDate IS NULL AND SchoolClass = '3' "
                                          "AND FlagDelete = '1'"));
    t.viviroz = count(db, QStringLiteral("SELECT count(*) FROM VivirozHistory WHERE ReportDate IS NULL AND FlagDelete = '1'"));
    return t;
}

QString ReportingPeriod::payPeriod(const QString& month, const QString& year)
{
    return month + QLatin1Char(' ') + year;
}

ReportingPeriod::Closing ReportingPeriod::close(const QSqlDatabase& db, const QString& month, const QString& year,
                                                const QDate& today)
{
    Db::Transaction tx(db);
    Closing closing;
    closing.counted = openCounts(db);
    const Totals& t = closing.counted;
    const auto earlier = Db::rows(db,
                                  QStringLiteral("SELECT rowid, TotalPrimary1, TotalPrimary3, TotalViviroz FROM ProjectSummary "
                                                 "WHERE Month = ? AND Year = ? ORDER BY rowid"),
                                  {month, year});
    if (earlier.isEmpty()) {
        Db::exec(db, QStringLiteral("INSERT INTO ProjectSummary (Month, Year, TotalPrimary1, TotalPrimary3, TotalViviroz) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                 {month, year, t.primary1, t.primary3, t.viviroz});
        closing.stored = t;
    } else {
        // An empty stored total counts as 0; a duplicate row of the period
        // (written by hand) is brought to the same figures.
        const QSqlRecord& e = earlier.first();
        closing.addedToEarlier = true;
        closing.stored = {e.value(1).toLongLong() + t.primary1, e.value(2).toLongLong() + t.primary3,
                          e.value(3).toLongLong() + t.viviroz};
        Db::exec(db, QStringLiteral("UPDATE ProjectSummary SET TotalPrimary1 = ?, TotalPrimary3 = ?, TotalViviroz = ? "
                                    "WHERE Month = ? AND Year = ?"),
                 {closing.stored.primary1, closing.stored.primary3, closing.stored.viviroz, month, year});
    }
    writePayments(db, payPeriod(month, year));
    const QString day = today.toString(Qt::ISODate);
    for (const char* table : {"GeneralHistory", "ToothExamination", "VivirozHistory"})
        Db::exec(db, QStringLiteral("UPDATE %1 SET ReportFlag = '1', ReportDate = ? WHERE ReportDate IS NULL")
                         .arg(QLatin1String(table)),
                 {day});
    tx.commit();
    return closing;
}

QString ReportingPeriod::closedMessage(const QString& month, const QString& year, const Closing& c)
{
    const auto n = [](qint64 v) { return NumberFormat::format(double(v), QStringLiteral("#,##0")); };
    QString text = QStringLiteral("ปิดงวดการออกรายงานเดือน%1 ปี %2 เรียบร้อยแล้ว\r\n"
                                  "ครั้งนี้นับนักเรียน ป.1 และ ป.3 ได้ %3 คน ฟันที่เคลือบหลุมร่องฟัน %4 ซี่")
                       .arg(month, year, n(c.counted.primary1 + c.counted.primary3), n(c.counted.viviroz));
    if (c.addedToEarlier)
        text += QStringLiteral("\r\nรวมกับยอดเดิมของงวดนี้เป็นนักเรียน %1 คน ฟัน %2 ซี่")
                    .arg(n(c.stored.primary1 + c.stored.primary3), n(c.stored.viviroz));
    return text;
}

} // namespace review
