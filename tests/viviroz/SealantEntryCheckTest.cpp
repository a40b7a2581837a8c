/*
 * Tests the checks that stand before a sealing is stored by calling them directly with values
 * instead of through the form's controls. It covers the claim's fields and their order, the
 * citizen ID, and the rule by which a stored row counts as sealed. Prompts are compared in full,
 * trailing spaces included.
 */
#include "ProgramFolderFixture.h"
#include "VivirozTestSupport.h"

#include "platform/MessageBox.h"
#include "viviroz/SealantEntryCheck.h"
#include "viviroz/VivirozRecords.h"

#include <functional>

namespace {

class SealantEntryCheckTest : public ProgramFolderFixture {
protected:
    // A claim that passes every check.
    static SealantEntryCheck::Claim complete()
    {
        // The values are positional and must follow the order of Claim's members.
        return {QStringLiteral("12345"),    QStringLiteral("ทพ.สมชาย"),  0,  QStringLiteral("คลินิกบ้านนา"),
                QStringLiteral("11001"),    QDate(2011, 7, 1),         {16, 26}};
    }
};

} // namespace

TEST_F(SealantEntryCheckTest, ClaimRefusesTheFirstMissingFieldInOrder)
{
    EXPECT_FALSE(SealantEntryCheck::claimProblem(complete()));

    const QString noPermit = QStringLiteral("กรุณากรอกหมายเลขใบประกอบโรคศิลป์ทันตแพทย์ที่ทำการเคลือบหลุมร่องฟันให้ครบถ้วน     ");
    const QString noClinic = QStringLiteral("กรุณาเลือกชื่อคลินิกที่ให้บริการเคลือบหลุมร่องฟัน      ");
    const QString noCode = QStringLiteral("กรุณากรอกหมายเลขใบอนุญาตเปิดสถานพยาบาลให้ครบถ้วน     ");
    const QString tooEarly = QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2548 ไม่สามารถเบิกได้     ");
    const QString noMolar = QStringLiteral("กรุณาเลือกซี่ฟันที่ทำการเคลือบหลุมร่องฟัน         ");
    using Claim = SealantEntryCheck::Claim;
    // Where a case breaks two fields, it fixes the order of the checks: with both the clinic code
    // and the molars missing, the code's message must come first.
    const std::vector<std::pair<std::function<void(Claim&)>, QString>> cases = {
        {[](Claim& c) { c.permitNo = QStringLiteral("   "); }, noPermit},
        // Everything missing: the licence number is asked for first.
        {[](Claim& c) { c = Claim{}; }, noPermit},
        {[](Claim& c) { c.clinicIndex = -1; c.clinicText.clear(); }, noClinic},
        {[](Claim& c) { c.clinicCode = QStringLiteral(" "); c.molars.clear(); }, noCode},
        {[](Claim& c) { c.serviceDate = QDate(2005, 5, 31); }, tooEarly},
        {[](Claim& c) { c.molars.clear(); }, noMolar},
    };
    for (const auto& [change, message] : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        Claim c = complete();
        change(c);
        const auto problem = SealantEntryCheck::claimProblem(c);
        // Stops here when no problem is reported, since the next line dereferences the result.
        ASSERT_TRUE(problem) << message.toStdString();
        EXPECT_EQ(*problem, message);
    }

    // A clinic typed but not chosen from the list, and the first day that
    // can be claimed, pass.
    Claim typed = complete();
    typed.clinicIndex = -1;
    typed.serviceDate = QDate(2005, 6, 1);
    EXPECT_FALSE(SealantEntryCheck::claimProblem(typed));
}

TEST_F(SealantEntryCheckTest, IdIsCheckedForEmptinessLengthAndRegister)
{
    const QString pid = validPid(QStringLiteral("110170012345"));
    const QString prompt = SealantEntryCheck::emptyIdOnSaving();

    // Thirteen blanks count as an empty ID, not as a short one, and the answer carries the
    // caller's own prompt.
    const auto empty = SealantEntryCheck::idProblem(QString(13, QLatin1Char(' ')), prompt);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->prompt, prompt);
    EXPECT_EQ(empty->icon, Msg::Information);
    EXPECT_EQ(empty->title, QStringLiteral("คำเตือน"));

    // The text is still 13 characters long but holds only 12 digits, so the check has to count
    // digits.
    const auto shortId = SealantEntryCheck::idProblem(pid.left(12) + QLatin1Char(' '), prompt);
    ASSERT_TRUE(shortId);
    EXPECT_EQ(shortId->prompt, QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     "));
    EXPECT_EQ(shortId->icon, Msg::Critical);
    EXPECT_EQ(shortId->title, QStringLiteral("Information"));

    const auto rejected = SealantEntryCheck::idProblem(wrongCheckDigit(pid), prompt);
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->prompt, QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "));

    EXPECT_FALSE(SealantEntryCheck::idProblem(pid, prompt));
}

TEST_F(SealantEntryCheckTest, SealingRowNamesItsToothOnlyWhenItCountsAsSealed)
{
    // Tooth text, stored value and expected tooth number, where 0 means not sealed. Blanks around
    // either text are ignored, and "2" counts as sealed just as "1" does.
    const std::vector<std::tuple<QVariant, QVariant, int>> cases = {
        {QStringLiteral("16"), QStringLiteral("1"), 16},
        {QStringLiteral(" 26 "), QStringLiteral(" 2 "), 26},
        {QStringLiteral("36"), QStringLiteral("0"), 0},
        {QStringLiteral("46"), QVariant(), 0},
        {QStringLiteral("46"), QStringLiteral("x"), 0},
        {QStringLiteral("ซี่"), QStringLiteral("1"), 0},
    };
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    for (const auto& [tooth, value, sealed] : cases)
        EXPECT_EQ((VivirozRecords::Sealing{tooth, value}.sealedTooth()), sealed) << tooth.toString().toStdString();
}
