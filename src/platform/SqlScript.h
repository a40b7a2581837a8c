#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Runs the statements of a .sql text (the shipped databases are made this way).
namespace SqlScript {

// Splits at semicolons outside quotes, brackets and comments.
QStringList split(const QString& script);

// Runs every statement in one transaction; throws Db::Error on the first failure.
void run(const QSqlDatabase& db, const QString& script);

// Creates a new database file at path from the script (the file must not exist).
void createDatabase(const QString& path, const QString& script);

} // namespace SqlScript
