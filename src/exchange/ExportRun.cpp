/*
 * Writes selected table rows into staged export files and marks exactly those rows within one
 * transaction. A run goes through open(), then for each file writeRows(), mark() and finish(), and
 * last commit(). The temp table ExportRows carries the row numbers from writing to marking; it
 * belongs to the connection and serves one file at a time, so a file must be finished before the
 * next one writes its rows.
 */
#include "exchange/ExportRun.h"

#include "platform/SqliteNative.h"
#include "shell/ProgramState.h"

#include <QDir>

namespace exchange {

QString RowSelection::from() const
{
    return table + (wholeTable ? QStringLiteral(" NOT INDEXED") : QString()) + QStringLiteral(" WHERE (") + where
        + QLatin1Char(')');
}

// The coalesce turns a Null result into 0. Without it a row whose test gives Null would satisfy
// neither the test nor its NOT, and writeRows would leave it out of both parts.
QString RowSelection::goesFirst() const
{
    return first.isEmpty() ? QStringLiteral("0") : QStringLiteral("coalesce((") + first + QStringLiteral("), 0)");
}

QString RowSelection::order() const
{
    if (first.isEmpty())
        return QStringLiteral("rowid");
    return QStringLiteral("CASE WHEN ") + goesFirst() + QStringLiteral(" THEN 0 ELSE 1 END, rowid");
}

qint64 RowSelection::count(const QSqlDatabase& db) const
{
    return Db::scalar(db, QStringLiteral("SELECT count(*) FROM ") + from(), params).value_or(0).toLongLong();
}

// Member order matters: m_db copies the handle before db is moved into m_files, and on destruction
// m_transaction goes first, so the marks roll back before the files are dealt with.
ExportRun::ExportRun(QSqlDatabase db, QString exportFolder, QString historyFolder, DFileRun::SameName sameName)
    : m_db(db)
    , m_files(std::move(db), std::move(exportFolder), std::move(historyFolder), sameName)
{
}

void ExportRun::begin()
{
    m_files.begin();
}

void ExportRun::open()
{
    // Waits for another program's write to end rather than failing at the
    // first mark.
    m_transaction.emplace(m_db, Db::Transaction::Begin::Immediate);
    // The rows of the file being written, by row number.
    Db::exec(m_db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ExportRows (rid INTEGER PRIMARY KEY)"));
    // The temp table outlives a committed run on the same connection, so row numbers may still be
    // in it.
    Db::exec(m_db, QStringLiteral("DELETE FROM temp.ExportRows"));
}

// Needs open() first, as the transaction is dereferenced unchecked.
void ExportRun::commit(const DFileRun::Hooks& hooks)
{
    // A failure before the commit takes the run's files away with the marks.
    m_files.commit(*m_transaction, hooks);
}

QString ExportRun::programSubfolder(const QString& name)
{
    const QString base = AppFolder.isEmpty() ? ProgramState::programFolder() : AppFolder;
    return QDir(base).filePath(name);
}

ExportRunFile::ExportRunFile(ExportRun& run, const QString& fileName, const QString& header)
    : m_db(run.m_db)
    , m_writer(run.m_files)
{
    m_writer.create(fileName);
    m_writer.writeLine(header);
}

// Each call starts by emptying ExportRows, so mark() reaches the rows of the latest call only.
qint64 ExportRunFile::writeRows(const RowSelection& rows, const FileKind& kind, const QString& exportDay,
                                const QString& stamp, const std::function<void(qint64)>& every100)
{
    m_table = rows.table;
    Db::exec(m_db, QStringLiteral("DELETE FROM temp.ExportRows"));
    Db::NativeStatement remember(m_db, QStringLiteral("INSERT INTO temp.ExportRows (rid) VALUES (?)"));

    QString kindColumns;
    for (const QString& c : kind.columns())
        kindColumns += QStringLiteral(", [") + c + QLatin1Char(']');
    const QString columns = QStringLiteral("SELECT rowid") + kindColumns;

    const RecordLineBuilder builder(kind, exportDay, stamp);
    qint64 n = 0;
    const auto write = [&](const Db::NativeStatement& row, bool rememberRow) {
        ++n;
        // Column 0 is the row number, so the record's own values start at column 1.
        m_writer.writeRecord(builder, row, 1);
        if (rememberRow) {
            remember.bindInt(1, row.columnInt(0));
            remember.step();
            remember.reset();
        }
        // For 250 rows the callback comes at 100 and 200; the full total is only in the return
        // value.
        if (n % 100 == 0 && every100)
            every100(n);
    };
    const auto bindParams = [&](Db::NativeStatement& statement) {
        // SQLite counts parameters from 1. Values are bound as text whatever the variant holds: a
        // numeric column converts them when compared, a bare expression does not.
        for (int i = 0; i < rows.params.size(); ++i)
            statement.bindText(i + 1, rows.params.at(i).toString());
    };

    if (rows.first.isEmpty()) {
        // Tens of thousands of rows: read straight from SQLite.
        Db::NativeStatement row(m_db, columns + QStringLiteral(" FROM ") + rows.from() + QStringLiteral(" ORDER BY rowid"));
        bindParams(row);
        while (row.step())
            write(row, true);
        return n;
    }

    // One pass over the table takes the selection's row numbers; each part
    // is then read through them. A second pass would read the whole table
    // again for the few rows a send usually takes.
    RowSelection selected = rows;
    // Empty parentheses are no valid condition; 1 is true for every row.
    if (selected.where.isEmpty())
        selected.where = QStringLiteral("1");
    {
        Db::NativeStatement take(m_db, QStringLiteral("INSERT INTO temp.ExportRows (rid) SELECT rowid FROM ")
                                           + selected.from());
        bindParams(take);
        take.step();
    }
    // In SQLite, CROSS JOIN keeps ExportRows as the outer loop, so the table is fetched by row
    // number instead of being scanned.
    const QString through = QStringLiteral("SELECT ExportRows.rid") + kindColumns + QStringLiteral(" FROM temp.ExportRows CROSS JOIN ") + rows.table
        + QStringLiteral(" ON ") + rows.table + QStringLiteral(".rowid = ExportRows.rid WHERE ");
    const QString isFirst = rows.goesFirst();
    // With rows 2, 5, 7, 9 selected and `first` true for 5 and 9, the file gets 5, 9, 2, 7, the
    // sequence order() gives. Nothing is bound to these statements, so `first` must hold no
    // placeholders.
    for (const QString& part : {isFirst, QStringLiteral("NOT ") + isFirst}) {
        Db::NativeStatement row(m_db, through + part + QStringLiteral(" ORDER BY ExportRows.rid"));
        while (row.step())
            write(row, false);
    }
    return n;
}

// Call it after writeRows(), which sets the table, and before finish(), which empties the row
// list. `params` holds the values for `set` first, then those for `condition`.
void ExportRunFile::mark(const QString& set, const QVariantList& params, const QString& condition)
{
    // The parentheses keep an OR inside the condition from reaching rows that were not written.
    const QString narrowed = condition.isEmpty() ? QString() : QLatin1Char('(') + condition + QStringLiteral(") AND ");
    Db::exec(m_db,
             QStringLiteral("UPDATE %1 SET %2 WHERE %3rowid IN (SELECT rid FROM temp.ExportRows)")
                 .arg(m_table, set, narrowed),
             params);
}

void ExportRunFile::finish(const QStringList& closingLines)
{
    for (const QString& line : closingLines)
        m_writer.writeLine(line);
    m_writer.finish();
    Db::exec(m_db, QStringLiteral("DELETE FROM temp.ExportRows"));
}

} // namespace exchange
