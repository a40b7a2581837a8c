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
    // Every row: a source that streams its rows reads on to the end.
    virtual int count() const = 0;
    // A source that streams its rows in report order knows them as it
    // reads: it reads on until at least `rows` rows are known or all are,
    // and returns how many it knows. One that knows them all at once
    // answers count().
    virtual int knownRows(int rows) const
    {
        Q_UNUSED(rows);
        return count();
    }
    // Whether knownRows() has reached the last row.
    virtual bool allKnown() const { return true; }
    // Whether the rows can come a few at a time in report order, without
    // reading them all first.
    virtual bool streams() const { return false; }
    // Rows first .. first + n - 1 in report order, one value per field.
    // Throws Db::Error.
    virtual QList<QVariantList> read(int first, int n) const = 0;
    // Hands every row once with an id, in whichever order reads fastest;
    // the row is valid only during the call. This one reads in report order
    // and the id is the place. Throws Db::Error.
    virtual void scan(const std::function<void(int, const QVariantList&)>& take) const;
    // The place in report order of a row the last scan handed with `id`: a
    // source that learns its order while it scans hands out ids first.
    virtual int place(int id) const { return id; }
};

} // namespace Rpt
