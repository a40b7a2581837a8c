#include "review/KeyedPrintRows.h"

#include "platform/Database.h"
#include "platform/SqliteNative.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace review {

namespace {

void bind(Db::NativeStatement& statement, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        if (v.isNull())
            statement.bindNull(i + 1);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt
                 || v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::Bool)
            statement.bindInt(i + 1, v.toLongLong());
        else
            statement.bindText(i + 1, v.toString());
    }
}

// Reads of one block in one read transaction: a statement per row would
// otherwise take and drop the file's lock, and check it, once per row.
class ReadTogether {
public:
    explicit ReadTogether(const QSqlDatabase& db)
    {
        Db::NativeStatement begin(db, QStringLiteral("BEGIN"));
        if (!begin.inTransaction()) {
            begin.step();
            m_end = std::make_unique<Db::NativeStatement>(db, QStringLiteral("COMMIT"));
        }
    }
    ~ReadTogether()
    {
        if (!m_end)
            return;
        try {
            m_end->step();
        } catch (const Db::Error&) {
            // Nothing was written; the lock goes with the next statement.
        }
    }

private:
    std::unique_ptr<Db::NativeStatement> m_end;
};

} // namespace

KeyedPrintRows::KeyedPrintRows(KeyedQuery query)
    : m_query(std::move(query))
{
    const QSqlDatabase db = Db::connection(m_query.connection);
    const int width = m_query.keyCount;
    // Thai names become ranks among the distinct names met, so that the
    // rows sort on integers and each name is compared once.
    std::vector<int> nameOf; // per query row: its name's place in names, -1 for Null
    QHash<QString, int> seen;
    QStringList names;
    {
        Db::NativeStatement keys(db, m_query.keySql);
        bind(keys, m_query.params);
        while (keys.step()) {
            for (int k = 0; k < width; ++k)
                m_keys.push_back(keys.columnType(k) == Db::NativeStatement::Type::Null ? kNoRow : keys.columnInt(k));
            if (!m_query.thaiOrder)
                continue;
            if (keys.columnType(width) == Db::NativeStatement::Type::Null) {
                nameOf.push_back(-1);
                continue;
            }
            const QString name = QString::fromUtf8(keys.columnUtf8(width));
            auto it = seen.constFind(name);
            if (it == seen.constEnd()) {
                it = seen.insert(name, int(names.size()));
                names << name;
            }
            nameOf.push_back(*it);
        }
    }
    const size_t rows = m_keys.size() / size_t(width);
    std::vector<int> order(rows);
    for (size_t i = 0; i < rows; ++i)
        order[i] = int(i);
    if (m_query.thaiOrder) {
        std::vector<int> byName(size_t(names.size()));
        for (size_t i = 0; i < byName.size(); ++i)
            byName[i] = int(i);
        std::sort(byName.begin(), byName.end(),
                  [&](int a, int b) { return Db::compareThai(names.at(a), names.at(b)) < 0; });
        std::vector<int> rank(byName.size());
        for (size_t r = 0; r < byName.size(); ++r)
            rank[size_t(byName[r])] = int(r);
        // No name first, as the database sorts it; the query's order among
        // equal names.
        auto rankOf = [&](int row) { return nameOf[size_t(row)] < 0 ? -1 : rank[size_t(nameOf[size_t(row)])]; };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rankOf(a) < rankOf(b); });
        std::vector<qint64> sorted;
        sorted.reserve(m_keys.size());
        for (const int r : order)
            sorted.insert(sorted.end(), m_keys.begin() + qsizetype(r) * width, m_keys.begin() + qsizetype(r + 1) * width);
        m_keys = std::move(sorted);
    }
    m_place.resize(rows);
    for (size_t p = 0; p < rows; ++p)
        m_place[size_t(order[p])] = int(p);
    // The printed columns' names, from the row statement itself.
    Db::NativeStatement row(db, m_query.rowSql);
    for (int c = 0; c < row.columnCount(); ++c)
        m_fields << row.columnName(c);
}

QList<QVariantList> KeyedPrintRows::read(int first, int n) const
{
    QList<QVariantList> out;
    const int width = m_query.keyCount;
    const int end = qMin(first + n, count());
    if (first < 0 || first >= end)
        return out;
    out.reserve(end - first);
    const QSqlDatabase db = Db::connection(m_query.connection);
    const ReadTogether together(db);
    Db::NativeStatement row(db, m_query.rowSql);
    const int columns = row.columnCount();
    for (int r = first; r < end; ++r) {
        for (int k = 0; k < width; ++k) {
            const qint64 key = m_keys[size_t(r) * size_t(width) + size_t(k)];
            if (key == kNoRow)
                row.bindNull(k + 1);
            else
                row.bindInt(k + 1, key);
        }
        QVariantList values;
        if (row.step()) {
            values.reserve(columns);
            for (int c = 0; c < columns; ++c)
                values.append(row.columnValue(c));
        }
        // A row gone since the keys were read prints blank, in its place.
        out.append(values);
        row.reset();
    }
    return out;
}

void KeyedPrintRows::scan(const std::function<void(int, const QVariantList&)>& take) const
{
    // The rows come in the join's own order, unsorted: each finds its place
    // by its rowids among the keys, sorted here for the search.
    const int width = m_query.keyCount;
    const size_t rows = m_place.size();
    std::vector<int> byKey(rows);
    for (size_t i = 0; i < rows; ++i)
        byKey[i] = int(i);
    auto keyOf = [&](int place) { return m_keys.data() + size_t(place) * size_t(width); };
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) {
        return std::lexicographical_compare(keyOf(a), keyOf(a) + width, keyOf(b), keyOf(b) + width);
    });
    Db::NativeStatement all(Db::connection(m_query.connection), m_query.scanSql);
    bind(all, m_query.params);
    const int columns = all.columnCount() - width;
    std::vector<qint64> key(static_cast<size_t>(width), 0);
    std::vector<bool> handed(rows, false);
    QVariantList values;
    values.reserve(columns);
    while (all.step()) {
        for (int k = 0; k < width; ++k)
            key[size_t(k)] = all.columnType(k) == Db::NativeStatement::Type::Null ? kNoRow : all.columnInt(k);
        const auto at = std::lower_bound(byKey.begin(), byKey.end(), 0, [&](int place, int) {
            return std::lexicographical_compare(keyOf(place), keyOf(place) + width, key.begin(), key.end());
        });
        // A row added since the keys were read is not in the print.
        if (at == byKey.end() || !std::equal(key.begin(), key.end(), keyOf(*at)) || handed[size_t(*at)])
            continue;
        handed[size_t(*at)] = true;
        values.clear();
        for (int c = 0; c < columns; ++c)
            values.append(all.columnValue(width + c));
        take(*at, values);
    }
}

} // namespace review
