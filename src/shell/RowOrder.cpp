#include "shell/RowOrder.h"

#include "shell/LargeBuffer.h"

#include "platform/SqliteNative.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace {

constexpr qint64 kNull = std::numeric_limits<qint64>::min();
// A text's mark beyond its first sixteen bytes: 0 Null, its length + 1 up
// to sixteen bytes (a text sorts before a longer one that starts with it),
// kLong + the number of its rest among the long texts'.
constexpr quint32 kLong = 0x80000000u;

char folded(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// What one row is sorted by, in one small entry: its group (the rank of its
// Thai name), the first sixteen bytes of its text as two numbers compared
// before anything else, its numbers, and its own number last so that no two
// entries tie. A year's rows sort as these entries alone, where keeping a
// row's values, its text and its rank apart held each row's order several
// times over.
template <int Numbers>
struct Entry {
    quint64 high = 0;
    quint64 low = 0;
    qint64 numbers[Numbers > 0 ? Numbers : 1] = {};
    quint32 bucket = 0; // as added: 0 no name, n + 1 the n-th name met; then the sort's bucket
    quint32 mark = 0;
    quint32 row = 0;
};

struct Tail {
    quint32 offset;
    quint32 length;
};

} // namespace

struct RowOrder::Columns {
    virtual ~Columns() = default;
    virtual void addNull() = 0;
    virtual void addInteger(qint64 value) = 0;
    virtual void addText(QByteArrayView utf8) = 0;
    virtual std::vector<int> sorted(const ThaiBefore& thaiBefore) = 0;
};

namespace {

template <int Numbers>
class EntryColumns : public RowOrder::Columns {
public:
    EntryColumns(bool thai, bool text)
        : m_thai(thai)
        , m_text(text)
        , m_width((thai ? 1 : 0) + (text ? 1 : 0) + Numbers)
    {
    }

    void addNull() override
    {
        if (kind() == Kind::Number)
            m_entry.numbers[numberIndex()] = kNull;
        // A Null name or text is the zero the entry starts with.
        next();
    }

    void addInteger(qint64 value) override
    {
        if (kind() == Kind::Number) {
            m_entry.numbers[numberIndex()] = value;
            next();
            return;
        }
        addText(QByteArray::number(value));
    }

    void addText(QByteArrayView utf8) override
    {
        switch (kind()) {
        case Kind::Name:
            m_entry.bucket = quint32(nameNumber(utf8)) + 1;
            break;
        case Kind::Text:
            setText(utf8);
            break;
        case Kind::Number:
            m_entry.numbers[numberIndex()] = QByteArray(utf8.data(), utf8.size()).toLongLong();
            break;
        }
        next();
    }

    std::vector<int> sorted(const RowOrder::ThaiBefore& thaiBefore) override
    {
        const size_t rows = m_entries.size();
        const std::vector<quint32> ranks = nameRanks(thaiBefore);
        // Rows are put in their bucket in one pass, each bucket then sorted
        // alone, within the processor's cache, where one sort of a year's
        // rows would miss it at nearly every step. The bucket is the Thai
        // name's rank; without names, the text's first byte.
        const size_t buckets = m_thai ? ranks.size() + 1 : m_text ? 257 : 1;
        std::vector<size_t> start(buckets + 1, 0);
        for (Entry<Numbers>& e : m_entries) {
            if (m_thai)
                e.bucket = e.bucket == 0 ? 0 : ranks[e.bucket - 1] + 1;
            else if (m_text)
                e.bucket = e.mark == 0 ? 0 : quint32(e.high >> 56) + 1;
            ++start[e.bucket + 1];
        }
        for (size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        // In place: each entry is swapped into the next free place of its
        // bucket, so that the entries are never held twice.
        std::vector<size_t> free(start.begin(), start.end() - 1);
        Entry<Numbers>* entries = m_entries.data();
        for (size_t b = 0; b < buckets; ++b) {
            while (free[b] < start[b + 1]) {
                Entry<Numbers>& e = entries[free[b]];
                if (e.bucket == b)
                    ++free[b];
                else
                    std::swap(e, entries[free[e.bucket]++]);
            }
        }
        const auto before = [this](const Entry<Numbers>& a, const Entry<Numbers>& b) { return lessThan(a, b); };
        for (size_t b = 0; b < buckets; ++b)
            if (start[b + 1] - start[b] > 1)
                std::sort(entries + start[b], entries + start[b + 1], before);
        std::vector<int> order(rows);
        for (size_t i = 0; i < rows; ++i)
            order[i] = int(entries[i].row);
        // The caller puts its own rows in this order next: the entries'
        // memory is free for it.
        m_entries.clear();
        m_tails.clear();
        m_tailBytes.clear();
        return order;
    }

private:
    enum class Kind { Name, Text, Number };

    Kind kind() const
    {
        if (m_thai && m_column == 0)
            return Kind::Name;
        if (m_text && m_column == (m_thai ? 1 : 0))
            return Kind::Text;
        return Kind::Number;
    }

    int numberIndex() const { return m_column - (m_thai ? 1 : 0) - (m_text ? 1 : 0); }

    void next()
    {
        if (++m_column < m_width)
            return;
        m_entry.row = quint32(m_entries.size());
        m_entries.push_back(m_entry);
        m_entry = Entry<Numbers>();
        m_column = 0;
    }

    // Few distinct names, each kept once; a row keeps its name's number
    // until the names are ranked.
    int nameNumber(QByteArrayView utf8)
    {
        // Looked up in place; copied only when first met.
        const QByteArray text = QByteArray::fromRawData(utf8.data(), utf8.size());
        auto it = m_seen.constFind(text);
        if (it == m_seen.constEnd()) {
            const QByteArray copy(utf8.data(), utf8.size());
            it = m_seen.insert(copy, int(m_names.size()));
            m_names.push_back(copy);
        }
        return *it;
    }

    // Each name's rank in Thai order; names left tied keep the order the
    // rows first showed them.
    std::vector<quint32> nameRanks(const RowOrder::ThaiBefore& before) const
    {
        std::vector<QString> texts;
        texts.reserve(m_names.size());
        for (const QByteArray& t : m_names)
            texts.push_back(QString::fromUtf8(t));
        std::vector<int> byOrder(m_names.size());
        for (size_t i = 0; i < byOrder.size(); ++i)
            byOrder[i] = int(i);
        std::stable_sort(byOrder.begin(), byOrder.end(),
                         [&](int a, int b) { return before(texts[size_t(a)], texts[size_t(b)]); });
        std::vector<quint32> rank(m_names.size());
        for (size_t r = 0; r < byOrder.size(); ++r)
            rank[size_t(byOrder[r])] = quint32(r);
        return rank;
    }

    // Compared as the database compares text without a collation: ASCII
    // letters folded, bytes as unsigned.
    void setText(QByteArrayView utf8)
    {
        const qsizetype length = utf8.size();
        for (qsizetype i = 0; i < length && i < 16; ++i) {
            const quint64 c = quint8(folded(utf8[i]));
            if (i < 8)
                m_entry.high |= c << (8 * (7 - i));
            else
                m_entry.low |= c << (8 * (15 - i));
        }
        if (length <= 16) {
            m_entry.mark = quint32(length) + 1;
            return;
        }
        m_entry.mark = kLong | quint32(m_tails.size());
        m_tails.push_back(Tail{quint32(m_tailBytes.size()), quint32(length - 16)});
        for (qsizetype i = 16; i < length; ++i)
            m_tailBytes.push_back(folded(utf8[i]));
    }

    std::string_view tail(quint32 mark) const
    {
        const Tail& t = m_tails[mark & ~kLong];
        return std::string_view(m_tailBytes.data() + t.offset, t.length);
    }

    bool lessThan(const Entry<Numbers>& a, const Entry<Numbers>& b) const
    {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        if (a.mark != b.mark) {
            if (!(a.mark & kLong) || !(b.mark & kLong))
                return a.mark < b.mark;
            const std::string_view x = tail(a.mark);
            const std::string_view y = tail(b.mark);
            // As unsigned bytes, as the database compares them.
            const int c = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
            if (c != 0)
                return c < 0;
            if (x.size() != y.size())
                return x.size() < y.size();
        }
        for (int k = 0; k < Numbers; ++k)
            if (a.numbers[k] != b.numbers[k])
                return a.numbers[k] < b.numbers[k];
        return a.row < b.row;
    }

    const bool m_thai;
    const bool m_text;
    const int m_width;
    int m_column = 0;
    Entry<Numbers> m_entry;
    GrowingArray<Entry<Numbers>> m_entries;
    GrowingArray<Tail> m_tails;
    GrowingArray<char> m_tailBytes;
    QHash<QByteArray, int> m_seen;
    std::vector<QByteArray> m_names;
};

std::unique_ptr<RowOrder::Columns> columnsFor(const QList<ReviewOrder>& order)
{
    qsizetype at = 0;
    const bool thai = at < order.size() && order.at(at) == ReviewOrder::Thai;
    if (thai)
        ++at;
    const bool text = at < order.size() && order.at(at) == ReviewOrder::Text;
    if (text)
        ++at;
    const qsizetype numbers = order.size() - at;
    for (; at < order.size(); ++at)
        if (order.at(at) != ReviewOrder::Integer)
            throw std::invalid_argument("RowOrder: a Thai name first, then one text, then numbers");
    switch (numbers) {
    case 0:
        return std::make_unique<EntryColumns<0>>(thai, text);
    case 1:
        return std::make_unique<EntryColumns<1>>(thai, text);
    case 2:
        return std::make_unique<EntryColumns<2>>(thai, text);
    case 3:
        return std::make_unique<EntryColumns<3>>(thai, text);
    default:
        throw std::invalid_argument("RowOrder: at most three numbers");
    }
}

} // namespace

RowOrder::RowOrder(QList<ReviewOrder> order, ThaiBefore thaiBefore)
    : m_order(std::move(order))
    , m_thaiBefore(std::move(thaiBefore))
    , m_columns(m_order.isEmpty() ? nullptr : columnsFor(m_order))
{
}

RowOrder::~RowOrder() = default;

void RowOrder::addNull()
{
    m_columns->addNull();
}

void RowOrder::addInteger(qint64 value)
{
    m_columns->addInteger(value);
}

void RowOrder::addText(QByteArrayView utf8)
{
    m_columns->addText(utf8);
}

void RowOrder::addRow(const Db::NativeRow& row, int firstColumn)
{
    for (int k = 0; k < m_order.size(); ++k) {
        const int column = firstColumn + k;
        if (row.isNull(column))
            addNull();
        else if (m_order.at(k) == ReviewOrder::Integer)
            addInteger(row.integer(column));
        else
            addText(row.utf8(column));
    }
}

std::vector<int> RowOrder::sorted()
{
    if (!m_columns)
        return {};
    return m_columns->sorted(m_thaiBefore);
}
