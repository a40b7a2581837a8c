#include "shell/RowOrder.h"

#include "shell/LargeBuffer.h"

#include "platform/SqliteNative.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr qint64 kNull = std::numeric_limits<qint64>::min();

// A row's group from its first sort value: 0 for Null, g + 1 for group g.
size_t groupIndex(qint64 first)
{
    return first == kNull ? size_t(0) : size_t(first + 1);
}

// Where each group starts among `rows` items put in group order, and where
// the last ends; `groupOf(i)` is item i's group index.
template <typename GroupOf>
std::vector<size_t> groupStarts(qint64 groups, size_t rows, GroupOf&& groupOf)
{
    std::vector<size_t> start(size_t(groups) + 2, 0);
    for (size_t r = 0; r < rows; ++r)
        ++start[groupOf(r) + 1];
    for (size_t g = 1; g < start.size(); ++g)
        start[g] += start[g - 1];
    return start;
}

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
        const auto groupOf = [&](size_t r) { return groupIndex(values[r * Width]); };
        const std::vector<size_t> start = groupStarts(groups, rows, groupOf);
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
    // `group`: the row's group index (0 where the rows have no groups).
    void add(int row, QByteArrayView text, size_t group)
    {
        Item item{0, 0, quint32(m_bytes.size()), quint32(text.size()), row, quint32(group)};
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

    // Writes each row's rank among the texts into its sort value. With
    // `groups` (the group indexes given lie below it + 1) a text is ranked
    // only against those of its own group: the rows are ordered by group
    // first, so no rank is compared across groups, and each group's texts
    // are sorted alone, within the processor's cache, where one sort of a
    // year's texts would miss it at nearly every step.
    void rank(LargeVector<qint64>& sortValues, int width, int column, qint64 groups)
    {
        auto bytes = [this](const Item& item) {
            return std::string_view(m_bytes.data() + item.offset, item.length);
        };
        const auto before = [&](const Item& a, const Item& b) {
            if (a.high != b.high)
                return a.high < b.high;
            if (a.low != b.low)
                return a.low < b.low;
            return bytes(a) < bytes(b);
        };
        if (groups > 0) {
            const std::vector<size_t> start =
                groupStarts(groups, m_items.size(), [&](size_t i) { return size_t(m_items[i].group); });
            LargeVector<Item> byGroup(m_items.size());
            std::vector<size_t> next(start.begin(), start.end() - 1);
            for (const Item& item : m_items)
                byGroup[next[item.group]++] = item;
            m_items.swap(byGroup);
            for (size_t g = 0; g + 1 < start.size(); ++g)
                std::sort(m_items.begin() + qsizetype(start[g]), m_items.begin() + qsizetype(start[g + 1]), before);
        } else {
            std::sort(m_items.begin(), m_items.end(), before);
        }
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
        quint32 group;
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
    // Ranked once every row is in; with Thai names first, among the rows
    // of the same name only.
    const size_t row = m_columns->values.size() / width;
    const size_t group = column > 0 && m_order.first() == ReviewOrder::Thai ? groupIndex(m_columns->values[row * width]) : 0;
    m_columns->texts[column].add(int(row), utf8, group);
    m_columns->values.push_back(0);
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
    const int width = int(m_order.size());
    if (width == 0)
        return {};
    LargeVector<qint64>& values = m_columns->values;
    // A first column of Thai names holds their ranks, few of them: the
    // rows' groups. The names are ranked first, so that every later column
    // finds its rows' groups.
    const qint64 groups = m_order.first() == ReviewOrder::Thai ? qint64(m_columns->names.front().names.size()) : 0;
    for (int k = 0; k < width; ++k) {
        if (m_order.at(k) == ReviewOrder::Thai)
            m_columns->names[size_t(k)].rank(values, width, k, m_thaiBefore);
    }
    for (int k = 0; k < width; ++k) {
        if (m_order.at(k) == ReviewOrder::Text)
            m_columns->texts[size_t(k)].rank(values, width, k, k > 0 ? groups : 0);
    }
    return sortedRows(values, width, values.size() / size_t(width), groups);
}
