#include "shell/ReviewGrid.h"

#include "shell/GridColumnFit.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/SqliteNative.h"

#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <limits>

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kKeptPages = 64;

// FNV-1a over the bytes with ASCII letters folded, without a copy.
uint utf8IdentityHash(QByteArrayView utf8)
{
    quint32 h = 2166136261u;
    for (const char c : utf8) {
        h ^= quint8(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
        h *= 16777619u;
    }
    return h;
}

uint identityHash(const QVariant& value)
{
    return value.isNull() ? 0u : utf8IdentityHash(value.toString().toUtf8());
}

// The rows in the order of their sort values (`width` per row). The values
// are sorted where they lie next to their row number: sorting row numbers
// that look their values up elsewhere would fetch two far-off rows from
// memory at every comparison, which on a year's rows costs more than the
// rest of the load.
template <int Width>
std::vector<int> sortedRowsOf(const std::vector<qint64>& values, size_t rows)
{
    struct Entry {
        std::array<qint64, Width> key;
        int row;
    };
    std::vector<Entry> entries(rows);
    for (size_t r = 0; r < rows; ++r) {
        std::copy_n(values.begin() + qsizetype(r * Width), Width, entries[r].key.begin());
        entries[r].row = int(r);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::vector<int> order(rows);
    for (size_t i = 0; i < rows; ++i)
        order[i] = entries[i].row;
    return order;
}

std::vector<int> sortedRows(const std::vector<qint64>& values, int width, size_t rows)
{
    switch (width) {
    case 1:
        return sortedRowsOf<1>(values, rows);
    case 2:
        return sortedRowsOf<2>(values, rows);
    case 3:
        return sortedRowsOf<3>(values, rows);
    case 4:
        return sortedRowsOf<4>(values, rows);
    case 5:
        return sortedRowsOf<5>(values, rows);
    default:
        break;
    }
    std::vector<int> order(rows);
    for (size_t i = 0; i < rows; ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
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
    void rank(std::vector<qint64>& sortValues, int width, int column)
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
    std::string m_bytes;
    std::vector<Item> m_items;
};

quint64 cellKey(int gridRow, int column)
{
    return (quint64(quint32(gridRow)) << 32) | quint32(column);
}

} // namespace

ReviewKeys ReviewKeyQuery::load() const
{
    return ReviewKeys::load(connection, sql, params, table, identityColumn, columns, order);
}

bool ReviewKeyQuery::hasRows() const
{
    const auto found = Db::scalar(Db::connection(connection), QStringLiteral("SELECT EXISTS (%1)").arg(sql), params);
    return found && found->toInt() != 0;
}

ReviewKeys ReviewKeys::load(const QString& connection, const QString& sql, const QVariantList& params,
                            const QString& table, const QString& identityColumn, const QStringList& columns,
                            const QList<ReviewOrder>& order)
{
    ReviewKeys keys;
    keys.table = table;
    keys.identityColumn = identityColumn;
    keys.columns = columns;
    const int width = int(order.size());
    // Text sort values become ranks among the texts met, so that the rows
    // sort on integers alone.
    std::vector<qint64> sortValues;
    std::vector<QHash<QByteArray, int>> distinct(static_cast<size_t>(width));
    std::vector<std::vector<QByteArray>> distinctTexts(static_cast<size_t>(width));
    std::vector<TextColumn> texts(static_cast<size_t>(width));
    sortValues.reserve(size_t(width) * 4096);
    int rowCount = 0;
    Db::eachRow(Db::connection(connection), sql, params, [&](const Db::NativeRow& row) {
        keys.rowids.append(row.integer(0));
        keys.identities.append(row.isNull(1) ? 0u : utf8IdentityHash(row.utf8(1)));
        for (int k = 0; k < width; ++k) {
            const int column = k + 2;
            if (row.isNull(column)) {
                sortValues.push_back(std::numeric_limits<qint64>::min());
            } else if (order.at(k) == ReviewOrder::Integer) {
                sortValues.push_back(row.integer(column));
            } else if (order.at(k) == ReviewOrder::Text) {
                // Ranked once every row is read.
                texts[size_t(k)].add(rowCount, row.utf8(column));
                sortValues.push_back(0);
            } else {
                // A Thai name: few distinct ones, each compared once. Looked
                // up in place; copied only when first met.
                const QByteArrayView view = row.utf8(column);
                QByteArray text = QByteArray::fromRawData(view.data(), view.size());
                auto& seen = distinct[size_t(k)];
                auto it = seen.constFind(text);
                if (it == seen.constEnd()) {
                    text.detach();
                    it = seen.insert(text, int(distinctTexts[size_t(k)].size()));
                    distinctTexts[size_t(k)].push_back(text);
                }
                sortValues.push_back(*it);
            }
        }
        ++rowCount;
    });
    if (width == 0)
        return keys;
    for (int k = 0; k < width; ++k) {
        if (order.at(k) == ReviewOrder::Text)
            texts[size_t(k)].rank(sortValues, width, k);
        if (order.at(k) != ReviewOrder::Thai)
            continue;
        const std::vector<QByteArray>& met = distinctTexts[size_t(k)];
        std::vector<int> byOrder(met.size());
        for (size_t i = 0; i < byOrder.size(); ++i)
            byOrder[i] = int(i);
        std::vector<QString> names;
        names.reserve(met.size());
        for (const QByteArray& t : met)
            names.push_back(QString::fromUtf8(t));
        std::stable_sort(byOrder.begin(), byOrder.end(),
                         [&](int a, int b) { return Db::compareThai(names[size_t(a)], names[size_t(b)]) < 0; });
        std::vector<qint64> rank(met.size());
        for (size_t r = 0; r < byOrder.size(); ++r)
            rank[size_t(byOrder[r])] = qint64(r);
        for (size_t row = 0; row < size_t(keys.rowids.size()); ++row) {
            qint64& value = sortValues[row * size_t(width) + size_t(k)];
            if (value != std::numeric_limits<qint64>::min())
                value = rank[size_t(value)];
        }
    }
    // The last sort columns are rowids: no two rows tie.
    const std::vector<int> rows = sortedRows(sortValues, width, size_t(keys.rowids.size()));
    QVector<qint64> rowids(keys.rowids.size());
    QVector<uint> identities(keys.rowids.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        rowids[qsizetype(i)] = keys.rowids.at(rows[i]);
        identities[qsizetype(i)] = keys.identities.at(rows[i]);
    }
    keys.rowids = std::move(rowids);
    keys.identities = std::move(identities);
    return keys;
}

ReviewGridModel::ReviewGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ReviewGridModel::setColumns(const QList<ReviewColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    m_keyed = false;
    m_keys = ReviewKeys();
    m_rows.clear();
    m_pages.clear();
    m_pageOrder.clear();
    m_colours.clear();
    endResetModel();
}

void ReviewGridModel::clear()
{
    setColumns(m_columns);
}

void ReviewGridModel::setKeys(const QString& connection, ReviewKeys keys)
{
    beginResetModel();
    m_connection = connection;
    m_keys = std::move(keys);
    m_keyed = true;
    m_rows.clear();
    m_pages.clear();
    m_pageOrder.clear();
    m_colours.clear();
    m_failureReported = false;
    endResetModel();
}

void ReviewGridModel::setRows(QList<QVariantList> rows)
{
    beginResetModel();
    m_keyed = false;
    m_keys = ReviewKeys();
    m_rows = std::move(rows);
    m_pages.clear();
    m_pageOrder.clear();
    m_colours.clear();
    endResetModel();
}

int ReviewGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_keyed ? int(m_keys.rowids.size()) : int(m_rows.size());
}

int ReviewGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size()) + 2;
}

void ReviewGridModel::fetchPage(int page) const
{
    const int from = page * kPageRows;
    const int to = std::min<int>(from + kPageRows, int(m_keys.rowids.size()));
    std::vector<QVariantList> rows(size_t(to - from));
    QList<qint64> wanted;
    for (int i = from; i < to; ++i)
        if (!wanted.contains(m_keys.rowids.at(i)))
            wanted.append(m_keys.rowids.at(i));
    QStringList marks;
    QVariantList params;
    for (const qint64 id : wanted) {
        marks << QStringLiteral("?");
        params << id;
    }
    const QString sql = QStringLiteral("SELECT rowid, %1, %2 FROM %3 WHERE rowid IN (%4)")
                            .arg(m_keys.identityColumn, m_keys.columns.join(QStringLiteral(", ")), m_keys.table,
                                 marks.join(QLatin1Char(',')));
    try {
        // One statement, read to its end and finished here: the connection
        // is shared with writers and with compaction.
        QHash<qint64, QVariantList> byId;
        const auto records = Db::rows(Db::connection(m_connection), sql, params);
        for (const QSqlRecord& record : records) {
            QVariantList values;
            values.reserve(record.count() - 1);
            for (int c = 1; c < record.count(); ++c)
                values.append(record.value(c));
            byId.insert(record.value(0).toLongLong(), values);
        }
        for (int i = from; i < to; ++i) {
            const auto it = byId.constFind(m_keys.rowids.at(i));
            if (it != byId.constEnd() && identityHash(it->value(0)) == m_keys.identities.at(i))
                rows[size_t(i - from)] = it->mid(1);
        }
    } catch (const Db::Error& e) {
        if (!m_failureReported) {
            m_failureReported = true;
            emit pageFailed(e.message());
        }
    }
    m_pages.insert(page, std::move(rows));
    m_pageOrder.append(page);
    if (m_pageOrder.size() > kKeptPages)
        m_pages.remove(m_pageOrder.takeFirst());
}

const QVariantList* ReviewGridModel::rowValues(int modelRow) const
{
    if (!m_keyed)
        return modelRow >= 0 && modelRow < m_rows.size() ? &m_rows.at(modelRow) : nullptr;
    if (modelRow < 0 || modelRow >= m_keys.rowids.size())
        return nullptr;
    const int page = modelRow / kPageRows;
    if (!m_pages.contains(page))
        fetchPage(page);
    const std::vector<QVariantList>& rows = m_pages[page];
    return &rows[size_t(modelRow % kPageRows)];
}

QString ReviewGridModel::text(int gridRow, int column) const
{
    if (column < 0 || column >= columnCount())
        return QString();
    if (gridRow == 0)
        return column >= 2 ? m_columns.at(column - 2).header : column == 1 ? QStringLiteral("ลำดับ") : QString();
    if (gridRow < 0 || gridRow > rowCount())
        return QString();
    if (column == 0)
        return QString();
    if (column == 1)
        return QString::number(gridRow);
    const QVariantList* values = rowValues(gridRow - 1);
    if (!values || column - 2 >= values->size())
        return QString();
    const QVariant& value = values->at(column - 2);
    if (value.isNull())
        return QString();
    const ReviewColumn& def = m_columns.at(column - 2);
    return def.format ? def.format(value) : value.toString();
}

QVariant ReviewGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int gridRow = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return text(gridRow, index.column());
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        const auto it = m_colours.constFind(cellKey(gridRow, index.column()));
        if (it != m_colours.constEnd()) {
            const QColor& c = role == Qt::ForegroundRole ? it->first : it->second;
            if (c.isValid())
                return c;
        }
        if (role == Qt::BackgroundRole && index.column() == 0)
            return QColor(Qt::lightGray);
        return {};
    }
    default:
        return {};
    }
}

QVariant ReviewGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return text(0, section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int ReviewGridModel::widthTwips(int column) const
{
    if (column == 0)
        return 100;
    if (column == 1)
        return m_numberWidth;
    return column - 2 < m_columns.size() ? m_columns.at(column - 2).widthTwips : 0;
}

void ReviewGridModel::setCellColours(int gridRow, int column, const QColor& fore, const QColor& back)
{
    m_colours.insert(cellKey(gridRow, column), {fore, back});
    if (gridRow >= 1 && gridRow <= rowCount())
        emit dataChanged(index(gridRow - 1, column), index(gridRow - 1, column));
}

ReviewGrid::ReviewGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new ReviewGridModel(this))
{
    setModel(m_model);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control; arrows move between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    connect(m_model, &ReviewGridModel::pageFailed, this,
            [](const QString& message) {
                Msg::box(QStringLiteral("ไม่สามารถอ่านข้อมูลบางส่วนได้\r\n") + message, Msg::OKOnly | Msg::Critical);
            },
            Qt::QueuedConnection);
    GridColumnFit::attach(this);
}

void ReviewGrid::setColumns(const QList<ReviewColumn>& columns)
{
    m_pending.reset();
    m_model->setColumns(columns);
    // Widths are given in twips for the small system font they were made
    // for; a larger screen font widens them alike, so that an ID or a date
    // still fits its column.
    const double scale = std::max(1.0, fontMetrics().horizontalAdvance(QLatin1Char('0')) / 6.0);
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnWidth(c, int(m_model->widthTwips(c) / double(kTwipsPerPixel) * scale + 0.5));
}

void ReviewGrid::setColumns(const QList<ReviewColumn>& columns, int numberWidthTwips)
{
    m_model->setNumberWidth(numberWidthTwips);
    setColumns(columns);
}

void ReviewGrid::clearRows()
{
    m_pending.reset();
    m_model->clear();
}

void ReviewGrid::showKeys(const QString& connection, ReviewKeys keys)
{
    m_pending.reset();
    m_model->setKeys(connection, std::move(keys));
    scrollToTop();
}

void ReviewGrid::showRows(QList<QVariantList> rows)
{
    m_pending.reset();
    m_model->setRows(std::move(rows));
    scrollToTop();
}

void ReviewGrid::showKeysWhenNeeded(ReviewKeyQuery query)
{
    m_model->clear();
    m_pending = std::move(query);
    if (isVisible())
        loadPendingKeys();
}

void ReviewGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    loadPendingKeys();
}

void ReviewGrid::loadPendingKeys() const
{
    if (!m_pending)
        return;
    const ReviewKeyQuery query = std::move(*m_pending);
    m_pending.reset();
    auto* self = const_cast<ReviewGrid*>(this);
    try {
        self->showKeys(query.connection, query.load());
    } catch (const Db::Error& e) {
        const QString message = e.message();
        QTimer::singleShot(0, self, [message] {
            Msg::box(QStringLiteral("ไม่สามารถอ่านข้อมูลได้\r\n") + message, Msg::OKOnly | Msg::Critical);
        });
    }
}

int ReviewGrid::Rows() const
{
    loadPendingKeys();
    return m_model->rowCount() + 1;
}

int ReviewGrid::Cols() const
{
    return m_model->columnCount();
}

QString ReviewGrid::TextMatrix(int row, int column) const
{
    loadPendingKeys();
    return m_model->text(row, column);
}

void ReviewGrid::setCellColours(int row, int column, const QColor& fore, const QColor& back)
{
    loadPendingKeys();
    m_model->setCellColours(row, column, fore, back);
}
