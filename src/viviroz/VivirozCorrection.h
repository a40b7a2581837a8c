#pragma once
#include "viviroz/ExaminationEntry.h"

#include <QDate>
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
    static std::optional<Problem> firstProblem(const ExaminationEntry& entry, const QString& currentPid);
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
    };
    // Rewrites the live general history and the live examination of the
    // grade and year, stamps both as corrected and keeps the school name,
    // in one transaction. A molar still marked keeps a stored "2" (sealed).
    // Throws Db::Error; nothing is stored then.
    Outcome correct(const ExaminationEntry& entry, const QString& currentPid, const Stamp& stamp) const;

private:
    QSqlDatabase connection() const;
    std::optional<QSqlDatabase> m_db;
};
