// The general-history fields, the look-up messages, the chart's codes and
// the save's refusals, typed into the window.
#include "FrmVivirozFixture.h"

#include "viviroz/SealantTab.h"

#include <functional>

namespace {

// A new child whose entries pass every check.
void fillValidNewChild(frmViviroz* w)
{
    w->findChild<MaskEdBox*>(QStringLiteral("MaskEdBoxID"))->setMaskText(kNewChild);
    // This is the female button: a save made with it chosen stores F as PatientGender.
    w->findChild<QRadioButton*>(QStringLiteral("optGender_1"))->setChecked(true);
    w->findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("เด็กหญิงมาลี"));
    // A leap day, valid because 2004 is a leap year. The box shows it as 29/2/2547, 543 years on.
    w->findChild<BuddhistDateEdit*>(QStringLiteral("DTPickerBirthDate"))->setDate(QDate(2004, 2, 29));
    w->findChild<ComboTypeAhead*>(QStringLiteral("cmbSchool"))->setEditText(QStringLiteral("โรงเรียนวัดใหม่"));
    // Teeth ending in 7 or 8 are left as the window holds them, and so are the grade, the age and
    // the examination date. A test that has changed one of these keeps its change after calling
    // this again.
    for (int tooth : ToothChart::storedOrder())
        if (tooth % 10 <= 6)
            w->findChild<QLineEdit*>(QStringLiteral("txtToothNumber_%1").arg(tooth))->setText(QStringLiteral("0"));
}

} // namespace

TEST_F(FrmVivirozTest, LookUpMessages)
{
    // A partly typed ID: warned, and the box keeps the focus, also when left.
    focus(QStringLiteral("MaskEdBoxID"));
    // Five of the thirteen digits, so the ID is incomplete both for Enter and for Tab, and each
    // key brings its own warning.
    type(QStringLiteral("31001"));
    enter();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        "));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
    tab();
    EXPECT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));

    // A wrong check digit: refused, nothing looked up or handed on.
    boxes().clear();
    // Set by code, not typed, so that Enter alone starts the check.
    c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(wrongCheckDigit(kNewChild));
    enter();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Information"));
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->maskText(), QStringLiteral(" -    -     -  - "));

    // Listed in Accpid: accepted although its check digit is wrong.
    boxes().clear();
    c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(QStringLiteral("3100100000015"));
    enter();
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->maskText(), QStringLiteral("3-1001-00000-01-5"));
    // Accepting the ID does not yet make a child current. Elsewhere in these tests CurrentPID is
    // filled after FindPatient meets a stored child, or after cmdSave is pressed for a new one.
    EXPECT_TRUE(w->state().CurrentPID.isEmpty());
}

TEST_F(FrmVivirozTest, DigitFiltersWarnAndTheAddressNumbersRefuseTheCharacter)
{
    focus(QStringLiteral("txtAge"));
    type(QStringLiteral("a"));
    EXPECT_TRUE(boxes().calls().isEmpty()); // the first character is not tested
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    // Here the filter warns but leaves the letter in the box, unlike txtMoo and txtZipCode below,
    // which drop it. Leaving the box then brings a second, different message, and the focus moves
    // on all the same.
    type(QStringLiteral("1a"));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรอกเฉพาะตัวเลขเท่านั้น         ")});
    EXPECT_EQ(text("txtAge"), QStringLiteral("1a"));
    // Enter goes from the age straight to the grade, whereas Tab stops at the gender buttons
    // between them.
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtClass"));
    EXPECT_EQ(boxes().last(), QStringLiteral("อายุไม่สอดคล้องกับชั้นเรียน กรุณาตรวจสอบข้อมูลอีกครั้ง    "));

    struct Age {
        const char* typed;
        bool warned;
    };
    // Ages 5 to 12 are taken, both ends included, so 4 and 13 are the nearest values warned about.
    // A blank age stays silent.
    for (const Age& a : {Age{"5", false}, Age{"12", false}, Age{"4", true}, Age{"13", true}, Age{"", false}}) {
        c<QLineEdit>(QStringLiteral("txtAge"))->setText(QLatin1String(a.typed));
        // The age is checked on leaving the box. The text is set first and the old messages
        // dropped, so the count below holds just what this departure caused.
        boxes().clear();
        focus(QStringLiteral("txtAge"));
        focus(QStringLiteral("txtName"));
        EXPECT_EQ(boxes().calls().size(), a.warned ? 1 : 0) << a.typed;
    }

    // Moo, postcode and licence: Enter moves on only when they hold something.
    boxes().clear();
    focus(QStringLiteral("txtMoo"));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtMoo"));
    // A letter is refused, as the message says; digits are taken.
    type(QStringLiteral("x"));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรอกเฉพาะตัวเลขเท่านั้น         ")});
    EXPECT_EQ(text("txtMoo"), QString());
    // The digits on both sides of the refused letter are kept, giving 12, and the letter adds the
    // second warning.
    type(QStringLiteral("1ก2"));
    EXPECT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(text("txtMoo"), QStringLiteral("12"));
    focus(QStringLiteral("txtZipCode"));
    type(QStringLiteral("8a"));
    EXPECT_EQ(text("txtZipCode"), QStringLiteral("8"));
    // Emptied again, because Enter is expected to hold the focus while the box is blank.
    c<QLineEdit>(QStringLiteral("txtZipCode"))->clear();
    focus(QStringLiteral("txtZipCode"));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtZipCode"));
    focus(QStringLiteral("txtArt"));
    type(QStringLiteral("7"));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtExamName"));
    // The examination date leads back into the chain at the parent's name.
    focus(QStringLiteral("DTPickerExamDate"));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtParentName"));
    // The three messages came from x, ก and a. Enter on a blank box and leaving the examination
    // date added none.
    EXPECT_EQ(boxes().calls().size(), 3);
}

TEST_F(FrmVivirozTest, GradeRuleSetsTheSecondMolars)
{
    auto* grade = c<QLineEdit>(QStringLiteral("txtClass"));
    focus(QStringLiteral("txtClass"));
    // Typing adds to what the box holds, so the old grade is removed before the new digit.
    QTest::keyClick(grade, Qt::Key_Backspace);
    type(QStringLiteral("6"));
    tab();
    EXPECT_TRUE(boxes().calls().isEmpty());
    // Grade 6 empties the four second molars and colours them, so their codes have to be entered.
    // The accompanying frames change too: those ending in 7 appear and the plain ones go.
    for (int tooth : {17, 27, 37, 47}) {
        EXPECT_EQ(box(tooth)->text(), QString()) << tooth;
        EXPECT_TRUE(box(tooth)->styleSheet().contains(QStringLiteral("255, 128, 128"))) << tooth;
    }
    // isHidden() tells whether the frame itself was hidden. isVisible() would also be false for a
    // shown frame on a tab page that is not in front.
    EXPECT_FALSE(c(QStringLiteral("fraVivirozChecking7"))->isHidden());
    EXPECT_TRUE(c(QStringLiteral("fraVivirozChecking"))->isHidden());
    EXPECT_FALSE(c(QStringLiteral("fraToothDetail_7"))->isHidden());
    EXPECT_TRUE(c(QStringLiteral("fraToothDetail"))->isHidden());

    focus(QStringLiteral("txtClass"));
    QTest::keyClick(grade, Qt::Key_Backspace);
    type(QStringLiteral("2"));
    tab();
    // Grade 2 is refused and the focus sent back, yet the second molars still follow the rule for
    // a grade other than 6: code 8 and the other colour.
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("ต้องเป็นนักเรียนประถม 1 ประถม 3 หรือประถม 6 เท่านั้น         ")});
    EXPECT_EQ(focusName(), QStringLiteral("txtClass"));
    for (int tooth : {17, 27, 37, 47}) {
        EXPECT_EQ(box(tooth)->text(), QStringLiteral("8")) << tooth;
        EXPECT_TRUE(box(tooth)->styleSheet().contains(QStringLiteral("255, 255, 192"))) << tooth;
    }
    EXPECT_TRUE(c(QStringLiteral("fraVivirozChecking7"))->isHidden());
    // Only grade 1 gives the first molars' frames back.
    EXPECT_TRUE(c(QStringLiteral("fraVivirozChecking"))->isHidden());
    EXPECT_FALSE(c(QStringLiteral("fraToothDetail_7"))->isHidden());
    // No focus call is needed, as the refused grade has kept the focus in this box. The backspace
    // removes the 2.
    QTest::keyClick(grade, Qt::Key_Backspace);
    type(QStringLiteral("1"));
    tab();
    EXPECT_FALSE(c(QStringLiteral("fraVivirozChecking"))->isHidden());
    EXPECT_TRUE(c(QStringLiteral("fraToothDetail_7"))->isHidden());

    // Passing through the box again without changing the grade keeps the
    // second molars' codes typed since.
    box(17)->setText(QStringLiteral("1"));
    box(47)->setText(QStringLiteral("0"));
    focus(QStringLiteral("txtName"));
    backtab();
    ASSERT_EQ(focusName(), QStringLiteral("txtClass"));
    tab();
    EXPECT_EQ(box(17)->text(), QStringLiteral("1"));
    EXPECT_EQ(box(47)->text(), QStringLiteral("0"));
}

TEST_F(FrmVivirozTest, ChartRefusesWrongCodesAndKeepsTheFocus)
{
    // A lower-case letter is stored in upper case, and an accepted code moves the focus to the
    // next box by itself, from 15 to 14.
    focus(QStringLiteral("txtToothNumber_15"));
    type(QStringLiteral("b"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_14"));
    EXPECT_EQ(box(15)->text(), QStringLiteral("B"));
    EXPECT_TRUE(boxes().calls().isEmpty());

    focus(QStringLiteral("txtToothNumber_17"));
    // The box is emptied first, so the letter is the sole character tested. The B taken for tooth
    // 15 is refused for 17, whose message asks for permanent-tooth codes.
    QTest::keyClick(box(17), Qt::Key_Backspace);
    type(QStringLiteral("b"));
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสฟันแท้ที่กำหนดให้เท่านั้น !!!!      ")});
    EXPECT_EQ(box(17)->text(), QString());
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_17"));

    boxes().clear();
    focus(QStringLiteral("txtToothNumber_12"));
    // A code unknown to the chart gets a different message from a letter on a second molar. Either
    // way the character is removed and the focus stays.
    type(QStringLiteral("7"));
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกรหัสเฉพาะที่ปรากฎในคำแนะนำเท่านั้น !!!!      ")});
    EXPECT_EQ(box(12)->text(), QString());
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_12"));

    // Enter moves on whatever the box holds; 48 is the last box.
    focus(QStringLiteral("txtToothNumber_11"));
    // The upper row runs from 11 across to 21, so the next box is not simply the next lower
    // number.
    QTest::keyClick(box(11), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_21"));
    focus(QStringLiteral("txtToothNumber_48"));
    QTest::keyClick(box(48), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_48"));
}

TEST_F(FrmVivirozTest, DateAndCountChecksWhenLeft)
{
    auto* exam = c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"));
    // setDate() brings no message by itself; the check runs when the box loses the focus, which is
    // why the focus must enter it first. The refused date is replaced by 15 July 2011. The floor
    // here is 1 June 2549 (2006), a year later than the 1 June 2548 that firstProblem applies, so
    // the two limits are separate.
    exam->setDate(QDate(2006, 5, 31));
    focus(QStringLiteral("DTPickerExamDate"));
    focus(QStringLiteral("txtParentName"));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2549 ไม่สามารถเบิกได้     ")});
    EXPECT_EQ(exam->date(), QDate(2011, 7, 15));
    boxes().clear();
    exam->setDate(QDate(2006, 6, 1));
    focus(QStringLiteral("DTPickerExamDate"));
    focus(QStringLiteral("txtParentName"));
    EXPECT_TRUE(boxes().calls().isEmpty());

    // 32 is the highest count accepted and 33 the first refused. A text that is no number gives a
    // warning as well, and a blank one does not.
    for (const char* count : {"33", "x", "32", ""}) {
        boxes().clear();
        c<QLineEdit>(QStringLiteral("txtPermanentExtraction"))->setText(QLatin1String(count));
        focus(QStringLiteral("txtPermanentExtraction"));
        focus(QStringLiteral("txtPermanentFilling"));
        // The wrapping in QByteArray compares the characters; == on two plain char pointers would
        // compare addresses.
        const bool warned = QByteArray(count) == "33" || QByteArray(count) == "x";
        EXPECT_EQ(boxes().calls().size(), warned ? 1 : 0) << count;
    }
}

TEST_F(FrmVivirozTest, SaveRefusesWhatCannotBeStored)
{
    fillValidNewChild(w);
    // Set by code, the letter does not pass through the typing filter, so the one message comes
    // from the save.
    c<QLineEdit>(QStringLiteral("txtAge"))->setText(QStringLiteral("1a"));
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("อายุไม่สอดคล้องกับชั้นเรียน กรุณาตรวจสอบข้อมูลอีกครั้ง    ")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory")).toInt(), 0);
    // The refused save has still made this ID the current one, though no row was written.
    EXPECT_EQ(w->state().CurrentPID, kNewChild);

    boxes().clear();
    // The age is put right so the save gets past that check and reaches the filling count, which
    // comes later in the order.
    c<QLineEdit>(QStringLiteral("txtAge"))->setText(QStringLiteral("7"));
    c<QLineEdit>(QStringLiteral("txtPermanentFilling"))->setText(QStringLiteral("x"));
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("โปรดตรวจสอบจำนวนซี่ฟันที่ต้องอุด เนื่องจากมีจำนวนเกินกว่าจำนวนฟันแท้ในปาก    ")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory")).toInt(), 0);

    // A blank tooth is named.
    boxes().clear();
    c<QLineEdit>(QStringLiteral("txtPermanentFilling"))->clear();
    box(25)->clear();
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรุณากรอกข้อมูลการตรวจฟันซี่ #25 ให้ครบถ้วน          ")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory")).toInt(), 0);
    // Three refusals have left the typed entries in the window, so the user can correct one value
    // and save again.
    EXPECT_EQ(text("txtName"), QStringLiteral("เด็กหญิงมาลี"));
}

TEST_F(FrmVivirozTest, BirthDateTypedOverAnyPartOfTheBoxIsTheDateStored)
{
    auto* birth = c<BuddhistDateEdit>(QStringLiteral("DTPickerBirthDate"));
    QLineEdit* line = birth->findChild<QLineEdit*>();
    // A click leaves the caret where it lands ("15/7/2554": the day at 0-2,
    // the month at 3-4, the year from 5).
    auto clickAt = [&](int position) {
        // Captured by value because the returned function runs after clickAt has ended, when its
        // position parameter no longer exists.
        return [=] {
            // The reason is passed on with the focus event, so the box can tell a click from a
            // Tab. The caret is placed between press and release, as the press by itself would put
            // it wherever the widget's centre falls.
            birth->setFocus(Qt::MouseFocusReason);
            QTest::mousePress(line, Qt::LeftButton);
            line->setCursorPosition(position);
            QTest::mouseRelease(line, Qt::LeftButton);
        };
    };
    struct Start {
        const char* how;
        std::function<void()> enter;
        const char* typed;
        const char* stored;
    };
    // Dates are typed with the Buddhist year and stored with the Western one: 20/5/2545 becomes
    // 2002-05-20, since 2545 - 543 is 2002. Each way into the box must let the typed date replace
    // the whole old one, whichever part the caret lands in.
    const Start starts[] = {
        {"Tab from the name", [&] { focus(QStringLiteral("txtName")); tab(); }, "20/5/2545", "2002-05-20"},
        {"Shift+Tab from the school", [&] { focus(QStringLiteral("cmbSchool")); backtab(); }, "3/11/2546", "2003-11-03"},
        {"click in the day", clickAt(1), "31/12/2544", "2001-12-31"},
        {"click in the month", clickAt(4), "1/1/2547", "2004-01-01"},
        {"click in the year", clickAt(8), "9/9/2548", "2005-09-09"},
        {"Ctrl+A",
         [&] {
             birth->setFocus(Qt::MouseFocusReason);
             // Ctrl+A carries the control character 1 as its text, as a real key press does.
             chord(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
         },
         "15/6/2545", "2002-06-15"},
    };
    for (const Start& start : starts) {
        fillValidNewChild(w);
        start.enter();
        ASSERT_EQ(focusName(), QStringLiteral("DTPickerBirthDate")) << start.how;
        type(QString::fromUtf8(start.typed));
        // Messages from before the save are dropped, so the list compared below holds the save's
        // own answer.
        boxes().clear();
        QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
        ASSERT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      ")}) << start.how;
        EXPECT_EQ(onlyRow(QStringLiteral("GeneralHistory")).value("BirthDate").toString(), QLatin1String(start.stored))
            << start.how;
        // The next round saves the same ID again and expects a single row, so this child's rows
        // must go from both tables.
        sql(QStringLiteral("DELETE FROM GeneralHistory"));
        sql(QStringLiteral("DELETE FROM ToothExamination"));
    }
}

TEST_F(FrmVivirozTest, DatabaseFailureStoresNothingAndKeepsTheEntries)
{
    // The trigger makes the insert into ToothExamination fail. SQLite's ABORT undoes just the
    // failing statement, so rows already written to other tables would remain unless the program
    // takes them back itself. The empty GeneralHistory and SchoolDetail show that nothing of the
    // save stays behind.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ToothExamination BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    fillValidNewChild(w);
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ")));
    // The database's own text must reach the user inside the message.
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("disk full")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SchoolDetail")).toInt(), 0);
    EXPECT_EQ(text("txtName"), QStringLiteral("เด็กหญิงมาลี"));
    EXPECT_EQ(box(16)->text(), QStringLiteral("0"));

    // Once the fault is gone the same entries save.
    sql(QStringLiteral("DROP TRIGGER refuse"));
    // The window is not filled in again: the second save works from what the failed one left in
    // the boxes.
    boxes().clear();
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      ")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ToothExamination")).toInt(), 1);
}

TEST_F(FrmVivirozTest, ReopenedWindowActsOnNoEarlierChild)
{
    registerVivirozWindows();
    auto& registry = WindowRegistry::instance();
    // The child has to be in the database before FindPatient can make it current.
    storeKnownChild();
    auto* first = qobject_cast<frmViviroz*>(registry.open(QStringLiteral("frmViviroz")));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isMaximized());
    first->findChild<MaskEdBox*>(QStringLiteral("MaskEdBoxID"))->setMaskText(kKnownChild);
    first->FindPatient();
    // These two are set directly, so that all the parts of the state checked later hold something
    // before the window closes.
    first->formState().PlanPID = kKnownChild;
    first->formState().CurrentClass = QStringLiteral("1");
    ASSERT_EQ(first->state().CurrentPID, kKnownChild);
    // A QPointer turns null when its object is destroyed, which a plain pointer would not show.
    QPointer<frmViviroz> gone(first);
    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
    // A deferred delete waits for the event loop, which does not run here by itself. Sending those
    // events now destroys the window; first must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());

    auto* again = qobject_cast<frmViviroz*>(registry.open(QStringLiteral("frmViviroz")));
    ASSERT_NE(again, nullptr);
    // The new window must start with an empty state, or a save could act on the child of the
    // earlier one.
    EXPECT_TRUE(again->state().CurrentPID.isEmpty());
    EXPECT_TRUE(again->state().PlanPID.isEmpty());
    EXPECT_TRUE(again->state().CurrentClass.isEmpty());
    EXPECT_TRUE(again->state().loadedTooth(16).isEmpty());
    // The registry is one shared instance that outlives this test, so it is emptied for the tests
    // that follow.
    registry.clear();
}

TEST_F(FrmVivirozTest, NamesAskForThaiAndCodesForEnglish)
{
    // Requests recorded before this point are dropped, so the three focus changes account for the
    // three entries expected.
    KeyboardLayout::clearRequests();
    focus(QStringLiteral("txtName"));
    focus(QStringLiteral("txtAge"));
    focus(QStringLiteral("txtToothNumber_16"));
    const auto& r = KeyboardLayout::requests();
    // Indexing past the end would crash the test program, so the size is asserted first.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].box, QStringLiteral("txtName"));
    EXPECT_EQ(r[0].language, KeyboardLayout::Thai);
    EXPECT_EQ(r[0].window, QStringLiteral("frmViviroz"));
    EXPECT_EQ(r[1].language, KeyboardLayout::English);
    EXPECT_EQ(r[2].box, QStringLiteral("txtToothNumber_16"));
    EXPECT_EQ(r[2].language, KeyboardLayout::English);
}

// A click anywhere in an empty ID or phone box starts the typing at the
// first digit: typed from the middle of the mask, digits would be lost.
TEST_F(FrmVivirozTest, AClickIntoAnEmptyMaskedBoxTypesFromItsStart)
{
    // The ID has thirteen digits, the two telephone boxes nine each, grouped 1-4-4: 812345678
    // shows as 8-1234-5678.
    const struct {
        const char* box;
        QString typed, shown;
    } cases[] = {
        {"MaskEdBoxID", kNewChild, dashed(kNewChild)},
        {"MaskEdBoxPhoneNumber", QStringLiteral("812345678"), QStringLiteral("8-1234-5678")},
        {"MaskEdBoxTel", QStringLiteral("075123456"), QStringLiteral("0-7512-3456")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.box);
        auto* masked = c<MaskEdBox>(QLatin1String(k.box));
        // Two thirds across an empty box falls beyond the first digit's place, yet the caret must
        // go to 0.
        QTest::mouseClick(masked, Qt::LeftButton, {}, QPoint(masked->width() * 2 / 3, masked->height() / 2));
        EXPECT_EQ(masked->cursorPosition(), 0);
        for (QChar digit : k.typed)
            type(QString(digit));
        EXPECT_EQ(masked->maskText(), k.shown);
        // Once it holds digits, a click places the caret where it falls.
        QTest::mouseClick(masked, Qt::LeftButton, {}, QPoint(masked->width() - 4, masked->height() / 2));
        EXPECT_GT(masked->cursorPosition(), 0);
    }
}

// The next child's gender is chosen anew: Tab from the age lands on the
// first button, not on the one chosen for the child before, where a Space
// would have given a boy "หญิง".
TEST_F(FrmVivirozTest, TabIntoANewChildsGenderLandsOnTheFirstButton)
{
    auto* tabs = c<QTabWidget>(QStringLiteral("SSTabViviroz"));
    fillValidNewChild(w);
    focus(QStringLiteral("txtAge"));
    type(QStringLiteral("7"));
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("optGender_0"));
    // The arrow moves the focus within the group, and Space then chooses the button that has it.
    key(Qt::Key_Right);
    ASSERT_EQ(focusName(), QStringLiteral("optGender_1"));
    space();
    ASSERT_TRUE(c<QRadioButton>(QStringLiteral("optGender_1"))->isChecked());
    // On to the chart's page and its save, then back to the first page,
    // which gives the focus back to the button it had.
    tabs->setCurrentIndex(1);
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    ASSERT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      ")});
    EXPECT_EQ(onlyRow(QStringLiteral("GeneralHistory")).value("PatientGender").toString(), QStringLiteral("F"));
    tabs->setCurrentIndex(0);

    // The next child, a boy.
    EXPECT_FALSE(c<QRadioButton>(QStringLiteral("optGender_0"))->isChecked());
    // The save leaves neither button chosen. An entry without a gender is refused, so a forgotten
    // choice stops the next save and does not inherit this child's F.
    EXPECT_FALSE(c<QRadioButton>(QStringLiteral("optGender_1"))->isChecked());
    focus(QStringLiteral("txtAge"));
    type(QStringLiteral("7"));
    tab();
    EXPECT_EQ(focusName(), QStringLiteral("optGender_0"));
    space();
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optGender_0"))->isChecked());
    EXPECT_FALSE(c<QRadioButton>(QStringLiteral("optGender_1"))->isChecked());
    // A chosen button is the group's one Tab stop: Tab goes on to the grade,
    // and Shift+Tab comes back to the chosen button.
    tab();
    EXPECT_EQ(focusName(), QStringLiteral("txtClass"));
    backtab();
    EXPECT_EQ(focusName(), QStringLiteral("optGender_0"));
}

// The office refuses a line whose date or grade its check does not take;
// the window refuses the same at entry, with a message, and stores nothing
// the office would refuse.
TEST_F(FrmVivirozTest, ADateOrGradeTheOfficeWouldRefuseIsRefusedAtEntry)
{
    fillValidNewChild(w);
    auto* birth = c<BuddhistDateEdit>(QStringLiteral("DTPickerBirthDate"));
    focus(QStringLiteral("txtName"));
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("DTPickerBirthDate"));
    // 2396 is 1853 in the Western calendar and is refused. The box goes on reporting its former
    // date until a full one is accepted.
    type(QStringLiteral("15/6/2396"));
    EXPECT_EQ(boxes().prompts(), QStringList{BuddhistDateEdit::yearRefusedMessage()});
    EXPECT_EQ(birth->date(), QDate(2004, 2, 29));
    // Only the year is typed again.
    type(QStringLiteral("2539"));
    // The day and month typed before the refusal are kept, so 2539 completes them: 2539 - 543 is
    // 1996, giving 15 June 1996.
    EXPECT_EQ(birth->date(), QDate(1996, 6, 15));

    // The examination date likewise; left without a year, it keeps its date.
    boxes().clear();
    focus(QStringLiteral("MaskEdBoxTel"));
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("DTPickerExamDate"));
    // A Western year typed by habit is read as a Buddhist one and refused. Tab then leaves the
    // date unfinished, so the typed 1/7 is dropped and 15 July 2011 returns.
    type(QStringLiteral("1/7/2011"));
    EXPECT_EQ(boxes().prompts(), QStringList{BuddhistDateEdit::yearRefusedMessage()});
    tab();
    EXPECT_EQ(c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"))->date(), QDate(2011, 7, 15));

    // A grade outside the list: warned when left, the focus back on it with
    // the grade selected, and the save refused while it stands.
    const struct {
        const char* grade;
        bool taken;
    } grades[] = {{"2", false}, {"0", false}, {"7", false}, {"3", true}};
    for (const auto& g : grades) {
        SCOPED_TRACE(g.grade);
        // Cleared before each round, so the row counts below speak of this grade alone.
        sql(QStringLiteral("DELETE FROM GeneralHistory"));
        sql(QStringLiteral("DELETE FROM ToothExamination"));
        fillValidNewChild(w);
        boxes().clear();
        focus(QStringLiteral("txtClass"));
        // Selecting everything lets the typed digit replace the old grade, whatever the previous
        // round left there.
        chord(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        type(QLatin1String(g.grade));
        tab();
        // Lets events posted while the box was being left run before the focus and the selection
        // are read.
        QApplication::processEvents();
        auto* grade = c<QLineEdit>(QStringLiteral("txtClass"));
        if (!g.taken) {
            EXPECT_EQ(boxes().prompts(), QStringList{ExaminationCheck::gradeWarning()});
            EXPECT_EQ(focusName(), QStringLiteral("txtClass"));
            // With the refused grade selected, the next key typed replaces it.
            EXPECT_EQ(grade->selectedText(), QLatin1String(g.grade));
        }
        boxes().clear();
        QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
        if (g.taken) {
            EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      ")});
            EXPECT_EQ(onlyRow(QStringLiteral("GeneralHistory")).value("SchoolClass").toString(), QStringLiteral("3"));
            continue;
        }
        // Leaving the box for the button warns once more, then the save refuses.
        EXPECT_EQ(boxes().prompts().last(), ExaminationCheck::gradeWarning());
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory")).toInt(), 0);
        EXPECT_EQ(focusName(), QStringLiteral("txtClass"));
    }
}
