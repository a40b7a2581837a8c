/*
 * Shows large query results in a table while holding only row keys for all of them.
 * ReviewKeys::load reads each row's rowid and a hash of its identity and puts them in order;
 * ReviewGridModel then fetches the visible values in blocks by rowid and keeps a limited number of
 * blocks. The model can instead hold complete rows given to setRows. ReviewGrid wraps the model,
 * numbers rows with the header as row 0, and can put off a key query until it is shown or its
 * contents are asked for.
 */
#include "shell/ReviewGrid.h"

#include "shell/GridColumnFit.h"
#include "shell/LargeBuffer.h"
#include "shell/RowOrder.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/SqliteNative.h"

#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>
#include <new>

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kKeptPages = 64;
// The database's own code for memory short.
constexpr int kSqliteNoMemory = 7;

// FNV-1a over the bytes with ASCII letters folded, without a copy.
uint utf8IdentityHash(QByteArrayView utf8)
{
    // Upper and lower case ASCII letters give the same hash, so "AB12" and "ab12" count as one
    // identity.
    quint32 h = 2166136261u;
    for (const char c : utf8) {
        h ^= quint8(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
        h *= 16777619u;
    }
    return h;
}

// Must agree with the hash loadSorted takes from the raw bytes: both run over UTF-8 text and give
// 0 for null. fetchPage compares the two, so a change to one side alone would blank the rows.
uint identityHash(const QVariant& value)
{
    return value.isNull() ? 0u : utf8IdentityHash(value.toString().toUtf8());
}

quint64 cellKey(int gridRow, int column)
{
    // The row fills the upper 32 bits and the column the lower: row 2, column 3 gives 2 x
    // 4294967296 + 3 = 8589934595, which no other pair gives.
    return (quint64(quint32(gridRow)) << 32) | quint32(column);
}

} // namespace

ReviewKeys ReviewKeyQuery::load() const
{
    return ReviewKeys::load(connection, sql, params, table, identityColumn, columns, order);
}

bool ReviewKeyQuery::hasRows() const
{
    // EXISTS needs only one row, so the answer comes without gathering or sorting the keys.
    const auto found = Db::scalar(Db::connection(connection), QStringLiteral("SELECT EXISTS (%1)").arg(sql), params);
    return found && found->toInt() != 0;
}

ReviewKeys ReviewKeys::load(const QString& connection, const QString& sql, const QVariantList& params,
                            const QString& table, const QString& identityColumn, const QStringList& columns,
                            const QList<ReviewOrder>& order)
{
    try {
        return loadSorted(connection, sql, params, table, identityColumn, columns, order);
    } catch (const std::bad_alloc&) {
        // Whatever was gathered is dropped on the way here; the window
        // tells the user as it tells any reading that failed.
        LargeBuffer::trim();
        // Turned into a Db::Error because that is what loadPendingKeys catches; a bad_alloc would
        // pass through it.
        throw Db::Error(LargeBuffer::shortOfMemoryText(), kSqliteNoMemory);
    }
}

ReviewKeys ReviewKeys::loadSorted(const QString& connection, const QString& sql, const QVariantList& params,
                                  const QString& table, const QString& identityColumn, const QStringList& columns,
                                  const QList<ReviewOrder>& order)
{
    ReviewKeys keys;
    keys.table = table;
    keys.identityColumn = identityColumn;
    keys.columns = columns;
    const int width = int(order.size());
    // Thai names tied in Thai order keep the order the rows first showed them.
    RowOrder sort(order, [](const QString& a, const QString& b) { return Db::compareThai(a, b) < 0; });
    GrowingArray<qint64> rowids;
    GrowingArray<uint> identities;
    // The query must select the rowid first, the identity second and the sort values from column 2
    // on, in step with `order`. Rowids, hashes and sort values are added together, so that one row
    // number fits all three.
    Db::eachRow(Db::connection(connection), sql, params, [&](const Db::NativeRow& row) {
        rowids.push_back(row.integer(0));
        identities.push_back(row.isNull(1) ? 0u : utf8IdentityHash(row.utf8(1)));
        sort.addRow(row, 2);
    });
    // Without sort columns the rows stay in the order the query gave them.
    if (width == 0) {
        keys.rowids = QVector<qint64>(rowids.begin(), rowids.end());
        keys.identities = QVector<uint>(identities.begin(), identities.end());
        return keys;
    }
    // The last sort columns are rowids: no two rows tie.
    const std::vector<int> rows = sort.sorted();
    keys.rowids.resize(qsizetype(rows.size()));
    keys.identities.resize(qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        keys.rowids[qsizetype(i)] = rowids[size_t(rows[i])];
        keys.identities[qsizetype(i)] = identities[size_t(rows[i])];
    }
    return keys;
}

ReviewGrid::~ReviewGrid()
{
    // The window goes: the blocks its loads kept for the next go too.
    LargeBuffer::trim();
}

ReviewGridModel::ReviewGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// Rows go along with the old columns, since fetched values are found by column position. The model
// is left in row mode with no rows.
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
    // A new set of keys may report a failed read once more.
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
    // In keyed mode the count comes from the keys alone, so the scroll range is right before any
    // block has been read.
    return m_keyed ? int(m_keys.rowids.size()) : int(m_rows.size());
}

int ReviewGridModel::columnCount(const QModelIndex& parent) const
{
    // Two columns come before the data: 0 is a blank grey margin and 1 the row number. Data column
    // c is therefore grid column c + 2.
    return parent.isValid() ? 0 : int(m_columns.size()) + 2;
}

// Reads one block of rows by rowid and stores it under its block number. Rows are matched through
// a hash by rowid, because an IN list does not return them in the order of the keys.
void ReviewGridModel::fetchPage(int page) const
{
    const int from = page * kPageRows;
    const int to = std::min<int>(from + kPageRows, int(m_keys.rowids.size()));
    std::vector<QVariantList> rows(size_t(to - from));
    QList<qint64> wanted;
    // A rowid that occurs twice in the block is asked for once; the loop over the keys below still
    // fills both rows.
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
            // Entry 0 of the values is the identity and the shown columns follow, which is why
            // mid(1) is what gets stored.
            values.reserve(record.count() - 1);
            for (int c = 1; c < record.count(); ++c)
                values.append(record.value(c));
            byId.insert(record.value(0).toLongLong(), values);
        }
        for (int i = from; i < to; ++i) {
            const auto it = byId.constFind(m_keys.rowids.at(i));
            // A row deleted since the keys were loaded is not found, and a rowid that now carries
            // another identity fails the hash test. Either way the row stays empty and shows
            // blanks, so the numbering of the others does not shift.
            if (it != byId.constEnd() && identityHash(it->value(0)) == m_keys.identities.at(i))
                rows[size_t(i - from)] = it->mid(1);
        }
    } catch (const Db::Error& e) {
        // The view may ask for many blocks while the database cannot be read; the user hears of it
        // once per set of keys.
        if (!m_failureReported) {
            m_failureReported = true;
            emit pageFailed(e.message());
        }
    }
    // Stored even after a failed read, with empty rows; otherwise each repaint would run the
    // failing statement again.
    m_pages.insert(page, std::move(rows));
    m_pageOrder.append(page);
    // The block fetched longest ago goes first, however recently it was used. It is never the one
    // just added, which stands at the end.
    if (m_pageOrder.size() > kKeptPages)
        m_pages.remove(m_pageOrder.takeFirst());
}

// Gives a row's values, fetching its block if needed, or null outside the rows. In keyed mode the
// pointer lasts only while the block is kept: a later fetch may drop it, so use it at once and do
// not store it.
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
    // Grid row 0 is the header; grid row n shows model row n - 1.
    if (gridRow == 0)
        return column >= 2 ? m_columns.at(column - 2).header : column == 1 ? QStringLiteral("ลำดับ") : QString();
    if (gridRow < 0 || gridRow > rowCount())
        return QString();
    if (column == 0)
        return QString();
    if (column == 1)
        return QString::number(gridRow);
    const QVariantList* values = rowValues(gridRow - 1);
    // A row that could not be read has an empty list and ends here as blank text.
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
            // An invalid colour means none was given for this role, and the cell falls back to its
            // default.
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
    // Only rows of the model have an index to announce a change for.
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
    // Column 0 is 100 twips, about 7 pixels, and a style's own minimum could force it wider.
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
    // A query still waiting from before would otherwise fill the grid later, over what is set now.
    // The other methods that replace the contents drop it for the same reason.
    m_pending.reset();
    m_model->setColumns(columns);
    // Widths are given in twips for the small system font they were made
    // for; a larger screen font widens them alike, so that an ID or a date
    // still fits its column.
    const double scale = std::max(1.0, fontMetrics().horizontalAdvance(QLatin1Char('0')) / 6.0);
    // Digits 9 pixels wide give a scale of 1.5, so 900 twips are 60 pixels and become 90. Digits
    // of 6 pixels or less leave the scale at 1, and the 0.5 rounds to the nearest pixel.
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnWidth(c, int(m_model->widthTwips(c) / double(kTwipsPerPixel) * scale + 0.5));
}

void ReviewGrid::setColumns(const QList<ReviewColumn>& columns, int numberWidthTwips)
{
    // Set first, because setColumns reads this width when it sizes column 1.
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

// Empties the grid and keeps the query for later. A visible grid loads at once; a hidden one when
// it is shown, or when Rows, TextMatrix or setCellColours needs the rows.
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
    // Cleared before loading, so that a call coming back here meanwhile does not start a second
    // load, and a failed query is not repeated at every access. After a failure the grid stays
    // empty.
    m_pending.reset();
    auto* self = const_cast<ReviewGrid*>(this);
    try {
        self->showKeys(query.connection, query.load());
    } catch (const Db::Error& e) {
        const QString message = e.message();
        // This can run inside showEvent or a simple read of a cell, so the box waits for the event
        // loop. With the grid as context, the call is dropped if the grid is destroyed first.
        QTimer::singleShot(0, self, [message] {
            Msg::box(QStringLiteral("ไม่สามารถอ่านข้อมูลได้\r\n") + message, Msg::OKOnly | Msg::Critical);
        });
    }
}

int ReviewGrid::Rows() const
{
    loadPendingKeys();
    // Counts the header as well: three rows of data give 4, an empty grid 1.
    return m_model->rowCount() + 1;
}

int ReviewGrid::Cols() const
{
    // The columns do not depend on the query, so nothing has to be loaded.
    return m_model->columnCount();
}

QString ReviewGrid::TextMatrix(int row, int column) const
{
    loadPendingKeys();
    return m_model->text(row, column);
}

void ReviewGrid::setCellColours(int row, int column, const QColor& fore, const QColor& back)
{
    // Loading comes first because setKeys clears the colours; one set before it would be lost.
    loadPendingKeys();
    m_model->setCellColours(row, column, fore, back);
}
