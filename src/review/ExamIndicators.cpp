#include "review/ExamIndicators.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"

#include <QSqlQuery>


namespace {

// Tooth column groups, in the order the codes are joined.
constexpr int kAllTeeth[] = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                             38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};
constexpr int kDmftTeeth[] = {17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27,
                              37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47};
constexpr int kPrimaryTeeth[] = {15, 14, 13, 12, 11, 21, 22, 23, 24, 25,
                                 35, 34, 33, 32, 31, 41, 42, 43, 44, 45};
constexpr int kFirstMolars[] = {16, 26, 36, 46};

// The three code sets; codes compare without case ("b" is "B").
const char* const kCariesFree = "05AF8";
const char* const kPermanentCaries = "12346";
const char* const kPrimaryCaries = "BCDEG";

QString quotedSet(const char* codes)
{
    QStringList items;
    for (const char* c = codes; *c; ++c)
        items << QStringLiteral("'%1'").arg(QLatin1Char(*c));
    return QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString column(int tooth)
{
    return QStringLiteral("T.[%1]").arg(tooth);
}

// "T.[16] COLLATE NOCASE IN ('1',...)"; a Null column is in no set.
QString inSet(int tooth, const char* codes)
{
    return column(tooth) + QStringLiteral(" COLLATE NOCASE IN ") + quotedSet(codes);
}

template <typename Teeth>
QString joinTests(const Teeth& teeth, const char* codes, const QString& glue)
{
    QStringList tests;
    for (int tooth : teeth)
        tests << inSet(tooth, codes);
    return QLatin1Char('(') + tests.join(glue) + QLatin1Char(')');
}

// The row's codes side by side in upper case; a Null column adds nothing.
template <typename Teeth>
QString joinedCodes(const Teeth& teeth)
{
    QStringList parts;
    for (int tooth : teeth)
        parts << QStringLiteral("coalesce(%1, '')").arg(column(tooth));
    return QStringLiteral("upper(") + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
}

// How many characters of `text` are among `codes`.
QString occurrences(const QString& text, const char* codes)
{
    QString sql = QStringLiteral("(%1 * length(%2)").arg(qstrlen(codes)).arg(text);
    for (const char* c = codes; *c; ++c)
        sql += QStringLiteral(" - length(replace(%1, '%2', ''))").arg(text, QString(QLatin1Char(*c)));
    return sql + QLatin1Char(')');
}

QString hits(const QString& flag)
{
    return QStringLiteral("coalesce(sum(CASE WHEN own AND %1 THEN 1 ELSE 0 END), 0)").arg(flag);
}

struct Clause {
    QString sql;
    QVariantList params;
};

Clause gradeClause(ExamIndicators::Grade grade)
{
    if (grade == ExamIndicators::Grade::Any)
        return {QStringLiteral("G.SchoolClass <> ''"), {}};
    return {QStringLiteral("G.SchoolClass = ?"), {ExamIndicators::gradeValue(grade)}};
}

// Both conditions from the general-history terms that pick the pupils: the
// examination rows are those of a pupil with such a general history.
void fromHistoryTerms(ExamIndicators::Population& p, const QStringList& terms, const QVariantList& params)
{
    const QString history = terms.join(QStringLiteral(" AND "));
    p.examCondition =
        QStringLiteral("EXISTS (SELECT 1 FROM GeneralHistory AS G WHERE G.PID = T.PID AND %1)").arg(history);
    p.examParams = params;
    p.historyCondition = history;
    p.historyParams = params;
}

qint64 field(const QSqlQuery& q, int i)
{
    return q.value(i).toLongLong();
}

} // namespace

QString ExamIndicators::gradeValue(Grade grade)
{
    switch (grade) {
    case Grade::One:
        return QStringLiteral("1");
    case Grade::Three:
        return QStringLiteral("3");
    case Grade::Six:
        return QStringLiteral("6");
    case Grade::Any:
        break;
    }
    return QString();
}

ExamIndicators::Population ExamIndicators::population(const Scope& scope, Grade grade, const QString& programmeYear)
{
    Population p;
    p.numeratorYear = programmeYear;
    const Clause k = gradeClause(grade);
    const QString year = QStringLiteral("G.years = ?");
    switch (scope.kind) {
    case ScopeKind::Unit:
    case ScopeKind::ProvinceUnit:
        // The examination rows of the unit whose pupil has a general history
        // of the grade and year; the unit's histories of that grade and year.
        p.examCondition = QStringLiteral("T.Cup_Code = ? AND EXISTS (SELECT 1 FROM GeneralHistory AS G "
                                         "WHERE G.PID = T.PID AND %1 AND %2)")
                              .arg(k.sql, year);
        p.examParams = QVariantList{scope.unitCode} + k.params + QVariantList{programmeYear};
        p.historyCondition = QStringLiteral("G.Cup_Code = ? AND %1 AND %2").arg(year, k.sql);
        p.historyParams = QVariantList{scope.unitCode, programmeYear} + k.params;
        break;
    case ScopeKind::UnitSchool:
        // Limited to the unit, as its school list is: another unit's school
        // of the same name is not this school.
        fromHistoryTerms(p,
                         {QStringLiteral("G.School = ?"), QStringLiteral("G.Cup_Code = ?"), k.sql, year},
                         QVariantList{scope.school, scope.unitCode} + k.params + QVariantList{programmeYear});
        break;
    case ScopeKind::ProvinceSchool:
        // By name alone: schools of one name in two units count together.
        fromHistoryTerms(p, {QStringLiteral("G.School = ?"), k.sql, year},
                         QVariantList{scope.school} + k.params + QVariantList{programmeYear});
        break;
    case ScopeKind::Province:
        // Examinations of every pupil whose general history has the grade,
        // of any year; the histories themselves are taken of the programme
        // year and the grade, as in every other scope, so that the need for
        // services and sealants is not set against every history ever kept.
        p.examCondition = QStringLiteral("EXISTS (SELECT 1 FROM GeneralHistory AS G WHERE G.PID = T.PID AND %1)")
                              .arg(k.sql);
        p.examParams = k.params;
        p.historyCondition = QStringLiteral("%1 AND %2").arg(year, k.sql);
        p.historyParams = QVariantList{programmeYear} + k.params;
        break;
    }
    return p;
}

ExamIndicators::Population ExamIndicators::unitPopulation(const QString& unitCode)
{
    Population p;
    p.examCondition = QStringLiteral("T.Cup_Code = ?");
    p.examParams = {unitCode};
    p.historyCondition = QStringLiteral("G.Cup_Code = ?");
    p.historyParams = {unitCode};
    p.dmftWithThirdMolars = true;
    return p;
}

ExamIndicators::Counts ExamIndicators::count(const QSqlDatabase& db, const Population& population)
{
    const bool ownYear = !population.numeratorYear.isNull();
    const QString own = ownYear ? QStringLiteral("T.years = ?") : QStringLiteral("1");

    QStringList flags;
    flags << QStringLiteral("%1 AS d1").arg(joinTests(kAllTeeth, kCariesFree, QStringLiteral(" AND ")))
          << QStringLiteral("%1 AS d2").arg(joinTests(kAllTeeth, kPermanentCaries, QStringLiteral(" OR ")))
          << QStringLiteral("%1 AS d3").arg(joinTests(kPrimaryTeeth, kPrimaryCaries, QStringLiteral(" OR ")))
          << QStringLiteral("%1 AS d6").arg(joinTests(kFirstMolars, kPermanentCaries, QStringLiteral(" OR ")));
    for (int tooth : kFirstMolars)
        flags << QStringLiteral("%1 AS m%2").arg(inSet(tooth, kPermanentCaries)).arg(tooth);
    const QString dmft = population.dmftWithThirdMolars ? joinedCodes(kAllTeeth) : joinedCodes(kDmftTeeth);

    QStringList sums{QStringLiteral("count(*)"), hits(QStringLiteral("d1")), hits(QStringLiteral("d2")),
                     hits(QStringLiteral("d3")), hits(QStringLiteral("d6"))};
    for (int tooth : kFirstMolars)
        sums << hits(QStringLiteral("m%1").arg(tooth));
    sums << QStringLiteral("coalesce(sum(%1), 0)").arg(occurrences(QStringLiteral("dm"), kPermanentCaries))
         << QStringLiteral("coalesce(sum(%1), 0)").arg(occurrences(QStringLiteral("pr"), kPrimaryCaries));

    const QString examSql = QStringLiteral("SELECT %1 FROM (SELECT %2 AS own, %3, %4 AS dm, %5 AS pr "
                                           "FROM ToothExamination AS T WHERE %6)")
                                .arg(sums.join(QStringLiteral(", ")), own, flags.join(QStringLiteral(", ")), dmft,
                                     joinedCodes(kPrimaryTeeth), population.examCondition);
    QVariantList examParams;
    if (ownYear)
        examParams << population.numeratorYear;
    examParams += population.examParams;

    Counts c;
    {
        QSqlQuery q = Db::exec(db, examSql, examParams);
        q.next(); // an aggregate without GROUP BY always gives one row
        c.examined = field(q, 0);
        c.cariesFree = field(q, 1);
        c.permanentCaries = field(q, 2);
        c.primaryCaries = field(q, 3);
        c.firstMolarCaries = field(q, 4);
        for (int i = 0; i < 4; ++i)
            c.molarCaries[i] = field(q, 5 + i);
        c.decayedTeeth = field(q, 9);
        c.decayedPrimary = field(q, 10);
    }

    QStringList needs{QStringLiteral("(G.Scaling <> 0 OR G.Filling > 0 OR G.Extraction > 0) AS need")};
    QStringList historySums{QStringLiteral("count(*)"), hits(QStringLiteral("need"))};
    for (int tooth : kFirstMolars) {
        needs << QStringLiteral("(G.[%1] = '1') AS s%1").arg(tooth);
        historySums << hits(QStringLiteral("s%1").arg(tooth));
    }
    const QString historySql = QStringLiteral("SELECT %1 FROM (SELECT %2 AS own, %3 FROM GeneralHistory AS G WHERE %4)")
                                   .arg(historySums.join(QStringLiteral(", ")),
                                        ownYear ? QStringLiteral("G.years = ?") : QStringLiteral("1"),
                                        needs.join(QStringLiteral(", ")), population.historyCondition);
    QVariantList historyParams;
    if (ownYear)
        historyParams << population.numeratorYear;
    historyParams += population.historyParams;
    {
        QSqlQuery q = Db::exec(db, historySql, historyParams);
        q.next();
        c.pupils = field(q, 0);
        c.needService = field(q, 1);
        for (int i = 0; i < 4; ++i)
            c.needSealant[i] = field(q, 2 + i);
    }
    return c;
}

QString ExamIndicators::percent(qint64 numerator, qint64 denominator)
{
    if (denominator == 0)
        return QStringLiteral("0.00");
    return NumberFormat::format(double(numerator) * 100.0 / double(denominator), QStringLiteral("#0.00"));
}

QString ExamIndicators::perPupil(qint64 count, qint64 denominator)
{
    if (denominator == 0)
        return QStringLiteral("0.00");
    return NumberFormat::format(double(count) / double(denominator), QStringLiteral("#0.00"));
}

QStringList ExamIndicators::texts(const Counts& c)
{
    QStringList out{percent(c.cariesFree, c.examined),      percent(c.permanentCaries, c.examined),
                    percent(c.primaryCaries, c.examined),   perPupil(c.decayedTeeth, c.examined),
                    perPupil(c.decayedPrimary, c.examined), percent(c.firstMolarCaries, c.examined),
                    percent(c.needService, c.pupils)};
    for (qint64 n : c.molarCaries)
        out << percent(n, c.examined);
    for (qint64 n : c.needSealant)
        out << percent(n, c.pupils);
    return out;
}

QStringList ExamIndicators::compute(const QSqlDatabase& db, const Scope& scope, Grade grade,
                                    const QString& programmeYear)
{
    return texts(count(db, population(scope, grade, programmeYear)));
}

namespace {

QStringList firstColumn(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QStringList out;
    QSqlQuery q = Db::exec(db, sql, params);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

QStringList ExamIndicators::unitSchools(const QSqlDatabase& db, const QString& unitCode, const QString& programmeYear)
{
    return firstColumn(db,
                       QStringLiteral("SELECT DISTINCT School FROM GeneralHistory WHERE Cup_Code = ? AND years = ? "
                                      "AND School <> '' ORDER BY School COLLATE THAI"),
                       {unitCode, programmeYear});
}

QStringList ExamIndicators::provinceSchools(const QSqlDatabase& db, const QString& programmeYear)
{
    return firstColumn(db,
                       QStringLiteral("SELECT DISTINCT School FROM GeneralHistory WHERE years = ? AND School <> '' "
                                      "ORDER BY School COLLATE THAI"),
                       {programmeYear});
}
