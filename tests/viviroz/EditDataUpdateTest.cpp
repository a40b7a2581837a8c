// The provincial correction window: look-up, loader, chart, field rules,
// the save of a missing pupil and the clearing for the next one.
#include "EditDataUpdateFixture.h"

using namespace Keyboard;
using namespace EditDataUpdateFixtures;

namespace {

// Checks the window before any look-up. The values seen here, grade 1, birth date 1 July 2005 and
// "8" in the second and third molars, are the same blank state that the clearing tests further
// down expect, so a changed default has to be changed in those tests as well.
TEST_F(EditDataUpdateTest, OpensWithTheLayoutsDefaults)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("แก้ไขข้อมูล (สสจ.)"));
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
    EXPECT_EQ(c<QDateEdit>(QStringLiteral("DTPickerExamDate"))->date(), QDate(2011, 7, 15));
    EXPECT_EQ(c<QDateEdit>(QStringLiteral("DTPickerTreatmentDate"))->date(), QDate(2011, 7, 15));
    EXPECT_EQ(c<QDateEdit>(QStringLiteral("DTPickerBirthDate"))->date(), QDate(2005, 7, 1));
    // The expected province is read from InitialSetup, so the test follows whatever the set-up row
    // holds. The next check is needed because a missing row would give an empty string on both
    // sides and the comparison alone would still pass.
    EXPECT_EQ(text("txtProvince"), value(QStringLiteral("SELECT Province_Name FROM InitialSetup")).toString());
    EXPECT_FALSE(text("txtProvince").isEmpty());
    EXPECT_EQ(text("txtClass"), QStringLiteral("1"));
    EXPECT_EQ(c<QComboBox>(QStringLiteral("cmbSchool"))->count(), 0);
    EXPECT_EQ(c<QComboBox>(QStringLiteral("cmbClinicName"))->count(), 0);
    EXPECT_TRUE(shown(QStringLiteral("cmdSave")));
    EXPECT_TRUE(c(QStringLiteral("cmdSave"))->isEnabled());
    EXPECT_FALSE(shown(QStringLiteral("cmdPrint")));
    EXPECT_FALSE(shown(QStringLiteral("fraToothDetail")));
    EXPECT_FALSE(shown(QStringLiteral("fraDentistDetail")));
    EXPECT_FALSE(shown(QStringLiteral("cmdVivirozSave")));
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
    EXPECT_TRUE(w->currentPid().isEmpty());
    // isHidden() reads the widget's own flag and not whether it can be seen on the screen, so the
    // molar controls can be checked while another tab is in front. Before a load each first molar
    // offers its pass box, and no mark, sealed sign or repair button.
    for (int molar : {16, 26, 36, 46}) {
        EXPECT_TRUE(w->toothViviroz.at(molar)->isHidden());
        EXPECT_TRUE(w->toothCheck.at(molar)->isHidden());
        EXPECT_TRUE(w->cmdRepair.at(molar)->isHidden());
        EXPECT_FALSE(w->chkToothPass.at(molar)->isHidden());
        EXPECT_TRUE(w->loadedCode(molar).isEmpty());
    }
    // The chart pictures at their indexes; no second-molar controls.
    for (int index : {16, 26, 37, 47})
        EXPECT_NE(w->findChild<QLabel*>(QStringLiteral("Tooth_%1").arg(index)), nullptr) << index;
    // The lower pictures are named 37 and 47, while the mark, check, repair and pass controls are
    // keyed 36 and 46. Code that takes a first-molar number and looks for a picture named Tooth_36
    // would find nothing.
    EXPECT_EQ(w->Tooth.size(), 4u);
    EXPECT_EQ(w->findChild<QCheckBox*>(QStringLiteral("chkTooth_17")), nullptr);
    EXPECT_EQ(w->findChild<QCheckBox*>(QStringLiteral("chkToothPass_17")), nullptr);
    // The last digit of the two-digit tooth number is the position in the quadrant, so 7 and 8 are
    // the second and third molars. 28 % 10 is 8 and the box must hold "8"; 26 % 10 is 6 and the
    // box must be empty.
    for (const auto& [tooth, b] : w->txtToothNumber)
        EXPECT_EQ(b->text(), tooth % 10 >= 7 ? QStringLiteral("8") : QString()) << tooth;
    EXPECT_EQ(w->txtToothNumber.size(), 32u);

    // The line count is asserted before the lines are read, because at() with an index past the
    // end of the list stops the whole program instead of failing this one test.
    const QStringList lines = c<QPlainTextEdit>(QStringLiteral("Text1"))->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.at(0), QStringLiteral("โปรดระวัง !!!"));
    EXPECT_TRUE(lines.at(2).startsWith(QString(37, QLatin1Char(' ')) + QStringLiteral("จากนั้น")));
    EXPECT_EQ(lines.at(8), QStringLiteral("\"มิฉะนั้น ระบบจะแสดงผลผิดพลาด\""));
    EXPECT_TRUE(lines.at(7).isEmpty());
    EXPECT_TRUE(lines.at(9).isEmpty());
    EXPECT_TRUE(boxes().calls().isEmpty());
}

// Walks one window through the outcomes of the ID look-up in turn: empty, too short, wrong check
// digit, not on file, on file. The steps build on each other, and the message count runs on until
// boxes().clear(), so moving a step changes the numbers expected after it.
TEST_F(EditDataUpdateTest, LookUpPaths)
{
    storePupil(kKnown);
    auto* sealantId = c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"));

    // An empty box: the molar pictures are hidden, nothing is said.
    w->toothViviroz.at(16)->show();
    focus(QStringLiteral("MaskEdBoxID"));
    enter();
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_TRUE(w->toothViviroz.at(16)->isHidden());

    // Five digits: the 13-digit message, the focus back in the box.
    type(QStringLiteral("31001"));
    enter();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        "));
    EXPECT_EQ(boxes().calls().last().title, kWarning);
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
    // Leaving while the age is empty repeats it.
    tab();
    // The count is 2 because the list was not cleared after Enter: one message came from Enter and
    // one from leaving the box. The text alone could not show the repeat.
    EXPECT_EQ(boxes().calls().size(), 2);

    // Refused by the check digit: nothing loaded, the sealant box kept.
    boxes().clear();
    find(wrongCheckDigit(kKnown));
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Information"));
    // The sealant tab's ID box is still empty after a refused number, which shows that the check
    // digit is tested before the ID is carried over. currentPid() stays empty for the same reason.
    EXPECT_TRUE(sealantId->digits().isEmpty());
    EXPECT_TRUE(w->currentPid().isEmpty());

    // Not on file: silent, the ID carried to the sealant tab.
    boxes().clear();
    find(kNew);
    EXPECT_TRUE(boxes().calls().isEmpty());
    // maskText() gives the number with the mask's dashes, so it is compared with dashed(kNew);
    // digits(), used above, gives the bare digits. Save stays shown, since a pupil who is not on
    // file is a new one to be entered.
    EXPECT_EQ(sealantId->maskText(), dashed(kNew));
    EXPECT_TRUE(shown(QStringLiteral("cmdSave")));
    EXPECT_TRUE(text("txtName").isEmpty());

    // On file: the notice with dashes, the record loaded, focus in the age.
    find(kKnown);
    // The silent look-up of kNew added nothing after the last clear(), so the single message
    // counted here belongs to this pupil.
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), kOnFile.arg(dashed(kKnown)));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(boxes().calls().last().title, kWarning);
    EXPECT_EQ(focusName(), QStringLiteral("txtAge"));
    EXPECT_EQ(text("txtName"), QStringLiteral("เด็กหญิงสมศรี มีสุข"));
    // The two buttons change places: save belongs to a pupil who is not on file, edit to a loaded
    // one. Later tests read the pair to tell which state the form is in.
    EXPECT_FALSE(shown(QStringLiteral("cmdSave")));
    EXPECT_TRUE(shown(QStringLiteral("cmdEdit")));
    EXPECT_EQ(sealantId->maskText(), dashed(kKnown));
    EXPECT_EQ(w->currentPid(), kKnown);
    // With the age shown, leaving the ID box does not look again.
    focus(QStringLiteral("MaskEdBoxID"));
    // Leaving the ID box looks up only while the age is empty. The load filled the age, so the
    // count stays at 1; without that rule each pass through the box would load the record again
    // over what had been typed.
    tab();
    EXPECT_EQ(boxes().calls().size(), 1);
}

// A query that fails must not be taken for "not on file" or "on file". Not on file is silent and
// carries the ID to the sealant tab; here there is a message, the sealant box stays empty and no
// pupil becomes the current one.
TEST_F(EditDataUpdateTest, AFailedLookUpClaimsNothing)
{
    storePupil(kKnown);
    // The pupil is stored before the table is renamed, so the record does exist and the query
    // alone fails. The form then has no ground to say whether the pupil is on file.
    sql(QStringLiteral("ALTER TABLE GeneralHistory RENAME TO GeneralHistoryAway"));
    find(kKnown);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ไม่สามารถค้นหาข้อมูลนักเรียนในฐานข้อมูลได้")));
    EXPECT_FALSE(boxes().last().contains(QStringLiteral("มีข้อมูลการตรวจฟัน")));
    EXPECT_TRUE(text("txtName").isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("cmdSave")));
    EXPECT_TRUE(w->currentPid().isEmpty());
    EXPECT_TRUE(c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->digits().isEmpty());
}

// Loads one stored pupil and compares the whole form with the row: the general history, the
// sealing marks, the live sealings and the chart. The stored marks and codes differ from molar to
// molar, so values that land on the wrong tooth show up.
TEST_F(EditDataUpdateTest, LoaderShowsTheStoredPupil)
{
    storePupil(kKnown);
    find(kKnown);

    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), dashed(kKnown));
    EXPECT_EQ(text("txtAge"), QStringLiteral("7"));
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optGender_1"))->isChecked());
    EXPECT_FALSE(c<QRadioButton>(QStringLiteral("optGender_0"))->isChecked());
    EXPECT_EQ(c<QComboBox>(QStringLiteral("cmbSchool"))->currentText(), QStringLiteral("โรงเรียนบ้านนา"));
    EXPECT_EQ(c<QDateEdit>(QStringLiteral("DTPickerExamDate"))->date(), QDate(2009, 6, 10));
    EXPECT_EQ(c<QDateEdit>(QStringLiteral("DTPickerBirthDate"))->date(), QDate(2002, 3, 4));
    EXPECT_EQ(text("txtParentName"), QStringLiteral("นายสมหมาย มีสุข"));
    EXPECT_EQ(text("txtClass"), QStringLiteral("1"));
    // Phones through "0-####-####": a leading zero kept, a short number padded.
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxPhoneNumber"))->maskText(), QStringLiteral("0-1234-5678"));
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxTel"))->maskText(), QStringLiteral("0-7512-3456"));
    EXPECT_TRUE(c<QCheckBox>(QStringLiteral("chkScaling"))->isChecked());
    EXPECT_EQ(text("txtPermanentFilling"), QStringLiteral("3"));
    EXPECT_EQ(text("txtPermanentExtraction"), QStringLiteral("1"));
    EXPECT_EQ(text("txtExamName"), QStringLiteral("สุดา"));
    EXPECT_EQ(text("txtExamLname"), QStringLiteral("ใจงาม"));
    EXPECT_EQ(text("txtArt"), QStringLiteral("12345"));
    EXPECT_EQ(text("txtAddress"), QStringLiteral("9/1"));
    EXPECT_EQ(text("txtMoo"), QStringLiteral("4"));
    EXPECT_EQ(text("txtSoi"), QStringLiteral("ซอยหนึ่ง"));
    EXPECT_EQ(text("txtRoad"), QStringLiteral("ถนนสอง"));
    EXPECT_EQ(text("txtTambon"), QStringLiteral("ท่าศาลา"));
    EXPECT_EQ(text("txtAmphur"), QStringLiteral("เมือง"));
    EXPECT_EQ(text("txtProvince"), QStringLiteral("นครศรีธรรมราช"));
    EXPECT_EQ(text("txtZipCode"), QStringLiteral("80160"));

    // Marks "0", "1", "2" and Null: only 16's picture and pass box hidden.
    EXPECT_TRUE(w->toothViviroz.at(16)->isHidden());
    // A stored "0" is what hides a mark; "1", "2" and Null all leave the picture shown. Treating
    // Null like "0" would change which molars show as chosen for older rows.
    for (int molar : {26, 36, 46})
        EXPECT_FALSE(w->toothViviroz.at(molar)->isHidden()) << molar;
    // The live sealing of 26 (re-sealed) shows; 36's withdrawn row does not count.
    EXPECT_FALSE(w->toothCheck.at(26)->isHidden());
    // A live sealing shows the sealed sign and the repair button and takes away the pass box. 16
    // has no pass box either, though it has no sealing: there the "0" mark hides it.
    EXPECT_FALSE(w->cmdRepair.at(26)->isHidden());
    EXPECT_TRUE(w->chkToothPass.at(26)->isHidden());
    EXPECT_TRUE(w->chkToothPass.at(16)->isHidden());
    for (int molar : {36, 46}) {
        EXPECT_TRUE(w->toothCheck.at(molar)->isHidden()) << molar;
        EXPECT_TRUE(w->cmdRepair.at(molar)->isHidden()) << molar;
        EXPECT_FALSE(w->chkToothPass.at(molar)->isHidden()) << molar;
    }

    // All 32 boxes, the third molars included.
    const auto stored = Db::rows(mainDb(), QStringLiteral("SELECT * FROM ToothExamination")).first();
    for (const auto& [tooth, b] : w->txtToothNumber)
        EXPECT_EQ(b->text(), stored.value(QString::number(tooth)).toString()) << tooth;
    // Literal values for two third molars back up the loop above, which would also pass if the
    // stored column and the box were both empty.
    EXPECT_EQ(box(18)->text(), QStringLiteral("1"));
    EXPECT_EQ(box(48)->text(), QStringLiteral("4"));
    // The loaded codes are kept apart from the boxes, together with the ID and grade of the chart
    // they came from. The first-molar guard compares with them and puts them back, so they must
    // hold what was on file and not what was typed since.
    EXPECT_EQ(w->loadedCode(16), QStringLiteral("0"));
    EXPECT_EQ(w->loadedCode(26), QStringLiteral("6"));
    EXPECT_EQ(w->loadedCode(36), QStringLiteral("0"));
    EXPECT_EQ(w->loadedCode(46), QStringLiteral("1"));
    EXPECT_EQ(w->loadedChartPid(), kKnown);
    EXPECT_EQ(w->loadedChartClass(), QStringLiteral("1"));
    EXPECT_FALSE(shown(QStringLiteral("cmdSave")));
    // Save is taken away by hiding it and stays enabled, so a later look-up of a new pupil only
    // has to show it again.
    EXPECT_TRUE(c(QStringLiteral("cmdSave"))->isEnabled());
}

// Loads a full record and then a sparse one into the same window. The columns left out of the
// second insert are Null, so a loader that skipped Null columns would leave the first pupil's
// value standing, and the checks below would find it.
TEST_F(EditDataUpdateTest, APupilLoadedAfterAnotherShowsNothingOfTheFirst)
{
    storePupil(kKnown);
    // The second pupil: grade 3, Null direct columns, no chart of grade 3
    // (only one of grade 1), no sealing.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, SchoolClass, [16], [26], [36], [46]) "
                       "VALUES (?, 'เด็กชายสอง', '3', '0', '0', '0', '0')"),
        {kOther});
    // This chart is of grade 1 while the pupil is in grade 3. Its "9" for tooth 16 must not
    // appear: the chart is looked for by ID and grade together, and with no match the boxes go
    // back to their defaults.
    sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, [16]) VALUES (?, '1', '9')"), {kOther});
    find(kKnown);
    find(kOther);

    EXPECT_EQ(text("txtName"), QStringLiteral("เด็กชายสอง"));
    EXPECT_EQ(text("txtClass"), QStringLiteral("3"));
    for (const char* name : {"txtAge", "txtParentName", "txtPermanentFilling", "txtPermanentExtraction", "txtAddress",
                             "txtMoo", "txtSoi", "txtRoad", "txtTambon", "txtAmphur", "txtZipCode", "txtExamName",
                             "txtExamLname", "txtArt"})
        EXPECT_TRUE(text(name).isEmpty()) << name;
    // The province is the exception among the address fields: with a Null column it falls back to
    // the one in InitialSetup instead of going blank.
    EXPECT_EQ(text("txtProvince"), value(QStringLiteral("SELECT Province_Name FROM InitialSetup")).toString());
    EXPECT_TRUE(c<MaskEdBox>(QStringLiteral("MaskEdBoxTel"))->digits().isEmpty());
    EXPECT_TRUE(c<MaskEdBox>(QStringLiteral("MaskEdBoxPhoneNumber"))->digits().isEmpty());
    EXPECT_FALSE(c<QRadioButton>(QStringLiteral("optGender_1"))->isChecked());
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkScaling"))->isChecked());
    // A Null examination date falls back to 15 July 2011, the date the window opens with, and not
    // to the first pupil's 10 June 2009.
    EXPECT_EQ(c<QDateEdit>(QStringLiteral("DTPickerExamDate"))->date(), QDate(2011, 7, 15));
    EXPECT_TRUE(c<QComboBox>(QStringLiteral("cmbSchool"))->currentText().isEmpty());
    for (const auto& [tooth, b] : w->txtToothNumber)
        EXPECT_EQ(b->text(), tooth % 10 >= 7 ? QStringLiteral("8") : QString()) << tooth;
    for (int molar : {16, 26, 36, 46}) {
        EXPECT_TRUE(w->toothViviroz.at(molar)->isHidden()) << molar;
        EXPECT_TRUE(w->toothCheck.at(molar)->isHidden()) << molar;
        EXPECT_TRUE(w->cmdRepair.at(molar)->isHidden()) << molar;
    }
    // The pupil is current, yet no chart is owned: currentPid() follows the look-up, while the
    // loaded chart's ID and grade are set only when a chart of the pupil's grade was found.
    EXPECT_TRUE(w->loadedChartPid().isEmpty());
    EXPECT_TRUE(w->loadedChartClass().isEmpty());
    EXPECT_EQ(w->currentPid(), kOther);
}

// A save, then a pupil on file, then one who is not: each time the form
// holds nothing of the pupil before, so nothing of theirs can be saved for
// the next.
TEST_F(EditDataUpdateTest, AfterASaveOrALookUpTheFormHoldsNothingOfTheLastPupil)
{
    // The same date the window opens with. The test sets 3 February 2004 before the save, so
    // coming back to this value proves that the form was reset.
    const QDate designBirthDate(2005, 7, 1);
    auto* birthDate = c<QDateEdit>(QStringLiteral("DTPickerBirthDate"));
    auto* school = c<QComboBox>(QStringLiteral("cmbSchool"));
    // Called after each change of pupil; the text passed in names the step, so a failure tells
    // which change left something behind. It reads the widgets and changes nothing, so it can be
    // repeated anywhere in the test.
    const auto expectNothingOfAnotherPupil = [&](const char* when) {
        EXPECT_EQ(birthDate->date(), designBirthDate) << when;
        EXPECT_TRUE(school->currentText().isEmpty()) << when;
        EXPECT_EQ(text("txtClass"), QStringLiteral("1")) << when;
        for (const char* name : {"txtName", "txtAge", "txtParentName", "txtAddress", "txtMoo", "txtTambon",
                                 "txtAmphur", "txtZipCode", "txtExamName", "txtExamLname", "txtArt"})
            EXPECT_TRUE(text(name).isEmpty()) << name << ", " << when;
        EXPECT_TRUE(c<MaskEdBox>(QStringLiteral("MaskEdBoxTel"))->digits().isEmpty()) << when;
        for (int tooth : {18, 28, 38, 48})
            EXPECT_EQ(box(tooth)->text(), QStringLiteral("8")) << tooth << ", " << when;
    };

    // A fatal check inside a helper returns from the helper alone. This macro stops the test as
    // well, so the save is not tried with a half-filled form.
    ASSERT_NO_FATAL_FAILURE(typeNewPupil(kNew));
    birthDate->setDate(QDate(2004, 2, 3));
    QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
    ASSERT_EQ(count(QStringLiteral("GeneralHistory")), 1) << boxes().last().toStdString();
    expectNothingOfAnotherPupil("after a save");

    // A pupil not on file, looked up after the save.
    find(kOther);
    expectNothingOfAnotherPupil("a new pupil after a save");
    EXPECT_TRUE(shown(QStringLiteral("cmdSave")));

    // A pupil on file, then one who is not: the form is the new pupil's,
    // saved with the save button.
    storePupil(kKnown);
    find(kKnown);
    // Asserted first to show that the form really held the stored pupil. Without it the next
    // look-up could pass simply because there was nothing to clear.
    ASSERT_EQ(school->currentText(), QStringLiteral("โรงเรียนบ้านนา"));
    find(kOther);
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), dashed(kOther));
    expectNothingOfAnotherPupil("a new pupil after a pupil on file");
    // 16 and 26 carried codes from the chart of the pupil on file, and kOther has no chart, so
    // boxes of the positions 1 to 6 must be empty again while the third molars return to "8".
    for (int tooth : {16, 26, 11})
        EXPECT_TRUE(box(tooth)->text().isEmpty()) << tooth;
    EXPECT_TRUE(shown(QStringLiteral("cmdSave")));
    EXPECT_FALSE(shown(QStringLiteral("cmdEdit")));
}

// Types codes into chart boxes, then walks the focus through the chart. Which codes pass depends
// on the tooth: positions 1 to 6 take letters as well, positions 7 and 8 take no letters, and each
// group has its own message.
TEST_F(EditDataUpdateTest, ChartCodesAndOrder)
{
    struct Case {
        int tooth;
        QString typed;
        QString shown;
        QString message; // empty: accepted
    };
    const QString mixed = QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกรหัสเฉพาะที่ปรากฎในคำแนะนำเท่านั้น !!!!      ");
    const QString permanent = QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสฟันแท้ที่กำหนดให้เท่านั้น !!!!      ");
    // Small letters are raised to capitals, so "a" in 14 becomes "A". The same "A" is refused in
    // 17, a permanent-only position. "7" is refused in both 11 and 47, but with different
    // messages. A blank counts as an accepted code.
    const QList<Case> cases = {
        {14, QStringLiteral("a"), QStringLiteral("A"), {}},      {16, QStringLiteral("g"), QStringLiteral("G"), {}},
        {17, QStringLiteral("A"), QString(), permanent},         {18, QStringLiteral("b"), QString(), permanent},
        {11, QStringLiteral("7"), QString(), mixed},             {47, QStringLiteral("7"), QString(), permanent},
        {46, QStringLiteral("h"), QString(), mixed},             {38, QStringLiteral("9"), QStringLiteral("9"), {}},
        {25, QStringLiteral(" "), QStringLiteral(" "), {}},
    };
    for (const Case& k : cases) {
        // Cleared before the focus moves, so a message raised on leaving the box of the previous
        // case would be counted too. After a refusal that box is empty and has the focus, and
        // leaving it must be silent.
        boxes().clear();
        box(k.tooth)->setFocus(Qt::MouseFocusReason);
        type(k.typed);
        // A typed character moves on; leaving checks the code.
        EXPECT_EQ(box(k.tooth)->text(), k.shown) << k.tooth;
        if (k.message.isEmpty()) {
            EXPECT_TRUE(boxes().calls().isEmpty()) << k.tooth;
            EXPECT_NE(focusName(), box(k.tooth)->objectName()) << k.tooth;
        } else {
            ASSERT_EQ(boxes().calls().size(), 1) << k.tooth;
            EXPECT_EQ(boxes().last(), k.message);
            EXPECT_EQ(boxes().calls().last().title, kWarning);
            EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
            // A refused code empties its box and brings the focus back to it, whereas an accepted
            // one lets the focus go on. Both follow from the leave check, since the typed
            // character has already moved the focus.
            EXPECT_EQ(focusName(), box(k.tooth)->objectName()) << k.tooth;
        }
    }

    // Enter walks the chart in its order and stops at 48.
    box(18)->setFocus(Qt::MouseFocusReason);
    // There are 32 boxes, so 31 presses lead from the first, 18, to the last, 48. A single box
    // skipped or visited twice would already end the walk somewhere else or run into the stop too
    // early.
    for (int i = 0; i < 31; ++i)
        enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_48"));
    // The long walk proves only where it ends, so these pairs fix the turns: 18 to 11, across to
    // 21, on to 28, down to 38, back to 31, across to 41 and out to 48. The other pairs check a
    // plain step within a quadrant.
    const QList<std::pair<int, int>> steps = {{11, 21}, {28, 38}, {31, 41}, {12, 11}, {27, 28}, {32, 31}, {47, 48}};
    for (const auto& [from, to] : steps) {
        box(from)->setFocus(Qt::MouseFocusReason);
        enter();
        EXPECT_EQ(focusName(), box(to)->objectName()) << from;
    }
    box(48)->setFocus(Qt::MouseFocusReason);
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_48"));
    // Keys that type nothing leave the focus in its box.
    box(15)->setText(QStringLiteral("1"));
    box(15)->setFocus(Qt::MouseFocusReason);
    // The box already holds a character, so a rule that moved on whenever the box is full would
    // jump at these keys. The move has to depend on a character having been typed.
    key(Qt::Key_Shift);
    key(Qt::Key_Left);
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_15"));
}

// Leaving a first molar compares the new code with the loaded one and with the sealings on file. A
// live sealing wins over everything; otherwise a code that does not allow sealing takes the mark
// away. The cases share one window, so each sets the picture it needs.
TEST_F(EditDataUpdateTest, FirstMolarGuard)
{
    storePupil(kKnown);
    find(kKnown);
    // Drops the on-file notice of the look-up, so that the counts below start from zero.
    boxes().clear();

    // 26 has a live sealing: whatever is typed, the loaded code comes back.
    box(26)->setFocus(Qt::MouseFocusReason);
    type(QStringLiteral("2"));
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ฟันซี่ #26 ได้ทำการเคลือบหลุมร่องฟันเรียบร้อยแล้ว")));
    EXPECT_EQ(box(26)->text(), QStringLiteral("6"));
    // The typed "2" was turned down, so the mark stays with the restored "6". Had the mark rule
    // run on the typed code, the picture would be gone.
    EXPECT_FALSE(w->toothViviroz.at(26)->isHidden());

    // 36 (withdrawn sealing only), loaded "0": "2" withdraws the mark.
    boxes().clear();
    box(36)->setFocus(Qt::MouseFocusReason);
    type(QStringLiteral("2"));
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("หากมีการเปลี่ยนรหัสจาก 0 หรือ 6 เป็นรหัสอื่น      \r\n"
                                             "ระบบจะยกเลิกการเลือกซี่ฟันที่ต้องการเคลือบหลุมร่องฟันให้โดยอัตโนมัติ       "));
    EXPECT_TRUE(w->toothViviroz.at(36)->isHidden());

    // 46 loaded as "1" (not 0 or 6): unmarked, there is nothing to
    // withdraw and nothing is said; marked all the same, the mark goes.
    boxes().clear();
    // 46 has a Null mark on file, which the loader shows as chosen, so the picture is hidden by
    // hand to get the unmarked case.
    w->toothViviroz.at(46)->hide();
    box(46)->setFocus(Qt::MouseFocusReason);
    type(QStringLiteral("3"));
    EXPECT_TRUE(boxes().calls().isEmpty());
    w->toothViviroz.at(46)->show();
    box(46)->setFocus(Qt::MouseFocusReason);
    type(QStringLiteral("3"));
    EXPECT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(w->toothViviroz.at(46)->isHidden());
    // "6" keeps the mark.
    boxes().clear();
    w->toothViviroz.at(46)->show();
    box(46)->setFocus(Qt::MouseFocusReason);
    // The loaded code is "1", but what decides here is the new one: "6" allows sealing, so the
    // mark stays and nothing is said.
    type(QStringLiteral("6"));
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_FALSE(w->toothViviroz.at(46)->isHidden());

    // A refused code in a sealed molar: the class message, then the sealed one.
    boxes().clear();
    box(26)->setFocus(Qt::MouseFocusReason);
    type(QStringLiteral("7"));
    // Two checks run on one leave, in this order: the code check refuses "7", then the sealing
    // check puts the loaded "6" back. The box therefore ends with "6" and not empty, as it would
    // for an unsealed tooth.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_TRUE(boxes().calls().at(0).prompt.startsWith(QStringLiteral("ท่านกรอกรหัสผิด")));
    EXPECT_EQ(box(26)->text(), QStringLiteral("6"));
}

// Puts the form in a state where the current pupil and the owner of the loaded codes differ:
// kKnown's chart was loaded, kNew's ID is in the box. The first-molar guard must then treat the
// loaded codes as absent.
TEST_F(EditDataUpdateTest, LoadedCodesCountOnlyForTheirPupil)
{
    storePupil(kKnown);
    find(kKnown);
    // Another pupil's sealing of 26, held in hand after a refused save.
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, VivirozHistory) VALUES (?, '26', '1')"), {kNew});
    // Setting the mask text by code changes the number without a look-up, so the codes loaded for
    // kKnown stay in place.
    c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(kNew);
    c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(1);
    // An empty name makes the save stop with a refusal. The buttons are exchanged by hand because
    // loading a pupil on file hid the save button that is clicked next.
    c<QLineEdit>(QStringLiteral("txtName"))->clear();
    c<QPushButton>(QStringLiteral("cmdEdit"))->hide();
    c<QPushButton>(QStringLiteral("cmdSave"))->show();
    QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
    // The refused save has still made kNew the current pupil. The rest of the test depends on
    // this, so it is asserted before the molars are tried.
    ASSERT_EQ(w->currentPid(), kNew);
    boxes().clear();
    box(26)->setFocus(Qt::MouseFocusReason);
    type(QStringLiteral("2"));
    // The sealing of 26 is looked up for the current pupil, so kNew's own row raises the message,
    // although the code that was loaded belongs to kKnown.
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ฟันซี่ #26")));
    // Not the first pupil's "6": nothing loaded for this pupil.
    EXPECT_TRUE(box(26)->text().isEmpty());
    // Leaving 36 of this pupil, unmarked, withdraws nothing: no code was
    // loaded for it.
    w->toothViviroz.at(36)->hide();
    boxes().clear();
    box(36)->setFocus(Qt::MouseFocusReason);
    type(QStringLiteral("2"));
    EXPECT_TRUE(boxes().calls().isEmpty());
}

// Ticking a molar for sealing depends on the code in its chart box. Codes 0 and 6 show the mark,
// another code gives the message, and an empty box does neither. The tick itself stays in each
// case, so the picture and not the tick tells whether the tooth is chosen.
TEST_F(EditDataUpdateTest, MolarChoice)
{
    struct Case {
        QString code;
        bool tick;
        bool markShown;
        bool message;
    };
    const QList<Case> cases = {{QStringLiteral("0"), true, true, false}, {QStringLiteral("6"), true, true, false},
                               {QStringLiteral("1"), true, false, true}, {QString(), true, false, false}};
    for (const Case& k : cases) {
        // A check box reports a change only when its state really changes, so it is unticked
        // first. The picture is hidden and the messages cleared after that, so what is seen later
        // comes from the new tick.
        w->chkTooth.at(16)->setChecked(false);
        w->toothViviroz.at(16)->hide();
        boxes().clear();
        box(16)->setText(k.code);
        w->chkTooth.at(16)->setChecked(true);
        EXPECT_EQ(!w->toothViviroz.at(16)->isHidden(), k.markShown) << k.code.toStdString();
        EXPECT_TRUE(w->chkTooth.at(16)->isChecked());
        EXPECT_EQ(boxes().calls().size(), k.message ? 1 : 0) << k.code.toStdString();
        if (k.message) {
            EXPECT_EQ(boxes().last(), QStringLiteral("ไม่สามารถเคลือบหลุมร่องฟันได้ เนื่องจากผลการวินิจฉัยไม่เหมาะสมจะทำการเคลือบหลุมร่องฟัน      "));
        }
    }
    box(16)->setText(QStringLiteral("0"));
    w->chkTooth.at(16)->setChecked(false);
    EXPECT_TRUE(w->toothViviroz.at(16)->isHidden());

    // The new-choice box enables the molars without a claim.
    for (int molar : {16, 26, 36, 46})
        w->chkTooth.at(molar)->setEnabled(false);
    // The sealed sign stands for an existing claim. With it shown, 26 must stay disabled while the
    // other first molars are enabled.
    w->toothCheck.at(26)->show();
    c<QCheckBox>(QStringLiteral("chkNewViviroz"))->setChecked(true);
    // isEnabledTo(w) leaves the window's own enabled state out of the answer, so the check turns
    // on the box and the widgets between it and the window.
    EXPECT_TRUE(w->chkTooth.at(16)->isEnabledTo(w));
    EXPECT_FALSE(w->chkTooth.at(26)->isEnabledTo(w));
    // Disabled again by hand, because the first tick had enabled it. Unticking the new-choice box
    // must enable it too, so the handler runs on both changes.
    w->chkTooth.at(36)->setEnabled(false);
    c<QCheckBox>(QStringLiteral("chkNewViviroz"))->setChecked(false);
    EXPECT_TRUE(w->chkTooth.at(36)->isEnabledTo(w));
}

// Fields are checked when the focus leaves them. Except for the examination date, the check
// reports and leaves the entry as typed; only the grade also pulls the focus back.
TEST_F(EditDataUpdateTest, LeaveChecks)
{
    // An empty focusAfter means the focus is not checked for that case, not that it has to be
    // nowhere.
    struct Case {
        const char* field;
        QString typed;
        QString message; // empty: none
        QString focusAfter;
    };
    const QString age = QStringLiteral("อายุไม่สอดคล้องกับชั้นเรียน กรุณาตรวจสอบข้อมูลอีกครั้ง    ");
    const QString grade = QStringLiteral("ต้องเป็นนักเรียนประถม 1 หรือประถม 3 เท่านั้น         ");
    const QString count = QStringLiteral("โปรดตรวจสอบจำนวนซี่ฟันที่ต้องอุด เนื่องจากมีจำนวนเกินกว่าจำนวนฟันแท้ในปาก    ");
    // The limits are tried from both sides: ages 5 to 12 pass, 4 and 13 do not, and an empty age
    // is silent. A count may be at most 32, the number of permanent teeth, so 33 is refused. Text
    // that is not a number gets the same message as a count that is too high.
    const QList<Case> cases = {
        {"txtAge", QStringLiteral("4"), age, {}},
        {"txtAge", QStringLiteral("13"), age, {}},
        {"txtAge", QStringLiteral("5"), {}, {}},
        {"txtAge", QStringLiteral("12"), {}, {}},
        {"txtAge", QString(), {}, {}},
        {"txtClass", QStringLiteral("2"), grade, QStringLiteral("txtClass")},
        {"txtClass", QStringLiteral("6"), grade, QStringLiteral("txtClass")},
        {"txtClass", QStringLiteral("3"), {}, {}},
        {"txtPermanentFilling", QStringLiteral("33"), count, {}},
        {"txtPermanentFilling", QStringLiteral("32"), {}, {}},
        {"txtPermanentFilling", QStringLiteral("x"), count, {}},
        {"txtPermanentExtraction", QStringLiteral("40"), count, {}},
    };
    for (const Case& k : cases) {
        // The two counts are on the second tab and the other fields on the first. The tab is
        // brought to the front first, since a field on a hidden page cannot take the keyboard
        // focus.
        c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(QByteArray(k.field).startsWith("txtPermanent") ? 1 : 0);
        auto* field = c<QLineEdit>(QLatin1String(k.field));
        field->setText(k.typed);
        field->setFocus(Qt::MouseFocusReason);
        // Cleared after the focus has moved in, unlike in the chart test: leaving the field of the
        // previous case may raise a message of its own, and that one must not be counted here.
        boxes().clear();
        tab();
        EXPECT_EQ(boxes().calls().size(), k.message.isEmpty() ? 0 : 1) << k.field << " " << k.typed.toStdString();
        if (!k.message.isEmpty()) {
            EXPECT_EQ(boxes().last(), k.message);
            EXPECT_EQ(boxes().calls().last().title, kWarning);
        }
        EXPECT_EQ(field->text(), k.typed);
        if (!k.focusAfter.isEmpty()) {
            EXPECT_EQ(focusName(), k.focusAfter);
        }
    }

    // An examination date before 1 June 2548: the message and today.
    auto* exam = c<QDateEdit>(QStringLiteral("DTPickerExamDate"));
    // The year 2548 of the Thai calendar is 2005, 543 years less. 31 May 2005 is refused and
    // replaced by 15 July 2011, while 1 June 2005, the first day allowed, stays as it was set.
    for (const auto& [date, refused] : {std::pair{QDate(2005, 5, 31), true}, std::pair{QDate(2005, 6, 1), false}}) {
        c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(0);
        exam->setDate(date);
        exam->setFocus(Qt::MouseFocusReason);
        boxes().clear();
        // Tab moves between the date's parts; the next field is clicked.
        c(QStringLiteral("txtParentName"))->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(boxes().calls().size(), refused ? 1 : 0);
        EXPECT_EQ(exam->date(), refused ? QDate(2011, 7, 15) : date);
        if (refused) {
            EXPECT_EQ(boxes().last(), QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2548 ไม่สามารถเบิกได้     "));
        }
    }
}

// Number fields warn about a character that is not a digit, in three kinds that differ in when
// they warn and whether the character still goes in. The second half follows Enter from field to
// field.
TEST_F(EditDataUpdateTest, DigitsWarningsAndEnterChain)
{
    // warned and refused are separate because most number fields only warn and keep the character.
    // Where refused is set, the text must be the same as before the key.
    struct Case {
        const char* field;
        QString before;
        QString typed;
        bool warned;
        bool refused = false; // the address numbers and the licence take digits only
    };
    const QList<Case> cases = {
        {"txtAge", QString(), QStringLiteral("a"), false},       // kind b: the first character passes
        {"txtAge", QStringLiteral("1"), QStringLiteral("a"), true},
        {"txtAge", QStringLiteral("1"), QStringLiteral("1"), false},
        {"txtClass", QString(), QStringLiteral("a"), true},       // kind a
        {"txtClass", QString(), QStringLiteral("3"), false},
        {"txtMoo", QString(), QStringLiteral("a"), true, true},   // kind c
        {"txtMoo", QString(), QStringLiteral("2"), false},
        {"txtZipCode", QStringLiteral("8"), QStringLiteral("x"), true, true},
        {"txtArt", QString(), QStringLiteral("5"), false},
        {"txtName", QString(), QStringLiteral("a"), false},
    };
    for (const Case& k : cases) {
        auto* field = c<QLineEdit>(QLatin1String(k.field));
        field->setText(k.before);
        field->setFocus(Qt::MouseFocusReason);
        // Puts the cursor after the existing text with nothing selected. If the text were
        // selected, the key would replace it, and the result could not be k.before followed by
        // k.typed.
        field->end(false);
        boxes().clear();
        type(k.typed);
        EXPECT_EQ(boxes().calls().size(), k.warned ? 1 : 0) << k.field << " " << k.typed.toStdString();
        if (k.warned) {
            EXPECT_EQ(boxes().last(), kDigitsOnly);
        }
        // The character is typed all the same, but where digits only are taken.
        EXPECT_EQ(field->text(), k.refused ? k.before : k.before + k.typed) << k.field;
        // Leaves no entry behind for the steps below: the first Enter check needs txtMoo to be
        // empty, and the cases above typed into it.
        field->clear();
    }

    // Kind c: Enter in an empty box stays.
    c<QLineEdit>(QStringLiteral("txtMoo"))->setFocus(Qt::MouseFocusReason);
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtMoo"));
    type(QStringLiteral("3"));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtSoi"));

    // The exam date joins the chain at the parent's name.
    c(QStringLiteral("DTPickerExamDate"))->setFocus(Qt::MouseFocusReason);
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtParentName"));
    // The chain ends at the examiner's family name.
    c(QStringLiteral("txtExamLname"))->setFocus(Qt::MouseFocusReason);
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtExamLname"));
    // Counts: filling to extraction.
    c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(1);
    c(QStringLiteral("txtPermanentFilling"))->setFocus(Qt::MouseFocusReason);
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtPermanentExtraction"));
}

// Follows one new pupil from typing to the stored rows and the cleared form. Both tables are
// compared column by column, so a new column or a changed default in the save has to be reflected
// here.
TEST_F(EditDataUpdateTest, NewPupilTypedThroughAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(typeNewPupil(kNew));
    // Choose 16 (code 0) for sealing, then look at the sealant tab: the
    // mark is the picture's own flag, saved whichever tab is in front.
    w->chkTooth.at(16)->setChecked(true);
    c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(2);
    boxes().clear();
    QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
    ASSERT_EQ(boxes().calls().size(), 1) << boxes().last().toStdString();
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      "));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Information"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);

    const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"));
    // Values are compared as text, so the number 7 matches "7". The ticked molar 16 is stored as
    // "1" and the other three as "0". The year is that of the Thai calendar: 2011 + 543 = 2554.
    // RecordDate and Modify_Date both carry the day of the save.
    const std::map<QString, QVariant> expected = {
        {"PID", kNew},
        {"PatientName", "Somchai Jaidee"},
        {"PatientAge", 7},
        {"School", "Ban Na School"},
        {"SchoolClass", "3"},
        {"ExamDate", "2011-07-15"},
        {"BirthDate", "2005-07-01"},
        {"PatientGender", "M"},
        {"ParentName", "Somsak"},
        {"PatientPhone", "812345678"},
        {"16", "1"},
        {"26", "0"},
        {"36", "0"},
        {"46", "0"},
        {"Scaling", 0},
        {"Filling", 0},
        {"Extraction", 0},
        {"Exam_Fname", "Suda"},
        {"Exam_Lname", ""},
        {"Dent_ID", "54321"},
        {"S_Tel", "075123456"},
        {"P_Address", "12"},
        {"P_Moo", "4"},
        {"P_Soi", ""},
        {"P_Tambon", "Tha Sala"},
        {"P_Zip", "80160"},
        {"Modify_Date", "2011-07-15"},
        {"UserName", "office1"},
        {"Cup_Code", "8000X"},
        {"RecordDate", "2011-07-15"},
        {"years", "2554"},
        {"FlagDelete", "1"},
        {"ExportFlag", 0},
    };
    for (const auto& [column, v] : expected)
        EXPECT_EQ(gh.value(column).toString(), v.toString()) << column.toStdString();
    // These columns must be Null after a first save. The edit columns belong to a later
    // correction, and a value in them would make a new record look like an edited one.
    for (const char* column : {"17", "27", "37", "47", "FlagEdit", "EditPerson", "EditDate"})
        EXPECT_TRUE(gh.value(QLatin1String(column)).isNull()) << column;

    const QSqlRecord te = onlyRow(QStringLiteral("ToothExamination"));
    // One character for each box, in the order of the chart walk, 16 for the upper jaw and 16 for
    // the lower. Index 0 is tooth 18 with "1", index 2 is tooth 16 with "0" and index 31 is tooth
    // 48 with "5". The string must match what typeNewPupil enters.
    const QString typed = QStringLiteral("1206AAAABBBBB632") + QStringLiteral("40AAAAAAAAAAA045");
    const QList<int> order = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                              38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(te.value(QString::number(order.at(i))).toString(), QString(typed.at(i))) << order.at(i);
    EXPECT_EQ(te.value(QStringLiteral("PID")).toString(), kNew);
    EXPECT_EQ(te.value(QStringLiteral("SchoolClass")).toString(), QStringLiteral("3"));
    EXPECT_EQ(te.value(QStringLiteral("ExamDate")).toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(te.value(QStringLiteral("RecordDate")).toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(te.value(QStringLiteral("UserName")).toString(), QStringLiteral("office1"));
    EXPECT_EQ(te.value(QStringLiteral("Cup_Code")).toString(), QStringLiteral("8000X"));
    EXPECT_EQ(te.value(QStringLiteral("years")).toString(), QStringLiteral("2554"));
    EXPECT_EQ(te.value(QStringLiteral("FlagDelete")).toString(), QStringLiteral("1"));
    // Saving a pupil adds no school to SchoolDetail, even for a typed name. Choosing 16 writes a
    // mark in the general history and no sealing row, so VivirozHistory stays empty too.
    EXPECT_EQ(count(QStringLiteral("SchoolDetail")), 0);
    EXPECT_EQ(count(QStringLiteral("VivirozHistory")), 0);

    // Cleared: the next pupil may be of another school, and finds nothing
    // of this one.
    for (const char* name : {"txtName", "txtAge", "txtParentName", "txtAddress", "txtMoo", "txtSoi", "txtRoad",
                             "txtPermanentFilling", "txtPermanentExtraction", "txtArt", "txtExamName", "txtTambon",
                             "txtZipCode"})
        EXPECT_TRUE(text(name).isEmpty()) << name;
    for (const char* name : {"MaskEdBoxID", "MaskEdBoxTel", "MaskEdBoxVivirozPID", "MaskEdBoxPhoneNumber"})
        EXPECT_TRUE(c<MaskEdBox>(QLatin1String(name))->digits().isEmpty()) << name;
    EXPECT_FALSE(c<QRadioButton>(QStringLiteral("optGender_0"))->isChecked());
    EXPECT_FALSE(c<QRadioButton>(QStringLiteral("optGender_1"))->isChecked());
    EXPECT_TRUE(c<QComboBox>(QStringLiteral("cmbSchool"))->currentText().isEmpty());
    EXPECT_EQ(text("txtClass"), QStringLiteral("1"));
    EXPECT_EQ(c<QDateEdit>(QStringLiteral("DTPickerBirthDate"))->date(), QDate(2005, 7, 1));
    for (int tooth : {17, 27, 37, 47, 18, 28, 38, 48})
        EXPECT_EQ(box(tooth)->text(), QStringLiteral("8")) << tooth;
    // Quadrant times ten plus position gives the 24 boxes from 11 to 46 that must be empty. The
    // remaining eight, positions 7 and 8, are checked for "8" just above.
    for (int q : {1, 2, 3, 4})
        for (int p = 1; p <= 6; ++p)
            EXPECT_TRUE(box(q * 10 + p)->text().isEmpty()) << q * 10 + p;
    for (int molar : {16, 26, 36, 46}) {
        EXPECT_TRUE(w->toothViviroz.at(molar)->isHidden());
        EXPECT_FALSE(w->chkTooth.at(molar)->isChecked());
    }
    // With no current pupil and the save button still shown, the form is ready for a new entry,
    // and a later check cannot be tied to the pupil just saved.
    EXPECT_TRUE(w->currentPid().isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("cmdSave")));
    // The next pupil starts at the ID box.
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
}

// The user fills the whole form for an ID that turns out to be on file. Save must then act as a
// look-up: give the notice, load the stored record over the typed entries and write neither table.
TEST_F(EditDataUpdateTest, SaveOfAPupilOnFileLoadsAndWritesNothing)
{
    storePupil(kKnown, QStringLiteral("3"));
    focus(QStringLiteral("MaskEdBoxID"));
    type(kKnown); // not looked up: the age is filled first
    // Leaving the ID box looks up while the age is empty, so the age is set while the focus is
    // still in that box. Otherwise the record would be loaded before the save is reached.
    c<QLineEdit>(QStringLiteral("txtAge"))->setText(QStringLiteral("9"));
    c<QRadioButton>(QStringLiteral("optGender_0"))->setChecked(true);
    c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("typed"));
    c<QComboBox>(QStringLiteral("cmbSchool"))->setEditText(QStringLiteral("typed school"));
    // All boxes are filled so that the save is not stopped by an empty tooth and gets as far as
    // finding the pupil on file.
    for (const auto& [tooth, b] : w->txtToothNumber)
        b->setText(QStringLiteral("0"));
    QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), kOnFile.arg(dashed(kKnown)));
    EXPECT_EQ(count(QStringLiteral("GeneralHistory")), 1);
    EXPECT_EQ(count(QStringLiteral("ToothExamination")), 1);
    EXPECT_EQ(text("txtName"), QStringLiteral("เด็กหญิงสมศรี มีสุข"));
    EXPECT_EQ(box(16)->text(), QStringLiteral("0"));
    // This is the check that proves the chart was loaded: "0" was typed and "6" is on file. For 16
    // both values are "0", so that line alone would prove nothing.
    EXPECT_EQ(box(26)->text(), QStringLiteral("6"));
    EXPECT_FALSE(shown(QStringLiteral("cmdSave")));
    // A look-up from the ID box copies the ID to the sealant tab, but loading through the save
    // button does not.
    EXPECT_TRUE(c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->digits().isEmpty());
}

// Each case starts from a form that would be accepted, spoils one thing, and expects one message
// and no row in either table. Keeping to one fault at a time ties each message to its own rule.
TEST_F(EditDataUpdateTest, SaveRefusals)
{
    // Sets again the fields that the cases spoil, apart from the extraction count, which the loop
    // clears itself. A new case that changes another field has to undo that change too.
    auto fill = [&] {
        c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(kNew);
        c<QRadioButton>(QStringLiteral("optGender_1"))->setChecked(true);
        c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("name"));
        c<QLineEdit>(QStringLiteral("txtClass"))->setText(QStringLiteral("1"));
        c<QComboBox>(QStringLiteral("cmbSchool"))->setEditText(QStringLiteral("school"));
        c<QDateEdit>(QStringLiteral("DTPickerExamDate"))->setDate(QDate(2011, 7, 1));
        for (const auto& [tooth, b] : w->txtToothNumber)
            b->setText(QStringLiteral("0"));
    };
    const QString info = QStringLiteral("Information");
    struct Case {
        std::function<void()> spoil;
        QString message;
        QString title;
        int icon;
    };
    const QList<Case> cases = {
        {[&] { c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->clearDigits(); },
         QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     "), info, Msg::Critical},
        {[&] { c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(kNew.left(12)); },
         QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     "), info, Msg::Critical},
        {[&] { c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(wrongCheckDigit(kNew)); },
         QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "), info, Msg::Critical},
        {[&] {
             // In an exclusive group the checked radio button cannot be unchecked by itself, so
             // the group is opened for a moment. It is closed again so that the next fill() works
             // as it does for the user.
             auto* g = c<QRadioButton>(QStringLiteral("optGender_1"));
             g->group()->setExclusive(false);
             g->setChecked(false);
             g->group()->setExclusive(true);
         },
         QStringLiteral("กรุณาเลือกเพศนักเรียนก่อนบันทึกข้อมูล     "), info, Msg::Critical},
        {[&] { c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("  ")); },
         QStringLiteral("กรุณากรอกชื่อนักเรียนก่อนบันทึกข้อมูล     "), info, Msg::Critical},
        {[&] { c<QLineEdit>(QStringLiteral("txtClass"))->setText(QStringLiteral(" ")); },
         QStringLiteral("กรุณากรอกชั้นเรียนก่อนบันทึกข้อมูล     "), info, Msg::Critical},
        {[&] { c<QComboBox>(QStringLiteral("cmbSchool"))->setEditText(QString()); },
         QStringLiteral("กรุณากรอกชื่อโรงเรียนก่อนบันทึกข้อมูล     "), info, Msg::Critical},
        {[&] { c<QDateEdit>(QStringLiteral("DTPickerExamDate"))->setDate(QDate(2005, 5, 31)); },
         QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2548 ไม่สามารถเบิกได้     "), kWarning, Msg::Critical},
        {[&] {
             // Two boxes are emptied and the message names 12, which comes before 25 in the chart
             // order. One message is given for the first gap, not one for each.
             box(12)->clear();
             box(25)->clear();
         },
         QStringLiteral("กรุณากรอกข้อมูลการตรวจฟันซี่ #12 ให้ครบถ้วน          "), kWarning, Msg::Information},
        // Counts that are not numbers are refused, both with the filling message.
        {[&] { c<QLineEdit>(QStringLiteral("txtPermanentExtraction"))->setText(QStringLiteral("x")); },
         QStringLiteral("โปรดตรวจสอบจำนวนซี่ฟันที่ต้องอุด เนื่องจากมีจำนวนเกินกว่าจำนวนฟันแท้ในปาก    "), kWarning, Msg::Critical},
    };
    for (const Case& k : cases) {
        fill();
        k.spoil();
        boxes().clear();
        QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
        ASSERT_EQ(boxes().calls().size(), 1) << k.message.toStdString();
        EXPECT_EQ(boxes().last(), k.message);
        EXPECT_EQ(boxes().calls().last().title, k.title);
        EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | k.icon);
        EXPECT_EQ(count(QStringLiteral("GeneralHistory")), 0);
        EXPECT_EQ(count(QStringLiteral("ToothExamination")), 0);
        // fill() does not touch this count, so the "x" would stay in the form and make the
        // accepted save below fail.
        c<QLineEdit>(QStringLiteral("txtPermanentExtraction"))->clear();
    }
    // The birth date is not checked here, nor the third molars.
    fill();
    // One day after the examination date of 1 July 2011 that fill() sets, and the save still takes
    // it.
    c<QDateEdit>(QStringLiteral("DTPickerBirthDate"))->setDate(QDate(2011, 7, 2));
    box(18)->clear();
    boxes().clear();
    QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      "));
    EXPECT_EQ(value(QStringLiteral("SELECT [18] FROM ToothExamination")).toString(), QString());
    // An empty third molar is stored as an empty string and not as Null. The comparison above
    // cannot tell the two apart, since Null also converts to an empty string.
    EXPECT_FALSE(value(QStringLiteral("SELECT [18] FROM ToothExamination")).isNull());
}

// The history and the chart are stored together or not at all. The chart insert is made to fail,
// and afterwards no general history may remain, because a history without its chart would count as
// a pupil on file at the next look-up.
TEST_F(EditDataUpdateTest, AFailedSaveStoresNothingAndKeepsTheEntries)
{
    // The SQLite trigger aborts any insert into ToothExamination, so the failure comes from the
    // database in the middle of the save and not from one of the form's own checks.
    sql(QStringLiteral("CREATE TRIGGER refuseChart BEFORE INSERT ON ToothExamination BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(kNew);
    c<QRadioButton>(QStringLiteral("optGender_1"))->setChecked(true);
    c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("name"));
    c<QComboBox>(QStringLiteral("cmbSchool"))->setEditText(QStringLiteral("school"));
    for (const auto& [tooth, b] : w->txtToothNumber)
        b->setText(QStringLiteral("0"));
    QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ")));
    EXPECT_EQ(count(QStringLiteral("GeneralHistory")), 0);
    // The form is cleared only after a successful save. Here the name, the ID and the chart stay,
    // so the user can try again without typing them anew.
    EXPECT_EQ(text("txtName"), QStringLiteral("name"));
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), dashed(kNew));
    EXPECT_EQ(box(16)->text(), QStringLiteral("0"));
}

// Quotes are values like any other; a grade outside 1, 3 and 6 is refused,
// as the import refuses its line.
TEST_F(EditDataUpdateTest, QuotesAreStoredAsTypedAndAQuoteForAGradeIsRefused)
{
    // A quote pasted into the text of an SQL statement would end the string early. The name and
    // the school each hold one and must come back from the table unchanged.
    c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(kNew);
    c<QRadioButton>(QStringLiteral("optGender_0"))->setChecked(true);
    c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("O'Neil"));
    c<QLineEdit>(QStringLiteral("txtClass"))->setText(QStringLiteral("'"));
    c<QComboBox>(QStringLiteral("cmbSchool"))->setEditText(QStringLiteral("St. Mary's"));
    for (const auto& [tooth, b] : w->txtToothNumber)
        b->setText(QStringLiteral("0"));
    QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_EQ(boxes().last(), ExaminationCheck::gradeWarning());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory")).toInt(), 0);

    // Only the grade is corrected before the second save. That it succeeds shows that the refusal
    // left the other entries in the form.
    c<QLineEdit>(QStringLiteral("txtClass"))->setText(QStringLiteral("3"));
    QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      "));
    EXPECT_EQ(value(QStringLiteral("SELECT PatientName FROM GeneralHistory")).toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(value(QStringLiteral("SELECT SchoolClass FROM ToothExamination")).toString(), QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("SELECT School FROM GeneralHistory")).toString(), QStringLiteral("St. Mary's"));
}

TEST_F(EditDataUpdateTest, AChartOfTheGradeOnFileStaysAndTheUserIsToldSo)
{
    // No live general history, but a chart of grade 1, or one without a
    // grade (imported): the history is added, the chart stays, and the
    // message says the typed chart was not stored. A chart of another
    // grade only: a second one is added.
    const QString kept = validPid(QStringLiteral("110170012399"));
    // Three pupils without a general history, so the save treats each as new, but each with an old
    // chart: of the same grade 1, without a grade, and of grade 3. The "9" in tooth 16 marks the
    // old chart, since the form saves "0".
    sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, [16]) VALUES (?, '1', '9')"), {kNew});
    sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, [16]) VALUES (?, NULL, '9')"), {kept});
    sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, [16]) VALUES (?, '3', '9')"), {kOther});
    const QString keptNotice =
        QStringLiteral("บันทึกประวัติทั่วไปเรียบร้อยแล้ว แต่ข้อมูลการตรวจฟันของนักเรียนรายนี้มีอยู่แล้วในฐานข้อมูล "
                       "ระบบจึงคงข้อมูลการตรวจฟันเดิมไว้ ไม่ได้บันทึกข้อมูลการตรวจฟันที่กรอกครั้งนี้\r\n"
                       "หากต้องการแก้ไขข้อมูลการตรวจฟัน ให้เรียกข้อมูลนักเรียนรายนี้ แล้วกดปุ่มบันทึกการแก้ไข      ");
    const std::pair<QString, QString> cases[] = {
        {kNew, keptNotice}, {kept, keptNotice}, {kOther, QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      ")}};
    // The form is cleared by each successful save, so all the fields are filled again for the next
    // pupil.
    for (const auto& [pid, message] : cases) {
        boxes().clear();
        c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(pid);
        c<QRadioButton>(QStringLiteral("optGender_0"))->setChecked(true);
        c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("name"));
        c<QLineEdit>(QStringLiteral("txtClass"))->setText(QStringLiteral("1"));
        c<QComboBox>(QStringLiteral("cmbSchool"))->setEditText(QStringLiteral("school"));
        for (const auto& [tooth, b] : w->txtToothNumber)
            b->setText(QStringLiteral("0"));
        QTest::mouseClick(c<QPushButton>(QStringLiteral("cmdSave")), Qt::LeftButton);
        // Comparing the whole list checks the text and the number of messages at once: the notice
        // about the kept chart replaces the usual success message and does not come in addition to
        // it.
        EXPECT_EQ(boxes().prompts(), QStringList{message}) << pid.toStdString();
    }
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM GeneralHistory")).toInt(), 3);
    // group_concat joins the codes of all the pupil's charts. "9" alone means one chart, the old
    // one, unchanged; a second chart would give two values with a comma, and an overwritten one
    // would give "0".
    for (const QString& pid : {kNew, kept})
        EXPECT_EQ(value(QStringLiteral("SELECT group_concat([16]) FROM ToothExamination WHERE PID = ?"), {pid}).toString(),
                  QStringLiteral("9"));
    // The old chart of grade 3 and the new one of grade 1 stand side by side, so a pupil can have
    // one chart for each grade.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ToothExamination WHERE PID = ?"), {kOther}).toInt(), 2);
}

// The turn button opens the chart tab with the focus at 18, where the Enter walk begins. Exit
// closes the window without a question even though a count has been typed, and that entry is lost.
TEST_F(EditDataUpdateTest, TurnAndExit)
{
    c<QPushButton>(QStringLiteral("cmdTurn"))->click();
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 1);
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
    c<QLineEdit>(QStringLiteral("txtPermanentFilling"))->setText(QStringLiteral("2"));
    c<QPushButton>(QStringLiteral("cmdExit"))->click();
    EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(boxes().calls().isEmpty());
}

// A plain TEST without the window, since the rule is a function of the tooth number and the code
// alone. It fixes the edges of the ranges: 35 is trimmed but 45 is not, so the lower right side
// ends one tooth earlier than the others.
TEST(EditDataUpdateRecordsRules, ChartBoxesTrimmedWherePrimaryTeethStand)
{
    // Trimmed: 11-15, 21-25, 31-35, 41-44; the rest go in as typed.
    for (int tooth : {11, 15, 21, 25, 31, 35, 41, 44})
        EXPECT_EQ(EditDataUpdateRecords::storedToothCode(tooth, QStringLiteral(" ")), QString()) << tooth;
    for (int tooth : {16, 17, 18, 26, 36, 45, 46, 47, 48})
        EXPECT_EQ(EditDataUpdateRecords::storedToothCode(tooth, QStringLiteral(" ")), QStringLiteral(" ")) << tooth;
}

} // namespace
