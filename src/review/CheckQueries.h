#pragma once
#include "shell/PeriodChoice.h"
#include "shell/ReviewGrid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The records the two sealant check windows list, as grid key queries (run
// when their grid is shown, or by load()): the unit's own check over every
// record of its database (by class, ordered by citizen ID or by school then
// ID) and the provincial office's check of one unit (newest first). Ties keep the order in which the rows were recorded.
// Database errors throw Db::Error.
namespace review {

// The unit window's choice: the class "1", "3" or "6", or empty for every
// class; the order by school (then ID) or by ID alone.
struct ClassAndOrder {
    QString schoolClass;
    bool bySchool = false;
};

// Citizen-ID masks of the two windows.
QString unitIdMask();   // "0-####-#####-##-#"
QString officeIdMask(); // "0-0000-#####-##-#"

// Grid layouts (columns from 2 on) and the table columns they show.
QList<ReviewColumn> generalHistoryColumns(bool withClass, const QString& idMask);
QStringList generalHistorySelect(bool withClass);
QList<ReviewColumn> toothExaminationColumns(const QString& idMask);
QStringList toothExaminationSelect();
QList<ReviewColumn> sealantColumns(int dateWidthTwips, const QString& idMask);
QStringList sealantSelect();

// frmChecking: every unit, live general-history rows in the period.
ReviewKeyQuery unitGeneralHistory(const Period& period, const ClassAndOrder& choice);
// Tooth examinations of the pupils whose general history is in the period
// (one row per examination and matching general history).
ReviewKeyQuery unitToothExamination(const Period& period, const ClassAndOrder& choice);
// Sealed teeth in the period of pupils with a general history.
ReviewKeyQuery unitSealant(const Period& period, const ClassAndOrder& choice);

// frmCupChecking: the one unit's live rows in the period, newest first;
// tooth examinations and sealed teeth of the programme year only.
ReviewKeyQuery officeGeneralHistory(const QString& cupCode, const Period& period);
ReviewKeyQuery officeToothExamination(const QString& cupCode, const Period& period, const QString& projectYear);
ReviewKeyQuery officeSealant(const QString& cupCode, const Period& period, const QString& projectYear);

// A unit's live totals of the programme year.
qint64 countExamined(const QString& cupCode, const QString& projectYear);
qint64 countSealed(const QString& cupCode, const QString& projectYear, const QString& sealingCode);

// One row of the all-unit summary per unit of the province, in table order.
struct CupSummary {
    QString code;
    QString name;
    QVariant p1, p3, p6; // examinations of grade 1, 3, 6 in the programme year
    QVariant t1;         // children sealed in the programme year
    QVariant t2;         // sealed teeth of any year
};
QList<CupSummary> allCupSummary(const QString& provinceCode, const QString& projectYear);
// Grid cells 2 to 9 of a summary row: counts "###,###" or "0" without
// value; the average teeth per child "##.00", "0.00" when none.
QStringList summaryCells(const CupSummary& row);

} // namespace review
