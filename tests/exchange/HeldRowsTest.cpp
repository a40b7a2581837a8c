// The pieces of the look-up of many lines' held rows at once: which keys a
// batch can answer for, how many it takes, and the marks of rewritten rows.
#include "ProgramFolderFixture.h"

#include "exchange/HeldRows.h"
#include "platform/Database.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace exchange;

TEST(HeldRowBatch, AsksOnlyForKeysOfDigitsThatCompareAloneWithoutCase)
{
    const std::pair<QString, bool> keys[] = {
        {QStringLiteral("3100000000001"), true},
        {QStringLiteral("0"), true},
        {QString(), false},
        {QStringLiteral("310000000000a"), false}, // "A" would find it too
        {QStringLiteral(" 3100000000001"), false},
        {QStringLiteral("3100000000001 "), false},
        {QStringLiteral("๓๑๐๐"), false}, // Thai digits
        {QStringLiteral("31-00"), false},
        {QStringLiteral("3/"), false}, // the ASCII neighbours of the digits
        {QStringLiteral("3:"), false},
    };
    for (const auto& [key, asked] : keys)
        EXPECT_EQ(HeldRowBatch::canAsk(key), asked) << key.toStdString();
}

TEST(RowMarks, AMarkedRowidIsFoundAndNoOtherWhateverItsSize)
{
    RowMarks marks;
    const QSet<qint64> marked = {1, 63, 64, 65, 100000, (qint64(1) << 26) - 1, qint64(1) << 26, qint64(1) << 40, -5};
    for (const qint64 rowid : marked)
        marks.mark(rowid);
    for (const qint64 rowid : marked)
        for (const qint64 near : {rowid - 1, rowid, rowid + 1})
            EXPECT_EQ(marks.marked(near), marked.contains(near)) << near;
    EXPECT_FALSE(marks.marked(99999999999LL));
    EXPECT_FALSE(RowMarks().marked(1));
}

namespace {

class HeldRowFactsTest : public ProgramFolderFixture {};

} // namespace

// A run of rows read one after another gives each row's facts as that row
// alone would give them: a text read again, changed, padded, emptied, gone
// to Null and back, or held as a number.
TEST_F(HeldRowFactsTest, EachRowOfARunReadsAsItWouldAlone)
{
    const QSqlDatabase db = mainDb();
    Db::exec(db, QStringLiteral("CREATE TABLE Facts (n INTEGER, grade, office, unit, year, version, day, nation, flag)"));
    const char* const rows[] = {
        "1, ' 3', '', '10701', '2554', '2011051001', '2011-05-03', NULL, '0'",
        "2, ' 3', '', '10701', '2554', '2011051001', '2011-05-03', NULL, '0'",
        "3, '3', 'Name', ' 10701 ', '2554', '2011051101', '2011-05-04', '1', '0'",
        "4, '3 ', 'Name,FlagDelete', '10701', 2554, '2011051101', NULL, '1', ''",
        "5, NULL, NULL, '10701X', '2554', NULL, '2011-05-04', '', NULL",
        "6, '', '', '10701X', '2555', '2011051101', '2011-05-04', '', NULL",
        "7, '', '', 'รพ.10701', '', '', '', '0', '5'",
        "8, '', '', 'รพ.10702', NULL, '', '', '0', '5'",
        "9, ' 3', '', '10701', '2554', '2011051001', '2011-05-03', NULL, '0'",
    };
    for (const char* r : rows)
        Db::exec(db, QStringLiteral("INSERT INTO Facts VALUES (%1)").arg(QLatin1String(r)));
    // The columns a look-up gives before the layout's.
    Db::NativeStatement st(db, QStringLiteral("SELECT n, n % 2, grade, n % 3 = 0, office, unit, year, version, "
                                              "n % 4 = 0, day, nation, flag, n > 5 FROM Facts ORDER BY n"));
    HeldFactTexts texts;
    int n = 0;
    while (st.step()) {
        SCOPED_TRACE(testing::Message() << "row " << ++n);
        HeldRow run;
        run.readFacts(st, &texts);
        HeldRow alone;
        alone.readFacts(st);
        EXPECT_EQ(run.rowid, n);
        EXPECT_EQ(run.rowid, alone.rowid);
        EXPECT_EQ(run.withdrawn, alone.withdrawn);
        EXPECT_EQ(run.corrected, alone.corrected);
        EXPECT_EQ(run.live, alone.live);
        EXPECT_EQ(run.officeEdited, alone.officeEdited);
        const std::pair<const QString&, const QString&> pairs[] = {
            {run.grade, alone.grade}, {run.officeFields, alone.officeFields}, {run.unit, alone.unit},
            {run.year, alone.year},   {run.version, alone.version},           {run.day, alone.day},
            {run.nationHeld, alone.nationHeld}, {run.editFlag, alone.editFlag},
        };
        int fact = 0;
        for (const auto& [a, b] : pairs) {
            EXPECT_EQ(a, b) << "fact " << fact;
            EXPECT_EQ(a.isNull(), b.isNull()) << "fact " << fact;
            ++fact;
        }
    }
    EXPECT_EQ(n, int(std::size(rows)));
    st.reset();
    // The trimmed facts are trimmed, the others as held.
    EXPECT_TRUE(st.step());
    HeldRow first;
    first.readFacts(st, &texts);
    EXPECT_EQ(first.grade, QStringLiteral("3"));
    EXPECT_EQ(first.version, QStringLiteral("2011051001"));
    EXPECT_TRUE(first.nationHeld.isNull());
    st.reset();
}
