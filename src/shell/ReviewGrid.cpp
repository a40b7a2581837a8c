#include "shell/ReviewGrid.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/SqliteNative.h"

#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kKeptPages = 64;

uint identityHash(const QVariant& value)
{
    return value.isNull() ? 0u : qHash(value.toString().toCaseFolded());
}

quint64 cellKey(int gridRow, int column)
{
    return (quint64(quint32(gridRow)) << 32) | quint32(column);
}

} // namespace

ReviewKeys ReviewKeys::load(const QString& connection, const QString& sql, const QVariantList& params,
                            const QString& table, const QString& identityColumn, const QStringList& columns,
                            bool thaiGroups)
{
    ReviewKeys keys;
    keys.table = table;
    keys.identityColumn = identityColumn;
    keys.columns = columns;
    QSqlQuery query(Db::connection(connection));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw Db::Error(query.lastError().text());
    for (const QVariant& p : params)
        query.addBindValue(p);
    if (!query.exec())
        throw Db::Error(query.lastError().text());
    struct Group {
        QString name;
        int from;
        int to;
    };
    QList<Group> groups;
    while (query.next()) {
        keys.rowids.append(query.value(0).toLongLong());
        keys.identities.append(identityHash(query.value(1)));
        if (thaiGroups) {
            const QString name = query.value(2).toString();
            const int at = int(keys.rowids.size()) - 1;
            if (groups.isEmpty() || groups.last().name.compare(name, Qt::CaseInsensitive) != 0)
                groups.append(Group{name, at, at + 1});
            else
                groups.last().to = at + 1;
        }
    }
    if (query.lastError().isValid())
        throw Db::Error(query.lastError().text());
    query.finish();
    if (thaiGroups && groups.size() > 1) {
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group& a, const Group& b) { return Db::compareThai(a.name, b.name) < 0; });
        QVector<qint64> rowids;
        QVector<uint> identities;
        rowids.reserve(keys.rowids.size());
        identities.reserve(keys.rowids.size());
        for (const Group& g : groups)
            for (int i = g.from; i < g.to; ++i) {
                rowids.append(keys.rowids.at(i));
                identities.append(keys.identities.at(i));
            }
        keys.rowids = std::move(rowids);
        keys.identities = std::move(identities);
    }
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
        return 500;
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
    setWordWrap(false);
    connect(m_model, &ReviewGridModel::pageFailed, this,
            [](const QString& message) {
                Msg::box(QStringLiteral("ไม่สามารถอ่านข้อมูลบางส่วนได้\r\n") + message, Msg::OKOnly | Msg::Critical);
            },
            Qt::QueuedConnection);
}

void ReviewGrid::setColumns(const QList<ReviewColumn>& columns)
{
    m_model->setColumns(columns);
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnWidth(c, m_model->widthTwips(c) / kTwipsPerPixel);
}

void ReviewGrid::clearRows()
{
    m_model->clear();
}

void ReviewGrid::showKeys(const QString& connection, ReviewKeys keys)
{
    m_model->setKeys(connection, std::move(keys));
    scrollToTop();
}

void ReviewGrid::showRows(QList<QVariantList> rows)
{
    m_model->setRows(std::move(rows));
    scrollToTop();
}

int ReviewGrid::Rows() const
{
    return m_model->rowCount() + 1;
}

int ReviewGrid::Cols() const
{
    return m_model->columnCount();
}

QString ReviewGrid::TextMatrix(int row, int column) const
{
    return m_model->text(row, column);
}

void ReviewGrid::setCellColours(int row, int column, const QColor& fore, const QColor& back)
{
    m_model->setCellColours(row, column, fore, back);
}
