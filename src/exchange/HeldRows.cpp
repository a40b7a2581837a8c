/*
 * Looks up the rows the office holds for a run of a file's lines, up to 64 keys per statement, and
 * keeps a row's layout columns only where its line could not be compared on the spot. A key that
 * canAsk() accepts gets a place from ask(); read() binds the keys and sorts the returned rows to
 * those places, which rowOf() or takeRowsOf() then answer by; clear() starts the next run. Marking
 * rows by rowid stands apart and shares no state with the look-up.
 */
#include "exchange/HeldRows.h"

#include <algorithm>

namespace exchange {
namespace {

// A column of the row a look-up reached, as text (Null: a null text).
QString textOfColumn(const Db::NativeStatement& st, int column)
{
    const Db::NativeStatement::Column c = st.column(column);
    switch (c.type) {
    case Db::NativeStatement::Type::Text:
        return QString::fromUtf8(c.utf8);
    case Db::NativeStatement::Type::Null:
        // Most facts of a row are Null (no grade, never sent, never
        // corrected): no value to build and convert.
        return QString();
    case Db::NativeStatement::Type::Integer:
    case Db::NativeStatement::Type::Float:
    case Db::NativeStatement::Type::Blob:
        break;
    }
    return st.columnValue(column).toString();
}

} // namespace

QString HeldFactTexts::text(const Db::NativeStatement& st, int column, bool trimmed)
{
    const Db::NativeStatement::Column c = st.column(column);
    // Values that are not text pass by the cache and leave it as it was, so a Null between two
    // equal texts does not cost a second conversion.
    if (c.type != Db::NativeStatement::Type::Text) {
        const QString t = c.type == Db::NativeStatement::Type::Null ? QString() : textOfColumn(st, column);
        return trimmed ? t.trimmed() : t;
    }
    if (m_last.size() <= size_t(column))
        m_last.resize(size_t(column) + 1);
    Last& last = m_last[size_t(column)];
    if (last.known && last.utf8 == c.utf8)
        return last.text;
    last.known = true;
    // The bytes are copied because the column's view lasts only until the statement moves on,
    // while the next row is compared with them.
    last.utf8 = c.utf8.toByteArray();
    last.text = trimmed ? QString::fromUtf8(c.utf8).trimmed() : QString::fromUtf8(c.utf8);
    return last.text;
}

namespace {

QString factText(const Db::NativeStatement& st, int column, bool trimmed, HeldFactTexts* texts)
{
    if (texts)
        return texts->text(st, column, trimmed);
    return trimmed ? textOfColumn(st, column).trimmed() : textOfColumn(st, column);
}

} // namespace

// 0 rowid, 1 withdrawn, 2 grade, 3 corrected, 4 the office's columns,
// 5 unit, 6 year, 7 version, 8 live, 9 the record's day, 10 what the nation
// holds, 11 the send mark, 12 corrected by the office, then the layout's.
void HeldRow::readFacts(const Db::NativeStatement& st, HeldFactTexts* texts)
{
    rowid = st.columnInt(0);
    live = st.columnInt(8) != 0;
    withdrawn = st.columnInt(1) != 0;
    grade = factText(st, 2, true, texts);
    corrected = st.columnInt(3) != 0;
    officeFields = factText(st, 4, false, texts);
    unit = factText(st, 5, true, texts);
    year = factText(st, 6, true, texts);
    version = factText(st, 7, false, texts);
    day = factText(st, 9, false, texts);
    nationHeld = factText(st, 10, false, texts);
    editFlag = factText(st, 11, false, texts);
    officeEdited = st.columnInt(12) != 0;
}

void HeldRow::settle(const Db::NativeStatement& st, int columns, Likeness found)
{
    likeness = found;
    // The batch uses its row objects again, so without the clear() a row whose likeness is known
    // would still carry the columns of an earlier one.
    if (found == Likeness::Unknown)
        values.read(st, kFacts, columns);
    else
        values.clear();
}

void RowMarks::mark(qint64 rowid)
{
    // SQLite allows negative rowids, and a huge one would stretch the bit table; with this bound
    // it needs at most 2^26 bits, 8 MiB.
    if (rowid < 0 || rowid >= kBitRows) {
        m_others.insert(rowid);
        return;
    }
    const size_t word = size_t(rowid >> 6);
    if (word >= m_bits.size())
        m_bits.resize(std::max(word + 1, m_bits.size() * 2));
    // Rowid 130 is bit 2 of word 2: 130 >> 6 is 2, 130 & 63 is 2.
    m_bits[word] |= quint64(1) << (rowid & 63);
}

void RowMarks::unmark(qint64 rowid)
{
    if (rowid < 0 || rowid >= kBitRows) {
        m_others.remove(rowid);
        return;
    }
    const size_t word = size_t(rowid >> 6);
    // A word past the end was never marked, so nothing has to grow here.
    if (word < m_bits.size())
        m_bits[word] &= ~(quint64(1) << (rowid & 63));
}

bool RowMarks::marked(qint64 rowid) const
{
    if (rowid < 0 || rowid >= kBitRows)
        return m_others.contains(rowid);
    const size_t word = size_t(rowid >> 6);
    return word < m_bits.size() && (m_bits[word] >> (rowid & 63) & 1) != 0;
}

HeldRowBatch::HeldRowBatch(const QSqlDatabase& db, const QString& sql, int columns, bool everyRow)
    : m_lookup(db, sql)
    , m_columns(columns)
    , m_everyRow(everyRow)
{
    m_keys.reserve(kKeys);
}

bool HeldRowBatch::canAsk(QStringView key)
{
    // The empty key is refused apart, since all_of holds for an empty range.
    return !key.isEmpty() && std::all_of(key.begin(), key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void HeldRowBatch::clear()
{
    m_keys.clear();
    m_asked.clear();
}

int HeldRowBatch::ask(QStringView key)
{
    if (m_keys.size() >= size_t(kKeys))
        return -1;
    // Each key once: a file's run asks as many keys as a batch holds.
    QString k = key.toString();
    // An unchanged size after the insert shows a key asked before, with one hash look-up instead
    // of two.
    const qsizetype before = m_asked.size();
    m_asked.insert(k);
    if (m_asked.size() == before)
        return -1;
    m_keys.push_back(std::move(k));
    return int(m_keys.size()) - 1;
}

void HeldRowBatch::read(const Comparer& compare)
{
    const size_t n = m_keys.size();
    // The rows only grow in number and may hold an earlier run's answers; m_held, set afresh, says
    // which count now.
    m_rows.resize(std::max(m_rows.size(), n));
    m_held.assign(n, 0);
    if (m_everyRow) {
        m_everyRows.resize(std::max(m_everyRows.size(), n));
        for (size_t i = 0; i < n; ++i)
            m_everyRows[i].clear();
    }
    if (n == 0)
        return;
    // Bindings outlast a reset, so the places a shorter run leaves over are set to Null; otherwise
    // the keys of a fuller run before it would be looked up again.
    for (int i = 0; i < kKeys; ++i) {
        if (size_t(i) < n)
            m_lookup.bindText(i + 1, m_keys[size_t(i)]);
        else
            m_lookup.bindNull(i + 1);
    }
    // The keys in their order, to find a row's among them.
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = int(i);
    // Indexes are sorted, not the keys, whose places the callers hold: "30", "4", "12" give the
    // order 2, 0, 1, as text and not as numbers.
    std::sort(order.begin(), order.end(), [this](int a, int b) { return m_keys[size_t(a)] < m_keys[size_t(b)]; });
    try {
        while (m_lookup.step()) {
            // The key asked is digits only: the row's is those digits.
            const QLatin1StringView key(m_lookup.columnUtf8(HeldRow::kFacts + m_columns));
            const auto at = std::lower_bound(order.begin(), order.end(), key,
                                             [this](int i, QLatin1StringView k) { return m_keys[size_t(i)] < k; });
            if (at == order.end() || m_keys[size_t(*at)] != key)
                continue;
            const size_t i = size_t(*at);
            if (m_everyRow) {
                HeldRow& row = m_everyRows[i].emplace_back();
                row.readFacts(m_lookup, &m_texts);
                row.settle(m_lookup, m_columns, compare(int(i), row, m_lookup));
                continue;
            }
            // These two columns are read ahead of readFacts() to pass over a row that loses, so
            // their numbers must agree with those there.
            const qint64 rowid = m_lookup.columnInt(0);
            const bool live = m_lookup.columnInt(8) != 0;
            // Rows may come in any order: of 7 withdrawn, 3 withdrawn, 9 live, each replaces the
            // one before, and a withdrawn 5 after them is passed over. The comparer may thus run
            // several times for a key, last for the row kept.
            if (m_held[i] && !m_rows[i].isBehind(live, rowid))
                continue;
            m_held[i] = 1;
            HeldRow& row = m_rows[i];
            row.readFacts(m_lookup, &m_texts);
            row.settle(m_lookup, m_columns, compare(int(i), row, m_lookup));
        }
    } catch (...) {
        m_lookup.reset();
        // Answers read before the failure are dropped, so that a part of a key's rows is not taken
        // for all of them.
        m_held.assign(n, 0);
        for (auto& rows : m_everyRows)
            rows.clear();
        throw;
    }
    m_lookup.reset();
}

void HeldRowBatch::takeRowsOf(int asked, std::vector<HeldRow>& into)
{
    into.clear();
    // A second call for the same place gives no rows. The place must be one that read() has
    // answered in an everyRow batch; it is not checked here, as rowOf() does.
    into.swap(m_everyRows[size_t(asked)]);
}

const HeldRow* HeldRowBatch::rowOf(int asked) const
{
    return asked >= 0 && size_t(asked) < m_held.size() && m_held[size_t(asked)] ? &m_rows[size_t(asked)] : nullptr;
}

} // namespace exchange
