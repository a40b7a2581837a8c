#include "review/CrossCheck.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QSqlError>

namespace review {
namespace {

// One side of the check: rows of `table` of the unit and year whose pupil has
// no row of `other` in the unit. The other table is searched by PID (a unary
// plus keeps its unit off the index, or a large unit's rows would be scanned
// once per row); with `byPid` the rows of `table` are found by PID as well.
QString unmatchedCondition(const char* table, const char* other, bool byPid = false)
{
    return QStringLiteral("%3%1.Cup_Code = ? AND %3%1.years = ? AND NOT EXISTS "
                          "(SELECT 1 FROM %2 AS o WHERE o.PID = %1.PID AND +o.Cup_Code = ?)")
        .arg(QLatin1String(table), QLatin1String(other), byPid ? QStringLiteral("+") : QString());
}

QStringList unmatchedIds(const char* table, const char* other, const QString& cupCode, const QString& projectYear)
{
    const QString sql = QStringLiteral("SELECT PID FROM %1 WHERE ").arg(QLatin1String(table))
                        + unmatchedCondition(table, other) + QStringLiteral(" ORDER BY rowid");
    QSqlQuery q = Db::exec(Db::connection(SystemConfigConnection), sql, {cupCode, projectYear, cupCode});
    QStringList ids;
    while (q.next())
        ids.append(q.value(0).toString());
    return ids;
}

int deleteOnePerId(const QSqlDatabase& db, const char* table, const char* other, const QString& cupCode,
                   const QString& projectYear, const QStringList& ids)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT rowid FROM %1 WHERE PID = ? AND ")
                            .arg(QLatin1String(table))
                        + unmatchedCondition(table, other, true) + QStringLiteral(" ORDER BY rowid LIMIT 1)");
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw Db::Error(QStringLiteral("คำสั่งฐานข้อมูลผิดพลาด: %1").arg(q.lastError().text()));
    int deleted = 0;
    for (const QString& id : ids) {
        q.addBindValue(id);
        q.addBindValue(cupCode);
        q.addBindValue(projectYear);
        q.addBindValue(cupCode);
        if (!q.exec())
            throw Db::Error(QStringLiteral("คำสั่งฐานข้อมูลผิดพลาด: %1").arg(q.lastError().text()));
        deleted += q.numRowsAffected();
    }
    return deleted;
}

} // namespace

QStringList generalHistoryWithoutExamination(const QString& cupCode, const QString& projectYear)
{
    return unmatchedIds("GeneralHistory", "ToothExamination", cupCode, projectYear);
}

QStringList examinationWithoutGeneralHistory(const QString& cupCode, const QString& projectYear)
{
    return unmatchedIds("ToothExamination", "GeneralHistory", cupCode, projectYear);
}

QString crossCheckEntry(int number, const QString& pid)
{
    return QString::number(number) + QLatin1Char('.') + pid;
}

QString idOfEntry(const QString& entry)
{
    const QString trimmed = entry.trimmed();
    const qsizetype stop = trimmed.indexOf(QLatin1Char('.'));
    return stop < 0 ? QString() : trimmed.mid(stop + 1);
}

CrossCheckDeletion deleteUnmatched(const QString& cupCode, const QString& projectYear,
                                   const QStringList& generalHistoryIds, const QStringList& examinationIds)
{
    const QSqlDatabase db = Db::connection(SystemConfigConnection);
    Db::Transaction transaction(db);
    CrossCheckDeletion done;
    done.generalHistories =
        deleteOnePerId(db, "GeneralHistory", "ToothExamination", cupCode, projectYear, generalHistoryIds);
    done.examinations = deleteOnePerId(db, "ToothExamination", "GeneralHistory", cupCode, projectYear, examinationIds);
    transaction.commit();
    return done;
}

} // namespace review
