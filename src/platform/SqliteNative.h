#pragma once
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QByteArray>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The one place where the program talks to SQLite's own C interface on a
// Qt connection's handle: what Qt SQL cannot do (collations, fast bulk
// loops) goes through here.
namespace Db {

// The SQLite handle behind an open QSQLITE connection; null otherwise.
sqlite3* nativeHandle(const QSqlDatabase& db);

// The result code of the connection's last failed call into SQLite (0
// when it has none), for errors that Qt passes on without it.
int lastResultCode(const QSqlDatabase& db);

// Sets SQLite up for this program; called before every opening of a file,
// it acts on the first. Each connection is used by one thread only, and
// SQLite's memory use is never asked for: calls into SQLite then take no
// lock of the connection's, and allocations keep no count. False when
// SQLite had started before (the settings then stay as they were).
bool setUpSqliteLibrary();

// Registers the collation THAI: Thai dictionary order (leading vowels do
// not decide, "เชียงใหม่" sorts under "ช"), Latin letters without case and
// before Thai.
// Lists and reports ordered by a Thai name use "ORDER BY col COLLATE THAI".
bool registerThaiCollation(const QSqlDatabase& db);

// The comparison THAI applies, for tests and for sorting in memory.
int compareThai(const QString& a, const QString& b);

// One result row of eachRow(), valid only during the call that hands it over.
class NativeRow {
public:
    explicit NativeRow(void* statement)
        : m_statement(statement)
    {
    }
    bool isNull(int column) const;
    qint64 integer(int column) const;
    // The value as UTF-8 text, without a copy.
    QByteArrayView utf8(int column) const;

private:
    void* m_statement;
};

// Runs one read statement with bound values on the connection's own handle
// and hands each row to `row`; the statement is finished before it returns.
// For reads of very many rows, where Qt's cost per value dominates.
// Throws Db::Error.
void eachRow(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
             const std::function<void(const NativeRow&)>& row);

} // namespace Db

namespace Db {

// One statement prepared once on a connection's SQLite handle and run many
// times with bound values: the bulk loops' lean path. Parameters count
// from 1. Every failure throws Db::Error with SQLite's own text.
class NativeStatement {
public:
    NativeStatement(const QSqlDatabase& db, const QString& sql);
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    int parameterCount() const;
    void bindNull(int index);
    void bindText(int index, QStringView text);
    void bindInt(int index, qint64 value);

    // Runs one step: true while a row is there to read.
    bool step();
    // Ready for the next run; bound values are cleared.
    void reset();
    // Ready for the next run, the values bound kept: for a statement whose
    // every parameter is bound again before each run, clearing them costs
    // a write per parameter for nothing.
    void resetKeepingBindings();
    qint64 columnInt(int column) const;
    // False once a failure has rolled the connection's transaction back
    // (a full disk, a trigger's RAISE(ROLLBACK)): nothing after it may be
    // stored as part of that transaction.
    bool inTransaction() const;
    // The rowid of the row the connection's last INSERT added, whichever
    // statement ran it: asked without a statement of its own.
    qint64 lastInsertRowid() const;

    int columnCount() const;
    QString columnName(int column) const;

    // The values of the row a step has reached.
    enum class Type { Null, Integer, Float, Text, Blob };
    Type columnType(int column) const;
    // A text in UTF-8 as SQLite keeps it, valid until the next step.
    QByteArrayView columnUtf8(int column) const;
    // The row a step has reached, as eachRow() hands one over; valid until
    // the next step.
    NativeRow row() const { return NativeRow(m_stmt); }
    // The value as a QSqlQuery on the same row would give it.
    QVariant columnValue(int column) const;
    // A column's type with its UTF-8 (a text) or its number (a whole
    // number), read at once: valid until the next step. An import reads
    // every column of a held row for each line it decides; a statement is
    // used by one thread only.
    struct Column {
        Type type = Type::Null;
        QByteArrayView utf8;
        qint64 number = 0;
    };
    Column column(int column) const;

private:
    // Throws unless the result is success, a row or the end (SQLite's
    // codes 0, 100 and 101). Inline: the import checks every value it binds.
    void check(int rc, const char* what) const
    {
        if (rc != 0 && rc != 100 && rc != 101) [[unlikely]]
            fail(rc, what);
    }
    [[noreturn]] void fail(int rc, const char* what) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    // The bound texts as UTF-8, one buffer per parameter, kept until the
    // next bind of that parameter: SQLite reads them in place, and a bulk
    // loop allocates nothing per value.
    std::vector<QByteArray> m_text;
    // What each parameter holds bound, where known: a bulk loop binds the
    // same value again line after line (a unit's code, a dentist, a box
    // left empty), and a parameter that holds it already is left as it
    // is. Binding costs SQLite more than comparing the value here.
    struct Bound {
        enum class Kind : quint8 { Unknown, Null, Integer, Text } kind = Kind::Unknown;
        qint64 number = 0;
        std::u16string text; // the text as it was given
    };
    std::vector<Bound> m_bound;
    // The parameter's record (null: no such parameter). Inline: every
    // value bound asks.
    Bound* bound(int index)
    {
        return index >= 1 && size_t(index) <= m_bound.size() ? &m_bound[size_t(index - 1)] : boundFirst(index);
    }
    Bound* boundFirst(int index);
};

} // namespace Db
