/*
 * Checks, from a table of received lines and stored rows, which row an incoming fitting line is
 * matched to. Small builders make each row's history by hand, so no database or file is involved,
 * and versions are short day numbers compared by a local order function. That function is passed
 * both to chooseFitting, whose answer is compared with the expected one, and to unitHoldsLive,
 * which tells whether the answer must also be marked as older. A second test covers rows that
 * carry no lines, where only the marks on the rows can decide.
 */
#include "exchange/FittingChoice.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

// Versions as plain day numbers: "0" unknown orders against none; two
// versions with a "~" suffix are of one day the files cannot order.
int order(const QString& a, const QString& b)
{
    if (a.endsWith(u'~') && b.endsWith(u'~') && a.chopped(1) == b.chopped(1))
        return 0;
    // The suffix has to go before the conversion, as toInt gives 0 for text that is not wholly a
    // number. "3~" against "2" therefore compares 3 with 2 and gives 1. An empty version, such as
    // that of a row without lines, also becomes 0 and sorts before "1".
    const int x = QString(a).remove(u'~').toInt();
    const int y = QString(b).remove(u'~').toInt();
    return x < y ? -1 : x > y ? 1 : 0;
}

FittingLine liveLine(const char* version, const char* key) { return {version, true, key}; }
FittingLine withdrawal(const char* version, const char* key) { return {version, false, key}; }

// Lines are given oldest first, since the last one sets the row's version. live and same are taken
// as passed, never worked out from the lines: a row the office withdrew can be not live while its
// last line is live, and one case leaves same false although the row's last key equals that of the
// incoming line.
FittingRow row(qint64 rowid, bool live, std::vector<FittingLine> lines, bool same = false)
{
    FittingRow r;
    r.rowid = rowid;
    r.live = live;
    r.lines = std::move(lines);
    // Reads r.lines because the parameter has just been moved from. Lines of "1" and "3" give
    // version "3"; without lines the version is a null string, as back() on an empty vector is
    // undefined.
    r.version = r.lines.empty() ? QString() : r.lines.back().version;
    r.sameValues = same;
    return r;
}

// Takes and returns the row by value so that the marks can be nested around row(), as in
// withdrawnByThisFile(byOffice(row(...))). It sets the mark alone and leaves live as it was, so
// callers pass live as false themselves.
FittingRow byOffice(FittingRow r)
{
    r.officeWithdrew = true;
    return r;
}

// Cases using this mark also give the incoming line its fourth value, true. An equal version does
// not imply the mark: in the case of two files with the same name both rows were withdrawn at "2",
// yet only the first carries it, and the line is matched to the second.
FittingRow withdrawnByThisFile(FittingRow r)
{
    r.withdrawnByThisFile = true;
    return r;
}

// Used where the versions cannot be ordered. With a row withdrawn at "2~", a live line of "2~"
// becomes a new fitting when the row has this mark, and repeats the withdrawn one when it does
// not.
FittingRow namingAnother(FittingRow r)
{
    r.otherFitting = true;
    return r;
}

using K = FittingChoice::Kind;

struct Case {
    const char* name;
    FittingLineFacts line;
    std::vector<FittingRow> rows;
    K kind;
    // Index into rows, not a rowid: 0 means the row built with rowid 1. It is -1 where a new
    // fitting is expected.
    int row;
    // Expected true only in cases whose line has a "~" version, but such a line may also be
    // decided without a guess.
    bool guessed;
};

} // namespace

TEST(FittingChoiceTest, EachLineFindsTheFittingItBelongsTo)
{
    const Case cases[] = {
        {"first line of an elder", {true, "1", "A"}, {}, K::NewFitting, -1, false},
        {"correction of the live fitting", {true, "2", "A2"}, {row(1, true, {liveLine("1", "A")})}, K::Row, 0, false},
        {"unordered line naming another fitting than the live one: both kept, listed", {true, "2~", "B"},
         {namingAnother(row(1, true, {liveLine("2~", "A")}))}, K::NewFitting, -1, true},
        {"withdrawal of the live fitting", {false, "2", "A"}, {row(1, true, {liveLine("1", "A")}, true)}, K::Row, 0,
         false},
        // A re-sent file after a re-fit: the withdrawal repeats the
        // withdrawn fitting, the live line the new one.
        {"re-sent withdrawal beside the new fitting", {false, "5", "A"},
         {row(1, false, {liveLine("1", "A"), withdrawal("2", "A")}, true), row(2, true, {liveLine("3", "B")})}, K::Row,
         0, false},
        {"re-sent new fitting beside the withdrawn one", {true, "5", "B"},
         {row(1, false, {liveLine("1", "A"), withdrawal("2", "A")}), row(2, true, {liveLine("3", "B")}, true)}, K::Row,
         1, false},
        {"a later line taking a change back", {true, "4", "A"},
         {row(1, true, {liveLine("1", "A"), liveLine("3", "B")})}, K::Row, 0, false},
        {"a line equal to a withdrawn fitting never revives it", {true, "3~", "A"},
         {row(1, false, {liveLine("1", "A"), withdrawal("3~", "A")}, true)}, K::RepeatsWithdrawn, 0, false},
        {"new fitting after the withdrawal", {true, "3", "B"},
         {row(1, false, {liveLine("1", "A"), withdrawal("2", "A")})}, K::NewFitting, -1, false},
        {"new fitting in the withdrawal's own file", {true, "2", "B", true},
         {withdrawnByThisFile(row(1, false, {liveLine("1", "A"), withdrawal("2", "A")}))}, K::NewFitting, -1, false},
        // A file of the same name as an earlier one (the day's name as
        // written) is another file: its withdrawal is no line of this one.
        {"new fitting's line after its own file's withdrawal of another fitting, that one withdrawn by a file of the same name",
         {true, "2", "B", true},
         {withdrawnByThisFile(row(1, false, {liveLine("1", "A"), withdrawal("2", "A")})),
          row(2, false, {withdrawal("2", "B")}, true)},
         K::RepeatsWithdrawn, 1, false},
        {"new fitting on the withdrawal's day, unordered: added and listed", {true, "2~", "B"},
         {namingAnother(row(1, false, {liveLine("1", "A"), withdrawal("2~", "A")}))}, K::NewFitting, -1, true},
        {"line of the withdrawn fitting on the withdrawal's day, unordered: kept out", {true, "2~", "A2"},
         {row(1, false, {liveLine("1", "A"), withdrawal("2~", "A")})}, K::RepeatsWithdrawn, 0, true},
        {"older line of the withdrawn fitting", {true, "1", "A0"},
         {row(1, false, {liveLine("2", "A"), withdrawal("3", "A")})}, K::Row, 0, false},
        {"line before a line of the withdrawn fitting, withdrawal unordered", {true, "2~", "A0"},
         {row(1, false, {liveLine("3", "A"), withdrawal("2~", "A")})}, K::Row, 0, false},
        // The new fitting's file came before the withdrawal's.
        {"late withdrawal of the fitting a later line replaced", {false, "2", "A"},
         {row(1, true, {liveLine("1", "A"), liveLine("3", "B")})}, K::Split, 0, false},
        {"late withdrawal on the new fitting's day carrying an earlier line's values", {false, "3~", "A"},
         {row(1, true, {liveLine("1", "A"), liveLine("3~", "B")})}, K::Split, 0, true},
        {"late withdrawal carrying the values of a line the files cannot order against it", {false, "2~", "A"},
         {row(1, true, {liveLine("2~", "A"), liveLine("3", "B")})}, K::Split, 0, false},
        // A fitting is withdrawn once: a withdrawal of a row's earlier
        // values, where the row ends in another withdrawal, parts the two.
        {"late withdrawal of a fitting whose row a later fitting's withdrawal rewrote", {false, "2~", "A"},
         {row(1, false, {liveLine("1", "A"), withdrawal("2~", "B")})}, K::Split, 0, false},
        {"withdrawal after the row's withdrawal of other values: another fitting", {false, "3", "A"},
         {row(1, false, {liveLine("1", "A"), withdrawal("2", "B")})}, K::NewFitting, -1, false},
        {"new fitting in the withdrawal's file, repeating a line the withdrawn fitting received", {true, "3", "B", true},
         {withdrawnByThisFile(byOffice(row(1, false, {liveLine("1", "A"), liveLine("2", "B"), withdrawal("3", "A3")})))}, K::NewFitting, -1,
         false},
        {"new fitting in the withdrawal's file, withdrawn by a later file already in", {true, "2", "B", true},
         {withdrawnByThisFile(row(1, false, {liveLine("1", "A"), withdrawal("2", "A")})), row(2, false, {withdrawal("3", "B2")})}, K::Row, 1,
         false},
        {"late correction of a withdrawn fitting, beside the later live one", {true, "2", "A2"},
         {row(1, false, {liveLine("1", "A"), withdrawal("3", "A3")}), row(2, true, {liveLine("4", "B")})}, K::Row, 0,
         false},
        {"unordered withdrawal carrying the values of a line of its own day: decided against the row", {false, "3~", "A"},
         {row(1, true, {liveLine("3~", "A"), liveLine("3~", "B")})}, K::Row, 0, false},
        {"unordered withdrawal naming another fitting than the row's last line", {false, "3~", "A2"},
         {namingAnother(row(1, true, {liveLine("1", "A"), liveLine("3~", "B")}))}, K::Split, 0, true},
        {"unordered withdrawal of another fitting the office never held", {false, "3~", "A2"},
         {namingAnother(row(1, true, {liveLine("3~", "B")}))}, K::NewFitting, -1, true},
        {"unordered withdrawal carrying the row's own values", {false, "3~", "B"},
         {row(1, true, {liveLine("1", "A"), liveLine("3~", "B")}, true)}, K::Row, 0, false},
        {"withdrawal of a fitting the office never held, older than the live one", {false, "2", "A"},
         {row(1, true, {liveLine("3", "B")})}, K::NewFitting, -1, false},
        {"withdrawal after a correction the office missed", {false, "3", "A2"},
         {row(1, true, {liveLine("1", "A")})}, K::Row, 0, false},
        // The office's withdrawal stands against the unit's lines of the
        // fitting; a third fitting after both withdrawals arrives.
        {"withdrawal sent again of a fitting the office withdrew, whose values it kept", {false, "6", "A3"},
         {byOffice(row(1, false, {liveLine("1", "A"), withdrawal("4", "A3")})), row(2, true, {liveLine("5", "C")})},
         K::Row, 0, false},
        {"correction of a fitting the office withdrew", {true, "4", "B2"},
         {row(1, false, {liveLine("1", "A"), withdrawal("2", "A")}), byOffice(row(2, false, {liveLine("3", "B")}))}, K::Row, 1,
         false},
        {"third fitting after the office's and the unit's withdrawals", {true, "6", "C"},
         {row(1, false, {liveLine("1", "A"), withdrawal("4", "A")}), byOffice(row(2, false, {liveLine("3", "B"), withdrawal("5", "B")}))},
         K::NewFitting, -1, false},
    };
    for (const Case& c : cases) {
        const FittingChoice got = chooseFitting(c.line, c.rows, order);
        // The kind is tested first so that a row of -1 is never turned into a size_t index. The
        // expected row is used, not the returned one, so a wrong answer cannot switch this check
        // off. For example, a live line of "1" for a fitting withdrawn at "3" goes to that row but
        // must be marked older.
        if (c.kind == K::Row && c.line.live && !unitHoldsLive(c.rows, size_t(c.row), order)) {
            EXPECT_TRUE(got.older) << c.name << ": decided as older than the withdrawn fitting";
        }
        // The cast makes a failure print a number for the scoped enum. EXPECT lets the loop go on,
        // so one run reports every failing case by name.
        EXPECT_EQ(int(got.kind), int(c.kind)) << c.name;
        EXPECT_EQ(got.row, c.row) << c.name;
        EXPECT_EQ(got.guessed, c.guessed) << c.name;
    }
}

TEST(FittingChoiceTest, RowsStoredBeforeLinesWereKeptCountByTheirMarks)
{
    // The office withdrew the first fitting; the unit withdrew the second:
    // the first is no longer the unit's live one.
    std::vector<FittingRow> rows{row(1, false, {}), row(2, false, {})};
    // Has to be set before the row is copied into the single-row vector below, which holds its own
    // copy.
    rows[0].officeWithdrew = true;
    // The second row has no office mark, so its withdrawal counts as the unit's and ends the first
    // row's standing. The next line is then a new fitting.
    EXPECT_FALSE(unitHoldsLive(rows, 0, order));
    EXPECT_EQ(int(chooseFitting({true, "9", "C"}, rows, order).kind), int(K::NewFitting));
    // Alone, a row the office withdrew still keeps the unit's re-send out.
    const std::vector<FittingRow> alone{rows[0]};
    // The same row now gives the opposite answer: the result depends on the rows beside it, not on
    // its own marks alone.
    EXPECT_TRUE(unitHoldsLive(alone, 0, order));
    EXPECT_EQ(int(chooseFitting({true, "9", "A2"}, alone, order).kind), int(K::Row));
}
