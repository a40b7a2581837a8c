#pragma once
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Db {
class NativeRow;
}

// How the key rows of a grid or a print are ordered, one entry per sort
// column.
enum class ReviewOrder {
    Thai,    // a Thai name, in Thai dictionary order
    Text,    // text compared without case, as the database compares it
    Integer, // a number (a rowid as the last tie-breaker)
};

// The order of a year's key rows, worked out in memory from their sort
// values: faster than the database's sort of the same rows, and Thai order
// without a collation call per comparison. Values are added row by row,
// one per sort column in turn; Null sorts first in every column. The
// columns are a Thai name (if any) first, then a text (if any), then up to
// three numbers; another order throws std::invalid_argument.
class RowOrder {
public:
    // `thaiBefore` orders two Thai names; names it leaves tied keep the
    // order in which the rows first showed them.
    using ThaiBefore = std::function<bool(const QString&, const QString&)>;
    RowOrder(QList<ReviewOrder> order, ThaiBefore thaiBefore);
    ~RowOrder();
    RowOrder(const RowOrder&) = delete;
    RowOrder& operator=(const RowOrder&) = delete;

    void addNull();
    void addInteger(qint64 value);
    // A text, or a Thai name: the bytes are copied.
    void addText(QByteArrayView utf8);
    // One row's values, one per sort column, from the result row's columns
    // `firstColumn` on, each read as its sort column compares it.
    void addRow(const Db::NativeRow& row, int firstColumn);

    // The rows' numbers, in the order added from 0, put in sort order; rows
    // equal in every column keep the order in which they were added. Once:
    // the values' memory is given back.
    std::vector<int> sorted();

    // Where the values are kept (of the source file alone).
    struct Columns;

private:
    QList<ReviewOrder> m_order;
    ThaiBefore m_thaiBefore;
    std::unique_ptr<Columns> m_columns;
};
