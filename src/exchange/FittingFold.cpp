// The fold over an elder's lines in the replay's order: which fitting each
// line is a line of. The facts every row obeys (RowFacts) rule fittings out;
// among the fittings they leave, the marks the unit writes on a line (its
// send count, its sent day, what follows it in its file) choose.
#include "exchange/FittingReplay.h"
#include "exchange/RowFacts.h"

#include <algorithm>
#include <map>
#include <optional>

namespace exchange {
namespace {

class Fold {
public:
    Fold(const std::vector<ReplayLine>& lines, qint64 firstAmongUnordered, OtherWay way);
    FittingReplay run();

private:
    void takeEarlierBuildsRow(size_t line);
    void takeLive(size_t line);
    void takeWithdrawal(size_t line);
    bool reviveDoubtful(size_t line);
    bool withdrawsLive(size_t line, int like, bool refit) const;
    bool keepsAfterReset(size_t line, int like) const;
    bool partLaterRow(size_t line);

    int begin(size_t line);
    void join(int f, size_t line);
    void withdraw(int f, size_t line);
    void giveBack();

    bool mayBe(size_t line, int f) const { return mayBeLineOf(lines_[line], rows_[size_t(f)]); }
    const ReplayLine& lastOf(int f) const { return lines_[r_.fittings[size_t(f)].last()]; }
    size_t fileRank(size_t line) const { return rank_.at(replayFileOf(lines_[line])); }
    template <class Pred> int latestOf(size_t line, const Pred& mayBeIt) const;
    int withdrawnLike(size_t line) const;
    int officeWithdrawnAwaiting(size_t line) const;
    int withdrawnAwaiting(size_t line) const;
    int awaitingItsWithdrawal(size_t line) const;
    bool refitLater(size_t line) const;
    bool madeBeforeDoubtful(size_t line) const;
    bool resetSentSince(int withdrawn, int liveFitting) const;

    const std::vector<ReplayLine>& lines_;
    FittingReplay r_;
    std::map<ReplayFile, size_t> rank_;
    int live_ = -1;
    // Per fitting: what its lines show of its row (the facts ask it); the
    // run day of the latest file that carried it, a repeat too; that file's
    // place in the order of files.
    std::vector<RowSeen> rows_;
    std::vector<QString> sentOn_;
    std::vector<size_t> lastAt_;
    // The last withdrawal that took the live fitting though it carried the
    // values of a withdrawn one as well, sent before on a day that fitting
    // went too (a withdrawal sent again can be either), or though it went
    // for the first time with other values than the fitting's (a later
    // fitting's, whose live line never came, can be it), while nothing
    // live has come since.
    struct Doubtful {
        size_t line = 0;
        int fitting = -1;      // the fitting it withdrew
        int like = -1;         // the withdrawn fitting it may repeat (-1: a fitting of its own)
        QString fittingSentOn; // the day the fitting it withdrew went last before it
        QString fittingValues; // that fitting's values before it
    } doubtful_;
    // Everything was sent anew after the files before this place in the
    // order of files, plus one (0: not shown). A live line with the marks
    // sending everything anew leaves is its row's first send since: every
    // file after it that holds a line of the elder holds that row too, so
    // every earlier file of the elder went before.
    size_t sentAnewAt_ = 0;
};

Fold::Fold(const std::vector<ReplayLine>& lines, qint64 firstAmongUnordered, OtherWay way)
    : lines_(lines)
{
    const std::vector<ReplayFile> files = orderReplayFiles(lines, firstAmongUnordered, way, &r_.periodsBrokeCircle);
    for (size_t i = 0; i < files.size(); ++i)
        rank_[files[i]] = i;
    r_.order.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        r_.order[i] = i;
    std::sort(r_.order.begin(), r_.order.end(), [&](size_t a, size_t b) {
        const size_t ra = fileRank(a);
        const size_t rb = fileRank(b);
        return ra != rb ? ra < rb : lines[a].place < lines[b].place;
    });
    r_.fittingOf.assign(lines.size(), -1);
    r_.repeats.assign(lines.size(), false);
    r_.repeatOf.assign(lines.size(), 0);
    r_.rank.assign(lines.size(), 0);
    for (size_t i = 0; i < r_.order.size(); ++i)
        r_.rank[r_.order[i]] = i;
}

FittingReplay Fold::run()
{
    for (size_t line : r_.order) {
        const ReplayLine& l = lines_[line];
        if (l.ownFitting)
            takeEarlierBuildsRow(line);
        else if (l.live)
            takeLive(line);
        else
            takeWithdrawal(line);
    }
    return std::move(r_);
}

int Fold::begin(size_t line)
{
    const ReplayLine& l = lines_[line];
    r_.fittings.push_back({{line}, l.live});
    RowSeen row;
    row.officeWithdrawn = l.ownFitting && l.withdrawnByOffice;
    row.take(l);
    rows_.push_back(row);
    sentOn_.push_back(l.version.left(8));
    lastAt_.push_back(fileRank(line));
    r_.fittingOf[line] = int(r_.fittings.size() - 1);
    return int(r_.fittings.size() - 1);
}

void Fold::join(int f, size_t line)
{
    const ReplayLine& l = lines_[line];
    const ReplayLine& before = lastOf(f);
    const bool repeats = before.live == l.live && before.valuesKey == l.valuesKey;
    rows_[size_t(f)].take(l, repeats);
    sentOn_[size_t(f)] = l.version.left(8);
    lastAt_[size_t(f)] = fileRank(line);
    r_.fittingOf[line] = f;
    if (repeats) {
        r_.repeats[line] = true;
        r_.repeatOf[line] = r_.fittings[size_t(f)].last();
        return;
    }
    r_.fittings[size_t(f)].lines.push_back(line);
}

void Fold::withdraw(int f, size_t line)
{
    join(f, line);
    r_.fittings[size_t(f)].live = false;
}

// The doubtful withdrawal, and the lines since that repeat it, go to the
// withdrawn fitting it may repeat, else to a fitting of their own.
void Fold::giveBack()
{
    r_.fittings[size_t(doubtful_.fitting)].lines.pop_back();
    sentOn_[size_t(doubtful_.fitting)] = doubtful_.fittingSentOn;
    int to = doubtful_.like;
    for (size_t k : r_.order)
        if (k == doubtful_.line
            || (r_.fittingOf[k] == doubtful_.fitting && r_.repeats[k] && r_.repeatOf[k] == doubtful_.line)) {
            r_.repeats[k] = false;
            if (to < 0)
                to = begin(k);
            else
                join(to, k);
        }
    // What the fitting's row shows is what its own lines show.
    RowSeen row;
    row.officeWithdrawn = rows_[size_t(doubtful_.fitting)].officeWithdrawn;
    for (size_t k : r_.order)
        if (r_.fittingOf[k] == doubtful_.fitting)
            row.take(lines_[k], r_.repeats[k]);
    rows_[size_t(doubtful_.fitting)] = row;
}

// Of the fittings a withdrawal may stand for (latest first): the one that
// went last on the day the withdrawal's row was sent before, else the latest.
template <class Pred> int Fold::latestOf(size_t line, const Pred& mayBeIt) const
{
    int latest = -1;
    for (int f = int(r_.fittings.size()) - 1; f >= 0; --f)
        if (mayBeIt(f)) {
            if (!lines_[line].sentBefore.isEmpty() && sentOn_[size_t(f)] == lines_[line].sentBefore)
                return f;
            if (latest < 0)
                latest = f;
        }
    return latest;
}

// A withdrawn fitting whose last line this withdrawal repeats. A row the
// office withdrew counts while the unit holds another live fitting; the live
// fitting itself is withdrawn by the withdrawal, never repeated.
int Fold::withdrawnLike(size_t line) const
{
    return latestOf(line, [&](int f) {
        return f != live_ && (!r_.fittings[size_t(f)].live || lastOf(f).withdrawnByOffice)
            && lastOf(f).valuesKey == lines_[line].valuesKey && mayBe(line, f);
    });
}

// A fitting the office withdrew that the unit's withdrawal has not reached
// yet, not the live one: live at the unit still (an earlier build's row
// beside a later fitting), or an earlier build's row that a re-fit sent for
// the first time ended.
int Fold::officeWithdrawnAwaiting(size_t line) const
{
    return latestOf(line, [&](int f) {
        const ReplayFitting& fitting = r_.fittings[size_t(f)];
        return f != live_ && lastOf(f).withdrawnByOffice && mayBe(line, f)
            && (fitting.live || (fitting.lines.size() == 1 && lastOf(f).ownFitting));
    });
}

// A fitting a later row's first send showed withdrawn, whose withdrawal has
// not come: it may carry values the office never received (a correction,
// then the delete, before the next run).
int Fold::withdrawnAwaiting(size_t line) const
{
    return latestOf(line, [&](int f) {
        return f != live_ && !r_.fittings[size_t(f)].live && lastOf(f).live && !lastOf(f).withdrawnByOffice
            && mayBe(line, f);
    });
}

// A fitting whose withdrawal a line that is no live fitting's may be: one
// the office withdrew, else one a later row's first send showed withdrawn
// (-1: none).
int Fold::awaitingItsWithdrawal(size_t line) const
{
    const int office = officeWithdrawnAwaiting(line);
    return office >= 0 ? office : withdrawnAwaiting(line);
}

// Whether a withdrawal of a row sent before is followed in its file by a
// live line sent for the first time, with no other withdrawal between them:
// the unit writes its rows in the order it made them, so of several
// withdrawals only the last before the new fitting is the live one's.
bool Fold::refitLater(size_t line) const
{
    const ReplayLine& w = lines_[line];
    if (w.arrival == 0 || w.sentBefore.isEmpty() || !w.liveLaterInFile)
        return false;
    const auto between = [&](const ReplayLine& o) {
        return std::any_of(lines_.begin(), lines_.end(), [&](const ReplayLine& m) {
            return m.arrival == w.arrival && !m.live && m.place > w.place && m.place < o.place;
        });
    };
    return std::any_of(lines_.begin(), lines_.end(), [&](const ReplayLine& o) {
        return o.arrival == w.arrival && o.live && o.place > w.place && o.sentBefore.isEmpty() && !o.sameRowSentAgain
            && !between(o);
    });
}

// Whether the withdrawn fitting took its withdrawal sent again (after
// everything was sent anew, a day sent again, a kept copy) later than the
// last line of the live fitting that shows its row changed since everything
// was last sent anew (where none shows it, at any place).
bool Fold::resetSentSince(int withdrawn, int liveFitting) const
{
    std::optional<size_t> changed;
    for (size_t k = 0; k < lines_.size(); ++k)
        if (r_.fittingOf[k] == liveFitting && lines_[k].live && lines_[k].changedSinceReset
            && !lines_[k].sameRowSentAgain && (!changed || r_.rank[k] > *changed))
            changed = r_.rank[k];
    for (size_t k = 0; k < lines_.size(); ++k)
        if (r_.fittingOf[k] == withdrawn && !lines_[k].live && (!changed || r_.rank[k] > *changed)
            && (lines_[k].sameRowSentAgain || lines_[k].send == ReplayLine::Send::AfterReset
                || lines_[k].send == ReplayLine::Send::Again))
            return true;
    return false;
}

void Fold::takeEarlierBuildsRow(size_t line)
{
    const int f = begin(line);
    if (lines_[line].live)
        live_ = f;
    doubtful_ = {};
}

// A live line of a row sent before, on the day the fitting the doubtful
// withdrawal took went last, or the same unit row sent again as a line of
// that fitting, with its values, while nothing is live: that row was never
// deleted, so the fitting is live still and the withdrawal was the
// withdrawn fitting's, sent again.
bool Fold::reviveDoubtful(size_t line)
{
    const ReplayLine& l = lines_[line];
    if (live_ >= 0 || doubtful_.fitting < 0 || doubtful_.like < 0)
        return false;
    const bool sentThatDay = !l.sentBefore.isEmpty() && l.sentBefore == doubtful_.fittingSentOn;
    const bool copyOfTaken = l.copyOf >= 0 && size_t(l.copyOf) < lines_.size()
        && r_.fittingOf[size_t(l.copyOf)] == doubtful_.fitting;
    if (!sentThatDay && !copyOfTaken)
        return false;
    const std::vector<size_t>& took = r_.fittings[size_t(doubtful_.fitting)].lines;
    const bool tookLast = took.size() >= 2 && took.back() == doubtful_.line;
    if (!tookLast || !lines_[took[took.size() - 2]].live || lines_[took[took.size() - 2]].valuesKey != l.valuesKey)
        return false;
    giveBack();
    r_.fittings[size_t(doubtful_.fitting)].live = true;
    live_ = doubtful_.fitting;
    return true;
}

// A live line corrects the live fitting, or starts one when none is live or
// the facts rule the live one out: the unit holds one live fitting, so it
// had withdrawn that one by then, its withdrawal perhaps still on its way.
void Fold::takeLive(size_t line)
{
    reviveDoubtful(line);
    if (lines_[line].sentAnew)
        sentAnewAt_ = std::max(sentAnewAt_, fileRank(line) + 1);
    if (live_ >= 0 && mayBe(line, live_)) {
        join(live_, line);
    } else {
        if (live_ >= 0)
            r_.fittings[size_t(live_)].live = false;
        live_ = begin(line);
    }
    doubtful_ = {};
}

// Whether the file of a withdrawal that nothing live is left for carries,
// after it, a copy of the doubtful withdrawal that went for the first time
// with other values than the fitting it took: a file carries rows in the
// order they were made, so this one's row was made first, and is that
// fitting's. The doubtful one is then a later fitting's, whose live line
// never came.
bool Fold::madeBeforeDoubtful(size_t line) const
{
    const ReplayLine& w = lines_[line];
    if (doubtful_.fitting < 0 || doubtful_.like >= 0 || w.arrival == 0)
        return false;
    const ReplayLine& d = lines_[doubtful_.line];
    return std::any_of(lines_.begin(), lines_.end(), [&](const ReplayLine& c) {
        return c.arrival == w.arrival && !c.live && c.place > w.place && c.valuesKey == d.valuesKey
            && c.deletedOn == d.deletedOn;
    });
}

// Where the facts leave both the live fitting and a withdrawn one that
// carries the withdrawal's values, whether the withdrawal is the live
// fitting's: the marks its row wrote on it choose.
bool Fold::withdrawsLive(size_t line, int like, bool refit) const
{
    const ReplayLine& l = lines_[line];
    // It carries the live fitting's values and nothing of the elder stands
    // after it in its file: the live fitting's, unless the day its row went
    // before is the withdrawn fitting's and not the live one's.
    bool ofLive = lastOf(live_).valuesKey == l.valuesKey && !l.liveLaterInFile;
    if (ofLive && like >= 0 && !l.sentBefore.isEmpty() && l.sentBefore != sentOn_[size_t(live_)]
        && (l.sameRowSentAgain || l.sentBefore == sentOn_[size_t(like)]))
        ofLive = false;
    // A row sent before, withdrawn in the file that sends a new fitting for
    // the first time after it: a re-fit, the live fitting's.
    if (refit)
        ofLive = true;
    if (like < 0)
        return ofLive;
    // Its send count says it went before: it repeats the withdrawn fitting.
    const bool sendKnown = l.arrival != 0 && !l.sameRowSentAgain;
    if (sendKnown && l.send == ReplayLine::Send::Again)
        ofLive = false;
    if (keepsAfterReset(line, like))
        ofLive = false;
    // It goes for the first time, alone in its file: the live fitting's,
    // unless it carries the values of a fitting a later row's first send
    // ended, whose withdrawal has not come, and not the live one's: that
    // fitting's withdrawal goes for the first time too.
    const bool awaitsIt = lastOf(like).live && !r_.fittings[size_t(like)].live && lastOf(like).valuesKey == l.valuesKey
        && lastOf(live_).valuesKey != l.valuesKey;
    if (sendKnown && l.send == ReplayLine::Send::First && !l.liveLaterInFile && !awaitsIt)
        ofLive = true;
    // The unit's first run after everything was sent anew sends each
    // withdrawal it had sent once more: one with those marks that carries
    // the values of a fitting withdrawn before that, of which no copy has
    // come since, is that copy. Had the live fitting been deleted too, the
    // run would carry a second withdrawal.
    if (ofLive && !refit && l.sentAnew && !lastOf(like).live && lastAt_[size_t(like)] + 1 < sentAnewAt_)
        ofLive = false;
    return ofLive;
}

// One that went after everything was sent anew, not sent since: had it been
// the live fitting's, that reset came after the live fitting's last change,
// so after the withdrawn fitting with its values was deleted, and the first
// run after the reset sent that withdrawal again the same way. Where the
// withdrawn fitting took no such line after a line that shows the live
// fitting changed since a reset, this is that line. A kept copy keeps no
// count of its own, but the marks of everything sent anew on it say the
// same. Only a withdrawn fitting that began with its live line is asked:
// one that began with a withdrawal may be the live fitting placed by a
// guess, and an earlier build's row keeps no line to show whether its
// withdrawal came again.
bool Fold::keepsAfterReset(size_t line, int like) const
{
    const ReplayLine& l = lines_[line];
    const bool sendKnown = l.arrival != 0 && !l.sameRowSentAgain;
    const bool afterReset = lines_[r_.fittings[size_t(like)].lines.front()].live
        && (sendKnown ? l.send == ReplayLine::Send::AfterReset : l.sameRowSentAgain && l.sentAnew);
    return afterReset && !r_.fittings[size_t(like)].live && !resetSentSince(like, live_);
}

// A withdrawal withdraws the live fitting. A unit's file also carries
// fittings it withdrew earlier (everything sent anew, a day sent again): a
// withdrawal that repeats a withdrawn fitting is that fitting's, where the
// facts and its marks say so.
void Fold::takeWithdrawal(size_t line)
{
    const ReplayLine& l = lines_[line];
    const bool liveMayBe = live_ >= 0 && mayBe(line, live_);
    const int like = withdrawnLike(line);
    const bool refit = liveMayBe && refitLater(line);
    const bool ofLive = liveMayBe && withdrawsLive(line, like, refit);
    if (like >= 0 && !ofLive) {
        withdraw(like, line);
        return;
    }
    // One that stands for an earlier fitting (sent again, or before a later
    // fitting in its file) and repeats none: the unit's withdrawal of a
    // fitting the office withdrew, with the values the unit gave it since,
    // else of one a later row's first send showed withdrawn.
    if (!ofLive && l.liveLaterInFile) {
        const int waiting = awaitingItsWithdrawal(line);
        if (waiting >= 0) {
            withdraw(waiting, line);
            return;
        }
    }
    if (liveMayBe) {
        const QString wentBefore = sentOn_[size_t(live_)];
        const QString valuesBefore = lastOf(live_).valuesKey;
        const bool corrects = valuesBefore != l.valuesKey;
        withdraw(live_, line);
        if (like >= 0 && r_.fittings[size_t(live_)].last() == line && l.send != ReplayLine::Send::First
            && (l.sentBefore.isEmpty() || l.sentBefore == sentOn_[size_t(like)]))
            doubtful_ = {line, live_, like, wentBefore, valuesBefore};
        // One that goes for the first time with other values than the
        // fitting's may be a later fitting's whose live line never came.
        if (like < 0 && corrects && l.arrival != 0 && !l.sameRowSentAgain && l.send == ReplayLine::Send::First)
            doubtful_ = {line, live_, -1, wentBefore, valuesBefore};
        live_ = -1;
        return;
    }
    // The live fitting is no row of this line: a fitting the office
    // withdrew, or one a later row showed withdrawn, whose withdrawal this is.
    const int awaiting = awaitingItsWithdrawal(line);
    if (awaiting >= 0) {
        withdraw(awaiting, line);
        return;
    }
    // Every withdrawal a unit sends is of a row it sent before. One with
    // nothing live to withdraw, that carries the day the fitting the
    // doubtful withdrawal took went last, is that fitting's (its values
    // corrected before it was deleted): the doubtful one was the withdrawn
    // fitting's, sent again. So is one whose file carries a copy of the
    // doubtful one after it, or one that carries the fitting's own values
    // where the doubtful one went for the first time with others: that one
    // needs no correction the office never received, and the doubtful one
    // is a fitting of its own.
    const bool sentAgainShown =
        doubtful_.like >= 0 && !l.sentBefore.isEmpty() && l.sentBefore == doubtful_.fittingSentOn;
    const bool ownValuesShown = doubtful_.like < 0 && l.valuesKey == doubtful_.fittingValues;
    if (live_ < 0 && doubtful_.fitting >= 0 && (sentAgainShown || ownValuesShown || madeBeforeDoubtful(line))) {
        giveBack();
        join(doubtful_.fitting, line);
        doubtful_ = {};
        return;
    }
    if (partLaterRow(line))
        return;
    // The live line of this fitting never came, or comes later.
    begin(line);
}

// A withdrawal whose row was deleted before a run that carried the live
// fitting live: from that line on the fitting is a later row's, first sent
// in a file the office never got (that line says its row went before).
// The lines before it are the withdrawn row's, where the facts let them be.
bool Fold::partLaterRow(size_t line)
{
    const QString deleted = deletedDayOf(lines_[line]);
    if (live_ < 0 || deleted.isEmpty())
        return false;
    std::vector<size_t> taken;
    for (size_t k : r_.order)
        if (r_.fittingOf[k] == live_)
            taken.push_back(k);
    const auto later = std::find_if(taken.begin(), taken.end(), [&](size_t k) {
        return lines_[k].live && !lines_[k].firstSend && !lines_[k].ownFitting
            && runDayOf(lines_[k]) > QStringView(deleted);
    });
    if (later == taken.begin() || later == taken.end())
        return false;
    RowSeen before;
    before.officeWithdrawn = rows_[size_t(live_)].officeWithdrawn;
    for (auto k = taken.begin(); k != later; ++k)
        before.take(lines_[*k], r_.repeats[*k]);
    if (!mayBeLineOf(lines_[line], before))
        return false;
    const int withdrawn = live_;
    std::vector<size_t>& kept = r_.fittings[size_t(withdrawn)].lines;
    const size_t from = r_.rank[*later];
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](size_t k) { return r_.rank[k] >= from; }), kept.end());
    rows_[size_t(withdrawn)] = before;
    sentOn_[size_t(withdrawn)] = lines_[*std::prev(later)].version.left(8);
    lastAt_[size_t(withdrawn)] = fileRank(*std::prev(later));
    r_.repeats[*later] = false;
    live_ = begin(*later);
    for (auto k = std::next(later); k != taken.end(); ++k) {
        r_.repeats[*k] = false;
        join(live_, *k);
    }
    withdraw(withdrawn, line);
    doubtful_ = {};
    return true;
}

} // namespace

FittingReplay replayFittings(const std::vector<ReplayLine>& lines, qint64 firstAmongUnordered, OtherWay way)
{
    return Fold(lines, firstAmongUnordered, way).run();
}

} // namespace exchange
