#pragma once
#include "platform/report/RowSource.h"

#include <QString>
#include <QVariantList>

#include <limits>
#include <vector>

// The rows of a large print found again by their rowids: one pass of a key
// query keeps each row's rowids in printing order, and a page's rows are
// read by those rowids when the page is laid out.
namespace review {

struct KeyedQuery {
    QString connection;
    QVariantList params;
    // The print's rows in printing order (before any Thai order) with a
    // select list of rowids (Null where an outer join found none), then the
    // Thai order column if any.
    QString keySql;
    int keyCount = 1;
    bool thaiOrder = false;
    // One row's printed columns by its rowids, bound as ? in key order.
    QString rowSql;
    // The same rows in any order: the rowids, then the printed columns.
    QString scanSql;
};

class KeyedPrintRows : public Rpt::RowSource {
public:
    // Runs the key query and puts the keys in order; throws Db::Error.
    explicit KeyedPrintRows(KeyedQuery query);

    QStringList fields() const override { return m_fields; }
    int count() const override { return int(m_place.size()); }
    QList<QVariantList> read(int first, int n) const override;
    // Reads the whole print unsorted, each row handed with its place in
    // printing order.
    void scan(const std::function<void(int, const QVariantList&)>& take) const override;

private:
    static constexpr qint64 kNoRow = std::numeric_limits<qint64>::min();
    KeyedQuery m_query;
    QStringList m_fields;
    // keyCount rowids per row in printing order; kNoRow for Null.
    std::vector<qint64> m_keys;
    // The printing place of the key query's n-th row.
    std::vector<int> m_place;
};

} // namespace review
