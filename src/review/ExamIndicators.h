#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>

// The fifteen examination indicators (boxes txtD1 to txtD15) of a group of
// pupils: share free of caries, caries experience, DMFT and dmft, decayed
// first molars, need for services and for sealants. No widgets here; every
// value goes in bound. The examinations are read in one pass, row by row,
// and the general histories in one aggregate statement, so memory stays flat
// however many pupils there are.
class ExamIndicators {
public:
    enum class Grade { One, Three, Six, Any };

    enum class ScopeKind {
        Unit,           // a unit installation's own pupils
        UnitSchool,     // one school of that unit
        Province,       // every pupil of the provincial database
        ProvinceUnit,   // one unit of the province (the office's own entry too)
        ProvinceSchool, // one school of the province, by name, of any unit
    };

    struct Scope {
        ScopeKind kind = ScopeKind::Unit;
        QString unitCode; // Unit, UnitSchool, ProvinceUnit
        QString school;   // UnitSchool, ProvinceSchool
    };

    // The rows the indicators count: the examined pupils (ToothExamination,
    // alias T) and the pupils with a general history (GeneralHistory, alias G),
    // each a condition with its bound values.
    struct Population {
        QString examCondition;
        QVariantList examParams;
        QString historyCondition;
        QVariantList historyParams;
        // Numerators count only rows whose own years is this one; a null
        // value sets no year condition.
        QVariant numeratorYear;
        // DMFT counts the third molars too (the per-unit table does).
        bool dmftWithThirdMolars = false;
    };

    struct Counts {
        qint64 examined = 0;        // denominator of txtD1..D6, D8..D11
        qint64 cariesFree = 0;      // D1
        qint64 permanentCaries = 0; // D2
        qint64 primaryCaries = 0;   // D3
        qint64 decayedTeeth = 0;    // D4: permanent caries codes, all examined rows
        qint64 decayedPrimary = 0;  // D5: primary caries codes, all examined rows
        qint64 firstMolarCaries = 0; // D6
        std::array<qint64, 4> molarCaries{}; // D8..D11: 16, 26, 36, 46
        qint64 pupils = 0;          // denominator of D7, D12..D15
        qint64 needService = 0;     // D7
        std::array<qint64, 4> needSealant{}; // D12..D15: 16, 26, 36, 46
    };

    // The grade clause's value: "1", "3", "6", or empty for any non-empty grade.
    static QString gradeValue(Grade grade);

    // The analysis window's population of a scope, grade and programme year.
    static Population population(const Scope& scope, Grade grade, const QString& programmeYear);
    // Every record of one unit: no grade, no year, DMFT over all 32 teeth.
    static Population unitPopulation(const QString& unitCode);

    // Throws Db::Error when a statement fails.
    static Counts count(const QSqlDatabase& db, const Population& population);
    // The two statements count() runs: the examination rows and the
    // general-history sums, with their bound values.
    struct Query {
        QString sql;
        QVariantList params;
    };
    static Query examQuery(const Population& population);
    static Query historyQuery(const Population& population);

    // The fifteen texts, "#0.00": percentages numerator x 100 / denominator,
    // tooth counts per examined pupil, "0.00" for a denominator of 0.
    static QStringList texts(const Counts& counts);

    static QStringList compute(const QSqlDatabase& db, const Scope& scope, Grade grade,
                               const QString& programmeYear);

    static QString percent(qint64 numerator, qint64 denominator);
    static QString perPupil(qint64 count, qint64 denominator);

    // The schools the analysis offers, each name once, in Thai dictionary
    // order: a unit's schools of the programme year, or every school of the
    // year in the province's records. Rows without a school name are left out.
    static QStringList unitSchools(const QSqlDatabase& db, const QString& unitCode, const QString& programmeYear);
    static QStringList provinceSchools(const QSqlDatabase& db, const QString& programmeYear);
};
