// Correcting a loaded child, and the first molars' loaded codes.
#include "FrmVivirozFixture.h"

namespace {

// The trailing blanks belong to the message: the tests compare the whole prompt with this text.
const QString kCorrected = QStringLiteral("บันทึกแก้ไขข้อมูลการตรวจฟันเรียบร้อยแล้ว      ");

// Each test works on a child loaded into the unit's window: it changes the widgets, presses
// cmdEdit, then checks the recorded boxes and reads the rows back from the database.
class CorrectionTest : public FrmVivirozTest {
protected:
    // The known child examined in this programme year.
    void loadChild()
    {
        storeKnownChild();
        // 2554 is 2011 in the Buddhist era (2011 + 543), the year of the day the tests expect as
        // EditDate. A correction looks for the examination of the grade in this year.
        sql(QStringLiteral("UPDATE ToothExamination SET years = '2554'"));
        findChild(kKnownChild);
        // Drops any boxes of the look-up, so that the tests count only what follows it.
        boxes().clear();
    }
    void correct() { QTest::mouseClick(c(QStringLiteral("cmdEdit")), Qt::LeftButton); }
    // Joins four columns and the correction mark into one text, to be compared before and after.
    // FlagEdit is Null until a correction, and in SQL a Null operand makes the whole || expression
    // Null, hence the '-' in its place.
    QString generalHistoryText() const
    {
        return value(QStringLiteral("SELECT PatientName || SchoolClass || [16] || [36] || IFNULL(FlagEdit, '-') FROM GeneralHistory"))
            .toString();
    }
};

// Makes many edits in a single correction and then checks both rows column by column: what was
// typed, what was stamped, and what had to stay as stored.
TEST_F(CorrectionTest, RewritesBothRowsWithTheStampAndKeepsASealedMolar)
{
    loadChild();
    // This name, not the one the rows were stored with, is expected in EditPerson and UserName of
    // both rows.
    RecorderName = QStringLiteral("nurse2");
    c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral(" เด็กหญิงสมศรี มีสุขดี "));
    c<QRadioButton>(QStringLiteral("optGender_0"))->setChecked(true);
    // Blanks alone count as empty: the number is stored as 0, and the examiner's name below as an
    // empty text.
    c<QLineEdit>(QStringLiteral("txtPermanentFilling"))->setText(QStringLiteral("  "));
    c<QLineEdit>(QStringLiteral("txtExamName"))->setText(QStringLiteral("   "));
    c<QLineEdit>(QStringLiteral("txtAddress"))->setText(QStringLiteral(" 10/2 "));
    // Another day than that of the correction, so that the two cannot be mixed up: ExamDate and
    // Modify_Date must become 1 July, EditDate 15 July.
    c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"))->setDate(QDate(2011, 7, 1));
    box(15)->setText(QStringLiteral("3"));
    // Tooth 18 may be left empty. The correction goes through and stores an empty text, whereas an
    // empty 16 is refused in RefusalsWriteNothing.
    box(18)->clear();
    c<QCheckBox>(QStringLiteral("chkOHI1"))->setEnabled(true);
    c<QCheckBox>(QStringLiteral("chkOHI1"))->setChecked(true);
    correct();
    // An ASSERT, because calls().last() below needs at least one recorded box.
    ASSERT_EQ(boxes().prompts(), QStringList{kCorrected});
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Information"));

    const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"));
    EXPECT_EQ(gh.value("PatientName").toString(), QStringLiteral("เด็กหญิงสมศรี มีสุขดี"));
    EXPECT_EQ(gh.value("PatientGender").toString(), QStringLiteral("M"));
    EXPECT_EQ(gh.value("ExamDate").toString(), QStringLiteral("2011-07-01"));
    EXPECT_EQ(gh.value("Modify_Date").toString(), QStringLiteral("2011-07-01"));
    EXPECT_EQ(gh.value("Filling").toInt(), 0);
    // QString() compares equal to an empty text and to what a Null column gives, so this line
    // accepts both.
    EXPECT_EQ(gh.value("Exam_Fname").toString(), QString());
    // Without the blanks around it, as a D1 file carries it.
    EXPECT_EQ(gh.value("P_Address").toString(), QStringLiteral("10/2"));
    EXPECT_EQ(gh.value("PatientPhone").toString(), QStringLiteral("812345678"));
    // 16 is sealed ("2") and still shown: it stays sealed; 36 stays marked.
    EXPECT_EQ(gh.value("16").toString(), QStringLiteral("2"));
    EXPECT_EQ(gh.value("36").toString(), QStringLiteral("1"));
    EXPECT_EQ(gh.value("26").toString(), QStringLiteral("0"));
    // '0' marks a corrected row; before its first correction the child's row has Null here.
    EXPECT_EQ(gh.value("FlagEdit").toString(), QStringLiteral("0"));
    EXPECT_EQ(gh.value("EditPerson").toString(), QStringLiteral("nurse2"));
    EXPECT_EQ(gh.value("EditDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(gh.value("UserName").toString(), QStringLiteral("nurse2"));
    EXPECT_EQ(gh.value("years").toString(), QStringLiteral("2554"));
    // Left as stored.
    EXPECT_EQ(gh.value("BirthDate").toString(), QStringLiteral("2002-03-04"));
    // Sent before: the correction goes out again with the next export.
    EXPECT_EQ(gh.value("ExportFlag").toInt(), 0);
    EXPECT_EQ(gh.value("Cup_Code").toString(), QStringLiteral("10701"));

    const QSqlRecord te = onlyRow(QStringLiteral("ToothExamination"));
    EXPECT_EQ(te.value("15").toString(), QStringLiteral("3"));
    EXPECT_EQ(te.value("18").toString(), QString());
    // The same column name holds two things: in GeneralHistory 16 is the sealing mark ("2" above),
    // here it is the code of the examination, which the correction leaves at "5".
    EXPECT_EQ(te.value("16").toString(), QStringLiteral("5"));
    EXPECT_EQ(te.value("ExamDate").toString(), QStringLiteral("2011-07-01"));
    EXPECT_EQ(te.value("Food").toInt(), 1);
    EXPECT_EQ(te.value("TopicalFluoride").toInt(), 1);
    EXPECT_EQ(te.value("FlagEdit").toString(), QStringLiteral("0"));
    EXPECT_EQ(te.value("EditPerson").toString(), QStringLiteral("nurse2"));
    EXPECT_EQ(te.value("EditDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(te.value("UserName").toString(), QStringLiteral("nurse2"));
    EXPECT_EQ(te.value("ExportFlag").toInt(), 0);
    // A unit's own correction is no decision of the office's.
    EXPECT_TRUE(gh.value("OfficeEditDate").isNull());
    EXPECT_TRUE(te.value("OfficeEditDate").isNull());
    EXPECT_EQ(te.value("SchoolClass").toString(), QStringLiteral("1"));
    // A correction that goes through also enters the school in SchoolDetail. The refused and
    // failed ones below must leave that table empty.
    EXPECT_EQ(value(QStringLiteral("SELECT School FROM SchoolDetail")).toString(), QStringLiteral("โรงเรียนบ้านนา"));

    // Ready for a new child.
    EXPECT_TRUE(w->state().CurrentPID.isEmpty());
    // isHidden() tells whether the widget itself was hidden, so the answer does not depend on
    // which tab is in front.
    EXPECT_FALSE(c(QStringLiteral("cmdSave"))->isHidden());
    EXPECT_TRUE(c(QStringLiteral("cmdChange"))->isHidden());
    // The form for a new child is not blank all over: box 17 holds "8" while the name is empty.
    EXPECT_EQ(box(17)->text(), QStringLiteral("8"));
    EXPECT_TRUE(c(QStringLiteral("fraVivirozChecking7"))->isHidden());
    EXPECT_EQ(text("txtName"), QString());
}

// Walks through the refusals on one loaded child. What a step spoils is put right before the next
// one, so the correction at the end must succeed without further changes.
TEST_F(CorrectionTest, RefusalsWriteNothing)
{
    // No child loaded.
    correct();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อนบันทึกข้อมูล     ")});
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);

    loadChild();
    // Compared only after the last refusal, so one check covers them all.
    const QString before = generalHistoryText();

    // One digit of the ID changed: the stored ID comes back, tab 0 shows.
    w->selectTab(1);
    // Tab 1 was brought to the front first, so that index 0 afterwards can only come from the
    // refusal.
    c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(kNewChild);
    correct();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ขออภัยในความไม่สะดวก!!     ท่านกำลังทำการแก้ไขหมายเลขบัตรประชน")));
    EXPECT_TRUE(boxes().last().endsWith(
        QStringLiteral("\r\n   ขณะนี้ระบบจะนำหมายเลขบัตรประชาชนเดิมแสดงตามเดิม เพื่อให้ท่านได้ลบข้อมูลก่อน ")));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), dashed(kKnownChild));
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);

    // Field checks in their order; the chart's first blank box is named.
    box(16)->clear();
    box(25)->clear();
    // Three gaps at once show the order of the checks: the age is asked for first, and once it is
    // back tooth 16 is named, not 25.
    c<QLineEdit>(QStringLiteral("txtAge"))->clear();
    boxes().clear();
    correct();
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกอายุนักเรียนก่อนบันทึกข้อมูล     "));
    c<QLineEdit>(QStringLiteral("txtAge"))->setText(QStringLiteral("8"));
    boxes().clear();
    correct();
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกข้อมูลการตรวจฟันซี่ #16 ให้ครบถ้วน          "));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    box(16)->setText(QStringLiteral("5"));
    // Tooth 25 takes a letter, the kind of code the chart's legend gives to primary teeth.
    box(25)->setText(QStringLiteral("A"));

    // A grade the office refuses is refused here too.
    c<QLineEdit>(QStringLiteral("txtClass"))->setText(QStringLiteral("2"));
    boxes().clear();
    correct();
    EXPECT_EQ(boxes().prompts(), QStringList{ExaminationCheck::gradeWarning()});

    // No examination of the grade in this year: said, and nothing written.
    c<QLineEdit>(QStringLiteral("txtClass"))->setText(QStringLiteral("6"));
    // Grade 6 passes the check that stopped grade 2 and fails only against the stored rows, since
    // the child's examination of 2554 is one of grade 1.
    boxes().clear();
    correct();
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("ไม่พบข้อมูลการตรวจฟันชั้นประถมศึกษาปีที่ 6 ปี 2554 ของนักเรียนรายนี้ ระบบไม่ได้บันทึกการแก้ไขครั้งนี้     ")});
    c<QLineEdit>(QStringLiteral("txtClass"))->setText(QStringLiteral("1"));

    // The general history withdrawn meanwhile: said, and nothing written.
    sql(QStringLiteral("UPDATE GeneralHistory SET FlagDelete = '0'"));
    boxes().clear();
    correct();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("ไม่พบประวัติทั่วไปของนักเรียนหมายเลขบัตรประชาชน = ") + dashed(kKnownChild)
                                             + QStringLiteral(" ในฐานข้อมูล ระบบไม่ได้บันทึกการแก้ไขครั้งนี้     ")});
    // FlagDelete '1' is a live row, '0' a withdrawn one. The row is made live again for the
    // correction at the end.
    sql(QStringLiteral("UPDATE GeneralHistory SET FlagDelete = '1'"));

    EXPECT_EQ(generalHistoryText(), before);
    // The stamp is still absent, so no refused correction has touched the examination.
    EXPECT_TRUE(value(QStringLiteral("SELECT EditDate FROM ToothExamination")).isNull());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SchoolDetail")).toInt(), 0);
    // The child stays loaded and the correction can follow.
    EXPECT_EQ(w->state().CurrentPID, kKnownChild);
    correct();
    EXPECT_EQ(boxes().last(), kCorrected);
}

TEST_F(CorrectionTest, ACorrectedBirthDateIsStoredAndOneAfterTheExaminationRefused)
{
    loadChild();
    auto* birth = c<BuddhistDateEdit>(QStringLiteral("DTPickerBirthDate"));
    // The picker must show the stored day first; otherwise the dates set below would prove
    // nothing.
    ASSERT_EQ(birth->date(), QDate(2002, 3, 4));

    // Not before the examination: refused, as the first save refuses it.
    birth->setDate(QDate(2011, 7, 1));
    correct();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("วันเกิดต้องเป็นวันก่อนวันที่มารับบริการ")));
    EXPECT_EQ(value(QStringLiteral("SELECT BirthDate FROM GeneralHistory")).toString(), QStringLiteral("2002-03-04"));
    // No correction mark either: the refusal comes before the row is written.
    EXPECT_TRUE(value(QStringLiteral("SELECT FlagEdit FROM GeneralHistory")).isNull());

    birth->setDate(QDate(2003, 1, 9));
    boxes().clear();
    correct();
    ASSERT_EQ(boxes().prompts(), QStringList{kCorrected});
    EXPECT_EQ(value(QStringLiteral("SELECT BirthDate FROM GeneralHistory")).toString(), QStringLiteral("2003-01-09"));
}

TEST_F(CorrectionTest, FailingWriteLeavesBothRowsAsTheyWere)
{
    loadChild();
    const QString before = generalHistoryText();
    c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("ชื่อใหม่"));
    // Refuses the update of ToothExamination only. RAISE(ABORT) undoes just the refused statement,
    // so an unchanged GeneralHistory below shows that the program keeps both writes together.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON ToothExamination BEGIN SELECT RAISE(ABORT, 'no'); END"));
    correct();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("บันทึกการแก้ไขไม่สำเร็จ")));
    EXPECT_EQ(generalHistoryText(), before);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SchoolDetail")).toInt(), 0);
    // Nothing typed is lost; the child stays loaded.
    EXPECT_EQ(text("txtName"), QStringLiteral("ชื่อใหม่"));
    EXPECT_EQ(w->state().CurrentPID, kKnownChild);
}

// cmdChange hides cmdEdit. Looking a child up afterwards must bring the button back, even for the
// same child, and hide cmdSave instead.
TEST_F(CorrectionTest, CorrectionButtonReturnsForTheNextLoadedChildAfterAGradeThreeSwitch)
{
    loadChild();
    QTest::mouseClick(c(QStringLiteral("cmdChange")), Qt::LeftButton);
    EXPECT_TRUE(c(QStringLiteral("cmdEdit"))->isHidden());
    QTest::mouseClick(c(QStringLiteral("cmdNext")), Qt::LeftButton);
    findChild(kKnownChild);
    EXPECT_TRUE(c(QStringLiteral("cmdSave"))->isHidden());
    EXPECT_FALSE(c(QStringLiteral("cmdEdit"))->isHidden());
}

// The window remembers the codes a child was loaded with, to notice changes and to put codes back.
// They must go when another child is taken in hand.
TEST_F(CorrectionTest, LoadedCodesOfOneChildAreNotUsedForAnother)
{
    // The known child's 36 was loaded as "0".
    loadChild();
    QTest::mouseClick(c(QStringLiteral("cmdNext")), Qt::LeftButton);

    // Another child, typed afresh; a refused save sets it as the child in hand.
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, VivirozHistory) VALUES (?, '16', '1')"),
        {kNewChild});
    findChild(kNewChild);
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    // Without an ID in hand the steps below would not test a second child at all.
    ASSERT_EQ(w->state().CurrentPID, kNewChild);
    boxes().clear();
    focus(QStringLiteral("txtToothNumber_36"));
    // Against the known child's "0" this "1" would be a change of a loaded code; for a child typed
    // afresh it is simply a first entry, so no box may show.
    type(QStringLiteral("1"));
    EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
    // Its own sealed 16 does not take the other child's code.
    focus(QStringLiteral("txtToothNumber_16"));
    type(QStringLiteral("0"));
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ฟันซี่ #16 ")));
    // This child has no loaded code to return to, so the box is emptied. The known child's "5"
    // must not appear in it.
    EXPECT_EQ(box(16)->text(), QString());
}

} // namespace
