#include "exchange/TextlessRowValues.h"

#include "platform/Database.h"

namespace exchange {
namespace {

// A column's place in the kept values: its name as a JSON key.
QString pathOf(const QString& column)
{
    return QStringLiteral("'$.\"%1\"'").arg(column);
}

} // namespace

TextlessRowValues::TextlessRowValues(const QSqlDatabase& db, const QString& table, const QStringList& columns)
    : m_db(db)
    , m_table(table)
    , m_columns(columns)
{
}

void TextlessRowValues::keep(qint64 counter, qint64 row)
{
    if (!m_keep) {
        // One object of the row's values, as SQLite types them: a number
        // stays a number, a text a text, an empty column null.
        QStringList pairs;
        for (const QString& c : m_columns)
            pairs << QStringLiteral("'%1', %2").arg(c, Db::bracketed(c));
        m_keep = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("UPDATE FittingReceived SET RowValues = (SELECT json_object(%1) FROM %2 WHERE rowid = ?) "
                                 "WHERE Counter = ? AND RowValues IS NULL")
                      .arg(pairs.join(QStringLiteral(", ")), Db::bracketed(m_table)));
    }
    m_keep->bindInt(1, row);
    m_keep->bindInt(2, counter);
    m_keep->step();
    m_keep->reset();
}

QString TextlessRowValues::keptValues(qint64 counter)
{
    if (!m_read)
        m_read = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("SELECT RowValues FROM FittingReceived WHERE Counter = ? AND RowValues IS NOT NULL"));
    m_read->bindInt(1, counter);
    const QString values = m_read->step() ? QString::fromUtf8(m_read->columnUtf8(0)) : QString();
    m_read->reset();
    return values;
}

bool TextlessRowValues::restore(qint64 counter, qint64 row, const QStringList& leave)
{
    const QString values = keptValues(counter);
    if (values.isNull())
        return false;
    // Rare (a row parted from the line written over it), so built each time:
    // the columns the office corrected differ from row to row.
    QStringList sets;
    for (const QString& c : m_columns)
        if (!leave.contains(c, Qt::CaseInsensitive))
            // A column the values lack (one a later build added) stays.
            sets << QStringLiteral("%1 = CASE WHEN json_type(?1, %2) IS NULL THEN %1 ELSE json_extract(?1, %2) END")
                        .arg(Db::bracketed(c), pathOf(c));
    if (sets.isEmpty())
        return true;
    Db::NativeStatement write(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?2")
                                        .arg(Db::bracketed(m_table), sets.join(QStringLiteral(", "))));
    write.bindText(1, values);
    write.bindInt(2, row);
    write.step();
    return true;
}

qint64 TextlessRowValues::changedRows()
{
    if (!m_changes)
        m_changes = std::make_unique<Db::NativeStatement>(m_db, QStringLiteral("SELECT changes()"));
    m_changes->step();
    const qint64 n = m_changes->columnInt(0);
    m_changes->reset();
    return n;
}

qint64 TextlessRowValues::newRowFrom(qint64 counter, qint64 row)
{
    if (!m_copy)
        m_copy = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("INSERT INTO %1 SELECT * FROM %1 WHERE rowid = ?").arg(Db::bracketed(m_table)));
    m_copy->bindInt(1, row);
    m_copy->step();
    m_copy->reset();
    if (changedRows() == 1) {
        const qint64 copy = m_copy->lastInsertRowid();
        restore(counter, copy, {});
        return copy;
    }
    const QString values = keptValues(counter);
    if (values.isNull())
        return 0;
    // The row is gone: the values alone make it, every other column as
    // the table gives a new row.
    QStringList columns;
    QStringList picks;
    for (const QString& c : m_columns) {
        columns << Db::bracketed(c);
        picks << QStringLiteral("json_extract(?1, %1)").arg(pathOf(c));
    }
    Db::NativeStatement insert(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(Db::bracketed(m_table), columns.join(QStringLiteral(", ")),
                                              picks.join(QStringLiteral(", "))));
    insert.bindText(1, values);
    insert.step();
    return insert.lastInsertRowid();
}

} // namespace exchange
