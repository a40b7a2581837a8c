#include "shell/RowOrder.h"

#include "shell/LargeBuffer.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr qint64 kNull = std::numeric_limits<qint64>::min();

// The rows in the order of their sort values (`width` per row), rows with
// equal values in the order added. The values are sorted where they lie
// next to their row number: sorting row numbers that look their values up
// elsewhere would fetch two far-off rows from memory at every comparison,
// which on a year's rows costs more than reading them. With `groups` the
// first value is a rank below it (or Null): the rows are first put in
// their group in one pass, and each group is sorted alone, within the
// processor's cache, where one sort of a year's rows in their file's order
// would miss it at nearly every step.
template <int Width>
std::vector<int> sortedRowsOf(const LargeVector<qint64>& values, size_t rows, qint64 groups)
{
    struct Entry {
        std::array<qint64, Width> key;
        int row;
    };
    const auto before = [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.row < b.row; };
    LargeVector<Entry> entries(rows);
    const auto entryOf = [&](size_t r) {
        Entry e;
        std::copy_n(values.begin() + qsizetype(r * Width), Width, e.key.begin());
        e.row = int(r);
        return e;
    };
    if (groups <= 0) {
        for (size_t r = 0; r < rows; ++r)
            entries[r] = entryOf(r);
        std::sort(entries.begin(), entries.end(), before);
    } else {
        // Group 0 holds Null, group g + 1 the rank g.
        const auto groupOf = [&](size_t r) {
            const qint64 v = values[r * Width];
            return v == kNull ? size_t(0) : size_t(v + 1);
        };
        std::vector<size_t> start(size_t(groups) + 2, 0);
        for (size_t r = 0; r < rows; ++r)
            ++start[groupOf(r) + 1];
        for (size_t g = 1; g < start.size(); ++g)
            start[g] += start[g - 1];
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (size_t r = 0; r < rows; ++r)
            entries[next[groupOf(r)]++] = entryOf(r);
        for (size_t g = 0; g + 1 < start.size(); ++g)
            std::sort(entries.begin() + qsizetype(start[g]), entries.begin() + qsizetype(start[g + 1]), before);
    }
    std::vector<int> order(rows);
    for (size_t i = 0; i < rows; ++i)
        order[i] = entries[i].row;
    return order;
}

std::vector<int> sortedRows(const LargeVector<qint64>& values, int width, size_t rows, qint64 groups)
{
    switch (width) {
    case 1:
        return sortedRowsOf<1>(values, rows, groups);
    case 2:
        return sortedRowsOf<2>(values, rows, groups);
    case 3:
        return sortedRowsOf<3>(values, rows, groups);
    case 4:
        return sortedRowsOf<4>(values, rows, groups);
    case 5:
        return sortedRowsOf<5>(values, rows, groups);
    default:
        break;
    }
    std::vector<int> order(rows);
    for (size_t i = 0; i < rows; ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const qint64* x = &values[size_t(a) * size_t(width)];
        const qint64* y = &values[size_t(b) * size_t(width)];
        return std::lexicographical_compare(x, x + width, y, y + width);
    });
    return order;
}

// The texts of one sort column compared as the database compares text
// without a collation (ASCII letters folded). They are kept side by side
// and each row's text is ranked after the last row, by one sort whose
// comparisons are mostly settled by the first sixteen bytes kept beside
// the row: looking every row's text up among the distinct texts met would
// fetch a far-off entry of a large table per row.
class TextColumn {
public:
    void add(int row, QByteArrayView text)
    {
        Item item{0, 0, quint32(m_bytes.size()), quint32(text.size()), row};
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const char folded = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
            m_bytes.push_back(folded);
            if (i < 8)
                item.high |= quint64(quint8(folded)) << (8 * (7 - i));
            else if (i < 16)
                item.low |= quint64(quint8(folded)) << (8 * (15 - i));
        }
        m_items.push_back(item);
    }

    // Writes each row's rank among the texts into its sort value.
    void rank(LargeVector<qint64>& sortValues, int width, int column)
    {
        auto bytes = [this](const Item& item) {
            return std::string_view(m_bytes.data() + item.offset, item.length);
        };
        std::sort(m_items.begin(), m_items.end(), [&](const Item& a, const Item& b) {
            if (a.high != b.high)
                return a.high < b.high;
            if (a.low != b.low)
                return a.low < b.low;
            return bytes(a) < bytes(b);
        });
        qint64 rank = -1;
        for (size_t i = 0; i < m_items.size(); ++i) {
            const Item& item = m_items[i];
            if (i == 0 || item.high != m_items[i - 1].high || item.low != m_items[i - 1].low
                || bytes(item) != bytes(m_items[i - 1]))
                ++rank;
            sortValues[size_t(item.row) * size_t(width) + size_t(column)] = rank;
        }
    }

private:
    struct Item {
        quint64 high;
        quint64 low;
        quint32 offset;
        quint32 length;
        int row;
    };
    LargeVector<char> m_bytes;
    LargeVector<Item> m_items;
};

// A Thai name column: few distinct names, each kept once and compared
// once; a row keeps its name's number until the names are ranked.
struct ThaiColumn {
    QHash<QByteArray, int> seen;
    std::vector<QByteArray> names;

    int numberOf(QByteArrayView utf8)
    {
        // Looked up in place; copied only when first met.
        const QByteArray text = QByteArray::fromRawData(utf8.data(), utf8.size());
        auto it = seen.constFind(text);
        if (it == seen.constEnd()) {
            const QByteArray copy(utf8.data(), utf8.size());
            it = seen.insert(copy, int(names.size()));
            names.push_back(copy);
        }
        return *it;
    }

    void rank(LargeVector<qint64>& sortValues, int width, int column, const RowOrder::ThaiBefore& before) const
    {
        std::vector<QString> texts;
        texts.reserve(names.size());
        for (const QByteArray& t : names)
            texts.push_back(QString::fromUtf8(t));
        std::vector<int> byOrder(names.size());
        for (size_t i = 0; i < byOrder.size(); ++i)
            byOrder[i] = int(i);
        std::stable_sort(byOrder.begin(), byOrder.end(),
                         [&](int a, int b) { return before(texts[size_t(a)], texts[size_t(b)]); });
        std::vector<qint64> rank(names.size());
        for (size_t r = 0; r < byOrder.size(); ++r)
            rank[size_t(byOrder[r])] = qint64(r);
        for (size_t at = size_t(column); at < sortValues.size(); at += size_t(width)) {
            qint64& value = sortValues[at];
            if (value != kNull)
                value = rank[size_t(value)];
        }
    }
};

} // namespace

struct RowOrder::Columns {
    LargeVector<qint64> values;
    std::vector<TextColumn> texts;
    std::vector<ThaiColumn> names;
};

RowOrder::RowOrder(QList<ReviewOrder> order, ThaiBefore thaiBefore)
    : m_order(std::move(order))
    , m_thaiBefore(std::move(thaiBefore))
    , m_columns(std::make_unique<Columns>())
{
    m_columns->texts.resize(size_t(m_order.size()));
    m_columns->names.resize(size_t(m_order.size()));
    m_columns->values.reserve(size_t(m_order.size()) * 4096);
}

RowOrder::~RowOrder() = default;

void RowOrder::addNull()
{
    m_columns->values.push_back(kNull);
}

void RowOrder::addInteger(qint64 value)
{
    m_columns->values.push_back(value);
}

void RowOrder::addText(QByteArrayView utf8)
{
    const size_t width = size_t(m_order.size());
    const size_t column = m_columns->values.size() % width;
    if (m_order.at(qsizetype(column)) == ReviewOrder::Thai) {
        m_columns->values.push_back(m_columns->names[column].numberOf(utf8));
        return;
    }
    // Ranked once every row is in.
    m_columns->texts[column].add(int(m_columns->values.size() / width), utf8);
    m_columns->values.push_back(0);
}

std::vector<int> RowOrder::sorted()
{
    const int width = int(m_order.size());
    if (width == 0)
        return {};
    LargeVector<qint64>& values = m_columns->values;
    for (int k = 0; k < width; ++k) {
        if (m_order.at(k) == ReviewOrder::Text)
            m_columns->texts[size_t(k)].rank(values, width, k);
        else if (m_order.at(k) == ReviewOrder::Thai)
            m_columns->names[size_t(k)].rank(values, width, k, m_thaiBefore);
    }
    // A first column of Thai names holds their ranks, few of them.
    const qint64 groups = m_order.first() == ReviewOrder::Thai ? qint64(m_columns->names.front().names.size()) : 0;
    return sortedRows(values, width, values.size() / size_t(width), groups);
}
