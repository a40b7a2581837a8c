#pragma once
#include "platform/report/ReportDefinition.h"
#include "platform/report/RowSource.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace Rpt {

// One line of the laid-out report, in printing order.
struct Band {
    enum Kind { GroupHeader, Detail, GroupFooter, GrandTotal, NoData };
    Kind kind = Detail;
    int level = 0;     // group level (0 = outermost)
    QString text;      // group heading, or the label of a total line
    QStringList cells; // one text per column; empty where a total line has none
};

// The report's lines in printing order, small enough to keep for a year's
// rows: a detail line and a group heading name their row and are formatted
// when printed; totals and lines without a row are kept whole.
struct Lines {
    struct Entry {
        Band::Kind kind;
        int level;
        int index; // the row (detail, group heading), else the place in kept
    };
    QList<Entry> entries;
    QList<Band> kept;
    QList<int> columnFields; // per column, its field's place in a row (-1: none)
    // Dates as printed, by the stored text: a year has few days and reading
    // a date is dear.
    mutable QList<QHash<QString, QString>> dates;
    // False while lines are still to come (Report::growLines).
    bool complete = true;

    int size() const { return int(entries.size()); }
};

// A report: a definition, its rows and its parameter values. The rows come
// from a query the caller ran, or from the definition's own query once the
// report is pointed at a database file.
class Report {
public:
    explicit Report(Definition definition);
    // Loads a definition file; throws Error.
    static std::shared_ptr<Report> load(const QString& file);

    const Definition& definition() const { return m_def; }

    // Row sources.
    void setDataSource(QSqlQuery& query);
    void setDataSource(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
    void setRows(const QStringList& fields, const QList<QVariantList>& rows);
    // Rows read from a source a page at a time instead of held; rows() is
    // then empty and the rest reads through the source. A row the source
    // fails to read prints blank (with a warning in the log).
    void setSource(std::shared_ptr<const RowSource> source);
    bool hasSource() const { return bool(m_source); }
    // The definition's own query will read this database file.
    void pointAtDatabase(const QString& file);
    QString database() const { return m_database; }
    // Reads the definition's own query when the report points at a database
    // and has not read it yet, into a QueryRows source (rows() stays empty);
    // throws Db::Error.
    void fetch();

    // Parameter values by position, from 1.
    void setParameter(int position, const QVariant& value);
    QVariant parameter(int position) const;
    // "เดือน: มกราคม" for every parameter of the definition.
    QStringList parameterLines() const;

    const QStringList& fields() const { return m_fields; }
    // The rows held, in order; empty when they come from a source.
    const QList<QVariantList>& rows() const { return m_rows; }
    int rowCount() const;
    QVariant value(int row, const QString& field) const;
    // Every row once with an id, in whichever order the rows read fastest
    // (a source's own order); rowPlace() then tells each id's place.
    void scanRows(const std::function<void(int, const QVariantList&)>& take) const;
    int rowPlace(int id) const;
    // The rows a source has handed over that the report still holds.
    int rowsHeld() const;
    // At most this many rows of a source are held at once.
    static constexpr int kBlockRows = 128;
    static constexpr int kBlocksHeld = 4;

    // Total of a column over all rows (its "sum" or "count").
    double total(const QString& field) const;
    QList<Band> bands() const;
    Lines lines() const;
    // The lines as the rows become known, for a report whose lines follow
    // its rows one for one (no groups, no sums) and whose source streams
    // them: its first page needs only its first rows. Otherwise lines().
    Lines openLines() const;
    // Adds lines until `lines` holds at least `size` or is complete; the
    // lines are then those of lines(). True once complete.
    bool growLines(Lines& lines, int size) const;
    // What formatting a row's cells needs (lines() without its lines), for
    // cells met before the lines are known.
    Lines cellFormats() const;
    // Line i of lines() with its texts.
    Band band(const Lines& lines, int i) const;
    // The text of one column of detail line i.
    QString cell(const Lines& lines, int i, int column) const;
    // The text of one column of a row as a detail line prints it.
    QString cell(const Lines& lines, const QVariantList& row, int column) const;
    // The place of a field in a row, by name regardless of case; -1 when absent.
    int fieldIndex(const QString& field) const;

    // A cell as printed under a column's format.
    static QString formatValue(const QVariant& value, const QString& format);

private:
    // What the lines need of every row, read in one pass: its group keys
    // and the values its totals add up.
    struct Facts;
    Facts readFacts() const;
    double totalOver(const Column& column, const QList<int>& rows) const;
    double totalOver(int column, const QList<int>& rows, const Facts& facts) const;
    void addLines(Lines& out, int level, const QList<int>& rows, const Facts& facts) const;
    Band totalBand(Band::Kind kind, int level, const QString& label, const QList<int>& rows, const Facts& facts) const;
    QString groupHeading(int level, int row) const;
    const QVariantList& rowAt(int row) const;
    bool linesFollowRows() const;

    Definition m_def;
    QStringList m_fields;
    QList<QVariantList> m_rows;
    std::shared_ptr<const RowSource> m_source;
    // The blocks of a source's rows last read, newest first.
    struct Block {
        int first = 0;
        QList<QVariantList> rows;
    };
    mutable QList<Block> m_blocks;
    QMap<int, QVariant> m_parameters;
    QString m_database;
    bool m_fetched = false;
};

} // namespace Rpt
