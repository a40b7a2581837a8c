#pragma once
#include "platform/report/RowSource.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace Rpt {

// A print's rows kept in a TEMP table of the connection that read them, so
// that a report of a year's rows holds a few blocks and not the year. The
// rows go in once, in printing order, and a row's rowid is its place: a
// block is read back by a rowid range. The query runs on its own
// connection, so its collations (THAI) order it as before. The table goes
// with the source; no transaction is left open.
class QueryRows : public RowSource {
public:
    // Runs `sql` once into the table, in the query's own order. Values bind
    // by position (?) from `params` and by name (":p1") from `named`.
    // Throws Db::Error, leaving nothing behind.
    QueryRows(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {},
              const QVariantMap& named = {});

    // Rows the caller works out itself: `fill` hands each to `put` with its
    // printing place, 0 .. count - 1, in any order; all go in in one
    // transaction. A place given no row prints blank. Throws Db::Error.
    using Put = std::function<void(int place, const QVariantList& row)>;
    QueryRows(const QSqlDatabase& db, const QStringList& fields, int count, const std::function<void(const Put&)>& fill);

    ~QueryRows() override;
    QueryRows(const QueryRows&) = delete;
    QueryRows& operator=(const QueryRows&) = delete;

    QStringList fields() const override { return m_fields; }
    int count() const override { return m_count; }
    QList<QVariantList> read(int first, int n) const override;
    // One statement over the whole table, in printing order.
    void scan(const std::function<void(int, const QVariantList&)>& take) const override;

    // The table's name, for tests that it is gone.
    QString table() const { return m_table; }

private:
    QSqlDatabase connection() const;
    void create(const QSqlDatabase& db, int columns);
    void drop() noexcept;

    QString m_connection;
    QString m_table;
    QStringList m_fields;
    int m_count = 0;
};

} // namespace Rpt
