#include "review/CheckQueries.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

namespace review {

namespace {

ReviewColumn plain(const QString& header, int width)
{
    return ReviewColumn{header, width, {}};
}

ReviewColumn citizenId(const QString& header, const QString& mask)
{
    return ReviewColumn{header, 1800, [mask](const QVariant& v) { return NumberFormat::digitMask(v, mask); }};
}

ReviewColumn longDate(const QString& header, int width)
{
    return ReviewColumn{header, width, [](const QVariant& v) {
                            const QDateTime stored = ThaiDate::fromStorage(v);
                            return stored.isValid() ? ThaiDate::longDate(stored.date()) : v.toString();
                        }};
}

QString classCondition(const ClassAndOrder& choice, const QString& column)
{
    return choice.schoolClass.isEmpty() ? QString() : QStringLiteral(" AND %1 = ?").arg(column);
}

QVariantList withClass(QVariantList params, const ClassAndOrder& choice)
{
    if (!choice.schoolClass.isEmpty())
        params << choice.schoolClass;
    return params;
}

const QList<int>& chartOrder()
{
    static const QList<int> teeth = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                                     38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};
    return teeth;
}

ReviewKeys keys(const QString& sql, const QVariantList& params, const QString& table, const QString& identity,
                const QStringList& select, bool thaiGroups = false)
{
    return ReviewKeys::load(SystemConfigConnection, sql, params, table, identity, select, thaiGroups);
}

} // namespace

QString unitIdMask()
{
    return QStringLiteral("0-####-#####-##-#");
}

QString officeIdMask()
{
    return QStringLiteral("0-0000-#####-##-#");
}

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
    for (const char* tooth : {"16", "26", "36", "46", "17", "27", "37", "47"})
        select << QStringLiteral("[%1]").arg(QLatin1String(tooth));
    return select;
}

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

ReviewKeys unitGeneralHistory(const Period& period, const ClassAndOrder& choice)
{
    const QString sql =
        QStringLiteral("SELECT rowid, PID, School FROM GeneralHistory WHERE FlagDelete = '1' AND %1%2 "
                       "ORDER BY %3PID, rowid")
            .arg(period.condition(QStringLiteral("ExamDate")), classCondition(choice, QStringLiteral("SchoolClass")),
                 choice.bySchool ? QStringLiteral("School, ") : QString());
    return keys(sql, withClass(period.params(), choice), QStringLiteral("GeneralHistory"), QStringLiteral("PID"),
                generalHistorySelect(true), choice.bySchool);
}

ReviewKeys unitToothExamination(const Period& period, const ClassAndOrder& choice)
{
    const QString sql =
        QStringLiteral("SELECT t.rowid, t.PID, g.School FROM GeneralHistory g "
                       "INNER JOIN ToothExamination t ON g.PID = t.PID "
                       "WHERE g.FlagDelete = '1' AND %1%2 ORDER BY %3g.PID, t.rowid, g.rowid")
            .arg(period.condition(QStringLiteral("g.ExamDate")), classCondition(choice, QStringLiteral("g.SchoolClass")),
                 choice.bySchool ? QStringLiteral("g.School, ") : QString());
    return keys(sql, withClass(period.params(), choice), QStringLiteral("ToothExamination"), QStringLiteral("PID"),
                toothExaminationSelect(), choice.bySchool);
}

ReviewKeys unitSealant(const Period& period, const ClassAndOrder& choice)
{
    const QString sql =
        QStringLiteral("SELECT v.rowid, v.PatientPID, g.School FROM VivirozHistory v "
                       "INNER JOIN GeneralHistory g ON g.PID = v.PatientPID "
                       "WHERE v.FlagDelete = '1' AND %1%2 ORDER BY %3v.PatientPID, v.rowid, g.rowid")
            .arg(period.condition(QStringLiteral("v.VivirozDate")),
                 classCondition(choice, QStringLiteral("g.SchoolClass")),
                 choice.bySchool ? QStringLiteral("g.School, ") : QString());
    return keys(sql, withClass(period.params(), choice), QStringLiteral("VivirozHistory"),
                QStringLiteral("PatientPID"), sealantSelect(), choice.bySchool);
}

ReviewKeys officeGeneralHistory(const QString& cupCode, const Period& period)
{
    const QString sql = QStringLiteral("SELECT rowid, PID FROM GeneralHistory WHERE Cup_Code = ? AND FlagDelete = '1' "
                                       "AND %1 ORDER BY ExamDate DESC, rowid")
                            .arg(period.condition(QStringLiteral("ExamDate")));
    return keys(sql, QVariantList{cupCode} + period.params(), QStringLiteral("GeneralHistory"), QStringLiteral("PID"),
                generalHistorySelect(false));
}

ReviewKeys officeToothExamination(const QString& cupCode, const Period& period, const QString& projectYear)
{
    const QString sql = QStringLiteral("SELECT rowid, PID FROM ToothExamination WHERE Cup_Code = ? AND FlagDelete = '1' "
                                       "AND %1 AND years = ? ORDER BY ExamDate DESC, rowid")
                            .arg(period.condition(QStringLiteral("ExamDate")));
    return keys(sql, QVariantList{cupCode} + period.params() + QVariantList{projectYear},
                QStringLiteral("ToothExamination"), QStringLiteral("PID"), toothExaminationSelect());
}

ReviewKeys officeSealant(const QString& cupCode, const Period& period, const QString& projectYear)
{
    const QString sql =
        QStringLiteral("SELECT rowid, PatientPID FROM VivirozHistory WHERE Cup_Code = ? AND FlagDelete = '1' "
                       "AND %1 AND years = ? ORDER BY VivirozDate DESC, rowid")
            .arg(period.condition(QStringLiteral("VivirozDate")));
    return keys(sql, QVariantList{cupCode} + period.params() + QVariantList{projectYear},
                QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"), sealantSelect());
}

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
    return Db::scalar(Db::connection(SystemConfigConnection),
                      QStringLiteral("SELECT COUNT(PatientPID) FROM VivirozHistory WHERE FlagDelete = '1' "
                                     "AND VivirozHistory = ? AND Cup_Code = ? AND years = ?"),
                      {sealingCode, cupCode, projectYear})
        .value_or(0)
        .toLongLong();
}

QList<CupSummary> allCupSummary(const QString& provinceCode, const QString& projectYear)
{
    // Each count is grouped once over its table, then joined to the units.
    // A unit without rows for a count gets no value there.
    static const QString sql = QStringLiteral(
        "SELECT d.Cup_Code, d.Cup_Name, g1.n, g3.n, g6.n, t1.n, t2.n FROM CupDetail d "
        "LEFT JOIN (SELECT Cup_Code, COUNT(*) AS n FROM GeneralHistory WHERE SchoolClass = '1' AND years = ? "
        "GROUP BY Cup_Code) g1 ON g1.Cup_Code = d.Cup_Code "
        "LEFT JOIN (SELECT Cup_Code, COUNT(*) AS n FROM GeneralHistory WHERE SchoolClass = '3' AND years = ? "
        "GROUP BY Cup_Code) g3 ON g3.Cup_Code = d.Cup_Code "
        "LEFT JOIN (SELECT Cup_Code, COUNT(*) AS n FROM GeneralHistory WHERE SchoolClass = '6' AND years = ? "
        "GROUP BY Cup_Code) g6 ON g6.Cup_Code = d.Cup_Code "
        "LEFT JOIN (SELECT Cup_Code, COUNT(*) AS n FROM (SELECT PatientPID, Cup_Code FROM VivirozHistory "
        "WHERE years = ? GROUP BY PatientPID, Cup_Code) GROUP BY Cup_Code) t1 ON t1.Cup_Code = d.Cup_Code "
        "LEFT JOIN (SELECT Cup_Code, COUNT(*) AS n FROM VivirozHistory GROUP BY Cup_Code) t2 "
        "ON t2.Cup_Code = d.Cup_Code "
        "WHERE d.Province_Code = ? ORDER BY d.rowid");
    QList<CupSummary> result;
    const auto rows = Db::rows(Db::connection(SystemConfigConnection), sql,
                               {projectYear, projectYear, projectYear, projectYear, provinceCode});
    for (const QSqlRecord& r : rows)
        result.append(CupSummary{r.value(0).toString(), r.value(1).toString(), r.value(2), r.value(3), r.value(4),
                                 r.value(5), r.value(6)});
    return result;
}

QStringList summaryCells(const CupSummary& row)
{
    const auto count = [](const QVariant& v) {
        return v.isNull() || v.toLongLong() == 0 ? QStringLiteral("0")
                                                  : NumberFormat::format(v.toDouble(), QStringLiteral("###,###"));
    };
    QString average = QStringLiteral("0.00");
    const double children = row.t1.toDouble();
    const double teeth = row.t2.toDouble();
    if (!row.t1.isNull() && !row.t2.isNull() && children != 0 && teeth != 0)
        average = NumberFormat::format(teeth / children, QStringLiteral("##.00"));
    return {row.code, row.name, count(row.p1), count(row.p3), count(row.p6), count(row.t1), count(row.t2), average};
}

} // namespace review
