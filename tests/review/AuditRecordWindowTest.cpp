/*
 * Drives the window that records audit results for teeth drawn by unit and month, and reads the
 * outcome from its controls, the recorded message boxes and the database. A typical test stores a
 * draw as AuditSummary rows plus one AuditCheck header, picks unit, month and year, shows the
 * list, chooses a row by click or look-up, marks it and saves. The clock and the window registry
 * are shared by the tests, so set-up and tear-down put both in a known state. Reading the messages
 * also empties their record, so a comparison covers what came since it was last emptied.
 */
#include "ReviewFixture.h"

#include "platform/Clock.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "review/AuditRecord.h"
#include "review/RegisterReviewWindows.h"
#include "review/frmAuditRecord.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/RegisterShellWindows.h"
#include "shell/ReviewGrid.h"
#include "shell/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

const QString kWarn = QStringLiteral("คำเตือน");
const QString kNoUnit = QStringLiteral("กรุณาเลือก CUP ที่ต้องการบันทึกผลการ Audit        ");
const QString kNoMonth = QStringLiteral("กรุณาเลือกเดือนที่ต้องการบันทึกผลการ Audit        ");
const QString kNoYear = QStringLiteral("กรุณาเลือกปีที่ต้องการบันทึกผลการ Audit        ");
const QString kNoSample = QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในช่วงเวลาที่ท่านต้องการ     ");
const QString kNoTooth = QStringLiteral("กรุณากรอกหมายเลขซี่ฟันที่ต้องการบันทึกข้อมูล       ");
const QString kNoResult = QStringLiteral("กรุณาเลือกผลการ Audit    ");
const int kInfo = Msg::OKOnly | Msg::Information;

template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The parts of a recorded message that the tests compare. The defaulted equality checks prompt,
// title and flags together, so whole lists of boxes can be compared in order.
struct Box {
    QString prompt;
    QString title;
    int flags;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << b.prompt.toStdString() << " | " << b.title.toStdString() << " | " << b.flags;
}

QString savedText(const char* shown)
{
    return QStringLiteral("บันทึกผลการ Audit เรียบร้อยแล้วหมายเลขบัตรประชาชน = ") + QLatin1String(shown)
        + QStringLiteral(" เรียบร้อยแล้ว");
}

} // namespace

// Sets up a provincial office, code 8000X, on the fixed date 14 July 2011, which is 2554 in the
// Buddhist Era. The helpers work on control names and grid positions of the audit window.
class AuditRecordTest : public ReviewFixture {
protected:
    void SetUp() override
    {
        ReviewFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        Clock::setFixed(QDateTime(QDate(2011, 7, 14), QTime(9, 0)));
        WindowRegistry::instance().clear();
        registerReviewWindows();
    }
    void TearDown() override
    {
        // Windows are closed while the fixed clock, the registry entries and the fixture's data
        // are still there; the base class goes last.
        WindowRegistry::instance().closeAll();
        WindowRegistry::instance().clear();
        Clock::reset();
        ReviewFixture::TearDown();
    }

    // A stored draw: its audit rows and the month's header.
    void draw(const char* cup, const char* month, const char* year, int teeth, const char* firstPid = "1100000000001")
    {
        // PIDs count up from firstPid, so the teeth of one draw have distinct numbers: three from
        // 1100000000001 end in 1, 2 and 3. A second draw needs another start, or idOf would match
        // more than one row.
        const qint64 base = QByteArray(firstPid).toLongLong();
        for (int i = 0; i < teeth; ++i)
            sql(QStringLiteral("INSERT INTO AuditSummary (Cup_Code, PID, ToothNumber, month_Random, year_Random) "
                               "VALUES (?, ?, '16', ?, ?)"),
                {cup, QString::number(base + i), month, year});
        // TotalPass starts as NULL, which is a month nobody has audited, and not 0.
        sql(QStringLiteral("INSERT INTO AuditCheck (Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase, TotalPass) "
                           "VALUES (?, ?, 'พฤษภาคม', ?, ?, NULL)"),
            {cup, month, year, teeth});
    }
    qint64 idOf(const char* pid) { return value(QStringLiteral("SELECT ID FROM AuditSummary WHERE PID = ?"), {pid}).toLongLong(); }
    QVariant totalPass(const char* cup, const char* month)
    {
        return value(QStringLiteral("SELECT TotalPass FROM AuditCheck WHERE Cup_Code = ? AND Month_Audit = ?"), {cup, month});
    }

    frmAuditRecord* open()
    {
        return qobject_cast<frmAuditRecord*>(WindowRegistry::instance().open(QStringLiteral("frmAuditRecord")));
    }
    // Returns the messages so far and empties the record, so the next call sees new ones alone.
    QList<Box> takeBoxes()
    {
        QList<Box> out;
        for (const Msg::Call& call : boxes().calls())
            out.append({call.prompt, call.title, call.flags});
        boxes().clear();
        return out;
    }
    void choose(QWidget* w, int unit, int month, const char* year)
    {
        child<QComboBox>(w, "cmbCUP")->setCurrentIndex(unit);
        // Months are given as 1 to 12 and the list counts from 0. The year is the Buddhist one as
        // shown, such as 2554 for rows stored under 2011.
        child<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(month - 1);
        auto* years = child<QComboBox>(w, "cmbStartYear");
        years->setCurrentIndex(years->findText(QLatin1String(year)));
    }
    void click(QWidget* w, const char* name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    QStringList figures(QWidget* w)
    {
        return {child<QLineEdit>(w, "txtSample")->text(), child<QLineEdit>(w, "txtPass")->text(),
                child<QLineEdit>(w, "txtPercent")->text()};
    }
    QList<QStringList> gridRows(QWidget* w)
    {
        auto* grid = child<ReviewGrid>(w, "MSFlexGridHistory");
        QList<QStringList> out;
        // Row 0 is the heading, so an empty list gives one row and three teeth give four.
        for (int r = 0; r < grid->Rows(); ++r) {
            QStringList row;
            for (int c = 0; c < grid->Cols(); ++c)
                row << grid->TextMatrix(r, c);
            out << row;
        }
        return out;
    }
    int gridRowOf(QWidget* w, qint64 id)
    {
        auto* grid = child<ReviewGrid>(w, "MSFlexGridHistory");
        // Column 5 shows the ID of the audit row. The search starts below the heading, and -1
        // means the ID is not listed.
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 5) == QString::number(id))
                return r;
        return -1;
    }
    void clickRow(frmAuditRecord* w, int gridRow)
    {
        auto* grid = child<ReviewGrid>(w, "MSFlexGridHistory");
        // Grid rows count the heading as 0 but the model does not hold it: grid row 1 is model row
        // 0. The row is scrolled into view first, because the click needs a point inside the
        // viewport.
        const QModelIndex index = grid->model()->index(gridRow - 1, 2);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    void typeEntry(QWidget* w, const QString& id, const QString& tooth)
    {
        auto* box = child<MaskEdBox>(w, "MaskEdBoxID");
        box->setFocus();
        // The old digits go and the cursor returns to the start, or the typed ones could begin in
        // the middle of the mask.
        box->clearDigits();
        box->setCursorPosition(0);
        QTest::keyClicks(box, id);
        auto* toothBox = child<QLineEdit>(w, "txtToothNumber");
        toothBox->clear();
        QTest::keyClicks(toothBox, tooth);
    }
    QRadioButton* option(QWidget* w, int i) { return child<QRadioButton>(w, i == 0 ? "optResult_0" : "optResult_1"); }
    bool saveEnabled(QWidget* w) { return child<QPushButton>(w, "cmdSave")->isEnabledTo(w); }
    // Chooses a row by its grid row, marks it and saves.
    void saveRow(frmAuditRecord* w, qint64 id, bool passed)
    {
        clickRow(w, gridRowOf(w, id));
        // A click that missed its row would save the mark on another tooth, so the choice is
        // confirmed first.
        ASSERT_EQ(w->SelectedAuditID(), id);
        option(w, passed ? 0 : 1)->setChecked(true);
        click(w, "cmdSave");
        // The messages of these saves are dropped here; tests that check them click the button
        // themselves.
        boxes().clear();
    }
};

TEST_F(AuditRecordTest, OpensWithItsControlsTodayAndNothingChosen)
{
    frmAuditRecord* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("บันทึกผลการ Audit"));
    EXPECT_EQ(child<QComboBox>(w, "cmbCUP")->currentIndex(), -1);
    for (const char* name : {"cmbCUP", "cmbStartMonth", "cmbStartYear"}) {
        EXPECT_FALSE(child<QComboBox>(w, name)->isEditable()) << name;
        EXPECT_EQ(child<QComboBox>(w, name)->currentIndex(), -1) << name;
    }
    // 2548 through the year after the clock's (2011 is 2554).
    EXPECT_EQ(child<QComboBox>(w, "cmbStartYear")->count(), 8);
    EXPECT_EQ(child<QComboBox>(w, "cmbStartYear")->itemText(7), QStringLiteral("2555"));
    EXPECT_EQ(child<BuddhistDateEdit>(w, "DTPickerDate")->date(), QDate(2011, 7, 14));
    EXPECT_EQ(child<MaskEdBox>(w, "MaskEdBoxID")->mask(), QStringLiteral("#-####-#####-##-#"));
    // 0 stands for no chosen row, and saving is off as long as that holds.
    EXPECT_EQ(w->SelectedAuditID(), 0);
    EXPECT_FALSE(saveEnabled(w));
    EXPECT_EQ(child<QLabel>(w, "Label5")->text(), QStringLiteral("ผลการสุ่ม: 0=ไม่ผ่าน, 1=ผ่านการตรวจสอบ"));
    const QStringList lines = frmAuditRecord::helpText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 14); // 13 lines, the last one ended too
    EXPECT_EQ(lines.at(4), QStringLiteral("    ปรากฎหมายเลขบัตรประชาชนนั้น"));
    EXPECT_TRUE(lines.at(13).isEmpty());
    EXPECT_TRUE(child<QPlainTextEdit>(w, "txtHelp")->isHidden());
    auto* grid = child<ReviewGrid>(w, "MSFlexGridHistory");
    ASSERT_EQ(grid->Cols(), 6);
    QStringList headers;
    QList<int> widths;
    for (int c = 0; c < 6; ++c) {
        headers << grid->TextMatrix(0, c);
        widths << grid->gridModel()->widthTwips(c);
    }
    EXPECT_EQ(headers, (QStringList{"", "ลำดับ", "PID", "ซี่ฟัน", "ผลการสุ่ม", "อ้างอิง"}));
    EXPECT_EQ(widths, (QList<int>{100, 500, 1500, 450, 800, 500}));
}

TEST_F(AuditRecordTest, ShowAsksForUnitMonthYearInTurnThenListsTheDrawAndItsFigures)
{
    draw("10701", "5", "2011", 3);
    // The IDs are handed out from 1 in a new table, so the three rows are 1, 2 and 3.
    sql(QStringLiteral("UPDATE AuditSummary SET Result = '1' WHERE ID = 1"));
    sql(QStringLiteral("UPDATE AuditSummary SET Result = '0' WHERE ID = 2"));
    sql(QStringLiteral("UPDATE AuditCheck SET TotalPass = 1"));
    frmAuditRecord* w = open();
    click(w, "cmdCheck");
    child<QComboBox>(w, "cmbCUP")->setCurrentIndex(0);
    click(w, "cmdCheck");
    child<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(4);
    click(w, "cmdCheck");
    // Each click stops at the first list without a choice, so three clicks give one message each.
    EXPECT_EQ(takeBoxes(), (QList<Box>{{kNoUnit, kWarn, kInfo}, {kNoMonth, kWarn, kInfo}, {kNoYear, kWarn, kInfo}}));
    choose(w, 0, 5, "2554");
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), QList<Box>{});
    // A tooth without a result shows an empty cell, which is not the same as the 0 of a failed
    // one.
    EXPECT_EQ(gridRows(w), (QList<QStringList>{{"", "ลำดับ", "PID", "ซี่ฟัน", "ผลการสุ่ม", "อ้างอิง"},
                                               {"", "1", "1-1000-00000-00-1", "16", "1", "1"},
                                               {"", "2", "1-1000-00000-00-2", "16", "0", "2"},
                                               {"", "3", "1-1000-00000-00-3", "16", "", "3"}}));
    EXPECT_EQ(figures(w), (QStringList{"3", "1", "33.33"}));

    // Another month without a draw or header: the grid and figures empty.
    choose(w, 0, 6, "2554");
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{kNoSample, QStringLiteral("ไม่พบข้อมูล"), kInfo}}));
    EXPECT_EQ(gridRows(w).size(), 1);
    EXPECT_EQ(figures(w), (QStringList{"", "", ""}));
}

TEST_F(AuditRecordTest, HeaderWithoutPassesOrWithoutTeethFillsOnlyWhatItHas)
{
    draw("10701", "5", "2011", 2);
    sql(QStringLiteral("INSERT INTO AuditCheck (Cup_Code, Month_Audit, Year_Audit, TotalCase, TotalPass) "
                       "VALUES ('10701', '6', '2011', 0, 0)"));
    frmAuditRecord* w = open();
    choose(w, 0, 5, "2554");
    click(w, "cmdCheck");
    EXPECT_EQ(figures(w), (QStringList{"2", "", ""}));
    choose(w, 0, 6, "2554");
    click(w, "cmdCheck");
    boxes().clear();
    // Passes of 0 are shown, but 0 teeth leave nothing to divide by and the percentage stays
    // empty.
    EXPECT_EQ(figures(w), (QStringList{"0", "0", ""}));
}

TEST_F(AuditRecordTest, TenTeethThreePassedThenOneTurnedToFailed)
{
    draw("10701", "5", "2011", 10);
    frmAuditRecord* w = open();
    choose(w, 0, 5, "2554");
    click(w, "cmdCheck");
    saveRow(w, idOf("1100000000001"), true);
    saveRow(w, idOf("1100000000004"), true);
    saveRow(w, idOf("1100000000007"), false);
    saveRow(w, idOf("1100000000009"), true);
    // The tooth marked as failed does not count: 3 of 10. A whole percentage keeps one decimal,
    // 30.0, where 1 of 3 shows as 33.33.
    EXPECT_EQ(figures(w), (QStringList{"10", "3", "30.0"}));
    EXPECT_EQ(totalPass("10701", "5").toInt(), 3);

    child<BuddhistDateEdit>(w, "DTPickerDate")->setDate(QDate(2011, 7, 20));
    saveRow(w, idOf("1100000000004"), false);
    // Reads the result and the date as one text. The date is the picker's 20 July and not the
    // clock's 14 July, stored in ISO form.
    EXPECT_EQ(value(QStringLiteral("SELECT Result || ' ' || AuditDate FROM AuditSummary WHERE PID = '1100000000004'")),
              QStringLiteral("0 2011-07-20"));
    // The second save turns a pass into a fail, so the total must go down from 3 to 2; adding up
    // saves would not show that.
    EXPECT_EQ(totalPass("10701", "5").toInt(), 2);
    EXPECT_EQ(figures(w), (QStringList{"10", "2", "20.0"}));
}

TEST_F(AuditRecordTest, ClickChoosesARowAndTheHeaderOnlyClearsTheOptions)
{
    draw("10701", "5", "2011", 2);
    sql(QStringLiteral("UPDATE AuditSummary SET Result = '1' WHERE ID = 1"));
    frmAuditRecord* w = open();
    choose(w, 0, 5, "2554");
    click(w, "cmdCheck");
    clickRow(w, 1);
    EXPECT_EQ(w->SelectedAuditID(), 1);
    EXPECT_EQ(child<MaskEdBox>(w, "MaskEdBoxID")->maskText(), QStringLiteral("1-1000-00000-00-1"));
    EXPECT_EQ(child<QLineEdit>(w, "txtToothNumber")->text(), QStringLiteral("16"));
    // Result '1' is the first option, which is the numbering saveRow relies on.
    EXPECT_TRUE(option(w, 0)->isChecked());
    EXPECT_TRUE(saveEnabled(w));
    clickRow(w, 2); // not yet audited: both options cleared
    EXPECT_EQ(w->SelectedAuditID(), 2);
    EXPECT_FALSE(option(w, 0)->isChecked());
    EXPECT_FALSE(option(w, 1)->isChecked());
    option(w, 1)->setChecked(true);
    // Row 0 is the heading and has no model row to click on, so the slot is called directly.
    w->MSFlexGridHistory_Click(0);
    EXPECT_FALSE(option(w, 1)->isChecked());
    // The chosen row stays, so the save below is refused for want of a result and not for want of
    // a row.
    EXPECT_EQ(w->SelectedAuditID(), 2);

    // A save without a result says so and writes nothing.
    click(w, "cmdSave");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{kNoResult, kWarn, kInfo}}));
    EXPECT_TRUE(value(QStringLiteral("SELECT Result FROM AuditSummary WHERE ID = 2")).isNull());
}

TEST_F(AuditRecordTest, LookUpByEnterFindsAToothOfAnotherMonthAndTheSaveKeepsBothHeadersRight)
{
    draw("10701", "5", "2011", 3, "1100000000001");
    // The second draw starts at another PID and belongs to June, while May stays the chosen month.
    draw("10701", "6", "2011", 2, "1200000000001");
    sql(QStringLiteral("UPDATE AuditSummary SET Result = '1' WHERE PID = '1100000000001'"));
    sql(QStringLiteral("UPDATE AuditCheck SET TotalPass = 1 WHERE Month_Audit = '5'"));
    frmAuditRecord* w = open();
    choose(w, 0, 5, "2554");
    click(w, "cmdCheck");
    // Enter in the ID box does nothing; Enter in the tooth box looks up.
    typeEntry(w, QStringLiteral("1200000000002"), QStringLiteral(" 16 "));
    QTest::keyClick(child<MaskEdBox>(w, "MaskEdBoxID"), Qt::Key_Return);
    EXPECT_EQ(w->SelectedAuditID(), 0);
    option(w, 1)->setChecked(true); // an unaudited tooth keeps the options
    QTest::keyClick(child<QLineEdit>(w, "txtToothNumber"), Qt::Key_Return);
    EXPECT_EQ(takeBoxes(), QList<Box>{});
    const qint64 june = idOf("1200000000002");
    EXPECT_EQ(w->SelectedAuditID(), june);
    EXPECT_EQ(child<QLineEdit>(w, "txtToothNumber")->text(), QStringLiteral("16"));
    EXPECT_TRUE(option(w, 1)->isChecked());
    option(w, 0)->setChecked(true);
    click(w, "cmdSave");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{savedText("1-2000-00000-00-2"), QStringLiteral("บันทึกข้อมูล"), kInfo}}));
    // The written row's month and the chosen month, each right.
    EXPECT_EQ(totalPass("10701", "6").toInt(), 1);
    EXPECT_EQ(totalPass("10701", "5").toInt(), 1);
    // The figures stay with May, 1 of 3, although the saved tooth was June's.
    EXPECT_EQ(figures(w), (QStringList{"3", "1", "33.33"}));
    EXPECT_EQ(gridRows(w).size(), 4); // still the chosen month
    // After a save: entry empty, no row, the date kept, no save possible.
    EXPECT_TRUE(child<MaskEdBox>(w, "MaskEdBoxID")->digits().isEmpty());
    EXPECT_EQ(child<MaskEdBox>(w, "MaskEdBoxID")->mask(), QStringLiteral("#-####-#####-##-#"));
    EXPECT_TRUE(child<QLineEdit>(w, "txtToothNumber")->text().isEmpty());
    EXPECT_FALSE(option(w, 0)->isChecked());
    EXPECT_FALSE(option(w, 1)->isChecked());
    EXPECT_EQ(w->SelectedAuditID(), 0);
    EXPECT_FALSE(saveEnabled(w));
    EXPECT_EQ(child<BuddhistDateEdit>(w, "DTPickerDate")->date(), QDate(2011, 7, 14));
}

TEST_F(AuditRecordTest, LookUpMessagesAndWhatIsNotFound)
{
    draw("10701", "5", "2011", 2);
    frmAuditRecord* w = open();
    // The message repeats the ID in its mask and the text of the tooth, with the critical icon
    // where the requests for missing input have the information one.
    const auto notFound = [](const char* id, const char* tooth) {
        return Box{QStringLiteral("ไม่พบหมายเลขบัตรประชาชน ") + QLatin1String(id) + QStringLiteral(" สำหรับฟันซี่ #")
                       + QLatin1String(tooth) + QStringLiteral(" ในฐานข้อมูลการสุ่มตรวจสอบ"),
                   kWarn, Msg::OKOnly | Msg::Critical};
    };
    // No digit typed: nothing at all.
    child<QLineEdit>(w, "txtToothNumber")->setText(QStringLiteral("16"));
    click(w, "cmdGoOn");
    EXPECT_EQ(takeBoxes(), QList<Box>{});
    // No tooth; then no unit: no query.
    typeEntry(w, QStringLiteral("1100000000001"), QString());
    click(w, "cmdGoOn");
    typeEntry(w, QStringLiteral("1100000000001"), QStringLiteral("16"));
    click(w, "cmdGoOn");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{kNoTooth, kWarn, kInfo}, {kNoUnit, kWarn, kInfo}}));
    child<QComboBox>(w, "cmbCUP")->setCurrentIndex(0);
    click(w, "cmdGoOn");
    // The unit is enough for a look-up: no month or year is chosen and the list was not shown.
    EXPECT_EQ(w->SelectedAuditID(), 1);
    // A partly typed ID, a wrong tooth, a quote: not found, no row chosen.
    typeEntry(w, QStringLiteral("11000"), QStringLiteral("16"));
    click(w, "cmdGoOn");
    // Row 1 was chosen by the look-up before. A failed one must drop it, or the next save would
    // write to a tooth that is not in the boxes.
    EXPECT_EQ(w->SelectedAuditID(), 0);
    EXPECT_FALSE(saveEnabled(w));
    typeEntry(w, QStringLiteral("1100000000001"), QStringLiteral("1'6 "));
    click(w, "cmdGoOn");
    // 11000 fills the first two groups and leaves 5, 2 and 1 blanks between the dashes. The wrong
    // tooth comes back with its quote and the blank behind it unchanged.
    EXPECT_EQ(takeBoxes(), (QList<Box>{notFound("1-1000-     -  - ", "16"), notFound("1-1000-00000-00-1", "1'6 ")}));
    EXPECT_EQ(w->SelectedAuditID(), 0);
}

TEST_F(AuditRecordTest, ARowAboveSixteenBitsIsChosenAndSaved)
{
    // 40000 is beyond 32767, the largest signed 16-bit number, so an ID held in such a type would
    // not find its row again.
    sql(QStringLiteral("INSERT INTO AuditSummary (ID, Cup_Code, PID, ToothNumber, month_Random, year_Random) "
                       "VALUES (40000, '10701', '1100000000001', '26', '5', '2011')"));
    sql(QStringLiteral("INSERT INTO AuditCheck (Cup_Code, Month_Audit, Year_Audit, TotalCase) VALUES ('10701', '5', '2011', 1)"));
    frmAuditRecord* w = open();
    choose(w, 0, 5, "2554");
    click(w, "cmdCheck");
    saveRow(w, 40000, true);
    EXPECT_EQ(value(QStringLiteral("SELECT Result FROM AuditSummary WHERE ID = 40000")), QStringLiteral("1"));
    EXPECT_EQ(figures(w), (QStringList{"1", "1", "100.0"}));
}

TEST_F(AuditRecordTest, SaveWithoutSampleRowsInTheChosenMonthLeavesThePercentageEmpty)
{
    draw("10701", "5", "2011", 1);
    frmAuditRecord* w = open();
    choose(w, 0, 5, "2554");
    click(w, "cmdCheck");
    clickRow(w, 1);
    option(w, 0)->setChecked(true);
    choose(w, 0, 8, "2554"); // the lists changed after the row was chosen
    click(w, "cmdSave");
    // The save goes to the row chosen in May. Then the list is refreshed for August, which has no
    // draw, and that brings the second message.
    EXPECT_EQ(takeBoxes(), (QList<Box>{{savedText("1-1000-00000-00-1"), QStringLiteral("บันทึกข้อมูล"), kInfo},
                                       {kNoSample, QStringLiteral("ไม่พบข้อมูล"), kInfo}}));
    EXPECT_EQ(totalPass("10701", "5").toInt(), 1);
    // After this save the numbers are 0, where showing a month without a header leaves them empty;
    // 0 teeth give no percentage.
    EXPECT_EQ(figures(w), (QStringList{"0", "0", ""}));
}

TEST_F(AuditRecordTest, CommandOnlyAtAnOfficeAndTheDateIsTodayAtEveryOpening)
{
    WindowRegistry::instance().clear();
    registerShellWindows();
    registerReviewWindows();
    for (const bool office : {false, true}) {
        if (office)
            setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        else
            setUpInstallation();
        MDIfrmNewMenu window;
        // The menu command is sent by its key in both cases; at a unit it must open nothing.
        window.xMenu1_ItemClick(QStringLiteral("keyAuditRecord"));
        QWidget* w = WindowRegistry::instance().find(QStringLiteral("frmAuditRecord"));
        EXPECT_EQ(w != nullptr, office);
        if (w) {
            EXPECT_EQ(child<BuddhistDateEdit>(w, "DTPickerDate")->date(), QDate(2011, 7, 14));
            // A changed date and a moved clock tell a fresh opening from a window that kept its
            // old date: the picker must show 15 July, not 1 January or 14 July.
            child<BuddhistDateEdit>(w, "DTPickerDate")->setDate(QDate(2011, 1, 1));
            WindowRegistry::instance().closeAll();
            Clock::setFixed(QDateTime(QDate(2011, 7, 15), QTime(9, 0)));
            window.xMenu1_ItemClick(QStringLiteral("keyAuditRecord"));
            w = WindowRegistry::instance().find(QStringLiteral("frmAuditRecord"));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(child<BuddhistDateEdit>(w, "DTPickerDate")->date(), QDate(2011, 7, 15));
        }
        WindowRegistry::instance().closeAll();
    }
}
