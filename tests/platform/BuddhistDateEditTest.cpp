#include "platform/BuddhistDateEdit.h"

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
