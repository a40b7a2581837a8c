#include "review/ExamIndicators.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"

#include <QSqlQuery>

#include <algorithm>
#include <iterator>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace {

// Tooth column groups, in the order the codes are joined.
constexpr int kAllTeeth[] = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                             38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};
constexpr int kDmftTeeth[] = {17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27,
                              37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47};
constexpr int kPrimaryTeeth[] = {15, 14, 13, 12, 11, 21, 22, 23, 24, 25,
                                 35, 34, 33, 32, 31, 41, 42, 43, 44, 45};
constexpr int kFirstMolars[] = {16, 26, 36, 46};

// One of the three code sets. A tooth's code is one character, compared
// without case ("b" is "B"); a Null column reads as empty and is in no set.
class CodeSet {
public:
    constexpr explicit CodeSet(const char* codes)
        : m_codes(codes)
    {
    }

    bool holds(const QString& code) const { return code.size() == 1 && contains(code.at(0)); }
    // How many characters of the code belong to the set: what a tooth adds
    // to a tooth count.
    int occurrences(const QString& code) const
    {
        int n = 0;
        for (QChar c : code)
            n += contains(c) ? 1 : 0;
        return n;
    }

private:
    bool contains(QChar c) const
    {
        const char16_t upper = c.toUpper().unicode();
        for (const char* p = m_codes; *p; ++p)
            if (upper == char16_t(*p))
                return true;
        return false;
    }

    const char* m_codes;
};

constexpr CodeSet kCariesFree("05AF8");
constexpr CodeSet kPermanentCaries("12346");
constexpr CodeSet kPrimaryCaries("BCDEG");

// The codes of one examination row, by tooth number.
class Chart {
public:
    static constexpr int kTeeth = int(std::size(kAllTeeth));

    // Reads the row's 32 codes from the fields from `first` on, in the order
    // of kAllTeeth.
    void read(const QSqlQuery& q, int first)
    {
        for (int i = 0; i < kTeeth; ++i)
            m_codes[kAllTeeth[i]] = q.value(first + i).toString();
    }
    const QString& code(int tooth) const { return m_codes[tooth]; }

    template <typename Teeth>
    bool all(const Teeth& teeth, const CodeSet& set) const
    {
        return std::all_of(std::begin(teeth), std::end(teeth), [&](int t) { return set.holds(m_codes[t]); });
    }
    template <typename Teeth>
    bool any(const Teeth& teeth, const CodeSet& set) const
    {
        return std::any_of(std::begin(teeth), std::end(teeth), [&](int t) { return set.holds(m_codes[t]); });
    }
    template <typename Teeth>
    qint64 occurrences(const Teeth& teeth, const CodeSet& set) const
    {
        qint64 n = 0;
        for (int t : teeth)
            n += set.occurrences(m_codes[t]);
        return n;
    }

private:
    std::array<QString, 49> m_codes; // indexed by tooth number, 11 to 48
};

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

// An examination row's pupil has a general history that meets `terms`. The
// history is looked up by the pupil: every other term carries a unary plus,
// which keeps it off the indexes, or the planner may take the year-and-unit
// index and walk a whole year's histories once per examination row.
QString pupilHasHistory(const QStringList& terms)
{
    QStringList offIndex;
    for (const QString& term : terms)
        offIndex << QLatin1Char('+') + term;
    return QStringLiteral("EXISTS (SELECT 1 FROM GeneralHistory AS G WHERE G.PID = T.PID AND +G.FlagDelete = '1' AND %1)")
        .arg(offIndex.join(QStringLiteral(" AND ")));
}

// Both conditions from the general-history terms that pick the pupils: the
// examination rows are those of a pupil with such a general history.
void fromHistoryTerms(ExamIndicators::Population& p, const QStringList& terms, const QVariantList& params)
{
    p.examCondition = pupilHasHistory(terms);
    p.examParams = params;
    p.historyCondition = terms.join(QStringLiteral(" AND "));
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
        p.examCondition = QStringLiteral("T.Cup_Code = ? AND ") + pupilHasHistory({k.sql, year});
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
        p.examCondition = pupilHasHistory({k.sql});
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

ExamIndicators::Query ExamIndicators::examQuery(const Population& population)
{
    const bool ownYear = !population.numeratorYear.isNull();
    QStringList columns;
    for (int tooth : kAllTeeth)
        columns << QStringLiteral("T.[%1]").arg(tooth);
    Query query;
    if (ownYear)
        query.params << population.numeratorYear;
    query.params += population.examParams;
    // A withdrawn row (FlagDelete '0') counts nowhere; the unary plus keeps
    // the term off the indexes, as the pupil's terms are kept.
    query.sql = QStringLiteral("SELECT %1, %2 FROM ToothExamination AS T WHERE +T.FlagDelete = '1' AND %3")
                    .arg(ownYear ? QStringLiteral("T.years = ?") : QStringLiteral("1"),
                         columns.join(QStringLiteral(", ")), population.examCondition);
    return query;
}

ExamIndicators::Query ExamIndicators::historyQuery(const Population& population)
{
    const bool ownYear = !population.numeratorYear.isNull();
    QStringList needs{QStringLiteral("(G.Scaling <> 0 OR G.Filling > 0 OR G.Extraction > 0) AS need")};
    QStringList historySums{QStringLiteral("count(*)"), hits(QStringLiteral("need"))};
    for (int tooth : kFirstMolars) {
        needs << QStringLiteral("(G.[%1] = '1') AS s%1").arg(tooth);
        historySums << hits(QStringLiteral("s%1").arg(tooth));
    }
    Query query;
    query.sql = QStringLiteral("SELECT %1 FROM (SELECT %2 AS own, %3 FROM GeneralHistory AS G WHERE +G.FlagDelete = '1' AND %4)")
                    .arg(historySums.join(QStringLiteral(", ")),
                         ownYear ? QStringLiteral("G.years = ?") : QStringLiteral("1"),
                         needs.join(QStringLiteral(", ")), population.historyCondition);
    if (ownYear)
        query.params << population.numeratorYear;
    query.params += population.historyParams;
    return query;
}

ExamIndicators::Counts ExamIndicators::count(const QSqlDatabase& db, const Population& population)
{
    // The examined pupils, streamed row by row: denominators and tooth
    // counts take every row, the other numerators only rows of their year.
    Counts c;
    {
        const Query exam = examQuery(population);
        QSqlQuery q = Db::exec(db, exam.sql, exam.params);
        Chart chart;
        while (q.next()) {
            chart.read(q, 1);
            ++c.examined;
            c.decayedTeeth += population.dmftWithThirdMolars ? chart.occurrences(kAllTeeth, kPermanentCaries)
                                                             : chart.occurrences(kDmftTeeth, kPermanentCaries);
            c.decayedPrimary += chart.occurrences(kPrimaryTeeth, kPrimaryCaries);
            if (q.value(0).toInt() == 0) // another year, or no year at all
                continue;
            c.cariesFree += chart.all(kAllTeeth, kCariesFree);
            c.permanentCaries += chart.any(kAllTeeth, kPermanentCaries);
            c.primaryCaries += chart.any(kPrimaryTeeth, kPrimaryCaries);
            c.firstMolarCaries += chart.any(kFirstMolars, kPermanentCaries);
            for (int i = 0; i < 4; ++i)
                c.molarCaries[i] += kPermanentCaries.holds(chart.code(kFirstMolars[i]));
        }
    }

    {
        const Query history = historyQuery(population);
        QSqlQuery q = Db::exec(db, history.sql, history.params);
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
                                      "AND School <> '' AND FlagDelete = '1' ORDER BY School COLLATE THAI"),
                       {unitCode, programmeYear});
}

QStringList ExamIndicators::provinceSchools(const QSqlDatabase& db, const QString& programmeYear)
{
    return firstColumn(db,
                       QStringLiteral("SELECT DISTINCT School FROM GeneralHistory WHERE years = ? AND School <> '' "
                                      "AND FlagDelete = '1' ORDER BY School COLLATE THAI"),
                       {programmeYear});
}
