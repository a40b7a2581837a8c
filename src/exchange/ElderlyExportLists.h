#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

// What the elderly export windows list: the rows waiting to be sent (or
// those of a chosen past export day) and the check lists, in rowid order,
// as cell texts. Null values give empty cells. Throws Db::Error.
namespace exchange {

enum class ElderlySide { Unit, Office };

// Examinations: masked PID, exam day (long date), name.
QVector<QStringList> elderExamList(const QSqlDatabase& control, ElderlySide side, const std::optional<QDate>& chosen);
// Fittings: PID as stored, fitting day (long date), name, denture type.
// The office's list always shows the pending fittings.
QVector<QStringList> elderFittingList(const QSqlDatabase& control, ElderlySide side,
                                      const std::optional<QDate>& chosen);
// The text of the highest of the denture type digits 0 to 3, else empty.
QString dentureTypeText(const QVariant& dentureType);

// The examinations the next F1 press sends: PID as stored, exam day, name.
QVector<QStringList> elderExamCheck(const QSqlDatabase& control, ElderlySide side, const std::optional<QDate>& chosen);
// The unit's tooth charts the next F3 press sends: PID, exam day, then for
// 16, 26, 36, 46 the codes C/R/P.
QVector<QStringList> elderToothCheck(const QSqlDatabase& control, const std::optional<QDate>& chosen);

// "000000000012.00" -> "          12.00": leading zeros of the count
// become blanks; a text not starting with zero is kept.
QString blankLeadingZeros(const QString& countText);

} // namespace exchange
