#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// What the school-programme export window shows and books: the pupils the
// next run sends, and the period number proposed for it.
namespace exchange {

// One list row: PID, exam day (long date), name, school, then the molar
// marks 16, 26, 36, 46, 17, 27, 37, 47. Null values give empty texts.
QVector<QStringList> pendingGeneralHistory(const QSqlDatabase& db, const QString& programmeYear,
                                           const std::optional<QDate>& chosenDate);

// The period counter of MaxNumber.
class PeriodCounter {
public:
    // Books the next period number (the stored one plus one) with today's
    // date and returns it. Throws ExportError with a Thai message when the
    // row is missing, the stored value is no whole number, or the next one
    // does not fit the counter's 16-bit range; nothing is changed then.
    // The counter and date columns default to the school programme's pair.
    static QString bookNext(const QSqlDatabase& db, const QDate& today,
                            const QString& counterColumn = QStringLiteral("GeneralMaxNumber"),
                            const QString& dateColumn = QStringLiteral("GeneralLastExportDate"));
};

// The school programme's reset for a new full export: ExportFlag 0 on the
// programme year's rows of the four tables, all or nothing.
void resetSchoolExportMarks(const QSqlDatabase& db, const QString& programmeYear);

} // namespace exchange
