// The pieces of the look-up of many lines' held rows at once: which keys a
// batch can answer for, how many it takes, and the marks of rewritten rows.
#include "exchange/HeldRows.h"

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
