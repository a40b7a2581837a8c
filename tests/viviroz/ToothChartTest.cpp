/*
 * Pins down the tooth chart's rules: which codes a position takes, which message follows a wrong
 * one, the order in which the chart is walked, and when a mark is withdrawn. The functions are
 * called directly with plain values, so no window or database takes part.
 */
#include "viviroz/ToothChart.h"

#include <gtest/gtest.h>

TEST(ToothChart, AcceptedCodesByPosition)
{
    struct Case {
        int tooth;
        const char* accepted;
        const char* refused;
    };
    // Letters only where a primary tooth can stand; "7" nowhere.
    const Case cases[] = {
        {11, "0123456890ABCDEFG", "7HZ-a "},
        {15, "0123456890ABCDEFG", "7H"},
        {16, "0123456890ABCDEFG", "7H"},
        {26, "ABCDEFG0", "7"},
        {46, "G6", "7"},
        {17, "012345689", "7ABCDEFG"},
        {18, "012345689", "7ABCDEFG"},
        {28, "8", "7A"},
        {38, "9", "B"},
        {47, "0", "G7"},
    };
    for (const Case& c : cases) {
        // Each character is tried as a code of its own: for tooth 17 the nine digits are nine
        // separate calls, and the 7 and the letters A to G eight more.
        for (const char* p = c.accepted; *p; ++p)
            EXPECT_TRUE(ToothChart::accepts(c.tooth, QString(QLatin1Char(*p)))) << c.tooth << " " << *p;
        for (const char* p = c.refused; *p; ++p)
            EXPECT_FALSE(ToothChart::accepts(c.tooth, QString(QLatin1Char(*p)))) << c.tooth << " " << *p;
    }
    // A second character spoils the code: 0 alone is accepted at 11, 00 is not.
    EXPECT_FALSE(ToothChart::accepts(11, QStringLiteral("00")));
}

TEST(ToothChart, WrongCodeMessageDependsOnPosition)
{
    EXPECT_EQ(ToothChart::wrongCodeMessage(15),
              QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกรหัสเฉพาะที่ปรากฎในคำแนะนำเท่านั้น !!!!      "));
    EXPECT_EQ(ToothChart::wrongCodeMessage(17),
              QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสฟันแท้ที่กำหนดให้เท่านั้น !!!!      "));
}

TEST(ToothChart, ChartOrderRunsClockwise)
{
    // The pairs sit mostly where quadrants meet: 11 crosses to 21, 28 drops to 38, 31 crosses to
    // 41. After 48, the last tooth, the answer is 0, which is no tooth and ends the walk.
    const std::pair<int, int> steps[] = {{18, 17}, {11, 21}, {28, 38}, {31, 41}, {47, 48}, {48, 0}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(ToothChart::nextTooth(from), to) << from;
    EXPECT_EQ(ToothChart::chartOrder().size(), 32);
}

TEST(ToothChart, GuardWithdrawsTheMarkByEachWindowsRule)
{
    using ToothChart::MarkGuard;
    struct Case {
        QString loaded, now;
        bool marked;
        bool sealantWindow, correctionWindow;
    };
    // Under the sealant rule a loaded 0 or 6 that becomes another code withdraws the mark, whether
    // set or not: 0 to 2 does, 0 to 6 does not. The correction rule adds a marked tooth loaded
    // with another code, unless the code is now 0 or 6: 1 kept at 1 withdraws, 1 to 0 does not.
    const Case cases[] = {
        {QStringLiteral("0"), QStringLiteral("2"), true, true, true},
        {QStringLiteral("6"), QStringLiteral("A"), true, true, true},
        {QStringLiteral("0"), QStringLiteral("2"), false, true, true},
        {QStringLiteral("0"), QStringLiteral("6"), true, false, false},
        {QStringLiteral("0"), QStringLiteral("0"), true, false, false},
        // A molar loaded as 1 and left unmarked has no mark to withdraw:
        // neither window says anything.
        {QStringLiteral("1"), QStringLiteral("2"), false, false, false},
        {QStringLiteral("1"), QStringLiteral("1"), false, false, false},
        // Marked all the same: the correction window takes the mark away.
        {QStringLiteral("1"), QStringLiteral("1"), true, false, true},
        {QStringLiteral("1"), QStringLiteral("0"), true, false, false},
        {QString(), QStringLiteral("2"), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToothChart::guardWithdrawsMark(MarkGuard::LoadedZeroOrSix, c.loaded, c.now, c.marked),
                  c.sealantWindow)
            << c.loaded.toStdString() << ">" << c.now.toStdString() << " marked " << c.marked;
        EXPECT_EQ(ToothChart::guardWithdrawsMark(MarkGuard::LoadedZeroOrSixOrMarked, c.loaded, c.now, c.marked),
                  c.correctionWindow)
            << c.loaded.toStdString() << ">" << c.now.toStdString() << " marked " << c.marked;
    }
}
