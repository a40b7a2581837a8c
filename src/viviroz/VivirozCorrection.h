#pragma once
#include "viviroz/ExaminationEntry.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// Correcting a loaded child's general history and the examination of its
// grade in the programme year. No widgets here.
class VivirozCorrection {
public:
    VivirozCorrection();
    explicit VivirozCorrection(const QSqlDatabase& db);

    struct Problem {
        EntryProblem message;
        // The ID box no longer shows the loaded child: the window puts the
        // child's ID back and shows the first tab.
        bool idChanged = false;
    };
    // The checks in their order; the first that fails, or nothing.
    // A changed birth date must lie before the examination where
    // `birthDateBeforeExam` says so, as the window's first save wants it.
    static std::optional<Problem> firstProblem(const ExaminationEntry& entry, const QString& currentPid,
                                               bool birthDateBeforeExam = true);
    // The message of a changed ID box (also refused by the deletion).
    static QString idChangedMessage();

    struct Stamp {
        QVariant userName;
        QString projectYear;
        QDate today;
    };
    enum class Outcome {
        Corrected,
        NoGeneralHistory, // nothing written
        NoExamination,    // nothing written
        HistoryOnly,      // the general history corrected; the child has no chart to rewrite
    };
    // What a correction writes besides the common columns. The sealant
    // window's correction writes everything; the provincial office's writes
    // first-molar marks only and rewrites the chart of the grade it loaded.
    struct Scope {
        QList<int> molars;          // the general history's molar marks written
        bool writeYears = true;     // both rows take the programme year
        bool writeAnswers = true;   // fluoride, food and brushing answers
        bool keepSchool = true;     // the school goes into the school list
        // The chart rewritten: without a value, the live chart of the grade
        // typed in the programme year; with one, the rowid of the chart the
        // window showed, or a null value when it showed none (the general
        // history alone is corrected then).
        std::optional<QVariant> chartRow;
        // The office's correction: it keeps the record's recorder
        // (UserName), rewrites only a row whose values change, signs it (the
        // set-up's responsible person without a login) and records the
        // changed columns (OfficeEditDate, OfficeEditFields). The unit's
        // correction makes both rows pending again (ExportFlag 0).
        bool officeVersion = false;
        // A changed birth date must lie before the examination (the
        // office's window takes any date, as its first save does).
        bool birthDateBeforeExam = true;
        // The office's window: the loaded pupil as it showed it. Only the
        // columns whose value the user changed from it are written.
        std::optional<ExaminationEntry> shown;
        static Scope sealantWindow();
        static Scope provincialOffice(const QVariant& loadedChartRow);
    };
    // Rewrites the live general history and the live examination of the
    // grade, stamps them as corrected (see Scope::officeVersion), in one
    // transaction. A molar still
    // marked keeps a stored "2" (sealed). Throws Db::Error; nothing is
    // stored then.
    Outcome correct(const ExaminationEntry& entry, const QString& currentPid, const Stamp& stamp) const;
    Outcome correct(const ExaminationEntry& entry, const QString& currentPid, const Stamp& stamp,
                    const Scope& scope) const;

private:
    // Writes the row's corrected columns and the correction's marks.
    static void writeCorrection(const QSqlDatabase& db, const char* table, const QVariant& rowid,
                                QStringList columns, QVariantList values, const Stamp& stamp, const Scope& scope);
    QSqlDatabase connection() const;
    std::optional<QSqlDatabase> m_db;
};
