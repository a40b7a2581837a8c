/*
 * Types and reads dates in an editor that shows Buddhist Era years, 543 above the Gregorian ones:
 * 2011 shows as 2554, and 2549 typed gives 2006.
 */
#include "platform/ThaiDateEdit.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(ThaiDateEditTest, ShowsAndTakesBuddhistEraYears)
{
    ThaiDateEdit edit;
    edit.setDate(QDate(2011, 5, 4));
    EXPECT_EQ(edit.text(), QStringLiteral("4/5/2554"));

    auto* line = edit.findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    edit.show();
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("1/6/2549"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(edit.date(), QDate(2006, 6, 1));
    EXPECT_EQ(edit.text(), QStringLiteral("1/6/2549"));
}
