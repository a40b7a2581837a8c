#pragma once
#include "platform/report/RowSource.h"
#include "shell/LargeBuffer.h"
#include "shell/RowOrder.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <limits>
#include <memory>
#include <vector>

namespace Db {
class NativeStatement;
}

// The rows of a large print found again by their rowids: one pass over the
// print keeps each row's rowids in printing order, and a page's rows are
// read by those rowids when the page is laid out.
namespace review {

// Thai order of two names, and among names that it does not tell apart
// (Latin letters of another case) the order of their texts, so that every
// reading of a print puts them alike.
bool thaiNameBefore(const QString& a, const QString& b);

struct KeyedQuery {
    QString connection;
    QVariantList params;
    // The print's rows in printing order (before any Thai order) with a
    // select list of rowids (Null where an outer join found none), then the
    // Thai order column if any.
    QString keySql;
    int keyCount = 1;
    bool thaiOrder = false;
    // The print's rows in printing order with the key query's columns
    // first, then the printed columns.
    QString orderedSql;
    // One row's printed columns by its rowids, bound as ? in key order.
    QString rowSql;
    // The same rows in any order: the rowids, then the printed columns.
    QString scanSql;
    // Optional: the key query's rows in printing order as an index gives
    // them, without a sort of the whole print, so that the first rows come
    // at once. With a Thai order it gives the rows of one value of the Thai
    // order column, bound as its last parameter (Null for the rows without
    // one), and namesSql lists every value the rows may hold (more do no
    // harm).
    QString streamSql;
    QString namesSql;
    // Optional, in place of keySql's sort: keySql's rows unsorted, with
    // keySql's select list followed by the columns of its ORDER BY, each
    // compared as sortOrder says. A year's keys sort here several times
    // faster than in the database.
    QString unsortedKeySql;
    QList<ReviewOrder> sortOrder;
    // With a Thai order the stream gives the first rows only, as many as
    // the preview's first pages read before it shows; past them the rest
    // are found by one pass of the key query. Through an index the stream
    // reads each value's rows scattered over the file, between the pages'
    // own reads: at a province's size it costs about twice that pass.
    // Without one the stream reads on to the end: its rows come in the
    // index's order, as the pages read them, for about what the pass and
    // its sort cost, without the sort's memory.
    int streamedRows = 65536;
};

class KeyedPrintRows : public Rpt::RowSource {
public:
    // Reads nothing yet; throws Db::Error when a statement cannot be
    // prepared.
    explicit KeyedPrintRows(KeyedQuery query);
    ~KeyedPrintRows() override;

    QStringList fields() const override { return m_fields; }
    // Runs the key query unless a scan has learnt the keys.
    int count() const override;
    // With a stream query, reads the keys in printing order as far as
    // asked (with a Thai order up to streamedRows); otherwise, or asked for
    // more, all of them.
    int knownRows(int rows) const override;
    bool allKnown() const override { return m_loaded; }
    bool streams() const override { return !m_query.streamSql.isEmpty(); }
    QList<QVariantList> read(int first, int n) const override;
    // The first scan reads the whole print once in the query's order and
    // learns the keys with it; later ones read it unsorted, each row handed
    // with its place in printing order.
    void scan(const std::function<void(int, const QVariantList&)>& take) const override;
    int place(int id) const override;

private:
    struct Gathered {
        std::vector<int> nameOf; // per row: its name's place in names, -1 for Null
        QHash<QByteArray, int> seen;
        QStringList names;
    };
    // Throws Db::Error, also when the keys cannot be held in memory (with
    // a text for the user).
    void loadKeys() const;
    void loadAllKeys() const;
    // Runs `work`; memory short ends it with Db::Error, the keys dropped.
    template <typename Work>
    void heldOrShort(Work&& work) const;
    void scanRows(const std::function<void(int, const QVariantList&)>& take) const;
    // Reads the keys unsorted and puts them in printing order here.
    void sortKeys() const;
    // Steps the stream query until `rows` keys are known or none are left.
    void streamKeys(int rows) const;
    // The values of the Thai order column in printing order (Null first).
    QList<QVariant> orderedNames() const;
    void gather(const Db::NativeStatement& statement, Gathered& gathered) const;
    // Puts the keys gathered in query order into printing order.
    void order(Gathered& gathered) const;

    static constexpr qint64 kNoRow = std::numeric_limits<qint64>::min();
    KeyedQuery m_query;
    QStringList m_fields;
    // keyCount rowids per row in printing order; kNoRow for Null.
    mutable GrowingArray<qint64> m_keys;
    // Every row's keys are known: how many rows.
    mutable size_t m_rows = 0;
    // After a scan that learnt the order: the printing place of the key
    // query's n-th row.
    mutable std::vector<int> m_place;
    mutable bool m_loaded = false;
    // The stream query while keys are still to come, and with a Thai order
    // the names whose rows follow.
    mutable std::unique_ptr<Db::NativeStatement> m_stream;
    mutable QList<QVariant> m_streamNames;
    mutable bool m_streamStarted = false;
    // The stream query has its values bound and rows may follow.
    mutable bool m_streamBound = false;
    // The last scan handed the rows' places in the query, not in print.
    mutable bool m_provisional = false;
};

} // namespace review
