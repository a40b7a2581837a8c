#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Whether a unit's general histories (D1) and tooth examinations (D2) of the
// programme year cover the same pupils, and the removal of the rows that do
// not. A row of the other table of the same unit in any year counts as a
// match. Database errors throw Db::Error.
namespace review {

// The PID of each general history of the unit and year without a tooth
// examination of the unit; a pupil with two such rows comes twice, in the
// order the rows were recorded.
QStringList generalHistoryWithoutExamination(const QString& cupCode, const QString& projectYear);
// The same the other way round: tooth examinations without a general history.
QStringList examinationWithoutGeneralHistory(const QString& cupCode, const QString& projectYear);

// A list entry: the running number from 1, a full stop, the ID ("1.1234...").
QString crossCheckEntry(int number, const QString& pid);
// The ID back from an entry: the text after the first full stop.
QString idOfEntry(const QString& entry);

struct CrossCheckDeletion {
    int generalHistories = 0;
    int examinations = 0;
};

// Deletes, for each ID, one row (the earliest recorded) of the unit and year
// that is still unmatched: an ID whose row has gone or that has been matched
// since the check loses nothing. All of it in one transaction: on failure
// nothing is deleted and Db::Error is thrown.
CrossCheckDeletion deleteUnmatched(const QString& cupCode, const QString& projectYear,
                                   const QStringList& generalHistoryIds, const QStringList& examinationIds);

} // namespace review
