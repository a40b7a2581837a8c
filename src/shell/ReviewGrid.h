#pragma once
#include "shell/RowOrder.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

// One shown column of a review grid (the fixed column 0 and the running
// number in column 1 come with every grid).
struct ReviewColumn {
    QString header;
    int widthTwips = 0;
    // Turns the stored value into the cell text when the cell is shown;
    // unset: the stored text. Null always shows as an empty cell.
    std::function<QString(const QVariant&)> format;
};

// The rows of a grid as keys in display order, their cells fetched a page
// at a time by rowid from one table as the view needs them. Each key also
// keeps a hash of the row's identity column, so that a row that no longer
// is the one listed (the file was compacted or changed meanwhile) shows
// empty instead of another pupil's data.
struct ReviewKeys {
    QString table;
    QString identityColumn;
    QStringList columns; // the select list of the shown columns 2, 3, ...
    QVector<qint64> rowids;
    QVector<uint> identities;

    // Runs a key query whose result columns are the table's rowid, the
    // identity value and then one column per entry of `order`; the rows are
    // put in that order here (Null first), which is faster than the
    // database's sort on a year's rows and gives Thai order without a
    // collation callback per comparison. With `order` empty the rows keep
    // the query's own order. One statement, finished before it returns.
    // Throws Db::Error, also when the keys cannot be held in memory (with
    // a text for the user).
    static ReviewKeys load(const QString& connection, const QString& sql, const QVariantList& params,
                           const QString& table, const QString& identityColumn, const QStringList& columns,
                           const QList<ReviewOrder>& order = {});

private:
    static ReviewKeys loadSorted(const QString& connection, const QString& sql, const QVariantList& params,
                                 const QString& table, const QString& identityColumn, const QStringList& columns,
                                 const QList<ReviewOrder>& order);
};

// A key query not yet run: the arguments of ReviewKeys::load.
struct ReviewKeyQuery {
    QString connection;
    QString sql;
    QVariantList params;
    QString table;
    QString identityColumn;
    QStringList columns;
    QList<ReviewOrder> order;

    // Throws Db::Error.
    ReviewKeys load() const;
    // Whether the query yields a row at all; stops at the first one.
    // Throws Db::Error.
    bool hasRows() const;
};

// The model behind a review grid: row 0 is not a model row (the view's
// header shows it); model row r is grid row r + 1.
class ReviewGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 200;

    explicit ReviewGridModel(QObject* parent = nullptr);

    void setColumns(const QList<ReviewColumn>& columns);
    // The running-number column's width (500 twips unless a grid says so).
    void setNumberWidth(int twips) { m_numberWidth = twips; }
    void clear();
    void setKeys(const QString& connection, ReviewKeys keys);
    void setRows(QList<QVariantList> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The cell text as the grid shows it; row 0 the headers.
    QString text(int gridRow, int column) const;
    int widthTwips(int column) const;
    void setCellColours(int gridRow, int column, const QColor& fore, const QColor& back);

signals:
    // A page could not be read (its cells show empty).
    void pageFailed(const QString& message) const;

private:
    const QVariantList* rowValues(int modelRow) const;
    void fetchPage(int page) const;

    QList<ReviewColumn> m_columns;
    int m_numberWidth = 500;
    QString m_connection;
    ReviewKeys m_keys;
    bool m_keyed = false;
    QList<QVariantList> m_rows; // loaded rows (small grids)
    mutable QHash<int, std::vector<QVariantList>> m_pages;
    mutable QList<int> m_pageOrder; // oldest first, to drop pages far away
    mutable bool m_failureReported = false;
    QHash<quint64, std::pair<QColor, QColor>> m_colours;
};

// The review grid: headers in row 0, an empty fixed column 0 of 100 twips,
// the running number in column 1, widths in twips (15 to a pixel).
class ReviewGrid : public QTableView {
    Q_OBJECT
public:
    explicit ReviewGrid(QWidget* parent = nullptr);
    ~ReviewGrid() override;

    // Lays the grid out afresh with its columns from 2 on; header row only.
    void setColumns(const QList<ReviewColumn>& columns);
    // Lays the grid out with a running-number column of another width.
    void setColumns(const QList<ReviewColumn>& columns, int numberWidthTwips);
    // Empties the cells, keeping the layout (header row only).
    void clearRows();
    void showKeys(const QString& connection, ReviewKeys keys);
    void showRows(QList<QVariantList> rows);
    // Shows the keys of `query` when the grid is first shown or read (Rows,
    // TextMatrix), so that a grid on a page out of view costs nothing until
    // the page is opened. A failure then is reported in a message.
    void showKeysWhenNeeded(ReviewKeyQuery query);
    bool keysPending() const { return m_pending.has_value(); }

    // The grid's own numbering: Rows counts the header row, Cols column 0.
    int Rows() const;
    int Cols() const;
    QString TextMatrix(int row, int column) const;
    void setCellColours(int row, int column, const QColor& fore, const QColor& back);

    ReviewGridModel* gridModel() const { return m_model; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadPendingKeys() const;

    ReviewGridModel* m_model;
    mutable std::optional<ReviewKeyQuery> m_pending;
};
