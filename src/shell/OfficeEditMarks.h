#pragma once
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The marks a provincial office's correction or withdrawal leaves on a row
// (OfficeEditDate, OfficeEditFields), so that a unit's later version of the
// row keeps the office's values in the columns it changed.
namespace OfficeEditMarks {

// The columns whose new value differs from the stored one, in the order
// given. Values are compared as text, and Null counts as the empty text (a
// box that was never filled is not a change). Names may be bracketed
// ("[11C]"); the result names them as the table does ("11C").
QStringList changedColumns(const QSqlRecord& stored, const QStringList& columns, const QVariantList& values);

// The columns already recorded (separated by ",") followed by those of
// `changed` not among them yet.
QString mergedFields(const QString& recorded, const QStringList& changed);

} // namespace OfficeEditMarks
