// The window with a child on record: loading, the grade-3 re-examination,
// the first-molar rules and the clearing between children.
#include "FrmVivirozFixture.h"

#include "viviroz/SealantTab.h"
#include "viviroz/TreatmentPlanTab.h"
#include "viviroz/ServicesTab.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// Follows one lookup from the stored rows to the controls: the fixture's insert statements hold
// the values, and the checks name the controls that show them. The rows are stored before Enter is
// pressed in the ID box, since that key starts the lookup.
TEST_F(FrmVivirozTest, LoadsAStoredChildIntoTheControls)
{
    storeKnownChild();
    findChild(kKnownChild);

    ASSERT_EQ(boxes().calls().size(), 1);
    const Msg::Call notice = boxes().calls().first();
    EXPECT_EQ(notice.prompt,
              QStringLiteral("มีข้อมูลการตรวจฟันของนักเรียน หมายเลขบัตรประชาชน = ") + dashed(kKnownChild)
                  + QStringLiteral(" เรียบร้อยแล้ว\r\n        ระบบจะแสดงข้อมูลเดิมให้ทราบ.........    \r\n \r\n"
                                   "กรณีประวัติเดิมเป็นข้อมูลในขณะที่เด็กอยู่ชั้น ป.1 และต้องการบันทึกข้อมูลผลการตรวจในชั้น ป.3               \r\n"
                                   "                    ให้กดปุ่ม 'ปรับเป็นประถม 3' ที่มุมบนด้านขวามือ "));
    EXPECT_EQ(notice.title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(notice.flags, Msg::OKOnly | Msg::Information);

    EXPECT_EQ(text("txtName"), QStringLiteral("เด็กหญิงสมศรี มีสุข"));
    // The age is the stored one and not worked out from the clock: born on 4 March 2002, the child
    // would be 9 on the fixed date.
    EXPECT_EQ(text("txtAge"), QStringLiteral("7"));
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optGender_1"))->isChecked());
    EXPECT_EQ(c<ComboTypeAhead>(QStringLiteral("cmbSchool"))->currentText(), QStringLiteral("โรงเรียนบ้านนา"));
    EXPECT_EQ(c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"))->date(), QDate(2009, 6, 10));
    EXPECT_EQ(c<BuddhistDateEdit>(QStringLiteral("DTPickerBirthDate"))->date(), QDate(2002, 3, 4));
    EXPECT_EQ(text("txtParentName"), QStringLiteral("นายสมหมาย มีสุข"));
    EXPECT_EQ(text("txtClass"), QStringLiteral("1"));
    // The row holds bare digits: 812345678 is shown as 8-1234-5678.
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxPhoneNumber"))->maskText(), QStringLiteral("8-1234-5678"));
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxTel"))->maskText(), QStringLiteral("0-7512-3456"));
    EXPECT_TRUE(c<QCheckBox>(QStringLiteral("chkScaling"))->isChecked());
    EXPECT_EQ(text("txtPermanentFilling"), QStringLiteral("3"));
    EXPECT_EQ(text("txtPermanentExtraction"), QStringLiteral("1"));
    EXPECT_EQ(text("txtExamName"), QStringLiteral("สุดา"));
    EXPECT_EQ(text("txtExamLname"), QStringLiteral("ใจงาม"));
    EXPECT_EQ(text("txtArt"), QStringLiteral("12345"));
    EXPECT_EQ(text("txtAddress"), QStringLiteral("9/1"));
    EXPECT_EQ(text("txtMoo"), QStringLiteral("4"));
    EXPECT_EQ(text("txtTambon"), QStringLiteral("ท่าศาลา"));
    EXPECT_EQ(text("txtZipCode"), QStringLiteral("80160"));
    // Missing in the row: left as the window had it.
    EXPECT_EQ(text("txtProvince"), QStringLiteral("นครศรีธรรมราช"));

    // Marks: 16 stored "2" and sealed, 36 to be sealed.
    for (const auto& [molar, shown] : std::map<int, bool>{{16, true}, {26, false}, {36, true}, {46, false}, {17, false}})
        EXPECT_EQ(!c(QStringLiteral("toothViviroz_%1").arg(molar))->isHidden(), shown) << molar;
    // isHidden reads a control's own hidden flag, so these checks hold whichever tab is in front.
    // Mark "2" on 16 shows toothCheck and cmdRepair but no chkToothPass; mark "1" on 36 shows
    // chkToothPass; "0" on 26 does not.
    EXPECT_FALSE(c(QStringLiteral("toothCheck_16"))->isHidden());
    EXPECT_FALSE(c(QStringLiteral("cmdRepair_16"))->isHidden());
    EXPECT_TRUE(c(QStringLiteral("chkToothPass_16"))->isHidden());
    EXPECT_FALSE(c(QStringLiteral("chkToothPass_36"))->isHidden());
    EXPECT_TRUE(c(QStringLiteral("chkToothPass_26"))->isHidden());
    EXPECT_TRUE(c(QStringLiteral("fraVivirozChecking7"))->isHidden());

    // The whole chart of the grade, third molars included.
    const std::map<int, const char*> chart = {{18, "1"}, {17, "8"}, {16, "5"}, {11, "E"}, {26, "0"},
                                              {28, "2"}, {36, "0"}, {38, "3"}, {46, "6"}, {48, "4"}};
    for (const auto& [tooth, code] : chart)
        EXPECT_EQ(box(tooth)->text(), QLatin1String(code)) << tooth;
    // The state keeps the first molars' codes as they were loaded, apart from the boxes, so that
    // later typing can be compared with them.
    EXPECT_EQ(w->state().loadedTooth(16), QStringLiteral("5"));
    EXPECT_EQ(w->state().loadedTooth(46), QStringLiteral("6"));
    EXPECT_TRUE(c<QCheckBox>(QStringLiteral("chkTopicalFluoride"))->isChecked());
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkOHI1"))->isChecked());
    EXPECT_TRUE(c<QCheckBox>(QStringLiteral("chkOHI2"))->isChecked());

    EXPECT_EQ(w->state().CurrentPID, kKnownChild);
    // A loaded child can't be saved as a new one: Save gives way to the grade-3 switch until that
    // is pressed.
    EXPECT_TRUE(c(QStringLiteral("cmdSave"))->isHidden());
    EXPECT_FALSE(c(QStringLiteral("cmdChange"))->isHidden());
    EXPECT_EQ(focusName(), QStringLiteral("txtAge"));
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->maskText(), dashed(kKnownChild));
    EXPECT_EQ(c<QLabel>(QStringLiteral("lblPatientName"))->text(), QStringLiteral("ชื่อผู้ป่วย = เด็กหญิงสมศรี มีสุข"));
    // Leaving the ID box with the age filled looks nothing up again.
    focus(QStringLiteral("MaskEdBoxID"));
    tab();
    EXPECT_EQ(boxes().calls().size(), 1);
}

// Follows the re-examination from the lookup through the switch and the typing to the save.
// GeneralHistory keeps its one row, updated in part, while ToothExamination gains a second row
// beside that of grade 1.
TEST_F(FrmVivirozTest, KnownChildIsReexaminedInGradeThree)
{
    storeKnownChild();
    findChild(kKnownChild);
    // Drops the lookup's notice, so the checks further down count just the messages that come
    // after this point.
    boxes().clear();

    QTest::mouseClick(c(QStringLiteral("cmdChange")), Qt::LeftButton);
    EXPECT_EQ(text("txtClass"), QStringLiteral("3"));
    EXPECT_EQ(w->state().ReexamMode, QStringLiteral("P3"));
    EXPECT_FALSE(c(QStringLiteral("fraBlock"))->isHidden());
    EXPECT_FALSE(c(QStringLiteral("cmdSave"))->isHidden());
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), dashed(kKnownChild));
    // The switch empties 16 for a new finding but leaves the codes of 17 and 18 standing.
    EXPECT_EQ(box(16)->text(), QString());
    EXPECT_EQ(box(17)->text(), QStringLiteral("8"));
    EXPECT_EQ(box(18)->text(), QStringLiteral("1"));
    EXPECT_EQ(focusName(), QStringLiteral("txtAge"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    type(QStringLiteral("9"));
    focus(QStringLiteral("txtToothNumber_16"));
    // Read from 16, six codes fill one upper quarter and six the other, four ">" pass over molars
    // that keep their codes, and the 6 falls on 36. The 1 falls on 15, as the stored row shows
    // below.
    typeChart(QStringLiteral("010000" "000000>>" ">>600000" "000000"));
    // 16 was sealed in grade 1: the new chart records what is seen now,
    // without a word; the grade-1 chart the sealing stands on is not touched.
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(box(16)->text(), QStringLiteral("0"));
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    ASSERT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      ")});

    // onlyRow fails if the save added a second row instead of updating the first.
    const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"));
    EXPECT_EQ(gh.value("SchoolClass").toString(), QStringLiteral("3"));
    EXPECT_EQ(gh.value("ExamDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(gh.value("RecordDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(gh.value("ExportFlag").toInt(), 0);
    EXPECT_EQ(gh.value("UserName").toString(), QStringLiteral("nurse1"));
    EXPECT_EQ(gh.value("PatientAge").toInt(), 9);
    // Scaling was 1 and filling 3 at the first examination; nothing was entered for this one, so
    // neither is carried over.
    EXPECT_EQ(gh.value("Scaling").toInt(), 0);
    EXPECT_EQ(gh.value("Filling").toInt(), 0);
    // The Buddhist year is 543 ahead: 2011 + 543 = 2554.
    EXPECT_EQ(gh.value("years").toString(), QStringLiteral("2554"));
    // Kept from the first examination.
    EXPECT_EQ(gh.value("PatientName").toString(), QStringLiteral("เด็กหญิงสมศรี มีสุข"));
    EXPECT_EQ(gh.value("School").toString(), QStringLiteral("โรงเรียนบ้านนา"));
    // The marks in GeneralHistory are separate from the chart codes: 16 stays "2" and 36 stays
    // "1", although the new chart records 0 and 6.
    EXPECT_EQ(gh.value("16").toString(), QStringLiteral("2"));
    EXPECT_EQ(gh.value("36").toString(), QStringLiteral("1"));
    EXPECT_EQ(gh.value("P_Address").toString(), QStringLiteral("9/1"));
    EXPECT_EQ(gh.value("Cup_Code").toString(), QStringLiteral("10701"));

    const auto exams = Db::rows(mainDb(), QStringLiteral("SELECT * FROM ToothExamination ORDER BY rowid"));
    ASSERT_EQ(exams.size(), 2);
    EXPECT_EQ(exams[0].value("SchoolClass").toString(), QStringLiteral("1"));
    EXPECT_EQ(exams[0].value("16").toString(), QStringLiteral("5"));
    const QSqlRecord te = exams[1];
    EXPECT_EQ(te.value("PID").toString(), kKnownChild);
    EXPECT_EQ(te.value("SchoolClass").toString(), QStringLiteral("3"));
    EXPECT_EQ(te.value("ExamDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(te.value("16").toString(), QStringLiteral("0"));
    EXPECT_EQ(te.value("15").toString(), QStringLiteral("1"));
    EXPECT_EQ(te.value("26").toString(), QStringLiteral("0"));
    EXPECT_EQ(te.value("36").toString(), QStringLiteral("6"));
    // Codes left standing at the switch are written to the new row too, though they were not typed
    // again.
    EXPECT_EQ(te.value("18").toString(), QStringLiteral("1"));
    EXPECT_EQ(te.value("48").toString(), QStringLiteral("4"));
    EXPECT_EQ(te.value("17").toString(), QStringLiteral("8"));
    EXPECT_EQ(te.value("UserName").toString(), QStringLiteral("nurse1"));
    EXPECT_EQ(te.value("Cup_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(te.value("years").toString(), QStringLiteral("2554"));
    // Unlike scaling and filling, these two ticks stay on from the loaded chart and are stored
    // again.
    EXPECT_EQ(te.value("TopicalFluoride").toInt(), 1);
    EXPECT_EQ(te.value("CleanTooth").toInt(), 1);

    // The save ends the mode that the switch began, and the notice and the switch button go with
    // it.
    EXPECT_TRUE(w->state().ReexamMode.isEmpty());
    EXPECT_TRUE(c(QStringLiteral("fraBlock"))->isHidden());
    EXPECT_TRUE(c(QStringLiteral("cmdChange"))->isHidden());
}

// The child is stored as already examined in grade 3, so switching and saving meets an existing
// chart of the same grade. The refusal has to leave both tables as they were.
TEST_F(FrmVivirozTest, SecondExaminationOfAGradeIsRefusedAndWritesNothing)
{
    storeKnownChild(QStringLiteral("3"));
    findChild(kKnownChild);
    QTest::mouseClick(c(QStringLiteral("cmdChange")), Qt::LeftButton);
    focus(QStringLiteral("txtToothNumber_16"));
    typeChart(QStringLiteral("000000" "000000>>" ">>000000" "000000"));
    boxes().clear();
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);

    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(
        QStringLiteral("มีข้อมูลการตรวจฟันของนักเรียนรายนี้ในชั้นประถมศึกษาปีที่ 3 บันทึกไว้แล้ว")));
    // The flag still at 1 and the date of 2009 show that GeneralHistory was not half updated
    // before the refusal.
    EXPECT_EQ(value(QStringLiteral("SELECT ExportFlag FROM GeneralHistory")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT ExamDate FROM GeneralHistory")).toString(), QStringLiteral("2009-06-10"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ToothExamination")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT [16] FROM ToothExamination")).toString(), QStringLiteral("5"));
    // Nothing typed is lost.
    EXPECT_EQ(box(15)->text(), QStringLiteral("0"));
    // The mode stays on, so the nurse can go on from the chart as typed.
    EXPECT_EQ(w->state().ReexamMode, QStringLiteral("P3"));
}

// The switch belongs to the child that was loaded. With another ID in the box, Save is refused and
// the ID put back; pressing Save again then stores the examination under the right child.
TEST_F(FrmVivirozTest, ReexaminationIsStoredOnlyForTheSwitchedChild)
{
    storeKnownChild();
    findChild(kKnownChild);
    QTest::mouseClick(c(QStringLiteral("cmdChange")), Qt::LeftButton);
    // Fills just the empty boxes, so that codes kept by the switch stay and a missing code can't
    // be the cause of the refusal.
    for (int tooth : ToothChart::requiredOrder())
        if (box(tooth)->text().isEmpty())
            box(tooth)->setText(QStringLiteral("0"));

    // Another ID typed over the switched child: refused, the child's ID back.
    w->selectTab(1);
    // Set directly and without Enter, so the box and the loaded child disagree when Save is
    // pressed. Starting from tab 1 lets the return to tab 0 be seen.
    c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(kNewChild);
    boxes().clear();
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ขออภัยในความไม่สะดวก!!     ")));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory WHERE PID = ?"), {kNewChild}).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ToothExamination")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT SchoolClass FROM GeneralHistory")).toString(), QStringLiteral("1"));
    // This restored ID is what lets the second Save go through without more typing.
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), dashed(kKnownChild));
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);

    // With its own ID the re-examination is stored.
    boxes().clear();
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      ")});
    EXPECT_EQ(value(QStringLiteral("SELECT SchoolClass FROM GeneralHistory")).toString(), QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ToothExamination WHERE PID = ?"), {kKnownChild}).toInt(), 2);

    // The next child, typed afresh, is a new record as ever.
    EXPECT_TRUE(w->state().CurrentPID.isEmpty());
}

// Takes three cases in turn: a sealed molar whose code is fixed, a marked molar whose mark depends
// on its code, and a window with no child loaded.
TEST_F(FrmVivirozTest, FirstMolarRulesForALoadedChild)
{
    storeKnownChild();
    findChild(kKnownChild);
    boxes().clear();

    // 16 is sealed: passed through, or typed over with its own code, it
    // says nothing; only a change is put back, with advice that deletes nothing.
    focus(QStringLiteral("txtToothNumber_16"));
    enter();
    focus(QStringLiteral("txtToothNumber_16"));
    type(QStringLiteral("5"));
    EXPECT_TRUE(boxes().calls().isEmpty());
    focus(QStringLiteral("txtToothNumber_16"));
    // The loaded code is 5, so 1 is a change: one message comes and the box goes back to 5.
    type(QStringLiteral("1"));
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("ฟันซี่ #16 ได้ทำการเคลือบหลุมร่องฟันเรียบร้อยแล้ว ไม่สามารถเปลี่ยนรหัสการวินิจฉัยได้        \r\n"
                                             "ระบบได้คืนรหัสเดิมให้แล้ว ข้อมูลที่บันทึกไว้ไม่มีการเปลี่ยนแปลง\r\n"
                                             "หากเป็นการตรวจฟันครั้งใหม่ในชั้น ป.3 ให้กดปุ่ม 'ปรับเป็นประถม 3' ก่อนกรอกผลการตรวจ"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(box(16)->text(), QStringLiteral("5"));

    // 36 was loaded as "0" and is marked: "6" keeps the mark, "1" cancels it.
    boxes().clear();
    focus(QStringLiteral("txtToothNumber_36"));
    // Emptying the box on the way from 0 to 6 must not cancel the mark; the checks after the 6
    // find it still there and no message shown.
    QTest::keyClick(box(36), Qt::Key_Backspace);
    type(QStringLiteral("6"));
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_FALSE(c(QStringLiteral("toothViviroz_36"))->isHidden());
    focus(QStringLiteral("txtToothNumber_36"));
    QTest::keyClick(box(36), Qt::Key_Backspace);
    // From 6 to 1 the code leaves the pair 0 and 6 that the message names, so the mark goes.
    type(QStringLiteral("1"));
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("หากมีการเปลี่ยนรหัสจาก 0 หรือ 6 เป็นรหัสอื่น      \r\n"
                                             "ระบบจะยกเลิกการเลือกซี่ฟันที่ต้องการเคลือบหลุมร่องฟันให้โดยอัตโนมัติ       "));
    EXPECT_TRUE(c(QStringLiteral("toothViviroz_36"))->isHidden());

    // A child typed afresh is not looked up.
    QTest::mouseClick(c(QStringLiteral("cmdNext")), Qt::LeftButton);
    boxes().clear();
    // The state still holds the loaded 5 for 16 after cmdNext, so this shows that the kept code
    // alone does not bring the message back once no child is loaded.
    focus(QStringLiteral("txtToothNumber_16"));
    type(QStringLiteral("1"));
    EXPECT_TRUE(boxes().calls().isEmpty());
}

// cmdNext clears what belongs to the child, down to the ticks on the plan and services tabs,
// although another tab is in front. The examiner and the subdistrict stay for the next child as
// well, while the rest of the address goes.
TEST_F(FrmVivirozTest, CancelClearsTheChildButKeepsTheSchoolAndTheThirdMolars)
{
    storeKnownChild();
    findChild(kKnownChild);
    w->planTab()->chkFilling.at(16)->setChecked(true);
    // Filling and extraction exclude each other on one tooth: ticking extraction takes the filling
    // tick off.
    w->planTab()->chkExtraction.at(16)->setChecked(true);
    EXPECT_FALSE(w->planTab()->chkFilling.at(16)->isChecked());
    w->servicesTab()->chkPulp.at(550)->setChecked(true);
    w->selectTab(1);

    QTest::mouseClick(c(QStringLiteral("cmdNext")), Qt::LeftButton);
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
    // An empty CurrentPID stands for no child loaded, the state from which a new record is typed.
    EXPECT_TRUE(w->state().CurrentPID.isEmpty());
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), QStringLiteral(" -    -     -  - "));
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->maskText(), QStringLiteral(" -    -     -  - "));
    EXPECT_EQ(text("txtName"), QString());
    EXPECT_EQ(text("txtClass"), QStringLiteral("1"));
    EXPECT_FALSE(c<QRadioButton>(QStringLiteral("optGender_1"))->isChecked());
    EXPECT_EQ(c<ComboTypeAhead>(QStringLiteral("cmbSchool"))->currentText(), QStringLiteral("โรงเรียนบ้านนา"));
    EXPECT_EQ(text("txtExamName"), QStringLiteral("สุดา"));
    EXPECT_EQ(text("txtTambon"), QStringLiteral("ท่าศาลา"));
    EXPECT_EQ(text("txtAddress"), QString());
    EXPECT_EQ(box(16)->text(), QString());
    EXPECT_EQ(box(18)->text(), QStringLiteral("1"));
    EXPECT_TRUE(c(QStringLiteral("toothCheck_16"))->isHidden());
    EXPECT_TRUE(c(QStringLiteral("cmdRepair_16"))->isHidden());
    EXPECT_FALSE(c(QStringLiteral("cmdSave"))->isHidden());
    EXPECT_FALSE(w->servicesTab()->chkPulp.at(550)->isChecked());
    EXPECT_FALSE(w->planTab()->chkExtraction.at(16)->isChecked());
    // The first molars' loaded codes stay until another examination loads.
    EXPECT_EQ(w->state().loadedTooth(16), QStringLiteral("5"));
}

TEST_F(FrmVivirozTest, NewSealantChoiceAndOralHygieneBoxes)
{
    storeKnownChild();
    findChild(kKnownChild);
    // Both boxes are disabled by hand first, so that the one coming back on can be put down to
    // chkNewViviroz.
    for (int molar : {16, 26})
        c(QStringLiteral("chkTooth_%1").arg(molar))->setEnabled(false);
    c<QCheckBox>(QStringLiteral("chkNewViviroz"))->setChecked(true);
    // isEnabledTo counts the frames between the box and the window but leaves out the window's own
    // state.
    EXPECT_TRUE(c(QStringLiteral("chkTooth_26"))->isEnabledTo(w));
    EXPECT_FALSE(c(QStringLiteral("chkTooth_16"))->isEnabledTo(w)); // shown as sealed

    auto* ohi = c<QCheckBox>(QStringLiteral("chkOHI"));
    ohi->setChecked(true);
    EXPECT_TRUE(c(QStringLiteral("chkOHI1"))->isEnabledTo(w));
    // The loaded CleanTooth of 1 had ticked chkOHI2. Turning chkOHI on leaves that tick; turning
    // it off clears it and disables chkOHI1.
    EXPECT_TRUE(c<QCheckBox>(QStringLiteral("chkOHI2"))->isChecked());
    ohi->setChecked(false);
    EXPECT_FALSE(c(QStringLiteral("chkOHI1"))->isEnabledTo(w));
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkOHI2"))->isChecked());

    // Marking a molar: an empty code is refused with a message.
    boxes().clear();
    c<QCheckBox>(QStringLiteral("chkTooth_47"))->setChecked(true);
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkTooth_47"))->isChecked()); // coded "8"
    box(27)->clear();
    c<QCheckBox>(QStringLiteral("chkTooth_27"))->setChecked(true);
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkTooth_27"))->isChecked());
    // Two ticks were refused but one message came: 47, coded 8, was taken off without a word, and
    // the emptied 27 gave the message.
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("ไม่สามารถเคลือบหลุมร่องฟันได้ เนื่องจากผลการวินิจฉัยไม่เหมาะสมจะทำการเคลือบหลุมร่องฟัน      ")});
}

// The plan and services tabs have ID boxes of their own. A child without a record is sent to the
// first tab with the ID filled in; a stored one is loaded for the whole window from where the ID
// was typed.
TEST_F(FrmVivirozTest, PlanAndServicesIdBoxesHandTheChildToTheWindow)
{
    storeKnownChild();
    // The services tab shows its hint only for a child with a plan.
    sql(QStringLiteral("INSERT INTO Filling_History (PID, Scaling) VALUES (?, '1')"), {kKnownChild});
    auto* tabs = c<QTabWidget>(QStringLiteral("SSTabViviroz"));
    tabs->setCurrentIndex(3);
    // Opening the tab puts the focus in its ID box, and the typing that follows relies on that.
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxPIDD"));
    type(kNewChild);
    enter();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณาบันทึกประวัติทั่วไปและประวัติการตรวจสุขภาพฟันก่อน "));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information | Msg::Critical);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), dashed(kNewChild));

    boxes().clear();
    tabs->setCurrentIndex(4);
    EXPECT_EQ(focusName(), QStringLiteral("S_MaskEdBoxPID"));
    type(kKnownChild);
    enter();
    EXPECT_EQ(w->state().ServicePID, kKnownChild);
    // Both IDs have to name the same child, so that services are entered for the one whose general
    // data is shown.
    EXPECT_EQ(w->state().CurrentPID, kKnownChild);
    EXPECT_EQ(text("txtName"), QStringLiteral("เด็กหญิงสมศรี มีสุข"));
    EXPECT_FALSE(c(QStringLiteral("txtHint"))->isHidden());
}

// A child with gaps in its row (as imported rows may have), looked up
// straight after a fully recorded child, must show and store nothing of
// the child before; the same child looked up again keeps what is shown.
TEST_F(FrmVivirozTest, ChildLoadedAfterAnotherShowsAndStoresNothingOfIt)
{
    // The order matters: the full child is loaded first and the one with gaps after it, so
    // anything left behind would show in the gaps.
    storeKnownChild();
    const QString gappy = kNewChild;
    // Left out are the grade, both dates, gender, phones, address, parent and treatment counts.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, PatientAge, School, Exam_Fname, Exam_Lname, Dent_ID, "
                       "[16], [26], [36], [46], [17], [27], [37], [47], years) VALUES (?, 'เด็กชายสมชาย ใจดี', 8, "
                       "'โรงเรียนบ้านนา', 'สุดา', 'ใจงาม', '12345', '0', '0', '0', '0', '0', '0', '0', '0', '2554')"),
        {gappy});
    // Left out are the third molars, Food and CleanTooth. The chart code 1 for 16 differs from its
    // mark 0 in GeneralHistory, so confusing the two would show.
    sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, [17], [16], [15], [14], [13], [12], [11], [21], [22], "
                       "[23], [24], [25], [26], [27], [31], [32], [33], [34], [35], [36], [37], [41], [42], [43], [44], "
                       "[45], [46], [47], TopicalFluoride, years) VALUES (?, '1', '8', '1', '0', '0', '0', '0', '0', '0', "
                       "'0', '0', '0', '0', '1', '8', '0', '0', '0', '0', '0', '1', '8', '0', '0', '0', '0', '0', '1', "
                       "'8', 0, '2554')"),
        {gappy});

    findChild(kKnownChild);
    // Makes sure the first child's sealing is on show, or its absence later would prove nothing.
    ASSERT_FALSE(c(QStringLiteral("cmdRepair_16"))->isHidden());
    c(QStringLiteral("MaskEdBoxID"))->setFocus(Qt::MouseFocusReason);
    // The box still holds the first ID, so it is emptied and masked afresh before the second is
    // typed.
    c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->clear();
    c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMask(MaskEdBox::citizenIdMask());
    findChild(gappy);

    ASSERT_EQ(w->state().CurrentPID, gappy);
    EXPECT_EQ(text("txtName"), QStringLiteral("เด็กชายสมชาย ใจดี"));
    // Missing dates become the fixed date, not the first child's dates of 2009 and 2002.
    EXPECT_EQ(c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"))->date(), QDate(2011, 7, 15));
    EXPECT_EQ(c<BuddhistDateEdit>(QStringLiteral("DTPickerBirthDate"))->date(), QDate(2011, 7, 15));
    EXPECT_EQ(text("txtClass"), QStringLiteral("1"));
    EXPECT_FALSE(c<QRadioButton>(QStringLiteral("optGender_0"))->isChecked());
    EXPECT_FALSE(c<QRadioButton>(QStringLiteral("optGender_1"))->isChecked());
    // digits() leaves out the dashes of the mask, so a box without a number gives an empty string.
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxPhoneNumber"))->digits(), QString());
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxTel"))->digits(), QString());
    for (const char* name : {"txtPermanentFilling", "txtPermanentExtraction", "txtAddress", "txtMoo", "txtTambon",
                             "txtZipCode", "txtParentName"})
        EXPECT_EQ(text(name), QString()) << name;
    EXPECT_EQ(text("txtProvince"), QStringLiteral("นครศรีธรรมราช"));
    for (int molar : ToothChart::sealableMolars()) {
        EXPECT_TRUE(c(QStringLiteral("toothCheck_%1").arg(molar))->isHidden()) << molar;
        EXPECT_TRUE(c(QStringLiteral("cmdRepair_%1").arg(molar))->isHidden()) << molar;
        EXPECT_TRUE(c(QStringLiteral("toothViviroz_%1").arg(molar))->isHidden()) << molar;
    }
    EXPECT_EQ(box(16)->text(), QStringLiteral("1"));
    // A third molar missing from the row shows 8, where the first child had 1, 2, 3 and 4.
    for (int tooth : {18, 28, 38, 48})
        EXPECT_EQ(box(tooth)->text(), QStringLiteral("8")) << tooth;
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkTopicalFluoride"))->isChecked());
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkOHI2"))->isChecked());

    // The same child again: what the nurse added where the row is empty stays.
    c<QLineEdit>(QStringLiteral("txtAddress"))->setText(QStringLiteral("12"));
    focus(QStringLiteral("MaskEdBoxID"));
    // The ID is unchanged, so this lookup must not blank the fields missing from the row, as a
    // lookup of a different child does.
    enter();
    EXPECT_EQ(text("txtAddress"), QStringLiteral("12"));

    // A correction stores the child's own values only.
    c<QRadioButton>(QStringLiteral("optGender_0"))->setChecked(true);
    boxes().clear();
    QTest::mouseClick(c(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกแก้ไขข้อมูลการตรวจฟันเรียบร้อยแล้ว      ")});
    // Two children are stored now, so the row is picked by PID; value(0) gives an empty record
    // when there is none.
    const QSqlRecord gh =
        Db::rows(mainDb(), QStringLiteral("SELECT * FROM GeneralHistory WHERE PID = ?"), {gappy}).value(0);
    // The row had no date: the default on show is stored with the correction.
    EXPECT_EQ(gh.value("ExamDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(gh.value("SchoolClass").toString(), QStringLiteral("1"));
    EXPECT_EQ(gh.value("PatientGender").toString(), QStringLiteral("M"));
    EXPECT_EQ(gh.value("P_Address").toString(), QStringLiteral("12"));
    EXPECT_EQ(gh.value("Filling").toInt(), 0);
    EXPECT_EQ(gh.value("Extraction").toInt(), 0);
    for (const char* column : {"S_Tel", "PatientPhone", "P_Moo", "P_Tambon", "P_Zip", "ParentName"})
        EXPECT_TRUE(gh.value(column).toString().isEmpty()) << column << " " << gh.value(column).toString().toStdString();
    EXPECT_EQ(gh.value("16").toString(), QStringLiteral("0"));
    const QSqlRecord te =
        Db::rows(mainDb(), QStringLiteral("SELECT * FROM ToothExamination WHERE PID = ?"), {gappy}).value(0);
    EXPECT_EQ(te.value("18").toString(), QStringLiteral("8"));
    EXPECT_EQ(te.value("TopicalFluoride").toInt(), 0);
    // The first child's rows are as they were.
    EXPECT_EQ(value(QStringLiteral("SELECT P_Address FROM GeneralHistory WHERE PID = ?"), {kKnownChild}).toString(),
              QStringLiteral("9/1"));
}

// Here the leftovers come from typing and not from a loaded child, so the lookup has to clear them
// although no other child was loaded before it.
TEST_F(FrmVivirozTest, ChildLoadedAfterANewChildWasTypedShowsAndStoresNothingOfIt)
{
    // A stored child whose row lacks the address, as rows of older files do.
    const QString gappy = kNewChild;
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, PatientAge, School, SchoolClass, Exam_Fname, "
                       "Exam_Lname, Dent_ID, [16], [26], [36], [46], [17], [27], [37], [47], years) VALUES (?, "
                       "'เด็กชายสมชาย ใจดี', 8, 'โรงเรียนบ้านนา', '1', 'สุดา', 'ใจงาม', '12345', '0', '0', '0', '0', "
                       "'0', '0', '0', '0', '2554')"),
        {gappy});
    // What the nurse typed for a new child still stands in the window.
    c<QLineEdit>(QStringLiteral("txtAddress"))->setText(QStringLiteral("99/9"));
    c<QLineEdit>(QStringLiteral("txtTambon"))->setText(QStringLiteral("ท่าศาลา"));
    c<QLineEdit>(QStringLiteral("txtParentName"))->setText(QStringLiteral("นายสมหมาย มีสุข"));

    findChild(gappy);
    ASSERT_EQ(w->state().CurrentPID, gappy);
    for (const char* name : {"txtAddress", "txtTambon", "txtParentName"})
        EXPECT_EQ(text(name), QString()) << name;

    boxes().clear();
    QTest::mouseClick(c(QStringLiteral("cmdEdit")), Qt::LeftButton);
    // Checked in the table as well as on screen, since the correction stores what the controls
    // hold.
    const QSqlRecord gh =
        Db::rows(mainDb(), QStringLiteral("SELECT * FROM GeneralHistory WHERE PID = ?"), {gappy}).value(0);
    for (const char* column : {"P_Address", "P_Tambon", "ParentName"})
        EXPECT_TRUE(gh.value(column).toString().isEmpty()) << column << " " << gh.value(column).toString().toStdString();
}

// The grade-3 switch shows its notice in the molar frame's place, and the
// sealant tab its warning: the window keeps the size it opened with in the
// work area rather than growing past it with scroll bars.
TEST_F(FrmVivirozTest, TheGradeThreeSwitchKeepsTheWindowInTheWorkArea)
{
    storeKnownChild();
    QMdiArea area;
    // The main window's work area at 1024 by 700.
    area.resize(1024, 653);
    area.show();
    auto& registry = WindowRegistry::instance();
    registry.setMdiArea(&area);
    registerVivirozWindows();
    // This is a second window, apart from the fixture's w, so c() would look in the wrong one and
    // controls are sought through this pointer.
    auto* window = qobject_cast<frmViviroz*>(registry.open(QStringLiteral("frmViviroz")));
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* sub = WindowRegistry::subWindowOf(window);
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(sub->isMaximized());
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("SSTabViviroz"));
    // Lets pending layout events run before the size is taken as the measure.
    QTest::qWait(50);
    const QSize opened = window->size();
    // Compares the size after the layout has had time to settle, so growth in width or height
    // fails, and the text tells at which step.
    const auto fits = [&](const char* when) {
        QTest::qWait(50);
        EXPECT_EQ(window->size(), opened) << when;
    };

    window->findChild<MaskEdBox*>(QStringLiteral("MaskEdBoxID"))->setMaskText(kKnownChild);
    window->FindPatient();
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdChange")), Qt::LeftButton);
    ASSERT_FALSE(window->findChild<QWidget*>(QStringLiteral("fraBlock"))->isHidden());
    tabs->setCurrentIndex(1);
    fits("notice on the examination tab");
    tabs->setCurrentIndex(2);
    window->findChild<QWidget*>(QStringLiteral("lblWarning"))->show();
    fits("warning on the sealant tab");

    // The area is a local object, while the registry outlives the test: the registry is cleared
    // first and then lets go of its pointer to the area.
    registry.clear();
    registry.setMdiArea(nullptr);
}
