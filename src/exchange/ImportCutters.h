#pragma once
#include <QString>
#include <QStringView>
#include <QVector>

// Cutting a record line into its fields. Every field of a unit file ends
// with "@"; text after the last "@" is no field. One pass over the line,
// a fresh field list for every line.
namespace exchange {

// The text before each "@", as it stands (blanks kept).
void cutFields(QStringView line, QVector<QString>& fields);

// The D1 files' cutting: a field of blanks only is empty, and from the
// first empty or blank field on every run of blanks in the rest of the line
// loses nine blanks at a time (a run of ten keeps one, of eighteen none).
void cutD1Fields(QStringView line, QVector<QString>& fields);

} // namespace exchange
