#include "exchange/FittingReplay.h"

#include "exchange/ImportFileName.h"
#include "exchange/RowFacts.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

namespace exchange {
namespace {

int sign(qint64 n)
{
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

// Whether two periods of one day lie so far apart that the counter more
// likely went round between them (after 99 it proposes 10) than counted up
// from the lower to the higher that day.
bool acrossTheRound(int a, int b)
{
    return a >= 10 && b >= 10 && std::abs(a - b) > 50;
}

// How two periods of one day order their files: the lower first, unless
// the counter went round between them.
int periodOrder(int a, int b)
{
    return acrossTheRound(a, b) ? sign(b - a) : sign(a - b);
}

bool sameRunDay(const QString& a, const QString& b)
{
    if (a.size() < 8 || b.size() < 8)
        return false;
    for (int i = 0; i < 8; ++i)
        if (!a.at(i).isDigit() || a.at(i) != b.at(i))
            return false;
    return true;
}

// A file as the order sees it: an import, or a row an earlier build stored
// (each its own).
using FileKey = ReplayFile;

FileKey fileOf(const ReplayLine& l)
{
    return replayFileOf(l);
}

bool provedOrder(const std::vector<ReplayLine>& lines, size_t a, size_t b);
// How two files of lines stand, and whether that rests on their periods
// alone (periodsReversed: such files go the other way).
struct FilesOrder {
    int order = 0;
    bool restsOnPeriods = false;
};
FilesOrder orderOfFiles(const std::vector<ReplayLine>& lines, size_t a, size_t b, bool firstSends,
                        bool periodsReversed);

// How the other way orders the files of lines a and b, where it takes them
// otherwise than the evidence (nullopt: as the evidence does).
std::optional<int> otherWayOrder(const std::vector<ReplayLine>& lines, size_t a, size_t b, OtherWay way,
                                 qint64 reversedFile)
{
    switch (way) {
    case OtherWay::PeriodsOverNames:
        // Files that only their names order against their periods: the periods'.
        if (namesUnprovenAgainstPeriods(lines, a, b))
            return periodOrder(lines[a].period, lines[b].period);
        break;
    case OtherWay::WithoutFirstSends:
        // Files that only a row's first send orders (against their names
        // and periods, or where those tell nothing): the order without it.
        if (restsOnFirstSends(lines, a, b))
            return compareFilesOfLines(lines, a, b, false);
        break;
    case OtherWay::PeriodsReversed:
        // Files that only their periods order (of them, those of one
        // import where reversedFile names it): the reverse.
        if ((reversedFile == 0 || lines[a].arrival == reversedFile || lines[b].arrival == reversedFile)
            && restsOnPeriods(lines, a, b))
            return orderOfFiles(lines, a, b, true, true).order;
        break;
    case OtherWay::None:
    case OtherWay::CirclesAgainstPeriods:
        break;
    }
    return std::nullopt;
}

} // namespace

// The files in order: each step takes, of the files no remaining file must
// precede, the one that arrived first (firstAmongUnordered before all).
std::vector<ReplayFile> orderReplayFiles(const std::vector<ReplayLine>& lines, qint64 firstAmongUnordered,
                                         OtherWay way, bool* periodsBrokeCircle)
{
    // With the periods reversed, the import named is the one whose pairs
    // go the other way; no file is placed first.
    const qint64 reversedFile = way == OtherWay::PeriodsReversed ? firstAmongUnordered : 0;
    if (way == OtherWay::PeriodsReversed)
        firstAmongUnordered = 0;
    std::map<FileKey, size_t> first; // a line of each file
    for (size_t i = 0; i < lines.size(); ++i)
        first.emplace(fileOf(lines[i]), i);
    std::vector<std::pair<FileKey, size_t>> files(first.begin(), first.end());
    const size_t n = files.size();
    std::vector<std::vector<int>> cmp(n, std::vector<int>(n, 0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const size_t a = files[i].second;
            const size_t b = files[j].second;
            const std::optional<int> other = otherWayOrder(lines, a, b, way, reversedFile);
            const int c = other ? *other : compareFilesOfLines(lines, a, b);
            cmp[i][j] = c;
            cmp[j][i] = -c;
        }
    // The file placed first is also placed before a file that only the
    // names put ahead of it, the periods alike or the other way: that
    // order is no proof.
    if (firstAmongUnordered != 0)
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j)
                if (files[i].first.arrival == firstAmongUnordered && cmp[i][j] > 0
                    && restsOnNamesAlone(lines, files[i].second, files[j].second)) {
                    cmp[i][j] = 0;
                    cmp[j][i] = 0;
                }
    const auto before = [&](size_t i, size_t j) {
        const bool iFirst = files[i].first.arrival == firstAmongUnordered && firstAmongUnordered != 0;
        const bool jFirst = files[j].first.arrival == firstAmongUnordered && firstAmongUnordered != 0;
        if (iFirst != jFirst)
            return iFirst;
        if (firstAmongUnordered == kArrivalReversed && files[i].first.arrival != 0 && files[j].first.arrival != 0)
            return files[j].first < files[i].first;
        return files[i].first < files[j].first;
    };
    // Of the files left that no file outside their circle must precede,
    // the one of the earliest run day and the lowest period (periodOrder); arrival
    // between files whose periods tell nothing.
    const auto circleBreak = [&](const std::vector<bool>& done, size_t fallback) {
        // reach[i][j]: the files left put i before j, directly or through others.
        std::vector<std::vector<bool>> reach(n, std::vector<bool>(n, false));
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j)
                reach[i][j] = !done[i] && !done[j] && cmp[i][j] < 0;
        for (size_t k = 0; k < n; ++k)
            for (size_t i = 0; i < n; ++i)
                if (reach[i][k])
                    for (size_t j = 0; j < n; ++j)
                        if (reach[k][j])
                            reach[i][j] = true;
        const auto inFirstCircle = [&](size_t i) {
            for (size_t j = 0; j < n; ++j)
                if (reach[j][i] && !reach[i][j])
                    return false;
            return true;
        };
        // A file the lines prove another left went after is never the one
        // that breaks the circle.
        const auto provedAfterAnother = [&](size_t i) {
            for (size_t j = 0; j < n; ++j)
                if (!done[j] && j != i && cmp[j][i] < 0 && provedOrder(lines, files[j].second, files[i].second))
                    return true;
            return false;
        };
        bool anyFree = false;
        for (size_t i = 0; i < n && !anyFree; ++i)
            anyFree = !done[i] && inFirstCircle(i) && !provedAfterAnother(i);
        size_t best = n;
        for (size_t i = 0; i < n; ++i) {
            if (done[i] || !inFirstCircle(i) || (anyFree && provedAfterAnother(i)))
                continue;
            if (best == n) {
                best = i;
                continue;
            }
            const ReplayLine& a = lines[files[i].second];
            const ReplayLine& b = lines[files[best].second];
            const int day = QStringView(a.version).left(8).compare(QStringView(b.version).left(8));
            if (day != 0) {
                if (day < 0)
                    best = i;
                continue;
            }
            if (a.period >= 0 && b.period >= 0 && a.period != b.period) {
                if ((periodOrder(a.period, b.period) < 0) != (way == OtherWay::CirclesAgainstPeriods))
                    best = i;
                if (periodsBrokeCircle)
                    *periodsBrokeCircle = true;
                continue;
            }
            if (before(i, best))
                best = i;
        }
        return best == n ? fallback : best;
    };
    std::vector<bool> done(n, false);
    std::vector<FileKey> out;
    out.reserve(n);
    for (size_t step = 0; step < n; ++step) {
        size_t pick = n;
        size_t fallback = n;
        for (size_t i = 0; i < n; ++i) {
            if (done[i])
                continue;
            if (fallback == n || before(i, fallback))
                fallback = i;
            bool free = true;
            for (size_t j = 0; j < n && free; ++j)
                if (!done[j] && j != i && cmp[j][i] < 0)
                    free = false;
            if (free && (pick == n || before(i, pick)))
                pick = i;
        }
        // Evidence that contradicts itself (set-aside places against the
        // periods that order the day's name as written): what the lines
        // prove stands, then the periods the unit numbered its runs with
        // break the circle, arrival only where they tell nothing, so the
        // order never hangs on arrival where the files carry one.
        if (pick == n)
            pick = circleBreak(done, fallback);
        done[pick] = true;
        out.push_back(files[pick].first);
    }
    return out;
}

namespace {

// Whether only the files' names order two files of one run: set-aside
// places, or the first set-aside file against the day's name as written.
bool namesOnly(const ReplayLine& a, const ReplayLine& b, int byVersion)
{
    return byVersion != 0 && !a.ownFitting && !b.ownFitting && sameRunDay(a.version, b.version)
        && a.version.size() >= 13 && QStringView(a.version).left(13) == QStringView(b.version).left(13);
}

} // namespace

namespace {

// Whether only the names order two files of one day, their periods alike or
// the other way.
bool namesAlone(const ReplayLine& a, const ReplayLine& b)
{
    if (a.period < 0 || b.period < 0)
        return false;
    const int byVersion = compareFittingVersions(a.version, b.version);
    return namesOnly(a, b, byVersion) && sign(byVersion) != periodOrder(a.period, b.period);
}

} // namespace

bool namesAgainstPeriods(const ReplayLine& a, const ReplayLine& b)
{
    return a.period != b.period && namesAlone(a, b);
}

int compareReplayFiles(const ReplayLine& a, const ReplayLine& b)
{
    // A row an earlier build stored was stored before anything imported
    // since: only another day orders a file against it.
    if (a.ownFitting || b.ownFitting) {
        const bool known = a.version.size() >= 8 && b.version.size() >= 8 && !sameRunDay(a.version, b.version);
        const int byVersion = known ? compareImportVersions(a.version, b.version) : 0;
        return sign(byVersion);
    }
    const int byVersion = compareFittingVersions(a.version, b.version);
    if (byVersion != 0)
        return sign(byVersion);
    if (a.period >= 0 && b.period >= 0 && a.period != b.period && sameRunDay(a.version, b.version))
        return periodOrder(a.period, b.period);
    return 0;
}

namespace {

// A withdrawal's values and delete day: two withdrawals alike in both are
// one row's, sent twice.
QString withdrawalKey(const ReplayLine& l)
{
    return l.valuesKey + QLatin1Char('\n') + l.deletedOn;
}

// What a file's lines of the elder say of where the file stands among its
// run day's files: a live line whose row went on an earlier day and not
// yet that day, or a line whose row went earlier that day.
struct DayMarks {
    bool anyLive = false;
    bool liveNotSentThatDay = false;
    QStringList firstSends;  // the values of its live lines sent for the first time
    QStringList sentThatDayValues; // the values of its lines whose row went earlier that day
    QStringList withdrawnSentThatDayValues; // the values of its withdrawals whose row went earlier that day
    QStringList withdrawalsNotSentThatDay; // its withdrawals whose row went on an earlier day
    QStringList withdrawalsSentThatDay;    // its withdrawals whose row went earlier that day
    QStringList firstWithdrawals; // its withdrawals whose send count says they go for the first time
    QStringList sentAgainWithdrawals; // its withdrawals whose send count says they went before
    // Whether a row this file sends for the first time went before a line
    // of the other file that carries its values and says its row went that
    // day: a row's first send comes before its later sends. A row that went
    // that day went first that day in a file whose line of it says it had
    // not gone that day yet: a third file of the day with such a live line
    // of the elder, that may have gone before the other (thirdLive, its
    // values), may have sent it (values are corrected, a fitting is entered
    // again with equal values), unless the line carries other values than
    // the one sent first and the files of the day withdraw as many rows of
    // its values, sent that day, as such lines carry them (withdrawnThatDay,
    // the values of each row's withdrawal once): a row's withdrawal carries
    // the values it had when deleted, so those rows ended with them. It proves so only
    // where the other holds more such rows than the third files can have
    // sent. Nor where this file withdraws a row of those values that went
    // earlier that day: a row made before the one sent first, whose file
    // the office may never have got.
    bool firstSendOf(const DayMarks& other, const QStringList& thirdLive, const QStringList& withdrawnThatDay) const
    {
        return std::any_of(firstSends.begin(), firstSends.end(), [&](const QString& v) {
            if (!other.sentThatDayValues.contains(v) || withdrawnSentThatDayValues.contains(v))
                return false;
            qsizetype mayHaveSent = thirdLive.count(v);
            QStringList seen;
            for (const QString& t : thirdLive) {
                if (t == v || seen.contains(t))
                    continue;
                seen << t;
                mayHaveSent += std::max<qsizetype>(0, thirdLive.count(t) - withdrawnThatDay.count(t));
            }
            return other.sentThatDayValues.count(v) > mayHaveSent;
        });
    }
    // Whether a withdrawal of this file, its row last sent on an earlier
    // day, went before the other file's copy of it that says its row went
    // that day: a row's sent days never fall.
    bool withdrawalSentBefore(const DayMarks& other) const
    {
        return std::any_of(withdrawalsNotSentThatDay.begin(), withdrawalsNotSentThatDay.end(),
                           [&](const QString& k) { return other.withdrawalsSentThatDay.contains(k); });
    }
    // Whether a withdrawal of this file that goes for the first time has a
    // copy in the other that went before: a row's withdrawal goes first once,
    // before any copy. Another row's may be alike, so it only chooses
    // between names and periods that disagree.
    bool withdrawalCountsBefore(const DayMarks& other) const
    {
        return std::any_of(firstWithdrawals.begin(), firstWithdrawals.end(),
                           [&](const QString& k) { return other.sentAgainWithdrawals.contains(k); });
    }
    // Whether the lines prove this file went before the other of its day.
    // firstSends: whether a row's first send counts, which holds only where
    // no file of the day is lost: a file the office never got may have sent
    // the row first.
    bool wentBefore(const DayMarks& other, const QStringList& thirdLive, const QStringList& withdrawnThatDay,
                    bool firstSends) const
    {
        return (liveNotSentThatDay && other.anyLive) || (firstSends && firstSendOf(other, thirdLive, withdrawnThatDay))
            || withdrawalSentBefore(other);
    }
};

DayMarks dayMarksOf(const std::vector<ReplayLine>& lines, const ReplayFile& file)
{
    DayMarks m;
    for (const ReplayLine& l : lines) {
        if (replayFileOf(l) != file)
            continue;
        const QStringView day = runDayOf(l);
        m.anyLive = m.anyLive || l.live;
        const bool sentEarlierDay = !l.sentBefore.isEmpty() && l.sentBefore < day;
        m.liveNotSentThatDay = m.liveNotSentThatDay || (l.live && sentEarlierDay);
        if (!day.isEmpty() && l.sentBefore == day)
            m.sentThatDayValues << l.valuesKey;
        if (l.live && l.firstSend)
            m.firstSends << l.valuesKey;
        if (!l.live && !l.deletedOn.isEmpty() && !day.isEmpty()) {
            if (sentEarlierDay)
                m.withdrawalsNotSentThatDay << withdrawalKey(l);
            else if (l.sentBefore == day)
                m.withdrawalsSentThatDay << withdrawalKey(l);
        }
        if (!l.live && !day.isEmpty() && l.sentBefore == day)
            m.withdrawnSentThatDayValues << l.valuesKey;
        // A kept copy keeps the count its line carried: one that says it
        // went before still stands after the first send of its withdrawal.
        if (!l.live && !l.deletedOn.isEmpty() && l.arrival != 0) {
            if (l.send == ReplayLine::Send::First && !l.sameRowSentAgain)
                m.firstWithdrawals << withdrawalKey(l);
            else if (l.send == ReplayLine::Send::Again || l.send == ReplayLine::Send::AfterReset)
                m.sentAgainWithdrawals << withdrawalKey(l);
        }
    }
    return m;
}

// Whether two of the elder's files of a run day carry one period but say
// other things of the elder: two runs, so the counter was put back or a
// period typed, and no period of that day is proof.
bool periodRepeatedOnDay(const std::vector<ReplayLine>& lines, QStringView day)
{
    // Per file of the day: its period and what its lines say, in their place.
    std::map<ReplayFile, std::pair<int, QStringList>> said;
    for (const ReplayLine& l : lines) {
        if (l.ownFitting || l.period < 0 || runDayOf(l) != day)
            continue;
        auto& [period, words] = said[replayFileOf(l)];
        period = l.period;
        words << QStringLiteral("%1 %2 %3 %4").arg(l.place).arg(l.live).arg(l.valuesKey, l.sentBefore);
    }
    for (auto a = said.begin(); a != said.end(); ++a)
        for (auto b = std::next(a); b != said.end(); ++b)
            if (a->second.first == b->second.first && a->second.second != b->second.second)
                return true;
    return false;
}

// Of the elder's files of a run day, the one whose lines alone say no row
// of them went earlier that day, where every other file's lines say one
// did: a row that went that day went in a file of that day carrying a line
// of the elder, so that file is the day's first (none: nullopt). A file of
// the day lost and sent again later may have sent those rows, so where the
// periods say otherwise, they order the two.
std::optional<ReplayFile> firstFileOfDay(const std::vector<ReplayLine>& lines, QStringView day)
{
    std::map<ReplayFile, bool> saysSentThatDay;
    for (const ReplayLine& l : lines) {
        // A row an earlier build stored kept none of its lines: the first
        // send may have been one of them.
        if (l.ownFitting && (runDayOf(l).isEmpty() || runDayOf(l) == day))
            return std::nullopt;
        if (l.ownFitting || runDayOf(l) != day)
            continue;
        bool& says = saysSentThatDay[replayFileOf(l)];
        says = says || l.sentBefore == day;
    }
    std::optional<ReplayFile> first;
    for (const auto& [file, says] : saysSentThatDay) {
        if (says)
            continue;
        if (first)
            return std::nullopt;
        first = file;
    }
    return first;
}

// Whether the lines prove each of two files of one day went before the
// other (the elder's live line whose row went on an earlier day and not
// that day stands before every other file of that day holding a live line
// of the elder: had that file gone first, it would have sent the row,
// marking it that day, or another live row beside it; a row's first send
// stands before a line with its values that says its row went that day,
// and a withdrawal before its copy that says so). byMarksAlone: no third
// file's period counts. firstSends: as DayMarks::wentBefore.
std::pair<bool, bool> provenFirst(const std::vector<ReplayLine>& lines, const ReplayFile& fileX,
                                  const DayMarks& marksX, const ReplayFile& fileY, const DayMarks& marksY,
                                  QStringView day, bool byMarksAlone = false, bool firstSends = true)
{
    // The values of the live lines of the elder in third files of the day
    // that may have gone before the given one, whose rows had not gone that
    // day yet: where its name and period both put a file after, the row that
    // went before the given file went in another. A period is typed, so an
    // order proved by the marks alone counts every such file.
    const auto thirdLiveValues = [&](const ReplayFile& given) {
        const ReplayLine* ofGiven = nullptr;
        for (const ReplayLine& l : lines)
            if (replayFileOf(l) == given)
                ofGiven = &l;
        QStringList values;
        for (const ReplayLine& l : lines) {
            const ReplayFile f = replayFileOf(l);
            if (f == fileX || f == fileY || !l.live || runDayOf(l) != day || QStringView(l.sentBefore) == day)
                continue;
            if (byMarksAlone || !ofGiven || compareReplayFiles(l, *ofGiven) <= 0 || namesAgainstPeriods(l, *ofGiven))
                values << l.valuesKey;
        }
        return values;
    };
    // A withdrawal sent for the first time carries the day its row last
    // went live; a copy sent again carries the day the withdrawal went.
    // Each row's withdrawal once: two alike in values and delete day are
    // one row's, sent twice.
    QStringList withdrawnRows;
    QStringList withdrawnThatDay; // their values
    for (const ReplayLine& l : lines)
        if (!l.live && runDayOf(l) == day && QStringView(l.sentBefore) == day && l.send != ReplayLine::Send::Again
            && !withdrawnRows.contains(withdrawalKey(l))) {
            withdrawnRows << withdrawalKey(l);
            withdrawnThatDay << l.valuesKey;
        }
    return {marksX.wentBefore(marksY, thirdLiveValues(fileY), withdrawnThatDay, firstSends),
            marksY.wentBefore(marksX, thirdLiveValues(fileX), withdrawnThatDay, firstSends)};
}

// Whether the lines prove the file of line a went before line b's: their
// run days, or the lines' own marks (no third file's period counts). Names
// are no proof: a folder emptied between runs numbers its set-aside files
// anew.
bool provedOrder(const std::vector<ReplayLine>& lines, size_t a, size_t b)
{
    const ReplayLine& x = lines[a];
    const ReplayLine& y = lines[b];
    if (x.ownFitting || y.ownFitting || !sameRunDay(x.version, y.version))
        return compareReplayFiles(x, y) < 0;
    const ReplayFile fileX = replayFileOf(x);
    const ReplayFile fileY = replayFileOf(y);
    const auto [xProven, yProven] =
        provenFirst(lines, fileX, dayMarksOf(lines, fileX), fileY, dayMarksOf(lines, fileY), runDayOf(x), true);
    return xProven && !yProven;
}

} // namespace

namespace {

FilesOrder orderOfFiles(const std::vector<ReplayLine>& lines, size_t a, size_t b, bool firstSends,
                        bool periodsReversed)
{
    const ReplayLine& x = lines[a];
    const ReplayLine& y = lines[b];
    const int byFiles = compareReplayFiles(x, y);
    // Only the first set-aside place against the plain name, set-aside
    // places against the periods, or a typed period orders two files of one
    // day: none is proof, and the lines' own marks overrule them (a folder
    // emptied between runs names a later run "_1"; a period is typed).
    // Where nothing orders them, arrival does, and the office is told where
    // the other way ends otherwise.
    const int byVersion = compareFittingVersions(x.version, y.version);
    const bool oneDay = !x.ownFitting && !y.ownFitting && sameRunDay(x.version, y.version);
    // Two files of one day that neither names nor periods order (a period
    // typed again, a name mailed twice) are ordered by what the lines prove,
    // no third file's period counting, before arrival.
    const bool alike = byFiles == 0 && oneDay && replayFileOf(x) != replayFileOf(y);
    const bool weaklyOrdered = byFiles != 0 && oneDay
        && (byVersion == 0 || std::abs(byVersion) == 2 || namesAgainstPeriods(x, y));
    if (!alike && !weaklyOrdered)
        return {byFiles};
    // What the lines prove of the two comes first; then, where names and
    // periods disagree, the send counts; then the one file of the day whose
    // lines say no row went earlier that day is its first.
    const ReplayFile fileX = replayFileOf(x);
    const ReplayFile fileY = replayFileOf(y);
    const QStringView day = runDayOf(x);
    const DayMarks marksX = dayMarksOf(lines, fileX);
    const DayMarks marksY = dayMarksOf(lines, fileY);
    const auto [xProven, yProven] = provenFirst(lines, fileX, marksX, fileY, marksY, day, alike, firstSends);
    if (alike)
        return {xProven == yProven ? 0 : xProven ? -1 : 1};
    if (xProven != yProven)
        return {xProven ? -1 : 1};
    if (xProven)
        return {0};
    if (namesAgainstPeriods(x, y)) {
        const bool xCounts = marksX.withdrawalCountsBefore(marksY);
        if (xCounts != marksY.withdrawalCountsBefore(marksX))
            return {xCounts ? -1 : 1};
    }
    // The one file of the day whose lines say no row went earlier that day
    // went first, unless the periods say otherwise: a file of the day lost
    // and sent again later may have sent the rows the others say went.
    // Where two runs of the day carry one period, the periods' agreement
    // proves nothing, and a file of the day the office never got may have
    // sent those rows: the order rests on the periods then.
    const std::optional<ReplayFile> first = firstFileOfDay(lines, day);
    const bool firstKnown = first == fileX || first == fileY;
    const int firstWay = first == fileX ? -1 : 1;
    const bool periodsAgainst = x.period >= 0 && y.period >= 0 && periodOrder(x.period, y.period) == -firstWay;
    if (firstKnown && !periodsAgainst) {
        if (byFiles != firstWay || !periodRepeatedOnDay(lines, day))
            return {firstWay};
        return {periodsReversed ? -firstWay : firstWay, true};
    }
    // The periods decide where the names tell nothing or that first file
    // says the other way. A period is the nurse's to type and the counter
    // can be put back, so no period is proof: the reverse is the other way
    // to try, and the office is told where it ends otherwise.
    if (byVersion != 0 && !(firstKnown && byFiles == -firstWay))
        return {byFiles};
    return {periodsReversed ? -byFiles : byFiles, true};
}

} // namespace

int compareFilesOfLines(const std::vector<ReplayLine>& lines, size_t a, size_t b, bool firstSends)
{
    return orderOfFiles(lines, a, b, firstSends, false).order;
}

bool restsOnPeriods(const std::vector<ReplayLine>& lines, size_t a, size_t b)
{
    return orderOfFiles(lines, a, b, true, false).restsOnPeriods;
}

namespace {

// Whether no line's mark proves either of two files of one day first,
// the periods of third files aside.
bool neitherProven(const std::vector<ReplayLine>& lines, size_t a, size_t b)
{
    const ReplayFile fileX = replayFileOf(lines[a]);
    const ReplayFile fileY = replayFileOf(lines[b]);
    const auto [xProven, yProven] =
        provenFirst(lines, fileX, dayMarksOf(lines, fileX), fileY, dayMarksOf(lines, fileY), runDayOf(lines[a]), true);
    return !xProven && !yProven;
}

} // namespace

bool namesUnprovenAgainstPeriods(const std::vector<ReplayLine>& lines, size_t a, size_t b)
{
    return namesAgainstPeriods(lines[a], lines[b]) && neitherProven(lines, a, b);
}

bool restsOnFirstSends(const std::vector<ReplayLine>& lines, size_t a, size_t b)
{
    if (!sameRunDay(lines[a].version, lines[b].version))
        return false;
    const int proved = compareFilesOfLines(lines, a, b);
    return proved != compareReplayFiles(lines[a], lines[b]) && compareFilesOfLines(lines, a, b, false) != proved;
}

bool restsOnNamesAlone(const std::vector<ReplayLine>& lines, size_t a, size_t b)
{
    return namesAlone(lines[a], lines[b]) && neitherProven(lines, a, b);
}

std::vector<size_t> markSeats(const std::vector<ReplayLine>& lines, const FittingReplay& a, const FittingReplay& b,
                              const std::vector<int>& marks)
{
    std::vector<size_t> seats(marks.size());
    const auto heldIn = [](const FittingReplay& r, size_t line) {
        return line < r.fittingOf.size() && r.fittingOf[line] >= 0
            && r.fittings[size_t(r.fittingOf[line])].last() == line;
    };
    for (size_t k = 0; k < marks.size(); ++k) {
        seats[k] = k;
        if (marks[k] == 0 || k >= a.repeats.size() || k >= b.repeats.size() || a.repeats[k])
            continue;
        if (b.repeats[k]) {
            const size_t held = b.repeatOf[k];
            if (held < marks.size() && marks[held] == 0 && lines[held].live == lines[k].live
                && lines[held].valuesKey == lines[k].valuesKey)
                seats[k] = held;
            continue;
        }
        // The other way round: a found a later copy repeating the line its
        // row held, b parts the copy from it and leaves no row holding the
        // line, but one holding the copy: that row takes the marks.
        if (heldIn(b, k))
            continue;
        for (size_t j : b.order)
            if (j < marks.size() && j < a.repeats.size() && a.repeats[j] && a.repeatOf[j] == k && marks[j] == 0
                && heldIn(b, j))
                seats[k] = j;
    }
    return seats;
}

size_t withdrawalsUnseen(const std::vector<ReplayLine>& lines, const FittingReplay& r)
{
    return size_t(std::count_if(r.fittings.begin(), r.fittings.end(), [&](const ReplayFitting& f) {
        return !f.live && std::all_of(f.lines.begin(), f.lines.end(), [&](size_t k) { return lines[k].live; });
    }));
}

bool sameFittings(const std::vector<ReplayLine>& lines, const FittingReplay& a, const FittingReplay& b,
                  const std::vector<int>& marks, const std::vector<size_t>& seatsInB)
{
    struct End {
        bool live;
        QString values;
        std::vector<std::pair<size_t, int>> marked; // the marked lines it holds
        bool operator<(const End& o) const
        {
            return std::tie(live, values, marked) < std::tie(o.live, o.values, o.marked);
        }
        bool operator==(const End& o) const { return live == o.live && values == o.values && marked == o.marked; }
    };
    const auto ends = [&](const FittingReplay& r, const std::vector<size_t>& seats) {
        std::vector<End> out;
        for (const ReplayFitting& f : r.fittings)
            out.push_back({f.live, lines[f.last()].valuesKey, {}});
        for (size_t k = 0; k < marks.size(); ++k) {
            const size_t at = k < seats.size() ? seats[k] : k;
            if (marks[k] != 0 && at < r.fittingOf.size() && r.fittingOf[at] >= 0)
                out[size_t(r.fittingOf[at])].marked.emplace_back(k, marks[k]);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    return ends(a, {}) == ends(b, seatsInB);
}

int fieldNumber(QStringView text, bool* ok)
{
    // Up to nine digits cannot overflow, and toInt reads them the same.
    if (!text.isEmpty() && text.size() <= 9) {
        int n = 0;
        bool digits = true;
        for (const QChar c : text) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            n = n * 10 + (c.unicode() - u'0');
        }
        if (digits) {
            *ok = true;
            return n;
        }
    }
    return text.toInt(ok);
}

int stampPeriod(QStringView stamp)
{
    const QStringView trimmed = stamp.trimmed();
    const QStringView rest = trimmed.mid(8);
    if (trimmed.size() < 8 || rest.isEmpty())
        return -1;
    bool ok = false;
    const int n = fieldNumber(rest, &ok);
    return ok && n >= 0 ? n : -1;
}

} // namespace exchange
