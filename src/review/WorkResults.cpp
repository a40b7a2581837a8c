/*
 * Counts work per person with one grouped SELECT over GeneralHistory for examiners and one over
 * VivirozHistory for dentists. Each statement is built in a single place, together with its bound
 * values and report name; the counting functions run it at once, while the print functions return
 * it unrun. Counts and prints therefore share filter, grouping and order, and a change to either
 * query reaches both.
 */
#include "review/WorkResults.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace review {

namespace {

// Goes with yearParam: both test the same emptiness, so the marker and its value come or go
// together. With 2560 the condition gains one ? and the parameter list one value; with an empty
// year neither does.
QString yearCondition(const QString& projectYear)
{
    return projectYear.isEmpty() ? QString() : QStringLiteral(" AND years = ?");
}

QVariantList yearParam(const QString& projectYear)
{
    return projectYear.isEmpty() ? QVariantList{} : QVariantList{projectYear};
}

PrintQuery examinerQuery(const Period& period, const QString& projectYear)
{
    // The markers are positional: the period's stand before the year's in the WHERE clause, so the
    // parameters are joined in that order.
    return {QStringLiteral("Operate1"),
            QStringLiteral("SELECT Exam_Fname, Exam_Lname, COUNT(*) AS Total FROM GeneralHistory "
                           "WHERE %1 AND FlagDelete = '1'%2 GROUP BY Exam_Fname, Exam_Lname "
                           "ORDER BY COUNT(*) DESC, Exam_Fname COLLATE THAI, Exam_Lname COLLATE THAI")
                .arg(period.condition(QStringLiteral("ExamDate")), yearCondition(projectYear)),
            period.params() + yearParam(projectYear)};
}

PrintQuery dentistQuery(const Period& period, const QString& projectYear)
{
    return {QStringLiteral("Operate2"),
            QStringLiteral("SELECT DentistName, COUNT(*) AS Total FROM VivirozHistory "
                           "WHERE %1 AND FlagDelete = '1'%2 GROUP BY DentistName "
                           "ORDER BY COUNT(*) DESC, DentistName COLLATE THAI")
                .arg(period.condition(QStringLiteral("VivirozDate")), yearCondition(projectYear)),
            period.params() + yearParam(projectYear)};
}

} // namespace

QList<WorkCount> examinerCounts(const Period& period, const QString& projectYear)
{
    const PrintQuery q = examinerQuery(period, projectYear);
    QList<WorkCount> counts;
    for (const QSqlRecord& r : Db::rows(Db::connection(SystemConfigConnection), q.sql, q.params))
        counts.append({r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString(), r.value(2).toLongLong()});
    return counts;
}

QList<WorkCount> dentistCounts(const Period& period, const QString& projectYear)
{
    const PrintQuery q = dentistQuery(period, projectYear);
    QList<WorkCount> counts;
    for (const QSqlRecord& r : Db::rows(Db::connection(SystemConfigConnection), q.sql, q.params))
        counts.append({r.value(0).toString(), r.value(1).toLongLong()});
    return counts;
}

PrintQuery examinerPrint(const Period& period, const QString& projectYear)
{
    return examinerQuery(period, projectYear);
}

PrintQuery dentistPrint(const Period& period, const QString& projectYear)
{
    return dentistQuery(period, projectYear);
}

} // namespace review
