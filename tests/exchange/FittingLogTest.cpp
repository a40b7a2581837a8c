// How the office keeps the F2 lines it received of an elder: a row's line
// is its latest line stored as held, so that a line that only gave its row
// up to a later line is not written again, and whatever the replay made of
// the lines reads back as it was.
#include "ElderlyFileSupport.h"
#include "ProgramFolderFixture.h"

#include "exchange/FittingLog.h"
#include "exchange/ImportF2File.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

const QString kPid = QStringLiteral("3100100777018");

ReceivedLine lineOfRow(qint64 row, bool held, const char* values)
{
    ReceivedLine l;
    l.row = row;
    l.held = held;
    l.at.arrival = 1;
    l.at.version = QStringLiteral("20261212-0000-9999-5f3a9c01");
    l.at.live = true;
    l.at.valuesKey = QLatin1String(values);
    l.hasLine = true;
    l.line = QStringLiteral("%1@...").arg(kPid);
    return l;
}

// "counter:row:held" of each line read back, in the order received.
std::string heldOf(const std::vector<ReceivedLine>& lines)
{
    QStringList out;
    for (const ReceivedLine& l : lines)
        out << QStringLiteral("%1:%2:%3").arg(l.counter).arg(l.row).arg(l.held ? 1 : 0);
    return out.join(QLatin1Char(' ')).toStdString();
}

// A line's row and whether it holds it, as a replay may change them.
struct Change {
    size_t line;
    qint64 row;
    bool held;
};

// Reads the elder's lines, changes them as a replay would and writes what
// changed; how they then read back.
std::string rewrite(FittingLog& log, std::initializer_list<Change> changes)
{
    const std::vector<ReceivedLine> before = log.linesOf(kPid);
    std::vector<ReceivedLine> lines = before;
    std::vector<bool> changed(lines.size(), false);
    for (const Change& c : changes) {
        lines[c.line].row = c.row;
        lines[c.line].held = c.held;
        changed[c.line] = true;
    }
    log.write(kPid, lines, lines.size(), changed, before);
    return heldOf(log.linesOf(kPid));
}

} // namespace

class FittingLogTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        if (HasFatalFailure())
            return;
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    }
    qint64 keptLines() const
    {
        return Db::scalar(controlDb(), QStringLiteral("SELECT count(*) FROM FittingReceived"))->toLongLong();
    }
};

TEST_F(FittingLogTest, ARowsLineIsItsLatestStoredAsHeldAndEveryOtherChangeIsWritten)
{
    FittingLog log(controlDb());
    // A fitting and its correction: the correction takes the row, and the
    // first line is not written again.
    ReceivedLine first = lineOfRow(7, true, "A");
    log.insert(kPid, first);
    const std::vector<ReceivedLine> before = log.linesOf(kPid);
    std::vector<ReceivedLine> lines = before;
    lines[0].held = false;
    lines.push_back(lineOfRow(7, true, "A2"));
    log.insert(kPid, lines.back());
    log.write(kPid, lines, 1, {true}, before);
    EXPECT_EQ(heldOf(log.linesOf(kPid)), "1:7:0 2:7:1");

    // A late line parts them: the first line goes to a row of its own and
    // holds it, the correction keeps row 7. Both are written.
    EXPECT_EQ(rewrite(log, {{0, 8, true}}), "1:8:1 2:7:1");
    // The later line moves to the first line's row, which the first line
    // keeps holding: the later line is stored as not held there.
    EXPECT_EQ(rewrite(log, {{1, 8, false}}), "1:8:1 2:8:0");
    // The row's held line goes to the later line, then back to the earlier
    // one though the later line stood as held: every line of the row is
    // stored as it is.
    EXPECT_EQ(rewrite(log, {{0, 8, false}, {1, 8, true}}), "1:8:0 2:8:1");
    EXPECT_EQ(rewrite(log, {{0, 8, true}, {1, 8, false}}), "1:8:1 2:8:0");
    EXPECT_EQ(keptLines(), 2);
}

// What the replay orders and tells lines apart by reads back as the import
// stored it: a withdrawal sent again is known by its send count.
TEST_F(FittingLogTest, WhereALineStandsReadsBackAsStored)
{
    FittingLog log(controlDb());
    ReceivedLine sent = lineOfRow(7, true, "A");
    sent.at.place = 3;
    sent.at.period = 2;
    sent.at.live = false;
    sent.at.liveLaterInFile = true;
    sent.at.sentBefore = QStringLiteral("20261211");
    sent.at.send = ReplayLine::Send::Again;
    log.insert(kPid, sent);
    const std::vector<ReceivedLine> lines = log.linesOf(kPid);
    ASSERT_EQ(lines.size(), 1u);
    const ReplayLine& at = lines[0].at;
    EXPECT_EQ(at.arrival, 1);
    EXPECT_EQ(at.place, 3);
    EXPECT_EQ(at.version, sent.at.version);
    EXPECT_EQ(at.period, 2);
    EXPECT_FALSE(at.live);
    EXPECT_TRUE(at.liveLaterInFile);
    EXPECT_EQ(at.valuesKey, QStringLiteral("A"));
    EXPECT_EQ(at.sentBefore, QStringLiteral("20261211"));
    EXPECT_EQ(at.send, ReplayLine::Send::Again);
    // A count that tells nothing stays so; one of a first send, and one
    // not sent since everything was sent anew, read back; so does a live
    // line's editor that shows its row changed since.
    ReceivedLine anew = lineOfRow(8, true, "B");
    anew.at.live = false;
    log.insert(kPid, anew);
    ReceivedLine first = lineOfRow(9, true, "C");
    first.at.live = false;
    first.at.send = ReplayLine::Send::First;
    log.insert(kPid, first);
    ReceivedLine afterReset = lineOfRow(10, true, "D");
    afterReset.at.live = false;
    afterReset.at.send = ReplayLine::Send::AfterReset;
    log.insert(kPid, afterReset);
    ReceivedLine changed = lineOfRow(11, true, "E");
    changed.at.changedSinceReset = true;
    log.insert(kPid, changed);
    ReceivedLine unknown = lineOfRow(12, true, "F");
    log.insert(kPid, unknown);
    const std::vector<ReceivedLine> all = log.linesOf(kPid);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[1].at.send, ReplayLine::Send::Unknown);
    EXPECT_EQ(all[2].at.send, ReplayLine::Send::First);
    EXPECT_EQ(all[3].at.send, ReplayLine::Send::AfterReset);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_FALSE(all[i].at.changedSinceReset) << i;
    EXPECT_TRUE(all[4].at.changedSinceReset);
    EXPECT_EQ(all[4].at.send, ReplayLine::Send::Unknown);
    EXPECT_FALSE(all[5].at.changedSinceReset);
}

// A kept copy of a line (the same unit row sent again) reads back with what
// its own send count said: a later replay may part it into a line of its
// own, which the replay then tells apart by it.
TEST_F(FittingLogTest, AKeptCopyReadsBackWithItsOwnSendCount)
{
    struct Row {
        const char* what;
        bool live;
        ReplayLine::Send send;
        bool changedSinceReset;
    };
    const Row rows[] = {
        {"a withdrawal sent again", false, ReplayLine::Send::Again, false},
        {"a withdrawal not sent since everything was sent anew", false, ReplayLine::Send::AfterReset, false},
        {"a withdrawal sent for the first time", false, ReplayLine::Send::First, false},
        {"a withdrawal whose count tells nothing", false, ReplayLine::Send::Unknown, false},
        {"a live line changed since everything was sent anew", true, ReplayLine::Send::Unknown, true},
        {"a live line that tells nothing of it", true, ReplayLine::Send::Unknown, false},
    };
    FittingLog log(controlDb());
    qint64 row = 7;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ReceivedLine original = lineOfRow(++row, true, "A");
        original.at.live = r.live;
        // The first line says the other thing, so that its kept copy cannot
        // read back with the first line's send marks.
        original.at.send = r.live ? ReplayLine::Send::Unknown : ReplayLine::Send::First;
        original.at.changedSinceReset = r.live && !r.changedSinceReset;
        if (!r.live && r.send == ReplayLine::Send::First)
            original.at.send = ReplayLine::Send::Again;
        log.insert(kPid, original);
        const std::vector<ReceivedLine> before = log.linesOf(kPid);
        std::vector<ReceivedLine> lines = before;
        ReceivedLine& kept = lines.back();
        kept.repeated = true;
        kept.repeat = kept.at;
        kept.repeat.arrival = 2;
        kept.repeat.sentBefore = QStringLiteral("20261212");
        kept.repeat.send = r.send;
        kept.repeat.changedSinceReset = r.changedSinceReset;
        std::vector<bool> changed(lines.size(), false);
        changed.back() = true;
        log.write(kPid, lines, lines.size(), changed, before);
        const ReceivedLine back = log.linesOf(kPid).back();
        ASSERT_TRUE(back.repeated);
        EXPECT_EQ(back.repeat.send, r.send);
        EXPECT_EQ(back.repeat.changedSinceReset, r.changedSinceReset);
        EXPECT_EQ(back.at.send, original.at.send);
        EXPECT_EQ(back.at.changedSinceReset, original.at.changedSinceReset);
    }
}

// A row an earlier build stored stands for the unit's values of it once a
// line shows them (the office corrected some of its columns): those values
// are written, also where the same replay gives the row to a later line.
TEST_F(FittingLogTest, TheValuesAnEarlierBuildsRowStandsForAreWrittenWhateverElseChanged)
{
    FittingLog log(controlDb());
    ReceivedLine own = lineOfRow(7, true, "office's");
    own.hasLine = false;
    own.line.clear();
    own.at.ownFitting = true;
    log.insert(kPid, own);
    ReceivedLine later = lineOfRow(7, false, "later");
    log.insert(kPid, later);
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "its row given to the later line" : "its row kept");
        const std::vector<ReceivedLine> before = log.linesOf(kPid);
        std::vector<ReceivedLine> lines = before;
        lines[0].at.valuesKey = letGo ? QStringLiteral("unit's, later") : QStringLiteral("unit's");
        lines[0].held = !letGo;
        lines[1].held = letGo;
        log.write(kPid, lines, lines.size(), {true, true}, before);
        const std::vector<ReceivedLine> back = log.linesOf(kPid);
        EXPECT_EQ(back[0].at.valuesKey.toStdString(), lines[0].at.valuesKey.toStdString());
        EXPECT_EQ(heldOf(back), letGo ? "1:7:0 2:7:1" : "1:7:1 2:7:0");
    }
}

// An import numbers itself after every import whose lines are kept: one
// that brought a line, and one that brought only a later copy of a line
// kept before. Where the file keeps no record of the latest (an earlier
// build's folder), the lines tell it.
TEST_F(FittingLogTest, AnImportComesAfterEveryImportWhoseLinesOrCopiesAreKept)
{
    {
        FittingLog first(controlDb());
        EXPECT_EQ(first.nextArrival(), 1);
        ReceivedLine line = lineOfRow(7, true, "A");
        line.at.arrival = first.nextArrival();
        first.insert(kPid, line);
    }
    {
        FittingLog second(controlDb());
        ASSERT_EQ(second.nextArrival(), 2);
        // A line parted from its copy later keeps its earlier arrival.
        ReceivedLine parted = lineOfRow(8, true, "B");
        parted.at.arrival = 1;
        second.insert(kPid, parted);
    }
    {
        // Only a copy of the first line.
        FittingLog third(controlDb());
        ASSERT_EQ(third.nextArrival(), 2);
        const std::vector<ReceivedLine> before = third.linesOf(kPid);
        std::vector<ReceivedLine> lines = before;
        lines.front().repeated = true;
        lines.front().repeat = lines.front().at;
        lines.front().repeat.arrival = third.nextArrival();
        std::vector<bool> changed(lines.size(), false);
        changed.front() = true;
        third.write(kPid, lines, lines.size(), changed, before);
    }
    EXPECT_EQ(FittingLog(controlDb()).nextArrival(), 3);
    Db::exec(controlDb(), QStringLiteral("DELETE FROM FittingArrival"));
    {
        // The lines tell; a line parted with an earlier arrival keeps the
        // record at the latest.
        FittingLog fourth(controlDb());
        ASSERT_EQ(fourth.nextArrival(), 3);
        ReceivedLine parted = lineOfRow(10, true, "D");
        parted.at.arrival = 1;
        fourth.insert(kPid, parted);
    }
    EXPECT_EQ(FittingLog(controlDb()).nextArrival(), 3);
    Db::exec(controlDb(), QStringLiteral("DROP TABLE FittingArrival"));
    FittingLog withoutRecord(controlDb());
    EXPECT_EQ(withoutRecord.nextArrival(), 3);
    ReceivedLine line = lineOfRow(9, true, "C");
    line.at.arrival = 3;
    withoutRecord.insert(kPid, line);
    EXPECT_EQ(FittingLog(controlDb()).nextArrival(), 4);
}

// Two lines carry the same record marks where FlagDelete and DeletePerson,
// trimmed, read alike in the places each line's layout gives them; a line
// of no layout's number of pieces carries none.
TEST(RecordMarks, AreComparedWhereEachLinesLayoutPlacesThem)
{
    using namespace importtest;
    const ImportF2File reader;
    const auto unit = [](const F2Tail& t = {}) { return record(f2UnitFields(kPid, t)); };
    F2Tail withdrawnByA;
    withdrawnByA.flagDelete = QStringLiteral("0");
    withdrawnByA.deletePerson = QStringLiteral("A");
    withdrawnByA.deleteDate = QStringLiteral("11/5/2554");
    F2Tail withdrawnByB = withdrawnByA;
    withdrawnByB.deletePerson = QStringLiteral("B");
    F2Tail blanksAround = withdrawnByA;
    blanksAround.flagDelete = QStringLiteral(" 0\t");
    blanksAround.deletePerson = QStringLiteral("  A ");
    F2Tail editedElsewhere = withdrawnByA;
    editedElsewhere.deleteDate = QStringLiteral("12/5/2554");
    editedElsewhere.editPerson = QStringLiteral("C");
    QStringList otherValues = f2UnitFields(kPid, withdrawnByA);
    otherValues[1] = QStringLiteral("นางสมศรี มีสุข");
    QStringList noLayout = f2UnitFields(kPid, withdrawnByA);
    noLayout.removeLast();
    QStringList noLayoutOther = noLayout;
    noLayoutOther[39] = QStringLiteral("1");
    const struct {
        const char* what;
        QString a, b;
        bool same;
    } cases[] = {
        {"the same line", unit(), unit(), true},
        {"live and withdrawn", unit(), unit(withdrawnByA), false},
        {"withdrawn by two people", unit(withdrawnByA), unit(withdrawnByB), false},
        {"blanks around the marks", unit(withdrawnByA), unit(blanksAround), true},
        {"other marks and values", unit(withdrawnByA), unit(editedElsewhere), true},
        {"another value", unit(withdrawnByA), record(otherValues), true},
        {"the office's layout", unit(withdrawnByA), record(f2OfficeFields(kPid, withdrawnByA)), true},
        {"the office's layout, other person", unit(withdrawnByA), record(f2OfficeFields(kPid, withdrawnByB)), false},
        {"the older layout", unit(withdrawnByA), record(f2OlderFields(kPid, withdrawnByA)), true},
        {"the older layout, other person", unit(withdrawnByA), record(f2OlderFields(kPid, withdrawnByB)), false},
        {"the layout without Insert", unit(withdrawnByA), record(f2NoInsertFields(kPid, withdrawnByA)), true},
        {"the layout without Insert, live", unit(withdrawnByA), record(f2NoInsertFields(kPid)), false},
        {"blanks around the line", unit(withdrawnByA), QStringLiteral("  ") + unit(withdrawnByA) + QStringLiteral(" "), true},
        {"a line of no layout and a unit's", record(noLayout), unit(withdrawnByA), false},
        {"two lines of no layout", record(noLayout), record(noLayoutOther), true},
        {"an empty line and a unit's", QString(), unit(), false},
        {"two empty lines", QString(), QStringLiteral(" "), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameRecordMarks(c.a, c.b, reader.layouts(), reader.info().recordMarks), c.same) << c.what;
        EXPECT_EQ(sameRecordMarks(c.b, c.a, reader.layouts(), reader.info().recordMarks), c.same) << c.what;
    }
}
