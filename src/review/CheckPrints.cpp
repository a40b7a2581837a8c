#include "review/CheckPrints.h"

#include "platform/Database.h"
#include "platform/report/Report.h"
#include "review/KeyedPrintRows.h"
#include "shell/ProgramState.h"
#include "platform/SqliteNative.h"
#include "shell/ReportFiles.h"

#include <QHash>

#include <algorithm>
#include <vector>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace review {

namespace {

// The columns each layout prints; the queries fetch these alone.
QString generalColumns()
{
    return QStringLiteral("PID, PatientName, School, SchoolClass, ExamDate, [16], [26], [36], [46], [17], [27], "
                          "[37], [47], Cup_Code");
}

QString toothColumns(const QString& table)
{
    QStringList columns;
    for (const char* name : {"PID", "ExamDate", "Cup_Code"})
        columns << table + QLatin1String(name);
    for (const int tooth : {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                            38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48})
        columns << QStringLiteral("%1[%2]").arg(table).arg(tooth);
    return columns.join(QStringLiteral(", "));
}

// The sealed tooth with its pupil's name, school and class.
QString sealantColumns()
{
    return QStringLiteral("v.PatientPID, g.PatientName, g.School, g.SchoolClass, v.ToothNumber, v.VivirozDate, "
                          "v.VivirozHistory, v.DentistName, v.ClinicName, v.Cup_Code");
}

QString schoolOrder(const ClassAndOrder& choice)
{
    return choice.bySchool ? QStringLiteral("School") : QString();
}

// A print read a page at a time: `from` is the query after its select list
// (FROM ... ORDER BY ...), `keys` the rowids that find a row again, in the
// order rowSql binds them.
PrintQuery keyedPrint(const QString& report, const QString& columns, const QString& from, const QVariantList& params,
                      const QString& thaiOrder, const QString& keys, const QString& rowSql)
{
    PrintQuery print{report, QStringLiteral("SELECT %1 %2").arg(columns, from), params, thaiOrder};
    // The Thai order column is named as the select list names it: the only
    // one is School, of the one table or of g.
    const QString thaiColumn = thaiOrder.isEmpty() ? QString()
        : keys.startsWith(QLatin1String("g.")) ? QStringLiteral(", g.") + thaiOrder
                                               : QStringLiteral(", ") + thaiOrder;
    print.keySql = QStringLiteral("SELECT %1%2 %3").arg(keys, thaiColumn, from);
    print.orderedSql = QStringLiteral("SELECT %1%2, %3 %4").arg(keys, thaiColumn, columns, from);
    print.keyCount = int(keys.count(QLatin1Char(',')) + 1);
    print.rowSql = rowSql;
    const QString unsorted = from.left(from.lastIndexOf(QLatin1String(" ORDER BY ")));
    print.scanSql = QStringLiteral("SELECT %1, %2 %3").arg(keys, columns, unsorted);
    return print;
}

QString generalRow()
{
    return QStringLiteral("SELECT %1 FROM GeneralHistory WHERE rowid = ?").arg(generalColumns());
}

// A row of `table` (aliased) with the general history g found with it; g's
// rowid is Null where none was.
QString joinedRow(const QString& columns, const QString& table)
{
    return QStringLiteral("SELECT %1 FROM %2 LEFT JOIN GeneralHistory g ON g.rowid = ? WHERE %3.rowid = ?")
        .arg(columns, table, table.section(QLatin1Char(' '), 1, 1));
}

// Puts the rows in Thai order of one column, keeping the query's order
// among equal values (no value first, as the database sorts it). Each
// distinct name is compared once, instead of a collation call per
// comparison of a year's rows.
void sortByThaiName(Rpt::Report& report, const QString& field)
{
    const int column = int(report.fields().indexOf(field));
    if (column < 0)
        return;
    const QList<QVariantList>& rows = report.rows();
    QHash<QString, int> rankOf;
    QStringList names;
    for (const QVariantList& row : rows) {
        const QVariant& v = row.at(column);
        if (!v.isNull() && !rankOf.contains(v.toString())) {
            rankOf.insert(v.toString(), 0);
            names << v.toString();
        }
    }
    std::sort(names.begin(), names.end(), thaiNameBefore);
    for (int i = 0; i < names.size(); ++i)
        rankOf[names.at(i)] = i;
    std::vector<int> rank(size_t(rows.size()));
    std::vector<int> order(size_t(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QVariant& v = rows.at(r).at(column);
        rank[size_t(r)] = v.isNull() ? -1 : rankOf.value(v.toString());
        order[size_t(r)] = r;
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rank[size_t(a)] < rank[size_t(b)]; });
    QList<QVariantList> sorted;
    sorted.reserve(rows.size());
    for (const int r : order)
        sorted.append(rows.at(r));
    report.setRows(report.fields(), sorted);
}

QString classCondition(const ClassAndOrder& choice, const QString& column)
{
    return choice.schoolClass.isEmpty() ? QString() : QStringLiteral(" AND %1 = ?").arg(column);
}

QVariantList classParam(const ClassAndOrder& choice)
{
    return choice.schoolClass.isEmpty() ? QVariantList{} : QVariantList{choice.schoolClass};
}

PrintQuery unitGeneral(const Period& period, const ClassAndOrder& choice, const QString& projectYear)
{
    // By school: schools in Thai order (see fillReport); a single month's
    // list stops there, a range's goes on by citizen ID.
    const QString order = choice.bySchool && !period.range ? QStringLiteral("rowid") : QStringLiteral("PID, rowid");
    return keyedPrint(QStringLiteral("General"), generalColumns(),
                      QStringLiteral("FROM GeneralHistory WHERE FlagDelete = '1'%1 AND years = ? AND %2 ORDER BY %3")
                          .arg(classCondition(choice, QStringLiteral("SchoolClass")),
                               period.condition(QStringLiteral("ExamDate")), order),
                      classParam(choice) + QVariantList{projectYear} + period.params(), schoolOrder(choice),
                      QStringLiteral("rowid"), generalRow());
}

PrintQuery unitToothExam(const Period& period, const ClassAndOrder& choice, const QString& projectYear)
{
    // The pupil's general history decides the period, class and year; the
    // examinations of that pupil are listed whatever their own date.
    // The pupil's school comes along for the order by school.
    const QString columns = toothColumns(QStringLiteral("t.")) + (choice.bySchool ? QStringLiteral(", g.School")
                                                                                   : QString());
    return keyedPrint(QStringLiteral("ToothExam"), columns,
                      QStringLiteral("FROM GeneralHistory g INNER JOIN ToothExamination t ON g.PID = t.PID "
                                     "WHERE g.FlagDelete = '1' AND %1%2 AND g.years = ? ORDER BY g.PID, t.rowid, g.rowid")
                          .arg(period.condition(QStringLiteral("g.ExamDate")),
                               classCondition(choice, QStringLiteral("g.SchoolClass"))),
                      period.params() + classParam(choice) + QVariantList{projectYear}, schoolOrder(choice),
                      QStringLiteral("g.rowid, t.rowid"), joinedRow(columns, QStringLiteral("ToothExamination t")));
}

PrintQuery unitSealant(const Period& period, const ClassAndOrder& choice, const QString& projectYear)
{
    // A tooth is listed once per general history of its pupil in the
    // programme year; only the tooth row's own deletion mark counts.
    // The general histories are read in file order and each pupil's teeth
    // found by the pupil's ID: through the year's index instead, a year's
    // rows would be fetched one by one, several times slower.
    const QString where = QStringLiteral("WHERE v.FlagDelete = '1'%1 AND g.years = ? AND %2")
                              .arg(classCondition(choice, QStringLiteral("g.SchoolClass")),
                                   period.condition(QStringLiteral("v.VivirozDate")));
    const QString orderColumns = QStringLiteral("v.PatientPID, v.rowid, g.rowid");
    const QString order = QStringLiteral(" ORDER BY ") + orderColumns;
    const QVariantList params = classParam(choice) + QVariantList{projectYear} + period.params();
    const QString from =
        QStringLiteral("FROM GeneralHistory g NOT INDEXED CROSS JOIN VivirozHistory v ON v.PatientPID = g.PID ") + where;
    PrintQuery print = keyedPrint(QStringLiteral("Viviroz"), sealantColumns(), from + order, params, schoolOrder(choice),
                                  QStringLiteral("g.rowid, v.rowid"),
                                  joinedRow(sealantColumns(), QStringLiteral("VivirozHistory v")));
    // The whole print's keys are sorted in memory, the citizen ID compared
    // without case as the database compares it.
    print.unsortedKeySql = QStringLiteral("SELECT g.rowid, v.rowid%1, %2 ")
                               .arg(choice.bySchool ? QStringLiteral(", g.School") : QString(), orderColumns)
        + from;
    print.sortOrder = {ReviewOrder::Text, ReviewOrder::Integer, ReviewOrder::Integer};
    // The preview's first page comes from the first rows, which a whole
    // year's sort would keep waiting: by ID the teeth are read in the
    // order of the pupils' index, each pupil's few rows sorted alone; by
    // school one school after another in Thai order, through the index of
    // the schools' names, each school's rows sorted alone. A tooth's
    // deletion mark and day come from the index of the pupils' teeth: its
    // row is read only when the page shows it.
    if (choice.bySchool) {
        const QString name = QString::number(params.size() + 1);
        print.streamSql = QStringLiteral("SELECT g.rowid, v.rowid FROM GeneralHistory g INDEXED BY GeneralHistory_SchoolName "
                                         "CROSS JOIN VivirozHistory v INDEXED BY VivirozHistory_PatientPID_Dated "
                                         "ON v.PatientPID = g.PID ")
            + where + QStringLiteral(" AND g.School IS ?%1 AND g.School IS ?%1 COLLATE BINARY").arg(name) + order;
        // Each text once, by its own letters, as the Thai order tells them.
        print.namesSql = QStringLiteral("SELECT DISTINCT School COLLATE BINARY FROM GeneralHistory");
    } else {
        print.streamSql = QStringLiteral("SELECT g.rowid, v.rowid FROM VivirozHistory v INDEXED BY VivirozHistory_PatientPID_Dated "
                                         "CROSS JOIN GeneralHistory g INDEXED BY GeneralHistory_PID_ExamDate_Unit ON v.PatientPID = g.PID ")
            + where + order;
    }
    return print;
}

} // namespace

PrintQuery unitCheckPrint(CheckPrint print, const Period& period, const ClassAndOrder& choice,
                          const QString& projectYear)
{
    switch (print) {
    case CheckPrint::General:
        return unitGeneral(period, choice, projectYear);
    case CheckPrint::ToothExam:
        return unitToothExam(period, choice, projectYear);
    case CheckPrint::Sealant:
        break;
    }
    return unitSealant(period, choice, projectYear);
}

PrintQuery officeCheckPrint(CheckPrint print, const QString& cupCode, const Period& period,
                            const QString& projectYear)
{
    // A month: newest first; a range: by citizen ID.
    switch (print) {
    case CheckPrint::General:
        return keyedPrint(QStringLiteral("General"), generalColumns(),
                          QStringLiteral("FROM GeneralHistory WHERE Cup_Code = ? AND FlagDelete = '1' AND %1 "
                                         "AND years = ? ORDER BY %2")
                              .arg(period.condition(QStringLiteral("ExamDate")),
                                   period.range ? QStringLiteral("PID, rowid") : QStringLiteral("ExamDate DESC, rowid")),
                          QVariantList{cupCode} + period.params() + QVariantList{projectYear}, QString(),
                          QStringLiteral("rowid"), generalRow());
    case CheckPrint::ToothExam:
        return keyedPrint(QStringLiteral("ToothExam"), toothColumns(QString()),
                          QStringLiteral("FROM ToothExamination WHERE Cup_Code = ? AND FlagDelete = '1' AND %1 "
                                         "ORDER BY %2")
                              .arg(period.condition(QStringLiteral("ExamDate")),
                                   period.range ? QStringLiteral("PID, rowid") : QStringLiteral("ExamDate DESC, rowid")),
                          QVariantList{cupCode} + period.params(), QString(), QStringLiteral("rowid"),
                          QStringLiteral("SELECT %1 FROM ToothExamination WHERE rowid = ?").arg(toothColumns(QString())));
    case CheckPrint::Sealant:
        break;
    }
    // The pupil's name, school and class come from its first live general
    // history, if any; the list is the unit's sealed teeth alone.
    return keyedPrint(QStringLiteral("Viviroz"), sealantColumns(),
                      QStringLiteral("FROM VivirozHistory v LEFT JOIN GeneralHistory g ON g.rowid = "
                                     "(SELECT MIN(rowid) FROM GeneralHistory WHERE PID = v.PatientPID AND FlagDelete = '1') "
                                     "WHERE v.Cup_Code = ? AND v.FlagDelete = '1' AND %1 AND v.years = ? ORDER BY %2")
                          .arg(period.condition(QStringLiteral("v.VivirozDate")),
                               period.range ? QStringLiteral("v.PatientPID, v.rowid")
                                            : QStringLiteral("v.VivirozDate DESC, v.rowid")),
                      QVariantList{cupCode} + period.params() + QVariantList{projectYear}, QString(),
                      QStringLiteral("g.rowid, v.rowid"), joinedRow(sealantColumns(), QStringLiteral("VivirozHistory v")));
}

std::shared_ptr<Rpt::Report> fillReport(const PrintQuery& print)
{
    std::shared_ptr<Rpt::Report> report = ReportFiles::open(print.report);
    if (print.keyCount > 0) {
        report->setSource(std::make_shared<KeyedPrintRows>(KeyedQuery{SystemConfigConnection, print.params, print.keySql,
                                                                       print.keyCount, !print.thaiOrder.isEmpty(),
                                                                       print.orderedSql, print.rowSql, print.scanSql,
                                                                       print.streamSql, print.namesSql,
                                                                       print.unsortedKeySql, print.sortOrder}));
        return report;
    }
    report->setDataSource(Db::connection(SystemConfigConnection), print.sql, print.params);
    if (!print.thaiOrder.isEmpty())
        sortByThaiName(*report, print.thaiOrder);
    return report;
}

QString caseCaption()
{
    return QStringLiteral("รายละเอียดราย Case");
}

} // namespace review
