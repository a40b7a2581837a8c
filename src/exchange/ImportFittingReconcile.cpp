// The elder's rows as the replay of its lines derives them: each fitting
// keeps a row or gets one, a row takes its fitting's last line, a row no
// fitting keeps goes, and the office's marks and what the nation holds
// follow the lines they were made on.
#include "exchange/ImportFittingParts.h"

#include "shell/StoredMarks.h"

#include <QVarLengthArray>

#include <algorithm>

namespace exchange {
namespace {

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

// The working notes of one reconcile: what each line's row and each row's
// held line were, which row each fitting keeps, and what the steps found.
struct ImportLinePass::Reconciling {
    Reconciling(const Replayed& replayed, std::vector<ReceivedLine>& received, std::vector<bool>& changedLines,
                size_t atHand, const QString& person)
        : r(replayed), rp(replayed.replay), lines(received), changed(changedLines), fresh(atHand), pid(person)
    {
    }
    bool hasFresh() const { return fresh < lines.size(); }

    const Replayed& r;
    const FittingReplay& rp;
    std::vector<ReceivedLine>& lines;
    std::vector<bool>& changed;
    const size_t fresh;    // the line at hand (lines.size(): none, lines let in)
    const QString& pid;
    RowPerEntry rowBefore; // per line: its row as it was
    RowNotes<size_t> heldBefore; // per row: the line it held
    RowPerEntry keeps;     // per fitting: the row it keeps
    RowNotes<char> kept;   // rows a fitting chose to keep
    // What the nation held of each row whose line changes, and the rows
    // that waited to be passed on before this line.
    RowNotes<QString> nationOf;
    RowNotes<char> waitingBefore;
    RowNotes<char> rebuiltRows;    // rows built again from their fitting's lines
    RowNotes<char> correctionLeft; // rows the office's correction left
    size_t freshLine = 0;  // the line at hand among the lines replayed
    int freshFitting = -1;
    bool storeFresh = false;
};

const HeldRow* ImportLinePass::personRow(qint64 id) const
{
    for (const HeldRow& h : m_personRows)
        if (h.rowid == id)
            return &h;
    return nullptr;
}

// The elder's rows as the replay derives them: each fitting keeps the row
// that holds one of its lines (the latest such), or gets a row of its own;
// a row takes its fitting's last line; a row no fitting keeps any more is
// one fitting with another and goes. The office's corrections and
// withdrawal stay with the row, so with the line it held.
void ImportLinePass::reconcileFittings(const Replayed& r, std::vector<ReceivedLine>& lines, std::vector<bool>& changed,
                                       size_t fresh, const QString& pid)
{
    Reconciling s(r, lines, changed, fresh, pid);
    noteRowsBefore(s);
    chooseKeptRows(s);
    captureNationOfChangingRows(s);
    findLineAtHand(s);
    if (s.hasFresh() && s.rp.repeats[s.freshLine])
        decideRepeatAtHand(s);
    for (size_t f = 0; f < s.rp.fittings.size(); ++f)
        writeFittingRow(s, f);
    noteTakenAfterWaiting(s);
    countLineBeforeLater(s);
    if (s.storeFresh)
        m_fittingLog->insert(pid, lines[fresh]);
    moveOfficeCorrections(s);
    dropRowsNoFittingKeeps(s);
    setRowsLiveAsFittings(s);
    for (size_t f = 0; f < s.rp.fittings.size(); ++f)
        carryNationMark(s, f);
}

// A line held out until a missing file came, now held by a row: the
// officer hears that this import took it.
void ImportLinePass::noteTakenAfterWaiting(Reconciling& s)
{
    for (size_t e = 0; e < s.lines.size(); ++e) {
        const qint64 was = s.rowBefore[e];
        const auto heldThen = s.heldBefore.find(was);
        if (e != s.fresh && s.lines[e].held && s.lines[e].row != was
            && (heldThen == s.heldBefore.end() || heldThen->second != e) && waitsForFile(s.lines[e].at, personRow(was)))
            noteTakenAfterWait();
    }
}

// Each line's row, and each row's held line, as they were.
void ImportLinePass::noteRowsBefore(Reconciling& s) const
{
    s.rowBefore = noRows(s.lines.size());
    for (size_t i = 0; i < s.lines.size(); ++i)
        s.rowBefore[i] = s.lines[i].row;
    for (size_t i = 0; i < s.lines.size(); ++i)
        if (s.lines[i].held && s.lines[i].row != 0 && i != s.fresh)
            s.heldBefore[s.lines[i].row] = i;
}

// Which row each fitting keeps: first a row it holds the line of whose
// lines are all its own, then a row it holds the line of, then a row that
// holds any line of it, so that a late line that parts a row's lines takes
// no row from the fitting that began it.
void ImportLinePass::chooseKeptRows(Reconciling& s) const
{
    const Replayed& r = s.r;
    const FittingReplay& rp = s.rp;
    const std::vector<ReceivedLine>& lines = s.lines;
    s.keeps = noRows(rp.fittings.size());
    const auto onlyOf = [&](qint64 row, int f) {
        for (size_t k = 0; k < r.lines.size(); ++k)
            if (!r.isRepeat[k] && lines[r.entryOf[k]].row == row && rp.fittingOf[k] != f)
                return false;
        return true;
    };
    enum class Claim { HeldAndWhole, Held, Any };
    for (const Claim claim : {Claim::HeldAndWhole, Claim::Held, Claim::Any})
        for (size_t f = 0; f < rp.fittings.size(); ++f) {
            if (s.keeps[f] != 0)
                continue;
            size_t best = 0;
            bool found = false;
            for (size_t k = 0; k < r.lines.size(); ++k) {
                if (rp.fittingOf[k] != int(f) || r.isRepeat[k])
                    continue;
                const ReceivedLine& l = lines[r.entryOf[k]];
                if (l.row == 0 || s.kept.count(l.row) || !personRow(l.row))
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
                s.keeps[f] = lines[r.entryOf[best]].row;
                s.kept.insert(s.keeps[f]);
            }
        }
}

// What the nation holds of each row is marked on the line it held before
// any row changes: of a row that keeps its fitting and line it stays on
// the row. Rows that waited to be passed on before this line: the nation
// holds the line marked as told, not the one the row held.
void ImportLinePass::captureNationOfChangingRows(Reconciling& s)
{
    const Replayed& r = s.r;
    const FittingReplay& rp = s.rp;
    for (const HeldRow& h : m_personRows) {
        const auto before = s.heldBefore.find(h.rowid);
        int f = -1;
        for (size_t g = 0; g < size_t(s.keeps.size()); ++g)
            if (s.keeps[g] == h.rowid)
                f = int(g);
        bool steady = f >= 0 && before != s.heldBefore.end() && rp.fittings[size_t(f)].last() < r.lines.size()
            && r.entryOf[rp.fittings[size_t(f)].last()] == before->second;
        for (size_t k = 0; k < r.lines.size() && steady; ++k)
            steady = r.isRepeat[k] || s.rowBefore[r.entryOf[k]] != h.rowid || rp.fittingOf[k] == f;
        bool waiting = false;
        if (!steady)
            s.nationOf[h.rowid] = captureNation(s.lines, s.changed, h, &waiting);
        if (waiting)
            s.waitingBefore.insert(h.rowid);
    }
}

// The line at hand among the lines replayed, and its fitting.
void ImportLinePass::findLineAtHand(Reconciling& s) const
{
    for (size_t k = 0; k < s.r.lines.size(); ++k)
        if (s.r.entryOf[k] == s.fresh && !s.r.isRepeat[k])
            s.freshLine = k;
    s.freshFitting = s.hasFresh() ? s.rp.fittingOf[s.freshLine] : -1;
    s.storeFresh = s.hasFresh();
}

// The line at hand changes nothing now. A copy of the same unit's row sent
// again (the day it says its row went is the day of the copy it follows)
// stands in that copy's place (a live copy of its own day it replaces
// stays a line of its own), and a live one that came after a later live
// copy of another day, between it and its line, adds nothing; any other
// copy is kept as a line of its own, as a later replay may place the two
// apart (a fitting entered again with the same values). What is stored
// then never hangs on the order the files came in, and a file sent again
// adds nothing.
void ImportLinePass::decideRepeatAtHand(Reconciling& s)
{
    const Replayed& r = s.r;
    const FittingReplay& rp = s.rp;
    std::vector<ReceivedLine>& lines = s.lines;
    const size_t repeated = rp.repeatOf[s.freshLine];
    ReceivedLine& e = lines[r.entryOf[repeated]];
    const bool sentAgain = sentAgainOf(r, lines, s.fresh) < lines.size();
    bool latest = true;
    for (size_t k = 0; k < r.lines.size() && latest; ++k)
        latest = k == s.freshLine || rp.fittingOf[k] != s.freshFitting || rp.rank[k] < rp.rank[s.freshLine];
    if (sentAgain) {
        if (keepsCopyBeside(e, lines[s.fresh].at)) {
            m_fittingLog->text(s.pid, e);
            ReceivedLine own = ownLineOfCopy(e);
            m_fittingLog->insert(s.pid, own);
        }
        e.repeated = true;
        e.repeat = lines[s.fresh].at;
        s.changed[r.entryOf[repeated]] = true;
        s.storeFresh = false;
    } else if (keptCopySpans(r, lines, s.fresh)) {
        s.storeFresh = false;
    } else {
        lines[s.fresh].row = e.row;
    }
    // The row holds the version its fitting was last sent with.
    if (latest && e.row != 0)
        moveRowVersion(e.row, m_fileVersion);
    countRefusal(m_out, ImportReason::Duplicate);
    note(r.guessed ? ImportReason::Unordered : ImportReason::Duplicate);
}

// A row that held lines now another fitting's is that fitting's no more:
// it is built again from its own fitting's lines, in order. Whether it
// was.
bool ImportLinePass::rebuildPartedRow(Reconciling& s, size_t f, qint64 row, const HeldRow* held)
{
    const Replayed& r = s.r;
    const FittingReplay& rp = s.rp;
    if (!held || held->withdrawn)
        return false;
    bool lost = false;
    for (size_t k = 0; k < r.lines.size() && !lost; ++k)
        lost = !r.isRepeat[k] && s.rowBefore[r.entryOf[k]] == row && rp.fittingOf[k] != int(f);
    if (!lost)
        return false;
    // A row an earlier build stored is the first line of its own fitting,
    // held by no text: clearing it would lose its values.
    bool ownBase = false;
    for (size_t k = 0; k < r.lines.size() && !ownBase; ++k)
        ownBase = rp.fittingOf[k] == int(f) && !r.isRepeat[k] && !s.lines[r.entryOf[k]].hasLine
            && s.rowBefore[r.entryOf[k]] == row;
    if (!ownBase)
        resetRow(row);
    const size_t last = rp.fittings[f].last();
    for (size_t k : rp.order)
        if (rp.fittingOf[k] == int(f) && !r.isRepeat[k] && k != last && !rp.repeats[k] && r.entryOf[k] != s.fresh)
            writeFittingFrom(s.lines[r.entryOf[k]], held);
    s.rebuiltRows.insert(row);
    return true;
}

// The fitting's row takes its last line (a new row where it keeps none).
// Rows built again from their fitting's lines: the rewrite leaves them
// waiting to be passed on, whatever the nation holds of them.
void ImportLinePass::writeFittingRow(Reconciling& s, size_t f)
{
    const Replayed& r = s.r;
    const FittingReplay& rp = s.rp;
    std::vector<ReceivedLine>& lines = s.lines;
    const size_t last = rp.fittings[f].last();
    const size_t lastEntry = r.entryOf[last];
    qint64 row = s.keeps[f];
    const HeldRow* held = row ? personRow(row) : nullptr;
    const auto before = s.heldBefore.find(row);
    // A row an earlier build stored holds its own line's values only: they
    // are kept before any other line is written over them.
    if (held && before != s.heldBefore.end() && before->second != lastEntry && !lines[before->second].hasLine)
        textlessValues().keep(lines[before->second].counter, row);
    const bool rebuilt = rebuildPartedRow(s, f, row, held);
    const bool sameLine = !rebuilt && held && before != s.heldBefore.end() && before->second == lastEntry;
    // A row that holds a line of the same values holds the last line, the
    // office's correction with it: writing it again would change nothing
    // but send the row to the nation once more. (Asked only of a row that
    // holds another line: comparing the marks reads the lines' texts.)
    const bool sameValues = !sameLine && !rebuilt && held && before != s.heldBefore.end()
        && lines[before->second].at.valuesKey == r.lines[last].valuesKey
        && lines[before->second].at.live == r.lines[last].live && sameMarks(lines[before->second], lines[lastEntry]);
    // The row holds the version its fitting was last sent with: a copy of
    // its last line from a later file stands after that line, whichever of
    // the two arrived first.
    size_t lastSent = last;
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (rp.fittingOf[k] == int(f) && rp.rank[k] > rp.rank[lastSent])
            lastSent = k;
    bool written = true;
    if (sameValues && !sameLine) {
        moveRowVersion(row, r.lines[lastSent].version);
        written = false;
        if (lastEntry == s.fresh && !r.isRepeat[last]) {
            countRefusal(m_out, ImportReason::Duplicate);
            note(r.guessed ? ImportReason::Unordered : ImportReason::Duplicate);
        }
    } else if (lastEntry == s.fresh && !r.isRepeat[last]) {
        decideFreshLine(r, held, rebuilt);
        if (!held)
            row = lastInsertedRow();
    } else if (!sameLine && !(held && held->withdrawn)) {
        // A row an earlier build stored keeps no text of itself: where a
        // later line of its fitting was written over it before its values
        // were kept (by a build that kept none), building it again back to
        // it takes its latest kept repeat, which holds its values and its
        // liveness, so that nothing of the line that left (who withdrew it)
        // stays on the row.
        written = writeFittingFrom(lines[lastEntry], held);
        ReceivedLine* repeat = nullptr;
        if (!written && rebuilt && !lines[lastEntry].hasLine)
            for (size_t k : rp.order)
                if (rp.fittingOf[k] == int(f) && !r.isRepeat[k] && rp.repeats[k] && rp.repeatOf[k] == last
                    && lines[r.entryOf[k]].hasLine)
                    repeat = &lines[r.entryOf[k]];
        if (repeat)
            written = writeFittingFrom(*repeat, held);
        if (written && !held)
            row = lastInsertedRow();
    } else {
        written = false;
    }
    if (written && row != 0 && lastSent != last)
        moveRowVersion(row, r.lines[lastSent].version);
    if (row == 0)
        return;
    s.keeps[f] = row;
    giveLinesTheirRow(s, f, row, held && held->withdrawn && before != s.heldBefore.end() ? before->second : lastEntry);
}

// Every line of the fitting now belongs to its row; the row holds the
// last. A row the office withdrew stays as the office had it: it holds the
// line it held then (heldThen, where that line is still the fitting's),
// and a later line kept out of it is no line of the row's, so a replay
// that finds that line another fitting's gives it no claim on the row.
void ImportLinePass::giveLinesTheirRow(Reconciling& s, size_t f, qint64 row, size_t heldThen)
{
    const Replayed& r = s.r;
    const FittingReplay& rp = s.rp;
    size_t heldEntry = r.entryOf[rp.fittings[f].last()];
    for (size_t k = 0; k < r.lines.size(); ++k)
        if (rp.fittingOf[k] == int(f) && !r.isRepeat[k] && r.entryOf[k] == heldThen)
            heldEntry = heldThen;
    for (size_t k = 0; k < r.lines.size(); ++k) {
        if (rp.fittingOf[k] != int(f) || r.isRepeat[k])
            continue;
        const size_t e = r.entryOf[k];
        const bool isHeld = e == heldEntry;
        if (s.lines[e].row != row || s.lines[e].held != isHeld) {
            s.lines[e].row = row;
            s.lines[e].held = isHeld;
            s.changed[e] = true;
        }
    }
}

// A line before a later line of its fitting: stored, as it places the
// lines after it, but the row keeps the later one. One that holds what the
// row holds is a duplicate.
void ImportLinePass::countLineBeforeLater(Reconciling& s)
{
    const FittingReplay& rp = s.rp;
    if (s.freshFitting < 0 || rp.repeats[s.freshLine] || rp.fittings[size_t(s.freshFitting)].last() == s.freshLine)
        return;
    const ReplayLine& lastOfFitting = s.r.lines[rp.fittings[size_t(s.freshFitting)].last()];
    const ReplayLine& atHand = s.lines[s.fresh].at;
    const bool same = lastOfFitting.valuesKey == atHand.valuesKey && lastOfFitting.live == atHand.live;
    const ImportReason reason = same ? ImportReason::Duplicate : ImportReason::Older;
    countRefusal(m_out, reason);
    note(s.r.guessed ? ImportReason::Unordered : reason);
}

// The office's correction goes with the line its row held when it was
// made: where that line is now another row's fitting, the correction
// moves there, and the row it leaves takes its own last line whole. What
// the nation was told of that row carried the correction, so the row no
// longer holds it.
void ImportLinePass::moveOfficeCorrections(Reconciling& s)
{
    const Replayed& r = s.r;
    const FittingReplay& rp = s.rp;
    for (size_t k = 0; k < r.lines.size(); ++k) {
        const size_t e = r.entryOf[k];
        if (r.isRepeat[k] || !s.lines[e].office || rp.fittingOf[k] < 0)
            continue;
        const qint64 from = s.rowBefore[e];
        const qint64 to = s.keeps[size_t(rp.fittingOf[k])];
        if (from == 0 || to == 0 || from == to || !personRow(from))
            continue;
        moveOfficeCorrection(from, to, personRow(from)->withdrawn);
        s.correctionLeft.insert(from);
        for (size_t f = 0; f < rp.fittings.size(); ++f)
            if (s.keeps[f] == from) {
                HeldRow plain = *personRow(from);
                plain.corrected = false;
                plain.officeFields.clear();
                resetRow(from);
                for (size_t j : rp.order)
                    if (rp.fittingOf[j] == int(f) && !r.isRepeat[j] && !rp.repeats[j])
                        writeFittingFrom(s.lines[r.entryOf[j]], &plain);
            }
    }
}

// A row no fitting keeps: its lines went to another fitting's row, the
// office's correction of it too.
void ImportLinePass::dropRowsNoFittingKeeps(Reconciling& s)
{
    for (const HeldRow& h : m_personRows) {
        if (s.kept.count(h.rowid))
            continue;
        bool stillKept = false;
        for (qint64 k : s.keeps)
            stillKept = stillKept || k == h.rowid;
        if (stillKept)
            continue;
        // A later replay may give the row's own line a fitting of its own
        // again: the line keeps what the row held.
        const auto held = s.heldBefore.find(h.rowid);
        if (held != s.heldBefore.end() && !s.lines[held->second].hasLine)
            textlessValues().keep(s.lines[held->second].counter, h.rowid);
        runOnRow(m_dropRow, "DELETE FROM GeneralHistoryInsert WHERE rowid = ?", h.rowid);
    }
}

// Each row stands as its fitting does, live or withdrawn, unless the
// office withdrew it: rows that changed fittings on the way keep no other
// mark.
void ImportLinePass::setRowsLiveAsFittings(Reconciling& s)
{
    const FittingReplay& rp = s.rp;
    if (rp.fittings.size() <= 1)
        return;
    if (!m_setLive)
        m_setLive = std::make_unique<Db::NativeStatement>(
            m_target, QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = ? WHERE rowid = ? AND FlagDelete "
                                     "IS NOT ? AND NOT (%1)")
                          .arg(m_info.officeWithdrawn));
    for (size_t f = 0; f < rp.fittings.size(); ++f) {
        if (s.keeps[f] == 0)
            continue;
        const QString flag = rp.fittings[f].live ? QStringLiteral("1") : QStringLiteral("0");
        m_setLive->bindText(1, flag);
        m_setLive->bindInt(2, s.keeps[f]);
        m_setLive->bindText(3, flag);
        m_setLive->step();
        m_setLive->reset();
    }
}

// What the nation holds goes with the line its row held when it was told:
// the latest such line of the fitting.
void ImportLinePass::carryNationMark(Reconciling& s, size_t f)
{
    const Replayed& r = s.r;
    const FittingReplay& rp = s.rp;
    const std::vector<ReceivedLine>& lines = s.lines;
    const qint64 row = s.keeps[f];
    if (row == 0)
        return;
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
    const bool wasRow = personRow(row) != nullptr;
    // Unmarked, the row holds what the nation was told of it, unless that
    // was told of a line now another fitting's...
    bool toldOfOther = false;
    // ...or a line the nation was told of came to it from another row.
    bool toldFromOther = false;
    for (size_t k = 0; k < r.lines.size(); ++k) {
        const size_t e = r.entryOf[k];
        if (r.isRepeat[k] || lines[e].nation.isEmpty())
            continue;
        if (rp.fittingOf[k] != int(f) && s.rowBefore[e] == row)
            toldOfOther = true;
        if (rp.fittingOf[k] == int(f) && s.rowBefore[e] != row)
            toldFromOther = true;
    }
    const auto before = s.heldBefore.find(row);
    const bool asTold = wasRow && marked && !s.correctionLeft.count(row);
    // A row that comes back to the values of the line the nation was told
    // last of its fitting (a late line came between them and went) holds
    // what the nation holds: passed on as it was.
    if (asTold && s.waitingBefore.count(row) && before != s.heldBefore.end()
        && before->second != r.entryOf[rp.fittings[f].last()])
        passOnAsTold(r, s.lines, f, row, mark);
    // So does a row built again from its fitting's lines back to the line
    // the nation was told (a late line took the row's earlier lines to a
    // fitting of their own): the rewrite tells the nation nothing new.
    else if (asTold && s.rebuiltRows.count(row))
        passOnAsTold(r, s.lines, f, row, mark);
    // A row that kept its fitting keeps what the nation holds of it.
    const bool keptFitting = wasRow && before != s.heldBefore.end() && lines[before->second].row == row;
    if (keptFitting && !toldOfOther && !toldFromOther)
        return;
    const auto known = s.nationOf.find(row);
    if (wasRow && known != s.nationOf.end() && known->second == mark)
        return;
    if (!wasRow && mark.isEmpty())
        return;
    setNation(row, mark);
    // A row made for a fitting whose last line is the one the nation was
    // told holds what the nation holds: passed on as told; so does a row
    // the told line came to from another row.
    if (!wasRow || toldFromOther)
        passOnAsTold(r, s.lines, f, row, mark);
}

} // namespace exchange
