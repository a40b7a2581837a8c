/*
 * Checks the field rules of the denture form on typed text: which texts pass as a code, how an age
 * is read and held against 60, and the exact wording of both messages, trailing spaces included.
 */
#include "elderly/DentureFieldRules.h"

#include <gtest/gtest.h>

using namespace DentureFieldRules;

TEST(DentureFieldRules, StatusAndNeedCodesAreExactlyZeroToThreeOrNothing)
{
    for (const char* ok : {"", "0", "1", "2", "3"})
        EXPECT_TRUE(isDentureCodeOrEmpty(QString::fromUtf8(ok))) << ok;
    // Compared as typed: no trimming, no number reading.
    for (const char* refused : {"4", "01", " 1", "1 ", " ", "a", "-1", "9", "๑"})
        EXPECT_FALSE(isDentureCodeOrEmpty(QString::fromUtf8(refused))) << refused;
    EXPECT_EQ(dentureCodeMessage(), QStringLiteral("ท่านสามารถกรอกรหัส 0 - 3 ได้เท่านั้น         "));
}

TEST(DentureFieldRules, AgeIsTheLeadingNumberAndMustBeSixtyOrOver)
{
    // Reading skips leading spaces and stops at the first character that does not fit, so "61ปี"
    // gives 61 and passes. Without a leading number, as with "ab" or Thai digits, the result is 0.
    const struct {
        const char* text;
        double number;
        bool programme;
    } cases[] = {
        {"", 0, false},    {"59", 59, false}, {"60", 60, true},  {"99", 99, true},   {" 65", 65, true},
        {"6a", 6, false},  {"ab", 0, false},  {"7", 7, false},   {"-", 0, false},    {"61ปี", 61, true},
        {"  ", 0, false},  {"5.", 5, false},  {"๖๕", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.number) << c.text;
        EXPECT_EQ(isProgrammeAge(QString::fromUtf8(c.text)), c.programme) << c.text;
    }
    EXPECT_EQ(underAgeMessage(), QStringLiteral("ผู้ป่วยอายุไม่ถึง 60 ปี ไม่สามารถเข้าร่วมโครงการได้       "));
}
