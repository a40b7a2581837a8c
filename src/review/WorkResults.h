#pragma once
#include "review/CheckPrints.h"
#include "shell/PeriodChoice.h"

#include <QList>
#include <QString>

// How much each member of the dental staff did in a period: pupils
// examined per examiner (general histories) and teeth sealed per dentist
// (sealed teeth), live rows of every unit. People are told apart only by
// the names as typed, so two spellings are two people. Most work first;
// equal counts in Thai order of the name.
namespace review {

struct WorkCount {
    QString name; // the examiner's given and family name, or the dentist
    qint64 total = 0;
};

// With a programme year, only its rows count; without one, rows of any
// year. Throw Db::Error.
QList<WorkCount> examinerCounts(const Period& period, const QString& projectYear = QString());
QList<WorkCount> dentistCounts(const Period& period, const QString& projectYear = QString());

// The prints: rows Exam_Fname, Exam_Lname, Total (report Operate1) and
// DentistName, Total (report Operate2), of the programme year.
PrintQuery examinerPrint(const Period& period, const QString& projectYear);
PrintQuery dentistPrint(const Period& period, const QString& projectYear);

} // namespace review
