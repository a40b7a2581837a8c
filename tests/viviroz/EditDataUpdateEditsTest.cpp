// The provincial correction window: correcting, deleting and dropping the
// pupil in hand.
#include "EditDataUpdateFixture.h"

#include "viviroz/VivirozCorrection.h"
#include "viviroz/VivirozDeletion.h"

#include <functional>

using namespace Keyboard;
using namespace EditDataUpdateFixtures;

namespace {

// Compared as a whole prompt, so the trailing blanks matter.
const QString kCorrected = QStringLiteral("บันทึกแก้ไขข้อมูลการตรวจฟันเรียบร้อยแล้ว      ");

// Each test loads a pupil into the office's window, works its widgets and compares the rows. The
// office differs from a unit in two ways checked here: a correction lists the changed columns in
// OfficeEditFields, and a deletion withdraws rows instead of removing them.
class EditDataUpdateEditsTest : public EditDataUpdateTest {
protected:
    // A pupil of grade 1 with a grade-3 chart beside, loaded.
    void loadKnown()
    {
        storePupil(kKnown);
        // 2552 is not the year of the correction day (2011 + 543 = 2554), so a correction that
        // stamped the year anew would show.
        sql(QStringLiteral("UPDATE GeneralHistory SET ExportFlag = '1', years = '2552'"));
        // Runs before the grade-3 chart is inserted, as it has no WHERE: only the grade-1 chart
        // gets these values.
        sql(QStringLiteral("UPDATE ToothExamination SET ExportFlag = '1', years = '2552', TopicalFluoride = 1"));
        sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, [16], [11]) VALUES (?, '3', '1', 'Z')"), {kKnown});
        find(kKnown);
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_EQ(w->currentPid(), kKnown);
        boxes().clear();
    }
    // click() presses the button without moving the focus, so no box is left by it. The test of
    // leaving a box uses a real mouse click instead.
    void correct() { c<QPushButton>(QStringLiteral("cmdEdit"))->click(); }
    void remove() { c<QPushButton>(QStringLiteral("cmdDelete"))->click(); }
    // Reads without a WHERE, so it is meant for a table with a single row. The brackets are needed
    // for columns such as 16, which SQL would otherwise read as a number.
    QVariant general(const char* column) const
    {
        return value(QStringLiteral("SELECT [") + QLatin1String(column) + QStringLiteral("] FROM GeneralHistory"));
    }
    // The grade chooses between the two charts that loadKnown() stores. A chart whose grade is
    // Null is not found this way, since = does not match Null.
    QVariant chart(const char* grade, const char* column) const
    {
        return value(QStringLiteral("SELECT [") + QLatin1String(column)
                         + QStringLiteral("] FROM ToothExamination WHERE SchoolClass = ?"),
                     {QLatin1String(grade)});
    }
    // Every column of every row, stamps and flags included, in rowid order so that two dumps can
    // be compared. Null and an empty text look the same in it.
    QString dump(const QString& table) const
    {
        QStringList out;
        for (const QSqlRecord& r : Db::rows(mainDb(), QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid")))
            for (int i = 0; i < r.count(); ++i)
                out << r.value(i).toString();
        return out.join(QLatin1Char('|'));
    }
    // The three tables that a correction or a deletion here may write, as one text; equal texts
    // before and after mean that nothing was stored.
    QString snapshot() const
    {
        return dump(QStringLiteral("GeneralHistory")) + dump(QStringLiteral("ToothExamination"))
            + dump(QStringLiteral("VivirozHistory"));
    }
};

// A first molar's box left by a click on the correction button: the click
// is not lost to a notice of the box, and the notice, where one is due,
// follows the correction it did not stop.
TEST_F(EditDataUpdateEditsTest, AClickThatLeavesAFirstMolarBoxStillCorrects)
{
    loadKnown();
    auto* save = c<QPushButton>(QStringLiteral("cmdEdit"));
    int clicks = 0;
    // Slots run in the order they were connected, and the window connected its own first. The
    // count therefore rises only when the correction is through: a box shown during it carries the
    // old count, one shown after the click the new count.
    QObject::connect(save, &QPushButton::clicked, save, [&] { ++clicks; });
    // Each message with the number of clicks handled when it showed: a
    // real box shown during the press would take the click's release.
    QList<std::pair<QString, int>> shown;
    // Takes the place of the fixture's responder, so boxes() records nothing in this test.
    Msg::setResponder([&](const Msg::Call& call) {
        shown.append({call.prompt, clicks});
        return int(Msg::OK);
    });
    const auto clickFrom = [&](int tooth, const QString& code) {
        shown.clear();
        // The box needs the focus before the click: the mouse press then takes it away, and the
        // box's leaving is handled in the middle of the click.
        box(tooth)->setFocus(Qt::MouseFocusReason);
        box(tooth)->setText(code);
        QTest::mouseClick(save, Qt::LeftButton);
        // Lets a notice put off until after the click show before the checks read the list.
        QApplication::processEvents();
    };
    // Says that changing a code from 0 or 6 to another one withdraws the tooth's mark for sealing.
    const QString withdrawn = QStringLiteral("หากมีการเปลี่ยนรหัสจาก 0 หรือ 6 เป็นรหัสอื่น      \r\n"
                                             "ระบบจะยกเลิกการเลือกซี่ฟันที่ต้องการเคลือบหลุมร่องฟันให้โดยอัตโนมัติ       ");
    // Says that tooth 26 is sealed, that its code cannot be changed, and that the former code was
    // put back.
    const QString sealed = QStringLiteral("ฟันซี่ #26 ได้ทำการเคลือบหลุมร่องฟันเรียบร้อยแล้ว ไม่สามารถเปลี่ยนรหัสการวินิจฉัยได้        \r\n"
                                          "ระบบได้คืนรหัสเดิมให้แล้ว ข้อมูลที่บันทึกไว้ไม่มีการเปลี่ยนแปลง");

    // 46 was loaded as "1" and is not marked: no notice at all.
    w->toothViviroz.at(46)->hide();
    // The mark was hidden by hand, because a 46 without a stored value is shown as marked.
    clickFrom(46, QStringLiteral("3"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shown, (QList<std::pair<QString, int>>{{kCorrected, 0}}));
    EXPECT_EQ(chart("1", "46").toString(), QStringLiteral("3"));

    // 16 was loaded as "0" and is marked: "2" takes the mark away before
    // the correction stores it, and the notice follows the click.
    find(kKnown);
    // The stored mark of 16 is "0" and therefore hidden, so it is shown by hand to have something
    // to withdraw.
    w->toothViviroz.at(16)->show();
    clickFrom(16, QStringLiteral("2"));
    EXPECT_EQ(clicks, 2);
    // During this second click the count is still 1, so the saved message carries 1; the notice
    // comes once the click is handled and carries 2.
    EXPECT_EQ(shown, (QList<std::pair<QString, int>>{{kCorrected, 1}, {withdrawn, 2}}));
    // The withdrawn mark goes into the general history, the new code "2" into the chart.
    EXPECT_EQ(general("16").toString(), QStringLiteral("0"));
    EXPECT_EQ(chart("1", "16").toString(), QStringLiteral("2"));

    // 26 is sealed: its changed code is put back before the correction.
    find(kKnown);
    clickFrom(26, QStringLiteral("1"));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(shown, (QList<std::pair<QString, int>>{{kCorrected, 2}, {sealed, 3}}));
    // The typed "1" did not reach the row: the loaded "6" was back in the box by the time the
    // correction read it.
    EXPECT_EQ(chart("1", "26").toString(), QStringLiteral("6"));
}

// Five edits, then each column of interest in both tables: the edited ones changed and listed, the
// stamps set, the others as loadKnown() stored them.
TEST_F(EditDataUpdateEditsTest, CorrectionRewritesTheLoadedRowsAndKeepsTheRest)
{
    loadKnown();
    c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("  ชื่อใหม่ "));
    c<QLineEdit>(QStringLiteral("txtExamName"))->setText(QStringLiteral(" สุนีย์ "));
    c<QLineEdit>(QStringLiteral("txtPermanentFilling"))->clear();
    // Box 11 is changed before 18, yet the chart's list of changes below reads "18,11": it does
    // not follow the order of typing.
    box(11)->setText(QStringLiteral("B"));
    box(18)->clear();
    correct();

    ASSERT_EQ(boxes().prompts(), QStringList{kCorrected});
    EXPECT_EQ(general("PatientName").toString(), QStringLiteral("ชื่อใหม่"));
    // Without the blanks around it, as a D1 file carries it.
    EXPECT_EQ(general("Exam_Fname").toString(), QStringLiteral("สุนีย์"));
    // An emptied number is stored as 0 and counts as a change, so Filling is in the list below.
    EXPECT_EQ(general("Filling").toInt(), 0);
    EXPECT_EQ(general("FlagEdit").toString(), QStringLiteral("0"));
    EXPECT_EQ(general("EditPerson").toString(), QStringLiteral("office1"));
    // The recorder of the record stays; the correction is the office's in
    // the columns it changed.
    EXPECT_TRUE(general("UserName").isNull());
    // The columns the user changed, and no other: neither the stored school
    // phone of eight digits, which its box shows with a leading 0, nor the
    // mark shown for a 46 without a value.
    EXPECT_EQ(general("OfficeEditFields").toString(), QStringLiteral("PatientName,Filling,Exam_Fname"));
    // Eight digits, as stored: the leading 0 is added for display and must not find its way into
    // the row.
    EXPECT_EQ(general("S_Tel").toString(), QStringLiteral("75123456"));
    EXPECT_EQ(general("OfficeEditDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(general("EditDate").toString(), QStringLiteral("2011-07-15"));
    // Stays as it was, unlike in a unit's own correction, which sets the flag to 0 so that the
    // record is exported again.
    EXPECT_EQ(general("ExportFlag").toString(), QStringLiteral("1"));
    EXPECT_EQ(general("years").toString(), QStringLiteral("2552"));
    EXPECT_EQ(general("BirthDate").toString(), QStringLiteral("2002-03-04"));
    // Marks as stored: 16 hidden, 26 "1", 36 a stored "2", 46 shown from
    // Null and left without a value.
    EXPECT_EQ(general("16").toString(), QStringLiteral("0"));
    EXPECT_EQ(general("26").toString(), QStringLiteral("1"));
    EXPECT_EQ(general("36").toString(), QStringLiteral("2"));
    EXPECT_TRUE(general("46").isNull());

    EXPECT_EQ(chart("1", "11").toString(), QStringLiteral("B"));
    EXPECT_EQ(chart("1", "18").toString(), QString());
    EXPECT_EQ(chart("1", "FlagEdit").toString(), QStringLiteral("0"));
    EXPECT_EQ(chart("1", "EditPerson").toString(), QStringLiteral("office1"));
    EXPECT_TRUE(chart("1", "UserName").isNull());
    // The chart had no examination day; the day shown is not a change.
    EXPECT_EQ(chart("1", "OfficeEditFields").toString(), QStringLiteral("18,11"));
    EXPECT_TRUE(chart("1", "ExamDate").isNull());
    EXPECT_EQ(chart("1", "ExportFlag").toString(), QStringLiteral("1"));
    EXPECT_EQ(chart("1", "years").toString(), QStringLiteral("2552"));
    EXPECT_EQ(chart("1", "TopicalFluoride").toInt(), 1);
    // The other grade's chart is not the one on screen.
    EXPECT_EQ(chart("3", "11").toString(), QStringLiteral("Z"));
    // Null passes as well as any value but "0", the mark of a corrected row.
    EXPECT_TRUE(chart("3", "FlagEdit").isNull() || chart("3", "FlagEdit").toString() != QLatin1String("0"));
    // The office's correction enters no school in SchoolDetail, whereas a unit's does.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM SchoolDetail")).toInt(), 0);

    // Ready for the next pupil, on the same tab.
    EXPECT_TRUE(w->currentPid().isEmpty());
    EXPECT_TRUE(text("txtName").isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("cmdSave")));
    EXPECT_TRUE(c(QStringLiteral("cmdSave"))->isEnabled());
}

TEST_F(EditDataUpdateEditsTest, ACorrectedBirthDateIsStoredAsTheOfficesChange)
{
    loadKnown();
    auto* birth = c<BuddhistDateEdit>(QStringLiteral("DTPickerBirthDate"));
    ASSERT_EQ(birth->date(), QDate(2002, 3, 4));
    birth->setDate(QDate(2003, 1, 9));
    correct();

    ASSERT_EQ(boxes().prompts(), QStringList{kCorrected});
    EXPECT_EQ(general("BirthDate").toString(), QStringLiteral("2003-01-09"));
    // The list is split at its commas so that BirthDate must be an entry of its own; other columns
    // may stand beside it.
    EXPECT_TRUE(general("OfficeEditFields").toString().split(QLatin1Char(',')).contains(QStringLiteral("BirthDate")));
}

// The loaded pupil's ID is the key of the rows, so the box may not be used to change it. Both a
// different ID and an emptied box are refused and the loaded ID is shown again.
TEST_F(EditDataUpdateEditsTest, ChangedOrClearedIdIsRefusedAndPutBack)
{
    loadKnown();
    const QString before = snapshot();
    for (const QString& typed : {kOther, QString()}) {
        boxes().clear();
        // Tab 1 in front, so that the return to tab 0 is seen to come from the refusal.
        c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(1);
        auto* id = c<MaskEdBox>(QStringLiteral("MaskEdBoxID"));
        // Clearing is all the second round does: its text is empty, and the box is left without
        // digits.
        id->clearDigits();
        if (!typed.isEmpty())
            id->setMaskText(typed);
        correct();
        ASSERT_EQ(boxes().calls().size(), 1);
        EXPECT_EQ(boxes().last(), VivirozCorrection::idChangedMessage());
        EXPECT_EQ(boxes().calls().last().title, kWarning);
        EXPECT_EQ(id->maskText(), dashed(kKnown));
        EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
        // Checked in each round, so a write after either kind of change would be caught.
        EXPECT_EQ(snapshot(), before);
    }
    // Pressed again, the loaded pupil is corrected.
    boxes().clear();
    correct();
    EXPECT_EQ(boxes().prompts(), QStringList{kCorrected});
}

// Spoils the fields from the last check to the first and mends none of them. Each new message
// therefore shows that its check comes before those of all fields spoiled so far: name, age,
// grade, school, and the chart at the end.
TEST_F(EditDataUpdateEditsTest, CorrectionRefusalsInOrder)
{
    // No pupil is loaded yet, so the missing ID is the first thing asked for.
    c<QPushButton>(QStringLiteral("cmdEdit"))->click();
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อนบันทึกข้อมูล     "));
    loadKnown();
    const QString before = snapshot();
    struct Step {
        std::function<void()> spoil;
        QString message;
    };
    const QList<Step> steps = {
        {[&] { c<QComboBox>(QStringLiteral("cmbSchool"))->setEditText(QStringLiteral("  ")); },
         QStringLiteral("กรุณากรอกชื่อโรงเรียนก่อนบันทึกข้อมูล     ")},
        {[&] { c<QLineEdit>(QStringLiteral("txtClass"))->setText(QStringLiteral(" ")); },
         QStringLiteral("กรุณากรอกชั้นเรียนก่อนบันทึกข้อมูล     ")},
        {[&] { c<QLineEdit>(QStringLiteral("txtAge"))->clear(); }, QStringLiteral("กรุณากรอกอายุนักเรียนก่อนบันทึกข้อมูล     ")},
        {[&] { c<QLineEdit>(QStringLiteral("txtName"))->clear(); }, QStringLiteral("กรุณากรอกชื่อนักเรียนก่อนบันทึกข้อมูล     ")},
    };
    // 25 is emptied before 12, yet 12 is the tooth named: the order of the chart decides, not that
    // of the clearing.
    box(25)->clear();
    box(12)->clear();
    correct();
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกข้อมูลการตรวจฟันซี่ #12 ให้ครบถ้วน          "));
    // At the third step, for example, the school, the grade and two teeth are still blank, and the
    // message is about the age.
    for (const Step& step : steps) {
        step.spoil();
        correct();
        EXPECT_EQ(boxes().last(), step.message);
    }
    // One comparison for the five refused corrections of the loaded pupil.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(w->currentPid(), kKnown);
}

// The history is withdrawn behind the window's back. The correction must look for the live row
// again instead of relying on the look-up.
TEST_F(EditDataUpdateEditsTest, AHistoryGoneSinceTheLookUpIsNotFound)
{
    loadKnown();
    sql(QStringLiteral("UPDATE GeneralHistory SET FlagDelete = '0'"));
    // Taken after the withdrawal, so that only a write by the correction could make a difference.
    const QString before = snapshot();
    c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("ชื่อใหม่"));
    correct();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ไม่พบประวัติทั่วไป")));
    EXPECT_EQ(snapshot(), before);
    // The form is not reset by a refusal, so what was typed can still be used.
    EXPECT_EQ(text("txtName"), QStringLiteral("ชื่อใหม่"));
    EXPECT_EQ(w->currentPid(), kKnown);
}

TEST_F(EditDataUpdateEditsTest, AFailedCorrectionStoresNothing)
{
    loadKnown();
    // The general history is written before the chart, and RAISE(ABORT) undoes only the refused
    // statement. The unchanged snapshot thus shows that the program takes the first write back as
    // well.
    sql(QStringLiteral("CREATE TRIGGER refuseChart BEFORE UPDATE ON ToothExamination BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const QString before = snapshot();
    c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("ชื่อใหม่"));
    // The chart is corrected too, so that its refused write follows the
    // general history's.
    box(11)->setText(QStringLiteral("B"));
    correct();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("บันทึกการแก้ไขไม่สำเร็จ")));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(text("txtName"), QStringLiteral("ชื่อใหม่"));
}

// A pupil whose history says grade 1 but whose only chart is of grade 3: the look-up finds no
// chart to show, and a correction has only the history to write.
TEST_F(EditDataUpdateEditsTest, WithoutALoadedChartOnlyTheHistoryIsCorrectedAndTheUserIsToldSo)
{
    storePupil(kKnown, QStringLiteral("3"));
    sql(QStringLiteral("UPDATE GeneralHistory SET SchoolClass = '1'"));
    find(kKnown);
    // The case depends on this: with a chart loaded, the correction would take the other way and
    // report a saved examination.
    ASSERT_TRUE(w->loadedChartClass().isEmpty());
    boxes().clear();
    // All boxes are filled so that the check for blank teeth cannot stop the correction, and so
    // that there are codes which could wrongly be stored.
    for (const auto& [tooth, b] : w->txtToothNumber)
        b->setText(QStringLiteral("0"));
    const QString chartBefore = dump(QStringLiteral("ToothExamination"));
    c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("ชื่อใหม่"));
    correct();
    // The chart typed went nowhere: no word of a saved examination.
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกแก้ไขประวัติทั่วไปเรียบร้อยแล้ว แต่นักเรียนรายนี้ไม่มีข้อมูลการตรวจฟันของชั้นนี้ในฐานข้อมูล "
                                             "ระบบจึงไม่ได้บันทึกข้อมูลการตรวจฟัน      "));
    // An exclamation instead of the usual information box, as only half of what is on screen was
    // saved.
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Exclamation);
    EXPECT_EQ(general("PatientName").toString(), QStringLiteral("ชื่อใหม่"));
    EXPECT_EQ(general("FlagEdit").toString(), QStringLiteral("0"));
    EXPECT_EQ(dump(QStringLiteral("ToothExamination")), chartBefore);
    // It still counts as a finished correction: the window lets go of the pupil.
    EXPECT_TRUE(w->currentPid().isEmpty());
}

// A chart whose grade is Null is taken when the pupil has none of the history's grade. It is
// corrected in its own row and keeps its Null grade.
TEST_F(EditDataUpdateEditsTest, AChartWithoutAGradeIsShownAndCorrected)
{
    // As the import stores a unit's examination: no grade. A chart of
    // another grade beside it is neither shown nor touched.
    storePupil(kKnown);
    // FlagEdit starts as '1' so that the correction's '0' is seen as a change, while ExportFlag 1
    // must still be there at the end.
    sql(QStringLiteral("UPDATE ToothExamination SET SchoolClass = NULL, FlagEdit = '1', ExportFlag = 1"));
    sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, [16], [11]) VALUES (?, '3', '1', 'Z')"), {kKnown});
    find(kKnown);
    ASSERT_EQ(box(15)->text(), QStringLiteral("A"));
    // The grade-3 chart has "Z" here, so "E" can only come from the chart without a grade.
    EXPECT_EQ(box(11)->text(), QStringLiteral("E"));
    EXPECT_EQ(w->loadedCode(16), QStringLiteral("0"));
    boxes().clear();
    box(11)->setText(QStringLiteral("B"));
    correct();
    EXPECT_EQ(boxes().prompts(), QStringList{kCorrected});
    // Asks with IS NULL, which chart() cannot do. Where no such row is left, value(0) gives an
    // empty record and the checks below fail in the ordinary way.
    const QSqlRecord imported =
        Db::rows(mainDb(), QStringLiteral("SELECT * FROM ToothExamination WHERE SchoolClass IS NULL")).value(0);
    EXPECT_EQ(imported.value("11").toString(), QStringLiteral("B"));
    EXPECT_EQ(imported.value("15").toString(), QStringLiteral("A"));
    EXPECT_EQ(imported.value("FlagEdit").toString(), QStringLiteral("0"));
    EXPECT_EQ(imported.value("EditPerson").toString(), QStringLiteral("office1"));
    EXPECT_EQ(imported.value("ExportFlag").toInt(), 1);
    EXPECT_EQ(chart("3", "11").toString(), QStringLiteral("Z"));
    // Still two rows: the correction updated the chart and did not add one for grade 1.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ToothExamination")).toInt(), 2);

    // A chart of the grade goes before one without a grade.
    sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, [11]) VALUES (?, '1', 'G')"), {kKnown});
    // Three charts now, with "B", "Z" and "G" in box 11; "G" belongs to the one of the pupil's own
    // grade.
    find(kKnown);
    EXPECT_EQ(box(11)->text(), QStringLiteral("G"));
}

// Unlike a pupil without a chart from the start, whose history is still corrected, this one had a
// chart on screen that is gone by now. The whole correction is refused, history included.
TEST_F(EditDataUpdateEditsTest, AChartGoneSinceTheLookUpIsNotReportedAsSaved)
{
    loadKnown();
    sql(QStringLiteral("UPDATE ToothExamination SET FlagDelete = '0' WHERE SchoolClass = '1'"));
    // Taken once the chart is withdrawn, so it holds the state that the refusal must leave.
    const QString before = snapshot();
    c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("ชื่อใหม่"));
    correct();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ไม่พบข้อมูลการตรวจฟันที่แสดงอยู่ในฐานข้อมูลแล้ว")));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(w->currentPid(), kKnown);
    EXPECT_EQ(text("txtName"), QStringLiteral("ชื่อใหม่"));
}

TEST_F(EditDataUpdateEditsTest, DeleteNoKeepsEverything)
{
    // loadKnown() queues no answer, so the question below gets its default.
    loadKnown();
    const QString before = snapshot();
    // Answered by one Enter: No is the default, nothing goes.
    remove();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), VivirozDeletion::question(dashed(kKnown)));
    EXPECT_EQ(boxes().calls().last().flags, Msg::YesNo | Msg::Critical | Msg::DefaultButton2);
    // Works the default out from the flags the window passed, so a change of buttons or of their
    // default would fail here.
    EXPECT_EQ(Msg::defaultAnswer(boxes().calls().last().flags), Msg::No);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(w->isHidden());
}

// Deletion at the office sets FlagDelete to '0' and leaves the rows in place. The pupil has live
// and withdrawn rows, two charts and a service, with a second pupil beside, to show exactly how
// far it reaches.
TEST_F(EditDataUpdateEditsTest, DeleteYesWithdrawsTheLiveRowsOfTheThreeTables)
{
    loadKnown();
    // Withdrawn already, so it must be neither counted as live nor stamped anew.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, FlagDelete) VALUES (?, '0')"), {kKnown});
    sql(QStringLiteral("INSERT INTO Filling_History (PID) VALUES (?)"), {kKnown});
    storePupil(kOther);
    // Only the question takes this answer, and the deletion goes ahead on it; the notices that
    // follow get their defaults.
    boxes().queue(6);
    remove();
    const QString shownId = dashed(kKnown);
    auto done = [&](const char* what) {
        return QStringLiteral("ลบข้อมูล '") + QString::fromUtf8(what) + QStringLiteral("' ของนักเรียนหมายเลขบัตรประชาชน ")
            + shownId + QStringLiteral(" เรียบร้อยแล้ว ");
    };
    // Three notices, not four as in the unit's window: the services are not part of the office's
    // deletion.
    EXPECT_EQ(boxes().prompts(), (QStringList{VivirozDeletion::question(shownId), done("ประวัติทั่วไป"), done("การตรวจฟัน"),
                                              done("การเคลือบหลุมร่องฟัน")}));
    EXPECT_TRUE(w->isHidden());
    // Joins the FlagDelete values of the pupil's rows in one table, so "0,0" means two rows, both
    // withdrawn. group_concat() passes over Null, so a row without a flag would shorten the text.
    // The ID column is a parameter because VivirozHistory names it differently.
    auto left = [&](const QString& table, const QString& key) {
        return value(QStringLiteral("SELECT group_concat(FlagDelete) FROM ") + table + QStringLiteral(" WHERE ") + key
                         + QStringLiteral(" = ?"),
                     {kKnown})
            .toString();
    };
    // Both grades' charts go; every row stays, withdrawn, so that a unit's
    // re-send cannot bring the pupil back; the services stay.
    EXPECT_EQ(left(QStringLiteral("GeneralHistory"), QStringLiteral("PID")), QStringLiteral("0,0"));
    EXPECT_EQ(left(QStringLiteral("ToothExamination"), QStringLiteral("PID")), QStringLiteral("0,0"));
    EXPECT_EQ(left(QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID")), QStringLiteral("0,0"));
    // The withdrawals are the office's; a row withdrawn before keeps its marks.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(ifnull(OfficeEditFields, 'null') || ' ' || ifnull(OfficeEditDate, "
                                   "'null'), '|') FROM (SELECT * FROM VivirozHistory WHERE PatientPID = ? ORDER BY rowid)"),
                    {kKnown})
                  .toString(),
              QStringLiteral("FlagDelete 2011-07-15|null null"));
    // Both charts carry the office's mark, also the grade-3 one that was not on screen.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ToothExamination WHERE PID = ? AND OfficeEditFields = 'FlagDelete'"),
                    {kKnown})
                  .toInt(),
              2);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Filling_History")).toInt(), 1);
    // The other pupil's rows are still there, so the withdrawal went by the ID.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM GeneralHistory WHERE PID = ?"), {kOther}).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ToothExamination WHERE PID = ?"), {kOther}).toInt(), 1);
}

// Three presses of the button: with no pupil, with a changed ID, and with the general history
// already gone. Only the last one reaches the question.
TEST_F(EditDataUpdateEditsTest, DeleteAsksWheneverSomethingGoesAndRefusesAnEditedBox)
{
    remove();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อน           ")});
    loadKnown();
    const QString before = snapshot();
    c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(kOther);
    remove();
    EXPECT_EQ(boxes().prompts(), QStringList{VivirozCorrection::idChangedMessage()});
    // The loaded ID is shown again, so that the box and the rows a deletion would take belong to
    // the same pupil.
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), dashed(kKnown));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(w->isHidden());

    // Only the chart left: still a question before it goes.
    sql(QStringLiteral("DELETE FROM GeneralHistory"));
    boxes().clear();
    boxes().queue(7);
    remove();
    // The full question, although only part of what it names is still stored.
    EXPECT_EQ(boxes().prompts(), QStringList{VivirozDeletion::question(dashed(kKnown))});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ToothExamination")).toInt(), 2);
}

TEST_F(EditDataUpdateEditsTest, AFailedDeleteRemovesNothing)
{
    loadKnown();
    // The trigger waits for an UPDATE, because a deletion here changes FlagDelete; one on DELETE,
    // as in the unit's test, would not fire.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON VivirozHistory BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const QString before = snapshot();
    boxes().queue(6);
    remove();
    // The question and the failure only: no table is reported as deleted.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ลบข้อมูลไม่สำเร็จ")));
    // The refused table is one of three, and the other two must be back as they were as well.
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(w->isHidden());
}

// cmdNext drops the loaded pupil without asking and without a message. The window must then be as
// for a new pupil, with nothing left hidden, shown or disabled from the one before.
TEST_F(EditDataUpdateEditsTest, CancelReturnsTheNewPupilState)
{
    loadKnown();
    c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(1);
    c<QPushButton>(QStringLiteral("cmdNext"))->click();
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_TRUE(w->currentPid().isEmpty());
    EXPECT_TRUE(text("txtName").isEmpty());
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
    EXPECT_TRUE(shown(QStringLiteral("cmdSave")));
    EXPECT_TRUE(c(QStringLiteral("cmdSave"))->isEnabled());
    // These widgets belong to a later stage of the work and must be out of sight; the name is
    // printed where one is not.
    for (const char* hidden : {"fraDentistDetail", "fraToothDetail", "lblbl_0", "lblbl_1", "txtTotalPay", "cmdVivirozSave"})
        EXPECT_FALSE(shown(QLatin1String(hidden))) << hidden;
    // Loading may have disabled the check box of a first molar, so all four are tested for being
    // usable again.
    for (int molar : {16, 26, 36, 46})
        EXPECT_TRUE(w->chkTooth.at(molar)->isEnabled()) << molar;
}

} // namespace
