/*
 * Reads the pupils a school export lists, books period numbers in MaxNumber and sets a programme
 * year's export marks back to 0. ExportFlag links the first and the last: a live row is pending
 * while its flag is 0, so a reset brings the year's live rows back into the pending list. The
 * period counter is independent of both. Database errors are not caught here and reach the caller.
 */
#include "exchange/ExportList.h"

#include "exchange/DFile.h"
#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/SharedRoutines.h"

#include <cmath>
#include <limits>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace exchange {

QVector<QStringList> pendingGeneralHistory(const QSqlDatabase& db, const QString& programmeYear,
                                           const std::optional<QDate>& chosenDate)
{
    // The brackets make [16] a column name; SQLite would read a bare 16 as the number. The order
    // here fixes each value's place in the list row.
    const QString columns = QStringLiteral("PID, ExamDate, PatientName, School, [16], [26], [36], [46], "
                                           "[17], [27], [37], [47]");
    // With a chosen day ExportFlag is not asked, so rows already sent that day are listed again.
    // Without one the flag must be 0, and a Null flag does not match.
    QSqlQuery q = chosenDate
        ? Db::exec(db,
                   QStringLiteral("SELECT %1 FROM GeneralHistory WHERE FlagDelete = '1' AND ExportDate = ? "
                                  "AND years = ? ORDER BY rowid")
                       .arg(columns),
                   {ThaiDate::toStorage(*chosenDate), programmeYear})
        : Db::exec(db,
                   QStringLiteral("SELECT %1 FROM GeneralHistory WHERE ExportFlag = 0 AND FlagDelete = '1' "
                                  "AND years = ? ORDER BY rowid")
                       .arg(columns),
                   {programmeYear});
    QVector<QStringList> out;
    while (q.next()) {
        QStringList row;
        row.reserve(12);
        row << NullToEmpty(q.value(0));
        const QDateTime exam = ThaiDate::fromStorage(q.value(1));
        // A stored exam date that cannot be read is shown as it stands rather than lost.
        row << (exam.isValid() ? ThaiDate::longDate(exam.date()) : NullToEmpty(q.value(1)));
        row << NullToEmpty(q.value(2)) << NullToEmpty(q.value(3));
        for (int i = 4; i < 12; ++i)
            row << NullToEmpty(q.value(i));
        out.append(row);
    }
    return out;
}

QString PeriodCounter::bookNext(const QSqlDatabase& db, const QDate& today, const QString& counterColumn,
                                const QString& dateColumn)
{
    const QString fillIn = QStringLiteral("\r\nกรุณากรอกงวดที่ส่งรายงานเอง");
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT rowid, %1 FROM MaxNumber ORDER BY rowid LIMIT 1").arg(counterColumn));
    if (!q.next())
        throw ExportError(QStringLiteral("ไม่พบเลขงวดล่าสุดในตาราง MaxNumber") + fillIn);
    const QVariant rowid = q.value(0);
    const QVariant stored = q.value(1);
    q.finish();

    bool ok = false;
    // Null leaves ok false, so it is refused below like any text that is no number, in spite of
    // the 0.0. "12.0" passes as 12, while "12.5" fails the floor test.
    const double value = stored.isNull() ? 0.0 : stored.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value != std::floor(value))
        throw ExportError(QStringLiteral("เลขงวดล่าสุดในตาราง MaxNumber ไม่ใช่ตัวเลข (%1)")
                              .arg(stored.isNull() ? QStringLiteral("ว่าง") : stored.toString())
                          + fillIn);
    // The counter is kept in 16 bits: its successor must still fit.
    if (value < std::numeric_limits<qint16>::min() || value >= std::numeric_limits<qint16>::max())
        throw ExportError(QStringLiteral("เลขงวดล่าสุดในตาราง MaxNumber (%1) เกินค่าที่ระบบรองรับแล้ว")
                              .arg(stored.toString())
                          + fillIn);

    // The cast is exact after the checks above: a stored 32766 gives 32767, and 32767 itself was
    // refused.
    const QString next = QString::number(static_cast<int>(value) + 1);
    // The rowid confines the update to the row that was read, should the table hold more than one.
    Db::exec(db, QStringLiteral("UPDATE MaxNumber SET %1 = ?, %2 = ? WHERE rowid = ?").arg(counterColumn, dateColumn),
             {next.toInt(), ThaiDate::toStorage(today), rowid});
    return next;
}

void resetSchoolExportMarks(const QSqlDatabase& db, const QString& programmeYear)
{
    // ExportDate is left alone, yet exportDays passes over the rows reset here, because it asks
    // for ExportFlag <> 0.
    Db::Transaction tx(db);
    for (const char* table : {"GeneralHistory", "ToothExamination", "VivirozHistory", "Filling_History"})
        Db::exec(db, QStringLiteral("UPDATE %1 SET ExportFlag = 0 WHERE years = ?").arg(QLatin1String(table)),
                 {programmeYear});
    tx.commit();
}

} // namespace exchange
