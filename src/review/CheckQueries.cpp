/*
 * Builds the queries and column layouts behind the check windows' grids, and works out the counts
 * per unit. A grid query selects only keys: a rowid and a citizen ID, together with the table and
 * the columns from which the full rows can be read. The unit queries add their sort values to the
 * select list and describe them in a list of ReviewOrder, while the office queries sort in SQL.
 * Column layouts and select lists are separate functions matched by position, so a change to one
 * needs the same change in the other.
 */
#include "review/CheckQueries.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace review {

namespace {

ReviewColumn plain(const QString& header, int width)
{
    return ReviewColumn{header, width, {}};
}

// The mask is captured by value because the formatter is called after this function has returned.
ReviewColumn citizenId(const QString& header, const QString& mask)
{
    return ReviewColumn{header, 1800, [mask](const QVariant& v) { return NumberFormat::digitMask(v, mask); }};
}

// A value that does not read as a date is shown as stored, so the user still sees what the row
// holds.
ReviewColumn longDate(const QString& header, int width)
{
    return ReviewColumn{header, width, [](const QVariant& v) {
                            const QDateTime stored = ThaiDate::fromStorage(v);
                            return stored.isValid() ? ThaiDate::longDate(stored.date()) : v.toString();
                        }};
}

// Goes together with withClass: an empty class adds neither the condition nor its value, which
// keeps the number of placeholders and bound values equal.
QString classCondition(const ClassAndOrder& choice, const QString& column)
{
    return choice.schoolClass.isEmpty() ? QString() : QStringLiteral(" AND %1 = ?").arg(column);
}

// The class is appended last because its condition stands last in the unit queries, after the
// period's.
QVariantList withClass(QVariantList params, const ClassAndOrder& choice)
{
    if (!choice.schoolClass.isEmpty())
        params << choice.schoolClass;
    return params;
}

// The one tooth order for both the examination's columns and its select list, upper teeth first
// and then the lower. Sharing it keeps each value under its own tooth number.
const QList<int>& chartOrder()
{
    static const QList<int> teeth = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                                     38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};
    return teeth;
}

// An empty order list goes with a query that has its own ORDER BY, as the office queries do; the
// unit queries pass a list and have no ORDER BY.
ReviewKeyQuery keys(const QString& sql, const QVariantList& params, const QString& table, const QString& identity,
                    const QStringList& select, const QList<ReviewOrder>& order = {})
{
    return ReviewKeyQuery{SystemConfigConnection, sql, params, table, identity, select, order};
}

// The unit window's order: by school (Thai order) when asked, then citizen
// ID, then the rows' record order.
QString sortColumns(const ClassAndOrder& choice, const QString& school, const QString& id, const QString& rowids)
{
    // The text goes into the select list, not into an ORDER BY. By school, the general history
    // query gets "School, PID, rowid" after its two key columns.
    return (choice.bySchool ? school + QStringLiteral(", ") : QString()) + id + QStringLiteral(", ") + rowids;
}

// Describes the columns of sortColumns one by one, so both must change together. By school with
// two rowids the list is Thai, Text, Integer, Integer; without the school it starts at Text.
QList<ReviewOrder> sortOrder(const ClassAndOrder& choice, int rowidColumns)
{
    QList<ReviewOrder> order;
    if (choice.bySchool)
        order << ReviewOrder::Thai;
    order << ReviewOrder::Text;
    for (int i = 0; i < rowidColumns; ++i)
        order << ReviewOrder::Integer;
    return order;
}

} // namespace

// Thirteen places in groups of 1, 4, 5, 2 and 1; only the second group is written differently from
// officeIdMask.
QString unitIdMask()
{
    return QStringLiteral("0-####-#####-##-#");
}

QString officeIdMask()
{
    return QStringLiteral("0-0000-#####-##-#");
}

// Gives 13 columns with the class and 12 without. Pass the same withClassColumn to
// generalHistorySelect, or the teeth move one column against their headers.
QList<ReviewColumn> generalHistoryColumns(bool withClassColumn, const QString& idMask)
{
    QList<ReviewColumn> columns = {
        citizenId(QStringLiteral("หมายเลขบัตรประชาชน"), idMask),
        longDate(QStringLiteral("วันที่ตรวจ"), 1600),
        plain(QStringLiteral("ชื่อนักเรียน"), 2000),
        plain(QStringLiteral("โรงเรียน"), 1600),
    };
    if (withClassColumn)
        columns << plain(QStringLiteral("ชั้น ป."), 800);
    for (const char* tooth : {"16", "26", "36", "46", "17", "27", "37", "47"})
        columns << plain(QLatin1Char('#') + QLatin1String(tooth), 500);
    return columns;
}

QStringList generalHistorySelect(bool withClassColumn)
{
    QStringList select = {QStringLiteral("PID"), QStringLiteral("ExamDate"), QStringLiteral("PatientName"),
                          QStringLiteral("School")};
    if (withClassColumn)
        select << QStringLiteral("SchoolClass");
    // The brackets make the number a column name; a bare 16 would be read by SQL as the value 16.
    for (const char* tooth : {"16", "26", "36", "46", "17", "27", "37", "47"})
        select << QStringLiteral("[%1]").arg(QLatin1String(tooth));
    return select;
}

// Three leading columns and the 32 teeth, in the order toothExaminationSelect reads them.
QList<ReviewColumn> toothExaminationColumns(const QString& idMask)
{
    QList<ReviewColumn> columns = {
        citizenId(QStringLiteral("หมายเลขบัตรประชาชน"), idMask),
        longDate(QStringLiteral("วันที่ตรวจ"), 1450),
        plain(QStringLiteral("CUP"), 600),
    };
    for (const int tooth : chartOrder())
        columns << plain(QString::number(tooth), 300);
    return columns;
}

QStringList toothExaminationSelect()
{
    QStringList select = {QStringLiteral("PID"), QStringLiteral("ExamDate"), QStringLiteral("Cup_Code")};
    for (const int tooth : chartOrder())
        select << QStringLiteral("[%1]").arg(tooth);
    return select;
}

// The six columns follow sealantSelect by position; only the date's width and the ID mask are the
// caller's choice.
QList<ReviewColumn> sealantColumns(int dateWidthTwips, const QString& idMask)
{
    return {
        citizenId(QStringLiteral("PID"), idMask),
        longDate(QStringLiteral("วันที่เคลือบ"), dateWidthTwips),
        plain(QStringLiteral("ทันตแพทย์"), 1700),
        plain(QStringLiteral("หน่วยบริการ"), 1800),
        plain(QStringLiteral("ซี่ฟัน"), 400),
        plain(QStringLiteral("ผลการเคลือบ"), 1100),
    };
}

QStringList sealantSelect()
{
    return {QStringLiteral("PatientPID"), QStringLiteral("VivirozDate"), QStringLiteral("DentistName"),
            QStringLiteral("ClinicName"), QStringLiteral("ToothNumber"), QStringLiteral("VivirozHistory")};
}

// Selects the rowid and PID as keys, then the sort values, so PID and rowid appear twice in the
// list on purpose. The programme year is not tested here.
ReviewKeyQuery unitGeneralHistory(const Period& period, const ClassAndOrder& choice)
{
    const QString sql = QStringLiteral("SELECT rowid, PID, %1 FROM GeneralHistory WHERE FlagDelete = '1' AND %2%3")
                            .arg(sortColumns(choice, QStringLiteral("School"), QStringLiteral("PID"),
                                             QStringLiteral("rowid")),
                                 period.condition(QStringLiteral("ExamDate")),
                                 classCondition(choice, QStringLiteral("SchoolClass")));
    return keys(sql, withClass(period.params(), choice), QStringLiteral("GeneralHistory"), QStringLiteral("PID"),
                generalHistorySelect(true), sortOrder(choice, 1));
}

// The pupil's general history must be live and decides the period and class; the examination's own
// date is not tested. An examination comes once for each matching history of its pupil, so two
// histories list it twice. The rowid of g is therefore the last sort value, to keep such repeats
// in a fixed order.
ReviewKeyQuery unitToothExamination(const Period& period, const ClassAndOrder& choice)
{
    const QString sql = QStringLiteral("SELECT t.rowid, t.PID, %1 FROM GeneralHistory g "
                                       "INNER JOIN ToothExamination t ON g.PID = t.PID "
                                       "WHERE g.FlagDelete = '1' AND %2%3")
                            .arg(sortColumns(choice, QStringLiteral("g.School"), QStringLiteral("g.PID"),
                                             QStringLiteral("t.rowid, g.rowid")),
                                 period.condition(QStringLiteral("g.ExamDate")),
                                 classCondition(choice, QStringLiteral("g.SchoolClass")));
    return keys(sql, withClass(period.params(), choice), QStringLiteral("ToothExamination"), QStringLiteral("PID"),
                toothExaminationSelect(), sortOrder(choice, 2));
}

// Here the period is tested on the sealing date and the deletion mark on the sealed tooth, while
// the general history only supplies the school and class. The inner join leaves out teeth whose
// pupil has no general history, and repeats a tooth for each history that matches.
ReviewKeyQuery unitSealant(const Period& period, const ClassAndOrder& choice)
{
    const QString sql = QStringLiteral("SELECT v.rowid, v.PatientPID, %1 FROM VivirozHistory v "
                                       "INNER JOIN GeneralHistory g ON g.PID = v.PatientPID "
                                       "WHERE v.FlagDelete = '1' AND %2%3")
                            .arg(sortColumns(choice, QStringLiteral("g.School"), QStringLiteral("v.PatientPID"),
                                             QStringLiteral("v.rowid, g.rowid")),
                                 period.condition(QStringLiteral("v.VivirozDate")),
                                 classCondition(choice, QStringLiteral("g.SchoolClass")));
    return keys(sql, withClass(period.params(), choice), QStringLiteral("VivirozHistory"),
                QStringLiteral("PatientPID"), sealantSelect(), sortOrder(choice, 2));
}

// Newest examination first, with the rowid settling equal dates. The select list leaves out the
// class, so it belongs with the columns made without it.
ReviewKeyQuery officeGeneralHistory(const QString& cupCode, const Period& period)
{
    const QString sql = QStringLiteral("SELECT rowid, PID FROM GeneralHistory WHERE Cup_Code = ? AND FlagDelete = '1' "
                                       "AND %1 ORDER BY ExamDate DESC, rowid")
                            .arg(period.condition(QStringLiteral("ExamDate")));
    return keys(sql, QVariantList{cupCode} + period.params(), QStringLiteral("GeneralHistory"), QStringLiteral("PID"),
                generalHistorySelect(false));
}

ReviewKeyQuery officeToothExamination(const QString& cupCode, const Period& period, const QString& projectYear)
{
    const QString sql = QStringLiteral("SELECT rowid, PID FROM ToothExamination WHERE Cup_Code = ? AND FlagDelete = '1' "
                                       "AND %1 AND years = ? ORDER BY ExamDate DESC, rowid")
                            .arg(period.condition(QStringLiteral("ExamDate")));
    // Values are bound by position: the unit, then the period's, then the programme year, as the
    // conditions stand in the text.
    return keys(sql, QVariantList{cupCode} + period.params() + QVariantList{projectYear},
                QStringLiteral("ToothExamination"), QStringLiteral("PID"), toothExaminationSelect());
}

// Reads the sealed teeth alone, without the join of unitSealant, so each tooth comes once and one
// without a general history is still listed.
ReviewKeyQuery officeSealant(const QString& cupCode, const Period& period, const QString& projectYear)
{
    const QString sql =
        QStringLiteral("SELECT rowid, PatientPID FROM VivirozHistory WHERE Cup_Code = ? AND FlagDelete = '1' "
                       "AND %1 AND years = ? ORDER BY VivirozDate DESC, rowid")
            .arg(period.condition(QStringLiteral("VivirozDate")));
    return keys(sql, QVariantList{cupCode} + period.params() + QVariantList{projectYear},
                QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"), sealantSelect());
}

// Counts rows, not pupils: two live histories of one pupil in the year count as two. Rows whose
// PID is Null are left out by COUNT(PID).
qint64 countExamined(const QString& cupCode, const QString& projectYear)
{
    return Db::scalar(Db::connection(SystemConfigConnection),
                      QStringLiteral("SELECT COUNT(PID) FROM GeneralHistory WHERE FlagDelete = '1' AND Cup_Code = ? "
                                     "AND years = ?"),
                      {cupCode, projectYear})
        .value_or(0)
        .toLongLong();
}

qint64 countSealed(const QString& cupCode, const QString& projectYear, const QString& sealingCode)
{
    // The sealing code is bound first because its placeholder comes before those of the unit and
    // year.
    return Db::scalar(Db::connection(SystemConfigConnection),
                      QStringLiteral("SELECT COUNT(PatientPID) FROM VivirozHistory WHERE FlagDelete = '1' "
                                     "AND VivirozHistory = ? AND Cup_Code = ? AND years = ?"),
                      {sealingCode, cupCode, projectYear})
        .value_or(0)
        .toLongLong();
}

// Comparisons yield 1 or 0 in SQLite, so SUM(SchoolClass = '1') counts the rows of that class. The
// inner grouping of t1 leaves one row per unit and pupil, so a pupil with three live sealant rows
// in the year adds 1 to t1 but 3 to t2.
QList<CupSummary> allCupSummary(const QString& provinceCode, const QString& projectYear)
{
    // Each table is grouped once, then joined to the units; a unit without
    // rows for a count gets no value there (shown as "0", like a sum of 0).
    static const QString sql = QStringLiteral(
        "SELECT d.Cup_Code, d.Cup_Name, g.p1, g.p3, g.p6, t1.n, t2.n FROM CupDetail d "
        "LEFT JOIN (SELECT Cup_Code, SUM(SchoolClass = '1') AS p1, SUM(SchoolClass = '3') AS p3, "
        "SUM(SchoolClass = '6') AS p6 FROM GeneralHistory WHERE years = ? AND FlagDelete = '1' GROUP BY Cup_Code) g "
        "ON g.Cup_Code = d.Cup_Code "
        "LEFT JOIN (SELECT Cup_Code, COUNT(*) AS n FROM (SELECT Cup_Code, PatientPID FROM VivirozHistory "
        "WHERE years = ? AND FlagDelete = '1' GROUP BY Cup_Code, PatientPID) GROUP BY Cup_Code) t1 "
        "ON t1.Cup_Code = d.Cup_Code "
        "LEFT JOIN (SELECT Cup_Code, COUNT(*) AS n FROM VivirozHistory WHERE FlagDelete = '1' GROUP BY Cup_Code) t2 "
        "ON t2.Cup_Code = d.Cup_Code "
        "WHERE d.Province_Code = ? ORDER BY d.rowid");
    QList<CupSummary> result;
    // The programme year is bound twice, for the class counts and for t1; the province belongs to
    // the outer condition and comes last.
    const auto rows = Db::rows(Db::connection(SystemConfigConnection), sql,
                               {projectYear, projectYear, provinceCode});
    // The five counts stay QVariant so that a Null from the left joins reaches summaryCells.
    for (const QSqlRecord& r : rows)
        result.append(CupSummary{r.value(0).toString(), r.value(1).toString(), r.value(2), r.value(3), r.value(4),
                                 r.value(5), r.value(6)});
    return result;
}

QStringList summaryCells(const CupSummary& row)
{
    // Null and zero are both answered with a plain "0" before the format is used.
    const auto count = [](const QVariant& v) {
        return v.isNull() || v.toLongLong() == 0 ? QStringLiteral("0")
                                                  : NumberFormat::format(v.toDouble(), QStringLiteral("###,###"));
    };
    QString average = QStringLiteral("0.00");
    const double children = row.t1.toDouble();
    const double teeth = row.t2.toDouble();
    // The average is t2 divided by t1: 300 by 120 gives 2.50. It stays "0.00" when either is Null
    // or zero, which also prevents a division by zero.
    if (!row.t1.isNull() && !row.t2.isNull() && children != 0 && teeth != 0)
        average = NumberFormat::format(teeth / children, QStringLiteral("##.00"));
    return {row.code, row.name, count(row.p1), count(row.p3), count(row.p6), count(row.t1), count(row.t2), average};
}

} // namespace review
