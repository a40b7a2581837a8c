#pragma once
#include "exchange/FittingChoice.h"
#include "platform/SqliteNative.h"

#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <vector>

// The F2 lines the office received of each elder, row by row (FittingLines):
// what tells an elder's fittings apart when their lines come late, twice or
// out of order. Written in the import's transaction, with the rows.
namespace exchange {

class FittingLog {
public:
    struct Entry {
        qint64 counter = 0;
        qint64 row = 0;
        FittingLine line;
    };

    explicit FittingLog(const QSqlDatabase& db);

    // The lines received of an elder, in the order received.
    std::vector<Entry> linesOf(const QString& pid);
    // Returns the line's counter.
    qint64 append(const QString& pid, qint64 row, const FittingLine& line);
    void moveTo(qint64 counter, qint64 row);
    // A value of the line the office's correction of its row held back;
    // bindValue binds it at the index given.
    void holdBack(qint64 counter, const QString& column, const std::function<void(Db::NativeStatement&, int)>& bindValue);
    // Gives the later fitting's row the values the office's correction
    // held back of its lines (the latest of each column), and takes those
    // columns off the office's marks there: the correction was of the
    // earlier fitting, whose row keeps it.
    void giveBackHeldValues(qint64 row, const std::vector<qint64>& counters);

    // A copy of the row, as a row of its own: the later fitting a split
    // takes away. What the nation holds stays with the fitting it was sent:
    // where the row waits to go with the later fitting's values, the nation
    // holds the earlier one, which the row keeps; where it went since, the
    // copy holds what the nation has. Returns the copy's rowid.
    qint64 splitRow(qint64 rowid);

private:
    QSqlDatabase m_db;
    std::unique_ptr<Db::NativeStatement> m_read;
    std::unique_ptr<Db::NativeStatement> m_append;
    std::unique_ptr<Db::NativeStatement> m_move;
    std::unique_ptr<Db::NativeStatement> m_holdBack;
    std::unique_ptr<Db::NativeStatement> m_lastCounter;
};

} // namespace exchange
