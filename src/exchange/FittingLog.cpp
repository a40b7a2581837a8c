/*
 * Stores received lines in FittingReceived and reads them back per PID, with prepared statements
 * that are kept between calls. Reading turns the rows into ReceivedLine values and works out which
 * line holds its row from the stored flags. Inserting gives a line the counter that later writes
 * and text lookups find it by, so a line has to be inserted before either. Writing compares the
 * lines with what was read before and updates those whose stored state would otherwise mislead the
 * next read. The next counter and the arrival numbers are read from the database once, at first
 * need, and then kept in memory.
 */
#include "exchange/FittingLog.h"

#include "exchange/ImportF2File.h"
#include "exchange/UnitFileImport.h"
#include "platform/Database.h"
#include "shell/EarlierFittingLines.h"

#include <QVarLengthArray>

#include <algorithm>

namespace exchange {
namespace {

// SentAgain of a withdrawal (RepeatSentAgain of its kept copy): null not
// known, 0 its first send, 1 sent before, 2 not sent since everything was
// sent anew; of a live line: 0 its row changed since everything was last
// sent anew, null not known.
constexpr int kSentAfterReset = 2;

// What a line's send count said, as SentAgain (and RepeatSentAgain) keep it:
// false where the column is left null.
bool sentAgainCode(const ReplayLine& l, qint64& code)
{
    switch (l.send) {
    // A live line has no send count to keep, so it arrives here as Unknown; its code 0 means a
    // changed row, whereas the same 0 on a withdrawal means a first send.
    case ReplayLine::Send::Unknown:
        code = 0;
        return l.live && l.changedSinceReset;
    case ReplayLine::Send::First:
        code = 0;
        return true;
    case ReplayLine::Send::Again:
        code = 1;
        return true;
    case ReplayLine::Send::AfterReset:
        code = kSentAfterReset;
        return true;
    }
    return false;
}

// The inverse of sentAgainCode. What a code means depends on l.live, so live must be set before
// this is called. A stored 0 gives changedSinceReset on a live line but Send::First on a
// withdrawal, and a null column gives Unknown on both.
void readSentAgain(ReplayLine& l, bool known, qint64 code)
{
    l.changedSinceReset = l.live && known && code == 0;
    l.send = !known || l.live          ? ReplayLine::Send::Unknown
           : code == kSentAfterReset ? ReplayLine::Send::AfterReset
           : code != 0               ? ReplayLine::Send::Again
                                     : ReplayLine::Send::First;
}

// A null l stands for a line without a repeat and leaves the column null, as does a line whose
// send count said nothing.
void bindSentAgain(Db::NativeStatement& st, int index, const ReplayLine* l)
{
    qint64 code = 0;
    if (l && sentAgainCode(*l, code))
        st.bindInt(index, code);
    else
        st.bindNull(index);
}

// Tests isNull and not isEmpty, so that a missing text and an empty one stay apart in the table;
// textOrNull keeps the same difference on the way back.
void bindTextOrNull(Db::NativeStatement& st, int index, const QString& text)
{
    if (text.isNull())
        st.bindNull(index);
    else
        st.bindText(index, text);
}

QString textOrNull(const Db::NativeStatement& st, int column)
{
    const Db::NativeStatement::Column c = st.column(column);
    switch (c.type) {
    case Db::NativeStatement::Type::Null:
        return QString();
    case Db::NativeStatement::Type::Text:
        // An empty text stays a text, not a null.
        return c.utf8.isEmpty() ? QStringLiteral("") : QString::fromUtf8(c.utf8);
    case Db::NativeStatement::Type::Integer:
    case Db::NativeStatement::Type::Float:
    case Db::NativeStatement::Type::Blob:
        break;
    }
    return st.columnValue(column).toString();
}

// A line cut as splitF2Line cuts it, its pieces found in place: where each
// "@" stands in the line without its blanks at the ends.
class LinePieces {
public:
    // Holds a view and no copy, so the line's text must outlive this object and every piece taken
    // from it. "A@B@@C" has cuts at 1, 3 and 4, which makes four pieces: "A", "B", an empty one
    // and "C". A blank line has no cut and counts as one piece.
    explicit LinePieces(QStringView line)
        : m_line(trimmedBlanks(line))
    {
        // A plain pass: a line's some fifty cuts lie close together.
        const char16_t* const units = m_line.utf16();
        for (qsizetype i = 0; i < m_line.size(); ++i)
            if (units[i] == u'@')
                m_cuts.append(i);
    }
    qsizetype count() const { return m_cuts.size() + 1; }
    // The piece at a place (none past the last).
    QStringView piece(qsizetype i) const
    {
        if (i < 0 || i > m_cuts.size())
            return {};
        const qsizetype from = i == 0 ? 0 : m_cuts[i - 1] + 1;
        const qsizetype to = i == m_cuts.size() ? m_line.size() : m_cuts[i];
        return m_line.sliced(from, to - from);
    }

private:
    QStringView m_line;
    // Room for 64 cuts without a heap allocation; a line with more still works.
    QVarLengthArray<qsizetype, 64> m_cuts;
};

using MarkValues = QVarLengthArray<QStringView, 4>;

bool isMark(const QString& column, const QStringList& marks)
{
    // Case folds one unit to one: a name of another length is no mark.
    return std::any_of(marks.begin(), marks.end(), [&](const QString& m) {
        return m.size() == column.size() && m.compare(column, Qt::CaseInsensitive) == 0;
    });
}

// Values come in the order of the layouts and their columns, so two lines with equal piece counts
// list their marks in the same sequence. Where several layouts share a count, each adds its marks.
// The views returned point into the caller's line.
MarkValues recordMarksOf(QStringView line, const QVector<ImportLayout>& layouts, const QStringList& marks)
{
    const LinePieces pieces(line);
    MarkValues out;
    for (const ImportLayout& layout : layouts)
        if (layout.minFields == pieces.count())
            for (const ImportColumn& c : layout.columns)
                if (isMark(c.column, marks))
                    out.append(pieces.piece(c.field).trimmed());
    return out;
}

} // namespace

// Compares the values in sequence, with case. Two lines that both yield no marks compare equal.
bool sameRecordMarks(QStringView a, QStringView b, const QVector<ImportLayout>& layouts, const QStringList& marks)
{
    const MarkValues ma = recordMarksOf(a, layouts, marks);
    const MarkValues mb = recordMarksOf(b, layouts, marks);
    return std::equal(ma.begin(), ma.end(), mb.begin(), mb.end());
}

FittingLog::FittingLog(const QSqlDatabase& db)
    : m_db(db)
{
}

std::vector<ReceivedLine> FittingLog::linesOf(const QString& pid)
{
    // The column numbers used below follow the order of this SELECT, so a column added in the
    // middle shifts all that come after it. The text itself is fetched just for withdrawals; for
    // other lines the query tells only whether there is one.
    if (!m_read)
        m_read = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("SELECT Counter, FittingRow, Held, Arrival, Place, Version, Period, Live, LiveLater, "
                                 "ValuesKey, Pieces, Line IS NOT NULL, RepeatArrival, RepeatPlace, RepeatVersion, RepeatPeriod, "
                                 "RepeatLiveLater, Nation, Office, SentBefore, RepeatSentBefore, SentAgain, "
                                 "CASE WHEN Live = 0 THEN Line END, SentAnew, RepeatSentAnew, RepeatSentAgain FROM FittingReceived "
                                 "WHERE PID = ? ORDER BY Counter"));
    std::vector<ReceivedLine> out;
    // Most elders hold a line or two.
    out.reserve(2);
    Db::NativeStatement& st = *m_read;
    st.bindText(1, pid);
    // The statement is kept for the next call, so it is reset on failure too; otherwise it would
    // stay open in the middle of its rows.
    try {
        while (st.step()) {
            ReceivedLine l;
            l.counter = st.columnInt(0);
            l.row = st.columnInt(1);
            l.storedHeld = st.columnInt(2) != 0;
            l.at.arrival = st.columnInt(3);
            l.at.place = st.columnInt(4);
            l.at.version = sharedText(5);
            l.at.period = int(st.columnInt(6));
            l.at.live = st.columnInt(7) != 0;
            l.at.liveLaterInFile = st.columnInt(8) != 0;
            l.at.valuesKey = textOrNull(st, 9);
            l.pieces = int(st.columnInt(10));
            l.hasLine = st.columnInt(11) != 0;
            // A line an earlier build kept without its text is a line like
            // any other; a row that stands for its own line has no text.
            l.at.ownFitting = !l.hasLine && l.pieces != EarlierFittingLines::kTextlessPieces;
            l.repeated = st.columnType(12) != Db::NativeStatement::Type::Null;
            if (l.repeated) {
                // The repeat starts as a copy of the line because the table has no repeat columns
                // for some fields, such as live and the values key. live in particular must be in
                // place before readSentAgain decodes the repeat's code.
                l.repeat = l.at;
                l.repeat.ownFitting = false;
                l.repeat.arrival = st.columnInt(12);
                l.repeat.place = st.columnInt(13);
                l.repeat.version = sharedText(14);
                l.repeat.period = int(st.columnInt(15));
                l.repeat.liveLaterInFile = st.columnInt(16) != 0;
            }
            l.nation = sharedText(17);
            // Office holds 0 for no, 1 for held when the office corrected the row, and 2 when the
            // nation was told as well, so any value but 0 sets office.
            l.office = st.columnInt(18) != 0;
            l.officeTold = st.columnInt(18) == 2;
            l.at.sentBefore = sharedText(19);
            l.at.firstSend = l.hasLine && l.at.sentBefore.isEmpty() && emptySendDayIsFirstSend(l.pieces);
            readSentAgain(l.at, st.columnType(21) != Db::NativeStatement::Type::Null, st.columnInt(21));
            l.at.sentAnew = st.columnInt(23) != 0;
            if (l.repeated) {
                l.repeat.sentBefore = sharedText(20);
                l.repeat.sentAnew = st.columnInt(24) != 0;
                // A copy parted into a line of its own later keeps what its
                // send count said.
                readSentAgain(l.repeat, st.columnType(25) != Db::NativeStatement::Type::Null, st.columnInt(25));
            }
            // A withdrawal's text is read with it: the replay asks the day
            // its row was deleted.
            if (l.hasLine && !l.at.live)
                l.line = textOrNull(st, 22);
            out.push_back(std::move(l));
        }
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
    // Of a row's lines stored as held, the latest is its held line.
    for (size_t i = out.size(); i-- > 0;)
        out[i].held = out[i].storedHeld && out[i].row != 0
            && std::none_of(out.begin() + qsizetype(i) + 1, out.end(),
                            [&](const ReceivedLine& later) { return later.storedHeld && later.row == out[i].row; });
    return out;
}

// Reads from the row m_read stands on. Null, empty and non-text values bypass the cache. Otherwise
// the bytes are compared with the last ones seen in that column, and a match returns the same
// QString, whose buffer Qt shares between copies.
QString FittingLog::sharedText(int column)
{
    const Db::NativeStatement::Column c = m_read->column(column);
    if (c.type != Db::NativeStatement::Type::Text || c.utf8.isEmpty())
        return textOrNull(*m_read, column);
    if (m_lastTexts.size() <= size_t(column))
        m_lastTexts.resize(size_t(column) + 1);
    LastText& last = m_lastTexts[size_t(column)];
    if (!last.known || last.utf8 != c.utf8) {
        last.known = true;
        // Copied because the statement's bytes do not last beyond the current row, while the cache
        // is compared with later rows.
        last.utf8 = c.utf8.toByteArray();
        last.text = QString::fromUtf8(c.utf8);
    }
    return last.text;
}

// Writes no repeat, nation or office columns; those reach the table through write. Counter and
// storedHeld are set on the caller's line, so it can be passed to write afterwards as a stored
// one.
void FittingLog::insert(const QString& pid, ReceivedLine& line)
{
    if (m_next == 0)
        readEnds();
    if (!m_insert)
        m_insert = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("INSERT INTO FittingReceived (PID, Counter, FittingRow, Held, Arrival, Place, Version, "
                                 "Period, Live, LiveLater, ValuesKey, Pieces, Line, SentBefore, SentAgain, SentAnew) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Db::NativeStatement& st = *m_insert;
    line.counter = m_next++;
    line.storedHeld = line.held;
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
    bindSentAgain(st, 15, &line.at);
    st.bindInt(16, line.at.sentAnew ? 1 : 0);
    st.step();
    // Every parameter is bound again by the next line.
    st.resetKeepingBindings();
    keepArrival(line.at.arrival);
}

// An empty table gives 0 and so a first counter of 1. That leaves 0 free to mean "not read yet" in
// m_next and "not stored" in a line's counter.
void FittingLog::readEnds()
{
    // Counter is the rowid: its highest is a look at the table's end.
    Db::NativeStatement last(m_db, QStringLiteral("SELECT ifnull(max(Counter), 0) FROM FittingReceived"));
    last.step();
    m_next = last.columnInt(0) + 1;
    m_arrivalKept = false;
    try {
        Db::NativeStatement kept(m_db, QStringLiteral("SELECT Arrival FROM FittingArrival"));
        m_arrivalKeptHere = true;
        if (kept.step()) {
            m_lastArrival = kept.columnInt(0);
            m_arrivalKept = true;
        }
    } catch (const Db::Error&) {
        // A file the start could not give the table: the lines tell. Where
        // it is there, it must not fall behind the lines.
        if (Db::tableExists(m_db, QStringLiteral("FittingArrival")))
            throw;
        m_arrivalKeptHere = false;
    }
    if (!m_arrivalKept) {
        // The outer max is SQLite's two-argument form, which yields null if either side is null,
        // hence an ifnull on each. With a highest Arrival of 12 and no repeats it gives 12, and
        // the next arrival is 13.
        Db::NativeStatement arrivals(m_db, QStringLiteral("SELECT max(ifnull(max(Arrival), 0), ifnull(max(RepeatArrival), 0)) "
                                                          "FROM FittingReceived"));
        arrivals.step();
        m_lastArrival = arrivals.columnInt(0);
    }
    m_nextArrival = m_lastArrival + 1;
}

// FittingArrival holds a single row, replaced whole. If the table exists but is empty, the first
// call fills it even when arrival is no higher: with 12 found in the lines and 10 passed in, 12 is
// stored.
void FittingLog::keepArrival(qint64 arrival)
{
    if (m_next == 0)
        readEnds();
    if (!m_arrivalKeptHere || (m_arrivalKept && arrival <= m_lastArrival))
        return;
    // Once per import: its first line stored.
    m_lastArrival = std::max(arrival, m_lastArrival);
    Db::NativeStatement(m_db, QStringLiteral("DELETE FROM FittingArrival")).step();
    Db::NativeStatement keep(m_db, QStringLiteral("INSERT INTO FittingArrival (Arrival) VALUES (?)"));
    keep.bindInt(1, m_lastArrival);
    keep.step();
    m_arrivalKept = true;
}

// keepArrival raises m_lastArrival but leaves m_nextArrival alone, so one FittingLog returns the
// same number for its whole life, however many lines are stored meanwhile.
qint64 FittingLog::nextArrival()
{
    if (m_nextArrival == 0)
        readEnds();
    return m_nextArrival;
}

const QString& FittingLog::text(const QString& pid, ReceivedLine& line)
{
    // A null text means not read yet. A stored empty text comes back as empty but not null, so it
    // is not fetched again.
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

namespace {

// Whether a line changed only in giving up its row's held place.
bool onlyLetGo(const ReceivedLine& was, const ReceivedLine& now)
{
    return was.held && !now.held && was.row == now.row && was.at.liveLaterInFile == now.at.liveLaterInFile
        && was.repeated == now.repeated
        && (!now.repeated
            || (was.repeat.arrival == now.repeat.arrival && was.repeat.place == now.repeat.place
                && was.repeat.version == now.repeat.version && was.repeat.period == now.repeat.period
                && was.repeat.liveLaterInFile == now.repeat.liveLaterInFile
                && was.repeat.sentBefore == now.repeat.sentBefore && was.repeat.sentAnew == now.repeat.sentAnew
                && was.repeat.send == now.repeat.send && was.repeat.changedSinceReset == now.repeat.changedSinceReset))
        && was.nation == now.nation && was.office == now.office && was.officeTold == now.officeTold
        && was.at.valuesKey == now.at.valuesKey;
}

} // namespace

// Works in three steps: mark the changed lines that need a write, check for each row that the
// flags would read back correctly, then update. Lines from count onwards take part in the check
// and are written only if their row needs it. Lines with counter 0 are not in the table and are
// passed over.
void FittingLog::write(const QString& pid, std::vector<ReceivedLine>& lines, size_t count,
                       const std::vector<bool>& changed, const std::vector<ReceivedLine>& before)
{
    std::vector<bool> pending(lines.size(), false);
    for (size_t i = 0; i < count && i < changed.size(); ++i) {
        if (!changed[i] || lines[i].counter == 0)
            continue;
        const auto was = std::find_if(before.begin(), before.end(),
                                      [&](const ReceivedLine& b) { return b.counter == lines[i].counter; });
        pending[i] = was == before.end() || !onlyLetGo(*was, lines[i]);
    }
    // Where the latest line stored as held would not be the row's held
    // line, every line of the row is stored as it is.
    const auto storedAs = [&](size_t i) { return pending[i] ? lines[i].held : lines[i].storedHeld; };
    for (size_t i = 0; i < lines.size(); ++i) {
        const qint64 row = lines[i].row;
        if (row == 0 || lines[i].counter == 0)
            continue;
        size_t latest = lines.size();
        for (size_t j = 0; j < lines.size(); ++j)
            if (lines[j].row == row && lines[j].counter != 0 && storedAs(j)
                && (latest == lines.size() || lines[j].counter > lines[latest].counter))
                latest = j;
        // With no flag stored for the row, the table is right only if no line in memory holds the
        // row either.
        const bool right = latest == lines.size()
            ? std::none_of(lines.begin(), lines.end(), [&](const ReceivedLine& l) { return l.row == row && l.held; })
            : lines[latest].held;
        if (right)
            continue;
        for (size_t j = 0; j < lines.size(); ++j)
            if (lines[j].row == row && lines[j].counter != 0 && lines[j].storedHeld != lines[j].held)
                pending[j] = true;
    }
    for (size_t i = 0; i < lines.size(); ++i)
        if (pending[i]) {
            update(pid, lines[i]);
            // Kept in step with the table, so that a later write of the same lines starts from
            // what is really stored.
            lines[i].storedHeld = lines[i].held;
        }
}

// Leaves arrival, place, version and the text as insert stored them; only what later lines or the
// replay can change is set.
void FittingLog::update(const QString& pid, const ReceivedLine& line)
{
    if (!m_update)
        m_update = std::make_unique<Db::NativeStatement>(
            m_db, QStringLiteral("UPDATE FittingReceived SET FittingRow = ?, Held = ?, LiveLater = ?, RepeatArrival = ?, "
                                 "RepeatPlace = ?, RepeatVersion = ?, RepeatPeriod = ?, RepeatLiveLater = ?, Nation = ?, "
                                 "Office = ?, RepeatSentBefore = ?, RepeatSentAnew = ?, RepeatSentAgain = ?, ValuesKey = ? WHERE PID = ? "
                                 "AND Counter = ?"));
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
        // A null RepeatArrival is how linesOf tells that a line has no repeat, so a repeat that
        // has gone must be cleared here, not left as it was.
        for (int i = 4; i <= 8; ++i)
            st.bindNull(i);
    }
    bindTextOrNull(st, 9, line.nation);
    st.bindInt(10, line.office ? (line.officeTold ? 2 : 1) : 0);
    bindTextOrNull(st, 11, line.repeated ? line.repeat.sentBefore : QString());
    st.bindInt(12, line.repeated && line.repeat.sentAnew ? 1 : 0);
    bindSentAgain(st, 13, line.repeated ? &line.repeat : nullptr);
    bindTextOrNull(st, 14, line.at.valuesKey);
    st.bindText(15, pid);
    st.bindInt(16, line.counter);
    st.step();
    st.reset();
    // An import that brings nothing but copies inserts no line, so its arrival would go unrecorded
    // without this and be given out again.
    if (line.repeated)
        keepArrival(line.repeat.arrival);
}

} // namespace exchange
