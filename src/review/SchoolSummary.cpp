#include "review/SchoolSummary.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "shell/ProgramState.h"

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace review {

QList<SchoolRow> schoolSummary(const QString& cupCode, const QString& projectYear)
{
    // The schools and grade counts come from the unit's general histories
    // of the year. A pupil sealed in the year counts once per school his
    // histories of the unit name, and each of his sealed teeth once, however
    // many histories (grades, years) he has there.
    static const QString sql = QStringLiteral(
        "SELECT s.School, s.p1, s.p3, s.p6, t.t1, t.t2 FROM "
        "(SELECT IFNULL(School, '') AS School, SUM(SchoolClass = '1') AS p1, SUM(SchoolClass = '3') AS p3, "
        "SUM(SchoolClass = '6') AS p6 FROM GeneralHistory WHERE Cup_Code = ? AND years = ? AND FlagDelete = '1' "
        "GROUP BY IFNULL(School, '')) s "
        "LEFT JOIN (SELECT School, COUNT(*) AS t1, SUM(n) AS t2 FROM "
        "(SELECT DISTINCT IFNULL(g.School, '') AS School, g.PID, v.n FROM GeneralHistory g "
        "JOIN (SELECT PatientPID, COUNT(*) AS n FROM VivirozHistory WHERE years = ? AND Cup_Code = ? AND FlagDelete = '1' "
        "GROUP BY PatientPID) v ON v.PatientPID = g.PID WHERE g.Cup_Code = ? AND g.FlagDelete = '1') "
        "GROUP BY School) t ON t.School = s.School "
        "ORDER BY s.School COLLATE THAI");
    QList<SchoolRow> result;
    const auto rows = Db::rows(Db::connection(SystemConfigConnection), sql,
                               {cupCode, projectYear, projectYear, cupCode, cupCode});
    for (const QSqlRecord& r : rows)
        result.append(SchoolRow{r.value(0).toString(), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5)});
    return result;
}

QStringList schoolCells(const SchoolRow& row)
{
    const auto count = [](const QVariant& v) {
        return v.isNull() || v.toLongLong() == 0 ? QStringLiteral("0")
                                                  : NumberFormat::format(v.toDouble(), QStringLiteral("###,###"));
    };
    return {row.school, count(row.p1), count(row.p3), count(row.p6), count(row.t1), count(row.t2)};
}

} // namespace review
