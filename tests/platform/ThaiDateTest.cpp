/*
 * Checks the text forms of dates, where years for display can be in the Buddhist Era (Gregorian
 * plus 543) and stored ones are Gregorian. Formatted values are compared with fixed texts, parsed
 * texts with the dates they stand for, and refused input with an invalid result. The clock test
 * sets a fixed moment through static calls, so it ends by resetting it for the tests that follow.
 */
#include "platform/Clock.h"
#include "platform/ThaiDate.h"

#include <gtest/gtest.h>

TEST(ThaiDate, ShortAndLongForms)
{
    struct Case {
        QDateTime value;
        const char* shortText;
    } cases[] = {
        {QDateTime(QDate(2011, 5, 4), QTime(0, 0)), "4/5/2554"},
        {QDateTime(QDate(2011, 5, 2), QTime(10, 15, 30)), "2/5/2554 10:15:30"},
        {QDateTime(QDate(2011, 12, 31), QTime(9, 5, 7)), "31/12/2554 9:05:07"},
        {QDateTime(QDate(2006, 6, 1), QTime(0, 0, 1)), "1/6/2549 0:00:01"},
    };
    // Day, month and hour are unpadded while minutes and seconds have two digits. Exact midnight
    // drops the time, but one second later it shows as 0:00:01.
    for (const auto& c : cases)
        EXPECT_EQ(ThaiDate::shortDateTime(c.value), QString::fromUtf8(c.shortText));
    EXPECT_EQ(ThaiDate::shortDate(QDate(2011, 5, 4)), QStringLiteral("4/5/2554"));
    EXPECT_EQ(ThaiDate::longDate(QDate(2011, 5, 4)), QStringLiteral("4 พฤษภาคม 2554"));
    EXPECT_EQ(ThaiDate::longDate(QDate(2012, 2, 29)), QStringLiteral("29 กุมภาพันธ์ 2555"));
    EXPECT_TRUE(ThaiDate::shortDate(QDate()).isEmpty());
}

TEST(ThaiDate, ParsesShortDatesAndRefusesOthers)
{
    EXPECT_EQ(ThaiDate::parseShortDate(QStringLiteral("1/6/2549")), QDate(2006, 6, 1));
    EXPECT_EQ(ThaiDate::parseShortDate(QStringLiteral("29/2/2555")), QDate(2012, 2, 29));
    EXPECT_EQ(ThaiDate::parseShortDateTime(QStringLiteral("2/5/2554 10:15:30")),
              QDateTime(QDate(2011, 5, 2), QTime(10, 15, 30)));
    // 29/2/2554 falls in 2011, which has no 29 February, while 2555 is the leap year 2012. A
    // two-digit year and a trailing time are refused too.
    for (const char* bad : {"", "29/2/2554", "32/1/2554", "1-6-2549", "1/6/49", "a/b/c", "1/6/2549 25:00"})
        EXPECT_FALSE(ThaiDate::parseShortDate(QString::fromUtf8(bad)).isValid()) << bad;
}

TEST(ThaiDate, StampsFollowThePatternWithTheChosenEra)
{
    const QDateTime t(QDate(2011, 5, 4), QTime(9, 30, 12));
    EXPECT_EQ(ThaiDate::stamp(t, QStringLiteral("_yyyyMMdd_HHmm"), true), QStringLiteral("_25540504_0930"));
    EXPECT_EQ(ThaiDate::stamp(t, QStringLiteral("yyyyMMdd"), false), QStringLiteral("20110504"));
    EXPECT_EQ(ThaiDate::stamp(t, QStringLiteral("dd-MM-yyyy_hh-mm-ss"), true), QStringLiteral("04-05-2554_09-30-12"));
}

TEST(ThaiDate, StorageRoundTrip)
{
    const QDateTime t(QDate(2011, 5, 4), QTime(9, 30, 12));
    EXPECT_EQ(ThaiDate::toStorage(t), QStringLiteral("2011-05-04 09:30:12"));
    EXPECT_EQ(ThaiDate::toStorage(t.date()), QStringLiteral("2011-05-04"));
    EXPECT_EQ(ThaiDate::fromStorage(QStringLiteral("2011-05-04 09:30:12")), t);
    EXPECT_EQ(ThaiDate::fromStorage(QStringLiteral("2011-05-04")), QDateTime(t.date(), QTime(0, 0)));
    // A null value and an empty text both give an invalid date-time.
    EXPECT_FALSE(ThaiDate::fromStorage(QVariant()).isValid());
    EXPECT_FALSE(ThaiDate::fromStorage(QStringLiteral("")).isValid());
}

TEST(Clock, FixedAndReset)
{
    const QDateTime fixed(QDate(2011, 5, 4), QTime(9, 30));
    Clock::setFixed(fixed);
    EXPECT_EQ(Clock::now(), fixed);
    EXPECT_EQ(Clock::today(), fixed.date());
    Clock::reset();
    EXPECT_NE(Clock::now(), fixed);
}
