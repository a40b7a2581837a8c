#include "exchange/FittingLog.h"

#include "shell/StoredMarks.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

namespace exchange {

FittingLog::FittingLog(const QSqlDatabase& db)
    : m_db(db)
{
}

std::vector<FittingLog::Entry> FittingLog::linesOf(const QString& pid)
{
    if (!m_read)
        m_read = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("SELECT Counter, FittingRow, Version, Live, ValuesKey FROM FittingLines "
                                 "WHERE PID = ? ORDER BY Counter"));
    std::vector<Entry> out;
    m_read->bindText(1, pid);
    try {
        while (m_read->step()) {
            Entry e;
            e.counter = m_read->columnInt(0);
            e.row = m_read->columnInt(1);
            e.line.version = m_read->columnValue(2).toString();
            e.line.live = m_read->columnInt(3) != 0;
            e.line.valuesKey = m_read->columnValue(4).toString();
            out.push_back(std::move(e));
        }
    } catch (...) {
        m_read->reset();
        throw;
    }
    m_read->reset();
    return out;
}

qint64 FittingLog::append(const QString& pid, qint64 row, const FittingLine& line)
{
    if (!m_append)
        m_append = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("INSERT INTO FittingLines (PID, FittingRow, Version, Live, ValuesKey) "
                                 "VALUES (?, ?, ?, ?, ?)"));
    Db::NativeStatement& st = *m_append;
    st.bindText(1, pid);
    st.bindInt(2, row);
    st.bindText(3, line.version);
    st.bindInt(4, line.live ? 1 : 0);
    if (line.valuesKey.isEmpty())
        st.bindNull(5);
    else
        st.bindText(5, line.valuesKey);
    st.step();
    st.reset();
    if (!m_lastCounter)
        m_lastCounter = std::make_unique<Db::NativeStatement>(m_db, QStringLiteral("SELECT last_insert_rowid()"));
    m_lastCounter->step();
    const qint64 counter = m_lastCounter->columnInt(0);
    m_lastCounter->reset();
    return counter;
}

void FittingLog::holdBack(qint64 counter, const QString& column,
                          const std::function<void(Db::NativeStatement&, int)>& bindValue)
{
    if (!m_holdBack)
        m_holdBack = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("INSERT INTO FittingLineValues (Counter, ColumnName, Value) VALUES (?, ?, ?)"));
    Db::NativeStatement& st = *m_holdBack;
    st.bindInt(1, counter);
    st.bindText(2, column);
    bindValue(st, 3);
    st.step();
    st.reset();
}

void FittingLog::giveBackHeldValues(qint64 row, const std::vector<qint64>& counters)
{
    if (counters.empty())
        return;
    QStringList known;
    {
        Db::NativeStatement info(m_db, QStringLiteral("PRAGMA table_info(GeneralHistoryInsert)"));
        while (info.step())
            known << info.columnValue(1).toString();
    }
    // The latest held-back value of each column among the lines moved.
    QMap<QString, qint64> latest;
    Db::NativeStatement read(m_db, QStringLiteral("SELECT ColumnName FROM FittingLineValues WHERE Counter = ?"));
    for (qint64 counter : counters) {
        read.bindInt(1, counter);
        while (read.step())
            latest[read.columnValue(0).toString()] = counter;
        read.reset();
    }
    QStringList given;
    for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
        const auto name = std::find_if(known.cbegin(), known.cend(), [&](const QString& k) {
            return k.compare(it.key(), Qt::CaseInsensitive) == 0;
        });
        if (name == known.cend())
            continue;
        Db::NativeStatement write(
            m_db, QStringLiteral("UPDATE GeneralHistoryInsert SET [%1] = (SELECT Value FROM FittingLineValues "
                                 "WHERE Counter = ? AND ColumnName = ?) WHERE rowid = ?")
                      .arg(*name));
        write.bindInt(1, it.value());
        write.bindText(2, it.key());
        write.bindInt(3, row);
        write.step();
        given << *name;
    }
    if (given.isEmpty())
        return;
    QString fields;
    {
        Db::NativeStatement office(m_db, QStringLiteral("SELECT coalesce(OfficeEditFields, '') FROM GeneralHistoryInsert "
                                                        "WHERE rowid = ?"));
        office.bindInt(1, row);
        if (office.step())
            fields = office.columnValue(0).toString();
    }
    QStringList left;
    for (const QString& f : fields.split(u',', Qt::SkipEmptyParts))
        if (!given.contains(f.trimmed(), Qt::CaseInsensitive))
            left << f.trimmed();
    // Nothing of the office's left: the row is the unit's as it sent it.
    Db::NativeStatement marks(m_db, left.isEmpty()
                                        ? QStringLiteral("UPDATE GeneralHistoryInsert SET OfficeEditFields = NULL, "
                                                         "OfficeEditDate = NULL WHERE rowid = ?")
                                        : QStringLiteral("UPDATE GeneralHistoryInsert SET OfficeEditFields = ? "
                                                         "WHERE rowid = ?"));
    if (left.isEmpty()) {
        marks.bindInt(1, row);
    } else {
        marks.bindText(1, left.join(u','));
        marks.bindInt(2, row);
    }
    marks.step();
}

void FittingLog::moveTo(qint64 counter, qint64 row)
{
    if (!m_move)
        m_move = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("UPDATE FittingLines SET FittingRow = ? WHERE Counter = ?"));
    m_move->bindInt(1, row);
    m_move->bindInt(2, counter);
    m_move->step();
    m_move->reset();
}

qint64 FittingLog::splitRow(qint64 rowid)
{
    const auto run = [this](const QString& sql, std::initializer_list<qint64> values) {
        Db::NativeStatement st(m_db, sql);
        int i = 0;
        for (qint64 v : values)
            st.bindInt(++i, v);
        st.step();
    };
    run(QStringLiteral("INSERT INTO GeneralHistoryInsert SELECT * FROM GeneralHistoryInsert WHERE rowid = ?"),
        {rowid});
    Db::NativeStatement last(m_db, QStringLiteral("SELECT last_insert_rowid()"));
    last.step();
    const qint64 copy = last.columnInt(0);
    // Waiting to go: the nation holds the earlier fitting, and the later
    // one goes as new.
    using namespace StoredMarks;
    run(QStringLiteral("UPDATE GeneralHistoryInsert SET NationalHeld = NULL, FlagEdit = NULL "
                       "WHERE rowid = ? AND coalesce(FlagEdit, '') IN ('', %1)")
            .arg(sql(FlagEdit::pending())),
        {copy});
    // Gone since: the nation holds the later fitting, and has no earlier
    // one to be told of.
    run(QStringLiteral("UPDATE GeneralHistoryInsert SET NationalHeld = %1 "
                       "WHERE rowid = ? AND NationalHeld = %2 AND FlagEdit IN (%3, %4)")
            .arg(sql(NationalHeld::withdrawn()), sql(NationalHeld::live()), sql(FlagEdit::sent()),
                 sql(FlagEdit::done())),
        {rowid});
    return copy;
}

} // namespace exchange
