/*
 * Keeps a report's rows in a temporary SQLite table of its own, filled once by a query or by a
 * callback, and reads them back by position. The row at place p, counted from 0, lies under rowid
 * p + 1, and read() and scan() both rely on that. Each constructor makes the table with create()
 * and must call drop() itself when filling fails, because a constructor that throws runs no
 * destructor. The connection is kept by name and looked up again for each read.
 */
#include "platform/report/QueryRows.h"

#include "platform/Database.h"
#include "platform/SqliteNative.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace Rpt {

namespace {

// Shared by all objects and counted atomically, so that no two of them ask for the same table
// name.
QAtomicInt tablesMade;

Db::Error failed(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    return Db::Error(
        QStringLiteral("คำสั่งฐานข้อมูลผิดพลาด: %1").arg(e.databaseText().isEmpty() ? e.text() : e.databaseText()));
}

// The query without a closing semicolon, to follow "INSERT INTO t".
QString selectOf(const QString& sql)
{
    QString select = sql.trimmed();
    // Trims again after each semicolon, so "SELECT 1; ;" ends as "SELECT 1".
    while (select.endsWith(QLatin1Char(';')))
        select = select.chopped(1).trimmed();
    return select;
}

} // namespace

QueryRows::QueryRows(const QSqlDatabase& db, const QString& sql, const QVariantList& params, const QVariantMap& named)
    : m_connection(db.connectionName())
{
    const QString select = selectOf(sql);
    {
        // A bad query is said in the database's words before anything is made.
        QSqlQuery probe(db);
        if (!probe.prepare(select))
            throw failed(probe);
        // Gives the column names without running the query. Both statements end with this block,
        // before the table is made.
        const Db::NativeStatement columns(db, select);
        for (int c = 0; c < columns.columnCount(); ++c)
            m_fields << columns.columnName(c);
    }
    create(db, int(m_fields.size()));
    QSqlQuery insert(db);
    bool done = insert.prepare(QStringLiteral("INSERT INTO temp.%1 %2").arg(m_table, select));
    if (done) {
        for (auto it = named.begin(); it != named.end(); ++it)
            insert.bindValue(it.key(), it.value());
        for (const QVariant& value : params)
            insert.addBindValue(value);
        done = insert.exec();
    }
    if (!done) {
        // The error is taken while the statement still holds it. finish() then releases the
        // statement, so that it does not stand in the way of dropping the table.
        const Db::Error error = failed(insert);
        insert.finish();
        drop();
        throw error;
    }
    // In a new table SQLite numbers the inserted rows from 1, so the query's first row has rowid 1
    // and is place 0.
    m_count = insert.numRowsAffected();
}

QueryRows::QueryRows(const QSqlDatabase& db, const QStringList& fields, int count,
                     const std::function<void(const Put&)>& fill)
    : m_connection(db.connectionName())
    , m_fields(fields)
    , m_count(qMax(0, count))
{
    // A table needs at least one column, so an empty field list still makes c0.
    const int columns = qMax(1, int(fields.size()));
    create(db, columns);
    // One transaction for all the rows, unless the caller already has one.
    Db::NativeStatement begin(db, QStringLiteral("BEGIN"));
    // SQLite refuses a BEGIN inside an open transaction. Where the caller has one, its own commit
    // or rollback decides.
    const bool own = !begin.inTransaction();
    try {
        if (own)
            begin.step();
        // One mark more than there are columns, for the rowid: two columns give (rowid, c0, c1)
        // VALUES (?, ?, ?).
        QStringList marks(columns + 1, QStringLiteral("?"));
        QStringList names;
        for (int c = 0; c < columns; ++c)
            names << QStringLiteral("c%1").arg(c);
        const QString sql = QStringLiteral("INSERT INTO temp.%1 (rowid, %2) VALUES (%3)")
                                .arg(m_table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        // Whole numbers, texts and no value go in through SQLite's own
        // binding, a row in a microsecond; other kinds through Qt's.
        Db::NativeStatement fast(db, sql);
        QSqlQuery other(db);
        if (!other.prepare(sql))
            throw failed(other);
        fill([&](int place, const QVariantList& row) {
            // Places outside 0 to count - 1 are dropped without an error.
            if (place < 0 || place >= m_count)
                return;
            bool plain = true;
            for (int c = 0; c < columns && plain; ++c) {
                // value() gives an empty QVariant past the end of the list, so a short row is
                // filled up with NULL.
                const QVariant& v = row.value(c);
                const int type = v.typeId();
                plain = v.isNull() || type == QMetaType::QString || type == QMetaType::Int
                        || type == QMetaType::LongLong;
            }
            if (plain) {
                // SQLite counts parameters from 1, so the rowid is 1 and column c is c + 2; Qt's
                // bindValue() below counts from 0, which makes them 0 and c + 1.
                fast.bindInt(1, place + 1);
                for (int c = 0; c < columns; ++c) {
                    const QVariant v = row.value(c);
                    if (v.isNull())
                        fast.bindNull(c + 2);
                    else if (v.typeId() == QMetaType::QString)
                        fast.bindText(c + 2, v.toString()); // a null QString is still a text
                    else
                        fast.bindInt(c + 2, v.toLongLong());
                }
                fast.step();
                // SQLite takes no new bindings on a statement that has run until it is reset.
                fast.reset();
                return;
            }
            other.bindValue(0, place + 1);
            for (int c = 0; c < columns; ++c) {
                // A text held as a null QString is still a text, not NULL.
                const QVariant& v = row.value(c);
                const bool noText = v.typeId() == QMetaType::QString && v.toString().isNull();
                other.bindValue(c + 1, noText ? QVariant(QStringLiteral("")) : v);
            }
            if (!other.exec())
                throw failed(other);
        });
        // SQLite refuses COMMIT while a writing statement is still pending.
        other.finish();
        if (own)
            Db::exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        if (own)
            Db::tryExec(db, QStringLiteral("ROLLBACK"));
        // The table was made before BEGIN, so the rollback empties it but does not remove it. An
        // exception thrown by fill itself ends here too.
        drop();
        throw;
    }
}

QueryRows::~QueryRows()
{
    drop();
}

QSqlDatabase QueryRows::connection() const
{
    // The false keeps Qt from opening a closed connection just to read or drop.
    return QSqlDatabase::contains(m_connection) ? QSqlDatabase::database(m_connection, false) : QSqlDatabase();
}

void QueryRows::create(const QSqlDatabase& db, int columns)
{
    // Columns without a type keep each value as the query gave it.
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QStringLiteral("c%1").arg(c);
    m_table = QStringLiteral("report_rows_%1").arg(tablesMade.fetchAndAddRelaxed(1) + 1);
    Db::exec(db, QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(m_table, names.join(QStringLiteral(", "))));
}

void QueryRows::drop() noexcept
{
    const QSqlDatabase db = connection();
    // A closed connection has already taken its temporary tables with it.
    if (m_table.isEmpty() || !db.isOpen())
        return;
    try {
        Db::exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(m_table));
    } catch (const Db::Error& e) {
        // SQLite drops no table while another statement of the connection
        // is reading: the rows go now, the empty table with the connection.
        Db::tryExec(db, QStringLiteral("DELETE FROM temp.%1").arg(m_table));
        qWarning("report rows %s kept: %s", qPrintable(m_table), qPrintable(e.message()));
    } catch (...) {
    }
}

QList<QVariantList> QueryRows::read(int first, int n) const
{
    QList<QVariantList> out;
    // Clips the range to the rows there are: first 8 and n 5 of 10 rows give end 10, and rowids 9
    // and 10 are read, which are places 8 and 9.
    const int end = qMin(first + n, m_count);
    if (first < 0 || first >= end)
        return out;
    out.reserve(end - first);
    Db::NativeStatement rows(connection(),
                             QStringLiteral("SELECT rowid, * FROM temp.%1 WHERE rowid > ? AND rowid <= ? ORDER BY rowid")
                                 .arg(m_table));
    rows.bindInt(1, first);
    rows.bindInt(2, end);
    // Column 0 of the result is the rowid, so the data starts at 1. A table given c0 for want of
    // fields yields rows without values.
    const int columns = qMin(rows.columnCount() - 1, int(m_fields.size()));
    while (rows.step()) {
        // A place given no row prints blank, in its place.
        const int at = int(rows.columnInt(0)) - 1 - first;
        // With first 8, a row with rowid 12 belongs at index 3, so the list is filled with blanks
        // up to there. The loop after the reading does the same for places missing at the end.
        while (out.size() < at)
            out.append(QVariantList());
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(rows.columnValue(c + 1));
        out.append(row);
    }
    while (out.size() < end - first)
        out.append(QVariantList());
    return out;
}

// Unlike read(), this passes over places that have no row, so take must go by the place it is
// given and not count calls.
void QueryRows::scan(const std::function<void(int, const QVariantList&)>& take) const
{
    if (m_count == 0)
        return;
    Db::NativeStatement rows(connection(), QStringLiteral("SELECT rowid, * FROM temp.%1 ORDER BY rowid").arg(m_table));
    const int columns = qMin(rows.columnCount() - 1, int(m_fields.size()));
    QVariantList row;
    row.reserve(columns);
    while (rows.step()) {
        const int place = int(rows.columnInt(0)) - 1;
        if (place < 0 || place >= m_count)
            continue;
        // One list serves every row; take must copy what it wants to keep beyond its call.
        row.clear();
        for (int c = 0; c < columns; ++c)
            row.append(rows.columnValue(c + 1));
        take(place, row);
    }
}

} // namespace Rpt
