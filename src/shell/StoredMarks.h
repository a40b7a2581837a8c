#pragma once
#include <QLatin1Char>
#include <QString>

// What the record tables' mark columns hold, named once. The marks are
// stored as text. Code that writes or compares a mark uses these names
// (bound, or put into SQL text with sql()); a condition written whole in
// SQL text, such as "FlagDelete = '1'", points here in a comment.
namespace StoredMarks {

// FlagDelete: whether a row counts. A row once sent is withdrawn instead of
// deleted, so that a later line of the same record finds it withdrawn. New
// rows take the column's default, live.
namespace FlagDelete {
inline QString live() { return QStringLiteral("1"); }
inline QString withdrawn() { return QStringLiteral("0"); }
} // namespace FlagDelete

// FlagEdit: how far a row has gone. Empty or Null: not passed on (at an
// office: not sent to the national level yet).
namespace FlagEdit {
// Corrected here, or reopened by a newer line: to be passed on again.
inline QString pending() { return QStringLiteral("0"); }
// Passed on once. A school row sent again counts on: "2", "3", ...
inline QString sent() { return QStringLiteral("1"); }
// Elderly programme: passed on for good (an inserted denture, or a row
// passed on after a correction or as withdrawn).
inline QString done() { return QStringLiteral("5"); }
} // namespace FlagEdit

// NationalHeld (the office's fittings): what the nation holds of a fitting,
// written by the national F2 that sends it. Null: never sent.
namespace NationalHeld {
inline QString live() { return QStringLiteral("1"); }
inline QString withdrawn() { return QStringLiteral("0"); }
// An earlier build's fitting whose withdrawal the history files could not
// tell yet: settled once they can.
inline QString undecided() { return QStringLiteral("U"); }
} // namespace NationalHeld

// A mark as an SQL text literal, for SQL text built once.
inline QString sql(const QString& mark)
{
    return QLatin1Char('\'') + mark + QLatin1Char('\'');
}

} // namespace StoredMarks
