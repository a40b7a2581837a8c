#pragma once
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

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

// A statement on the connection's own handle for loops over many rows:
// prepared once, values bound by position, each value read where SQLite
// keeps it, without the copies and conversions of a QSqlQuery. It works
// inside the connection's transaction like any other statement. Throws
// Error on failure.
class NativeQuery {
public:
    enum class Type { Null, Integer, Float, Text, Blob };

    NativeQuery(const QSqlDatabase& db, const QString& sql);
    ~NativeQuery();
    NativeQuery(const NativeQuery&) = delete;
    NativeQuery& operator=(const NativeQuery&) = delete;

    // Binds the values to the parameters 1, 2, ... in order.
    void bindAll(const QVariantList& values);
    void bind(int position, const QVariant& value);
    void bind(int position, qint64 value);

    // Steps to the next row: false after the last.
    bool next();
    // Runs a statement that returns no rows, then makes it ready to run
    // again with new values.
    void run();

    int columnCount() const;
    Type type(int column) const;
    qint64 integer(int column) const;
    // The text of a value in UTF-8, valid until the next step.
    QByteArrayView utf8(int column) const;
    // The value as a QSqlQuery on the same row would give it.
    QVariant value(int column) const;

private:
    [[noreturn]] void fail(const char* what) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace Db
