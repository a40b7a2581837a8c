/*
 * Drives the target, results and school check windows through their widgets and compares what they
 * show, store and say. A target typed in frmGoal lands in CupTarget; frmTarget sets it against the
 * sealings in VivirozHistory; frmSchoolCheck counts pupils and sealings per school. The window
 * registry, the clock and the list of message boxes are shared by the whole process, so SetUp
 * prepares them and TearDown puts them back. Message boxes are recorded, and takeBoxes() empties
 * the record, so each check sees just the boxes raised since the one before.
 */
#include "ReviewFixture.h"

#include "TypeText.h"
#include "platform/Database.h"
#include "platform/Clock.h"
#include "review/RegisterReviewWindows.h"
#include "review/frmGoal.h"
#include "shell/ComboTypeAhead.h"
#include "shell/ReviewGrid.h"
#include "shell/UnitPicker.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString kWarn = QStringLiteral("คำเตือน");
const QString kSaved = QStringLiteral("บันทึกเป้าหมาย");
const QString kBanNaDoem = QStringLiteral("โรงพยาบาลบ้านนาเดิม"); // 10701, item 0
const QString kKhaoPhanom = QStringLiteral("โรงพยาบาลเขาพนม");   // 10702, item 1

// A widget that has the name but another type also counts as missing, and the name is logged
// before the caller uses the pointer.
template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The text for a unit that had no target yet; changed() is the one for an edit or for rewriting a
// stored target.
QString added(const QString& unit)
{
    return QStringLiteral("บันทึกเป้าหมาย CUP ") + unit + QStringLiteral(" เรียบร้อยแล้ว");
}
QString changed(const QString& unit)
{
    return QStringLiteral("บันทึกการแก้ไขเป้าหมาย CUP ") + unit + QStringLiteral(" เรียบร้อยแล้ว");
}

} // namespace

// Boxes lists message boxes in the order they came up, as prompt and title.
class TargetWindowsTest : public ReviewFixture {
protected:
    using Boxes = QList<std::pair<QString, QString>>;

    void SetUp() override
    {
        ReviewFixture::SetUp();
        // The registry outlives a single test, so it is emptied before the windows are registered
        // again.
        WindowRegistry::instance().clear();
        registerReviewWindows();
        // 8000X becomes the office's own code, under which the last entry of the unit list is
        // stored.
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        // The fixed day is what the window writes as TargetDate, hence the 2011-05-04 in the
        // expected rows.
        Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(10, 15)));
    }
    // Windows go first, then deletions still queued are run, and the base fixture is taken down
    // last, so no window is left over when the next test starts.
    void TearDown() override
    {
        WindowRegistry::instance().closeAll();
        WindowRegistry::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::reset();
        ReviewFixture::TearDown();
    }

    QWidget* open(const char* name) { return WindowRegistry::instance().open(QLatin1String(name)); }
    // Returns the boxes and forgets them; a test that skips this call finds old boxes in its next
    // check.
    Boxes takeBoxes()
    {
        Boxes out;
        for (const Msg::Call& call : boxes().calls())
            out.append({call.prompt, call.title});
        boxes().clear();
        return out;
    }
    // The name x and the date 2011-01-01 are marks: a row the window has written carries the
    // unit's real name and the fixed day instead.
    void target(const char* cup, const QVariant& value)
    {
        sql(QStringLiteral("INSERT INTO CupTarget (Cup_Code, Cup_Name, TargetDate, Target) VALUES (?, 'x', '2011-01-01', ?)"),
            {cup, value});
    }
    // Rows are joined with a semicolon, so a second row for the same unit would show up, and a
    // unit without a row gives an empty string. typeof tells a number from the same digits kept as
    // text.
    QString stored(const char* cup)
    {
        return value(QStringLiteral("SELECT group_concat(Cup_Name || '/' || TargetDate || '/' || Target || '/' || "
                                    "typeof(Target), ';') FROM CupTarget WHERE Cup_Code = ?"),
                     {cup})
            .toString();
    }
    // Deals the teeth out to the children in turn: 24 teeth for 10 children give the first four 3
    // each and the other six 2. children must be above zero, and teeth at least as many as
    // children, or some child gets no row.
    void sealings(const char* cup, int children, int teeth)
    {
        // One transaction for the whole batch, which spares SQLite a commit per row.
        Db::Transaction tx(mainDb());
        for (int i = 0; i < teeth; ++i)
            sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, Cup_Code, VivirozDate, ToothNumber, "
                               "VivirozHistory, years, FlagDelete) VALUES (?, ?, '2011-05-04', '16', '1', '2554', '1')"),
                {QStringLiteral("%1%2").arg(cup).arg(i % children, 8, 10, QLatin1Char('0')), cup});
        tx.commit();
    }

    // The target window as the keyboard drives it: the unit chosen in the
    // focused combo, Enter to the target box.
    void activate(QWidget* w)
    {
        // window() is w itself when w is top-level, otherwise the window that holds it.
        QWidget* window = w->window();
        window->show();
        QApplication::setActiveWindow(window);
        // Focus checks and the steps that run on leaving a field need an active window, so tests
        // that rely on them call this first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Setting the index does not look up the target; leaving the combo does. Return moves on to
    // the target box, which runs the look-up and gives typeGoal() the focus it expects.
    void chooseUnit(QWidget* goal, int index)
    {
        auto* cup = child<QComboBox>(goal, "cmbCUP");
        cup->setFocus(Qt::TabFocusReason);
        cup->setCurrentIndex(index);
        QTest::keyClick(cup, Qt::Key_Return);
    }
    // Call after chooseUnit(), with the focus in the box. What is typed replaces the selected old
    // text; for an empty text there is nothing to type, so Backspace has to delete the selection.
    void typeGoal(QWidget* goal, const QString& text)
    {
        auto* box = child<QLineEdit>(goal, "txtGoal");
        EXPECT_TRUE(box->hasFocus());
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            typeText(box, text);
    }
    QString goalText(QWidget* goal) { return child<QLineEdit>(goal, "txtGoal")->text(); }
    // True when the record button is offered, false for the edit button; the check in between
    // fails if both or neither are shown. isHidden() is used because it also answers before the
    // window itself is on screen.
    bool recordShown(QWidget* goal)
    {
        const bool record = !child<QPushButton>(goal, "cmdRecord")->isHidden();
        EXPECT_NE(record, !child<QPushButton>(goal, "cmdEdit")->isHidden());
        return record;
    }
    // An index of -1 means no unit is chosen; the shown text is checked as well, so no old name
    // may remain.
    bool cleared(QWidget* goal)
    {
        auto* cup = child<QComboBox>(goal, "cmbCUP");
        return goalText(goal).isEmpty() && cup->currentIndex() == -1 && cup->currentText().isEmpty();
    }
};

TEST_F(TargetWindowsTest, GoalWindowRecordsATypedTarget)
{
    QWidget* goal = open("frmGoal");
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(goal->isWindow());
    // Opened through the registry the window is not modal; the button in frmTarget opens it as
    // modal, see ResultsRebuiltAfterTheGoalWindowCloses.
    EXPECT_FALSE(static_cast<QDialog*>(goal)->isModal());
    EXPECT_EQ(goal->windowTitle(), QStringLiteral("เป้าหมายราย CUP"));
    EXPECT_EQ(child<QLabel>(goal, "lblCup_0")->text(), QStringLiteral("CUP:"));
    EXPECT_EQ(child<QLabel>(goal, "lblCup_1")->text(), QStringLiteral("เป้าหมาย(ซี่):"));
    auto* cup = child<QComboBox>(goal, "cmbCUP");
    EXPECT_FALSE(cup->isEditable());
    // Three units and the office's own entry, which is item 3.
    ASSERT_EQ(cup->count(), 4);
    EXPECT_EQ(cup->currentIndex(), -1);
    EXPECT_TRUE(recordShown(goal));
    activate(goal);

    chooseUnit(goal, 0);
    EXPECT_TRUE(recordShown(goal));
    typeGoal(goal, QStringLiteral("1234"));
    // Leaving the box adds the thousands separator, so the save has to read 1,234 back as 1234,
    // which the stored row proves.
    QTest::keyClick(child<QLineEdit>(goal, "txtGoal"), Qt::Key_Tab);
    EXPECT_EQ(goalText(goal), QStringLiteral("1,234"));
    EXPECT_TRUE(child<QPushButton>(goal, "cmdRecord")->hasFocus());
    QTest::mouseClick(child<QPushButton>(goal, "cmdRecord"), Qt::LeftButton);
    EXPECT_EQ(takeBoxes(), (Boxes{{added(kBanNaDoem), kSaved}}));
    EXPECT_EQ(MsgResult, QStringLiteral("1"));
    EXPECT_EQ(stored("10701"), kBanNaDoem + QStringLiteral("/2011-05-04/1234/integer"));
    EXPECT_TRUE(cleared(goal));
    EXPECT_TRUE(recordShown(goal));

    // The office's own entry, by Enter in the target box.
    chooseUnit(goal, 3);
    typeGoal(goal, QStringLiteral("50"));
    QTest::keyClick(child<QLineEdit>(goal, "txtGoal"), Qt::Key_Return);
    EXPECT_EQ(takeBoxes(), (Boxes{{added(UnitPicker::officeEntryName()), kSaved}}));
    EXPECT_EQ(stored("8000X"), UnitPicker::officeEntryName() + QStringLiteral("/2011-05-04/50/integer"));

    // Typing 0 and leaving the box empties it, and 0 is still what is kept.
    chooseUnit(goal, 2);
    typeGoal(goal, QStringLiteral("0"));
    QTest::keyClick(child<QLineEdit>(goal, "txtGoal"), Qt::Key_Tab);
    EXPECT_EQ(goalText(goal), QString());
    QTest::mouseClick(child<QPushButton>(goal, "cmdRecord"), Qt::LeftButton);
    EXPECT_EQ(takeBoxes(), (Boxes{{added(QStringLiteral("โรงพยาบาลทุ่งใหญ่")), kSaved}}));
    // The box was empty when the button was pressed, yet an integer 0 is stored: the window keeps
    // a typed 0 apart from no entry, which GoalWindowRefusesWhatIsNoWholeNumber shows being
    // refused.
    EXPECT_EQ(stored("10703"), QStringLiteral("โรงพยาบาลทุ่งใหญ่/2011-05-04/0/integer"));

    // Without a unit: nothing written, no message, the window cleared.
    child<QLineEdit>(goal, "txtGoal")->setText(QStringLiteral("77"));
    QTest::mouseClick(child<QPushButton>(goal, "cmdRecord"), Qt::LeftButton);
    EXPECT_TRUE(takeBoxes().isEmpty());
    // The three rows are those saved above for 10701, 8000X and 10703; the 77 added none.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CupTarget")).toInt(), 3);
    EXPECT_TRUE(cleared(goal));

    // Escape closes the window for good: the next command loads it afresh.
    QTest::keyClick(child<QLineEdit>(goal, "txtGoal"), Qt::Key_Escape);
    // Runs a deletion the close may have queued, so that the registry is asked about the final
    // state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmGoal")), nullptr);
}

TEST_F(TargetWindowsTest, LookUpShowsTheStoredTargetForEditing)
{
    target("10702", 5000);
    QWidget* goal = open("frmGoal");
    activate(goal);

    chooseUnit(goal, 1);
    // The look-up filled the box from the stored 5000, and the edit button has taken the place of
    // the record button.
    EXPECT_EQ(goalText(goal), QStringLiteral("5,000"));
    EXPECT_FALSE(recordShown(goal));
    // Another unit without a target: back to "บันทึก", and the other unit's
    // target does not stay in the box.
    chooseUnit(goal, 0);
    EXPECT_TRUE(recordShown(goal));
    EXPECT_EQ(goalText(goal), QString());
    // A target typed before the unit is chosen stays.
    chooseUnit(goal, 1);
    // The same change of unit without Return: moving the focus to the target box is enough to run
    // the look-up, and the 5,000 of the unit before is emptied again.
    child<QComboBox>(goal, "cmbCUP")->setFocus(Qt::TabFocusReason);
    child<QComboBox>(goal, "cmbCUP")->setCurrentIndex(0);
    child<QLineEdit>(goal, "txtGoal")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(goalText(goal), QString());
    // Typed by hand, not filled in by a look-up, so choosing another unit without a target leaves
    // the 30 alone.
    typeText(child<QLineEdit>(goal, "txtGoal"), QStringLiteral("30"));
    child<QComboBox>(goal, "cmbCUP")->setFocus(Qt::TabFocusReason);
    child<QComboBox>(goal, "cmbCUP")->setCurrentIndex(2);
    QTest::keyClick(child<QComboBox>(goal, "cmbCUP"), Qt::Key_Return);
    EXPECT_EQ(goalText(goal), QStringLiteral("30"));

    // Enter in the box after a look-up runs the edit, once.
    chooseUnit(goal, 1);
    // The separator may be typed as well: 6,500 is stored as the integer 6500.
    typeGoal(goal, QStringLiteral("6,500"));
    QTest::keyClick(child<QLineEdit>(goal, "txtGoal"), Qt::Key_Return);
    // A single box in the list is the proof that Enter did not save twice.
    EXPECT_EQ(takeBoxes(), (Boxes{{changed(kKhaoPhanom), kSaved}}));
    EXPECT_EQ(stored("10702"), kKhaoPhanom + QStringLiteral("/2011-05-04/6500/integer"));
    EXPECT_TRUE(cleared(goal));
    EXPECT_TRUE(recordShown(goal));

    // The row went away meanwhile: the edit adds it.
    chooseUnit(goal, 1);
    // The look-up has already put 6,500 in the box, so Enter saves a value whose row no longer
    // exists. The message is still the one for an edit.
    sql(QStringLiteral("DELETE FROM CupTarget"));
    QTest::keyClick(child<QLineEdit>(goal, "txtGoal"), Qt::Key_Return);
    EXPECT_EQ(takeBoxes(), (Boxes{{changed(kKhaoPhanom), kSaved}}));
    EXPECT_EQ(stored("10702"), kKhaoPhanom + QStringLiteral("/2011-05-04/6500/integer"));

    // "บันทึก" on a unit that has a target (chosen without leaving the
    // combo) rewrites it, with the edit's message.
    child<QComboBox>(goal, "cmbCUP")->setCurrentIndex(1);
    child<QLineEdit>(goal, "txtGoal")->setText(QStringLiteral("7000"));
    // Together with the case above: whether a row is added or rewritten depends on what the table
    // holds at the moment of saving, not on the button pressed.
    QTest::mouseClick(child<QPushButton>(goal, "cmdRecord"), Qt::LeftButton);
    EXPECT_EQ(takeBoxes(), (Boxes{{changed(kKhaoPhanom), kSaved}}));
    EXPECT_EQ(stored("10702"), kKhaoPhanom + QStringLiteral("/2011-05-04/7000/integer"));
}

TEST_F(TargetWindowsTest, GoalWindowRefusesWhatIsNoWholeNumber)
{
    target("10702", 5000);
    QWidget* goal = open("frmGoal");
    activate(goal);
    // Nothing, letters, a negative number, a fraction, and digits followed by a word. The last
    // would pass as 12 in a parser that stops at the first character it cannot read.
    for (const char* text : {"", "abc", "-5", "1.5", "12 ซี่"}) {
        for (const char* button : {"cmdRecord", "cmdEdit"}) {
            // Each button needs a unit that brings it up: item 0 has no target and shows the
            // record button, item 1 has 5000 and shows the edit button. The std::string makes this
            // a comparison of text, not of pointers.
            chooseUnit(goal, button == std::string("cmdRecord") ? 0 : 1);
            typeGoal(goal, QString::fromUtf8(text));
            QTest::keyClick(child<QLineEdit>(goal, "txtGoal"), Qt::Key_Tab);
            // Text that is no number stays as typed when the box is left.
            EXPECT_EQ(goalText(goal), QString::fromUtf8(text));
            QTest::mouseClick(child<QPushButton>(goal, button), Qt::LeftButton);
            EXPECT_EQ(takeBoxes(), (Boxes{{frmGoal::badTargetMessage(), kWarn}})) << text << button;
            EXPECT_EQ(goalText(goal), QString::fromUtf8(text));
            // After a refusal both the text and the unit stay, so the entry can be corrected in
            // place.
            EXPECT_NE(child<QComboBox>(goal, "cmbCUP")->currentIndex(), -1);
        }
    }
    EXPECT_EQ(stored("10701"), QString());
    // The name x and the old date are still there, so none of the refused edits touched the row.
    EXPECT_EQ(stored("10702"), QStringLiteral("x/2011-01-01/5000/integer"));
}

TEST_F(TargetWindowsTest, ResultsWindowShowsEachUnitAgainstItsTarget)
{
    // Three cases side by side: 10702 has a target and sealings, 10701 a target of 0 with
    // sealings, 10703 a target but no sealings.
    target("10702", 200);
    sealings("10702", 40, 120);
    target("10701", 0);
    sealings("10701", 10, 24);
    target("10703", 300);
    QWidget* w = open("frmTarget");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("สรุปผลงานการเคลือบหลุมร่องฟัน"));
    auto* grid = child<ReviewGrid>(w, "MSFlexGridSummary");
    ASSERT_EQ(grid->Cols(), 9);
    // The header and two units; 10703 gets no row because it has no sealings. For 10702 the
    // columns are 120 / 200 = 60.00 percent and 120 / 40 = 3.00 teeth per child. A target of 0
    // leaves the target and percent of 10701 blank, while its 24 / 10 = 2.40 is still shown.
    ASSERT_EQ(grid->Rows(), 3);
    const QList<QStringList> expected{
        {"", "ลำดับ", "รหัส", "CUP", "ราย", "ซี่", "เป้าหมาย", "ผลงาน(%)", "การกระจาย(ซี่/คน)"},
        {"", "1", "10702", kKhaoPhanom, "40", "120", "200", "60.00", "3.00"},
        {"", "2", "10701", kBanNaDoem, "10", "24", "", "", "2.40"},
    };
    for (int r = 0; r < 3; ++r) {
        QStringList row;
        for (int c = 0; c < 9; ++c)
            row << grid->TextMatrix(r, c);
        EXPECT_EQ(row, expected.at(r));
    }
    const int widths[] = {100, 500, 900, 2000, 700, 700, 800, 900, 1400};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(grid->gridModel()->widthTwips(c), widths[c]) << c;
    // The model does not count the header row, so grid row 1 is model row 0.
    const auto back = [&](int row, int column) {
        return grid->model()->index(row - 1, column).data(Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(back(1, 0), QColor(255, 128, 0));
    EXPECT_EQ(back(2, 3), w->palette().color(QPalette::Window));
    EXPECT_EQ(back(2, 7), QColor(128, 255, 128));
    EXPECT_EQ(back(2, 8), QColor(0, 255, 0));
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(0, 255, 0));

    // Targets of the units that have sealings: 200 + 0. The result is 120 + 24 = 144 teeth, and
    // 144 / 200 gives 72.0.
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalGoal")->text(), QStringLiteral("200"));
    EXPECT_EQ(child<QLineEdit>(w, "txtResult")->text(), QStringLiteral("144"));
    EXPECT_EQ(child<QLineEdit>(w, "txtPercent")->text(), QStringLiteral("72.0"));
    // All targets, including the 300 of 10703 that has no row in the grid: 200 + 0 + 300 = 500,
    // and 144 / 500 gives 28.8.
    EXPECT_EQ(child<QLineEdit>(w, "txtTargetAll")->text(), QStringLiteral("500"));
    EXPECT_EQ(child<QLineEdit>(w, "txtPercentAll")->text(), QStringLiteral("28.8"));

    // The note reads the ratio as the column shows it: 24 teeth / 10 pupils = 2.40.
    const QString blanks(18, QLatin1Char(' '));
    EXPECT_EQ(child<QLabel>(w, "Label1_1")->text(),
              blanks + QStringLiteral("การกระจาย คำนวณจาก จำนวนซี่ที่ทำการเคลือบหลุมร่องฟัน/จำนวนนักเรียนที่ได้รับการเคลือบหลุมร่องฟัน"));
    EXPECT_EQ(child<QLabel>(w, "Label1_2")->text(), blanks + QStringLiteral("ซึ่งการกระจายที่ตรงตามเป้าหมายที่สุดคือ 2.40 ซี่ต่อคน"));
    // Index 4 is the fifth line of the text; value() gives an empty string if there are fewer
    // lines, so the check fails instead of running past the end.
    EXPECT_EQ(child<QPlainTextEdit>(w, "Text1")->toPlainText().split(QLatin1Char('\n')).value(4),
              QStringLiteral("  บันทึกผลงานราย CUP"));
    EXPECT_EQ(child<QPushButton>(w, "cmdGoal")->toolTip(),
              QStringLiteral("กดเพื่อบันทึกเป้าหมายซี่ฟันที่จะทำการเคลือบหลุมร่องฟัน ราย CUP"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalGoal")->toolTip(), QStringLiteral("คิดเป้าหมายเฉพาะ CUP ที่มีการส่งข้อมูลเท่านั้น"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTargetAll")->toolTip(), QStringLiteral("คิดจากเป้าหมายทั้งจังหวัด"));

    // Brought to the front again, the window keeps what it showed.
    sql(QStringLiteral("DELETE FROM VivirozHistory"));
    // With the sealings deleted, a rebuild would leave just the header and raise the box for
    // missing data. Three rows and no box show that none took place.
    EXPECT_EQ(open("frmTarget"), w);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_TRUE(takeBoxes().isEmpty());
}

TEST_F(TargetWindowsTest, ResultsWithoutSealantsOfTheYear)
{
    target("10701", 300);
    QWidget* w = open("frmTarget");
    EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในฐานข้อมูล     "),
                                   QStringLiteral("ไม่พบข้อมูล")}}));
    // Just the header. The 300 of 10701 is missing from the first total, since the unit has no
    // sealings, but counts in the total of all targets below.
    EXPECT_EQ(child<ReviewGrid>(w, "MSFlexGridSummary")->Rows(), 1);
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalGoal")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(w, "txtResult")->text(), QString());
    // Nothing done against a total of 0 is shown as 0.0, so the empty divisor has to be handled
    // before the percentage is formed.
    EXPECT_EQ(child<QLineEdit>(w, "txtPercent")->text(), QStringLiteral("0.0"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTargetAll")->text(), QStringLiteral("300"));
    EXPECT_EQ(child<QLineEdit>(w, "txtPercentAll")->text(), QStringLiteral("0.0"));
}

TEST_F(TargetWindowsTest, ResultsRebuiltAfterTheGoalWindowCloses)
{
    sealings("10701", 10, 24);
    QWidget* w = open("frmTarget");
    takeBoxes();
    auto* grid = child<ReviewGrid>(w, "MSFlexGridSummary");
    // 10701 has 24 teeth but no row in CupTarget, and such a unit is left out of the grid. A
    // stored target of 0 is different: it gives a row with blank cells, as in
    // ResultsWindowShowsEachUnitAgainstItsTarget.
    ASSERT_EQ(grid->Rows(), 1);

    // Modal: a target recorded in it shows once it closes.
    bool wasModal = false;
    // Has to be queued before the click on cmdGoal: that click does not return until the modal
    // window closes, and the timer fires inside the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* goal = qobject_cast<frmGoal*>(QApplication::activeModalWidget());
        ASSERT_NE(goal, nullptr);
        wasModal = goal->isModal();
        child<QComboBox>(goal, "cmbCUP")->setCurrentIndex(0);
        child<QLineEdit>(goal, "txtGoal")->setText(QStringLiteral("48"));
        QTest::mouseClick(child<QPushButton>(goal, "cmdRecord"), Qt::LeftButton);
        EXPECT_EQ(grid->Rows(), 1); // not before it closes
        // Ends the modal loop, which lets the click that opened the window return.
        QTest::mouseClick(child<QPushButton>(goal, "cmdExit"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(w, "cmdGoal"), Qt::LeftButton);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(takeBoxes(), (Boxes{{added(kBanNaDoem), kSaved}}));
    ASSERT_EQ(grid->Rows(), 2);
    // 24 teeth against the new target of 48.
    EXPECT_EQ(grid->TextMatrix(1, 7), QStringLiteral("50.00"));
    // The modal window is not one of the registry's, or has left it by now, so the next open()
    // starts a new one.
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmGoal")), nullptr);

    // The menu's window is open already: the button brings it up, and the
    // summary follows when it closes.
    QWidget* goal = open("frmGoal");
    // This click returns at once, because the window is already open and not modal; the steps can
    // follow in plain order without a timer.
    QTest::mouseClick(child<QPushButton>(w, "cmdGoal"), Qt::LeftButton);
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmGoal")), goal);
    child<QComboBox>(goal, "cmbCUP")->setCurrentIndex(0);
    child<QLineEdit>(goal, "txtGoal")->setText(QStringLiteral("240"));
    QTest::mouseClick(child<QPushButton>(goal, "cmdRecord"), Qt::LeftButton);
    // The row with 48 exists by now, so this save is an edit.
    EXPECT_EQ(takeBoxes(), (Boxes{{changed(kBanNaDoem), kSaved}}));
    EXPECT_EQ(grid->TextMatrix(1, 7), QStringLiteral("50.00"));
    QTest::mouseClick(child<QPushButton>(goal, "cmdExit"), Qt::LeftButton);
    // Queued deletions are run before the grid is read, so the close is complete: 24 / 240 gives
    // 10.00, where the line before the close still had 50.00.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid->TextMatrix(1, 7), QStringLiteral("10.00"));
}

// Takes over the set-up and helpers of the target tests and adds those for the school check
// window.
class SchoolCheckTest : public TargetWindowsTest {
protected:
    void search(QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "cmdSearch"), Qt::LeftButton); }
    // Leaves out the header row and the blank first column, so the first text of each row is its
    // running number.
    QList<QStringList> rows(QWidget* w)
    {
        auto* grid = child<ReviewGrid>(w, "MSFlexGridRandom");
        QList<QStringList> out;
        for (int r = 1; r < grid->Rows(); ++r) {
            QStringList row;
            for (int c = 1; c < grid->Cols(); ++c)
                row << grid->TextMatrix(r, c);
            out << row;
        }
        return out;
    }
};

TEST_F(SchoolCheckTest, TheWindowSaysItCountsTheProgrammeYearAndAsksOnlyForAUnit)
{
    QWidget* w = open("frmSchoolCheck");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ตรวจสอบผลงานรายโรงเรียน"));
    // No month or year to choose: they would not narrow the counts.
    for (const char* gone : {"cmbStartMonth", "cmbStartYear", "chkDuration", "fraToTime"})
        EXPECT_EQ(w->findChild<QWidget*>(QLatin1String(gone)), nullptr) << gone;
    // The note carries the year taken from ProjectYear, the same value that limits the counts.
    EXPECT_EQ(child<QLabel>(w, "lblProjectYear")->text(),
              QStringLiteral("หมายเหตุ: ระบบจะแสดงเฉพาะข้อมูลในปีงบประมาณ ") + ProjectYear + QStringLiteral(" เท่านั้น"));
    EXPECT_FALSE(child<QLabel>(w, "lblProjectYear")->isHidden());
    EXPECT_TRUE(child<QComboBox>(w, "cmbCUP")->isEditable());
    EXPECT_EQ(child<QComboBox>(w, "cmbCUP")->currentText(), QString());
    auto* grid = child<ReviewGrid>(w, "MSFlexGridRandom");
    EXPECT_EQ(grid->Cols(), 8);
    QStringList headers;
    for (int c = 0; c < 8; ++c)
        headers << grid->TextMatrix(0, c);
    EXPECT_EQ(headers, (QStringList{"", "ลำดับ", "โรงเรียน", "ตรวจ ป.1", "ตรวจ ป.3", "ตรวจ ป.6", "Viviroz คน", "Viviroz ซี่"}));
    EXPECT_EQ(grid->gridModel()->widthTwips(7), 1400);

    // Two searches, checked together below in this order: the first has no unit and brings the
    // request to choose one, the second has 10703, which has no rows, and brings the box for
    // missing data.
    search(w);
    child<QComboBox>(w, "cmbCUP")->setCurrentIndex(2);
    search(w);
    EXPECT_EQ(takeBoxes(), (Boxes{
                               {QStringLiteral("กรุณาเลือกโรงเรียนที่ต้องการสืบค้นข้อมูล            "), kWarn},
                               {QStringLiteral("ไม่พบข้อมูลการส่งออก     "), QStringLiteral("ไม่พบข้อมูล")},
                           }));
    EXPECT_EQ(MsgResult, QStringLiteral("1"));
    EXPECT_EQ(grid->Rows(), 1);
    // From the unit list, Enter goes to the search button.
    activate(w);
    child<QComboBox>(w, "cmbCUP")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(child<QComboBox>(w, "cmbCUP"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(w, "cmdSearch"));
}

TEST_F(SchoolCheckTest, EachSearchShowsTheChosenUnitsOwnSchools)
{
    // Dates do not limit the counts, the year does: pupils 6, 7 and 8 lie outside May and make up
    // the 3 in grade 1, while pupil 4 and pupil 1's second sealing, both filed under 2553, are
    // left out.
    seed();
    QWidget* w = open("frmSchoolCheck");
    child<QComboBox>(w, "cmbCUP")->setCurrentIndex(0);
    search(w);
    // 10701: เทศบาล has pupil 1 (grade 3, one tooth sealed again), pupils
    // 6, 7, 8 (grade 1, none sealed), and 5 (withdrawn, counted nowhere);
    // วัดเกาะ pupil 3 with two live teeth and a withdrawn one, not counted.
    // The other unit's pupil at วัดเกาะ (10702) is not counted here.
    EXPECT_EQ(rows(w), (QList<QStringList>{{"1", kTown, "3", "1", "0", "1", "1"},
                                           {"2", kTemple, "1", "0", "0", "1", "2"}}));
    // 10702 has pupil 2 alone, in grade 6 with one tooth sealed. The rows of 10701 are gone, so a
    // search replaces the grid and does not add to it.
    child<QComboBox>(w, "cmbCUP")->setCurrentIndex(1);
    search(w);
    EXPECT_EQ(rows(w), (QList<QStringList>{{"1", kTemple, "0", "0", "1", "1", "1"}}));
    // A school without sealings shows "0" in both sealant columns.
    pupil("3000000000001", "10703", "2011-05-04", kTown, "1");
    child<QComboBox>(w, "cmbCUP")->setCurrentIndex(2);
    search(w);
    EXPECT_EQ(rows(w), (QList<QStringList>{{"1", kTown, "1", "0", "0", "0", "0"}}));
    EXPECT_TRUE(takeBoxes().isEmpty());
}

TEST_F(SchoolCheckTest, TypedUnitCompletesExceptAfterBackspace)
{
    QWidget* w = open("frmSchoolCheck");
    activate(w);
    auto* cup = child<ComboTypeAhead>(w, "cmbCUP");
    cup->setFocus(Qt::TabFocusReason);
    typeText(cup->lineEdit(), QStringLiteral("โรง"));
    // The first matching unit after the first item.
    EXPECT_EQ(cup->currentText(), kKhaoPhanom);
    // The completed part is selected, so the next key typed replaces it.
    EXPECT_EQ(cup->lineEdit()->selectedText(), QStringLiteral("พยาบาลเขาพนม"));
    // Deletes the selected part. If the text were completed again at this point, the user could
    // not get back to what was typed.
    QTest::keyClick(cup->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(cup->currentText(), QStringLiteral("โรง"));
    EXPECT_FALSE(cup->lineEdit()->hasSelectedText());
    // The text left over is the start of a name but no chosen unit, so the search asks for one.
    search(w);
    EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("กรุณาเลือกโรงเรียนที่ต้องการสืบค้นข้อมูล            "), kWarn}}));
    // Typing on starts the completion again; with this last letter just one of the hospitals still
    // matches.
    typeText(cup->lineEdit(), QStringLiteral("พยาบาลบ"));
    EXPECT_EQ(cup->currentText(), kBanNaDoem);
    // The box for missing data instead of the request for a unit shows that a completed name
    // counts as chosen.
    search(w);
    EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("ไม่พบข้อมูลการส่งออก     "), QStringLiteral("ไม่พบข้อมูล")}}));
}
