/*
 * Drives the tooth grid with simulated keys and clicks inside a small host window and checks what
 * a user would see: the codes in the boxes, the box with the focus, the legend page and the
 * messages asked for. The fixture builds a new host, grid and check box for each test and sends
 * keys to whatever widget has the focus at that moment, so typing a run of codes also tests the
 * moves between boxes. The long tests share one sequence of 96 places with a valid code for each.
 * Messages are recorded by scripted boxes; one test puts in a responder of its own and takes it
 * out again.
 */
#include "ScriptedMessageBoxes.h"

#include "elderly/DentureToothGrid.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Row = DentureToothCodes::Row;
using DentureToothCodes::gridOrder;

namespace {

// The prompts are compared whole, so the exclamation marks and the trailing spaces count; trimming
// them here would fail the tests.
const QString kRootMessage = QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสการตรวจรากฟันเท่านั้น !!!!      ");
const QString kCrownMessage = QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสการตรวจตัวฟันเท่านั้น !!!!      ");
const QString kPerioMessage = QStringLiteral("ท่านกรอกรหัสผิด กรุณากรอกเฉพาะรหัสการตรวจปริทันต์เท่านั้น !!!!      ");

// One box of the grid. The tooth is the two-digit number that also ends the object name, such as
// 18 or 48, not a position in the row.
struct Place {
    Row row;
    int tooth;
};

// The 96 boxes in the order they are typed.
QList<Place> typingOrder()
{
    // The row varies slowest, so index i stands for row i / 32 and position i % 32: 0 is root 18,
    // 32 is crown 18, 64 is periodontal 18 and 95 is periodontal 48.
    QList<Place> order;
    for (Row row : DentureToothCodes::allRows)
        for (int tooth : gridOrder())
            order.append({row, tooth});
    return order;
}

// A code of the row for each box, varied along the row; never a root "5",
// which would fill the tooth's other boxes.
QString codeFor(const Place& place, int n)
{
    // n wraps round the list of the row: n = 13 in the root row gives 13 % 8 = 5, the code "7".
    // Neighbouring boxes therefore get different codes, and a code that lands one box early or
    // late shows up in the comparison.
    static const QStringList root = {"0", "1", "2", "3", "4", "7", "8", "9"};
    static const QStringList crown = {"0", "1", "2", "3", "5", "7", "9"};
    static const QStringList perio = {"0", "1", "2", "3", "4", "9", "X"};
    const QStringList& codes = place.row == Row::Root ? root : place.row == Row::Crown ? crown : perio;
    return codes.at(n % codes.size());
}

} // namespace

// Puts a grid and one check box into a bare window, the check box being the field that follows the
// grid. No other part of the program's windows is needed, so a failure here points to the grid.
class DentureToothGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->setObjectName(QStringLiteral("frmHost"));
        auto* layout = new QVBoxLayout(host.get());
        grid = new DentureToothGrid(host.get());
        layout->addWidget(grid);
        scaling = new QCheckBox(QStringLiteral("scaling"), host.get());
        scaling->setObjectName(QStringLiteral("chkScaling"));
        layout->addWidget(scaling);
        // The check box is named to the grid as the field after it and is also placed behind the
        // last box in the tab order, so the way out of the grid has one known end.
        grid->setFieldAfterGrid(scaling);
        QWidget::setTabOrder(grid->boxesInTabOrder().last(), scaling);
        host->show();
        QApplication::setActiveWindow(host.get());
        // The application has a focus widget only while one of its windows is active. If
        // activation fails, this fatal assertion keeps the test body from running, as none of its
        // focus checks would mean anything.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        // MsgResult lives outside the fixture, so an answer left by an earlier test must go before
        // a test reads it.
        MsgResult.clear();
    }

    // Resetting the host also destroys the grid and the check box, which are its children. It
    // happens while the boxes member still exists, so the scripted answers outlive the widgets.
    void TearDown() override { host.reset(); }

    QLineEdit* box(Row row, int tooth) const { return grid->box(row, tooth); }
    QLineEdit* box(const Place& p) const { return box(p.row, p.tooth); }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Gives an empty string when nothing has the focus, so a lost focus appears as a failed
    // comparison instead of a null access.
    static QString focusName() { return focused() ? focused()->objectName() : QString(); }
    // Joins the array name of the row and the tooth with an underscore: Root and 18 give
    // "txtToothNumber_18", Perio and 48 give "txtPerio_48".
    static QString nameOf(Row row, int tooth)
    {
        return QStringLiteral("%1_%2").arg(DentureToothCodes::arrayName(row)).arg(tooth);
    }

    // Enters a box through the grid's own focusBox and then runs the pending events, so whatever
    // the change of focus has queued is done before the first key.
    void start(Row row, int tooth)
    {
        grid->focusBox(row, tooth);
        QApplication::processEvents();
    }
    // Keys go where the focus is at the moment of each key, as typing does.
    static void type(const QString& text)
    {
        // toLatin1 turns a character outside Latin-1 into 0, so this helper suits codes and not
        // Thai text.
        for (QChar c : text)
            QTest::keyClick(focused(), c.toLatin1());
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), key, modifiers);
    }

    ScriptedMessageBoxes boxes;
    std::unique_ptr<QWidget> host;
    // Owned by the host through Qt's parent rule, like scaling below, so neither is deleted here;
    // both pointers are stale once TearDown has reset the host.
    DentureToothGrid* grid = nullptr;
    QCheckBox* scaling = nullptr;
};

TEST_F(DentureToothGridTest, BuildsThreeRowsOfThirtyTwoNamedBoxesWithTheirLegend)
{
    for (Row row : DentureToothCodes::allRows) {
        EXPECT_EQ(grid->boxes(row).size(), 32u);
        for (int tooth : gridOrder()) {
            QLineEdit* b = host->findChild<QLineEdit*>(nameOf(row, tooth));
            ASSERT_NE(b, nullptr) << nameOf(row, tooth).toStdString();
            // The two-character limit belongs to the root boxes of 16, 26, 36 and 46 alone. Typing
            // still gives them one code, as a later test shows; the room is used by codes set from
            // outside.
            const bool twoCharacters = row == Row::Root && (tooth == 16 || tooth == 26 || tooth == 36 || tooth == 46);
            EXPECT_EQ(b->maxLength(), twoCharacters ? 2 : 1) << nameOf(row, tooth).toStdString();
            // Only the horizontal flag is compared, since the alignment value may carry a vertical
            // flag too.
            EXPECT_EQ(b->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        }
    }
    // Root row at the top, crown, periodontal; the lower jaw mirrored.
    EXPECT_LT(box(Row::Root, 18)->y(), box(Row::Crown, 18)->y());
    // x() and y() are measured from the parent widget, so these comparisons have a meaning only
    // while the compared boxes share a parent.
    EXPECT_LT(box(Row::Crown, 18)->y(), box(Row::Perio, 18)->y());
    EXPECT_LT(box(Row::Perio, 18)->y(), box(Row::Perio, 48)->y());
    EXPECT_LT(box(Row::Perio, 48)->y(), box(Row::Crown, 48)->y());
    EXPECT_LT(box(Row::Crown, 48)->y(), box(Row::Root, 48)->y());
    // 48 stands under 18 and 38 under 28. The typing order thus runs left to right along the upper
    // jaw, drops from 28 to 38 and comes back right to left to 48.
    EXPECT_EQ(box(Row::Root, 18)->x(), box(Row::Root, 48)->x());
    EXPECT_LT(box(Row::Root, 11)->x(), box(Row::Root, 21)->x());
    EXPECT_EQ(box(Row::Root, 28)->x(), box(Row::Root, 38)->x());
    EXPECT_NE(box(Row::Root, 18)->styleSheet(), box(Row::Crown, 18)->styleSheet());

    QTabWidget* legend = host->findChild<QTabWidget*>(QStringLiteral("SSTabDescribe"));
    ASSERT_EQ(legend, grid->legend());
    ASSERT_EQ(legend->count(), 3);
    EXPECT_EQ(legend->tabText(0), QStringLiteral("รากฟัน"));
    EXPECT_EQ(legend->tabText(1), QStringLiteral("ตัวฟัน"));
    EXPECT_EQ(legend->tabText(2), QStringLiteral("ปริทันต์"));
    // findChildren lists the labels in the order they were added to the page, so the comparisons
    // below settle the order of the lines as well as their text.
    auto lines = [&](int page) {
        QStringList texts;
        for (QLabel* l : legend->widget(page)->findChildren<QLabel*>())
            texts.append(l->text());
        return texts;
    };
    // The uneven leading spaces belong to the expected text and must not be evened out.
    EXPECT_EQ(lines(0), (QStringList{"  0   ปกติ (Sound)", "  1   ผุ (Decayed)", "  2   อุดแล้วผุ (Filled,with Decay)",
                                     "  3   อุดหรือครอบแล้วไม่ผุ (Filled,no De.)", "  4   รากฟันสึก", "  5   ฟันที่ถอนไปแล้ว",
                                     "   7   Bridge Abutment", "   8 รากไม่โผล่ (เหงือกไม่ร่น)",
                                     "  9   ตรวจไม่ได้(Excluded tooth)"}));
    EXPECT_EQ(lines(1), (QStringList{"  0   ปกติ (Sound)", "  1   ผุ (Decayed)", "  2   อุดแล้วผุ (Filled,with Decay)",
                                     "  3   อุดหรือครอบแล้วไม่ผุ (Filled,no De.)", "  5   ถอน(Missing, due to any reason)",
                                     "   7   Bridge Abutment", "  9   ตรวจไม่ได้(Excluded tooth)"}));
    EXPECT_EQ(lines(2), (QStringList{"  0   ปกติ (Sound)", "  1   มีเลือดออก", "  2   มีหินปูน", "  3   Pocket ลึก 4-5 มม.",
                                     "  4  Pocket ลึกตั้งแต่ 6 มม. ขึ้นไป", "   X   ฟันถอนไปแล้ว", "  9   ตรวจไม่ได้"}));
}

TEST_F(DentureToothGridTest, TypingOneCodePerBoxWalksAllNinetySixBoxesAndStaysInTheLast)
{
    const QList<Place> order = typingOrder();
    start(Row::Root, 18);
    for (int i = 0; i < order.size(); ++i) {
        // Asserted, not just expected: after one wrong move every later code would go to a wrong
        // box and bury the first failure.
        ASSERT_EQ(focusName(), nameOf(order[i].row, order[i].tooth)) << "before code " << i;
        type(codeFor(order[i], i));
    }
    // The texts are compared after the whole run, which also shows that later moves and checks
    // left the earlier codes alone.
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(box(order[i])->text(), codeFor(order[i], i)) << nameOf(order[i].row, order[i].tooth).toStdString();
    // Typing the last periodontal code keeps the focus there.
    EXPECT_EQ(focusName(), QStringLiteral("txtPerio_48"));
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(DentureToothGridTest, EnterMovesExactlyOneBoxThroughTheGridAndLeavesItForScaling)
{
    const QList<Place> order = typingOrder();
    // Some boxes hold codes already: Enter passes over full and empty boxes
    // alike, one box per key.
    box(Row::Root, 17)->setText(QStringLiteral("1"));
    box(Row::Crown, 28)->setText(QStringLiteral("2"));
    start(Row::Root, 18);
    // Starts at 1 because the focus is already in box 0. The 95 passes end in periodontal 48, and
    // the 96th Enter, after the loop, leaves the grid.
    for (int i = 1; i < order.size(); ++i) {
        press(Qt::Key_Return);
        ASSERT_EQ(focusName(), nameOf(order[i].row, order[i].tooth)) << "after Enter " << i;
    }
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), scaling);
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(DentureToothGridTest, EndOfRowAndQuadrantMovesByTypingAndByEnter)
{
    struct Case {
        Row row;
        int from;
        Row toRow;
        int to;
    };
    // The turns of the order: 11 to 21 crosses the middle of the upper jaw, 28 to 38 drops to the
    // lower jaw, 31 to 41 crosses its middle, and 48 leads to 18 of the next row. 38 to 37 shows
    // that the numbers fall again after the drop.
    const Case cases[] = {
        {Row::Root, 11, Row::Root, 21},    {Row::Root, 28, Row::Root, 38},   {Row::Root, 38, Row::Root, 37},
        {Row::Root, 31, Row::Root, 41},    {Row::Root, 48, Row::Crown, 18},  {Row::Crown, 11, Row::Crown, 21},
        {Row::Crown, 48, Row::Perio, 18},  {Row::Perio, 28, Row::Perio, 38}, {Row::Perio, 31, Row::Perio, 41},
    };
    for (const Case& c : cases) {
        for (bool byEnter : {false, true}) {
            // Without this the second pass would find the "0" of the first one. An empty box makes
            // sure that a typed code is really taken and does not merely move on past a full box.
            grid->clear();
            start(c.row, c.from);
            if (byEnter)
                press(Qt::Key_Return);
            else
                type(QStringLiteral("0"));
            EXPECT_EQ(focusName(), nameOf(c.toRow, c.to))
                << nameOf(c.row, c.from).toStdString() << (byEnter ? " Enter" : " typed");
        }
    }
}

TEST_F(DentureToothGridTest, CodesTypedWithOverlappingKeysEachLandInTheirOwnBox)
{
    // A fast typist presses the next key before releasing the last one.
    const QList<Place> order = typingOrder();
    start(Row::Root, 18);
    // Holds the keys that are down, oldest first. For the codes "0", "1", "2" the events are:
    // press 0, press 1, release 0, press 2, release 1. The "0" pressed in root 18 is so released
    // in root 16, and a grid that moved on at the release would go wrong.
    QList<char> held;
    for (int i = 0; i < order.size(); ++i) {
        const char c = codeFor(order[i], i).at(0).toLatin1();
        QTest::keyPress(focused(), c);
        held.append(c);
        if (held.size() == 2)
            QTest::keyRelease(focused(), held.takeFirst());
    }
    // The last key is still down after the loop and is released here, so no press stays without
    // its release.
    while (!held.isEmpty())
        QTest::keyRelease(focused(), held.takeFirst());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(box(order[i])->text(), codeFor(order[i], i)) << nameOf(order[i].row, order[i].tooth).toStdString();
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(DentureToothGridTest, EachRowAcceptsItsCodesAndRefusesOthersWithItsMessage)
{
    struct Case {
        Row row;
        QString accepted;
        QString refused;
        QString message;
    };
    // Each character is a case of its own. The root "5" is in neither list because it also fills
    // other boxes, and the periodontal "x" is left out because it becomes a capital; both have
    // tests of their own.
    const Case cases[] = {
        {Row::Root, "01234789", "6aAxX-", kRootMessage},
        {Row::Crown, "0123579", "468xXa", kCrownMessage},
        {Row::Perio, "012349X", "5678aA", kPerioMessage},
    };
    for (const Case& c : cases) {
        for (QChar code : c.accepted) {
            grid->clear();
            boxes.clear();
            // The box after 24 is 25, in the same row and quadrant, so no edge of the order plays
            // a part here.
            start(c.row, 24);
            type(QString(code));
            EXPECT_EQ(box(c.row, 24)->text(), QString(code));
            EXPECT_EQ(focusName(), nameOf(c.row, 25)) << QString(code).toStdString();
            EXPECT_TRUE(boxes.calls().isEmpty()) << QString(code).toStdString();
        }
        for (QChar code : c.refused) {
            grid->clear();
            boxes.clear();
            start(c.row, 24);
            type(QString(code));
            // Moved on, came back: the box is empty and has the focus.
            EXPECT_EQ(box(c.row, 24)->text(), QString()) << QString(code).toStdString();
            EXPECT_EQ(focusName(), nameOf(c.row, 24)) << QString(code).toStdString();
            // first() below needs an entry in the list, so the count is asserted before it is
            // used.
            ASSERT_EQ(boxes.calls().size(), 1) << QString(code).toStdString();
            EXPECT_EQ(boxes.calls().first().prompt, c.message);
            EXPECT_EQ(boxes.calls().first().title, QStringLiteral("คำเตือน"));
            EXPECT_EQ(boxes.calls().first().flags, Msg::OKOnly | Msg::Critical);
            EXPECT_EQ(MsgResult, QStringLiteral("1"));
            // The next code typed goes into the same box.
            type(QStringLiteral("0"));
            EXPECT_EQ(box(c.row, 24)->text(), QStringLiteral("0"));
        }
    }
}

TEST_F(DentureToothGridTest, LowerCaseXBecomesCapitalInAPeriodontalBoxOnly)
{
    start(Row::Perio, 18);
    type(QStringLiteral("x"));
    EXPECT_EQ(box(Row::Perio, 18)->text(), QStringLiteral("X"));
    EXPECT_EQ(focusName(), QStringLiteral("txtPerio_17"));
    type(QStringLiteral("X"));
    EXPECT_EQ(box(Row::Perio, 17)->text(), QStringLiteral("X"));
    EXPECT_TRUE(boxes.calls().isEmpty());

    // The crown row has no such code: the small letter is not changed there, and the box is
    // emptied with the crown message once it is left.
    start(Row::Crown, 18);
    type(QStringLiteral("x"));
    EXPECT_EQ(box(Row::Crown, 18)->text(), QString());
    EXPECT_EQ(boxes.last(), kCrownMessage);
}

TEST_F(DentureToothGridTest, ExtractedRootFillsTheToothsCrownAndPeriodontalBoxes)
{
    // Over codes typed before, and again when the root box is left later.
    box(Row::Crown, 14)->setText(QStringLiteral("1"));
    box(Row::Perio, 14)->setText(QStringLiteral("2"));
    start(Row::Root, 14);
    type(QStringLiteral("5"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_13"));
    EXPECT_EQ(box(Row::Crown, 14)->text(), QStringLiteral("5"));
    EXPECT_EQ(box(Row::Perio, 14)->text(), QStringLiteral("X"));
    // No other tooth is touched.
    EXPECT_EQ(box(Row::Crown, 13)->text(), QString());
    EXPECT_EQ(box(Row::Crown, 15)->text(), QString());

    // Both boxes are overwritten without touching the root box, so only leaving root 14 a second
    // time can bring "5" and "X" back.
    box(Row::Crown, 14)->setText(QStringLiteral("3"));
    box(Row::Perio, 14)->setText(QStringLiteral("0"));
    // The "5" is already in the box and no code is typed this time. Tab leaves it, which shows
    // that the filling is tied to leaving the box and not to typing in it.
    QTest::mouseClick(box(Row::Root, 14), Qt::LeftButton);
    press(Qt::Key_Tab);
    EXPECT_EQ(box(Row::Crown, 14)->text(), QStringLiteral("5"));
    EXPECT_EQ(box(Row::Perio, 14)->text(), QStringLiteral("X"));

    // A root code that is not "5" leaves them as they are.
    start(Row::Root, 26);
    box(Row::Crown, 26)->setText(QStringLiteral("1"));
    type(QStringLiteral("4"));
    EXPECT_EQ(box(Row::Crown, 26)->text(), QStringLiteral("1"));
    EXPECT_TRUE(boxes.calls().isEmpty());
}

// Covers a click, focusBox, Tab, the move after a typed code and Enter. The page index follows the
// row: 0 for root, 1 for crown, 2 for periodontal.
TEST_F(DentureToothGridTest, LegendShowsTheRowOfTheBoxHoweverItGetsTheFocus)
{
    QTabWidget* legend = grid->legend();
    legend->setCurrentIndex(0);
    QTest::mouseClick(box(Row::Crown, 33), Qt::LeftButton);
    EXPECT_EQ(legend->currentIndex(), 1);
    QTest::mouseClick(box(Row::Perio, 12), Qt::LeftButton);
    EXPECT_EQ(legend->currentIndex(), 2);

    start(Row::Root, 47);
    EXPECT_EQ(legend->currentIndex(), 0);
    press(Qt::Key_Tab); // root 48
    press(Qt::Key_Tab); // crown 18
    EXPECT_EQ(focusName(), QStringLiteral("txtCrownNumber_18"));
    EXPECT_EQ(legend->currentIndex(), 1);

    start(Row::Crown, 48);
    type(QStringLiteral("0")); // moves on by itself into the periodontal row
    EXPECT_EQ(legend->currentIndex(), 2);
    start(Row::Root, 48);
    press(Qt::Key_Return);
    EXPECT_EQ(legend->currentIndex(), 1);
}

TEST_F(DentureToothGridTest, FirstMolarRootBoxesHoldTwoCharactersOnlyFromARecordAndRefuseThem)
{
    // One code moves on as in any other box.
    start(Row::Root, 16);
    type(QStringLiteral("1"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_15"));
    // Back in the box with the caret after its code, a second character is
    // not taken, as in any box holding a code: the key moves on.
    QTest::mouseClick(box(Row::Root, 16), Qt::LeftButton);
    press(Qt::Key_End);
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_16"));
    type(QStringLiteral("2"));
    EXPECT_EQ(box(Row::Root, 16)->text(), QStringLiteral("1"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_15"));
    EXPECT_TRUE(boxes.calls().isEmpty());

    // A code loaded with two characters is refused once its box is left.
    box(Row::Root, 46)->setText(QStringLiteral("12"));
    // "12" fits because setText cuts a text at the box's maxLength, which is 2 here. In a
    // one-character box it would have become "1" and passed.
    start(Row::Root, 46);
    press(Qt::Key_Return);
    EXPECT_EQ(box(Row::Root, 46)->text(), QString());
    EXPECT_EQ(boxes.prompts(), QStringList{kRootMessage});
}

TEST_F(DentureToothGridTest, RowsTypedStraightThroughKeepTheExtractedToothsCrownAndGum)
{
    // The examiner types one code per box along every row; tooth 14 is
    // extracted, and its crown and periodontal boxes, filled by its root
    // "5", get a code typed too, as every box does.
    start(Row::Root, 18);
    // Tooth 14 still gets its key in the crown and periodontal rows. The box is full by then, so
    // the "0" is not taken but moves the focus on, and the 96 keys stay in step with the 96 boxes.
    for (Row row : DentureToothCodes::allRows)
        for (int tooth : gridOrder())
            type(row == Row::Root && tooth == 14 ? QStringLiteral("5") : QStringLiteral("0"));
    for (Row row : DentureToothCodes::allRows) {
        for (int tooth : gridOrder()) {
            QString expected = QStringLiteral("0");
            if (tooth == 14)
                expected = row == Row::Root ? QStringLiteral("5") : row == Row::Crown ? QStringLiteral("5") : QStringLiteral("X");
            EXPECT_EQ(box(row, tooth)->text(), expected) << nameOf(row, tooth).toStdString();
        }
    }
    EXPECT_EQ(focusName(), QStringLiteral("txtPerio_48"));
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(DentureToothGridTest, AFilledBoxIsNotSelectedOnEntryAndTakesNoTypedCode)
{
    for (int tooth : {18, 17, 16, 15, 14, 13})
        box(Row::Root, tooth)->setText(QStringLiteral("9"));
    // However the box is entered, nothing is selected, and a typed code
    // only moves on.
    const struct {
        const char* how;
        std::function<void()> enter;
        int tooth;
    } entries[] = {
        {"focusBox", [&] { start(Row::Root, 18); }, 18},
        {"Enter", [&] { press(Qt::Key_Return); }, 17},
        {"Tab", [&] { press(Qt::Key_Tab); }, 16},
        {"typed code", [&] { type(QStringLiteral("1")); }, 15},
        {"click", [&] { QTest::mouseClick(box(Row::Root, 14), Qt::LeftButton); }, 14},
        {"Shift+Tab", [&] { press(Qt::Key_Backtab, Qt::ShiftModifier); }, 15},
    };
    // The order of the entries matters, as each starts where the one before ended: Enter goes from
    // 18 to 17, Tab to 16, the typed code to 15; the click picks 14 and Shift+Tab returns to 15.
    for (const auto& e : entries) {
        e.enter();
        ASSERT_EQ(focusName(), nameOf(Row::Root, e.tooth)) << e.how;
        EXPECT_FALSE(box(Row::Root, e.tooth)->hasSelectedText()) << e.how;
    }
    // Every "9" is still there: the typed "1" was not taken in 16.
    for (int tooth : {18, 17, 16, 15, 14, 13})
        EXPECT_EQ(box(Row::Root, tooth)->text(), QStringLiteral("9")) << tooth;
    type(QStringLiteral("3"));
    EXPECT_EQ(box(Row::Root, 15)->text(), QStringLiteral("9"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_14"));

    // A code selected by the user is not typed over either; deleted, the
    // box takes the new code.
    press(Qt::Key_Home, Qt::ShiftModifier);
    // A plain line edit would replace the selected text with the typed "3"; here the "9" has to
    // stay and the key only moves on.
    type(QStringLiteral("3"));
    EXPECT_EQ(box(Row::Root, 14)->text(), QStringLiteral("9"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_13"));
    // Nothing is selected on entry, so Backspace can remove the "9" of 13 only because the caret
    // stands after it. The key itself does not move on.
    press(Qt::Key_Backspace);
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_13"));
    type(QStringLiteral("3"));
    EXPECT_EQ(box(Row::Root, 13)->text(), QStringLiteral("3"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_12"));
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(DentureToothGridTest, OnlyAKeyThatTypesACharacterMovesOn)
{
    // The box is filled first because a full box moves on at any typed character. A cursor key or
    // shortcut taken for typing would show at once as a move to 23.
    box(Row::Crown, 22)->setText(QStringLiteral("3"));
    QTest::mouseClick(box(Row::Crown, 22), Qt::LeftButton);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_End, Qt::NoModifier},  {Qt::Key_Home, Qt::NoModifier},    {Qt::Key_Left, Qt::NoModifier},
                {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Shift, Qt::ShiftModifier}, {Qt::Key_A, Qt::ControlModifier},
                {Qt::Key_Up, Qt::NoModifier},    {Qt::Key_Down, Qt::NoModifier}};
    for (const auto& k : keys) {
        press(k.key, k.modifiers);
        EXPECT_EQ(focusName(), QStringLiteral("txtCrownNumber_22")) << int(k.key);
    }
    EXPECT_EQ(box(Row::Crown, 22)->text(), QStringLiteral("3"));
    // Emptied with Backspace, the box keeps the focus for the new code.
    press(Qt::Key_End);
    press(Qt::Key_Backspace);
    EXPECT_EQ(focusName(), QStringLiteral("txtCrownNumber_22"));
    type(QStringLiteral("7"));
    EXPECT_EQ(box(Row::Crown, 22)->text(), QStringLiteral("7"));
    EXPECT_EQ(focusName(), QStringLiteral("txtCrownNumber_23"));
}

TEST_F(DentureToothGridTest, BlankAndEmptyBoxesPassWithoutAMessage)
{
    start(Row::Root, 18);
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_17"));
    // A space counts as a typed character: it is kept, moves the focus on and passes the check
    // made when the box is left.
    type(QStringLiteral(" "));
    EXPECT_EQ(box(Row::Root, 17)->text(), QStringLiteral(" "));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_16"));
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(DentureToothGridTest, ARefusedBoxTakesTheFocusBackWithoutCheckingTheBoxItWasGoingTo)
{
    // The next box holds a wrong code of its own (loaded): only the box
    // left is checked, once, and the focus stays with it.
    box(Row::Root, 17)->setText(QStringLiteral("6"));
    start(Row::Root, 18);
    // The focus goes from 18 to 17, and the refusal of 18 brings it back. That return leaves 17
    // with its "6" inside, yet must not check it, or a second prompt would be recorded.
    type(QStringLiteral("6"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
    EXPECT_EQ(boxes.prompts(), QStringList{kRootMessage});
    EXPECT_EQ(box(Row::Root, 17)->text(), QStringLiteral("6"));
    // Entered and left, the loaded code is refused in its turn.
    type(QStringLiteral("1"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_17"));
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_17"));
    EXPECT_EQ(box(Row::Root, 17)->text(), QString());
    EXPECT_EQ(boxes.prompts(), (QStringList{kRootMessage, kRootMessage}));
}

TEST_F(DentureToothGridTest, AMessageBoxTakingTheWindowRunsNoFurtherCheck)
{
    // A real message box takes the activation and gives it back; the box
    // that was being entered must not be checked on the way.
    QWidget dialog;
    int shown = 0;
    // The responder uses locals of this test by reference, so it has to be taken out before they
    // go out of scope.
    Msg::setResponder([&](const Msg::Call&) {
        ++shown;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // Events run after each change of the active window, so the focus changes it causes happen
        // while the message is still being answered.
        QApplication::processEvents();
        dialog.hide();
        QApplication::setActiveWindow(host.get());
        QApplication::processEvents();
        return static_cast<int>(Msg::OK);
    });
    box(Row::Crown, 17)->setText(QStringLiteral("8"));
    start(Row::Crown, 18);
    type(QStringLiteral("4"));
    Msg::resetResponder();
    // A check run during the change of windows would meet the "8" in crown 17 and ask again,
    // giving a count above 1.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(focusName(), QStringLiteral("txtCrownNumber_18"));
    EXPECT_EQ(box(Row::Crown, 18)->text(), QString());
    EXPECT_EQ(box(Row::Crown, 17)->text(), QStringLiteral("8"));
    // Typing goes on from the refused box as usual.
    type(QStringLiteral("1"));
    EXPECT_EQ(focusName(), QStringLiteral("txtCrownNumber_17"));
}
