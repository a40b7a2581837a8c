// The steps of ImportLinePass for a person who holds several records (a
// re-fitted elder's fittings): every line received of the person is kept,
// and the person's rows are derived by replaying them in one order.
#include "exchange/ImportConverters.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportFileName.h"
#include "exchange/ImportLinePass.h"
#include "exchange/LiveLinesReplay.h"
#include "shell/StoredMarks.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace exchange {
namespace {

constexpr char kMarkColumn = 1;

// The row of a kept line refused against another unit's or year's live
// fitting: none, and none given by a replay until it is let in.
constexpr qint64 kKeptOut = -1;

// FNV-1a over the values' UTF-16 units, a separator after each: stable
// across machines and builds (it is stored), and only ever compared among
// one elder's few lines.
class ValuesDigest {
public:
    // Inlined: it runs for every value of every line.
    Q_ALWAYS_INLINE void add(QStringView text)
    {
        // Trimmed as QStringView::trimmed() trims, without the call: every
        // line's every value passes here.
        const char16_t* begin = text.utf16();
        const char16_t* end = begin + text.size();
        while (begin < end && blank(*begin))
            ++begin;
        while (end > begin && blank(end[-1]))
            --end;
        // Four units a step: the same digest, fewer turns of the loop.
        quint64 h = m_hash;
        for (; end - begin >= 4; begin += 4) {
            h = (h ^ begin[0]) * kPrime;
            h = (h ^ begin[1]) * kPrime;
            h = (h ^ begin[2]) * kPrime;
            h = (h ^ begin[3]) * kPrime;
        }
        switch (end - begin) {
        case 3:
            h = (h ^ *begin++) * kPrime;
            [[fallthrough]];
        case 2:
            h = (h ^ *begin++) * kPrime;
            [[fallthrough]];
        case 1:
            h = (h ^ *begin) * kPrime;
            break;
        default:
            break;
        }
        m_hash = (h ^ u'\x1f') * kPrime;
    }
    // A whole number as its decimal digits, as QString::number writes them,
    // without making that text.
    void add(qint64 n)
    {
        char16_t digits[20];
        char16_t* at = std::end(digits);
        quint64 rest = n < 0 ? 0 - quint64(n) : quint64(n);
        do {
            *--at = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        quint64 h = m_hash;
        if (n < 0)
            h = (h ^ u'-') * kPrime;
        for (; at != std::end(digits); ++at)
            h = (h ^ *at) * kPrime;
        m_hash = (h ^ u'\x1f') * kPrime;
    }
    QString text() const
    {
        QString out(16, Qt::Uninitialized);
        char16_t* to = reinterpret_cast<char16_t*>(out.data());
        quint64 h = m_hash;
        for (qsizetype i = 15; i >= 0; --i, h >>= 4)
            to[i] = char16_t("0123456789abcdef"[h & 15]);
        return out;
    }

private:
    // As QChar::isSpace, which calls out of line for every unit past Latin-1:
    // the Thai block, most values' letters, holds no blank.
    static bool blank(char16_t c)
    {
        if (c > u' ' && (c < 0x7f || (c >= 0x0e00 && c <= 0x0e7f)))
            return false;
        return QChar::isSpace(c);
    }

    static constexpr quint64 kPrime = 1099511628211ULL;
    quint64 m_hash = 14695981039346656037ULL;
};

// The day a unit's line says its row was deleted (empty: not known, or a
// layout that carries none).
QString deleteDayOf(const QVector<ImportLayout>& layouts, const QVector<QString>& fields)
{
    for (const ImportLayout& layout : layouts)
        if (layout.writer == LayoutWriter::Unit && layout.minFields == fields.size())
            for (const UnstoredField& u : layout.unstored)
                if (u.name == QLatin1String("DeleteDate"))
                    return fields.value(u.field).trimmed();
    return {};
}

// A kept copy as a line of its own, of no row until a replay gives it one
// (the line's text read already).
ReceivedLine ownLineOfCopy(const ReceivedLine& line)
{
    ReceivedLine own = line;
    own.at = line.repeat;
    own.repeated = false;
    own.row = 0;
    own.held = false;
    own.nation.clear();
    own.office = false;
    return own;
}

// Whether the live copy a line keeps stays a line of its own when a later
// copy of that run day takes its place: any file of the day says its row
// went that day, so a later file of the day can still come between the
// two and part the later copy from the line, and the copy before it then
// stands for the line's fitting. A copy of another day says the day the
// copy before it went, and the copies of the days a day is sent again stay
// one.
bool keepsCopyBeside(const ReceivedLine& line, const ReplayLine& later)
{
    return line.hasLine && line.repeated && line.repeat.live && later.live && line.repeat.version.size() >= 8
        && QStringView(line.repeat.version).left(8) == QStringView(later.version).left(8);
}

// What is noted of each of an elder's few rows, looked up by rowid as a
// std::map is (find, end, count, insert, []), but held in place and
// searched in turn: an elder has a handful of rows, and a tree's nodes
// cost more than the search. A found entry stays valid until the next
// entry is added.
template <typename V>
class RowNotes {
public:
    using Entry = std::pair<qint64, V>;
    Entry* find(qint64 row)
    {
        for (Entry& e : m_entries)
            if (e.first == row)
                return &e;
        return nullptr;
    }
    const Entry* find(qint64 row) const { return const_cast<RowNotes*>(this)->find(row); }
    static constexpr Entry* end() { return nullptr; }
    size_t count(qint64 row) const { return find(row) ? 1 : 0; }
    V& operator[](qint64 row)
    {
        if (Entry* e = find(row))
            return e->second;
        m_entries.append(Entry(row, V()));
        return m_entries.back().second;
    }
    void insert(qint64 row) { (*this)[row]; }

private:
    QVarLengthArray<Entry, 8> m_entries;
};

// One row id per line or fitting of an elder, all 0 to begin with: in
// place for the usual handful, so that deciding an elder asks for no
// memory for them.
using RowPerEntry = QVarLengthArray<qint64, 16>;

RowPerEntry noRows(size_t n)
{
    RowPerEntry rows(static_cast<qsizetype>(n));
    std::fill(rows.begin(), rows.end(), 0);
    return rows;
}

} // namespace

// The replay of one elder's lines: what was replayed, and which received
// line each replayed line is (a line repeated later stands twice).
struct ImportLinePass::Replayed {
    std::vector<ReplayLine> lines;
    std::vector<size_t> entryOf;
    std::vector<bool> isRepeat; // the line's later repeat, not the line itself
    // Per line: the office's correction (1) and what the nation was told
    // (2) recorded on it, which follow its fitting.
    std::vector<int> marks;
    FittingReplay replay;
    bool guessed = false;
};

void ImportLinePass::DeleteReplayed::operator()(Replayed* r) const
{
    delete r;
}

bool ImportLinePass::isRecordMark(const QString& column) const
{
    return m_info.recordMarks.contains(column, Qt::CaseInsensitive)
        || m_info.notCompared.contains(column, Qt::CaseInsensitive);
}

// Which columns of the line's layout are marks, not values of the record,
// worked out once a layout: every line asks.
const std::vector<char>& ImportLinePass::markColumns() const
{
    if (m_markColumns.size() != size_t(m_layouts.size()))
        m_markColumns.resize(size_t(m_layouts.size()));
    std::vector<char>& marks = m_markColumns[size_t(m_layout)];
    const ImportLayout& layout = m_layouts[m_layout];
    if (marks.size() != size_t(layout.columns.size())) {
        marks.resize(size_t(layout.columns.size()));
        for (int i = 0; i < layout.columns.size(); ++i)
            marks[size_t(i)] = isRecordMark(layout.columns[i].column) ? kMarkColumn : char(0);
    }
    return marks;
}

// Whether the line is of the unit that holds the row. An earlier build's
// correction stored the office's code ("...X") as the record's unit: that
// row's unit is unknown, and counts as the line's.
bool ImportLinePass::lineOfRowsUnit(const HeldRow& row) const
{
    const int at = m_places[size_t(m_layout)].unit;
    if (at < 0 || row.unit.isEmpty() || row.unit.endsWith(u'X', Qt::CaseInsensitive))
        return true;
    // A text value is read where it stands, not copied: every line asks.
    const ImportValue& v = m_values[size_t(at)];
    const QString number = v.kind == ImportValue::Kind::Integer ? QString::number(v.number) : QString();
    QStringView lineUnit = v.kind == ImportValue::Kind::Text ? v.text.trimmed() : QStringView(number);
    if (lineUnit.isEmpty())
        lineUnit = m_unitCode;
    // The same case, as units mostly write it, needs no folding.
    return lineUnit == row.unit || lineUnit.compare(row.unit, Qt::CaseInsensitive) == 0;
}

// A digest of what the line says of the fitting, the marks aside.
QString ImportLinePass::fittingValuesKey() const
{
    const std::vector<char>& marks = markColumns();
    ValuesDigest d;
    for (size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == kMarkColumn)
            continue;
        const ImportValue& v = m_values[i];
        if (v.kind == ImportValue::Kind::Text)
            d.add(v.text);
        else if (v.kind == ImportValue::Kind::Integer)
            d.add(v.number);
        else
            d.add(QStringView());
    }
    return d.text();
}

// The same digest of what a row holds (a row an earlier build stored).
QString ImportLinePass::rowValuesKey(const HeldRow& row) const
{
    const std::vector<char>& marks = markColumns();
    ValuesDigest d;
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i] != kMarkColumn)
            d.add(int(i) < row.values.size() ? row.values.text(int(i)) : QString());
    return d.text();
}

// The row's columns, where its look-up found the line's likeness to it
// and kept none: only a row no line stands for needs them.
void ImportLinePass::readHeldValues(HeldRow& row)
{
    const int columns = m_layouts[m_layout].columns.size();
    if (row.values.size() == columns)
        return;
    Db::NativeStatement& lookup = lookupStatement();
    bindLookup(lookup);
    try {
        while (lookup.step())
            if (lookup.columnInt(0) == row.rowid)
                row.values.read(lookup, HeldRow::kFacts, columns);
    } catch (...) {
        lookup.reset();
        throw;
    }
    lookup.reset();
}

// Whether the line holds what the row holds in every column but those the
// office's correction changed (a row the office corrected, its values
// read): the row is then of the line's values as the unit sent them.
bool ImportLinePass::sameOutsideOfficeColumns(const HeldRow& row) const
{
    QStringList office;
    for (const QString& name : row.officeFields.split(u',', Qt::SkipEmptyParts))
        if (name.trimmed().compare(QLatin1String("FlagDelete"), Qt::CaseInsensitive) != 0)
            office << name.trimmed();
    const std::vector<char>& marks = markColumns();
    if (office.isEmpty() || row.values.size() < int(marks.size()))
        return false;
    const ImportLayout& layout = m_layouts[m_layout];
    for (size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == kMarkColumn || office.contains(layout.columns[int(i)].column, Qt::CaseInsensitive))
            continue;
        const ImportValue& v = m_values[i];
        const QString text = v.kind == ImportValue::Kind::Text      ? v.text.trimmed().toString()
                           : v.kind == ImportValue::Kind::Integer ? QString::number(v.number)
                                                                  : QString();
        if (row.values.text(int(i)).trimmed() != text)
            return false;
    }
    return true;
}

// The import's place among the imports that brought F2 lines.
qint64 ImportLinePass::arrival()
{
    if (m_arrival == 0)
        m_arrival = m_fittingLog->nextArrival();
    return m_arrival;
}

qint64 ImportLinePass::lastInsertedRow()
{
    // Asked of the connection, not by running the statement: a new row of
    // every line asks.
    if (!m_lastInsert)
        m_lastInsert = std::make_unique<Db::NativeStatement>(m_target, QStringLiteral("SELECT last_insert_rowid()"));
    return m_lastInsert->lastInsertRowid();
}

// The unit a line names: its own unit column, else the file's unit.
QString ImportLinePass::lineUnit() const
{
    const int at = m_places[size_t(m_layout)].unit;
    if (at < 0)
        return {};
    const QString unit = textAt(at).trimmed();
    return unit.isEmpty() ? m_unitCode : unit;
}

// Whether two unit codes are one unit's. An unknown one (empty, or the
// office's code an earlier build's correction stored) counts as either.
bool ImportLinePass::sameUnitCode(QStringView a, QStringView b)
{
    if (a.isEmpty() || b.isEmpty() || a.endsWith(u'X', Qt::CaseInsensitive) || b.endsWith(u'X', Qt::CaseInsensitive))
        return true;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The unit a kept line names in its own unit column (empty: not known,
// as of a row an earlier build stored, which tells it by its row).
QString ImportLinePass::unitOfKeptLine(const QString& pid, ReceivedLine& line)
{
    if (!line.hasLine)
        return {};
    QVector<QString> fields;
    splitF2Line(m_fittingLog->text(pid, line), fields);
    for (int l = 0; l < m_layouts.size(); ++l) {
        const int at = m_places[size_t(l)].unit;
        if (m_layouts[l].minFields == fields.size() && at >= 0)
            return fields.value(m_layouts[l].columns[at].field).trimmed();
    }
    return {};
}

// Another unit's or programme year's line is refused where the office
// holds a live fitting of the elder that is not of the line's unit and
// year: the line would change it. With none live (every row withdrawn by
// its unit or the office) the line is decided with its unit's own lines.
bool ImportLinePass::refusedAgainstPerson()
{
    const auto live = std::find_if(m_personRows.begin(), m_personRows.end(), [](const HeldRow& h) { return h.live; });
    if (live == m_personRows.end())
        return false;
    const HeldRow& row = *live;
    // The programme year of a record is that of its own day; a row without
    // one is of the year it was stored in.
    ImportReason reason = ImportReason::None;
    QString detail;
    const Places& p = m_places[size_t(m_layout)];
    const int lineYear = p.yearDay >= 0 ? programmeYearOfDay(textAt(p.yearDay)) : 0;
    const int heldYear = lineYear != 0 ? programmeYearOfDay(row.day) : 0;
    if (heldYear != 0 ? lineYear != heldYear
                      : !m_info.yearColumn.isEmpty() && !row.year.isEmpty() && row.year != m_request.programmeYear) {
        reason = ImportReason::OtherYear;
        detail = heldYear != 0 ? QString::number(heldYear) : row.year;
    } else if (!lineOfRowsUnit(row)) {
        reason = ImportReason::OtherUnit;
        detail = row.unit;
    }
    if (reason == ImportReason::None)
        return false;
    countRefusal(m_out, reason);
    note(reason, detail);
    return true;
}

// The elder's rows and kept lines of the unit's own fittings: a unit's
// lines tell only of its own fittings, so they are replayed apart from
// another unit's. A line with a row is of its row's unit; one without (its
// row gone, or never given one) names its unit itself. Lines kept out are
// left out, unless asked for.
std::vector<ReceivedLine> ImportLinePass::linesOfUnit(const QString& pid, std::vector<ReceivedLine>& all,
                                                      const QString& unit, bool withKeptOut)
{
    std::vector<ReceivedLine> lines;
    for (ReceivedLine& l : all) {
        if (l.row == kKeptOut) {
            if (withKeptOut && sameUnitCode(unitOfKeptLine(pid, l), unit))
                lines.push_back(l);
            continue;
        }
        const auto row = std::find_if(m_personRows.begin(), m_personRows.end(),
                                      [&](const HeldRow& h) { return h.rowid == l.row; });
        const bool ofUnit = row != m_personRows.end() ? sameUnitCode(row->unit, unit)
                                                       : sameUnitCode(unitOfKeptLine(pid, l), unit);
        if (ofUnit)
            lines.push_back(l);
    }
    std::erase_if(m_personRows, [&](const HeldRow& h) { return !sameUnitCode(h.unit, unit); });
    return lines;
}

// Whether the office holds a live fitting of the elder.
bool ImportLinePass::elderHasLiveFitting(const QString& pid)
{
    if (!m_liveFitting)
        m_liveFitting = std::make_unique<Db::NativeStatement>(
            m_target, QStringLiteral("SELECT 1 FROM GeneralHistoryInsert WHERE PID = ? AND FlagDelete = %1 LIMIT 1")
                          .arg(StoredMarks::sql(StoredMarks::FlagDelete::live())));
    m_liveFitting->bindText(1, pid);
    const bool live = m_liveFitting->step();
    m_liveFitting->reset();
    return live;
}

// Lines kept out while another unit's or year's fitting stood live come
// in once none is: a unit's at a time, the unit of the earliest kept, each
// replayed with its unit's lines as they would have been had the
// withdrawal come first. Another unit's kept lines wait while the fitting
// they make stands live. The lines were counted when they came.
void ImportLinePass::letInKeptLines(const QString& pid)
{
    while (!elderHasLiveFitting(pid)) {
        std::vector<ReceivedLine> all = m_fittingLog->linesOf(pid);
        const auto first = std::find_if(all.begin(), all.end(), [](const ReceivedLine& l) { return l.row == kKeptOut; });
        if (first == all.end() || !lookUpAlone())
            return;
        sortPersonRows();
        const QString unit = unitOfKeptLine(pid, *first);
        std::vector<ReceivedLine> lines = linesOfUnit(pid, all, unit, true);
        readDeleteDays(lines);
        const std::vector<ReceivedLine> before = lines;
        std::vector<bool> changed(lines.size(), false);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].row == kKeptOut) {
                lines[i].row = 0;
                changed[i] = true;
            }
        forgetGoneRows(lines, changed);
        addLinesOfEarlierRows(lines, changed, pid, nullptr);
        settleFittings(lines, changed, before, lines.size(), pid);
    }
}

void ImportLinePass::sortPersonRows()
{
    std::sort(m_personRows.begin(), m_personRows.end(),
              [](const HeldRow& a, const HeldRow& b) { return a.rowid < b.rowid; });
}

// Whether the replay rests on arrival where it matters: two of the
// elder's files nothing orders (or only names against their periods), the
// other way ending otherwise, told once:
// when the line at hand (the last replayed) is of one of them, or when it
// first makes the other way end otherwise.
bool ImportLinePass::arrivalDecides(const Replayed& r, const std::vector<ReplayLine>& earlier,
                                    const std::vector<int>& earlierMarks, qint64 hand) const
{
    // Per file (an import, or a row an earlier build stored): one of its lines.
    std::map<std::pair<qint64, qint64>, size_t> fileLine;
    for (size_t k = 0; k < r.lines.size(); ++k)
        fileLine.emplace(std::make_pair(r.lines[k].arrival, r.lines[k].arrival == 0 ? r.lines[k].place : 0), k);
    std::set<qint64> unordered; // imports arrival placed against another
    for (auto a = fileLine.begin(); a != fileLine.end(); ++a)
        for (auto b = std::next(a); b != fileLine.end(); ++b)
            if (compareFilesOfLines(r.lines, a->second, b->second) == 0
                || namesAgainstPeriods(r.lines[a->second], r.lines[b->second])) {
                for (const qint64 arrival : {a->first.first, b->first.first})
                    if (arrival != 0)
                        unordered.insert(arrival);
            }
    if (unordered.empty())
        return false;
    // A guess is told once: when the line it placed came, or when a later
    // line first made the other way end otherwise.
    // The marks were written on the lines the rows held as the files came:
    // the other way, a row may have held another copy of its line.
    const FittingReplay earlierReplay = replayFittings(earlier);
    const bool samePrefix = r.lines.size() == earlier.size() + 1 && earlierMarks.size() == earlier.size();
    for (const qint64 first : unordered) {
        const FittingReplay otherEarlier = replayFittings(earlier, first);
        const std::vector<size_t> seats =
            samePrefix ? markSeats(earlier, earlierReplay, otherEarlier, earlierMarks) : std::vector<size_t>{};
        if (!sameFittings(r.lines, r.replay, replayFittings(r.lines, first), r.marks, seats)
            && (first == hand || sameFittings(earlier, earlierReplay, otherEarlier, earlierMarks, seats)))
            return true;
    }
    return false;
}

void ImportLinePass::decideFitting()
{
    sortPersonRows();
    const QString pid = lineKey();
    if (refusedAgainstPerson()) {
        keepOut(pid);
        return;
    }
    std::vector<ReceivedLine> all;
    if (!m_personRows.empty())
        all = m_fittingLog->linesOf(pid);
    const bool someKeptOut =
        std::any_of(all.begin(), all.end(), [](const ReceivedLine& l) { return l.row == kKeptOut; });
    std::vector<ReceivedLine> lines = linesOfUnit(pid, all, lineUnit(), false);
    decideFittingOfUnit(pid, lines);
    if (someKeptOut)
        letInKeptLines(pid);
}

// A line refused against another unit's or year's live fitting is kept,
// of no row, so that it comes in once that fitting is withdrawn.
void ImportLinePass::keepOut(const QString& pid)
{
    ReceivedLine line = lineAtHand(pid);
    line.row = kKeptOut;
    m_fittingLog->insert(pid, line);
}

// The line at hand as the office keeps it: where it stands among the
// elder's lines, what its marks say of its row's sends, and its text.
ReceivedLine ImportLinePass::lineAtHand(const QString& pid)
{
    ReceivedLine fresh;
    fresh.at.arrival = arrival();
    fresh.at.place = m_lineNumber;
    fresh.at.version = m_fileVersion;
    const Places& places = m_places[size_t(m_layout)];
    const int stampAt = places.stampField;
    fresh.at.period = stampAt >= 0 && stampAt < m_fields.size() ? stampPeriod(m_fields[stampAt]) : -1;
    fresh.at.live = lineIsLive();
    fresh.at.liveLaterInFile = !fresh.at.live && m_lastLiveLine.value(pid, 0) > m_lineNumber;
    const auto fieldOf = [&](int column) {
        const int field = column >= 0 ? m_layouts[m_layout].columns[column].field : -1;
        return field >= 0 && field < m_fields.size() ? QStringView(m_fields[field]).trimmed() : QStringView();
    };
    if (places.sentDay >= 0)
        fresh.at.sentBefore = importValueText(m_values[size_t(places.sentDay)]).left(10).remove(u'-');
    const QStringView count = fieldOf(places.sendCount);
    const QStringView editor = fieldOf(places.editor);
    const bool editorKnown = places.editor >= 0 && m_layouts[m_layout].columns[places.editor].field < m_fields.size();
    const bool unitStamped = stampAt >= 0 && m_layouts[m_layout].writer == LayoutWriter::Unit;
    // The count as the line wrote it: an empty one tells nothing.
    bool counted = false;
    const int sends = fieldNumber(count, &counted);
    if (!fresh.at.live && counted && sends > 0)
        fresh.at.send = ReplayLine::Send::Again;
    else if (!fresh.at.live && counted && sends == 0 && editor != u"0")
        fresh.at.send = ReplayLine::Send::First;
    else if (!fresh.at.live && counted && sends == 0 && unitStamped)
        fresh.at.send = ReplayLine::Send::AfterReset;
    fresh.at.sentAnew = counted && sends == 0 && editor == u"0";
    // The unit's delete sets its row's send count back to none, so a
    // withdrawal of the unit's stamped lines that carries a count went
    // before: a day sent again, an earlier fitting's withdrawal, as one
    // followed by a later fitting in its file is.
    if (fresh.at.send == ReplayLine::Send::Again && unitStamped)
        fresh.at.liveLaterInFile = true;
    // A unit's live line names who corrected its row last (none: never
    // corrected), or "0" where everything was sent anew since.
    if (fresh.at.live && unitStamped && editorKnown)
        fresh.at.changedSinceReset = editor != u"0";
    if (!fresh.at.live)
        fresh.at.deletedOn = deleteDayOf(m_layouts, m_fields);
    fresh.at.valuesKey = fittingValuesKey();
    fresh.pieces = int(m_fields.size());
    fresh.at.firstSend = fresh.at.sentBefore.isEmpty() && emptySendDayIsFirstSend(fresh.pieces);
    // The line as the file holds it, without its leading and trailing
    // blanks: its fields joined as they were cut.
    const QStringView kept = trimmedBlanks(m_raw);
    fresh.line = kept.size() == m_raw.size() ? m_raw : kept.toString();
    fresh.hasLine = true;
    return fresh;
}

// The day each withdrawal says its row was deleted.
void ImportLinePass::readDeleteDays(std::vector<ReceivedLine>& lines) const
{
    QVector<QString> pieces;
    for (ReceivedLine& l : lines)
        if (!l.at.live && !l.line.isEmpty()) {
            splitF2Line(l.line, pieces);
            l.at.deletedOn = deleteDayOf(m_layouts, pieces);
            l.repeat.deletedOn = l.at.deletedOn;
        }
}

// A line whose row is gone belongs to none until the replay gives it one.
void ImportLinePass::forgetGoneRows(std::vector<ReceivedLine>& lines, std::vector<bool>& changed) const
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].row != 0
            && std::none_of(m_personRows.begin(), m_personRows.end(),
                            [&](const HeldRow& h) { return h.rowid == lines[i].row; })) {
            lines[i].row = 0;
            lines[i].held = false;
            changed[i] = true;
        }
}

// A row no line stands for was stored by an earlier build: it is a line
// of its own, of its version, before every line received since. The
// office's withdrawal is no line of the unit's. The office's correction
// put its values in the columns it changed: of such a row, the first of
// the unit's lines to come (fresh) that holds its values in every other
// column holds the unit's values of it, whatever came before. A line sent
// for the first time is a later fitting's, whatever it holds.
void ImportLinePass::addLinesOfEarlierRows(std::vector<ReceivedLine>& lines, std::vector<bool>& changed,
                                           const QString& pid, const ReceivedLine* fresh)
{
    const auto holdsUnitsValuesOf = [&](HeldRow& row) {
        if (!fresh || !row.corrected || fresh->at.firstSend)
            return false;
        readHeldValues(row);
        return sameOutsideOfficeColumns(row);
    };
    if (fresh)
        for (size_t i = 0; i < lines.size(); ++i) {
            ReceivedLine& own = lines[i];
            if (own.hasLine || !own.held || own.at.valuesKey == fresh->at.valuesKey)
                continue;
            const auto row = std::find_if(m_personRows.begin(), m_personRows.end(),
                                          [&](const HeldRow& h) { return h.rowid == own.row; });
            if (row == m_personRows.end() || !holdsUnitsValuesOf(*row) || own.at.valuesKey != rowValuesKey(*row))
                continue;
            own.at.valuesKey = fresh->at.valuesKey;
            changed[i] = true;
        }
    for (HeldRow& row : m_personRows) {
        if (std::any_of(lines.begin(), lines.end(), [&](const ReceivedLine& l) { return l.row == row.rowid && l.held; }))
            continue;
        readHeldValues(row);
        ReceivedLine own;
        own.row = row.rowid;
        own.held = true;
        own.at.place = row.rowid;
        own.at.version = row.version;
        own.at.live = row.live || row.withdrawn;
        own.at.valuesKey = holdsUnitsValuesOf(row) ? fresh->at.valuesKey : rowValuesKey(row);
        own.at.ownFitting = true;
        m_fittingLog->insert(pid, own);
        lines.push_back(own);
        changed.push_back(false);
    }
}

// The line at hand against its unit's own lines of the elder.
void ImportLinePass::decideFittingOfUnit(const QString& pid, std::vector<ReceivedLine>& lines)
{
    readDeleteDays(lines);
    const std::vector<ReceivedLine> before = lines;
    std::vector<bool> changed(lines.size(), false);
    forgetGoneRows(lines, changed);
    ReceivedLine fresh = lineAtHand(pid);
    addLinesOfEarlierRows(lines, changed, pid, &fresh);

    // A unit holds one live fitting: a second live line of the elder in one
    // file is no line a unit writes, and the first stands.
    if (fresh.at.live && std::any_of(lines.begin(), lines.end(), [&](const ReceivedLine& l) {
            return (l.at.arrival == fresh.at.arrival && l.at.live)
                || (l.repeated && l.repeat.arrival == fresh.at.arrival && l.repeat.live);
        })) {
        m_fittingLog->write(pid, lines, lines.size(), changed, before);
        countRefusal(m_out, ImportReason::SameFile);
        note(ImportReason::SameFile);
        return;
    }
    lines.push_back(std::move(fresh));
    changed.push_back(false);
    // An elder the office holds nothing of: the line is a fitting of its
    // own, nothing to replay.
    if (lines.size() == 1) {
        decideFreshLine(Replayed{}, nullptr, false);
        lines[0].row = lastInsertedRow();
        lines[0].held = true;
        m_fittingLog->insert(pid, lines[0]);
        return;
    }
    settleFittings(lines, changed, before, lines.size() - 1, pid);
}

// Replays the lines and derives the elder's rows from them; freshEntry is
// the line at hand (lines.size(): none, lines let in).
void ImportLinePass::settleFittings(std::vector<ReceivedLine>& lines, std::vector<bool>& changed,
                                    const std::vector<ReceivedLine>& before, size_t freshEntry, const QString& pid)
{
    const bool hasFresh = freshEntry < lines.size();
    // What the office did and the nation holds of a row is written on its
    // line only once the row's fitting changes; until then the line the row
    // holds carries it all the same, so that a guess weighed before then
    // sees where those marks would go.
    const auto marksOf = [this](const std::vector<ReceivedLine>& lines, size_t i) {
        int marks = (lines[i].office ? 1 : 0) | (lines[i].nation.isEmpty() ? 0 : 2);
        if (!lines[i].held || lines[i].row == 0)
            return marks;
        const auto row = std::find_if(m_personRows.begin(), m_personRows.end(),
                                      [&](const HeldRow& h) { return h.rowid == lines[i].row; });
        if (row == m_personRows.end())
            return marks;
        const auto rowMarked = [&](auto marked) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const ReceivedLine& l) { return l.row == row->rowid && marked(l); });
        };
        if (row->officeEdited && !rowMarked([](const ReceivedLine& l) { return l.office; }))
            marks |= 1;
        if (!row->nationHeld.isEmpty() && row->nationHeld != StoredMarks::NationalHeld::undecided()
            && !rowMarked([](const ReceivedLine& l) { return !l.nation.isEmpty(); }))
            marks |= 2;
        return marks;
    };
    // Into a replay kept from elder to elder: its vectors keep their memory.
    const auto replayInto = [this, &marksOf](const std::vector<ReceivedLine>& lines, Replayed& r) {
        r.lines.clear();
        r.entryOf.clear();
        r.isRepeat.clear();
        r.marks.clear();
        r.guessed = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            r.lines.push_back(lines[i].at);
            r.lines.back().withdrawnByOffice = lines[i].at.ownFitting
                && std::any_of(m_personRows.begin(), m_personRows.end(),
                               [&](const HeldRow& h) { return h.rowid == lines[i].row && h.withdrawn; });
            r.entryOf.push_back(i);
            r.isRepeat.push_back(false);
            r.marks.push_back(marksOf(lines, i));
            if (lines[i].repeated) {
                // A kept copy is only ever the same unit row sent again.
                r.lines.push_back(lines[i].repeat);
                r.lines.back().sameRowSentAgain = true;
                r.lines.back().copyOf = qint64(r.lines.size() - 2);
                r.entryOf.push_back(i);
                r.isRepeat.push_back(true);
                r.marks.push_back(0);
            }
        }
        // Lines all live need only their files' order.
        if (!replayLiveLines(r.lines, r.replay))
            r.replay = replayFittings(r.lines);
    };
    const auto replayOf = [&replayInto](const std::vector<ReceivedLine>& lines) {
        Replayed r;
        replayInto(lines, r);
        return r;
    };
    if (!m_replayed)
        m_replayed.reset(new Replayed);
    Replayed& r = *m_replayed;
    const auto replay = [&] { replayInto(lines, r); };
    replay();
    // A later copy of a line that the replay takes for another fitting
    // than the line's (a fitting entered again with the same values) is a
    // line of its own from then on.
    for (bool parted = true; parted;) {
        parted = false;
        for (size_t k = 0; k < r.lines.size() && !parted; ++k) {
            if (!r.isRepeat[k] || r.replay.fittingOf[k] < 0 || k == 0)
                continue;
            const size_t e = r.entryOf[k];
            if (!lines[e].hasLine || r.replay.fittingOf[k - 1] == r.replay.fittingOf[k])
                continue;
            m_fittingLog->text(pid, lines[e]);
            ReceivedLine own = ownLineOfCopy(lines[e]);
            m_fittingLog->insert(pid, own);
            lines[e].repeated = false;
            changed[e] = true;
            lines.insert(lines.begin() + qsizetype(freshEntry), own);
            changed.insert(changed.begin() + qsizetype(freshEntry), false);
            ++freshEntry;
            parted = true;
        }
        if (parted)
            replay();
    }
    // Where two of the elder's files could not be ordered, arrival decided:
    // a guess, where the other way ends otherwise. A later file can make
    // an earlier guess matter, so every such pair is asked.
    // Only files of one run day may stand unordered.
    bool oneDay = false;
    for (size_t i = 0; i < r.lines.size() && !oneDay; ++i)
        for (size_t j = i + 1; j < r.lines.size() && !oneDay; ++j)
            oneDay = r.lines[i].version.size() < 8 || r.lines[j].version.size() < 8
                || QStringView(r.lines[i].version).left(8) == QStringView(r.lines[j].version).left(8);
    if (oneDay && hasFresh) {
        const std::vector<ReplayLine> earlier(r.lines.begin(), r.lines.end() - 1);
        const std::vector<int> earlierMarks(r.marks.begin(), r.marks.end() - 1);
        const qint64 hand = lines[freshEntry].at.arrival;
        r.guessed = arrivalDecides(r, earlier, earlierMarks, hand);
        // The same unit row sent again is kept as its line's latest copy,
        // in the place of the copy before it: what later replays see. The
        // copy it replaces (one of another day: a live copy of its own day
        // stays a line of its own) may have ordered files that now rest on
        // arrival.
        const size_t e = sentAgainOf(r, lines, freshEntry);
        if (!r.guessed && e < lines.size()) {
            std::vector<ReceivedLine> stored = lines;
            if (keepsCopyBeside(lines[e], lines[freshEntry].at))
                stored.insert(stored.end() - 1, ownLineOfCopy(lines[e]));
            stored[e].repeated = true;
            stored[e].repeat = lines[freshEntry].at;
            stored.pop_back();
            r.guessed = arrivalDecides(replayOf(stored), earlier, earlierMarks, hand);
        } else if (!r.guessed && keptCopySpans(r, lines, freshEntry)) {
            std::vector<ReceivedLine> stored = lines;
            stored.pop_back();
            r.guessed = arrivalDecides(replayOf(stored), earlier, earlierMarks, hand);
        }
    }
    reconcileFittings(r, lines, changed, freshEntry, pid);
    // The line at hand was stored as it stands.
    m_fittingLog->write(pid, lines, hasFresh ? freshEntry : lines.size(), changed, before);
}

// What the nation holds of the row's fitting, recorded on the line the row
// holds while the nation holds it as it is (passed on, not changed since):
// the mark then follows that line to whichever fitting later replays give
// it. Returns the row's NationalHeld.
QString ImportLinePass::captureNation(std::vector<ReceivedLine>& lines, std::vector<bool>& changed, const HeldRow& heldRow,
                                      bool* waiting)
{
    // As read with the row: nothing of the elder's rows changed since.
    const qint64 row = heldRow.rowid;
    const QString& held = heldRow.nationHeld;
    const QString& flag = heldRow.editFlag;
    const bool corrected = heldRow.officeEdited;
    // The office corrected the fitting whose line the row holds now.
    if (corrected && std::none_of(lines.begin(), lines.end(), [&](const ReceivedLine& l) { return l.row == row && l.office; }))
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].row == row && lines[i].held) {
                lines[i].office = true;
                changed[i] = true;
            }
    using namespace StoredMarks;
    if (held.isEmpty() || held == NationalHeld::undecided())
        return held;
    // A line that carries what the nation holds now was marked when it was
    // told; a row whose line changed since (a withdrawal the office had
    // made already) does not tell it again.
    const bool asSent = flag == FlagEdit::sent() || flag == FlagEdit::done();
    // A corrected row that stands passed on was told with the office's
    // correction; a live one waiting holds a correction not told yet. A row
    // an import withdrew waits for the withdrawal, not for the correction.
    if (corrected && (asSent || heldRow.live))
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].row == row && lines[i].held && lines[i].office && lines[i].officeTold != asSent) {
                lines[i].officeTold = asSent;
                changed[i] = true;
            }
    const bool anyMark =
        std::any_of(lines.begin(), lines.end(), [&](const ReceivedLine& l) { return l.row == row && !l.nation.isEmpty(); });
    if (waiting)
        *waiting = !asSent;
    // A row the office did not correct, passed on live as it stands, holds
    // what the nation holds: a mark on a line of other values was told
    // before a later national run sent the row's line. (A line that differs
    // only in the columns the office corrected leaves the row as it was.)
    const auto heldLine = std::find_if(lines.begin(), lines.end(), [&](const ReceivedLine& l) { return l.row == row && l.held; });
    const auto toldBefore = [&](const ReceivedLine& l) {
        return asSent && !corrected && held == NationalHeld::live() && heldLine != lines.end() && !l.held
            && (l.at.valuesKey != heldLine->at.valuesKey || l.at.live != heldLine->at.live);
    };
    const bool markedAsHeld = std::any_of(lines.begin(), lines.end(),
                                          [&](const ReceivedLine& l) { return l.row == row && l.nation == held && !toldBefore(l); });
    if ((!asSent && anyMark) || markedAsHeld)
        return held;
    for (size_t i = 0; i < lines.size(); ++i) {
        ReceivedLine& l = lines[i];
        if (l.row != row)
            continue;
        const QString want = l.held ? held : QString();
        if (l.nation != want) {
            l.nation = want;
            changed[i] = true;
        }
    }
    return held;
}

// Moves the office's correction (its columns' values and its marks) from
// one row to another; the row it leaves is the unit's again.
void ImportLinePass::moveOfficeCorrection(qint64 from, qint64 to, bool whole)
{
    QStringList fields;
    {
        Db::NativeStatement st(m_target, QStringLiteral("SELECT coalesce(OfficeEditFields, '') FROM GeneralHistoryInsert "
                                                        "WHERE rowid = ?"));
        st.bindInt(1, from);
        if (st.step())
            fields = st.columnValue(0).toString().split(u',', Qt::SkipEmptyParts);
    }
    QStringList known;
    for (const ImportColumn& c : m_layouts[m_layout].columns)
        known << c.column;
    // The office's signature of its correction goes with it.
    QString sets = QStringLiteral("OfficeEditFields = s.OfficeEditFields, OfficeEditDate = s.OfficeEditDate, "
                                  "EditPerson = s.EditPerson");
    // A row the office withdrew stays whole as the office had it, with the
    // day it withdrew it.
    if (whole) {
        fields = known;
        sets += QStringLiteral(", DeleteDate = s.DeleteDate");
    }
    for (const QString& f : fields) {
        const QString name = f.trimmed();
        // Only the record's own columns: a name is never taken from the data.
        if ((!known.contains(name, Qt::CaseInsensitive) && name.compare(QLatin1String("FlagDelete"), Qt::CaseInsensitive) != 0)
            || name.compare(QLatin1String("EditPerson"), Qt::CaseInsensitive) == 0)
            continue;
        sets += QStringLiteral(", [%1] = s.[%1]").arg(name);
    }
    Db::NativeStatement move(m_target, QStringLiteral("UPDATE GeneralHistoryInsert SET %1 FROM (SELECT * FROM "
                                                      "GeneralHistoryInsert WHERE rowid = ?) AS s WHERE "
                                                      "GeneralHistoryInsert.rowid = ?")
                                           .arg(sets));
    move.bindInt(1, from);
    move.bindInt(2, to);
    move.step();
    Db::NativeStatement clear(m_target, QStringLiteral("UPDATE GeneralHistoryInsert SET OfficeEditFields = NULL, "
                                                       "OfficeEditDate = NULL%1 WHERE rowid = ?")
                                            .arg(whole ? QStringLiteral(", DeleteDate = NULL") : QString()));
    clear.bindInt(1, from);
    clear.step();
}

// Whether two lines carry the same record marks (who withdrew it): a row
// that holds one holds the other. A row an earlier build stored is taken
// to.
bool ImportLinePass::sameMarks(ReceivedLine& a, ReceivedLine& b)
{
    if (!a.hasLine || !b.hasLine)
        return true;
    const QString pid = lineKey();
    return sameRecordMarks(m_fittingLog->text(pid, a), m_fittingLog->text(pid, b), m_layouts, m_info.recordMarks);
}

// Sets the columns a line may leave empty back to their defaults, so that
// lines written next build the row afresh.
void ImportLinePass::resetRow(qint64 row)
{
    const ImportLayout& layout = m_layouts[m_layout];
    QStringList sets;
    std::vector<int> columns;
    for (int i = 0; i < layout.columns.size(); ++i)
        if (layout.columns[i].onlyWhenNotEmpty) {
            sets << QStringLiteral("[%1] = ?").arg(layout.columns[i].column);
            columns.push_back(i);
        }
    if (sets.isEmpty())
        return;
    Db::NativeStatement st(m_target, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(m_info.table, sets.join(u',')));
    int index = 1;
    for (int i : columns)
        bindVariant(st, index++, m_defaults[size_t(m_layout)][size_t(i)]);
    st.bindInt(index, row);
    st.step();
}

// Runs a statement of one row, prepared the first time.
void ImportLinePass::runOnRow(std::unique_ptr<Db::NativeStatement>& st, const char* sql, qint64 row)
{
    if (!st)
        st = std::make_unique<Db::NativeStatement>(m_target, QString::fromLatin1(sql));
    st->bindInt(1, row);
    st->step();
    st->reset();
}

void ImportLinePass::moveRowVersion(qint64 row, const QString& version)
{
    if (!m_moveVersion)
        m_moveVersion = std::make_unique<Db::NativeStatement>(
            m_target, QStringLiteral("UPDATE %1 SET [%2] = ? WHERE rowid = ?").arg(m_info.table, m_info.versionColumn));
    m_moveVersion->bindText(1, version);
    m_moveVersion->bindInt(2, row);
    m_moveVersion->step();
    m_moveVersion->reset();
}

// What the nation holds of a fitting goes with it to its row; so does
// whether the row is passed on: never where the nation holds nothing of
// it, for good where it heard the withdrawal.
void ImportLinePass::setNation(qint64 row, const QString& nation)
{
    if (!m_writeNation)
        m_writeNation = std::make_unique<Db::NativeStatement>(
            m_target,
            QStringLiteral("UPDATE GeneralHistoryInsert SET NationalHeld = ?1, FlagEdit = CASE WHEN ?1 IS NULL THEN NULL "
                           "WHEN ?1 = %1 THEN %2 ELSE FlagEdit END WHERE rowid = ?2")
                .arg(StoredMarks::sql(StoredMarks::NationalHeld::withdrawn()), StoredMarks::sql(StoredMarks::FlagEdit::done())));
    Db::NativeStatement& st = *m_writeNation;
    if (nation.isEmpty())
        st.bindNull(1);
    else
        st.bindText(1, nation);
    st.bindInt(2, row);
    st.step();
    st.reset();
}

// Where the fitting's row holds the values of the line the nation was
// told last of it, live as it was, the row is passed on again: a late line
// the import took between them reopened it, or the fitting took a row of
// its own, and the nation holds it as it is. A row the office corrected
// stays waiting, unless the nation was told it with that correction; so
// does one the office reopened itself. A withdrawn fitting whose
// withdrawal the nation holds has nothing left to tell, whatever its row
// took since: the rewrite that reopened the row is undone for good.
void ImportLinePass::passOnAsTold(const Replayed& r, std::vector<ReceivedLine>& lines, size_t f, qint64 row,
                                  const QString& mark)
{
    const FittingReplay& rp = r.replay;
    const ReplayFitting& fitting = rp.fittings[f];
    if (!fitting.live && mark == StoredMarks::NationalHeld::withdrawn()) {
        setNation(row, mark);
        return;
    }
    if (!fitting.live || mark != StoredMarks::NationalHeld::live())
        return;
    size_t told = r.lines.size();
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (rp.fittingOf[k] == int(f) && !r.isRepeat[k] && !lines[r.entryOf[k]].nation.isEmpty()
            && (told == r.lines.size() || rp.rank[k] > rp.rank[told]))
            told = k;
    const size_t last = fitting.last();
    if (told == r.lines.size() || r.lines[told].valuesKey != r.lines[last].valuesKey || !r.lines[told].live
        || !r.lines[last].live || !sameMarks(lines[r.entryOf[told]], lines[r.entryOf[last]]))
        return;
    if (!m_passOnAsTold)
        m_passOnAsTold = std::make_unique<Db::NativeStatement>(
            m_target, QStringLiteral("UPDATE GeneralHistoryInsert SET FlagEdit = CASE WHEN [Insert] = '9' THEN %1 ELSE %2 "
                                     "END WHERE rowid = ?1 AND coalesce(FlagEdit, '') IN ('', %3) "
                                     "AND (OfficeEditDate IS NULL OR ?2) AND NationalHeld = %4")
                          .arg(StoredMarks::sql(StoredMarks::FlagEdit::done()), StoredMarks::sql(StoredMarks::FlagEdit::sent()),
                               StoredMarks::sql(StoredMarks::FlagEdit::pending()),
                               StoredMarks::sql(StoredMarks::NationalHeld::live())));
    m_passOnAsTold->bindInt(1, row);
    m_passOnAsTold->bindInt(2, lines[r.entryOf[told]].officeTold ? 1 : 0);
    m_passOnAsTold->step();
    m_passOnAsTold->reset();
}

// The line at hand, the last of its fitting: decided against the fitting's
// row (none: a new row), and counted.
void ImportLinePass::decideFreshLine(const Replayed& r, const HeldRow* row, bool rebuilt)
{
    if (!row) {
        m_held = false;
        m_heldRow = nullptr;
        m_officeFields.clear();
        write({ImportAction::Add, r.guessed ? ImportReason::Unordered : ImportReason::None});
        if (r.guessed) {
            ++m_out.takenWithNote;
            note(ImportReason::Unordered);
        }
        return;
    }
    // The row as read stays put while the line is decided.
    m_held = true;
    m_heldRow = row;
    HeldFacts held;
    LineFacts facts;
    gatherFacts(held, facts);
    facts.versionOrder = r.guessed ? 0 : 1;
    // A row built again from its fitting's earlier lines holds none of the
    // line's values yet.
    if (rebuilt)
        held.identical = false;
    const ImportVerdict verdict = decideImport(m_policy, held, facts);
    if (isTaken(verdict.action)) {
        write(verdict);
        return;
    }
    // The line at hand is the last replayed.
    if (verdict.action == ImportAction::Keep && waitsForFile(r.lines.back(), row)) {
        noteWaiting();
    } else {
        if (verdict.action == ImportAction::Keep)
            ++m_out.kept;
        else
            countRefusal(m_out, verdict.reason);
        note(verdict.reason);
    }
    // Kept out over a place arrival gave it: the officer hears that too.
    if (r.guessed && verdict.reason != ImportReason::Unordered)
        note(ImportReason::Unordered);
}

// A row takes the values of another line than the one at hand: what a
// late line showed of the fitting's order. Not counted. False: nothing
// could be written (a row an earlier build stored stands for the line and
// a row of its own takes it over).
bool ImportLinePass::writeFittingFrom(ReceivedLine& line, const HeldRow* row)
{
    if (!line.hasLine) {
        if (row)
            return false;
        runOnRow(m_copyRow, "INSERT INTO GeneralHistoryInsert SELECT * FROM GeneralHistoryInsert WHERE rowid = ?", line.row);
        return true;
    }
    QVector<QString> fields;
    splitF2Line(m_fittingLog->text(lineKey(), line), fields);
    int layout = -1;
    for (int l = 0; l < m_layouts.size(); ++l)
        if (m_layouts[l].minFields == fields.size())
            layout = l;
    LineFault fault;
    std::vector<ImportValue> values;
    if (layout < 0 || !lineFits(m_layouts[layout], fields, fault, &values))
        return false;
    std::swap(m_fields, fields);
    std::swap(m_values, values);
    std::swap(m_layout, layout);
    QString version = line.at.version;
    std::swap(m_fileVersion, version);
    const bool held = m_held;
    const HeldRow* heldRow = m_heldRow;
    m_silent = true;
    m_officeFields.clear();
    ImportAction action = ImportAction::Add;
    if (row) {
        m_held = true;
        m_heldRow = row;
        for (const QString& name : row->officeFields.split(u',', Qt::SkipEmptyParts))
            if (!name.trimmed().isEmpty())
                m_officeFields << name.trimmed();
        action = row->corrected && !m_officeFields.isEmpty() ? ImportAction::Merge : ImportAction::Rewrite;
        // The office's correction signs the row.
        if (action == ImportAction::Merge)
            m_officeFields << QStringLiteral("EditPerson");
    } else {
        m_held = false;
        m_heldRow = nullptr;
    }
    write({action, ImportReason::None});
    m_silent = false;
    m_held = held;
    m_heldRow = heldRow;
    std::swap(m_fields, fields);
    std::swap(m_values, values);
    std::swap(m_layout, layout);
    std::swap(m_fileVersion, version);
    return true;
}

// Where a kept line stands in the replay as a line, not as a kept copy
// (r.lines.size(): nowhere).
size_t ImportLinePass::replayedLineOf(const Replayed& r, size_t entry)
{
    size_t at = r.lines.size();
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (r.entryOf[k] == entry && !r.isRepeat[k])
            at = k;
    return at;
}

// Of the line at hand that repeats its fitting's line just before it: the
// line whose latest copy it becomes, where it is the same unit row sent
// again (the day it says its row went is the day of the copy it follows).
// lines.size(): none.
size_t ImportLinePass::sentAgainOf(const Replayed& r, const std::vector<ReceivedLine>& lines, size_t fresh) const
{
    const FittingReplay& rp = r.replay;
    const size_t freshLine = replayedLineOf(r, fresh);
    if (freshLine == r.lines.size() || !rp.repeats[freshLine])
        return lines.size();
    const size_t repeated = rp.repeatOf[freshLine];
    const size_t e = r.entryOf[repeated];
    size_t copy = repeated;
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (r.entryOf[k] == e && rp.rank[k] > rp.rank[copy])
            copy = k;
    // A file holds each of the unit's rows once: a copy in the file of the
    // copy it follows is another row of the same values. A row is deleted
    // once and each send counts: a withdrawal whose count shows it goes for
    // the first time is no copy of one sent before.
    const QString& sent = lines[fresh].at.sentBefore;
    const bool firstWithdrawal = !lines[fresh].at.live && lines[fresh].at.send == ReplayLine::Send::First;
    // A withdrawal's copy with the marks of everything sent anew says the
    // reset came after its row's last change, which a later replay asks to
    // tell which fitting the withdrawal repeats: a later copy without them
    // takes no place of it, and is a line of its own.
    const bool keepsResetCopy = !lines[fresh].at.live && r.isRepeat[copy] && r.lines[copy].sentAnew
        && !lines[fresh].at.sentAnew;
    const bool sentAgain = lines[e].hasLine && !firstWithdrawal && !keepsResetCopy && rp.rank[freshLine] > rp.rank[copy]
        && !sent.isEmpty() && sent == QStringView(r.lines[copy].version).left(8)
        && r.lines[copy].arrival != lines[fresh].at.arrival;
    return sentAgain ? e : lines.size();
}

// Whether the line at hand is the same unit row sent again that stands
// between a line and the later copy of it kept already, within their
// fitting: that copy came first, and had the line at hand come before it,
// the copy would have taken its place. The kept copy spans its place, so
// it adds nothing, and what is stored does not hang on which came first.
bool ImportLinePass::keptCopySpans(const Replayed& r, const std::vector<ReceivedLine>& lines, size_t fresh) const
{
    const FittingReplay& rp = r.replay;
    const size_t freshLine = replayedLineOf(r, fresh);
    if (freshLine == r.lines.size() || !rp.repeats[freshLine])
        return false;
    const size_t repeated = rp.repeatOf[freshLine];
    const size_t e = r.entryOf[repeated];
    if (!lines[e].hasLine || !lines[e].repeated)
        return false;
    size_t copy = r.lines.size();
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (r.entryOf[k] == e && r.isRepeat[k])
            copy = k;
    const int fitting = rp.fittingOf[freshLine];
    if (copy == r.lines.size() || rp.fittingOf[copy] != fitting || rp.rank[copy] < rp.rank[freshLine])
        return false;
    // Nothing of the fitting but repeats stands between the two.
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (rp.fittingOf[k] == fitting && rp.rank[k] > rp.rank[freshLine] && rp.rank[k] <= rp.rank[copy]
            && !rp.repeats[k])
            return false;
    // Each is the copy of the line before it: the line at hand says its
    // row went the day of the line it repeats, the kept copy the day of
    // the line at hand. Both live: the row stood live and unchanged from
    // the one to the other. A withdrawal is not: which fitting's it is
    // may rest on lines still to come, and it stays a line of its own.
    // A copy of the kept copy's own day stays a line of its own, as it
    // would had it come first (keepsCopyBeside).
    const ReplayLine& at = lines[fresh].at;
    const ReplayLine& kept = r.lines[copy];
    const QString& sent = at.sentBefore;
    if (!at.live || !kept.live || sent.isEmpty() || sent != QStringView(r.lines[repeated].version).left(8)
        || r.lines[repeated].arrival == at.arrival || kept.arrival == at.arrival
        || kept.sentBefore != QStringView(at.version).left(8)
        || QStringView(kept.version).left(8) == QStringView(at.version).left(8))
        return false;
    // The kept copy says all the line at hand says of its row's sends: one
    // that went after everything was sent anew tells what a later copy
    // does not, and stays a line of its own.
    return kept.send == at.send && kept.sentAnew == at.sentAnew && kept.changedSinceReset == at.changedSinceReset
        && kept.deletedOn == at.deletedOn;
}

// The elder's rows as the replay derives them: each fitting keeps the row
// that holds one of its lines (the latest such), or gets a row of its own;
// a row takes its fitting's last line; a row no fitting keeps any more is
// one fitting with another and goes. The office's corrections and
// withdrawal stay with the row, so with the line it held.
void ImportLinePass::reconcileFittings(const Replayed& r, std::vector<ReceivedLine>& lines, std::vector<bool>& changed,
                                       size_t fresh, const QString& pid)
{
    const FittingReplay& rp = r.replay;
    const auto rowOf = [this](qint64 id) -> const HeldRow* {
        for (const HeldRow& h : m_personRows)
            if (h.rowid == id)
                return &h;
        return nullptr;
    };
    // Each line's row, and each row's held line, as they were.
    RowPerEntry rowBefore = noRows(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        rowBefore[i] = lines[i].row;
    RowNotes<size_t> heldBefore;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].held && lines[i].row != 0 && i != fresh)
            heldBefore[lines[i].row] = i;
    // Which row each fitting keeps: first a row it holds the line of whose
    // lines are all its own, then a row it holds the line of, then a row
    // that holds any line of it, so that a late line that parts a row's
    // lines takes no row from the fitting that began it.
    RowPerEntry keeps = noRows(rp.fittings.size());
    RowNotes<char> kept;
    const auto onlyOf = [&](qint64 row, int f) {
        for (size_t k = 0; k < r.lines.size(); ++k)
            if (!r.isRepeat[k] && lines[r.entryOf[k]].row == row && rp.fittingOf[k] != f)
                return false;
        return true;
    };
    enum class Claim { HeldAndWhole, Held, Any };
    for (const Claim claim : {Claim::HeldAndWhole, Claim::Held, Claim::Any})
        for (size_t f = 0; f < rp.fittings.size(); ++f) {
            if (keeps[f] != 0)
                continue;
            size_t best = 0;
            bool found = false;
            for (size_t k = 0; k < r.lines.size(); ++k) {
                if (rp.fittingOf[k] != int(f) || r.isRepeat[k])
                    continue;
                const ReceivedLine& l = lines[r.entryOf[k]];
                if (l.row == 0 || kept.count(l.row) || !rowOf(l.row))
                    continue;
                bool claims = false;
                switch (claim) {
                case Claim::HeldAndWhole:
                    claims = l.held && onlyOf(l.row, int(f));
                    break;
                case Claim::Held:
                    claims = l.held;
                    break;
                case Claim::Any:
                    claims = true;
                    break;
                }
                // A row that holds a line now found to repeat the fitting's
                // line before it (a withdrawal sent again, first taken for
                // the live fitting's) is kept only where no row holds a line
                // of the fitting's own: what the office did on it is
                // another fitting's.
                if (claims
                    && (!found || (rp.repeats[best] && !rp.repeats[k])
                        || (rp.repeats[best] == rp.repeats[k] && rp.rank[k] > rp.rank[best]))) {
                    best = k;
                    found = true;
                }
            }
            if (found) {
                keeps[f] = lines[r.entryOf[best]].row;
                kept.insert(keeps[f]);
            }
        }
    // What the nation holds of each row is marked on the line it held
    // before any row changes: of a row that keeps its fitting and line it
    // stays on the row.
    RowNotes<QString> nationOf;
    // Rows that waited to be passed on before this line: the nation holds
    // the line marked as told, not the one the row held.
    RowNotes<char> waitingBefore;
    for (const HeldRow& h : m_personRows) {
        const auto before = heldBefore.find(h.rowid);
        int f = -1;
        for (size_t g = 0; g < size_t(keeps.size()); ++g)
            if (keeps[g] == h.rowid)
                f = int(g);
        bool steady = f >= 0 && before != heldBefore.end() && rp.fittings[size_t(f)].last() < r.lines.size()
            && r.entryOf[rp.fittings[size_t(f)].last()] == before->second;
        for (size_t k = 0; k < r.lines.size() && steady; ++k)
            steady = r.isRepeat[k] || rowBefore[r.entryOf[k]] != h.rowid || rp.fittingOf[k] == f;
        bool waiting = false;
        if (!steady)
            nationOf[h.rowid] = captureNation(lines, changed, h, &waiting);
        if (waiting)
            waitingBefore.insert(h.rowid);
    }
    // The line at hand (none: lines let in).
    const bool hasFresh = fresh < lines.size();
    size_t freshLine = 0;
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (r.entryOf[k] == fresh && !r.isRepeat[k])
            freshLine = k;
    const int freshFitting = hasFresh ? rp.fittingOf[freshLine] : -1;
    bool storeFresh = hasFresh;
    if (hasFresh && rp.repeats[freshLine]) {
        // It changes nothing now. A copy of the same unit's row sent again
        // (the day it says its row went is the day of the copy it follows)
        // stands in that copy's place (a live copy of its own day it
        // replaces stays a line of its own), and a live one that came after
        // a later live copy of another day, between it and its line, adds
        // nothing; any other copy is kept as a line of its own, as a later
        // replay may place the two apart (a fitting entered again with the
        // same values). What is stored then never hangs on the order the
        // files came in, and a file sent again adds nothing.
        const size_t repeated = rp.repeatOf[freshLine];
        ReceivedLine& e = lines[r.entryOf[repeated]];
        const bool sentAgain = sentAgainOf(r, lines, fresh) < lines.size();
        bool latest = true;
        for (size_t k = 0; k < r.lines.size() && latest; ++k)
            latest = k == freshLine || rp.fittingOf[k] != freshFitting || rp.rank[k] < rp.rank[freshLine];
        if (sentAgain) {
            if (keepsCopyBeside(e, lines[fresh].at)) {
                m_fittingLog->text(pid, e);
                ReceivedLine own = ownLineOfCopy(e);
                m_fittingLog->insert(pid, own);
            }
            e.repeated = true;
            e.repeat = lines[fresh].at;
            changed[r.entryOf[repeated]] = true;
            storeFresh = false;
        } else if (keptCopySpans(r, lines, fresh)) {
            storeFresh = false;
        } else {
            lines[fresh].row = e.row;
        }
        // The row holds the version its fitting was last sent with.
        if (latest && e.row != 0)
            moveRowVersion(e.row, m_fileVersion);
        countRefusal(m_out, ImportReason::Duplicate);
        note(r.guessed ? ImportReason::Unordered : ImportReason::Duplicate);
    }
    // Rows built again from their fitting's lines: the rewrite leaves them
    // waiting to be passed on, whatever the nation holds of them.
    RowNotes<char> rebuiltRows;
    for (size_t f = 0; f < rp.fittings.size(); ++f) {
        const size_t last = rp.fittings[f].last();
        const size_t lastEntry = r.entryOf[last];
        qint64 row = keeps[f];
        const HeldRow* held = row ? rowOf(row) : nullptr;
        const auto before = heldBefore.find(row);
        // A row that held lines now another fitting's is that fitting's no
        // more: it is built again from its own fitting's lines, in order.
        bool rebuilt = false;
        if (held && !held->withdrawn) {
            bool lost = false;
            for (size_t k = 0; k < r.lines.size() && !lost; ++k)
                lost = !r.isRepeat[k] && rowBefore[r.entryOf[k]] == row && rp.fittingOf[k] != int(f);
            if (lost) {
                // A row an earlier build stored is the first line of its own
                // fitting, held by no text: clearing it would lose its values.
                bool ownBase = false;
                for (size_t k = 0; k < r.lines.size() && !ownBase; ++k)
                    ownBase = rp.fittingOf[k] == int(f) && !r.isRepeat[k] && !lines[r.entryOf[k]].hasLine
                        && rowBefore[r.entryOf[k]] == row;
                if (!ownBase)
                    resetRow(row);
                for (size_t k : rp.order)
                    if (rp.fittingOf[k] == int(f) && !r.isRepeat[k] && k != last && !rp.repeats[k]
                        && r.entryOf[k] != fresh)
                        writeFittingFrom(lines[r.entryOf[k]], held);
                rebuilt = true;
                rebuiltRows.insert(row);
            }
        }
        const bool sameLine = !rebuilt && held && before != heldBefore.end() && before->second == lastEntry;
        // A row that holds a line of the same values holds the last line,
        // the office's correction with it: writing it again would change
        // nothing but send the row to the nation once more.
        const bool sameValues = !rebuilt && held && before != heldBefore.end()
            && lines[before->second].at.valuesKey == r.lines[last].valuesKey
            && lines[before->second].at.live == r.lines[last].live
            && sameMarks(lines[before->second], lines[lastEntry]);
        // The row holds the version its fitting was last sent with: a copy
        // of its last line from a later file stands after that line,
        // whichever of the two arrived first.
        size_t lastSent = last;
        for (size_t k = 0; k < r.lines.size(); ++k)
            if (rp.fittingOf[k] == int(f) && rp.rank[k] > rp.rank[lastSent])
                lastSent = k;
        bool written = true;
        if (sameValues && !sameLine) {
            moveRowVersion(row, r.lines[lastSent].version);
            written = false;
            if (lastEntry == fresh && !r.isRepeat[last]) {
                countRefusal(m_out, ImportReason::Duplicate);
                note(r.guessed ? ImportReason::Unordered : ImportReason::Duplicate);
            }
        } else if (lastEntry == fresh && !r.isRepeat[last]) {
            decideFreshLine(r, held, rebuilt);
            if (!held)
                row = lastInsertedRow();
        } else if (!sameLine && !(held && held->withdrawn)) {
            // A row an earlier build stored keeps no text of itself: once a
            // later line of its fitting was written over it, building it
            // again back to it takes its latest kept repeat, which holds
            // its values and its liveness, so that nothing of the line that
            // left (who withdrew it) stays on the row.
            ReceivedLine* from = &lines[lastEntry];
            if (rebuilt && !from->hasLine)
                for (size_t k : rp.order)
                    if (rp.fittingOf[k] == int(f) && !r.isRepeat[k] && rp.repeats[k] && rp.repeatOf[k] == last
                        && lines[r.entryOf[k]].hasLine)
                        from = &lines[r.entryOf[k]];
            written = writeFittingFrom(*from, held);
            if (written && !held)
                row = lastInsertedRow();
        } else {
            written = false;
        }
        if (written && row != 0 && lastSent != last)
            moveRowVersion(row, r.lines[lastSent].version);
        if (row == 0)
            continue;
        keeps[f] = row;
        // Every line of the fitting now belongs to its row; the row holds
        // the last. A row the office withdrew stays as the office had it:
        // it holds the line it held then, and a later line kept out of it
        // is no line of the row's, so a replay that finds that line another
        // fitting's gives it no claim on the row.
        size_t heldEntry = lastEntry;
        if (held && held->withdrawn && before != heldBefore.end())
            for (size_t k = 0; k < r.lines.size(); ++k)
                if (rp.fittingOf[k] == int(f) && !r.isRepeat[k] && r.entryOf[k] == before->second)
                    heldEntry = before->second;
        for (size_t k = 0; k < r.lines.size(); ++k) {
            if (rp.fittingOf[k] != int(f) || r.isRepeat[k])
                continue;
            const size_t e = r.entryOf[k];
            const bool isHeld = e == heldEntry;
            if (lines[e].row != row || lines[e].held != isHeld) {
                lines[e].row = row;
                lines[e].held = isHeld;
                changed[e] = true;
            }
        }
    }
    for (size_t e = 0; e < lines.size(); ++e)
        if (e != fresh && lines[e].held && lines[e].row != rowBefore[e]
            && (heldBefore.find(rowBefore[e]) == heldBefore.end() || heldBefore.find(rowBefore[e])->second != e)
            && waitsForFile(lines[e].at, rowOf(rowBefore[e])))
            noteTakenAfterWait();
    if (freshFitting >= 0 && !rp.repeats[freshLine] && rp.fittings[size_t(freshFitting)].last() != freshLine) {
        // A line before a later line of its fitting: stored, as it places
        // the lines after it, but the row keeps the later one. One that
        // holds what the row holds is a duplicate.
        const ReplayLine& lastOfFitting = r.lines[rp.fittings[size_t(freshFitting)].last()];
        const bool same = lastOfFitting.valuesKey == lines[fresh].at.valuesKey && lastOfFitting.live == lines[fresh].at.live;
        const ImportReason reason = same ? ImportReason::Duplicate : ImportReason::Older;
        countRefusal(m_out, reason);
        note(r.guessed ? ImportReason::Unordered : reason);
    }
    if (storeFresh)
        m_fittingLog->insert(pid, lines[fresh]);
    // The office's correction goes with the line its row held when it was
    // made: where that line is now another row's fitting, the correction
    // moves there, and the row it leaves takes its own last line whole.
    // What the nation was told of that row carried the correction, so the
    // row no longer holds it.
    RowNotes<char> correctionLeft;
    for (size_t k = 0; k < r.lines.size(); ++k) {
        const size_t e = r.entryOf[k];
        if (r.isRepeat[k] || !lines[e].office || rp.fittingOf[k] < 0)
            continue;
        const qint64 from = rowBefore[e];
        const qint64 to = keeps[size_t(rp.fittingOf[k])];
        if (from == 0 || to == 0 || from == to || !rowOf(from))
            continue;
        moveOfficeCorrection(from, to, rowOf(from)->withdrawn);
        correctionLeft.insert(from);
        for (size_t f = 0; f < rp.fittings.size(); ++f)
            if (keeps[f] == from) {
                HeldRow plain = *rowOf(from);
                plain.corrected = false;
                plain.officeFields.clear();
                resetRow(from);
                for (size_t k : rp.order)
                    if (rp.fittingOf[k] == int(f) && !r.isRepeat[k] && !rp.repeats[k])
                        writeFittingFrom(lines[r.entryOf[k]], &plain);
            }
    }
    // A row no fitting keeps: its lines went to another fitting's row,
    // the office's correction of it too.
    for (const HeldRow& h : m_personRows) {
        if (kept.count(h.rowid))
            continue;
        bool stillKept = false;
        for (qint64 k : keeps)
            stillKept = stillKept || k == h.rowid;
        if (stillKept)
            continue;
        runOnRow(m_dropRow, "DELETE FROM GeneralHistoryInsert WHERE rowid = ?", h.rowid);
    }
    // Each row stands as its fitting does, live or withdrawn, unless the
    // office withdrew it: rows that changed fittings on the way keep no
    // other mark.
    if (rp.fittings.size() > 1) {
        if (!m_setLive)
            m_setLive = std::make_unique<Db::NativeStatement>(
                m_target, QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = ? WHERE rowid = ? AND FlagDelete "
                                         "IS NOT ? AND NOT (%1)")
                              .arg(m_info.officeWithdrawn));
        for (size_t f = 0; f < rp.fittings.size(); ++f) {
            if (keeps[f] == 0)
                continue;
            const QString flag = rp.fittings[f].live ? QStringLiteral("1") : QStringLiteral("0");
            m_setLive->bindText(1, flag);
            m_setLive->bindInt(2, keeps[f]);
            m_setLive->bindText(3, flag);
            m_setLive->step();
            m_setLive->reset();
        }
    }
    // What the nation holds goes with the line its row held when it was
    // told: the latest such line of each fitting.
    for (size_t f = 0; f < rp.fittings.size(); ++f) {
        const qint64 row = keeps[f];
        if (row == 0)
            continue;
        QString mark;
        size_t markRank = 0;
        bool marked = false;
        for (size_t k = 0; k < r.lines.size(); ++k) {
            if (rp.fittingOf[k] != int(f) || r.isRepeat[k])
                continue;
            const ReceivedLine& l = lines[r.entryOf[k]];
            if (!l.nation.isEmpty() && (!marked || rp.rank[k] > markRank)) {
                mark = l.nation;
                markRank = rp.rank[k];
                marked = true;
            }
        }
        const bool wasRow = rowOf(row) != nullptr;
        // Unmarked, the row holds what the nation was told of it, unless
        // that was told of a line now another fitting's.
        bool toldOfOther = false;
        for (size_t k = 0; k < r.lines.size(); ++k) {
            const size_t e = r.entryOf[k];
            if (!r.isRepeat[k] && rp.fittingOf[k] != int(f) && rowBefore[e] == row && !lines[e].nation.isEmpty())
                toldOfOther = true;
        }
        // ...or a line the nation was told of came to it from another row.
        bool toldFromOther = false;
        for (size_t k = 0; k < r.lines.size(); ++k) {
            const size_t e = r.entryOf[k];
            if (!r.isRepeat[k] && rp.fittingOf[k] == int(f) && rowBefore[e] != row && !lines[e].nation.isEmpty())
                toldFromOther = true;
        }
        const auto before = heldBefore.find(row);
        const bool asTold = wasRow && marked && !correctionLeft.count(row);
        // A row that comes back to the values of the line the nation was
        // told last of its fitting (a late line came between them and went)
        // holds what the nation holds: passed on as it was.
        if (asTold && waitingBefore.count(row) && before != heldBefore.end()
            && before->second != r.entryOf[rp.fittings[f].last()])
            passOnAsTold(r, lines, f, row, mark);
        // So does a row built again from its fitting's lines back to the line
        // the nation was told (a late line took the row's earlier lines to a
        // fitting of their own): the rewrite tells the nation nothing new.
        else if (asTold && rebuiltRows.count(row))
            passOnAsTold(r, lines, f, row, mark);
        // A row that kept its fitting keeps what the nation holds of it.
        const bool keptFitting = wasRow && before != heldBefore.end() && lines[before->second].row == row;
        if (keptFitting && !toldOfOther && !toldFromOther)
            continue;
        const auto known = nationOf.find(row);
        if (wasRow && known != nationOf.end() && known->second == mark)
            continue;
        if (!wasRow && mark.isEmpty())
            continue;
        setNation(row, mark);
        // A row made for a fitting whose last line is the one the nation
        // was told holds what the nation holds: passed on as told; so does
        // a row the told line came to from another row.
        if (!wasRow || toldFromOther)
            passOnAsTold(r, lines, f, row, mark);
    }
}

} // namespace exchange

namespace exchange {

// Where each person's last line that stands for a later fitting is in the
// file, read before its lines are decided. A unit writes an elder's
// fittings in the order it made them, withdrawn ones before the live one,
// and one withdrawal at a time of the fitting the office holds live: a
// withdrawal followed in its file by another withdrawal, or by a live
// fitting sent before (everything sent anew, a day sent again), repeats an
// earlier fitting's; one followed by nothing, or by a fitting sent for the
// first time (its send day empty), withdraws the live one. The bytes are enough: the code page's "@", CR and LF are single
// bytes, and a citizen ID, a live mark and a day are ASCII.
void ImportLinePass::readLiveLines(QIODevice& device)
{
    if (!m_severalRecords)
        return;
    // By number of fields: the places of the live mark and of the day the
    // row was last sent (empty: sent now for the first time).
    QHash<int, int> liveField;
    QHash<int, int> sentField;
    for (const ImportLayout& layout : m_layouts)
        for (const ImportColumn& c : layout.columns) {
            if (c.column == m_info.liveColumn)
                liveField.insert(layout.minFields, c.field);
            if (c.column == QLatin1String("ExportDate"))
                sentField.insert(layout.minFields, c.field);
        }
    // Only a withdrawal asks what follows it: a person's later lines are
    // noted once a withdrawal of theirs has been seen.
    QSet<QByteArray> withdrawn;
    QByteArray pending;
    qint64 number = 0;
    // In place, field by field with memchr: a file of many thousand lines
    // is read twice.
    const auto lookAt = [&](QByteArrayView line) {
        ++number;
        const QByteArrayView trimmed = line.trimmed();
        const char* const begin = trimmed.data();
        const char* const end = begin + trimmed.size();
        // Where each '@' stands, found in one look at the line: their
        // number picks the layout, and the fields read are cut at them.
        constexpr int kPlaces = 128;
        const char* separators[kPlaces];
        int count = 0;
        const char* p = begin;
#if defined(__SSE2__)
        // Sixteen bytes a step: a line is a few hundred.
        const __m128i atSign = _mm_set1_epi8('@');
        for (; end - p >= 16; p += 16) {
            unsigned mask = unsigned(_mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), atSign)));
            for (; mask != 0; mask &= mask - 1) {
                if (count < kPlaces)
                    separators[count] = p + std::countr_zero(mask);
                ++count;
            }
        }
#endif
        for (; p != end; ++p) {
            if (*p != '@')
                continue;
            if (count < kPlaces)
                separators[count] = p;
            ++count;
        }
        const int fields = count + 1;
        const auto at = liveField.constFind(fields);
        if (at == liveField.constEnd())
            return;
        const int sentAt = sentField.value(fields, -1);
        const auto separatorAt = [&](int i) {
            if (i < kPlaces)
                return separators[i];
            const char* p = separators[kPlaces - 1];
            for (int k = kPlaces - 1; k < i; ++k)
                p = static_cast<const char*>(std::memchr(p + 1, '@', size_t(end - p - 1)));
            return p;
        };
        // A field of the line, trimmed (one past its last: none).
        const auto fieldAt = [&](int field, bool& held) {
            held = field >= 0 && field <= count;
            if (!held)
                return QByteArrayView();
            const char* from = field == 0 ? begin : separatorAt(field - 1) + 1;
            const char* stop = field < count ? separatorAt(field) : end;
            return QByteArrayView(from, stop - from).trimmed();
        };
        bool held = false;
        const QByteArrayView pid = fieldAt(m_pidField, held);
        const QByteArrayView liveValue = fieldAt(*at, held);
        const bool live = held && liveValue == "1";
        const QByteArrayView sentValue = fieldAt(sentAt, held);
        const bool sentBefore = held && !sentValue.isEmpty();
        if (pid.isEmpty())
            return;
        // A withdrawal, or a live fitting sent before, stands for a fitting
        // the unit holds after the ones it wrote before it. Most lines are
        // live ones of persons without a withdrawal.
        if (live && (!sentBefore || withdrawn.isEmpty()))
            return;
        const QByteArray key = pid.toByteArray();
        if (!live)
            withdrawn.insert(key);
        else if (!sentBefore || !withdrawn.contains(key))
            return;
        m_lastLiveLine.insert(QString::fromLatin1(key), number);
    };
    while (!device.atEnd()) {
        pending += device.read(1 << 16);
        const char* const data = pending.constData();
        const qsizetype size = pending.size();
        qsizetype from = 0;
        // Lines end in CR LF; a lone CR stays in its line.
        for (qsizetype look = 0;;) {
            const void* cr = std::memchr(data + look, '\r', size_t(size - look));
            if (!cr)
                break;
            const qsizetype end = static_cast<const char*>(cr) - data;
            if (end + 1 >= size)
                break;
            look = end + 1;
            if (data[end + 1] != '\n')
                continue;
            lookAt(QByteArrayView(data + from, end - from));
            from = look = end + 2;
        }
        pending.remove(0, from);
    }
    if (!pending.isEmpty())
        lookAt(pending);
}

} // namespace exchange
