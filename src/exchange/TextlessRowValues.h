#pragma once
#include "platform/SqliteNative.h"

#include <QSqlDatabase>
#include <QStringList>

#include <memory>

// A row an earlier build stored stands for its own F2 line and keeps no
// text of it: once another line of its fitting is written over the row,
// nothing would say what the row held. Before that write, the values the
// unit's lines write of the row are kept beside its kept line
// (FittingReceived.RowValues), so that a later replay that parts the two
// builds the row back to them.
namespace exchange {

class TextlessRowValues {
public:
    // table: the rows' table; columns: those an F2 line writes of a row.
    TextlessRowValues(const QSqlDatabase& db, const QString& table, const QStringList& columns);

    // Keeps what the row holds now as the values of the kept line counter,
    // unless that line keeps some already: the first write over the row is
    // the one that loses them.
    void keep(qint64 counter, qint64 row);
    // Writes the values the kept line counter keeps into the row, but for
    // the columns named in leave (those the office corrected on the row).
    // False where the line keeps none.
    bool restore(qint64 counter, qint64 row, const QStringList& leave);
    // A new row for the kept line counter, its fitting's own: a copy of
    // the row the line stood for, the values it keeps written over the
    // copy; where that row is gone, a row of those values alone. The new
    // row's rowid, 0 where neither is there.
    qint64 newRowFrom(qint64 counter, qint64 row);

private:
    QString keptValues(qint64 counter);
    qint64 changedRows();

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    std::unique_ptr<Db::NativeStatement> m_keep;
    std::unique_ptr<Db::NativeStatement> m_read;
    std::unique_ptr<Db::NativeStatement> m_copy;
    std::unique_ptr<Db::NativeStatement> m_changes;
};

} // namespace exchange
