#include "platform/BuddhistDateEdit.h"

#include "ScriptedMessageBoxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QLineEdit* editorOf(BuddhistDateEdit& edit)
{
    return edit.findChild<QLineEdit*>();
}

// Types a date as the user does: the box entered with Tab (its day
// selected), the characters, then the box is left.
void typeDate(BuddhistDateEdit& edit, const QString& text)
{
    edit.clearFocus();
    edit.setFocus(Qt::TabFocusReason);
    QTest::keyClicks(&edit, text);
    edit.clearFocus();
}

// How typing begins: where the caret or the selection stands.
enum class Start { Tab, Backtab, ClickDay, ClickMonth, ClickYear, ClickEnd, SelectAll };

const char* startName(Start start)
{
    switch (start) {
    case Start::Tab: return "Tab";
    case Start::Backtab: return "Backtab";
    case Start::ClickDay: return "click in the day";
    case Start::ClickMonth: return "click in the month";
    case Start::ClickYear: return "click in the year";
    case Start::ClickEnd: return "click after the year";
    case Start::SelectAll: return "Ctrl+A";
    }
    return "";
}

// Enters the box as a start says, types the keys and leaves the box.
void typeFrom(BuddhistDateEdit& edit, Start start, const QString& keys)
{
    edit.clearFocus();
    QLineEdit* line = editorOf(edit);
    switch (start) {
    case Start::Tab:
        edit.setFocus(Qt::TabFocusReason);
        break;
    case Start::Backtab:
        edit.setFocus(Qt::BacktabFocusReason);
        break;
    case Start::SelectAll:
        edit.setFocus(Qt::MouseFocusReason);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        break;
    case Start::ClickDay:
    case Start::ClickMonth:
    case Start::ClickYear:
    case Start::ClickEnd: {
        // "15/5/2554": the day at 0-2, the month at 3-4, the year at 5-9.
        const int position = start == Start::ClickDay ? 1 : start == Start::ClickMonth ? 4
            : start == Start::ClickYear ? 6 : int(line->text().size());
        edit.setFocus(Qt::MouseFocusReason);
        QTest::mousePress(line, Qt::LeftButton);
        line->setCursorPosition(position);
        QTest::mouseRelease(line, Qt::LeftButton);
        line->setCursorPosition(position);
        break;
    }
    }
    QTest::keyClicks(&edit, keys);
    edit.clearFocus();
}

class ShownDateEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit.show();
        QApplication::setActiveWindow(&edit);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    }
    BuddhistDateEdit edit;
};

} // namespace

TEST(BuddhistDateEdit, ShowsTheEraYear)
{
    BuddhistDateEdit edit;
    edit.setDate(QDate(2011, 5, 4));
    EXPECT_EQ(editorOf(edit)->text(), QStringLiteral("4/5/2554"));
    edit.setDate(QDate(2006, 12, 31));
    EXPECT_EQ(editorOf(edit)->text(), QStringLiteral("31/12/2549"));
}

TEST(BuddhistDateEdit, TypedEraYearGivesTheGregorianDate)
{
    BuddhistDateEdit edit;
    edit.show();
    QApplication::setActiveWindow(&edit);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    edit.setDate(QDate(2011, 1, 1));
    struct Case {
        const char* typed;
        QDate expected;
    };
    const Case cases[] = {
        {"1/6/2549", QDate(2006, 6, 1)},
        {"31/5/2548", QDate(2005, 5, 31)},
        {"28/2/2555", QDate(2012, 2, 28)},
        {"15/10/2553", QDate(2010, 10, 15)},
        {"4/5/2554", QDate(2011, 5, 4)},
    };
    for (const Case& c : cases) {
        edit.setDate(QDate(2011, 1, 1));
        typeDate(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.date(), c.expected) << c.typed;
        EXPECT_EQ(editorOf(edit)->text(), QString::fromUtf8(c.typed));
    }
    // The slash may be left out after a full day or month.
    typeDate(edit, QStringLiteral("2512") + QStringLiteral("2553"));
    EXPECT_EQ(edit.date(), QDate(2010, 12, 25));
}

TEST_F(ShownDateEdit, AWholeDateTypedInAnyPartIsThatDate)
{
    struct Case {
        const char* typed;
        QDate expected;
    };
    const Case dates[] = {
        {"20/5/2560", QDate(2017, 5, 20)}, {"1/12/2549", QDate(2006, 12, 1)}, {"31/1/2555", QDate(2012, 1, 31)},
        {"9/9/2553", QDate(2010, 9, 9)},   {"05/06/2554", QDate(2011, 6, 5)},
    };
    for (Start start : {Start::Tab, Start::Backtab, Start::ClickDay, Start::ClickMonth, Start::ClickYear, Start::ClickEnd,
                        Start::SelectAll}) {
        for (const Case& c : dates) {
            edit.setDate(QDate(2011, 5, 15));
            typeFrom(edit, start, QString::fromUtf8(c.typed));
            EXPECT_EQ(edit.date(), c.expected) << c.typed << " after " << startName(start);
        }
    }
}

TEST_F(ShownDateEdit, APartTypedAloneChangesThatPart)
{
    struct Case {
        Start start;
        const char* typed;
        QDate expected;
    };
    const Case cases[] = {
        {Start::ClickYear, "2560", QDate(2017, 5, 15)},  {Start::ClickMonth, "6", QDate(2011, 6, 15)},
        {Start::ClickMonth, "12/2553", QDate(2010, 12, 15)}, {Start::ClickDay, "3", QDate(2011, 5, 3)},
        {Start::Tab, "/8", QDate(2011, 8, 15)},           {Start::Tab, "//2552", QDate(2009, 5, 15)},
        {Start::Backtab, "2556", QDate(2013, 5, 15)},
        // Past a full year the keys are read as a whole date from the day.
        {Start::ClickYear, "25122553", QDate(2010, 12, 25)},
    };
    for (const Case& c : cases) {
        edit.setDate(QDate(2011, 5, 15));
        typeFrom(edit, c.start, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.date(), c.expected) << c.typed << " after " << startName(c.start);
    }
}

TEST_F(ShownDateEdit, ADateLeftUnfinishedIsTheDateBefore)
{
    // The 31st of February, a year typed in part: no mix of old and typed parts.
    for (const char* typed : {"31", "20/5/25", "30/2"}) {
        edit.setDate(QDate(2011, 2, 15));
        typeFrom(edit, Start::Tab, QString::fromUtf8(typed));
        EXPECT_EQ(edit.date(), QDate(2011, 2, 15)) << typed;
        EXPECT_EQ(editorOf(edit)->text(), QStringLiteral("15/2/2554")) << typed;
    }
    // Keys beyond a whole date are refused.
    edit.setDate(QDate(2011, 2, 15));
    typeFrom(edit, Start::Tab, QStringLiteral("1/3/25549"));
    EXPECT_EQ(edit.date(), QDate(2011, 3, 1));
}

// A year the office's import would refuse is refused as it is typed, with
// a message; the day and month stay and the year alone is typed again.
TEST_F(ShownDateEdit, AYearOutsideTheRecordsYearsIsRefusedWithAMessage)
{
    ScriptedMessageBoxes boxes;
    struct Case {
        Start start;
        const char* typed;
        bool refused;
        QDate expected;
    };
    const Case cases[] = {
        {Start::Tab, "15/6/2396", true, QDate(2011, 5, 15)},
        {Start::Tab, "31/12/2399", true, QDate(2011, 5, 15)},
        {Start::ClickYear, "2011", true, QDate(2011, 5, 15)}, // a Christian-era year
        {Start::SelectAll, "1/1/0554", true, QDate(2011, 5, 15)},
        {Start::Tab, "1/1/2400", false, QDate(1857, 1, 1)},
        {Start::Tab, "31/12/9999", false, QDate(9456, 12, 31)},
        // Typed again after the refusal: the day and month typed first.
        {Start::Tab, "15/6/23962539", true, QDate(1996, 6, 15)},
        {Start::ClickYear, "23962555", true, QDate(2012, 5, 15)},
    };
    for (const Case& c : cases) {
        boxes.clear();
        edit.setDate(QDate(2011, 5, 15));
        typeFrom(edit, c.start, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.date(), c.expected) << c.typed << " after " << startName(c.start);
        EXPECT_EQ(boxes.prompts(), c.refused ? QStringList{BuddhistDateEdit::yearRefusedMessage()} : QStringList())
            << c.typed;
    }
    EXPECT_EQ(BuddhistDateEdit::yearRefusedMessage(),
              QStringLiteral("ปี พ.ศ. ต้องอยู่ระหว่าง 2400 ถึง 9999 กรุณากรอกปีเป็นพุทธศักราช เช่น 2554"));

    // Right after the refusal the box shows what stays and waits for the year.
    boxes.clear();
    edit.setDate(QDate(2011, 5, 15));
    edit.clearFocus();
    edit.setFocus(Qt::TabFocusReason);
    QTest::keyClicks(&edit, QStringLiteral("15/6/2396"));
    EXPECT_EQ(editorOf(edit)->text(), QStringLiteral("15/6/"));
    edit.clearFocus();
    EXPECT_EQ(editorOf(edit)->text(), QStringLiteral("15/5/2554"));
}

TEST(BuddhistDateEdit, SteppingTheYearKeepsTheEra)
{
    BuddhistDateEdit edit;
    edit.show();
    edit.setDate(QDate(2011, 5, 4));
    edit.setCurrentSection(QDateTimeEdit::YearSection);
    edit.stepBy(1);
    EXPECT_EQ(edit.date(), QDate(2012, 5, 4));
    EXPECT_EQ(editorOf(edit)->text(), QStringLiteral("4/5/2555"));
}

// A date box is one Tab stop: Tab and Shift+Tab leave it from whichever
// part holds the cursor ("/" and the arrows move between the parts).
TEST(BuddhistDateEdit, TabAndShiftTabLeaveTheBoxFromAnyPart)
{
    QWidget form;
    auto* before = new QLineEdit(&form);
    auto* edit = new BuddhistDateEdit(&form);
    auto* after = new QLineEdit(&form);
    QWidget::setTabOrder(before, edit);
    QWidget::setTabOrder(edit, after);
    edit->setDate(QDate(2011, 5, 15));
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (int part = 0; part < 3; ++part) {
        for (const bool forward : {true, false}) {
            edit->setFocus(Qt::TabFocusReason);
            edit->setCurrentSectionIndex(part);
            QTest::keyClick(edit, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), forward ? static_cast<QWidget*>(after) : before)
                << "part " << part << (forward ? " Tab" : " Shift+Tab");
        }
    }
    EXPECT_EQ(edit->date(), QDate(2011, 5, 15));
}
