// The facts every line of a unit's fitting row obeys: each rules a row out
// for a line only where the unit could not have written the line of it.
#include "exchange/RowFacts.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

// A line of the unit's file of a day of December 2026, brought by import
// `arrival`: live or a withdrawal, the day its row was sent before ("" on a
// first send), the day its row was deleted, the period its run's stamp
// carries (-1: none readable).
struct Line {
    bool live = true;
    int day = 12;
    const char* sentBefore = "";
    qint64 arrival = 1;
    const char* deletedOn = "";
    bool olderLayout = false; // its layout carries no sent day
    ReplayLine::Send send = ReplayLine::Send::Unknown; // of a withdrawal: what its send count says
    int period = 1;
};

ReplayLine replayLine(const Line& l)
{
    ReplayLine r;
    r.live = l.live;
    r.arrival = l.arrival;
    r.place = 1;
    r.version = QStringLiteral("202612%1-0000-9999-5f3a9c01").arg(l.day, 2, 10, QLatin1Char('0'));
    r.sentBefore = QString::fromLatin1(l.sentBefore);
    r.deletedOn = QString::fromLatin1(l.deletedOn);
    r.firstSend = r.sentBefore.isEmpty() && !l.olderLayout;
    r.send = l.send;
    r.period = l.period;
    return r;
}

RowSeen rowOf(std::initializer_list<Line> taken)
{
    RowSeen row;
    for (const Line& l : taken)
        row.take(replayLine(l));
    return row;
}

constexpr ReplayLine::Send kFirst = ReplayLine::Send::First;
constexpr ReplayLine::Send kAgain = ReplayLine::Send::Again;

struct FactCase {
    const char* name;
    RowSeen row;
    Line line;
    bool allowed;
};

void PrintTo(const FactCase& c, std::ostream* os)
{
    *os << c.name;
}

class RowFactsTest : public ::testing::TestWithParam<FactCase> {};

TEST_P(RowFactsTest, EachFactRulesOutOnlyRowsTheUnitCouldNotHaveWrittenTheLineOf)
{
    const FactCase& c = GetParam();
    EXPECT_EQ(mayBeLineOf(replayLine(c.line), c.row), c.allowed);
}

const FactCase kCases[] = {
    // A unit's file carries each of its rows once.
    {"TheRowsFileAgain", rowOf({{true, 12, "", 1}}), {false, 12, "20261212", 1}, false},
    {"AnotherFile", rowOf({{true, 12, "", 1}}), {false, 13, "20261212", 2}, true},
    // A row's sent days never fall.
    {"SentOnItsFirstSendsDay", rowOf({{true, 12, "", 1}}), {false, 15, "20261212", 2}, true},
    {"SentBeforeItsFirstSend", rowOf({{true, 14, "", 1}}), {false, 15, "20261213", 2}, false},
    {"SentBeforeADayItSaidBefore", rowOf({{true, 12, "", 1}, {true, 14, "20261213", 2}}), {false, 15, "20261212", 3},
     false},
    {"SentOnTheDayItSaidLast", rowOf({{true, 12, "", 1}, {true, 14, "20261212", 2}}), {false, 15, "20261214", 3}, true},
    // A row is deleted once.
    {"DeletedTheSameDay", rowOf({{true, 12, "", 1}, {false, 13, "20261212", 2, "20261213"}}),
     {false, 15, "20261213", 3, "20261213"}, true},
    {"DeletedAnotherDay", rowOf({{true, 12, "", 1}, {false, 13, "20261212", 2, "20261213"}}),
     {false, 15, "20261213", 3, "20261214"}, false},
    // A deleted row goes only as its withdrawal, whatever its values.
    {"LiveFromARunAfterItsDelete", rowOf({{true, 12, "", 1}, {false, 13, "20261212", 2, "13/12/2569"}}),
     {true, 14, "20261213", 3}, false},
    {"LiveFromARunOnItsDeleteDay", rowOf({{true, 12, "", 1}, {false, 13, "20261212", 2, "13/12/2569"}}),
     {true, 13, "20261213", 3}, true},
    {"DeletedBeforeARunThatSentItLive", rowOf({{true, 12, "", 1}, {true, 14, "20261212", 2}}),
     {false, 15, "20261214", 3, "13/12/2569"}, false},
    {"DeletedOnTheDayOfItsLastLiveRun", rowOf({{true, 12, "", 1}, {true, 14, "20261212", 2}}),
     {false, 15, "20261214", 3, "14/12/2569"}, true},
    // A line sent for the first time is its row's first line.
    {"FirstSendBesideARowSentTheDayBefore", rowOf({{true, 12, "", 1}}), {true, 13, "", 2}, false},
    {"FirstSendBesideARowThatWentAgain", rowOf({{true, 12, "", 1}, {true, 13, "20261212", 2}}), {true, 13, "", 3},
     false},
    {"FirstSendOfTheSameDay", rowOf({{true, 12, "", 1}}), {true, 12, "", 2}, true},
    // Only the run that first sends a row carries its first send: a copy of
    // that run's file keeps its stamp under any name.
    {"FirstSendOfAnotherRunOfTheDay", rowOf({{true, 12, "", 1}}), {true, 12, "", 2, "", false, {}, 2}, false},
    {"FirstSendOfARunWithoutAReadablePeriod", rowOf({{true, 12, "", 1}}), {true, 12, "", 2, "", false, {}, -1},
     true},
    {"FirstSendOfARunAfterOneWithoutAReadablePeriod", rowOf({{true, 12, "", 1, "", false, {}, -1}}),
     {true, 12, "", 2}, true},
    {"OlderLayoutSaysNothing", rowOf({{true, 12, "", 1}}), {true, 13, "", 2, "", true}, true},
    // A row's withdrawal goes for the first time once, before any copy of it.
    {"FirstWithdrawalAfterItsCopy", rowOf({{true, 12, "", 1}, {false, 13, "20261212", 2, "", false, kAgain}}),
     {false, 14, "20261212", 3, "", false, kFirst}, false},
    {"FirstWithdrawalTwice", rowOf({{true, 12, "", 1}, {false, 13, "20261212", 2, "", false, kFirst}}),
     {false, 14, "20261212", 3, "", false, kFirst}, false},
    {"CopyAfterTheFirstWithdrawal", rowOf({{true, 12, "", 1}, {false, 13, "20261212", 2, "", false, kFirst}}),
     {false, 14, "20261213", 3, "", false, kAgain}, true},
    // A copy carries the day its withdrawal went: the first send's or later.
    {"CopyOfAWithdrawalThatWentBeforeTheFirst", rowOf({{true, 12, "", 1}, {false, 13, "20261212", 2, "", false, kFirst}}),
     {false, 14, "20261212", 3, "", false, kAgain}, false},
    {"CopyOfAWithdrawalThatWentLater", rowOf({{true, 12, "", 1}, {false, 13, "20261212", 2, "", false, kFirst}}),
     {false, 15, "20261214", 3, "", false, kAgain}, true},
    {"FirstWithdrawalOfARowWhoseWithdrawalNeverCame", rowOf({{true, 12, "", 1}}),
     {false, 14, "20261212", 3, "", false, kFirst}, true},
    {"CountUnknownSaysNothing", rowOf({{true, 12, "", 1}, {false, 13, "20261212", 2}}),
     {false, 14, "20261212", 3, "", false, kFirst}, true},
};

INSTANTIATE_TEST_SUITE_P(Facts, RowFactsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FactCase>& info) { return std::string(info.param.name); });

// A row an earlier build stored, before lines were kept, that the office
// withdrew: its line of the unit's file of a day of December 2026.
RowSeen officeWithdrawnRow(int day)
{
    ReplayLine held = replayLine({true, day, "", 0});
    held.ownFitting = true;
    held.withdrawnByOffice = true;
    RowSeen row;
    row.officeWithdrawn = true;
    row.take(held);
    return row;
}

// A row the office withdrew, stored before lines were kept: the unit withdrew
// it before it made another, so a live line that claims no send of an
// earlier day's row is another fitting's, and a first send always is.
TEST(RowFactsOfficeRowTest, ALineThatClaimsNoSendIsNoLineOfAnEarlierRowTheOfficeWithdrew)
{
    const RowSeen row = officeWithdrawnRow(12);
    EXPECT_FALSE(mayBeLineOf(replayLine({true, 12, "", 1}), row));
    EXPECT_FALSE(mayBeLineOf(replayLine({true, 13, "", 1, "", true}), row));
    EXPECT_TRUE(mayBeLineOf(replayLine({true, 12, "", 1, "", true}), row));
    EXPECT_TRUE(mayBeLineOf(replayLine({true, 13, "20261212", 1}), row));
}

// An earlier build's row stands live as the office kept it, stamped with
// the file that last wrote it (a withdrawal the office kept out of it, too):
// it shows no run that sent it live.
TEST(RowFactsOfficeRowTest, AnEarlierBuildsRowShowsNoRunThatSentItLive)
{
    EXPECT_TRUE(mayBeLineOf(replayLine({false, 16, "20261214", 1, "12/12/2569"}), officeWithdrawnRow(14)));
    const RowSeen sent = rowOf({{true, 12, "", 1}, {true, 14, "20261212", 2}});
    EXPECT_FALSE(mayBeLineOf(replayLine({false, 16, "20261214", 3, "12/12/2569"}), sent));
}

} // namespace
