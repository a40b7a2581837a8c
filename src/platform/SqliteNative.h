#pragma once
#include <QSqlDatabase>

struct sqlite3;

// The one place where the program talks to SQLite's own C interface on a
// Qt connection's handle: what Qt SQL cannot do (collations, fast bulk
// loops) goes through here.
namespace Db {

// The SQLite handle behind an open QSQLITE connection; null otherwise.
sqlite3* nativeHandle(const QSqlDatabase& db);

// Registers the collation THAI: Thai dictionary order (leading vowels do
// not decide, "เชียงใหม่" sorts under "ช"), Latin letters without case and
// before Thai.
// Lists and reports ordered by a Thai name use "ORDER BY col COLLATE THAI".
bool registerThaiCollation(const QSqlDatabase& db);

// The comparison THAI applies, for tests and for sorting in memory.
int compareThai(const QString& a, const QString& b);

} // namespace Db
