#include "review/KeyedPrintRows.h"

#include "platform/Database.h"
#include "platform/SqliteNative.h"

#include <QHash>

#include <algorithm>
#include <new>
#include <memory>

namespace review {

namespace {

// The database's own code for memory short.
constexpr int kSqliteNoMemory = 7;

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

// The rows' keys (`width` to a row) in the rows' new order.
GrowingArray<qint64> inOrder(const GrowingArray<qint64>& keys, const std::vector<int>& order, int width)
{
    GrowingArray<qint64> sorted;
    sorted.resize(order.size() * size_t(width));
    qint64* to = sorted.data();
    for (const int r : order) {
        std::copy_n(keys.data() + size_t(r) * size_t(width), width, to);
        to += width;
    }
    return sorted;
}

} // namespace

bool thaiNameBefore(const QString& a, const QString& b)
{
    const int c = Db::compareThai(a, b);
    return c != 0 ? c < 0 : a < b;
}

KeyedPrintRows::~KeyedPrintRows()
{
    // The print is closed: the blocks its sort kept for reuse go too.
    m_keys.clear();
    LargeBuffer::trim();
}

KeyedPrintRows::KeyedPrintRows(KeyedQuery query)
    : m_query(std::move(query))
{
    // Nothing is read yet; a statement that cannot be run fails here, where
    // the print can still say so.
    const QSqlDatabase db = Db::connection(m_query.connection);
    Db::NativeStatement keys(db, m_query.keySql);
    Db::NativeStatement ordered(db, m_query.orderedSql);
    for (const QString& optional : {m_query.streamSql, m_query.namesSql, m_query.unsortedKeySql}) {
        if (!optional.isEmpty()) {
            const Db::NativeStatement prepared(db, optional);
        }
    }
    // The printed columns' names, from the row statement itself.
    Db::NativeStatement row(db, m_query.rowSql);
    for (int c = 0; c < row.columnCount(); ++c)
        m_fields << row.columnName(c);
}

int KeyedPrintRows::count() const
{
    loadKeys();
    return int(m_rows);
}

int KeyedPrintRows::place(int id) const
{
    return m_provisional && id >= 0 && size_t(id) < m_place.size() ? m_place[size_t(id)] : id;
}

int KeyedPrintRows::knownRows(int rows) const
{
    if (m_query.streamSql.isEmpty() || (m_query.thaiOrder && rows > m_query.streamedRows))
        loadKeys();
    else if (!m_loaded)
        heldOrShort([&] { streamKeys(rows); });
    return int(m_keys.size() / size_t(m_query.keyCount));
}

QList<QVariant> KeyedPrintRows::orderedNames() const
{
    Db::NativeStatement names(Db::connection(m_query.connection), m_query.namesSql);
    bool none = false;
    QStringList texts;
    while (names.step()) {
        if (names.columnType(0) == Db::NativeStatement::Type::Null)
            none = true;
        else
            texts << QString::fromUtf8(names.columnUtf8(0));
    }
    std::sort(texts.begin(), texts.end(), thaiNameBefore);
    QList<QVariant> ordered;
    // No name first, as the database sorts it.
    if (none)
        ordered << QVariant();
    for (const QString& text : texts)
        ordered << QVariant(text);
    return ordered;
}

void KeyedPrintRows::streamKeys(int rows) const
{
    const size_t width = size_t(m_query.keyCount);
    const int nameParam = int(m_query.params.size()) + 1;
    if (!m_streamStarted) {
        m_streamStarted = true;
        if (m_query.thaiOrder)
            m_streamNames = orderedNames();
        m_stream = std::make_unique<Db::NativeStatement>(Db::connection(m_query.connection), m_query.streamSql);
        if (!m_query.thaiOrder)
            bind(*m_stream, m_query.params);
        m_streamBound = !m_query.thaiOrder;
    }
    bool done = false;
    while (!done && m_keys.size() / width < size_t(rows)) {
        if (!m_streamBound) {
            // The next name's rows, in the query's order.
            if (m_streamNames.isEmpty()) {
                done = true;
                break;
            }
            const QVariant name = m_streamNames.takeFirst();
            m_stream->reset();
            bind(*m_stream, m_query.params);
            if (name.isNull())
                m_stream->bindNull(nameParam);
            else
                m_stream->bindText(nameParam, name.toString());
            m_streamBound = true;
        }
        if (!m_stream->step()) {
            m_streamBound = false;
            done = !m_query.thaiOrder;
            continue;
        }
        for (size_t k = 0; k < width; ++k)
            m_keys.push_back(m_stream->columnType(int(k)) == Db::NativeStatement::Type::Null ? kNoRow
                                                                                              : m_stream->columnInt(int(k)));
    }
    if (!done)
        return;
    // Every key is read, in printing order: the statement lets go of the file.
    m_stream.reset();
    m_rows = m_keys.size() / width;
    m_loaded = true;
}

void KeyedPrintRows::loadKeys() const
{
    if (m_loaded)
        return;
    heldOrShort([this] { loadAllKeys(); });
}

template <typename Work>
void KeyedPrintRows::heldOrShort(Work&& work) const
{
    try {
        work();
    } catch (const std::bad_alloc&) {
        // The rows read so far go, as if none had been read; the print
        // says why it cannot go on.
        m_stream.reset();
        m_streamNames.clear();
        m_streamStarted = false;
        m_streamBound = false;
        m_provisional = false;
        m_keys.clear();
        m_place.clear();
        m_rows = 0;
        m_loaded = false;
        LargeBuffer::trim();
        throw Db::Error(LargeBuffer::shortOfMemoryText(), kSqliteNoMemory);
    }
}

void KeyedPrintRows::loadAllKeys() const
{
    // Rows streamed so far are the first of the same order: all are read
    // again in one pass.
    m_stream.reset();
    m_streamNames.clear();
    m_streamBound = false;
    m_keys.clear();
    m_place.clear();
    if (!m_query.unsortedKeySql.isEmpty()) {
        sortKeys();
        return;
    }
    Db::NativeStatement keys(Db::connection(m_query.connection), m_query.keySql);
    bind(keys, m_query.params);
    Gathered gathered;
    while (keys.step())
        gather(keys, gathered);
    order(gathered);
}

void KeyedPrintRows::sortKeys() const
{
    Db::NativeStatement keys(Db::connection(m_query.connection), m_query.unsortedKeySql);
    bind(keys, m_query.params);
    QList<ReviewOrder> columns = m_query.sortOrder;
    if (m_query.thaiOrder)
        columns.prepend(ReviewOrder::Thai);
    RowOrder sort(columns, thaiNameBefore);
    const int width = m_query.keyCount;
    while (keys.step()) {
        for (int k = 0; k < width; ++k)
            m_keys.push_back(keys.columnType(k) == Db::NativeStatement::Type::Null ? kNoRow : keys.columnInt(k));
        sort.addRow(keys.row(), width);
    }
    const std::vector<int> order = sort.sorted();
    m_keys = inOrder(m_keys, order, width);
    m_rows = order.size();
    m_loaded = true;
}

void KeyedPrintRows::gather(const Db::NativeStatement& statement, Gathered& gathered) const
{
    const int width = m_query.keyCount;
    for (int k = 0; k < width; ++k)
        m_keys.push_back(statement.columnType(k) == Db::NativeStatement::Type::Null ? kNoRow : statement.columnInt(k));
    if (!m_query.thaiOrder)
        return;
    if (statement.columnType(width) == Db::NativeStatement::Type::Null) {
        gathered.nameOf.push_back(-1);
        return;
    }
    const QByteArrayView utf8 = statement.columnUtf8(width);
    const QByteArray text = QByteArray::fromRawData(utf8.data(), utf8.size());
    auto it = gathered.seen.constFind(text);
    if (it == gathered.seen.constEnd()) {
        it = gathered.seen.insert(QByteArray(utf8.data(), utf8.size()), int(gathered.names.size()));
        gathered.names << QString::fromUtf8(utf8);
    }
    gathered.nameOf.push_back(*it);
}

void KeyedPrintRows::order(Gathered& gathered) const
{
    const int width = m_query.keyCount;
    const size_t rows = m_keys.size() / size_t(width);
    std::vector<int> order(rows);
    for (size_t i = 0; i < rows; ++i)
        order[i] = int(i);
    if (m_query.thaiOrder) {
        // Thai names become ranks among the distinct names met, so that the
        // rows sort on integers and each name is compared once.
        const QStringList& names = gathered.names;
        std::vector<int> byName(size_t(names.size()));
        for (size_t i = 0; i < byName.size(); ++i)
            byName[i] = int(i);
        std::sort(byName.begin(), byName.end(), [&](int a, int b) { return thaiNameBefore(names.at(a), names.at(b)); });
        std::vector<int> rank(byName.size());
        for (size_t r = 0; r < byName.size(); ++r)
            rank[size_t(byName[r])] = int(r);
        // No name first, as the database sorts it; the query's order among
        // equal names.
        const std::vector<int>& nameOf = gathered.nameOf;
        auto rankOf = [&](int row) { return nameOf[size_t(row)] < 0 ? -1 : rank[size_t(nameOf[size_t(row)])]; };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rankOf(a) < rankOf(b); });
        m_keys = inOrder(m_keys, order, width);
    }
    m_rows = rows;
    m_place.resize(rows);
    for (size_t p = 0; p < rows; ++p)
        m_place[size_t(order[p])] = int(p);
    m_loaded = true;
}

QList<QVariantList> KeyedPrintRows::read(int first, int n) const
{
    QList<QVariantList> out;
    const int width = m_query.keyCount;
    const int end = qMin(first + n, knownRows(first + n));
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
    heldOrShort([&] { scanRows(take); });
}

void KeyedPrintRows::scanRows(const std::function<void(int, const QVariantList&)>& take) const
{
    m_provisional = false;
    // Keys partly streamed are read to the end first.
    if (m_streamStarted)
        loadKeys();
    if (!m_loaded) {
        // The first reading learns the keys as it goes: each row is handed
        // with its place in the query, its printing place known at the end.
        Db::NativeStatement all(Db::connection(m_query.connection), m_query.orderedSql);
        bind(all, m_query.params);
        const int skip = m_query.keyCount + (m_query.thaiOrder ? 1 : 0);
        const int columns = all.columnCount() - skip;
        Gathered gathered;
        QVariantList values;
        values.reserve(columns);
        for (int n = 0; all.step(); ++n) {
            gather(all, gathered);
            values.clear();
            for (int c = 0; c < columns; ++c)
                values.append(all.columnValue(skip + c));
            take(n, values);
        }
        order(gathered);
        m_provisional = true;
        return;
    }
    // The rows come in the join's own order, unsorted: each finds its place
    // by its rowids among the keys, sorted here for the search.
    const int width = m_query.keyCount;
    const size_t rows = m_rows;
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
