// How ImportLinePass decides an elder's F2 line: with the lines its unit
// sent of the elder, kept out while another unit's or year's fitting
// stands live, and replayed with them; the rows follow the replay
// (ImportFittingReconcile.cpp).
#include "exchange/ImportFittingParts.h"

#include "exchange/ImportConverters.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportFileName.h"
#include "exchange/ImportMessages.h"
#include "exchange/LiveLinesReplay.h"
#include "exchange/RowFacts.h"
#include "shell/StoredMarks.h"

#include <algorithm>
#include <map>
#include <set>

namespace exchange {
namespace {

// The row of a kept line refused against another unit's or year's live
// fitting: none, and none given by a replay until it is let in.
constexpr qint64 kKeptOut = -1;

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

// The same of a kept line's text, read where the field stands: the line
// cut as splitF2Line cuts it (without its blanks at the ends, at every
// "@"), without cutting the rest.
QString deleteDayOfText(const QVector<ImportLayout>& layouts, QStringView text)
{
    const QStringView line = trimmedBlanks(text);
    const qsizetype pieces = line.count(u'@') + 1;
    for (const ImportLayout& layout : layouts)
        if (layout.writer == LayoutWriter::Unit && layout.minFields == pieces)
            for (const UnstoredField& u : layout.unstored)
                if (u.name == QLatin1String("DeleteDate") && u.field < pieces) {
                    qsizetype from = 0;
                    for (int i = 0; i < u.field; ++i)
                        from = line.indexOf(u'@', from) + 1;
                    const qsizetype to = u.field + 1 < pieces ? line.indexOf(u'@', from) : line.size();
                    return line.sliced(from, to - from).trimmed().toString();
                }
    return {};
}

} // namespace

void ImportLinePass::decideFitting()
{
    sortPersonRows();
    const QString pid = lineKey();
    if (refusedAgainstPerson()) {
        keepOut(pid);
        letInKeptLines(pid);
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
    // One unit's lines mostly write its code alike: no folding needed.
    if (a == b)
        return true;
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
// left out, unless asked for. The lines taken are moved out of all.
std::vector<ReceivedLine> ImportLinePass::linesOfUnit(const QString& pid, std::vector<ReceivedLine>& all,
                                                      const QString& unit, bool withKeptOut)
{
    std::vector<ReceivedLine> lines;
    // Room for the line at hand too, which joins them.
    lines.reserve(all.size() + 1);
    for (ReceivedLine& l : all) {
        if (l.row == kKeptOut) {
            if (withKeptOut && sameUnitCode(unitOfKeptLine(pid, l), unit))
                lines.push_back(std::move(l));
            continue;
        }
        const auto row = std::find_if(m_personRows.begin(), m_personRows.end(),
                                      [&](const HeldRow& h) { return h.rowid == l.row; });
        const bool ofUnit = row != m_personRows.end() ? sameUnitCode(row->unit, unit)
                                                       : sameUnitCode(unitOfKeptLine(pid, l), unit);
        if (ofUnit)
            lines.push_back(std::move(l));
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
// they make stands live; where that unit holds no row of the elder and its
// kept lines' fittings all end withdrawn, they change no live fitting and
// come in beside it. The lines were counted when they came.
void ImportLinePass::letInKeptLines(const QString& pid)
{
    QStringList waiting; // units whose kept lines would stand live beside the live fitting
    for (;;) {
        std::vector<ReceivedLine> all = m_fittingLog->linesOf(pid);
        const auto first = std::find_if(all.begin(), all.end(), [&](ReceivedLine& l) {
            return l.row == kKeptOut && !waiting.contains(unitOfKeptLine(pid, l));
        });
        if (first == all.end() || !lookUpAlone())
            return;
        sortPersonRows();
        const bool liveHeld = elderHasLiveFitting(pid);
        const QString unit = unitOfKeptLine(pid, *first);
        std::vector<ReceivedLine> lines = linesOfUnit(pid, all, unit, true);
        readDeleteDays(lines);
        if (liveHeld && (!m_personRows.empty() || standsLive(lines))) {
            waiting << unit;
            continue;
        }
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

// Whether the lines, replayed, leave a fitting live.
bool ImportLinePass::standsLive(const std::vector<ReceivedLine>& lines) const
{
    const Replayed r = replayOf(lines);
    return std::any_of(r.replay.fittings.begin(), r.replay.fittings.end(),
                       [](const ReplayFitting& f) { return f.live; });
}

void ImportLinePass::sortPersonRows()
{
    std::sort(m_personRows.begin(), m_personRows.end(),
              [](const HeldRow& a, const HeldRow& b) { return a.rowid < b.rowid; });
}

// The day each withdrawal says its row was deleted.
void ImportLinePass::readDeleteDays(std::vector<ReceivedLine>& lines) const
{
    for (ReceivedLine& l : lines)
        if (!l.at.live && !l.line.isEmpty()) {
            l.at.deletedOn = deleteDayOfText(m_layouts, l.line);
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

namespace {

// The runs of the given imports as the office names them to the unit:
// each run day with the periods its files carry, a day with a file of no
// readable period whole (none: a file carries no run day).
QString runsText(const std::vector<ReplayLine>& lines, const std::set<qint64>& files)
{
    std::map<QDate, std::set<int>> periodsOfDay;
    std::set<QDate> wholeDays;
    std::set<qint64> seen;
    for (const ReplayLine& l : lines) {
        if (!files.count(l.arrival) || !seen.insert(l.arrival).second)
            continue;
        const QDate day = QDate::fromString(runDayOf(l).toString(), QStringLiteral("yyyyMMdd"));
        if (!day.isValid())
            return {};
        if (l.period < 0)
            wholeDays.insert(day);
        periodsOfDay[day].insert(l.period);
    }
    for (const QDate& day : wholeDays)
        periodsOfDay[day].clear();
    return ImportMessages::runsToSendAgain(periodsOfDay);
}

} // namespace

// Replays the lines and derives the elder's rows from them; freshEntry is
// the line at hand (lines.size(): none, lines let in).
void ImportLinePass::settleFittings(std::vector<ReceivedLine>& lines, std::vector<bool>& changed,
                                    const std::vector<ReceivedLine>& before, size_t freshEntry, const QString& pid)
{
    const bool hasFresh = freshEntry < lines.size();
    // Into a replay kept from elder to elder: its vectors keep their memory.
    if (!m_replayed)
        m_replayed.reset(new Replayed);
    Replayed& r = *m_replayed;
    replayInto(lines, r);
    freshEntry = partCopiesOfOtherFittings(r, lines, changed, freshEntry, pid);
    // Lines let in after the line at hand leave its note as it was.
    if (hasFresh) {
        std::set<qint64> guessedFiles;
        r.guessed = restsOnArrival(r, lines, freshEntry, guessedFiles);
        m_guessedRuns = r.guessed ? runsText(r.lines, guessedFiles) : QString();
    }
    reconcileFittings(r, lines, changed, freshEntry, pid);
    // The line at hand was stored as it stands.
    m_fittingLog->write(pid, lines, hasFresh ? freshEntry : lines.size(), changed, before);
}

// What the office did and the nation holds of a row is written on its
// line only once the row's fitting changes; until then the line the row
// holds carries it all the same, so that a guess weighed before then sees
// where those marks would go.
int ImportLinePass::marksOn(const std::vector<ReceivedLine>& lines, size_t i) const
{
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
}

// The lines replayed, each kept copy standing after its line.
void ImportLinePass::replayInto(const std::vector<ReceivedLine>& lines, Replayed& r) const
{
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
        r.marks.push_back(marksOn(lines, i));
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
}

ImportLinePass::Replayed ImportLinePass::replayOf(const std::vector<ReceivedLine>& lines) const
{
    Replayed r;
    replayInto(lines, r);
    return r;
}

// A later copy of a line that the replay takes for another fitting than
// the line's (a fitting entered again with the same values) is a line of
// its own from then on, stored before the line at hand. Returns where the
// line at hand stands now.
size_t ImportLinePass::partCopiesOfOtherFittings(Replayed& r, std::vector<ReceivedLine>& lines,
                                                 std::vector<bool>& changed, size_t freshEntry, const QString& pid)
{
    for (bool parted = true; parted;) {
        parted = false;
        for (size_t k = 0; k < r.lines.size() && !parted; ++k) {
            if (!r.isRepeat[k] || r.replay.fittingOf[k] < 0 || k == 0)
                continue;
            const size_t e = r.entryOf[k];
            if (r.replay.fittingOf[k - 1] == r.replay.fittingOf[k])
                continue;
            // A copy an earlier build kept without text, period or sent day
            // says nothing of its own that could make a row: it is its
            // line's, or nothing the office can use.
            if (!lines[e].hasLine) {
                lines[e].repeated = false;
                changed[e] = true;
                parted = true;
                continue;
            }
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
            replayInto(lines, r);
    }
    return freshEntry;
}

// Where two of the elder's files could not be ordered, arrival decided: a
// guess, where the other way ends otherwise. A later file can make an
// earlier guess matter, so every such pair is asked. Only files of one run
// day may stand unordered.
bool ImportLinePass::restsOnArrival(const Replayed& r, const std::vector<ReceivedLine>& lines, size_t freshEntry,
                                    std::set<qint64>& files) const
{
    bool oneDay = false;
    for (size_t i = 0; i < r.lines.size() && !oneDay; ++i)
        for (size_t j = i + 1; j < r.lines.size() && !oneDay; ++j)
            oneDay = r.lines[i].version.size() < 8 || r.lines[j].version.size() < 8
                || QStringView(r.lines[i].version).left(8) == QStringView(r.lines[j].version).left(8);
    if (!oneDay)
        return false;
    const std::vector<ReplayLine> earlier(r.lines.begin(), r.lines.end() - 1);
    const std::vector<int> earlierMarks(r.marks.begin(), r.marks.end() - 1);
    const qint64 hand = lines[freshEntry].at.arrival;
    bool guessed = arrivalDecides(r, earlier, earlierMarks, hand, files);
    // The same unit row sent again is kept as its line's latest copy,
    // in the place of the copy before it: what later replays see. The
    // copy it replaces (one of another day: a live copy of its own day
    // stays a line of its own) may have ordered files that now rest on
    // arrival.
    const size_t e = sentAgainOf(r, lines, freshEntry);
    if (!guessed && e < lines.size()) {
        std::vector<ReceivedLine> stored = lines;
        if (keepsCopyBeside(lines[e], lines[freshEntry].at))
            stored.insert(stored.end() - 1, ownLineOfCopy(lines[e]));
        stored[e].repeated = true;
        stored[e].repeat = lines[freshEntry].at;
        stored.pop_back();
        guessed = arrivalDecides(replayOf(stored), earlier, earlierMarks, hand, files);
    } else if (!guessed && keptCopySpans(r, lines, freshEntry)) {
        std::vector<ReceivedLine> stored = lines;
        stored.pop_back();
        guessed = arrivalDecides(replayOf(stored), earlier, earlierMarks, hand, files);
    }
    return guessed;
}

// Whether the replay rests on arrival where it matters: two of the
// elder's files nothing orders (or only their names), the
// other way ending otherwise, told once:
// when the line at hand (the last replayed) is of one of them, or when it
// first makes the other way end otherwise.
bool ImportLinePass::arrivalDecides(const Replayed& r, const std::vector<ReplayLine>& earlier,
                                    const std::vector<int>& earlierMarks, qint64 hand, std::set<qint64>& files) const
{
    // Per file (an import, or a row an earlier build stored): one of its lines.
    std::map<std::pair<qint64, qint64>, size_t> fileLine;
    for (size_t k = 0; k < r.lines.size(); ++k)
        fileLine.emplace(std::make_pair(r.lines[k].arrival, r.lines[k].arrival == 0 ? r.lines[k].place : 0), k);
    // The imports of pairs of files one way of ordering takes, and whether
    // the line at hand's file is one of them.
    struct Pairs {
        std::set<qint64> files;
        bool hand = false;
        void note(qint64 x, qint64 y, qint64 at)
        {
            for (const qint64 arrival : {x, y})
                if (arrival != 0)
                    files.insert(arrival);
            hand = hand || x == at || y == at;
        }
    };
    Pairs unordered;      // imports arrival placed against another
    Pairs againstPeriods; // files only their names order against their periods
    Pairs byFirstSends;   // files only a row's first send orders (see restsOnFirstSends)
    Pairs byPeriods;      // files only their periods order (see restsOnPeriods)
    Pairs ofOneDay;       // files of a run day another file has, where the periods broke a circle
    for (auto a = fileLine.begin(); a != fileLine.end(); ++a)
        for (auto b = std::next(a); b != fileLine.end(); ++b) {
            const qint64 x = a->first.first;
            const qint64 y = b->first.first;
            if (compareFilesOfLines(r.lines, a->second, b->second) == 0
                || restsOnNamesAlone(r.lines, a->second, b->second))
                unordered.note(x, y, hand);
            if (namesUnprovenAgainstPeriods(r.lines, a->second, b->second))
                againstPeriods.note(x, y, hand);
            if (restsOnFirstSends(r.lines, a->second, b->second))
                byFirstSends.note(x, y, hand);
            const QStringView day = runDayOf(r.lines[a->second]);
            if (r.replay.periodsBrokeCircle && !day.isEmpty() && day == runDayOf(r.lines[b->second]))
                ofOneDay.note(x, y, hand);
            if (restsOnPeriods(r.lines, a->second, b->second))
                byPeriods.note(x, y, hand);
        }
    if (unordered.files.empty() && byFirstSends.files.empty() && byPeriods.files.empty() && !r.replay.periodsBrokeCircle)
        return false;
    // A guess is told once: when the line it placed came, or when a later
    // line first made the other way end otherwise.
    // The marks were written on the lines the rows held as the files came:
    // the other way, a row may have held another copy of its line.
    const FittingReplay earlierReplay = replayFittings(earlier);
    const bool samePrefix = r.lines.size() == earlier.size() + 1 && earlierMarks.size() == earlier.size();
    // Whether the other way (firstAmongUnordered, way as the
    // replay takes them) ends otherwise, and is told now: told with the
    // line at hand where it is of the files, else where the lines before
    // it ended alike that way.
    const auto endsOtherwise = [&](qint64 first, OtherWay way, bool handIsOfThem) {
        const FittingReplay otherEarlier = replayFittings(earlier, first, way);
        const std::vector<size_t> seats =
            samePrefix ? markSeats(earlier, earlierReplay, otherEarlier, earlierMarks) : std::vector<size_t>{};
        return !sameFittings(r.lines, r.replay, replayFittings(r.lines, first, way), r.marks, seats)
            && (handIsOfThem || sameFittings(earlier, earlierReplay, otherEarlier, earlierMarks, seats));
    };
    // Every way that ends otherwise is told with the others: one elder's
    // guess can rest on several at once (two runs of one period, a third
    // file only a typed period places), and the officer is to ask for
    // every run the guesses touch.
    bool guessed = false;
    const auto tell = [&](const Pairs& pairs) {
        files.insert(pairs.files.begin(), pairs.files.end());
        guessed = true;
    };
    // Every such pair the other way round: a guess can rest on two pairs
    // at once, where moving one file alone ends alike. Of one pair, moving
    // the later file first is that already.
    if (std::any_of(unordered.files.begin(), unordered.files.end(),
                    [&](qint64 first) { return endsOtherwise(first, OtherWay::None, first == hand); })
        || (unordered.files.size() > 2 && endsOtherwise(kArrivalReversed, OtherWay::None, unordered.hand)))
        tell(unordered);
    // The periods' way of files only their names order against them.
    if (!againstPeriods.files.empty() && endsOtherwise(0, OtherWay::PeriodsOverNames, againstPeriods.hand))
        tell(againstPeriods);
    // The way without a row's first send, where only that orders files:
    // a file of the day the office never got may have sent that row first.
    if (!byFirstSends.files.empty() && endsOtherwise(0, OtherWay::WithoutFirstSends, byFirstSends.hand))
        tell(byFirstSends);
    // The periods reversed, where only they order files: a period is typed.
    // Every such pair at once, and the pairs of each file alone: reversing
    // them all may end alike where one file's alone does not. The periods'
    // way stands untold where only the reverse needs a withdrawal the office
    // never got (a period typed and a file lost at once), but only where
    // nothing else of the order is a guess: the reverse of one guess may
    // need the other's reverse too.
    if (!byPeriods.files.empty()) {
        const bool periodsAloneGuess = unordered.files.empty() && againstPeriods.files.empty()
            && byFirstSends.files.empty() && !r.replay.periodsBrokeCircle;
        const size_t unseenByPeriods = periodsAloneGuess ? withdrawalsUnseen(r.lines, r.replay) : 0;
        const auto reversedEndsOtherwise = [&](qint64 first) {
            return endsOtherwise(first, OtherWay::PeriodsReversed, byPeriods.hand)
                && (!periodsAloneGuess
                    || withdrawalsUnseen(r.lines, replayFittings(r.lines, first, OtherWay::PeriodsReversed))
                        <= unseenByPeriods);
        };
        if (reversedEndsOtherwise(0)
            || (byPeriods.files.size() > 2
                && std::any_of(byPeriods.files.begin(), byPeriods.files.end(), reversedEndsOtherwise)))
            tell(byPeriods);
    }
    // Files that went round, broken against the periods where they broke it.
    if (r.replay.periodsBrokeCircle && endsOtherwise(0, OtherWay::CirclesAgainstPeriods, ofOneDay.hand))
        tell(ofOneDay);
    return guessed;
}

} // namespace exchange
