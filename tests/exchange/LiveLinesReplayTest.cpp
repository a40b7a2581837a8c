// The replay of an elder whose lines are all live: it must be the full
// replay's, line for line, and it must leave every other elder to the full
// replay.
#include "exchange/LiveLinesReplay.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

// A unit file's version: a day of December 2026, its set-aside place
// (0: the day's name as written).
QString version(int day, int setAside = 0)
{
    const QString place = setAside == 0 ? QStringLiteral("9999") : QStringLiteral("%1").arg(setAside, 4, 10, QLatin1Char('0'));
    return QStringLiteral("202612%1-0000-%2-5f3a9c01").arg(day, 2, 10, QLatin1Char('0')).arg(place);
}

ReplayLine live(const char* key, qint64 arrival, const QString& v, int period = -1, qint64 place = 1)
{
    ReplayLine l;
    l.arrival = arrival;
    l.place = place;
    l.version = v;
    l.period = period;
    l.live = true;
    l.valuesKey = QLatin1String(key);
    return l;
}

ReplayLine withdrawal(ReplayLine l)
{
    l.live = false;
    return l;
}

ReplayLine sentAgainCopy(ReplayLine l)
{
    l.sameRowSentAgain = true;
    return l;
}

ReplayLine storedRow(ReplayLine l)
{
    l.arrival = 0;
    l.ownFitting = true;
    return l;
}

void expectSameReplay(const FittingReplay& full, const FittingReplay& live)
{
    EXPECT_EQ(live.order, full.order);
    EXPECT_EQ(live.rank, full.rank);
    EXPECT_EQ(live.fittingOf, full.fittingOf);
    EXPECT_EQ(live.repeats, full.repeats);
    ASSERT_EQ(live.fittings.size(), full.fittings.size());
    for (size_t f = 0; f < full.fittings.size(); ++f) {
        EXPECT_EQ(live.fittings[f].lines, full.fittings[f].lines) << "fitting " << f;
        EXPECT_EQ(live.fittings[f].live, full.fittings[f].live) << "fitting " << f;
    }
    for (size_t k = 0; k < full.repeats.size(); ++k) {
        if (full.repeats[k]) {
            EXPECT_EQ(live.repeatOf[k], full.repeatOf[k]) << "line " << k;
        }
    }
}

} // namespace

// Lines all live whose files their versions or periods order: the same
// order, fitting and repeats as the full replay, whatever order they came in.
TEST(LiveLinesReplay, IsTheFullReplayWhereTheFilesAreOrdered)
{
    const struct {
        const char* what;
        std::vector<ReplayLine> lines;
    } cases[] = {
        {"one line", {live("a", 1, version(3))}},
        {"a correction the next day", {live("a", 1, version(3)), live("b", 2, version(4))}},
        {"the later day's file came first", {live("b", 1, version(4)), live("a", 2, version(3))}},
        {"the same values again", {live("a", 1, version(3)), live("a", 2, version(4))}},
        {"back to earlier values", {live("a", 1, version(3)), live("b", 2, version(4)), live("a", 3, version(5))}},
        {"set-aside files of one name", {live("b", 1, version(3, 2)), live("a", 2, version(3, 1))}},
        {"the day's name after its first set-aside file", {live("b", 1, version(3)), live("a", 2, version(3, 1))}},
        {"one day's files told apart by their periods",
         {live("b", 1, version(3), 7), live("a", 2, version(3), 6), live("b", 3, version(4))}},
        {"a repeat kept as its line's later copy",
         {live("a", 1, version(3)), sentAgainCopy(live("a", 2, version(4))), live("c", 3, version(5))}},
        {"three corrections out of order",
         {live("c", 1, version(9)), live("a", 2, version(3)), live("b", 3, version(6)), live("b", 4, version(7))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<FittingReplay> fast = replayLiveLines(c.lines);
        ASSERT_TRUE(fast.has_value());
        expectSameReplay(replayFittings(c.lines), *fast);
    }
}

// A withdrawal, a row an earlier build stored, or two files nothing but
// arrival orders: the full replay's rules decide, never the short way.
TEST(LiveLinesReplay, LeavesEveryOtherElderToTheFullReplay)
{
    const struct {
        const char* what;
        std::vector<ReplayLine> lines;
    } cases[] = {
        {"no lines", {}},
        {"a withdrawal", {live("a", 1, version(3)), withdrawal(live("a", 2, version(4)))}},
        {"a row an earlier build stored", {storedRow(live("a", 1, version(2))), live("b", 2, version(4))}},
        {"two files of one day without periods", {live("a", 1, version(3)), live("b", 2, version(3))}},
        {"two files of one day of one period", {live("a", 1, version(3), 5), live("b", 2, version(3), 5)}},
        {"two lines at one place of one file", {live("a", 1, version(3), -1, 4), live("b", 1, version(3), -1, 4)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(replayLiveLines(c.lines).has_value());
    }
}

// The import replays elder after elder into one replay: whatever the
// elder before left in it (more lines, several fittings, a withdrawal), it
// ends as the full replay of the elder at hand.
TEST(LiveLinesReplay, AReplayReusedFromElderToElderHoldsOnlyTheElderAtHand)
{
    const std::vector<ReplayLine> manyFittings{live("a", 1, version(3)), withdrawal(live("a", 2, version(4))),
                                               live("b", 3, version(5)), withdrawal(live("b", 4, version(6))),
                                               live("c", 5, version(7))};
    const struct {
        const char* what;
        std::vector<ReplayLine> lines;
    } elders[] = {
        {"three corrections out of order",
         {live("c", 1, version(9)), live("a", 2, version(3)), live("b", 3, version(6)), live("b", 4, version(7))}},
        {"a correction the next day", {live("a", 1, version(3)), live("b", 2, version(4))}},
        {"the same values again", {live("a", 1, version(3)), live("a", 2, version(4))}},
        {"the later day's file came first", {live("b", 1, version(4)), live("a", 2, version(3))}},
        {"one line", {live("a", 1, version(3))}},
    };
    for (const bool afterFull : {true, false}) {
        FittingReplay reused = replayFittings(manyFittings);
        ASSERT_EQ(reused.fittings.size(), 3u);
        for (const auto& e : elders) {
            SCOPED_TRACE(e.what);
            if (afterFull)
                reused = replayFittings(manyFittings);
            ASSERT_TRUE(replayLiveLines(e.lines, reused));
            const FittingReplay full = replayFittings(e.lines);
            expectSameReplay(full, reused);
            EXPECT_EQ(reused.repeatOf.size(), full.repeatOf.size());
        }
    }
}
