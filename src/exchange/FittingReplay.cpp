#include "exchange/FittingReplay.h"

#include "exchange/ImportFileName.h"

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
struct FileKey {
    qint64 arrival;
    qint64 place;
    bool operator<(const FileKey& o) const { return arrival != o.arrival ? arrival < o.arrival : place < o.place; }
    bool operator!=(const FileKey& o) const { return arrival != o.arrival || place != o.place; }
};

FileKey fileOf(const ReplayLine& l)
{
    return {l.arrival, l.arrival == 0 ? l.place : 0};
}

// The files in order: each step takes, of the files no remaining file must
// precede, the one that arrived first (firstAmongUnordered before all).
std::vector<FileKey> orderFiles(const std::vector<ReplayLine>& lines, qint64 firstAmongUnordered)
{
    std::map<FileKey, size_t> first; // a line of each file
    for (size_t i = 0; i < lines.size(); ++i)
        first.emplace(fileOf(lines[i]), i);
    std::vector<std::pair<FileKey, size_t>> files(first.begin(), first.end());
    const size_t n = files.size();
    std::vector<std::vector<int>> cmp(n, std::vector<int>(n, 0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const int c = compareReplayFiles(lines[files[i].second], lines[files[j].second]);
            cmp[i][j] = c;
            cmp[j][i] = -c;
        }
    // The file placed first is also placed before a file that only the
    // names put ahead of it against the periods: that order is no proof.
    if (firstAmongUnordered != 0)
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j)
                if (files[i].first.arrival == firstAmongUnordered && cmp[i][j] > 0
                    && namesAgainstPeriods(lines[files[i].second], lines[files[j].second])) {
                    cmp[i][j] = 0;
                    cmp[j][i] = 0;
                }
    const auto before = [&](size_t i, size_t j) {
        const bool iFirst = files[i].first.arrival == firstAmongUnordered && firstAmongUnordered != 0;
        const bool jFirst = files[j].first.arrival == firstAmongUnordered && firstAmongUnordered != 0;
        if (iFirst != jFirst)
            return iFirst;
        return files[i].first < files[j].first;
    };
    // Of the files left that no file outside their circle must precede,
    // the one of the earliest run day and the lowest period; arrival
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
        size_t best = n;
        for (size_t i = 0; i < n; ++i) {
            if (done[i] || !inFirstCircle(i))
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
                if (a.period < b.period)
                    best = i;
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
        // periods that order the day's name as written): the periods the
        // unit numbered its runs with break the circle, arrival only where
        // they tell nothing, so the order never hangs on arrival where the
        // files carry one.
        if (pick == n)
            pick = circleBreak(done, fallback);
        done[pick] = true;
        out.push_back(files[pick].first);
    }
    return out;
}

} // namespace

bool namesAgainstPeriods(const ReplayLine& a, const ReplayLine& b)
{
    if (a.ownFitting || b.ownFitting || a.period < 0 || b.period < 0 || a.period == b.period
        || !sameRunDay(a.version, b.version))
        return false;
    const int byVersion = compareFittingVersions(a.version, b.version);
    return std::abs(byVersion) == 2 && sign(byVersion) != sign(a.period - b.period);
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
        return sign(a.period - b.period);
    return 0;
}

FittingReplay replayFittings(const std::vector<ReplayLine>& lines, qint64 firstAmongUnordered)
{
    FittingReplay r;
    const std::vector<FileKey> files = orderFiles(lines, firstAmongUnordered);
    std::map<FileKey, size_t> rank;
    for (size_t i = 0; i < files.size(); ++i)
        rank[files[i]] = i;
    r.order.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        r.order[i] = i;
    std::sort(r.order.begin(), r.order.end(), [&](size_t a, size_t b) {
        const size_t ra = rank[fileOf(lines[a])];
        const size_t rb = rank[fileOf(lines[b])];
        return ra != rb ? ra < rb : lines[a].place < lines[b].place;
    });
    r.fittingOf.assign(lines.size(), -1);
    r.repeats.assign(lines.size(), false);
    r.repeatOf.assign(lines.size(), 0);
    r.rank.assign(lines.size(), 0);
    for (size_t i = 0; i < r.order.size(); ++i)
        r.rank[r.order[i]] = i;
    int live = -1;
    const auto lastOf = [&](int f) -> const ReplayLine& { return lines[r.fittings[size_t(f)].last()]; };
    // Per fitting: the run day of the latest file that carried it, a
    // repeat too. A unit's run marks its rows sent that day, so a later line
    // of the fitting's row carries that day as the day it was sent before.
    std::vector<QString> sentOn;
    // Per fitting: the file that carried it last. A unit's file carries
    // each of its rows once, so no two lines of one file are one fitting's.
    std::vector<FileKey> lastFile;
    // Per fitting: the place in the order of files of the latest line it
    // took, a repeat too.
    std::vector<size_t> lastAt;
    // Per fitting: the latest day its lines say its row was sent before. A
    // unit's send marks its row with the run's day (a day sent again with
    // the day it sends again), never an earlier one, so every later line of
    // the row says that day or a later one.
    std::vector<QString> sentSince;
    const auto fileRank = [&](size_t line) { return rank[fileOf(lines[line])]; };
    const auto join = [&](int f, size_t line) {
        sentSince[size_t(f)] = std::max(sentSince[size_t(f)], lines[line].sentBefore);
        sentOn[size_t(f)] = lines[line].version.left(8);
        lastFile[size_t(f)] = fileOf(lines[line]);
        lastAt[size_t(f)] = fileRank(line);
        r.fittingOf[line] = f;
        const ReplayLine& before = lastOf(f);
        if (before.live == lines[line].live && before.valuesKey == lines[line].valuesKey) {
            r.repeats[line] = true;
            r.repeatOf[line] = r.fittings[size_t(f)].last();
            return;
        }
        r.fittings[size_t(f)].lines.push_back(line);
    };
    const auto begin = [&](size_t line) {
        r.fittings.push_back({{line}, lines[line].live});
        sentSince.push_back(lines[line].sentBefore);
        sentOn.push_back(lines[line].version.left(8));
        lastFile.push_back(fileOf(lines[line]));
        lastAt.push_back(fileRank(line));
        r.fittingOf[line] = int(r.fittings.size() - 1);
        return int(r.fittings.size() - 1);
    };
    // Whether a withdrawal of a row sent before is followed in its file by
    // a live line sent for the first time, with no other withdrawal between
    // them: the unit writes its rows in the order it made them, so of
    // several withdrawals only the last before the new fitting is the
    // live one's.
    const auto refitLater = [&](size_t line) {
        const ReplayLine& w = lines[line];
        if (w.arrival == 0 || w.sentBefore.isEmpty() || !w.liveLaterInFile)
            return false;
        const auto between = [&](const ReplayLine& o) {
            return std::any_of(lines.begin(), lines.end(), [&](const ReplayLine& m) {
                return m.arrival == w.arrival && !m.live && m.place > w.place && m.place < o.place;
            });
        };
        return std::any_of(lines.begin(), lines.end(), [&](const ReplayLine& o) {
            return o.arrival == w.arrival && o.live && o.place > w.place && o.sentBefore.isEmpty() && !o.sameRowSentAgain
                && !between(o);
        });
    };
    // Whether a withdrawal the fitting took says its row was deleted on
    // another day than the line says.
    const auto deletedOtherDay = [&](int f, size_t line) {
        const QString& day = lines[line].deletedOn;
        for (size_t k = 0; k < lines.size() && !day.isEmpty(); ++k)
            if (r.fittingOf[k] == f && !lines[k].live && !lines[k].deletedOn.isEmpty() && lines[k].deletedOn != day)
                return true;
        return false;
    };
    // Of the fittings a withdrawal may stand for (latest first): the one
    // that went last on the day the withdrawal's row was sent before, else
    // the latest.
    const auto latestOf = [&](size_t line, const auto& mayBe) {
        int latest = -1;
        for (int f = int(r.fittings.size()) - 1; f >= 0; --f)
            if (mayBe(f)) {
                if (!lines[line].sentBefore.isEmpty() && sentOn[size_t(f)] == lines[line].sentBefore)
                    return f;
                if (latest < 0)
                    latest = f;
            }
        return latest;
    };
    // A withdrawn fitting whose last line this withdrawal repeats, that no
    // earlier line of the withdrawal's file took and none of whose
    // withdrawals was of a row deleted another day. A row the office
    // withdrew counts while the unit holds another live fitting; the live
    // fitting itself is withdrawn by the withdrawal, never repeated.
    const auto withdrawnLike = [&](size_t line) {
        const FileKey file = fileOf(lines[line]);
        return latestOf(line, [&](int f) {
            return f != live && (!r.fittings[size_t(f)].live || lastOf(f).withdrawnByOffice)
                && lastOf(f).valuesKey == lines[line].valuesKey
                && (lines[line].arrival == 0 || lastFile[size_t(f)] != file) && !deletedOtherDay(f, line);
        });
    };
    // Whether the withdrawn fitting took its withdrawal sent again (after
    // everything was sent anew, a day sent again, a kept copy) later than
    // the last line of the live fitting that shows its row changed since
    // everything was last sent anew (where none shows it, at any place).
    const auto resetSentSince = [&](int withdrawn, int liveFitting) {
        std::optional<size_t> changed;
        for (size_t k = 0; k < lines.size(); ++k)
            if (r.fittingOf[k] == liveFitting && lines[k].live && lines[k].changedSinceReset && !lines[k].sameRowSentAgain
                && (!changed || r.rank[k] > *changed))
                changed = r.rank[k];
        for (size_t k = 0; k < lines.size(); ++k)
            if (r.fittingOf[k] == withdrawn && !lines[k].live && (!changed || r.rank[k] > *changed)
                && (lines[k].sameRowSentAgain || lines[k].send == ReplayLine::Send::AfterReset
                    || lines[k].send == ReplayLine::Send::Again))
                return true;
        return false;
    };
    // A line sent for the first time is no line of a row an earlier build
    // stored from an earlier day's file and the office withdrew: the unit's
    // withdrawal of that row may have come before lines were kept.
    const auto firstSendBeside = [&](int f, size_t line) {
        const ReplayLine& held = lastOf(f);
        const ReplayLine& l = lines[line];
        return l.arrival != 0 && l.sentBefore.isEmpty() && held.ownFitting && held.withdrawnByOffice
            && compareReplayFiles(held, l) < 0;
    };
    // A fitting the office withdrew that the unit's withdrawal has not
    // reached yet, not the live one, that no earlier line of the
    // withdrawal's file took: live at the unit still (an earlier build's
    // row beside a later fitting), or an earlier build's row that a re-fit
    // sent for the first time ended.
    const auto officeWithdrawnAwaiting = [&](size_t line) {
        const FileKey file = fileOf(lines[line]);
        return latestOf(line, [&](int f) {
            const auto& fitting = r.fittings[size_t(f)];
            return f != live && lastOf(f).withdrawnByOffice && lastFile[size_t(f)] != file
                && (fitting.live || (fitting.lines.size() == 1 && lastOf(f).ownFitting));
        });
    };
    // The last withdrawal that took the live fitting though it carried the
    // values of a withdrawn one as well, sent before on a day that fitting
    // went too (a withdrawal sent again can be either), while nothing live
    // has come since.
    struct Doubtful {
        size_t line = 0;
        int fitting = -1; // the fitting it withdrew
        int like = -1;    // the withdrawn fitting it may repeat
        QString fittingSentOn; // the day the fitting it withdrew went last before it
    } doubtful;
    // The doubtful withdrawal, and the lines since that repeat it, go to
    // the withdrawn fitting it may repeat.
    const auto giveBack = [&] {
        r.fittings[size_t(doubtful.fitting)].lines.pop_back();
        for (size_t k : r.order)
            if (k == doubtful.line
                || (r.fittingOf[k] == doubtful.fitting && r.repeats[k] && r.repeatOf[k] == doubtful.line)) {
                r.repeats[k] = false;
                join(doubtful.like, k);
            }
    };
    // Everything was sent anew after the files before this place in the
    // order of files, plus one (0: not shown). A live line with the marks
    // sending everything anew leaves is its row's first send since: every
    // file after it that holds a line of the elder holds that row too (a
    // run sends every row whose count went back, a day sent again the live
    // ones of the day), so every earlier file of the elder went before.
    size_t sentAnewAt = 0;
    for (size_t line : r.order) {
        const ReplayLine& l = lines[line];
        if (l.ownFitting) {
            const int f = begin(line);
            if (l.live)
                live = f;
            doubtful = {};
            continue;
        }
        if (l.live) {
            // A live line of a row sent before, on the day the fitting the
            // doubtful withdrawal took went last, or the same unit row sent
            // again as a line of that fitting, with its values, while
            // nothing is live: that row was never deleted, so the fitting
            // is live still and the withdrawal was the withdrawn fitting's,
            // sent again.
            const bool sentThatDay = !l.sentBefore.isEmpty() && l.sentBefore == doubtful.fittingSentOn;
            const bool copyOfTaken = doubtful.fitting >= 0 && l.copyOf >= 0 && size_t(l.copyOf) < lines.size()
                && r.fittingOf[size_t(l.copyOf)] == doubtful.fitting;
            if (live < 0 && doubtful.fitting >= 0 && (sentThatDay || copyOfTaken)) {
                const std::vector<size_t>& took = r.fittings[size_t(doubtful.fitting)].lines;
                const bool tookLast = took.size() >= 2 && took.back() == doubtful.line;
                if (tookLast && lines[took[took.size() - 2]].live
                    && lines[took[took.size() - 2]].valuesKey == l.valuesKey) {
                    giveBack();
                    r.fittings[size_t(doubtful.fitting)].live = true;
                    live = doubtful.fitting;
                }
            }
            // A row the office withdrew, of an earlier build that kept no
            // lines, stands live as the unit may hold it; a row sent for the
            // first time is a fitting the unit made after it, never its
            // correction: the unit withdrew it, as it holds one live fitting.
            const bool refit = live >= 0 && l.firstSend && lines[r.fittings[size_t(live)].lines.front()].withdrawnByOffice;
            if (refit)
                r.fittings[size_t(live)].live = false;
            if (l.sentAnew)
                sentAnewAt = std::max(sentAnewAt, fileRank(line) + 1);
            if (live >= 0 && !refit && !firstSendBeside(live, line))
                join(live, line);
            else
                live = begin(line);
            doubtful = {};
            continue;
        }
        // A withdrawal withdraws the live fitting. A unit's file also
        // carries fittings it withdrew earlier (everything sent anew, a day
        // sent again): a withdrawal that repeats a withdrawn fitting is that
        // fitting's, unless it carries the live fitting's own values and no
        // other fitting stands live after it in its file.
        int like = withdrawnLike(line);
        bool ofLive = live >= 0 && lastOf(live).valuesKey == l.valuesKey && !l.liveLaterInFile;
        // Both carry its values: the day its row was sent before tells
        // which fitting's it is, where the two went last on other days.
        if (ofLive && like >= 0 && !l.sentBefore.isEmpty() && l.sentBefore != sentOn[size_t(live)]
            && (l.sameRowSentAgain || l.sentBefore == sentOn[size_t(like)]))
            ofLive = false;
        // A row sent before, withdrawn in the file that sends a new fitting
        // for the first time after it: a re-fit, the live fitting's.
        const bool refit = refitLater(line);
        if (live >= 0 && refit)
            ofLive = true;
        // A withdrawal sent again repeats the withdrawn fitting that carries
        // its values; one sent for the first time, alone in its file,
        // withdraws the live fitting, whatever values it carries.
        const bool sendKnown = l.arrival != 0 && !l.sameRowSentAgain;
        if (like >= 0 && sendKnown && l.send == ReplayLine::Send::Again)
            ofLive = false;
        // One that went after everything was sent anew, not sent since: had
        // it been the live fitting's, that reset came after the live
        // fitting's last change, so after the withdrawn fitting with its
        // values was deleted, and the first run after the reset sent that
        // withdrawal again the same way. Where the withdrawn fitting took no
        // such line after a line that shows the live fitting changed since
        // a reset, this is that line.
        // A kept copy of an earlier build's lines keeps no count of its own,
        // but the marks sending everything anew leaves on it say the same.
        // Only a withdrawn fitting that began with its live line is asked:
        // one that began with a withdrawal may be the live fitting placed
        // by a guess, and an earlier build's row keeps no line to show
        // whether its withdrawal came again.
        const bool afterReset = like >= 0 && lines[r.fittings[size_t(like)].lines.front()].live
            && (sendKnown ? l.send == ReplayLine::Send::AfterReset : l.sameRowSentAgain && l.sentAnew);
        if (like >= 0 && live >= 0 && afterReset && !r.fittings[size_t(like)].live && !resetSentSince(like, live))
            ofLive = false;
        if (like >= 0 && live >= 0 && sendKnown && l.send == ReplayLine::Send::First && !l.liveLaterInFile)
            ofLive = true;
        // The unit's first run after everything was sent anew sends each
        // withdrawal it had sent once more: one with those marks that
        // carries the values of a fitting withdrawn before that, of which no
        // copy has come since, is that copy. Had the live fitting been
        // deleted too, the run would carry a second withdrawal.
        if (like >= 0 && ofLive && !refit && l.sentAnew && !lastOf(like).live && lastAt[size_t(like)] + 1 < sentAnewAt)
            ofLive = false;
        // A withdrawal whose row was sent before on a day earlier than
        // the live fitting's row was sent is another row's: the withdrawn
        // fitting's with its values, sent again.
        if (like >= 0 && ofLive && !l.sentBefore.isEmpty() && l.sentBefore < sentSince[size_t(live)])
            ofLive = false;
        if (like >= 0 && !ofLive) {
            join(like, line);
            r.fittings[size_t(like)].live = false;
            continue;
        }
        // One that stands for an earlier fitting (sent again, or before a
        // later fitting in its file) and repeats none: the unit's
        // withdrawal of a fitting the office withdrew, with the values the
        // unit gave it since.
        if (!ofLive && l.liveLaterInFile) {
            const int waiting = officeWithdrawnAwaiting(line);
            if (waiting >= 0) {
                join(waiting, line);
                r.fittings[size_t(waiting)].live = false;
                continue;
            }
        }
        if (live >= 0) {
            const QString wentBefore = sentOn[size_t(live)];
            join(live, line);
            r.fittings[size_t(live)].live = false;
            if (like >= 0 && r.fittings[size_t(live)].last() == line && l.send != ReplayLine::Send::First
                && (l.sentBefore.isEmpty() || l.sentBefore == sentOn[size_t(like)]))
                doubtful = {line, live, like, wentBefore};
            live = -1;
            continue;
        }
        // Every withdrawal a unit sends is of a row it sent before. One with
        // nothing live to withdraw, that carries the day the fitting the
        // doubtful withdrawal took went last, is that fitting's (its values
        // corrected before it was deleted): the doubtful one was the
        // withdrawn fitting's, sent again.
        if (doubtful.fitting >= 0 && !l.sentBefore.isEmpty() && l.sentBefore == doubtful.fittingSentOn) {
            giveBack();
            join(doubtful.fitting, line);
            doubtful = {};
            continue;
        }
        // The live line of this fitting never came, or comes later.
        begin(line);
    }
    return r;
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
