#pragma once
#include "shell/ReviewGrid.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <optional>

// What the provincial office's export to the national level shows before
// it sends: the pending rows per unit, the pupils the next send takes, and
// the check list of tooth examinations.
namespace exchange {

struct CupPendingCount {
    QString cupName; // Null shows empty
    qint64 generalHistory = 0;
    qint64 toothExamination = 0;
    qint64 viviroz = 0;
};

// The rows of one table that a national send selects: live, of the
// programme year, and either not yet sent (no chosen day) or marked by the
// send of the chosen day. `where` binds its values from `params`.
struct NationalSelection {
    QString where;
    QVariantList params;
};
NationalSelection nationalSelection(const QString& programmeYear, const std::optional<QDate>& chosenDate);

// For each unit of the installation's province in CupDetail (table order,
// a unit listed twice under one name shown once), its live rows of
// GeneralHistory, ToothExamination and VivirozHistory not yet sent to the
// national level, whatever their programme year; 0 where there are none.
// Throws Db::Error.
QVector<CupPendingCount> cupPendingCounts(const QSqlDatabase& db);

// The pupils of GeneralHistory the next send takes (as nationalSelection),
// in table order, for a review grid: PID, exam day, name, school, marks of
// teeth 16, 26, 36, 46. Throws Db::Error.
ReviewKeys pendingPupils(const QString& connection, const QString& programmeYear,
                         const std::optional<QDate>& chosenDate);
QList<ReviewColumn> pendingPupilColumns();

// The live tooth examinations of the programme year not yet sent, in table
// order: PID, exam day, codes of teeth 16, 26, 36, 46. Throws Db::Error.
ReviewKeys checkExaminations(const QString& connection, const QString& programmeYear);
QList<ReviewColumn> checkExaminationColumns();

} // namespace exchange
