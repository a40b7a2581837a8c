#include "exchange/FittingLog.h"

namespace exchange {
namespace {

void bindTextOrNull(Db::NativeStatement& st, int index, const QString& text)
{
    if (text.isNull())
        st.bindNull(index);
    else
        st.bindText(index, text);
}

QString textOrNull(const Db::NativeStatement& st, int column)
{
    const QVariant v = st.columnValue(column);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

FittingLog::FittingLog(const QSqlDatabase& db)
    : m_db(db)
{
}

std::vector<ReceivedLine> FittingLog::linesOf(const QString& pid)
{
    if (!m_read)
        m_read = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("SELECT Counter, FittingRow, Held, Arrival, Place, Version, Period, Live, LiveLater, "
                                 "ValuesKey, Pieces, Line IS NOT NULL, RepeatArrival, RepeatPlace, RepeatVersion, RepeatPeriod, "
                                 "RepeatLiveLater, Nation, Office, SentBefore, RepeatSentBefore FROM FittingReceived WHERE PID = ? "
                                 "ORDER BY Counter"));
    std::vector<ReceivedLine> out;
    Db::NativeStatement& st = *m_read;
    st.bindText(1, pid);
    try {
        while (st.step()) {
            ReceivedLine l;
            l.counter = st.columnInt(0);
            l.row = st.columnInt(1);
            l.held = st.columnInt(2) != 0;
            l.at.arrival = st.columnInt(3);
            l.at.place = st.columnInt(4);
            l.at.version = textOrNull(st, 5);
            l.at.period = int(st.columnInt(6));
            l.at.live = st.columnInt(7) != 0;
            l.at.liveLaterInFile = st.columnInt(8) != 0;
            l.at.valuesKey = textOrNull(st, 9);
            l.pieces = int(st.columnInt(10));
            l.hasLine = st.columnInt(11) != 0;
            l.at.ownFitting = !l.hasLine;
            l.repeated = !st.columnValue(12).isNull();
            if (l.repeated) {
                l.repeat = l.at;
                l.repeat.ownFitting = false;
                l.repeat.arrival = st.columnInt(12);
                l.repeat.place = st.columnInt(13);
                l.repeat.version = textOrNull(st, 14);
                l.repeat.period = int(st.columnInt(15));
                l.repeat.liveLaterInFile = st.columnInt(16) != 0;
            }
            l.nation = textOrNull(st, 17);
            l.office = st.columnInt(18) != 0;
            l.at.sentBefore = textOrNull(st, 19);
            if (l.repeated)
                l.repeat.sentBefore = textOrNull(st, 20);
            out.push_back(std::move(l));
        }
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
    return out;
}

void FittingLog::insert(const QString& pid, ReceivedLine& line)
{
    if (m_next == 0) {
        Db::NativeStatement last(m_db, QStringLiteral("SELECT ifnull(max(Counter), 0) FROM FittingReceived"));
        last.step();
        m_next = last.columnInt(0) + 1;
    }
    if (!m_insert)
        m_insert = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("INSERT INTO FittingReceived (PID, Counter, FittingRow, Held, Arrival, Place, Version, "
                                 "Period, Live, LiveLater, ValuesKey, Pieces, Line, SentBefore) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Db::NativeStatement& st = *m_insert;
    line.counter = m_next++;
    st.bindText(1, pid);
    st.bindInt(2, line.counter);
    st.bindInt(3, line.row);
    st.bindInt(4, line.held ? 1 : 0);
    st.bindInt(5, line.at.arrival);
    st.bindInt(6, line.at.place);
    bindTextOrNull(st, 7, line.at.version);
    st.bindInt(8, line.at.period);
    st.bindInt(9, line.at.live ? 1 : 0);
    st.bindInt(10, line.at.liveLaterInFile ? 1 : 0);
    bindTextOrNull(st, 11, line.at.valuesKey);
    st.bindInt(12, line.pieces);
    bindTextOrNull(st, 13, line.hasLine ? line.line : QString());
    bindTextOrNull(st, 14, line.at.sentBefore);
    st.step();
    st.reset();
}

const QString& FittingLog::text(const QString& pid, ReceivedLine& line)
{
    if (!line.hasLine || !line.line.isNull())
        return line.line;
    if (!m_text)
        m_text = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("SELECT Line FROM FittingReceived WHERE PID = ? AND Counter = ?"));
    m_text->bindText(1, pid);
    m_text->bindInt(2, line.counter);
    if (m_text->step())
        line.line = textOrNull(*m_text, 0);
    m_text->reset();
    return line.line;
}

void FittingLog::update(const QString& pid, const ReceivedLine& line)
{
    if (!m_update)
        m_update = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("UPDATE FittingReceived SET FittingRow = ?, Held = ?, LiveLater = ?, RepeatArrival = ?, "
                                 "RepeatPlace = ?, RepeatVersion = ?, RepeatPeriod = ?, RepeatLiveLater = ?, Nation = ?, "
                                 "Office = ?, RepeatSentBefore = ? WHERE PID = ? AND Counter = ?"));
    Db::NativeStatement& st = *m_update;
    st.bindInt(1, line.row);
    st.bindInt(2, line.held ? 1 : 0);
    st.bindInt(3, line.at.liveLaterInFile ? 1 : 0);
    if (line.repeated) {
        st.bindInt(4, line.repeat.arrival);
        st.bindInt(5, line.repeat.place);
        bindTextOrNull(st, 6, line.repeat.version);
        st.bindInt(7, line.repeat.period);
        st.bindInt(8, line.repeat.liveLaterInFile ? 1 : 0);
    } else {
        for (int i = 4; i <= 8; ++i)
            st.bindNull(i);
    }
    bindTextOrNull(st, 9, line.nation);
    st.bindInt(10, line.office ? 1 : 0);
    bindTextOrNull(st, 11, line.repeated ? line.repeat.sentBefore : QString());
    st.bindText(12, pid);
    st.bindInt(13, line.counter);
    st.step();
    st.reset();
}

} // namespace exchange
