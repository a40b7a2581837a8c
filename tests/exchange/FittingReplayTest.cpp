// The order an elder's F2 lines are replayed in, and the fittings the
// replay derives from them. The versions are written as the import makes
// them from a file's header and name: "yyyyMMdd-0000-9999-<stem>" for the
// day's name as written, "-0001-" for "_1", and so on.
#include "exchange/FittingReplay.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace exchange;

namespace {

const QString kStem = QStringLiteral("5f3a9c01");
const QString kOtherStem = QStringLiteral("0b7e2d44");

// A unit file's version: a day of December 2026, its set-aside place
// (0: the day's name as written).
QString version(int day, int setAside = 0, const QString& stem = kStem)
{
    const QString place = setAside == 0 ? QStringLiteral("9999") : QStringLiteral("%1").arg(setAside, 4, 10, QLatin1Char('0'));
    return QStringLiteral("202612%1-0000-%2-%3").arg(day, 2, 10, QLatin1Char('0')).arg(place, stem);
}

// A row an earlier build stored: its version has no name.
QString earlierBuildVersion(int day)
{
    return QStringLiteral("202612%1-0000-9999").arg(day, 2, 10, QLatin1Char('0'));
}

struct FileAt {
    QString version;
    int period = -1;
};

ReplayLine at(const FileAt& f)
{
    ReplayLine l;
    l.version = f.version;
    l.period = f.period;
    return l;
}

// A line of values `key`, live or withdrawn, the `place`-th of the file
// that import `arrival` brought.
ReplayLine line(bool live, const char* key, qint64 arrival, const QString& version, int period = -1, qint64 place = 1)
{
    ReplayLine l;
    l.arrival = arrival;
    l.place = place;
    l.version = version;
    l.period = period;
    l.live = live;
    l.valuesKey = QLatin1String(key);
    return l;
}
ReplayLine live(const char* key, qint64 arrival, const QString& v, int period = -1, qint64 place = 1)
{
    return line(true, key, arrival, v, period, place);
}
ReplayLine withdrawn(const char* key, qint64 arrival, const QString& v, int period = -1, qint64 place = 1)
{
    return line(false, key, arrival, v, period, place);
}
// A withdrawal with a live line of the elder after it in its file.
ReplayLine withdrawnBeforeLive(const char* key, qint64 arrival, const QString& v, int period = -1, qint64 place = 1)
{
    ReplayLine l = withdrawn(key, arrival, v, period, place);
    l.liveLaterInFile = true;
    return l;
}
// A unit's line whose row it sent before, on a day of December 2026.
ReplayLine sentOn(ReplayLine l, int day)
{
    l.sentBefore = QStringLiteral("202612%1").arg(day, 2, 10, QLatin1Char('0'));
    return l;
}
// A unit's line whose send day says its row was never sent before.
ReplayLine firstSent(ReplayLine l)
{
    l.firstSend = true;
    return l;
}
// A withdrawal whose send count shows it went before: sent again.
ReplayLine countedSent(ReplayLine l)
{
    l.send = ReplayLine::Send::Again;
    return l;
}
// A withdrawal whose send count shows it goes for the first time.
ReplayLine countedFirst(ReplayLine l)
{
    l.send = ReplayLine::Send::First;
    return l;
}
// A unit's line with the marks sending everything anew leaves: a send
// count of 0 beside the editor "0".
ReplayLine anew(ReplayLine l)
{
    l.sentAnew = true;
    return l;
}
// A withdrawal whose count of 0 beside the editor "0" shows everything was
// sent anew after its delete.
ReplayLine sentAfterReset(ReplayLine l)
{
    l.send = ReplayLine::Send::AfterReset;
    return l;
}
// A unit's live line whose editor shows its row changed since everything
// was last sent anew.
ReplayLine changedSinceReset(ReplayLine l)
{
    l.changedSinceReset = true;
    return l;
}
// A withdrawal of a row the unit deleted on a day of December 2026.
ReplayLine deletedOn(ReplayLine l, int day)
{
    l.deletedOn = QStringLiteral("%1/12/2569").arg(day);
    return l;
}
// A row an earlier build stored, `place`-th among the elder's rows.
ReplayLine storedRow(bool isLive, const char* key, qint64 place, const QString& v)
{
    ReplayLine l = line(isLive, key, 0, v, -1, place);
    l.ownFitting = true;
    return l;
}

// The same, withdrawn by the office.
ReplayLine officeWithdrawnRow(const char* key, qint64 place, const QString& v)
{
    ReplayLine l = storedRow(true, key, place, v);
    l.withdrawnByOffice = true;
    return l;
}

QString joined(const std::vector<size_t>& indexes)
{
    QStringList out;
    for (size_t i : indexes)
        out << QString::number(i);
    return out.join(QLatin1Char(' '));
}

// The replay as the tables write it: the lines' order; each fitting in the
// order it began, "L" live or "W" withdrawn, with the lines it took; and
// each line that repeats the line just before it in its fitting.
std::string orderOf(const FittingReplay& r)
{
    return joined(r.order).toStdString();
}
std::string fittingsOf(const FittingReplay& r)
{
    QStringList out;
    for (const ReplayFitting& f : r.fittings)
        out << (f.live ? QStringLiteral("L(") : QStringLiteral("W(")) + joined(f.lines) + QLatin1Char(')');
    return out.join(QLatin1Char(' ')).toStdString();
}
std::string repeatsOf(const FittingReplay& r)
{
    QStringList out;
    for (size_t i = 0; i < r.repeats.size(); ++i)
        if (r.repeats[i])
            out << QStringLiteral("%1>%2").arg(i).arg(r.repeatOf[i]);
    return out.join(QLatin1Char(' ')).toStdString();
}

// A case of an other way of ordering files: the lines, their order, the
// order that way gives, and whether the first two lines' files are a pair
// that way takes otherwise than the evidence.
struct OtherWayCase {
    const char* what;
    std::vector<ReplayLine> lines;
    std::string order;
    std::string otherWay;
    bool takenOtherwise;
};

void expectOtherWay(const std::vector<OtherWayCase>& cases, OtherWay way,
                    bool (*takesPair)(const std::vector<ReplayLine>&, size_t, size_t))
{
    for (const OtherWayCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(orderOf(replayFittings(c.lines)), c.order);
        EXPECT_EQ(orderOf(replayFittings(c.lines, 0, way)), c.otherWay);
        EXPECT_EQ(takesPair(c.lines, 0, 1), c.takenOtherwise);
    }
}

} // namespace

TEST(FittingReplayTest, FilesAreOrderedByDayThenSetAsidePlaceThenPeriodNumberOnOneDay)
{
    struct Row {
        const char* what;
        FileAt a;
        FileAt b;
        int expected; // <0 a's file first, >0 b's, 0 the files cannot tell
    };
    const Row rows[] = {
        {"an earlier day first, whatever the periods", {version(12), 9}, {version(13), 1}, -1},
        {"a later day after", {version(14)}, {version(13)}, 1},
        {"a later day's first set-aside file after the day's name before it", {version(13, 1)}, {version(12)}, 1},
        {"set-aside places of one name in their order", {version(12, 1)}, {version(12, 2)}, -1},
        {"set-aside places over periods typed over", {version(12, 1), 9}, {version(12, 2), 3}, -1},
        {"set-aside places of two names cannot tell", {version(12, 1)}, {version(12, 2, kOtherStem)}, 0},
        {"the day's name after its first set-aside file", {version(12)}, {version(12, 1)}, 1},
        {"the day's name after its first set-aside file, over a period typed lower", {version(12), 1}, {version(12, 1), 2}, 1},
        {"the day's name against another name's first set-aside file cannot tell", {version(12)}, {version(12, 1, kOtherStem)}, 0},
        {"the day's name against its second set-aside file cannot tell", {version(12)}, {version(12, 2)}, 0},
        {"the day's name against its second set-aside file, by period", {version(12), 3}, {version(12, 2), 2}, 1},
        {"two files of the day's name by period", {version(12), 3}, {version(12), 2}, 1},
        {"two files of the day's name, periods equal, cannot tell", {version(12), 2}, {version(12), 2}, 0},
        {"a file without a period cannot tell", {version(12)}, {version(12), 2}, 0},
        {"periods of two days never count", {version(12), 5}, {version(13), 2}, -1},
        {"an earlier build's row of an earlier day first", {earlierBuildVersion(12)}, {version(13)}, -1},
        {"an earlier build's row of the same day cannot tell", {earlierBuildVersion(12)}, {version(12, 1)}, 0},
        {"a file without a day cannot tell", {QString(), 1}, {version(12), 2}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(compareReplayFiles(at(row.a), at(row.b)), row.expected);
        EXPECT_EQ(compareReplayFiles(at(row.b), at(row.a)), -row.expected);
    }
}

// A folder emptied between runs numbers a later run "_1"; a period typed
// lower puts a later run first: where the day's name as written and its
// first set-aside file are ordered by the names against their periods, the
// files do not prove the order.
TEST(FittingReplayTest, NamesThatOrderFilesAgainstTheirPeriodsAreTold)
{
    struct Row {
        const char* what;
        FileAt a;
        FileAt b;
        bool against;
    };
    const Row rows[] = {
        {"the day's name after its first set-aside file, the periods saying before", {version(12), 1}, {version(12, 1), 2}, true},
        {"the same, the periods agreeing", {version(12), 3}, {version(12, 1), 2}, false},
        {"no periods", {version(12)}, {version(12, 1)}, false},
        {"periods equal", {version(12), 2}, {version(12, 1), 2}, false},
        {"two set-aside places of one name against the periods (a folder emptied, or periods typed over)",
         {version(12, 1), 9}, {version(12, 2), 3}, true},
        {"the day's name against its second set-aside file: the periods order them", {version(12), 1}, {version(12, 2), 2}, false},
        {"another name's first set-aside file", {version(12), 1}, {version(12, 1, kOtherStem), 2}, false},
        {"files of two days", {version(13), 1}, {version(12, 1), 2}, false},
        {"the day's name before its first set-aside file by periods across the counter's round",
         {version(12), 99}, {version(12, 1), 10}, true},
        {"the same, the set-aside file's period below the round's far side", {version(12), 10}, {version(12, 1), 99}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(namesAgainstPeriods(at(row.a), at(row.b)), row.against);
        EXPECT_EQ(namesAgainstPeriods(at(row.b), at(row.a)), row.against);
    }
}

// The other way of files only their names order against their periods
// is the periods' way; a line's marks that prove the names' way keep it.
TEST(FittingReplayTest, ThePeriodsWayOfFilesOnlyTheirNamesOrderAgainstThem)
{
    struct Row {
        const char* what;
        std::vector<ReplayLine> lines;
        std::string byNames;
        std::string byPeriods;
    };
    const Row rows[] = {
        {"the day's name and its first set-aside file, nothing proving either",
         {live("a", 1, version(12), 1), live("b", 2, version(12, 1), 2)}, "1 0", "0 1"},
        {"the first set-aside file's first send before the day's name's line that says its row went that day",
         {sentOn(live("a", 1, version(12), 1), 12), firstSent(live("a", 2, version(12, 1), 2))}, "1 0", "1 0"},
        {"the periods agreeing with the names",
         {live("a", 1, version(12), 3), live("b", 2, version(12, 1), 2)}, "1 0", "1 0"},
        {"two set-aside places against their periods",
         {live("a", 1, version(12, 2), 1), live("b", 2, version(12, 1), 3)}, "1 0", "0 1"},
        {"the day's name before its first set-aside file, the counter gone round between",
         {live("a", 1, version(12), 99), live("b", 2, version(12, 1), 10)}, "1 0", "0 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(orderOf(replayFittings(row.lines)), row.byNames);
        EXPECT_EQ(orderOf(replayFittings(row.lines, 0, OtherWay::PeriodsOverNames)), row.byPeriods);
    }
}

// A row's first send before a line of its values that says its row went
// that day orders two files of one day where names and periods tell
// nothing, and against them; the other way, without it, is the rest of the
// evidence's (arrival between files nothing else orders), and the office is
// told it: a file of the day the office never got may have sent that row.
TEST(FittingReplayTest, TheWayWithoutAFirstSendIsWhereItAloneOrdersFilesOfOneDay)
{
    expectOtherWay({
        {"one name and period: the first send, come second, goes first",
         {sentOn(live("a", 1, version(12), 1), 12), firstSent(live("a", 2, version(12), 1))}, "1 0", "0 1", true},
        {"one name, the first send's period higher: it goes first",
         {countedFirst(sentOn(withdrawn("a", 1, version(12), 1), 12)), firstSent(live("a", 2, version(12), 4))}, "1 0", "0 1",
         true},
        {"the first send's period lower: the periods agree, nothing rests on it",
         {firstSent(live("a", 1, version(12), 1)), sentOn(live("a", 2, version(12), 2), 12)}, "0 1", "0 1", false},
        {"other values: no proof", {sentOn(live("a", 1, version(12), 1), 12), firstSent(live("b", 2, version(12), 1))},
         "0 1", "0 1", false},
        {"two days: the days order them", {sentOn(live("a", 1, version(13), 1), 12), firstSent(live("a", 2, version(12), 1))},
         "1 0", "1 0", false},
    },
                   OtherWay::WithoutFirstSends, restsOnFirstSends);
}

// Periods order two files of one day where the names tell nothing, and
// over the one file of the day whose lines say no row went earlier that day
// (a lost file may have sent those rows). A period is typed, the counter
// put back or gone round from 99 to 10, and often nothing in one elder's
// lines says so: the reverse is always the other way, and the office is
// told where it ends otherwise. Only the lines' own marks, the names and
// the days order files for sure.
TEST(FittingReplayTest, TheReverseIsTheOtherWayWhereOnlyPeriodsOrderFilesOfOneDay)
{
    expectOtherWay({
        {"one name, periods alone: a period is typed, whatever the lines say",
         {live("a", 1, version(12), 2), live("b", 2, version(12), 1)}, "1 0", "0 1", true},
        {"two runs of the day carry one period: a period typed or the counter put back",
         {live("a", 1, version(12), 2), live("b", 2, version(12), 1), live("c", 3, version(12), 2)}, "1 0 2", "0 2 1",
         true},
        {"a run mailed twice carries its period again: its period is no proof either",
         {live("a", 1, version(12), 2), live("b", 2, version(12), 1), live("a", 3, version(12), 2)}, "1 0 2", "0 2 1",
         true},
        {"a withdrawal's first send in the file the periods put second",
         {countedFirst(deletedOn(sentOn(withdrawn("a", 1, version(12), 4), 12), 12)),
          countedSent(deletedOn(sentOn(withdrawn("a", 2, version(12), 2), 12), 12))},
         "1 0", "0 1", true},
        {"periods over the day's first file by its marks",
         {firstSent(live("a", 1, version(12), 5)), sentOn(live("b", 2, version(12), 3), 12)}, "1 0", "0 1", true},
        {"periods across the counter's round from 99 to 10 against the day's first file",
         {sentOn(live("b", 1, version(12, 3), 98), 12), firstSent(live("a", 2, version(12), 10))}, "0 1", "1 0", true},
        {"periods and the first file agree: nothing rests on them",
         {firstSent(live("a", 1, version(12), 3)), sentOn(live("b", 2, version(12), 5), 12)}, "0 1", "0 1", false},
        {"periods and the first file agree, but two runs of the day carry one period",
         {firstSent(live("a", 1, version(12), 3)), sentOn(live("b", 2, version(12), 5), 12),
          sentOn(live("c", 3, version(12), 5, 2), 12)},
         "0 1 2", "1 2 0", true},
        {"a live line sent the day before proves its file first",
         {sentOn(live("a", 1, version(12), 5), 11), sentOn(live("a", 2, version(12), 3), 12)}, "0 1", "0 1", false},
        {"a row the other says went that day, which no third file's live line can have sent",
         {firstSent(live("a", 1, version(12), 5)), sentOn(live("b", 2, version(12), 3), 12),
          deletedOn(sentOn(withdrawn("c", 3, version(12), 9), 11), 12)},
         "1 0 2", "2 0 1", true},
        {"a live copy of a row whose withdrawal the periods put first, which carries it live nowhere",
         {deletedOn(sentOn(withdrawn("a", 1, version(12), 1), 12), 12), sentOn(live("a", 2, version(12), 2), 12)}, "0 1",
         "1 0", true},
        {"the withdrawing file carries those values live too: a row entered again",
         {deletedOn(sentOn(withdrawn("a", 1, version(12), 1), 12), 12), firstSent(live("a", 1, version(12), 1, 2)),
          sentOn(live("a", 2, version(12), 2), 12)},
         "0 1 2", "2 0 1", false},
        {"a live line whose row went that day beside a withdrawal alone, and no third file of the day left to have "
         "sent it after the withdrawal",
         {deletedOn(sentOn(withdrawn("b", 3, version(12), 2), 12), 12), sentOn(live("c", 2, version(12), 3), 12),
          firstSent(live("a", 1, version(12), 1))},
         "2 0 1", "2 1 0", true},
        {"the same, a third file's first send between them by the periods, which may be typed too",
         {deletedOn(sentOn(withdrawn("b", 3, version(12), 2), 12), 12), sentOn(live("c", 2, version(12), 4), 12),
          firstSent(live("a", 1, version(12), 1)), firstSent(live("d", 4, version(12), 3))},
         "2 0 3 1", "1 3 0 2", true},
        {"two first withdrawals of one value that went that day, one live line of it before them",
         {countedFirst(deletedOn(sentOn(withdrawn("a", 3, version(12), 3), 12), 12)),
          countedFirst(deletedOn(sentOn(withdrawn("a", 2, version(12), 5), 12), 12)),
          firstSent(live("a", 2, version(12), 5, 2)), firstSent(live("a", 1, version(12), 1))},
         "3 0 1 2", "3 1 2 0", true},
        {"the same, one row corrected before it was deleted: each withdrawal is a row all the same",
         {countedFirst(deletedOn(sentOn(withdrawn("c", 3, version(12), 3), 12), 12)),
          countedFirst(deletedOn(sentOn(withdrawn("a", 2, version(12), 5), 12), 12)),
          firstSent(live("a", 2, version(12), 5, 2)), firstSent(live("a", 1, version(12), 1))},
         "3 0 1 2", "3 1 2 0", true},
        {"the same, a live line of it in each of two third files",
         {countedFirst(deletedOn(sentOn(withdrawn("a", 3, version(12), 3), 12), 12)),
          countedFirst(deletedOn(sentOn(withdrawn("a", 2, version(12), 5), 12), 12)),
          firstSent(live("a", 2, version(12), 5, 2)), firstSent(live("a", 1, version(12), 1)),
          firstSent(live("a", 4, version(12), 2))},
         "3 4 0 1 2", "1 2 0 4 3", true},
        {"periods on both sides of the counter's round from 99 to 10: the lower went after the round",
         {live("a", 1, version(12), 97), live("b", 2, version(12), 11)}, "0 1", "1 0", true},
        {"the same, come the other way", {live("a", 1, version(12), 11), live("b", 2, version(12), 97)}, "1 0", "0 1",
         true},
        {"periods far apart below the round: the lower first, and the reverse tried",
         {live("a", 1, version(12), 70), live("b", 2, version(12), 5)}, "1 0", "0 1", true},
        {"set-aside places order them", {live("a", 1, version(12, 3), 2), live("b", 2, version(12, 2), 1)}, "1 0", "1 0",
         false},
        {"two days", {live("a", 1, version(13), 1), live("b", 2, version(12), 2)}, "1 0", "1 0", false},
    },
                   OtherWay::PeriodsReversed, restsOnPeriods);
}

// Reversing every pair the periods alone order may end as the periods do
// (two runs of a day and its day sent again, each period typed), where
// reversing one import's pairs alone does not: an import named reverses
// only its own. Two runs carry period 2, so no period of the day is proof.
TEST(FittingReplayTest, TheReversePeriodsOfOneImportAreTheOtherWayOfItsPairsAlone)
{
    const std::vector<ReplayLine> lines{live("a", 1, version(12), 1), live("b", 2, version(12), 2),
                                        live("c", 3, version(12), 3), live("d", 4, version(12), 2)};
    EXPECT_EQ(orderOf(replayFittings(lines, 0, OtherWay::None)), "0 1 3 2");
    EXPECT_EQ(orderOf(replayFittings(lines, 0, OtherWay::PeriodsReversed)), "2 1 3 0");
    EXPECT_EQ(orderOf(replayFittings(lines, 1, OtherWay::PeriodsReversed)), "1 3 2 0");
    EXPECT_EQ(orderOf(replayFittings(lines, 3, OtherWay::PeriodsReversed)), "2 0 1 3");
}

TEST(FittingReplayTest, LinesAreReplayedInTheFilesOrderThenByArrivalThenByTheirPlaceInTheFile)
{
    struct Row {
        const char* what;
        std::vector<ReplayLine> lines;
        std::string order;
        qint64 firstAmongUnordered = 0;
    };
    const Row rows[] = {
        {"days over arrival", {live("B", 1, version(13)), live("A", 2, version(12))}, "1 0"},
        {"set-aside places over arrival", {live("B", 1, version(12, 2)), live("A", 2, version(12, 1))}, "1 0"},
        {"the day's name after its first set-aside file, which came later",
         {live("B", 1, version(12)), withdrawn("A", 2, version(12, 1))},
         "1 0"},
        {"periods of one day over arrival", {live("B", 1, version(12), 3), withdrawn("A", 2, version(12), 2)}, "1 0"},
        {"the day's name among its set-aside files by period",
         {live("C", 1, version(12), 3), live("B", 2, version(12, 2), 2), live("A", 3, version(12, 1), 1)},
         "2 1 0"},
        {"arrival last: two files of the day's name without periods",
         {live("B", 2, version(12)), live("A", 1, version(12))},
         "1 0"},
        {"arrival last: periods equal", {live("B", 2, version(12), 4), live("A", 1, version(12), 4)}, "1 0"},
        {"lines of one file keep their places",
         {live("B", 1, version(12), -1, 2), withdrawnBeforeLive("A", 1, version(12), -1, 1)},
         "1 0"},
        {"a file placed first among those it cannot be ordered against, never before an earlier day",
         {live("C", 1, version(13)), live("B", 2, version(13)), live("A", 3, version(12))},
         "2 1 0", 2},
        {"the day's name placed first goes before its first set-aside file whose period is later",
         {live("A", 1, version(12), 1), withdrawn("A", 2, version(12, 1), 2)},
         "0 1", 1},
        // "_2" before "_3" by the names, the day's name between them by
        // periods: the names and periods go round (a folder emptied
        // between runs). The periods break the circle, whatever came first.
        {"set-aside places and periods in a circle: by period, the day's name brought first",
         {live("A", 3, version(13, 3), 4), live("B", 1, version(13), 5), live("C", 2, version(13, 2), 7)},
         "0 1 2"},
        {"set-aside places and periods in a circle: by period, the later set-aside file brought first",
         {live("A", 2, version(13, 3), 4), live("B", 3, version(13), 5), live("C", 1, version(13, 2), 7)},
         "0 1 2"},
        {"set-aside places and periods in a circle across the counter's round: the period before the round first",
         {live("A", 1, version(13, 3), 98), live("B", 2, version(13), 99), live("C", 3, version(13, 2), 12)},
         "0 1 2"},
        {"an earlier build's rows in their own order, before a later day's file",
         {live("C", 1, version(13)), storedRow(false, "A", 1, earlierBuildVersion(11)),
          storedRow(true, "B", 2, earlierBuildVersion(11))},
         "1 2 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(orderOf(replayFittings(row.lines, row.firstAmongUnordered)), row.order);
    }
}

// A unit's lines, in the order it made them, describe its fittings: a live
// line corrects the live fitting or starts one when none is live; a
// withdrawal withdraws the live fitting; a line equal to its fitting's
// line before it changes nothing.
TEST(FittingReplayTest, TheLinesInOrderDescribeTheUnitsFittings)
{
    struct Row {
        const char* what;
        std::vector<ReplayLine> lines;
        std::string order;
        std::string fittings;
        std::string repeats;
    };
    const Row rows[] = {
        {"a correction", {live("A", 1, version(12)), live("A2", 2, version(13))}, "0 1", "L(0 1)", ""},
        {"a correction that came first",
         {live("A2", 1, version(13)), live("A", 2, version(12))},
         "1 0", "L(1 0)", ""},
        {"corrected, then corrected back",
         {live("A", 1, version(12)), live("A2", 2, version(13)), live("A", 3, version(14))},
         "0 1 2", "L(0 1 2)", ""},
        {"a withdrawal", {live("A", 1, version(12)), withdrawn("A", 2, version(13))}, "0 1", "W(0 1)", ""},
        {"a withdrawal whose live line never came", {withdrawn("A", 1, version(13))}, "0", "W(0)", ""},
        {"a withdrawal whose live line came after it",
         {withdrawn("A", 1, version(13)), live("A", 2, version(12))},
         "1 0", "W(1 0)", ""},
        {"a re-fit in one file",
         {live("A", 1, version(12)), withdrawnBeforeLive("A", 2, version(13)), live("B", 2, version(13), -1, 2)},
         "0 1 2", "W(0 1) L(2)", ""},
        {"a re-fit, its file first",
         {live("A", 1, version(12)), live("B", 2, version(14)), withdrawn("A", 3, version(13))},
         "0 2 1", "W(0 2) L(1)", ""},
        {"a re-fit in one day's first set-aside file and its name, the name first",
         {live("A", 1, version(12)), live("B", 2, version(13)), withdrawn("A", 3, version(13, 1))},
         "0 2 1", "W(0 2) L(1)", ""},
        {"a re-fit with the same values in two runs of one day, the later run's file first",
         {live("A", 1, version(12), 1), live("A", 2, version(12), 3), withdrawn("A", 3, version(12, 2), 2)},
         "0 2 1", "W(0 2) L(1)", ""},
        {"a re-entry with equal values",
         {live("A", 1, version(12)), withdrawn("A", 2, version(13)), live("A", 3, version(14))},
         "0 1 2", "W(0 1) L(2)", ""},
        {"a re-entry with equal values, its file first",
         {live("A", 1, version(12)), live("A", 2, version(14)), withdrawn("A", 3, version(13))},
         "0 2 1", "W(0 2) L(1)", ""},
        {"a withdrawal carrying a correction the office never received",
         {live("A", 1, version(12)), withdrawn("A2", 2, version(13))},
         "0 1", "W(0 1)", ""},
        // The office kept the withdrawal's copies as one, the latest from
        // a past day sent again after the re-entry's file: it is still the
        // withdrawn fitting's row.
        {"a withdrawal's kept copy of the same row sent again, after a re-entry with equal values",
         {live("A", 1, version(12)), sentOn(withdrawn("A", 2, version(13)), 12), live("A", 3, version(16, 1)),
          [] {
              ReplayLine copy = sentOn(withdrawn("A", 4, version(16, 2)), 14);
              copy.sameRowSentAgain = true;
              return copy;
          }()},
         "0 1 2 3", "W(0 1) L(2)", "3>1"},
        // The copy came in the run after everything was sent anew, on the
        // day the re-fit went first: its marks say it has not gone since the
        // reset, which came after the re-fit's last change, so it is the
        // withdrawn fitting's, sent again.
        {"a withdrawal's kept copy of the same row sent again, the re-fit with its values sent the same day",
         {live("A", 1, version(15), 1), sentOn(withdrawn("A2", 2, version(15), 2), 15),
          firstSent(live("A2", 2, version(15), 2, 2)),
          [] {
              ReplayLine copy = anew(sentOn(withdrawn("A2", 3, version(15), 4), 15));
              copy.sameRowSentAgain = true;
              copy.copyOf = 1;
              return copy;
          }()},
         "0 1 2 3", "W(0 1) L(2)", "3>1"},
        // The names put the withdrawal's file before the live line's against
        // their periods; the live line is its row's first send and the
        // withdrawal says its row went that day: the live line went first,
        // as the periods say, and the later copy repeats the withdrawal.
        {"the same, the withdrawn fitting's live line named after its withdrawal",
         {sentOn(withdrawn("A", 1, version(12, 1), 2), 12), firstSent(changedSinceReset(live("A", 2, version(12), 1))),
          [] {
              ReplayLine copy = anew(sentOn(withdrawn("A", 3, version(16), 6), 12));
              copy.sameRowSentAgain = true;
              copy.copyOf = 0;
              return copy;
          }()},
         "1 0 2", "W(1 0)", "2>0"},
        {"a withdrawal carrying a correction, in one day's first set-aside file after the re-fit's",
         {live("A", 1, version(12)), live("B", 2, version(13)), withdrawn("A2", 3, version(13, 1))},
         "0 2 1", "W(0 2) L(1)", ""},
        {"everything sent anew after a re-fit repeats both fittings",
         {live("A", 1, version(12)), withdrawnBeforeLive("A", 2, version(13)), live("B", 2, version(13), -1, 2),
          withdrawnBeforeLive("A", 3, version(14)), live("B", 3, version(14), -1, 2)},
         "0 1 2 3 4", "W(0 1) L(2)", "3>1 4>2"},
        {"everything sent anew after a re-entry with equal values repeats both fittings",
         {live("A", 1, version(12)), withdrawn("A", 2, version(13)), live("A", 3, version(14)),
          withdrawnBeforeLive("A", 4, version(15)), live("A", 4, version(15), -1, 2)},
         "0 1 2 3 4", "W(0 1) L(2)", "3>1 4>2"},
        {"a withdrawal of the live re-entry, with the values of the fitting withdrawn before it",
         {live("A", 1, version(12)), withdrawn("A", 2, version(13)), live("A", 3, version(14)),
          withdrawn("A", 4, version(15))},
         "0 1 2 3", "W(0 1) W(2 3)", ""},
        // One day's files: a re-entry with equal values ("_1"), everything
        // sent anew and the day sent again ("_2"), the next run (the day's
        // name). The run sends every withdrawal it had sent once more.
        {"everything sent anew, shown by the re-entry's row sent again: the next run's withdrawal with its values is "
         "the withdrawn fitting's copy",
         {live("A", 1, version(12), 1), sentOn(withdrawnBeforeLive("A", 2, version(13, 1), 2), 12),
          live("A", 2, version(13, 1), 2, 2), anew(sentOn(live("A", 3, version(13, 2), 3), 13)),
          anew(sentOn(withdrawn("A", 4, version(13), 4), 13))},
         "0 1 2 3 4", "W(0 1) L(2)", "3>2 4>1"},
        {"the same, then the re-entry deleted: a later withdrawal with those marks is the live fitting's, the copy "
         "having come",
         {live("A", 1, version(12), 1), sentOn(withdrawnBeforeLive("A", 2, version(13, 1), 2), 12),
          live("A", 2, version(13, 1), 2, 2), anew(sentOn(live("A", 3, version(13, 2), 3), 13)),
          anew(sentOn(withdrawn("A", 4, version(13), 4), 13)), anew(sentOn(withdrawn("A", 5, version(14), 1), 13))},
         "0 1 2 3 4 5", "W(0 1) W(2 5)", "3>2 4>1"},
        {"the same, everything sent anew once more and the day sent again: the next run's withdrawal is the "
         "withdrawn fitting's copy again",
         {live("A", 1, version(12), 1), sentOn(withdrawnBeforeLive("A", 2, version(13, 1), 2), 12),
          live("A", 2, version(13, 1), 2, 2), anew(sentOn(live("A", 3, version(13, 2), 3), 13)),
          anew(sentOn(withdrawn("A", 4, version(13), 4), 13)), anew(sentOn(live("A", 5, version(14, 1), 1), 13)),
          anew(sentOn(withdrawn("A", 6, version(14), 2), 13))},
         "0 1 2 3 4 5 6", "W(0 1) L(2)", "3>2 4>1 5>2 6>1"},
        {"a withdrawal with those marks, no line showing everything was sent anew since the withdrawn fitting's "
         "last line: the live fitting's",
         {live("A", 1, version(12), 1), sentOn(withdrawnBeforeLive("A", 2, version(13, 1), 2), 12),
          live("A", 2, version(13, 1), 2, 2), anew(sentOn(withdrawn("A", 3, version(13), 3), 13))},
         "0 1 2 3", "W(0 1) W(2 3)", ""},
        {"a withdrawal sent again alone on the day the live re-entry went again: the days it went tell",
         {live("A", 1, version(12)), sentOn(withdrawnBeforeLive("A", 2, version(13)), 12),
          live("A", 2, version(13), -1, 2), sentOn(live("A", 3, version(14)), 13),
          sentOn(withdrawn("A", 4, version(14), -1, 2), 13)},
         "0 1 2 3 4", "W(0 1) L(2)", "3>2 4>1"},
        {"a withdrawal sent again alone on the day a re-entry with equal values went first: a later withdrawal "
         "that finds nothing live, of a row sent that day, shows it was the earlier fitting's",
         {live("A", 1, version(12)), sentOn(withdrawn("A", 2, version(13), 1), 12), live("A", 2, version(13), 1, 2),
          sentOn(withdrawn("A", 3, version(13), 2), 13), sentOn(withdrawn("A2", 4, version(13), 3), 13)},
         "0 1 2 3 4", "W(0 1) W(2 4)", "3>1"},
        {"the same, the withdrawal's send count showing it went before: the earlier fitting's at once",
         {live("A", 1, version(12)), sentOn(withdrawn("A", 2, version(13), 1), 12), live("A", 2, version(13), 1, 2),
          countedSent(sentOn(withdrawn("A", 3, version(13), 2), 13))},
         "0 1 2 3", "W(0 1) L(2)", "3>1"},
        {"a withdrawal sent again alone on the day the live fitting went, then that fitting's row sent live again: "
         "the withdrawal was the earlier fitting's",
         {live("A0", 1, version(12), 1), sentOn(withdrawn("A", 2, version(12), 2), 12), live("A", 3, version(12), 3),
          sentOn(withdrawn("A", 4, version(12), 4), 12), sentOn(withdrawnBeforeLive("A", 5, version(12), 5), 12),
          sentOn(live("A", 5, version(12), 5, 2), 12)},
         "0 1 2 3 4 5", "W(0 1) L(2)", "3>1 4>1 5>2"},
        // The office kept the live fitting's copies as one, the latest from
        // the day's name, so the copy that went between them (a past day
        // sent again) is gone; a withdrawal of the withdrawn fitting sent
        // again, in a file mailed late between the two, carries the values
        // and the send day of both fittings.
        {"a withdrawal sent again between two copies of the live re-entry's row, kept as one: the later copy "
         "shows the re-entry live still",
         {firstSent(live("A", 1, version(13, 1), 1)), countedFirst(sentOn(withdrawn("A", 2, version(13), 2), 13)),
          firstSent(live("A", 2, version(13), 2, 2)),
          [] {
              ReplayLine copy = sentOn(live("A", 4, version(16), 5, 3), 16);
              copy.sameRowSentAgain = true;
              copy.copyOf = 2;
              return copy;
          }(),
          countedSent(sentOn(withdrawnBeforeLive("A", 4, version(16), 5, 2), 16)),
          sentOn(withdrawn("A", 5, version(16, 2), 4), 13)},
         "0 1 2 5 4 3", "W(0 1) L(2)", "3>2 4>1 5>1"},
        // A row is deleted once: the day the line says tells a withdrawal
        // sent again from the withdrawal of a fitting corrected back to the
        // values of the one withdrawn before it.
        {"a withdrawal with a withdrawn fitting's values, of a row deleted another day: the live fitting's, corrected "
         "back before it was deleted",
         {live("P", 1, version(12)), deletedOn(withdrawnBeforeLive("Q", 2, version(13)), 13), live("Q", 2, version(13), -1, 2),
          live("R", 3, version(14)), deletedOn(withdrawn("Q", 4, version(15)), 15)},
         "0 1 2 3 4", "W(0 1) W(2 3 4)", ""},
        {"the same, of a row deleted the day the withdrawn fitting's was: that one's, sent again",
         {live("P", 1, version(12)), deletedOn(withdrawnBeforeLive("Q", 2, version(13)), 13), live("Q", 2, version(13), -1, 2),
          live("R", 3, version(14)), deletedOn(withdrawn("Q", 4, version(15)), 13)},
         "0 1 2 3 4", "W(0 1) L(2 3)", "4>1"},
        {"the same, the later withdrawal of a row sent another day: a fitting whose live line never came",
         {live("A", 1, version(12)), sentOn(withdrawn("A", 2, version(13), 1), 12), live("A", 2, version(13), 1, 2),
          sentOn(withdrawn("A", 3, version(13), 2), 13), sentOn(withdrawn("A2", 4, version(13), 3), 11)},
         "0 1 2 3 4", "W(0 1) W(2 3) W(4)", ""},
        // A unit's file carries each row once: the second withdrawal of
        // the file is another row's, though it carries the first's values.
        {"everything sent anew after a re-entry with equal values was corrected back and withdrawn",
         {live("A", 1, version(12)), withdrawn("A", 2, version(13)), live("A", 3, version(14)),
          live("A2", 4, version(15)), withdrawn("A", 5, version(16), -1, 1), withdrawn("A", 5, version(16), -1, 2)},
         "0 1 2 3 4 5", "W(0 1) W(2 3 5)", "4>1"},
        // A withdrawal that went after everything was sent anew, not sent
        // since: had it been the live fitting's, the reset came after that
        // fitting's last change, and the first run after it sent the
        // withdrawn fitting's withdrawal again the same way.
        {"a withdrawal sent after everything was sent anew, alone, on the day the live re-entry with its values went "
         "too, changed since no such withdrawal of the withdrawn fitting: the withdrawn fitting's",
         {live("A", 1, version(13), 1), sentOn(live("A", 2, version(14), 2), 13),
          sentAfterReset(sentOn(withdrawnBeforeLive("A", 3, version(17, 1), 3), 14)),
          changedSinceReset(live("A", 3, version(17, 1), 3, 2)), sentOn(live("A", 4, version(17), 3), 17),
          sentAfterReset(sentOn(withdrawn("A", 5, version(18, 1), 5), 17))},
         "0 1 2 3 4 5", "W(0 2) L(3)", "1>0 4>3 5>2"},
        {"the same, second in its file after the first fitting's, then the live fitting corrected: it stays live",
         {live("A", 1, version(12), 1), sentOn(withdrawnBeforeLive("A", 2, version(13, 1), 2), 12),
          live("A", 2, version(13, 1), 2, 2), sentOn(live("B", 3, version(13), 3), 13),
          sentOn(withdrawnBeforeLive("C", 4, version(13, 3), 4), 13), changedSinceReset(live("C", 4, version(13, 3), 4, 2)),
          sentOn(live("C", 5, version(13), 5), 13),
          sentAfterReset(sentOn(withdrawnBeforeLive("A", 6, version(15, 1), 4), 13)),
          sentAfterReset(sentOn(withdrawn("C", 6, version(15, 1), 4, 2), 13)), sentOn(live("D", 7, version(15), 7), 13)},
         "0 1 2 3 4 5 6 7 8 9", "W(0 1) W(2 3 4) L(5 9)", "6>5 7>1 8>4"},
        {"the same, the withdrawn fitting's withdrawal sent after everything was sent anew in a file after the live "
         "fitting's change: the live fitting's, then a re-fit",
         {live("A", 1, version(12, 1), 1), sentOn(withdrawnBeforeLive("A", 2, version(12, 2), 2), 12),
          changedSinceReset(live("A", 2, version(12, 2), 2, 2)),
          sentAfterReset(sentOn(withdrawn("A", 3, version(12, 7), 7), 12)),
          sentAfterReset(sentOn(withdrawn("A", 4, version(12), 8), 12)), live("A", 4, version(12), 8, 2)},
         "0 1 2 3 4 5", "W(0 1) W(2 4) L(5)", "3>1"},
        {"the same, nothing showing when the live fitting last changed, the withdrawn fitting's withdrawal sent "
         "again: the live fitting's",
         {live("A", 1, version(12)), sentOn(withdrawn("A", 2, version(13)), 12),
          countedSent(sentOn(withdrawn("A", 3, version(14)), 12)), live("A", 4, version(15)),
          sentAfterReset(sentOn(withdrawn("A", 5, version(16)), 15))},
         "0 1 2 3 4", "W(0 1) W(3 4)", "2>1"},
        {"the same, not sent again: the withdrawn fitting's",
         {live("A", 1, version(12)), sentOn(withdrawn("A", 2, version(13)), 12), live("A", 3, version(14)),
          sentAfterReset(sentOn(withdrawn("A", 4, version(15)), 14))},
         "0 1 2 3", "W(0 1) L(2)", "3>1"},
        {"the same, after everything was sent anew with the withdrawn twin before it in its file: the live fitting's",
         {live("A", 1, version(12)), sentOn(withdrawn("A", 2, version(13)), 12), changedSinceReset(live("A", 3, version(14))),
          sentAfterReset(sentOn(withdrawnBeforeLive("A", 4, version(15)), 13)),
          sentAfterReset(sentOn(withdrawn("A", 4, version(15), -1, 2), 14))},
         "0 1 2 3 4", "W(0 1) W(2 4)", "3>1"},
        {"a withdrawal sent again alone, of the first of two withdrawn fittings with its values: the day its row "
         "went tells which",
         {live("A", 1, version(12)), sentOn(withdrawn("A", 2, version(13)), 12), live("A", 3, version(14)),
          sentOn(withdrawn("A", 4, version(15)), 14), live("A", 5, version(16)),
          sentOn(withdrawn("A", 6, version(17)), 13)},
         "0 1 2 3 4 5", "W(0 1) W(2 3) L(4)", "5>1"},
        {"a re-fit with equal values after a re-entry with equal values: the withdrawal before a fitting sent for "
         "the first time is the live one's",
         {live("A", 1, version(12)), sentOn(withdrawn("A", 2, version(13)), 12), live("A", 3, version(14)),
          sentOn(withdrawnBeforeLive("A", 4, version(15)), 14), live("A", 4, version(15), -1, 2)},
         "0 1 2 3 4", "W(0 1) W(2 3) L(4)", ""},
        {"a withdrawal repeating an earlier fitting's beside another live one",
         {live("A", 1, version(12)), withdrawnBeforeLive("A", 2, version(13)), live("B", 2, version(13), -1, 2),
          withdrawn("A", 3, version(14))},
         "0 1 2 3", "W(0 1) L(2)", "3>1"},
        {"the same, its send count showing it goes for the first time: the live fitting's, corrected to the withdrawn "
         "one's values before it was deleted",
         {live("A", 1, version(12)), withdrawnBeforeLive("A", 2, version(13)), live("B", 2, version(13), -1, 2),
          countedFirst(sentOn(withdrawn("A", 3, version(14)), 13))},
         "0 1 2 3", "W(0 1) W(2 3)", ""},
        {"a day sent again, its withdrawal before its re-fit, to an office that lost the day's file",
         {live("A", 1, version(12)), withdrawnBeforeLive("A", 2, version(14)), live("B", 2, version(14), -1, 2)},
         "0 1 2", "W(0 1) L(2)", ""},
        {"an earlier build's rows, each a fitting of its own",
         {storedRow(false, "A", 1, earlierBuildVersion(11)), storedRow(false, "A", 2, earlierBuildVersion(11)),
          storedRow(true, "B", 3, earlierBuildVersion(11)), withdrawnBeforeLive("B", 1, version(13)),
          live("C", 1, version(13), -1, 2)},
         "0 1 2 3 4", "W(0) W(1) W(2 3) L(4)", ""},
        {"an earlier build's live row, then the unit's new fitting before the withdrawal",
         {storedRow(true, "A", 1, earlierBuildVersion(12)), live("B", 1, version(14)), withdrawn("A", 2, version(13))},
         "0 2 1", "W(0 2) L(1)", ""},
        {"an earlier build's row the office withdrew, then everything sent anew: the unit's withdrawal is its",
         {officeWithdrawnRow("A", 1, earlierBuildVersion(14)),
          storedRow(true, "A", 2, earlierBuildVersion(14)), withdrawnBeforeLive("A", 1, version(15)),
          live("A", 1, version(15), -1, 2)},
         "0 1 2 3", "W(0 2) L(1)", "3>1"},
        // The office kept out the unit's withdrawal of a row it withdrew; an
        // earlier build kept no line of it: a row never sent before is a
        // fitting the unit made after it, whatever values it carries, and a
        // row sent before may be its correction.
        // The unit still holds live the row the office withdrew: a day sent
        // again carries the earlier fitting's withdrawal before it, with the
        // same values, and the live row's correction after it.
        {"an earlier build's withdrawn row and its live row the office withdrew, both of one values, then the day sent "
         "again: the withdrawal before the live row is the withdrawn row's",
         {storedRow(false, "A", 1, earlierBuildVersion(12)), officeWithdrawnRow("A", 2, earlierBuildVersion(12)),
          deletedOn(countedSent(sentOn(withdrawnBeforeLive("A", 1, version(12), 2, 1), 12)), 12),
          sentOn(live("A2", 1, version(12), 2, 2), 12),
          deletedOn(sentOn(withdrawnBeforeLive("A2", 2, version(13, 1), 4, 1), 12), 13),
          firstSent(live("B", 2, version(13, 1), 4, 2)),
          deletedOn(countedSent(sentOn(withdrawnBeforeLive("A2", 3, version(13), 8, 1), 13)), 13)},
         "0 1 2 3 4 5 6", "W(0) W(1 3 4) L(5)", "2>0 6>4"},
        {"an earlier build's row the office withdrew, then a re-fit with its values sent for the first time",
         {officeWithdrawnRow("A", 1, earlierBuildVersion(14)),
          firstSent(live("A", 1, version(15)))},
         "0 1", "W(0) L(1)", ""},
        {"an earlier build's row the office withdrew, then a re-fit sent for the first time and its correction",
         {officeWithdrawnRow("A", 1, earlierBuildVersion(14)),
          firstSent(live("B", 1, version(15))), sentOn(live("B2", 2, version(16)), 15)},
         "0 1 2", "W(0) L(1 2)", ""},
        {"an earlier build's row the office withdrew, a re-fit sent for the first time, then the unit's withdrawal of "
         "the row alone in its file, with values the office never received: the row's, which the re-fit cannot be",
         {officeWithdrawnRow("A", 1, earlierBuildVersion(13)), firstSent(live("B", 1, version(14), 4)),
          deletedOn(sentOn(withdrawn("A2", 2, version(14), 5), 13), 13)},
         "0 1 2", "W(0 2) L(1)", ""},
        {"an earlier build's row the office withdrew, the unit's correction of it, then a re-fit",
         {officeWithdrawnRow("A", 1, earlierBuildVersion(14)),
          sentOn(live("A2", 1, version(15)), 14), firstSent(live("A", 2, version(16)))},
         "0 1 2", "W(0 1) L(2)", ""},
        {"an earlier build's row the office withdrew, the unit's withdrawal of it sent again with the values the unit "
         "gave it since, which the live row holds: still its",
         {officeWithdrawnRow("A", 1, earlierBuildVersion(13)),
          storedRow(true, "A2", 2, earlierBuildVersion(13)), sentOn(withdrawnBeforeLive("A2", 1, version(14)), 13),
          sentOn(live("A2", 1, version(14), -1, 2), 13)},
         "0 1 2 3", "W(0 2) L(1)", "3>1"},
        // Its row holds the office's values and none of the unit's
        // withdrawal, which may have come before lines were kept; the unit
        // holds one live fitting, so it had withdrawn that row.
        {"an earlier build's row the office withdrew, then a fitting sent for the first time a later day with its "
         "values: a fitting of its own",
         {officeWithdrawnRow("A", 1, earlierBuildVersion(12)),
          live("A", 1, version(15))},
         "0 1", "W(0) L(1)", ""},
        {"the same, the line of a row sent before: the unit's correction of the row",
         {officeWithdrawnRow("A", 1, earlierBuildVersion(12)),
          sentOn(live("A2", 1, version(15)), 12)},
         "0 1", "L(0 1)", ""},
        // Of two withdrawals before a new fitting in one file, the last is
        // the live fitting's; the first, with values the office never
        // received, is the unit's withdrawal of the row the office withdrew.
        {"everything sent anew after the office withdrew an earlier build's row and the unit re-fitted: each "
         "withdrawal its own fitting's",
         {officeWithdrawnRow("A", 1, earlierBuildVersion(12)),
          storedRow(true, "B", 2, earlierBuildVersion(13)), sentOn(withdrawnBeforeLive("A2", 1, version(14), 3, 2), 13),
          sentOn(withdrawn("B", 1, version(14), 3, 3), 13), live("C", 1, version(14), 3, 5)},
         "0 1 2 3 4", "W(0 2) W(1 3) L(4)", ""},
        // The run after everything was sent anew sends the withdrawal of a
        // row last sent on the 13th, and a re-fit with its values; the day
        // sent again of the 14th, its period typed lower, came first. The
        // re-fit's first send stands before the line of its row that says
        // it went on the 14th, whatever the periods say; a withdrawal of a
        // row last sent on the 13th is not the re-fit's.
        {"a withdrawal of a row sent before on a day earlier than the live fitting's row went repeats the "
         "withdrawn fitting",
         {firstSent(live("A", 1, version(13), 1)), anew(sentAfterReset(sentOn(withdrawn("A", 2, version(13), 2), 13))),
          countedSent(sentOn(withdrawnBeforeLive("A", 3, version(14), 4, 2), 14)),
          sentOn(live("A", 3, version(14), 4, 4), 14),
          anew(sentAfterReset(sentOn(withdrawn("A", 4, version(14, 3), 5, 2), 13))),
          anew(firstSent(live("A", 4, version(14, 3), 5, 3)))},
         "0 1 4 5 2 3", "W(0 1) L(5)", "2>1 3>5 4>1"},
        {"an earlier build's live row repeated",
         {storedRow(true, "A", 1, earlierBuildVersion(12)), live("A", 1, version(13))},
         "0 1", "L(0)", "1>0"},
        {"a later copy of a line, a withdrawal between the two mailed late",
         {live("A", 1, version(12)), live("A", 2, version(14)), withdrawn("A", 3, version(13))},
         "0 2 1", "W(0 2) L(1)", ""},
        // Three rows of equal values: the first withdrawn on the 14th in a
        // file that never came, its withdrawal sent again on the 15th; the
        // second made and withdrawn on the 14th, its withdrawal first sent
        // on the 15th beside the third's first send. The copy says its
        // withdrawal went on the 14th, before the 15th's went first: the
        // two are two rows'.
        {"a withdrawal sent again that says it went before the first send of the one in hand is another row's",
         {firstSent(live("A", 1, version(13, 3), 3)), sentOn(live("A", 2, version(13), 4, 2), 13),
          countedFirst(deletedOn(sentOn(withdrawnBeforeLive("A", 3, version(15, 1), 6, 2), 14), 14)),
          firstSent(live("A", 3, version(15, 1), 6, 3)),
          countedSent(deletedOn(sentOn(withdrawn("A", 4, version(15), 7, 1), 14), 14))},
         "0 1 2 3 4", "W(0 2) L(3) W(4)", "1>0"},
        // A row deleted on the 14th is never sent live on the 15th: the live
        // line of the 15th is a later row's, first sent in a file that never
        // came, though it repeats the first row's values.
        {"a live line from a run after the withdrawal's delete day is a later row's",
         {firstSent(live("A", 1, version(14), 1)), sentOn(live("A", 2, version(15, 2), 3), 15),
          countedSent(deletedOn(sentOn(withdrawn("B", 3, version(15), 4), 15), 14))},
         "0 1 2", "W(0 2) L(1)", ""},
        {"a withdrawal going first with values never received took the live fitting; one with the fitting's own "
         "values, nothing live left, is the fitting's, and the first a row whose live line never came",
         {live("A", 1, version(15), 4), countedFirst(deletedOn(sentOn(withdrawn("B", 2, version(17, 1), 7), 16), 16)),
          countedSent(deletedOn(sentOn(withdrawn("A", 3, version(17), 8), 16), 16))},
         "0 1 2", "W(0 2) W(1)", ""},
        {"a withdrawal deleted before the live fitting's first run is a row whose live line never came",
         {sentOn(live("A", 1, version(15), 3), 14), countedSent(deletedOn(sentOn(withdrawn("A", 2, version(15), 4), 14), 14))},
         "0 1", "L(0) W(1)", ""},
        {"a file mailed under the day's name and again under its set-aside name",
         {live("A", 1, version(12), 1), withdrawn("A", 2, version(12), 2), live("A", 3, version(12, 1), 1)},
         "2 0 1", "W(2 1)", "0>2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const FittingReplay r = replayFittings(row.lines);
        EXPECT_EQ(orderOf(r), row.order);
        EXPECT_EQ(fittingsOf(r), row.fittings);
        EXPECT_EQ(repeatsOf(r), row.repeats);
    }
}

// Only arrival decides between files of one day's name without periods:
// the replay that puts either first may end otherwise, and sameFittings
// tells whether it does.
TEST(FittingReplayTest, WhetherAnOrderRestingOnArrivalChangesTheFittingsIsTold)
{
    struct Row {
        const char* what;
        std::vector<ReplayLine> lines;
        bool same;
    };
    const Row rows[] = {
        {"a withdrawal and a re-fit of one day's name: either order ends otherwise",
         {live("A", 1, version(12)), withdrawn("A", 2, version(13)), live("B", 3, version(13))},
         false},
        {"two corrections of one day's name: the live fitting ends with other values",
         {live("A", 1, version(12)), live("A2", 2, version(13)), live("A3", 3, version(13))},
         false},
        {"the day's name after its first set-aside file against their periods: the other way ends otherwise",
         {withdrawn("A", 1, version(12, 1), 2), live("A", 3, version(12), 1)},
         false},
        {"a file sent twice: the same fittings",
         {live("A", 1, version(12)), live("A", 2, version(13)), live("A", 3, version(13))},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(sameFittings(row.lines, replayFittings(row.lines), replayFittings(row.lines, 3)), row.same);
    }
}

// Two copies of one line (the day's name as written, periods 4 and 5) with
// a correction set aside as "_4", period 4, that only arrival places
// against the first copy. Come after it, the correction stands between the
// copies and the row holds the later one, which takes what the office did;
// come first, the later copy repeats the earlier, which the row holds. A
// withdrawal of period 4 that arrives last then parts the copies: the
// mark's fitting rests on arrival all the same.
TEST(FittingReplayTest, AMarkOnTheCopyARowHeldGoesToTheCopyTheOtherOrderLeavesItHolding)
{
    const std::vector<ReplayLine> copies{live("V", 1, version(13), 4), live("X", 2, version(13, 4), 4),
                                         live("V", 3, version(13), 5)};
    const FittingReplay asCame = replayFittings(copies);
    const FittingReplay correctionFirst = replayFittings(copies, 2);
    ASSERT_FALSE(asCame.repeats[2]);
    ASSERT_TRUE(correctionFirst.repeats[2]);
    struct Row {
        const char* what;
        std::vector<int> marks;
        std::vector<size_t> seats;
    };
    const Row rows[] = {
        {"the later copy the row held: the earlier copy", {0, 0, 1}, {0, 1, 0}},
        {"a line that repeats nothing either way stays", {0, 1, 0}, {0, 1, 2}},
        {"a copy marked itself keeps its own mark", {2, 0, 1}, {0, 1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(markSeats(copies, asCame, correctionFirst, row.marks), row.seats);
    }

    std::vector<ReplayLine> parted = copies;
    parted.push_back(withdrawn("V", 4, version(13), 4));
    const std::vector<int> marks{0, 0, 1, 0};
    const FittingReplay a = replayFittings(parted);
    const FittingReplay b = replayFittings(parted, 2);
    EXPECT_EQ(a.fittingOf, (std::vector<int>{0, 0, 1, 0}));
    EXPECT_TRUE(sameFittings(parted, a, b, marks));
    EXPECT_FALSE(sameFittings(parted, a, b, marks, markSeats(copies, asCame, correctionFirst, {0, 0, 1})));
}

// The other way round: a row held a line that a later copy repeated, and
// the other order parts the copy from it, leaving the row holding the copy.
// A withdrawal of an older layout (no sent day) and a live line of the
// day's name as written, period 1, that only arrival orders (the
// withdrawal's lines say nothing of that day's sends), and the same live
// row sent again set aside as
// "_2", period 2. Withdrawal first, the live line starts a fitting the copy
// repeats, and the row holds the live line; live line first, the withdrawal
// ends its fitting and the copy starts one whose row holds the copy.
TEST(FittingReplayTest, AMarkOnALineTheOtherOrderPartsFromItsCopyGoesToTheCopyTheRowThenHolds)
{
    const std::vector<ReplayLine> lines{countedFirst(withdrawn("V", 1, version(12), 1)),
                                        sentOn(live("V", 2, version(12, 2), 2), 12),
                                        firstSent(live("V", 3, version(12), 1))};
    const FittingReplay withdrawalFirst = replayFittings(lines);
    const FittingReplay liveFirst = replayFittings(lines, 3);
    ASSERT_EQ(withdrawalFirst.fittingOf, (std::vector<int>{0, 1, 1}));
    ASSERT_TRUE(withdrawalFirst.repeats[1]);
    ASSERT_EQ(liveFirst.fittingOf, (std::vector<int>{0, 1, 0}));
    struct Row {
        const char* what;
        std::vector<int> marks;
        std::vector<size_t> seats;
        bool same; // with the marks so seated
    };
    const Row rows[] = {
        {"the live line the row held: the copy", {0, 0, 2}, {0, 1, 1}, true},
        {"a copy marked itself keeps its own mark", {0, 1, 2}, {0, 1, 2}, false},
        {"a line no copy repeats stays", {2, 0, 0}, {0, 1, 2}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<size_t> seats = markSeats(lines, withdrawalFirst, liveFirst, row.marks);
        EXPECT_EQ(seats, row.seats);
        EXPECT_EQ(sameFittings(lines, withdrawalFirst, liveFirst, row.marks, seats), row.same);
    }
    EXPECT_FALSE(sameFittings(lines, withdrawalFirst, liveFirst, {0, 0, 2}));

    // Within one fitting: the row that held the earlier copy holds the
    // later one where a correction stands between them.
    const std::vector<ReplayLine> copies{live("V", 1, version(13), 4), live("X", 2, version(13, 4), 4),
                                         live("V", 3, version(13), 5)};
    EXPECT_EQ(markSeats(copies, replayFittings(copies, 2), replayFittings(copies), {1, 0, 0}),
              (std::vector<size_t>{2, 1, 2}));
}

TEST(FittingReplayTest, ThePeriodNumberIsWhatFollowsTheStampsRunDay)
{
    struct Row {
        const char* stamp;
        int period;
    };
    const Row rows[] = {
        {"202612122", 2},   {"2026121215", 15},          {" 202612123 ", 3}, {"20261212", -1},
        {"20261212x", -1},  {"", -1},                    {"2026121", -1},    {"20261212007", 7},
        {"20261212-3", -1}, {"202612122147483648", -1}, {"202612122147483647", 2147483647},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stamp);
        EXPECT_EQ(stampPeriod(QString::fromLatin1(row.stamp)), row.period);
    }
}

// A field's whole number reads as toInt reads it, whatever the field holds:
// digits only, or anything toInt takes or refuses.
TEST(FittingReplayTest, AFieldsWholeNumberIsReadAsToIntReadsIt)
{
    const QString fields[] = {QStringLiteral("0"),          QStringLiteral("7"),          QStringLiteral("007"),
                              QStringLiteral("123456789"),  QStringLiteral("1234567890"), QStringLiteral("2147483647"),
                              QStringLiteral("2147483648"), QStringLiteral("99999999999"), QStringLiteral(""),
                              QStringLiteral(" 3"),         QStringLiteral("3 "),         QStringLiteral("+3"),
                              QStringLiteral("-3"),         QStringLiteral("3a"),         QStringLiteral("x"),
                              QStringLiteral("๑๒"),         QStringLiteral("1.0"),        QStringLiteral("0x1")};
    for (const QString& f : fields) {
        SCOPED_TRACE(f.toStdString());
        bool ok = false;
        bool expectedOk = false;
        const int n = fieldNumber(f, &ok);
        EXPECT_EQ(n, QStringView(f).toInt(&expectedOk));
        EXPECT_EQ(ok, expectedOk);
    }
}
