/*
 * Drives the retention audit windows as a user would, through menu keys, combo boxes, clicks and
 * typed text, then compares message boxes, grid cells, text boxes and database rows with
 * hand-worked values. A typical test first saves a draw through RetentionDraw, which gives the
 * recording window rows to list, then records results and checks that the month's passes follow.
 * The summary tests insert header and detail rows by SQL instead, so their totals don't depend on
 * a draw. Clock, the window registry and the recorded message boxes are shared state: the fixture
 * sets up the first two around each test, and takeBoxes empties the third between steps.
 */
#include "RetentionFixture.h"

#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/MaskEdBox.h"
#include "platform/MessageBox.h"
#include "review/AuditSummaryFigures.h"
#include "review/RegisterReviewWindows.h"
#include "review/RetentionAuditRecords.h"
#include "review/RetentionDraw.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/PeriodChoice.h"
#include "shell/RegisterShellWindows.h"
#include "shell/ReviewGrid.h"
#include "shell/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using review::AuditTables;
using review::DrawKey;

namespace {

const QString kWarn = QStringLiteral("คำเตือน");
// The trailing spaces belong to the expected text. Boxes are compared by exact string equality, so
// trimming them here would make the comparisons fail.
const QString kNotFound = QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในช่วงเวลาที่ท่านต้องการ     ");
const QString kNoSelection =
    QStringLiteral("กรุณาเลือกรายการที่ต้องการบันทึกผลการ Audit จากตาราง หรือค้นหาด้วยหมายเลขบัตรประชาชนและซี่ฟันก่อน");
// Flags are compared as one number, so a box with the same words but another icon or button set
// counts as different.
const int kInfo = Msg::OKOnly | Msg::Information;

// A missing or wrongly typed child records a failure but does not stop the test, and the null
// pointer is still returned. Most callers dereference the result at once, so a widget renamed in a
// window shows up as the failure naming it, followed by a crash.
template <typename T>
T* find(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The parts of a recorded message box that the tests compare. The defaulted equality covers all
// three fields, so whole lists of boxes can be checked in one expectation, including their order
// and number.
struct Box {
    QString prompt;
    QString title;
    int flags;
    bool operator==(const Box&) const = default;
};
// GoogleTest finds this operator by argument lookup and uses it to print a Box when an expectation
// fails; without it the failure would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << b.prompt.toStdString() << " | " << b.title.toStdString() << " | " << b.flags;
}

// Builds the key of a draw of unit 10701. The month counts from 1 while the list of names counts
// from 0, hence the subtraction. The Buddhist year is the Gregorian one plus 543, so 2011 gives
// "2554".
DrawKey keyOf(int month, int gregorianYear)
{
    DrawKey key;
    key.cupCode = QStringLiteral("10701");
    key.month = month;
    key.monthName = PeriodChoice::monthItems().at(month - 1);
    key.buddhistYear = QString::number(gregorianYear + 543);
    key.gregorianYear = gregorianYear;
    return key;
}

// Eleven fixed digits and a two-digit counter make 13 digits: 7 gives 1300000000007. This holds
// for 0 to 99; a larger number would lengthen the result.
QString pidOf(int i)
{
    return QStringLiteral("13000000000%1").arg(i, 2, 10, QLatin1Char('0'));
}

} // namespace

class RetentionAuditTest : public RetentionFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, so the windows and the menu live
        // wholly within its lifetime.
        RetentionFixture::SetUp();
        // A fixed date makes the date picker's initial value predictable. A test that needs
        // another day sets the clock again before it opens a window.
        Clock::setFixed(QDateTime(QDate(2011, 7, 14), QTime(9, 0)));
        // The registry is a single instance shared by all tests in the process, so it is emptied
        // before the windows are registered again.
        WindowRegistry::instance().clear();
        registerShellWindows();
        registerReviewWindows();
    }
    void TearDown() override
    {
        // Open windows are closed while the registry still knows them; clearing it first would
        // leave closeAll nothing to work through.
        WindowRegistry::instance().closeAll();
        WindowRegistry::instance().clear();
        m_menu.reset();
        Clock::reset();
        RetentionFixture::TearDown();
    }

    // A saved retention draw of unit 10701: `n` children sealed on 16 in the
    // month, all drawn.
    void savedDraw(int month, int year, int n, int first = 0)
    {
        // The start index lets a second call reuse the same children: two calls with 0 for
        // different months give each child a sealing in both.
        for (int i = first; i < first + n; ++i) {
            child(pidOf(i), QStringLiteral("เด็ก %1").arg(i));
            // The day is always the 10th and the month is padded, so May 2011 gives "2011-05-10".
            // The temporary byte array behind constData lives until the end of the full call,
            // which is long enough for seal to read it.
            seal(pidOf(i), QStringLiteral("%1-%2-10").arg(year).arg(month, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                 "16");
        }
        review::RetentionDraw draw;
        // One hundred percent takes all the children, so which rows exist does not depend on the
        // random choice. The ASSERT macros here leave only this helper; the calling test goes on
        // after a failure.
        ASSERT_EQ(draw.request(keyOf(month, year), QStringLiteral("100"), RandomDraw::seeded(3)),
                  review::RetentionDraw::Outcome::Drawn);
        ASSERT_EQ(draw.save(), review::RetentionDraw::SaveResult::Saved);
    }
    // The month is needed besides the PID because one child can be in the draws of several months.
    // When no row matches, the conversion should yield 0, which clickRow then reports as not
    // found.
    qint64 idOf(const QString& pid, const char* month = "5")
    {
        return value(QStringLiteral("SELECT ID FROM AuditSummaryOne WHERE PID = ? AND Month_Random = ?"), {pid, month})
            .toLongLong();
    }
    // Looks up the header by month alone, without unit or year, so it suits tests holding a single
    // header for that month. Callers use toInt, which turns a null into 0, so such a check can't
    // tell an uncounted month from one with no passes.
    QVariant totalPass(const char* month)
    {
        return value(QStringLiteral("SELECT TotalPass FROM AuditCheckOne WHERE Month_Audit = ?"), {month});
    }

    // The menu is created on first use and kept for the rest of the test. The result comes from
    // the registry, not from the click, so a refused key gives null and a test can check for that.
    QWidget* openByMenu(const char* key, const char* window)
    {
        if (!m_menu)
            m_menu = std::make_unique<MDIfrmNewMenu>();
        m_menu->xMenu1_ItemClick(QLatin1String(key));
        return WindowRegistry::instance().find(QLatin1String(window));
    }
    // Returns the boxes shown since the last call and forgets them. Each expectation therefore
    // covers only the steps just before it, and a box left untaken would appear in the next
    // comparison.
    QList<Box> takeBoxes()
    {
        QList<Box> out;
        for (const Msg::Call& call : boxes().calls())
            out.append({call.prompt, call.title, call.flags});
        boxes().clear();
        return out;
    }
    // The unit is a list index from 0, the month a calendar number from 1, and the year the text
    // shown in the list, in the Buddhist era. A year that is not listed makes findText return -1,
    // which leaves the year unselected.
    void choose(QWidget* w, int unit, int month, const char* year)
    {
        find<QComboBox>(w, "cmbCUP")->setCurrentIndex(unit);
        find<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(month - 1);
        auto* years = find<QComboBox>(w, "cmbStartYear");
        years->setCurrentIndex(years->findText(QLatin1String(year)));
    }
    void click(QWidget* w, const char* name) { QTest::mouseClick(find<QPushButton>(w, name), Qt::LeftButton); }
    // Returns sample, passes and percentage in that order. An empty string is a blank box, which
    // the tests keep apart from a shown "0".
    QStringList figures(QWidget* w)
    {
        return {find<QLineEdit>(w, "txtSample")->text(), find<QLineEdit>(w, "txtPass")->text(),
                find<QLineEdit>(w, "txtPercent")->text()};
    }
    // Row 0 holds the headings and column 0 is left out as well, so cell at(r).at(c) of the result
    // is grid cell (r + 1, c + 1).
    Rows gridRows(QWidget* w, const char* name)
    {
        auto* grid = find<ReviewGrid>(w, name);
        Rows out;
        for (int r = 1; r < grid->Rows(); ++r) {
            QStringList row;
            for (int c = 1; c < grid->Cols(); ++c)
                row << grid->TextMatrix(r, c);
            out << row;
        }
        return out;
    }
    // Finds the row by the audit ID in column 5 and clicks it with the mouse, so the window's own
    // click handling runs.
    void clickRow(QWidget* w, qint64 id)
    {
        auto* grid = find<ReviewGrid>(w, "MSFlexGridHistory");
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 5) == QString::number(id)) {
                // TextMatrix counts the heading as row 0 but the model does not, so grid row 1 is
                // model row 0. The rectangle is in viewport coordinates, which is why the click
                // goes to the viewport and not to the grid.
                const QModelIndex index = grid->model()->index(r - 1, 2);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
                return;
            }
        ADD_FAILURE() << "no grid row for " << id;
    }
    // Records a result of the row with `id` as the user does: click, option, save.
    void record(QWidget* w, qint64 id, bool passed)
    {
        // The row comes before the option: a newly chosen row is expected to start without a
        // result, so an option checked earlier would not count for it.
        clickRow(w, id);
        find<QRadioButton>(w, passed ? "optResult_0" : "optResult_1")->setChecked(true);
        click(w, "cmdSave");
    }

    // Owned by the fixture and released in TearDown after the windows are closed.
    std::unique_ptr<MDIfrmNewMenu> m_menu;
};

// Tries each menu key under two installations: the default one must yield no window, the office
// one must yield the window with its caption, its unit list and no unit chosen.
TEST_F(RetentionAuditTest, TheThreeWindowsOpenFromTheirKeysAtAnOfficeOnly)
{
    const std::vector<std::tuple<const char*, const char*, QString>> windows = {
        {"keyAdH1", "frmAuditRecordOne", QStringLiteral("บันทึกผลการ Audit (เชิงคุณภาพ-ตรวจการติดแน่น)")},
        {"keyAuditResult", "frmAuditResult", QStringLiteral("ตรวจสอบผลการ Audit")},
        {"keyAdH2", "frmAuditResultOne", QStringLiteral("ตรวจสอบผลการ Audit (ตรวจเชิงคุณภาพ)")},
    };
    for (const auto& [key, name, caption] : windows) {
        // Set again in each round, because the round before left the office installation in place.
        setUpInstallation();
        EXPECT_EQ(openByMenu(key, name), nullptr) << key;
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        QWidget* w = openByMenu(key, name);
        ASSERT_NE(w, nullptr) << key;
        EXPECT_EQ(w->windowTitle(), caption);
        EXPECT_EQ(find<QComboBox>(w, "cmbCUP")->itemText(3), QStringLiteral("สำนักงานสาธารณสุขจังหวัด"));
        EXPECT_EQ(find<QComboBox>(w, "cmbCUP")->currentIndex(), -1);
    }
    QWidget* record = WindowRegistry::instance().find(QStringLiteral("frmAuditRecordOne"));
    // The picker starts at the fixed clock's date, not at the date of the machine running the
    // test.
    EXPECT_EQ(find<BuddhistDateEdit>(record, "DTPickerDate")->date(), QDate(2011, 7, 14));
    auto* grid = find<ReviewGrid>(record, "MSFlexGridHistory");
    // Stops here if the column count differs, since the loop below asks for the width of columns 0
    // to 5.
    ASSERT_EQ(grid->Cols(), 6);
    QList<int> widths;
    for (int c = 0; c < 6; ++c)
        widths << grid->gridModel()->widthTwips(c);
    EXPECT_EQ(widths, (QList<int>{100, 500, 1700, 450, 800, 500}));
    // The help shows while its box is ticked.
    auto* help = find<QPlainTextEdit>(record, "txtHelp");
    // isHidden tells the state of the box itself. isVisible would also be false here just because
    // the window around it has not been shown.
    EXPECT_TRUE(help->isHidden());
    find<QCheckBox>(record, "chkHelp")->setChecked(true);
    EXPECT_FALSE(help->isHidden());
    // Thirteen line breaks mean fourteen lines of help.
    EXPECT_EQ(help->toPlainText().count(QLatin1Char('\n')), 13);
    find<QCheckBox>(record, "chkHelp")->setChecked(false);
    EXPECT_TRUE(help->isHidden());
}

// Follows one draw from an empty result list to a full one, then changes a result already
// recorded. Passes must be counted afresh from the rows: adding one per save could not bring 7
// down to 6.
TEST_F(RetentionAuditTest, RecordingFollowsTheDrawAndCountsItsPasses)
{
    savedDraw(5, 2011, 10);
    QWidget* w = openByMenu("keyAdH1", "frmAuditRecordOne");
    ASSERT_NE(w, nullptr);
    choose(w, 0, 5, "2554");
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), QList<Box>{});
    // Right after the draw: the sample, no passes yet.
    EXPECT_EQ(figures(w), (QStringList{"10", "", ""}));
    const Rows rows = gridRows(w, "MSFlexGridHistory");
    ASSERT_EQ(rows.size(), 10);
    // The cells are running number, formatted PID, tooth, result and audit ID. The result is still
    // blank, and the ID is the value clickRow looks for.
    EXPECT_EQ(rows.at(0), (QStringList{"1", "1-3000-00000-00-0", "16", "", QString::number(idOf(pidOf(0)))}));

    for (int i = 0; i < 10; ++i) {
        // Children 0 to 6 pass and 7 to 9 fail, so 7 of 10 gives 70.0. The row is clicked anew
        // each time because a save drops the choice.
        record(w, idOf(pidOf(i)), i < 7);
        ASSERT_EQ(takeBoxes(), (QList<Box>{{QStringLiteral("บันทึกผลการ Audit เรียบร้อยแล้วหมายเลขบัตรประชาชน = ")
                                                 + review::shownPid(pidOf(i)) + QStringLiteral(" เรียบร้อยแล้ว"),
                                             QStringLiteral("บันทึกข้อมูล"), kInfo}}))
            << i;
    }
    EXPECT_EQ(totalPass("5").toInt(), 7);
    EXPECT_EQ(figures(w), (QStringList{"10", "7", "70.0"}));
    // The last child failed, and a failure shows as "0" where an unrecorded row is blank.
    EXPECT_EQ(gridRows(w, "MSFlexGridHistory").at(9).at(3), QStringLiteral("0"));

    // The same molar again: the second result and date stay; the count follows.
    find<BuddhistDateEdit>(w, "DTPickerDate")->setDate(QDate(2011, 7, 20));
    // Child 0 turns from pass to fail, so 6 of 10 remain and the percentage becomes 60.0.
    record(w, idOf(pidOf(0)), false);
    takeBoxes();
    EXPECT_EQ(table(QStringLiteral("SELECT Result, AuditDate FROM AuditSummaryOne WHERE ID = %1").arg(idOf(pidOf(0)))),
              (Rows{{"0", "2011-07-20"}}));
    EXPECT_EQ(totalPass("5").toInt(), 6);
    EXPECT_EQ(figures(w), (QStringList{"10", "6", "60.0"}));
}

// Goes through the ways a chosen row stops being chosen: none picked yet, tooth box edited, list
// reloaded, result saved. In these steps an option is checked before saving, so the refusal can
// only come from the missing row.
TEST_F(RetentionAuditTest, ASaveWritesOnlyTheRowTheUserChoseAndSaysWhichOne)
{
    savedDraw(5, 2011, 3);
    QWidget* w = openByMenu("keyAdH1", "frmAuditRecordOne");
    choose(w, 0, 5, "2554");
    click(w, "cmdCheck");
    // Nothing chosen since opening.
    find<QRadioButton>(w, "optResult_0")->setChecked(true);
    click(w, "cmdSave");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{kNoSelection, kWarn, kInfo}}));
    // The refused save must leave the table untouched, not merely show a message.
    EXPECT_EQ(count("AuditSummaryOne WHERE Result IS NOT NULL"), 0);

    // Chosen, then the tooth box edited: the choice is gone.
    clickRow(w, idOf(pidOf(1)));
    EXPECT_EQ(find<QLineEdit>(w, "txtToothNumber")->text(), QStringLiteral("16"));
    // One typed character is enough: the box no longer matches the row that was clicked, so a save
    // must not go to that row.
    QTest::keyClicks(find<QLineEdit>(w, "txtToothNumber"), QStringLiteral("7"));
    find<QRadioButton>(w, "optResult_0")->setChecked(true);
    click(w, "cmdSave");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{kNoSelection, kWarn, kInfo}}));

    // Chosen, then a new listing: gone too.
    clickRow(w, idOf(pidOf(1)));
    click(w, "cmdCheck");
    find<QRadioButton>(w, "optResult_0")->setChecked(true);
    click(w, "cmdSave");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{kNoSelection, kWarn, kInfo}}));

    // After a save the next one needs a new choice.
    record(w, idOf(pidOf(1)), true);
    EXPECT_EQ(takeBoxes().size(), 1);
    // Picks the opposite result on purpose. If the earlier choice were still held, child 1 would
    // turn to "0" and the table check below would show it.
    find<QRadioButton>(w, "optResult_1")->setChecked(true);
    click(w, "cmdSave");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{kNoSelection, kWarn, kInfo}}));
    EXPECT_EQ(table("SELECT PID, Result FROM AuditSummaryOne WHERE Result IS NOT NULL"), (Rows{{pidOf(1), "1"}}));

    // A click with no result chosen.
    clickRow(w, idOf(pidOf(2)));
    // The failing option checked a few lines above must not carry over to child 2; the window has
    // to ask for a result instead.
    click(w, "cmdSave");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{QStringLiteral("กรุณาเลือกผลการ Audit    "), kWarn, kInfo}}));
}

// The row found by a search may belong to another draw than the listed one. The result and its
// count must go to the row's own month, while the grid and the figures stay with the month chosen
// in the window.
TEST_F(RetentionAuditTest, ASearchInAnotherMonthsDrawCountsThatDrawAndKeepsTheWindowsMonth)
{
    savedDraw(5, 2011, 2);    // children 0 and 1 in May
    savedDraw(6, 2011, 2, 0); // the same children again in June
    QWidget* w = openByMenu("keyAdH1", "frmAuditRecordOne");
    // Keyboard focus takes effect only in a window that is shown, and this test types into the
    // tooth box and presses Enter there.
    w->show();
    choose(w, 0, 6, "2554");
    click(w, "cmdCheck");
    // Kept for comparison after the save, which must not change the June list.
    const Rows june = gridRows(w, "MSFlexGridHistory");

    // Enter in the tooth box searches; the first stored row is May's.
    find<MaskEdBox>(w, "MaskEdBoxID")->setMaskText(pidOf(1));
    auto* tooth = find<QLineEdit>(w, "txtToothNumber");
    tooth->setFocus();
    QTest::keyClicks(tooth, QStringLiteral("16"));
    QTest::keyClick(tooth, Qt::Key_Return);
    EXPECT_EQ(takeBoxes(), QList<Box>{});
    find<QRadioButton>(w, "optResult_0")->setChecked(true);
    click(w, "cmdSave");
    EXPECT_EQ(takeBoxes().size(), 1);
    // Child 1 has one row in May and one in June. Only the May row may carry the result, which
    // also shows which of the two the search picked.
    EXPECT_EQ(table("SELECT Month_Random, Result FROM AuditSummaryOne WHERE Result IS NOT NULL"), (Rows{{"5", "1"}}));
    EXPECT_EQ(totalPass("5").toInt(), 1);
    EXPECT_EQ(totalPass("6").toInt(), 0);
    EXPECT_EQ(gridRows(w, "MSFlexGridHistory"), june);
    // These are June's figures: two sampled, none passed, 0.0 percent. May's single pass must not
    // appear here.
    EXPECT_EQ(figures(w), (QStringList{"2", "0", "0.0"}));

    // A tooth that is not in the unit's audit list (the save emptied the ID box).
    find<MaskEdBox>(w, "MaskEdBoxID")->setMaskText(pidOf(1));
    tooth->clear();
    // The children were sealed on 16 only, so no draw can hold a row for tooth 26. The message
    // repeats the PID in its formatted form.
    QTest::keyClicks(tooth, QStringLiteral("26"));
    QTest::keyClick(tooth, Qt::Key_Return);
    EXPECT_EQ(takeBoxes(), (QList<Box>{{QStringLiteral("ไม่พบหมายเลขบัตรประชาชน 1-3000-00000-00-1 สำหรับฟันซี่ #26 "
                                                       "ในฐานข้อมูลการสุ่มตรวจสอบ"),
                                        kWarn, Msg::OKOnly | Msg::Critical}}));
    // A search without a tooth.
    tooth->clear();
    click(w, "cmdGoOn");
    EXPECT_EQ(takeBoxes(),
              (QList<Box>{{QStringLiteral("กรุณากรอกหมายเลขซี่ฟันที่ต้องการบันทึกข้อมูล       "), kWarn, kInfo}}));
}

// Covers listing with incomplete choices, with no audit tables at all, and with a month that has
// no draw.
TEST_F(RetentionAuditTest, ListingRefusesMissingChoicesAndReadsNoTablesAsNoAudit)
{
    QWidget* w = openByMenu("keyAdH1", "frmAuditRecordOne");
    // Makes sure the tables really are absent, since the last of the four clicks below depends on
    // that.
    ASSERT_EQ(count("sqlite_master WHERE name = 'AuditSummaryOne'"), 0);
    click(w, "cmdCheck");
    find<QComboBox>(w, "cmbCUP")->setCurrentIndex(0);
    click(w, "cmdCheck");
    find<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(4);
    click(w, "cmdCheck");
    choose(w, 0, 5, "2554");
    click(w, "cmdCheck");
    // The four clicks give one box each, in the order unit, month, year and finally nothing found.
    // Only the first missing choice is named each time.
    EXPECT_EQ(takeBoxes(),
              (QList<Box>{{QStringLiteral("กรุณาเลือก CUP ที่ต้องการบันทึกผลการ Audit        "), kWarn, kInfo},
                          {QStringLiteral("กรุณาเลือกเดือนที่ต้องการบันทึกผลการ Audit        "), kWarn, kInfo},
                          {QStringLiteral("กรุณาเลือกปีที่ต้องการบันทึกผลการ Audit        "), kWarn, kInfo},
                          {kNotFound, QStringLiteral("ไม่พบข้อมูล"), kInfo}}));

    // Another month's figures do not stay beside a month without a draw.
    savedDraw(5, 2011, 4);
    click(w, "cmdCheck");
    EXPECT_EQ(figures(w), (QStringList{"4", "", ""}));
    choose(w, 0, 6, "2554");
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), (QList<Box>{{kNotFound, QStringLiteral("ไม่พบข้อมูล"), kInfo}}));
    EXPECT_EQ(figures(w), (QStringList{"", "", ""}));
    EXPECT_TRUE(gridRows(w, "MSFlexGridHistory").isEmpty());
}

// Calls the record class directly, without a window, for the cases around zero rows and large IDs.
TEST_F(RetentionAuditTest, ARecountOfAMonthWithoutAuditRowsLeavesThePercentageEmpty)
{
    review::RetentionAuditRecords records;
    EXPECT_EQ(records.recountMonth(keyOf(5, 2011)).sample, 0); // no tables yet: nothing, no error
    review::RetentionTables::ensure();
    const review::AuditCounts counts = records.recountMonth(keyOf(5, 2011));
    // With 0 of 0 there is nothing to divide by, and the result is an empty text instead of "0.0".
    EXPECT_EQ(review::passPercent(counts.passed, counts.sample, QStringLiteral("#0.#0")), QString());
    EXPECT_EQ(review::passPercent(1, 3, QStringLiteral("#0.#0")), QStringLiteral("33.33"));
    // IDs past 16 bits select and save like any other.
    sql(QStringLiteral("INSERT INTO AuditSummaryOne (ID, Cup_Code, PID, ToothNumber, Month_Random, Year_Random) "
                       "VALUES (40000, '10701', '1300000000000', '16', '5', '2011')"));
    // 40000 lies above 32767, the largest signed 16-bit number. The row is inserted directly
    // because a small draw would hardly reach such an ID.
    ASSERT_TRUE(records.auditRow(40000).has_value());
    EXPECT_TRUE(records.saveResult(40000, true, QDate(2011, 7, 1)));
    EXPECT_EQ(table("SELECT Result FROM AuditSummaryOne WHERE ID = 40000"), (Rows{{"1"}}));
}

// The summaries: one fixture loaded into each family in turn.
class AuditSummaryTest : public RetentionAuditTest {
protected:
    // Fills one family's header and detail tables with the same data; only the table names come
    // from the argument. A window that read the other family's tables would therefore not find
    // these rows.
    void load(const AuditTables& t)
    {
        review::RetentionTables::ensure();
        const auto header = [&](const char* cup, const char* month, const char* name, const char* year, const QVariant& cases,
                                const QVariant& passes) {
            sql(QStringLiteral("INSERT INTO %1 (Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase, TotalPass) "
                               "VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(t.header),
                {QLatin1String(cup), QLatin1String(month), QString::fromUtf8(name), QLatin1String(year), cases, passes});
        };
        // Unit 10701 adds up to 10 + 4 + 0 + 3 = 17 sampled and 7 + 1 = 8 passed. February's null
        // stands for a month not yet counted and October's 0 for one counted without passes; the
        // grid must keep them apart.
        header("10701", "1", "มกราคม", "2011", 10, 7);
        header("10701", "2", "กุมภาพันธ์", "2011", 4, QVariant());
        header("10701", "10", "ตุลาคม", "2011", 0, 0);
        header("10701", "5", "พฤษภาคม", "2010", 3, 1);
        header("10702", "3", "มีนาคม", "2011", 0, QVariant());
        // Adds n detail rows with one result, null meaning not yet audited. PID and tooth repeat
        // because only the number of rows per result matters.
        const auto rows = [&](const char* cup, const QVariant& result, int n) {
            for (int i = 0; i < n; ++i)
                sql(QStringLiteral("INSERT INTO %1 (Cup_Code, PID, ToothNumber, Result, Month_Random, Year_Random) "
                                   "VALUES (?, '1300000000000', '16', ?, '1', '2011')")
                        .arg(t.summary),
                    {QLatin1String(cup), result});
        };
        // Eight passes, two failures and five open rows make 15, deliberately not the 17 of the
        // headers, so the two sources can be told apart in a percentage.
        rows("10701", QStringLiteral("1"), 8);
        rows("10701", QStringLiteral("0"), 2);
        rows("10701", QVariant(), 5);
        rows("10702", QStringLiteral("0"), 3);
    }
    // The order is sampled, passed, failed, pass percentage and share audited.
    QStringList boxesOf(QWidget* w)
    {
        QStringList out;
        for (const char* name : {"txtTotalCase", "txtTotalPass", "txtNoPass", "txtPercent", "txtDistribute"})
            out << find<QLineEdit>(w, name)->text();
        return out;
    }
};

// Runs the same steps on both summary windows. The families differ in menu key, window, tables,
// one column heading and the legend; the expected figures are the same.
TEST_F(AuditSummaryTest, BothWindowsShowTheHandWorkedMonthsAndTotals)
{
    struct Family {
        const char* key;
        const char* window;
        AuditTables tables;
        QStringList years; // 2010, 2011 as shown: in the Buddhist era
        QString caseHeader;
        QString legend;
    };
    const std::vector<Family> families = {
        {"keyAuditResult", "frmAuditResult", AuditTables::sealedTooth(), {"2553", "2554"},
         QStringLiteral("จำนวนข้อมูลที่ทำการสุ่มตรวจ"),
         QStringLiteral("(จำนวนข้อมูลที่ทำการตรวจสอบ * 100)/จำนวนข้อมูลที่ทำการสุ่มทั้งหมด")},
        {"keyAdH2", "frmAuditResultOne", AuditTables::retention(), {"2553", "2554"},
         QStringLiteral("จำนวนข้อมูล(ซี่)ที่ทำการสุ่มตรวจ"),
         QStringLiteral("(จำนวนข้อมูลที่ทำการตรวจสอบ * 100)/จำนวนซี่ฟันที่ทำการสุ่มทั้งหมด")},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.window);
        load(f.tables);
        QWidget* w = openByMenu(f.key, f.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(find<QLabel>(w, "Label2_1")->text(), f.legend);
        auto* grid = find<ReviewGrid>(w, "MSFlexGridSummary");
        EXPECT_EQ(grid->TextMatrix(0, 4), f.caseHeader);

        // Enter in the unit list shows the summary.
        auto* unit = find<QComboBox>(w, "cmbCUP");
        unit->setCurrentIndex(0);
        QTest::keyClick(unit, Qt::Key_Return);
        EXPECT_EQ(takeBoxes(), QList<Box>{});
        const QString y0 = f.years.at(0), y1 = f.years.at(1);
        // Years come in order, but months within a year follow their stored text: "1", "10", "2",
        // so October stands before February. Sampling none leaves the percentage blank, as does a
        // month without a pass count.
        EXPECT_EQ(gridRows(w, "MSFlexGridSummary"),
                  (Rows{{"1", "พฤษภาคม", y0, "3", "1", "33.33"},
                        {"2", "มกราคม", y1, "10", "7", "70.0"},
                        {"3", "ตุลาคม", y1, "0", "0", ""},
                        {"4", "กุมภาพันธ์", y1, "4", "", ""}}));
        // 17 sampled, 8 passed, 2 failed, 10 of 15 rows audited.
        EXPECT_EQ(boxesOf(w), (QStringList{"17", "8", "2", "47.06", "58.82"}));

        // A unit whose only month sampled none: no percentages.
        unit->setCurrentIndex(1);
        click(w, "cmdCheck");
        EXPECT_EQ(gridRows(w, "MSFlexGridSummary"), (Rows{{"1", "มีนาคม", y1, "0", "", ""}}));
        // The month's own row shows its sample as "0", yet the total box stays blank. The 3
        // failures come from the detail rows and show even so.
        EXPECT_EQ(boxesOf(w), (QStringList{"", "", "3", "", ""}));

        // A unit without audits: the message, and no figures of the unit before.
        unit->setCurrentIndex(0);
        click(w, "cmdCheck");
        unit->setCurrentIndex(2);
        click(w, "cmdCheck");
        EXPECT_EQ(takeBoxes(), (QList<Box>{{kNotFound, QStringLiteral("ไม่พบข้อมูล"), kInfo}}));
        EXPECT_TRUE(gridRows(w, "MSFlexGridSummary").isEmpty());
        EXPECT_EQ(boxesOf(w), (QStringList{"", "", "", "", ""}));

        unit->setCurrentIndex(-1);
        click(w, "cmdCheck");
        EXPECT_EQ(takeBoxes(), (QList<Box>{{QStringLiteral("กรุณาเลือก CUP ที่ต้องการข้อมูล         "),
                                            QStringLiteral("สรุปผลการตรวจสอบ"), kInfo}}));
        // Empties both families before the next round but keeps the tables themselves. Rows left
        // behind would double the totals if the same tables were loaded again.
        for (const char* t : {"AuditCheck", "AuditSummary", "AuditCheckOne", "AuditSummaryOne"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    }
}

// Tests the figures without a window. Percentages show at least one and at most two decimals, so
// 87.5 and 100.0 stay short while 2 of 3 becomes 66.67.
TEST_F(AuditSummaryTest, AccuracyRoundsHalvesAwayFromZeroAndTotalsGroupThousands)
{
    review::RetentionTables::ensure();
    // (sampled, passed, shown)
    const std::vector<std::tuple<int, int, QString>> cases = {
        {32, 1, "3.13"}, {32, 5, "15.63"}, {8, 7, "87.5"}, {3, 3, "100.0"}, {3, 2, "66.67"}, {1, 0, "0.0"}};
    int month = 0;
    // The months run from 1 to 6, single digits whose text order equals their number order, so
    // month i of the summary matches case i. A tenth case would sort right after the first.
    for (const auto& [sampled, passed, shown] : cases)
        sql(QStringLiteral("INSERT INTO AuditCheckOne (Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase, TotalPass) "
                           "VALUES ('10701', ?, 'เดือน', '2011', ?, ?)"),
            {QString::number(++month), sampled, passed});
    sql(QStringLiteral("INSERT INTO AuditCheckOne (Cup_Code, Month_Audit, Month_Name, Year_Audit, TotalCase, TotalPass) "
                       "VALUES ('10702', '1', 'มกราคม', '2011', 1234, 1000)"));
    const review::AuditSummary summary = review::AuditSummaryFigures(AuditTables::retention()).of("10701");
    ASSERT_EQ(summary.months.size(), int(cases.size()));
    // Column 5 of a month is its percentage. The size check above keeps the index within the list.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(summary.months.at(int(i)).at(5), std::get<2>(cases[i])) << i;
    const review::AuditSummary big = review::AuditSummaryFigures(AuditTables::retention()).of("10702");
    // This unit has no detail rows, so its totals can only come from the header. 1000 * 100 / 1234
    // is 81.04, and with nothing audited the share is 0.0, not blank, because the sample is not
    // zero.
    EXPECT_EQ(big.totalCase, QStringLiteral("1,234"));
    EXPECT_EQ(big.totalPass, QStringLiteral("1,000"));
    EXPECT_EQ(big.percent, QStringLiteral("81.04"));
    EXPECT_EQ(big.distribute, QStringLiteral("0.0"));
    // Before any retention draw the retention summary finds nothing.
    sql(QStringLiteral("DROP TABLE AuditCheckOne"));
    EXPECT_FALSE(review::AuditSummaryFigures(AuditTables::retention()).of("10702").found);
}

// December 2569 at a provincial office: a grade-1 pupil sealed on 16 and a
// grade-6 pupil sealed on second molars only. The grade-6 pupil has no tooth
// the audit records, so the draw leaves him out and says so; every child
// the sample holds can then be recorded and the header's passes filled in.
TEST_F(RetentionAuditTest, ASampleInTheCurrentYearHoldsOnlyChildrenTheRecordingCanRecord)
{
    // Replaces the date set in SetUp before a window opens. The recording window takes its audit
    // date from it, and 2026 is the 2569 chosen in the lists below.
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    const QString gradeOne = QStringLiteral("1100000000111");
    const QString gradeSix = QStringLiteral("1100000000666");
    child(gradeOne, QStringLiteral("ด.ช. ป.หนึ่ง"));
    child(gradeSix, QStringLiteral("ด.ญ. ป.หก"));
    seal(gradeOne, "2026-12-03", "16");
    seal(gradeSix, "2026-12-05", "17");
    seal(gradeSix, "2026-12-05", "27");
    // The only November sealing, on a second molar, so that month has a sealed child but no one
    // who can be drawn.
    seal(gradeSix, "2026-11-20", "37");

    QWidget* draw = openByMenu("keyRandom2", "frmRandomOne");
    ASSERT_NE(draw, nullptr);
    // Clears the box before typing, since typed characters would otherwise be added to what it
    // already holds.
    const auto percent = [&](const char* text) {
        auto* box = find<QLineEdit>(draw, "txtPercent");
        box->clear();
        QTest::keyClicks(box, QLatin1String(text));
    };
    // November: the grade-6 pupil alone, so nothing to draw, and why.
    choose(draw, 0, 11, "2569");
    percent("100");
    click(draw, "cmdCheck");
    // One text serves two checks: it is appended to the message when nobody can be drawn, and
    // stands alone in the label when someone can.
    const QString note = QStringLiteral("ไม่นับนักเรียน 1 คนที่ไม่ได้เคลือบฟันกรามแท้ซี่ที่หนึ่ง (16, 26, 36, 46) ในเดือนนี้ "
                                        "เพราะการตรวจการติดแน่นตรวจเฉพาะฟันซี่นี้");
    EXPECT_EQ(takeBoxes(),
              (QList<Box>{{QStringLiteral("ไม่พบข้อมูลของการเคลือบหลุมร่องฟันในเดือนที่คุณเลือก กรุณาเลือกใหม่อีกครั้ง\r\n") + note,
                           QStringLiteral("ไม่พบข้อมูล"), Msg::OKOnly | Msg::Information}}));

    // December: one child counted, the other said beside the count.
    choose(draw, 0, 12, "2569");
    click(draw, "cmdCheck");
    EXPECT_EQ(takeBoxes(), QList<Box>{});
    // Two children were sealed in December but only one has a first molar, so the count is 1, and
    // 100 percent of it is 1.
    EXPECT_EQ(find<QLineEdit>(draw, "txtTotalTeeth")->text(), QStringLiteral("1"));
    EXPECT_EQ(find<QLineEdit>(draw, "txtRandomCase")->text(), QStringLiteral("1"));
    EXPECT_EQ(find<QLabel>(draw, "lblLeftOut")->text(), note);
    EXPECT_FALSE(find<QLabel>(draw, "lblLeftOut")->isHidden());
    const Rows drawn = gridRows(draw, "MSFlexGridRandom");
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_EQ(drawn.at(0).at(1), review::shownPid(gradeOne));
    click(draw, "cmdRandomSave");
    ASSERT_EQ(takeBoxes().size(), 1);
    // The year is stored in the Gregorian era although 2569 was chosen. Passes are null after a
    // draw, not 0, since nothing has been audited yet.
    EXPECT_EQ(table("SELECT Cup_Code, Month_Audit, Year_Audit, TotalCase, TotalPass FROM AuditCheckOne"),
              (Rows{{"10701", "12", "2026", "1", "<null>"}}));
    EXPECT_EQ(table("SELECT PID, ToothNumber, Month_Random, Year_Random FROM AuditSummaryOne"),
              (Rows{{gradeOne, "16", "12", "2026"}}));
    // The four flags tell which first molars were sealed; here only 16 is set.
    EXPECT_EQ(table("SELECT PatientPID, t16, t26, t36, t46 FROM Random_Cup_One"), (Rows{{gradeOne, "1", "0", "0", "0"}}));

    // The recording window records it, and the header's passes follow.
    QWidget* w = openByMenu("keyAdH1", "frmAuditRecordOne");
    ASSERT_NE(w, nullptr);
    choose(w, 0, 12, "2569");
    click(w, "cmdCheck");
    EXPECT_EQ(takeBoxes(), QList<Box>{});
    EXPECT_EQ(gridRows(w, "MSFlexGridHistory").size(), 1);
    // The query needs no condition because the draw left a single row, as checked above.
    record(w, value(QStringLiteral("SELECT ID FROM AuditSummaryOne")).toLongLong(), true);
    ASSERT_EQ(takeBoxes().size(), 1);
    // The date picker was not touched, so the audit date is the fixed clock's day.
    EXPECT_EQ(table("SELECT Result, AuditDate FROM AuditSummaryOne"), (Rows{{"1", "2026-12-12"}}));
    EXPECT_EQ(totalPass("12").toInt(), 1);
    EXPECT_EQ(figures(w), (QStringList{"1", "1", "100.0"}));

    // The summary names the month by the year chosen, not the one stored.
    QWidget* summary = openByMenu("keyAdH2", "frmAuditResultOne");
    ASSERT_NE(summary, nullptr);
    find<QComboBox>(summary, "cmbCUP")->setCurrentIndex(0);
    click(summary, "cmdCheck");
    EXPECT_EQ(takeBoxes(), QList<Box>{});
    EXPECT_EQ(gridRows(summary, "MSFlexGridSummary"), (Rows{{"1", "ธันวาคม", "2569", "1", "1", "100.0"}}));
}
