/*
 * Tests ExaminationCheck::firstProblem, which takes an entry and returns the first thing wrong
 * with it as an optional problem holding a prompt, flags, a title and a field. The tests start
 * from the passing entry built by complete(), alter some of its values and look at the result.
 * Cases that spoil two values at once show which check runs first. The remaining tests hold the
 * edges that must still pass: blank optional values, the earliest examination date and an ID that
 * Accpid lists.
 */
#include "ProgramFolderFixture.h"
#include "VivirozTestSupport.h"

#include "platform/MessageBox.h"
#include "viviroz/ExaminationEntry.h"
#include "viviroz/ToothChart.h"

#include <functional>

namespace {

const QString kBornTooLate =
    QStringLiteral("วันเกิดต้องเป็นวันก่อนวันที่มารับบริการ กรุณากรอกวันเกิดของนักเรียนก่อนบันทึกข้อมูล     ");

class ExaminationCheckTest : public ProgramFolderFixture {
protected:
    // An entry that passes every check.
    static ExaminationEntry complete()
    {
        ExaminationEntry e;
        // The thirteenth digit is the check digit: weights 13 down to 2 over these twelve sum to
        // 148, 148 % 11 is 5, and 11 - 5 gives 6. The mask text becomes 1-1017-00123-45-6.
        e.idMaskText = dashed(validPid(QStringLiteral("110170012345")));
        e.male = true;
        e.name = QStringLiteral("เด็กชายสมชาย ใจดี");
        e.schoolClass = QStringLiteral("1");
        e.school = QStringLiteral("โรงเรียนบ้านนา");
        e.examDate = QDate(2011, 7, 1);
        e.birthDate = QDate(2004, 5, 6);
        // A tooth number ending in 7 or more gets code 8, the others 0: 17 % 10 is 7 and gives 8,
        // while 16 gives 0.
        for (int tooth : ToothChart::storedOrder())
            e.teeth[tooth] = tooth % 10 >= 7 ? QStringLiteral("8") : QStringLiteral("0");
        return e;
    }
};

} // namespace

TEST_F(ExaminationCheckTest, CompleteEntryPasses)
{
    ExaminationEntry e = complete();
    // The four teeth ending in 8 may stay blank, and so may the age.
    e.teeth[18] = e.teeth[28] = e.teeth[38] = e.teeth[48] = QString();
    e.age.clear();
    EXPECT_FALSE(ExaminationCheck::firstProblem(e).has_value());
}

TEST_F(ExaminationCheckTest, EachCheckInItsOrderWithItsMessage)
{
    const QString info = QStringLiteral("Information");
    const QString warn = QStringLiteral("คำเตือน");
    const int critical = Msg::OKOnly | Msg::Critical;
    struct Case {
        const char* what;
        std::function<void(ExaminationEntry&)> spoil;
        QString prompt;
        int flags;
        QString title;
    };
    // Prompts are compared whole, so their trailing spaces count. A row that spoils one value
    // proves its message; the order of two checks shows where a row spoils both.
    const QList<Case> cases = {
        {"empty ID", [](ExaminationEntry& e) { e.idMaskText = QStringLiteral(" -    -     -  - "); },
         QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อนบันทึกข้อมูล     "), critical, info},
        {"short ID", [](ExaminationEntry& e) { e.idMaskText = QStringLiteral("1-1017-00123-  - "); },
         QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     "), critical, info},
        {"check digit", [](ExaminationEntry& e) { e.idMaskText = dashed(wrongCheckDigit(e.pid())); },
         QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "), critical, info},
        {"blank inside the ID",
         [](ExaminationEntry& e) { e.idMaskText = QStringLiteral("1-1017- 0123-45-6"); },
         QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "), critical, info},
        {"gender before name",
         [](ExaminationEntry& e) {
             // complete() sets male alone, so clearing it leaves no gender chosen. The name is
             // blank too, yet the gender must be reported.
             e.male = false;
             e.name.clear();
         },
         QStringLiteral("กรุณาเลือกเพศนักเรียนก่อนบันทึกข้อมูล     "), critical, info},
        {"name", [](ExaminationEntry& e) { e.name = QStringLiteral("   "); },
         QStringLiteral("กรุณากรอกชื่อนักเรียนก่อนบันทึกข้อมูล     "), critical, info},
        {"class", [](ExaminationEntry& e) { e.schoolClass = QStringLiteral(" "); },
         QStringLiteral("กรุณากรอกชั้นเรียนก่อนบันทึกข้อมูล     "), critical, info},
        {"school", [](ExaminationEntry& e) { e.school = QStringLiteral("  "); },
         QStringLiteral("กรุณากรอกชื่อโรงเรียนก่อนบันทึกข้อมูล     "), critical, info},
        {"exam date 31/5/2548", [](ExaminationEntry& e) { e.examDate = QDate(2005, 5, 31); },
         QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2548 ไม่สามารถเบิกได้     "), critical, warn},
        {"born on the examination day, before the teeth",
         [](ExaminationEntry& e) {
             // Equal dates are refused, since the birth must come before the examination. Tooth 16
             // is blank as well, so this also fixes the date check ahead of the teeth.
             e.birthDate = e.examDate;
             e.teeth[16] = QString();
         },
         kBornTooLate, critical, warn},
        {"born after the examination", [](ExaminationEntry& e) { e.birthDate = e.examDate.addDays(1); }, kBornTooLate,
         critical, warn},
        {"teeth 16 and 25 blank: 16 named",
         [](ExaminationEntry& e) {
             // Tooth 16 holds a space, which counts as blank, and it is named ahead of 25.
             e.teeth[25] = QString();
             e.teeth[16] = QStringLiteral(" ");
         },
         QStringLiteral("กรุณากรอกข้อมูลการตรวจฟันซี่ #16 ให้ครบถ้วน          "), Msg::OKOnly | Msg::Information, warn},
        {"tooth 41 blank", [](ExaminationEntry& e) { e.teeth[41] = QString(); },
         QStringLiteral("กรุณากรอกข้อมูลการตรวจฟันซี่ #41 ให้ครบถ้วน          "), Msg::OKOnly | Msg::Information, warn},
        {"age not a number", [](ExaminationEntry& e) { e.age = QStringLiteral("1a"); },
         QStringLiteral("อายุไม่สอดคล้องกับชั้นเรียน กรุณาตรวจสอบข้อมูลอีกครั้ง    "), Msg::OKOnly | Msg::Information, warn},
        {"filling not a number", [](ExaminationEntry& e) { e.filling = QStringLiteral("x"); },
         QStringLiteral("โปรดตรวจสอบจำนวนซี่ฟันที่ต้องอุด เนื่องจากมีจำนวนเกินกว่าจำนวนฟันแท้ในปาก    "), critical, warn},
        {"extraction not a number", [](ExaminationEntry& e) { e.extraction = QStringLiteral("-1"); },
         QStringLiteral("โปรดตรวจสอบจำนวนซี่ฟันที่ต้องถอน เนื่องจากมีจำนวนเกินกว่าจำนวนฟันแท้ในปาก    "), critical, warn},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh entry, so no fault carries over into the next.
        ExaminationEntry e = complete();
        c.spoil(e);
        const auto problem = ExaminationCheck::firstProblem(e);
        // The lines below dereference the optional, so an empty one has to end the test here.
        ASSERT_TRUE(problem.has_value()) << c.what;
        EXPECT_EQ(problem->prompt, c.prompt) << c.what;
        EXPECT_EQ(problem->flags, c.flags) << c.what;
        EXPECT_EQ(problem->title, c.title) << c.what;
        // Only the birth date names a field to put the focus into.
        EXPECT_EQ(problem->field == EntryProblem::Field::BirthDate, c.prompt == kBornTooLate) << c.what;
    }
    // The day before the examination passes.
    ExaminationEntry e = complete();
    // 30 June 2011 passes, while 1 and 2 July were refused above: the limit lies exactly at the
    // examination day.
    e.birthDate = e.examDate.addDays(-1);
    EXPECT_FALSE(ExaminationCheck::firstProblem(e).has_value());
}

TEST_F(ExaminationCheckTest, DateFloorAndIdExceptions)
{
    ExaminationEntry e = complete();
    // The first day accepted; 31 May 2005, which is 31/5/2548, is refused in the table above.
    e.examDate = QDate(2005, 6, 1);
    EXPECT_FALSE(ExaminationCheck::firstProblem(e).has_value());

    // A number the check digit refuses is accepted when Accpid lists it.
    e.idMaskText = dashed(QStringLiteral("3100100000015"));
    // An empty text is no whole number, yet a blank age passes, so blanks have to be let through
    // before this test is applied.
    ASSERT_FALSE(ExaminationCheck::isWholeNumber(QString()));
    EXPECT_FALSE(ExaminationCheck::firstProblem(e).has_value());
    // The weighted sum for 310010000001 is 62, which asks for check digit 4. Both 5 and 6 are
    // therefore wrong, and being listed is what separates them.
    e.idMaskText = dashed(QStringLiteral("3100100000016"));
    EXPECT_TRUE(ExaminationCheck::firstProblem(e).has_value());
    // Placeholder numbers are refused even with a right check digit.
    e.idMaskText = dashed(QStringLiteral("1111111111119"));
    EXPECT_TRUE(ExaminationCheck::firstProblem(e).has_value());
}
