#pragma once
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace Rpt {

// Where a report's rows come from when they are too many to hold: the
// source keeps what it needs to find each row again (its keys) and hands
// the rows over a few at a time, so that the report holds a page's rows and
// not a year's.
class RowSource {
public:
    virtual ~RowSource() = default;

    virtual QStringList fields() const = 0;
    virtual int count() const = 0;
    // Rows first .. first + n - 1 in report order, one value per field.
    // Throws Db::Error.
    virtual QList<QVariantList> read(int first, int n) const = 0;
    // Hands every row once with its place in report order, in whichever
    // order reads fastest; the row is valid only during the call. This one
    // reads in report order. Throws Db::Error.
    virtual void scan(const std::function<void(int, const QVariantList&)>& take) const;
};

} // namespace Rpt
