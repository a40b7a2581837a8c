#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The shipped schemas of SystemConfig and SystemControl (db/*.sql, built
// into the program), applied to files made by earlier builds: whatever
// table, view or index a file lacks is created, so a program folder gains
// what later features add without an upgrade step of its own.
namespace ShippedSchema {

// The script a database was made from: "SystemConfig" or "SystemControl".
QString script(const QString& database);

// Creates, in script order, every table, view and index of the script that
// the file lacks; a table created here also gets the script's
// rows for it (the period counter's row, the first administrator). Columns
// of existing tables are left to the start-up's upgrade statements. A
// failing statement is skipped. Returns the names created.
QStringList createMissing(const QSqlDatabase& db, const QString& script);

// The script's statement that creates the named table, view or index;
// empty where it has none.
QString createStatement(const QString& script, const QString& name);

// Both program databases; a file that is missing or cannot be opened is
// left alone.
void createMissingInProgramDatabases();

} // namespace ShippedSchema
