// What becomes of a line against the row held for its record, case by case.
#include "exchange/ImportDecision.h"
#include "exchange/ImportFileName.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

// One case of the decision table, filled by position, so the members must keep this order. Policy,
// held and line are the three arguments handed to decideImport, and expected is the verdict they
// must give.
struct Row {
    const char* what;
    HeldPolicy policy;
    HeldFacts held;
    LineFacts line;
    ImportVerdict expected;
};

// A found row with the other facts left at their defaults. The cases state only what departs from
// those defaults, so changing a default in HeldFacts changes what many rows of the table mean.
HeldFacts heldRow()
{
    HeldFacts h;
    h.found = true;
    return h;
}

// Takes the facts by value, so the change lands on a copy and cases cannot affect each other. The
// parameter is a plain function pointer, so the lambdas passed in must not capture anything.
HeldFacts with(HeldFacts h, void (*change)(HeldFacts&))
{
    change(h);
    return h;
}

// The first number is the line's version against the held row's: 1 later, 0 when the two cannot be
// ordered, -1 older. The second is the grade, with -1 for a line that carries none.
LineFacts later() { return {1, -1}; }
LineFacts sameVersion() { return {0, -1}; }
LineFacts older() { return {-1, -1}; }
// Order defaults to later, so a graded case names an order only when it must show that the grade
// outweighs it.
LineFacts grade(int g, int order = 1) { return {order, g}; }
// A live line of a kind that keeps a withdrawn record beside a new one.
LineFacts live(int order) { return {order, -1, true}; }

} // namespace

// Many cases set two facts that call for different verdicts, and so pin down which one decides.
// Moving a check inside decideImport can leave the single-fact cases passing while these pairs
// fail.
TEST(ImportDecisionTest, EveryCaseOfAHeldRowAndALine)
{
    using A = ImportAction;
    using R = ImportReason;
    const auto L = HeldPolicy::LaterVersion;
    // With no row held the line is added whatever its version or the policy, which is why the
    // first case uses an older line and the second a refusing kind.
    const Row rows[] = {
        {"new record", L, HeldFacts{}, older(), {A::Add, R::None}},
        {"new record, refusing kind", HeldPolicy::Refuse, HeldFacts{}, later(), {A::Add, R::None}},
        {"held, refusing kind", HeldPolicy::Refuse, heldRow(), later(), {A::Refuse, R::HeldAlready}},
        {"later version", L, heldRow(), later(), {A::Rewrite, R::None}},
        {"versions the files cannot order: the later import wins", L, heldRow(), sameVersion(),
         {A::Rewrite, R::Unordered}},
        {"cannot order, identical line", L, with(heldRow(), [](HeldFacts& h) { h.identical = true; }), sameVersion(),
         {A::Refuse, R::Duplicate}},
        {"cannot order, office withdrew", L, with(heldRow(), [](HeldFacts& h) { h.officeWithdrew = true; }),
         sameVersion(), {A::Keep, R::OfficeWithdrew}},
        {"cannot order, office corrected its columns", L, with(heldRow(), [](HeldFacts& h) {
             // The office's columns survive even when versions cannot be ordered: the action is
             // Merge as for a later version, but the reason is Unordered instead of FieldsKept.
             h.officeCorrected = true;
             h.officeFieldsKnown = true;
         }),
         sameVersion(), {A::Merge, R::Unordered}},
        {"older version", L, heldRow(), older(), {A::Refuse, R::Older}},
        // A duplicate all the same, but the row takes the newer version.
        {"identical later line", L, with(heldRow(), [](HeldFacts& h) { h.identical = true; }), later(),
         {A::MoveVersion, R::Duplicate}},
        {"identical older line is a duplicate", L, with(heldRow(), [](HeldFacts& h) { h.identical = true; }), older(),
         {A::Refuse, R::Duplicate}},
        {"another unit", L, with(heldRow(), [](HeldFacts& h) { h.sameUnit = false; }), later(),
         {A::Refuse, R::OtherUnit}},
        {"another year", L, with(heldRow(), [](HeldFacts& h) { h.sameYear = false; }), later(),
         {A::Refuse, R::OtherYear}},
        {"office withdrew, later version", L, with(heldRow(), [](HeldFacts& h) { h.officeWithdrew = true; }), later(),
         {A::Keep, R::OfficeWithdrew}},
        {"office withdrew, line repeats the row", L, with(heldRow(), [](HeldFacts& h) {
             // Both facts are set to show that the withdrawal wins. A later identical line would
             // otherwise give MoveVersion, and here the row is kept as the office left it.
             h.officeWithdrew = true;
             h.identical = true;
         }),
         later(), {A::Keep, R::OfficeWithdrew}},
        {"office withdrew, older line", L, with(heldRow(), [](HeldFacts& h) { h.officeWithdrew = true; }), older(),
         {A::Refuse, R::Older}},
        {"office corrected, columns known", L, with(heldRow(), [](HeldFacts& h) {
             // officeFieldsKnown is what makes a merge possible. The next case has the correction
             // without it, and there the whole row is kept because nothing tells which columns are
             // the office's.
             h.officeCorrected = true;
             h.officeFieldsKnown = true;
         }),
         later(), {A::Merge, R::FieldsKept}},
        {"office corrected by an earlier build", L, with(heldRow(), [](HeldFacts& h) { h.officeCorrected = true; }),
         later(), {A::Keep, R::OfficeCorrected}},
        {"office corrected, identical line", L, with(heldRow(), [](HeldFacts& h) {
             // A line equal to the row has nothing to merge, so the duplicate outcome comes before
             // the Merge that the first two facts alone would give.
             h.officeCorrected = true;
             h.officeFieldsKnown = true;
             h.identical = true;
         }),
         later(), {A::MoveVersion, R::Duplicate}},
        {"office corrected by an earlier build, identical later line", L, with(heldRow(), [](HeldFacts& h) {
             // Without the known columns a differing line is kept out, but an identical one still
             // only moves the version.
             h.officeCorrected = true;
             h.identical = true;
         }),
         later(), {A::MoveVersion, R::Duplicate}},
        {"identical line of this file's row", L, with(heldRow(), [](HeldFacts& h) {
             // A row this file wrote itself refuses a second line even when that line is identical
             // and later; without this fact the case would give MoveVersion.
             h.writtenByThisFile = true;
             h.identical = true;
         }),
         later(), {A::Refuse, R::SameFile}},
        // A re-fitted elder: which fitting a line belongs to is replayed
        // before; the table decides the line against its fitting's row.
        {"withdrawn line of the unit's live fitting", L, heldRow(), later(), {A::Rewrite, R::None}},
        {"live line of a row the office withdrew: the unit's re-send", L,
         with(heldRow(), [](HeldFacts& h) { h.officeWithdrew = true; }), live(1), {A::Keep, R::OfficeWithdrew}},
        {"second live line of this file's live row", L, with(heldRow(), [](HeldFacts& h) { h.writtenByThisFile = true; }),
         live(0), {A::Refuse, R::SameFile}},
        {"later grade", L, with(heldRow(), [](HeldFacts& h) { h.grade = 1; }), grade(3),
         {A::NewExamination, R::LaterGrade}},
        {"later grade of another unit and year, from an older file", L, with(heldRow(), [](HeldFacts& h) {
             // Grade 3 over a held grade 1 opens a new examination although the unit, the year and
             // the older order would each refuse a line without a grade. The grade therefore has
             // to be compared before those three.
             h.grade = 1;
             h.sameUnit = false;
             h.sameYear = false;
         }),
         grade(3, -1), {A::NewExamination, R::LaterGrade}},
        {"later grade over a withdrawn pupil", L, with(heldRow(), [](HeldFacts& h) {
             // The withdrawal belongs to the grade 1 examination, so it does not hold back grade
             // 3; at an unchanged version rule it would have given Keep.
             h.grade = 1;
             h.officeWithdrew = true;
         }),
         grade(3), {A::NewExamination, R::LaterGrade}},
        {"earlier grade", L, with(heldRow(), [](HeldFacts& h) { h.grade = 3; }), grade(1),
         {A::Refuse, R::Older}},
        {"same grade corrected by the unit", L, with(heldRow(), [](HeldFacts& h) { h.grade = 3; }), grade(3),
         {A::Rewrite, R::None}},
        {"same grade, another unit", L, with(heldRow(), [](HeldFacts& h) {
             // With equal grades, 3 against 3, the grade settles nothing and the ordinary checks
             // apply again, here the one on the unit.
             h.grade = 3;
             h.sameUnit = false;
         }),
         grade(3), {A::Refuse, R::OtherUnit}},
    };
    for (const Row& r : rows) {
        // Names the case in the output of a failure, since the two expectations below share their
        // source lines across the whole table.
        SCOPED_TRACE(r.what);
        const ImportVerdict v = decideImport(r.policy, r.held, r.line);
        // Action and reason are checked apart because neither implies the other: Refuse comes with
        // Duplicate, Older or OtherUnit, and Duplicate comes with Refuse or MoveVersion.
        EXPECT_EQ(v.action, r.expected.action);
        EXPECT_EQ(v.reason, r.expected.reason);
    }
}

namespace {

// Two versions and the order of the first against the second.
struct VersionPair {
    const char* what;
    QString a;
    QString b;
    // Compared exactly and not just by sign: 0 means the pair cannot be ordered, and the fitting
    // comparison also answers 2.
    int order;
};

// Each pair ordered both ways round by `compare`.
template <size_t N>
void expectOrders(const VersionPair (&rows)[N], int (*compare)(const QString&, const QString&))
{
    for (const VersionPair& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(compare(r.a, r.b), r.order) << r.a.toStdString() << " " << r.b.toStdString();
        // Swapping the arguments must negate the result, so 2 becomes -2 and an unordered pair
        // stays 0 both ways.
        EXPECT_EQ(compare(r.b, r.a), -r.order);
    }
}

} // namespace

TEST(ImportDecisionTest, VersionsOrderByDayThenByTheRunsTimeThenBySetAsidePlacesOfOneName)
{
    // The day of a version comes from the digits that open the header's last field, here 20261212.
    const QString f12 = QStringLiteral("F110701||80||รพ.ท่าศาลา||นครศรีธรรมราช||nurse1||20261212GeneralHistoryDenture");
    const QString f13 = QStringLiteral("F110701||80||a||b||c||20261213GeneralHistoryDenture");
    // Names under this header write month and day without padding. In
    // "Viviroz107018000120115496D1" the year 2011 is followed by 54 for 4 May, which leaves 96, or
    // 9:06.
    const QString d0504 = QStringLiteral("D110701||8000||รพ.||จังหวัด||ผู้รับผิดชอบ||20110504GeneralHistory");
    // 2 January, the first run of the year still under December's export date.
    const QString d0102 = QStringLiteral("D110701||8000||รพ.||จังหวัด||ผู้รับผิดชอบ||20270102GeneralHistory");
    // Same run day as the header above, but the names used with it pad the day: after 2027 comes
    // 0102, then 930 or 1530.
    const QString n0102 = QStringLiteral("D18000X||8000||สสจ.||จังหวัด||ผู้รับผิดชอบ||20270102GeneralHistory");
    // Blanks in a name only part its pieces here.
    const auto bare = [](const char* name) { return QString::fromLatin1(name).remove(QLatin1Char(' ')); };
    // Leaves out the last argument, so no time is read from the name and these versions differ
    // only by day, place and name.
    const auto f = [&](const QString& header, const char* name) { return importFileVersion(header, bare(name)); };
    // Passing true has the run's time read from the name, so two runs of one day can be ordered
    // even when their names differ.
    const auto d = [&](const QString& header, const char* name) { return importFileVersion(header, bare(name), true); };
    // A three-digit time takes a two-digit hour where it can: 115 is 11:05 and 130 is 13:00, while
    // 959 can only be 9:59. Compared as bare digits, 959 would land after both. Where one side has
    // no time, or the places belong to different names, the answer is 0 and not a guess.
    const VersionPair rows[] = {
        {"set aside first, second", f(f12, "Denture107018000120261212_1F1"), f(f12, "Denture107018000120261212_2F1"), -1},
        // The name as written may have been set aside since: any place.
        {"set aside, plain", f(f12, "Denture107018000120261212_2F1"), f(f12, "Denture107018000120261212F1"), 0},
        {"plain, plain", f(f12, "Denture107018000120261212F1"), f(f12, "Denture107018000120261212F1"), 0},
        {"next day's set-aside file, plain", f(f13, "Denture107018000120261213_1F1"),
         f(f12, "Denture107018000120261212F1"), 1},
        {"places of another computer's name", f(f12, "Denture107018000120261212_1F1"),
         f(f12, "Denture107018000220261212_2F1"), 0},
        {"9:06, 14:30", d(d0504, "Viviroz107018000120115496D1"), d(d0504, "Viviroz10701800012011541430D1"), -1},
        {"14:30 set aside, 14:30 plain", d(d0504, "Viviroz10701800012011541430_1D1"),
         d(d0504, "Viviroz10701800012011541430D1"), 0},
        {"14:30 first, second set aside", d(d0504, "Viviroz10701800012011541430_1D1"),
         d(d0504, "Viviroz10701800012011541430_2D1"), -1},
        {"9:06 plain, 14:30 set aside", d(d0504, "Viviroz107018000120115496D1"),
         d(d0504, "Viviroz10701800012011541430_1D1"), -1},
        {"9:59, 11:05", d(d0504, "Viviroz1070180001201154959D1"), d(d0504, "Viviroz1070180001201154115D1"), -1},
        {"11:05, 13:00", d(d0504, "Viviroz1070180001201154115D1"), d(d0504, "Viviroz1070180001201154130D1"), -1},
        {"10:05, 10:10", d(d0504, "Viviroz1070180001201154105D2"), d(d0504, "Viviroz10701800012011541010D2"), -1},
        {"December's export date: 9:30, 15:30", d(d0102, "Viviroz107018000120261293 0D1"),
         d(d0102, "Viviroz10701800012026121530D1"), -1},
        {"December's 15:30, January's 9:30", d(d0102, "Viviroz10701800012026121530D1"),
         d(d0102, "Viviroz1070180001202712930D1"), 1},
        {"national names, padded: 9:30, 15:30", d(n0102, "Viviroz8000X80001202701029 30D1"),
         d(n0102, "Viviroz8000X800012027010215 30D1"), -1},
        // Rows of earlier builds: "0000" is no time, and their places have no name.
        {"earlier build's set-aside row, set-aside file", QStringLiteral("20261212-0000-0001"),
         f(f12, "Denture107018000120261212_2F1"), 0},
        {"earlier build's row of the day before", QStringLiteral("20261212-0000-9999"),
         f(f13, "Denture107018000120261213F1"), -1},
        {"earlier build's 9:30 row, 15:30", QStringLiteral("20270102-0930-9999"),
         d(d0102, "Viviroz10701800012026121530D1"), -1},
        {"an earlier build's unreadable time, 15:30", QStringLiteral("20270102-0000-9999"),
         d(d0102, "Viviroz10701800012026121530D1"), 0},
        {"no version", QString(), f(f12, "Denture107018000120261212_1F1"), 0},
        {"a file without a day", QStringLiteral("?"), f(f12, "Denture107018000120261212_1F1"), 0},
    };
    expectOrders(rows, compareImportVersions);
}

// Which of an elder's fittings a line is also takes the day's name as
// written for a later run than the first file set aside under it.
TEST(ImportDecisionTest, FittingVersionsOrderTheNameAsWrittenAfterItsFirstSetAsideFile)
{
    const QString f12 = QStringLiteral("F210701||80||a||b||c||20261212InsertHistory");
    const auto f = [&](const char* name) { return importFileVersion(f12, QString::fromLatin1(name)); };
    // The 2 is given only for the plain name against place 1 of that same name. Place 2, another
    // name's place 1 and a row without a name all stay unordered.
    const VersionPair rows[] = {
        {"plain, first set aside", f("Denture107018000120261212F2"), f("Denture107018000120261212_1F2"), 2},
        {"plain, second set aside", f("Denture107018000120261212F2"), f("Denture107018000120261212_2F2"), 0},
        {"plain, another computer's first set aside", f("Denture107018000120261212F2"),
         f("Denture107018000220261212_1F2"), 0},
        {"first and second set aside", f("Denture107018000120261212_1F2"), f("Denture107018000120261212_2F2"), -1},
        {"an earlier build's row", QStringLiteral("20261212-0000-0001"), f("Denture107018000120261212F2"), 0},
    };
    expectOrders(rows, compareFittingVersions);
}

TEST(ImportDecisionTest, TheRunsTimeIsReadAfterTheNamesOwnYearAndTheRunDayInEitherForm)
{
    const QString d0102 = QStringLiteral("D110701||8000||รพ.||จังหวัด||ผู้รับผิดชอบ||20270102GeneralHistory");
    const QString d0504 = QStringLiteral("D110701||8000||รพ.||จังหวัด||ผู้รับผิดชอบ||20110504GeneralHistory");
    // Hides the Row of the decision table inside this test. The header is held by reference, so
    // the strings above must outlive the table.
    struct Row {
        const QString& header;
        const char* name;
        const char* time;
    };
    // The first name reads 2026, then 12, then 1530. The 12 is 2 January unpadded, matching the
    // header's run day and not the month of December. In the padded names 15 is 1:05 and 153 is
    // 15:03.
    const Row rows[] = {
        {d0102, "Viviroz10701800012026121530D1", "1530"},  // December's export date
        {d0102, "Viviroz1070180001202712930_2D1", "0930"}, // set aside
        {d0102, "Viviroz8000X800012027010215D2", "0105"},  // national, padded
        {d0102, "Viviroz8000X8000120270102153D1", "1503"},
        {d0504, "Viviroz10701800012011541430D1", "1430"},
        {d0504, "other_2D1", "0000"},                    // no time to read
        {d0504, "Viviroz10701800012011540 0D1", "0000"}, // midnight reads as none
        {d0504, "Viviroz10701800012011551430D1", "0000"}, // another day's name
    };
    for (const Row& r : rows) {
        const QString name = QString::fromLatin1(r.name).remove(QLatin1Char(' '));
        // A version is laid out as day, time and place, "20270102-1530-9999", followed by the
        // name's key. The time therefore starts after the eight digits of the day and a dash, at
        // position 9.
        EXPECT_EQ(importFileVersion(r.header, name, true).mid(9, 4), QLatin1String(r.time)) << r.name;
    }
    // Without a time in its names the kind reads none; every version ends
    // with its name's key, the same for the set-aside files of one name.
    const QString plain = importFileVersion(d0504, QStringLiteral("Viviroz10701800012011541430D1"));
    // The name does hold 1430, but without the last argument the time stays 0000. 9999 is the
    // place of a name that carries no set-aside mark.
    EXPECT_EQ(plain.left(18), QStringLiteral("20110504-0000-9999"));
    // The mark _12 becomes the place, padded to four digits like the 9999 of a plain name.
    EXPECT_EQ(importFileVersion(d0504, QStringLiteral("Viviroz10701800012011541430_12D1")).left(18),
              QStringLiteral("20110504-0000-0012"));
    // What follows the first 18 characters is the key. It must not contain the set-aside mark, or
    // places of one name could no longer be recognised as such and ordered.
    EXPECT_EQ(importFileVersion(d0504, QStringLiteral("Viviroz10701800012011541430_12D1")).mid(18), plain.mid(18));
    // A header without a day yields an empty version, even though the name has a readable place.
    EXPECT_EQ(importFileVersion(QStringLiteral("F110701"), QStringLiteral("x_1F1")), QString());
    // A copy in the import archive reads as the file it copies, never as
    // one set aside earlier.
    for (const char* name : {"Viviroz10701800012011541430D1", "Viviroz10701800012011541430_1D1", "other_2D1"}) {
        // The names cover a plain one, one already set aside and one without a time, because the
        // archive's own mark must not be mistaken for the _1 or _2 a name may carry already.
        const QString copy = archiveCopyName(QLatin1String(name), 2);
        EXPECT_EQ(withoutArchiveMark(copy), QLatin1String(name));
        // Compares whole versions, so day, time, place and key must all come out the same for the
        // copy as for the file.
        EXPECT_EQ(importFileVersion(d0504, copy, true), importFileVersion(d0504, QLatin1String(name), true))
            << copy.toStdString();
    }
}
