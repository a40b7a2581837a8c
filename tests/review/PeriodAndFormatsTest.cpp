/*
 * Checks how numbers, digit strings and dates turn into text, and how a set of month and year
 * boxes turns into a period. The table tests call NumberFormat and Period directly, with the
 * expected result beside each input. The widget tests build bare Qt boxes, hand them to a
 * PeriodChoice, change the boxes and read the choice back from it. The boxes show Buddhist era
 * years, 543 ahead of the Gregorian years in the dates, so 2553 comes back as 2010.
 */
#include "platform/Clock.h"
#include "platform/NumberFormat.h"
#include "shell/PeriodChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

TEST(ReviewFormats, CountsRatiosAndAverages)
{
    // A # place prints a digit only where the number has one, while a 0 place prints a zero
    // instead. So 0 gives empty text under ###,### but 0.0 under #0.0#, and 0.5 under ##.00 has
    // nothing before the point. Rounding comes before grouping: 999.6 becomes 1000 and then gains
    // its comma.
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {0, "###,###", ""},         {1, "###,###", "1"},           {1234, "###,###", "1,234"},
        {1234567, "###,###", "1,234,567"},                         {999.6, "###,###", "1,000"},
        {0, "#0.#0", "0.00"},       {1.5, "#0.#0", "1.50"},        {2.345, "#0.#0", "2.35"},
        {12, "#0.0#", "12.0"},      {12.5, "#0.0#", "12.5"},       {12.25, "#0.0#", "12.25"},
        {33.3333, "#0.0#", "33.33"}, {0, "#0.0#", "0.0"},
        {4, "##.00", "4.00"},       {3.333, "##.00", "3.33"},      {0.5, "##.00", ".50"},
        {123.456, "##.00", "123.46"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::format(c.value, QLatin1String(c.pattern)), QString::fromUtf8(c.text))
            << c.value << " " << c.pattern;
}

TEST(ReviewFormats, DigitMasksFillFromTheRight)
{
    // The stored text is read as a number, so leading zeros drop out, and its digits are dealt to
    // the places from the last one back. 12345678901 under 0-####-#####-##-# gives 1, 90, 45678
    // and 123; the unfilled # vanishes and the first place prints its 0. The dashes stay even
    // where no digit lands beside them.
    struct Case {
        QVariant stored;
        const char* mask;
        const char* text;
    } cases[] = {
        {"1234567890123", "0-####-#####-##-#", "1-2345-67890-12-3"},
        {"1234567890123", "0-0000-#####-##-#", "1-2345-67890-12-3"},
        {"1234567890123", "#-####-#####-##-#", "1-2345-67890-12-3"},
        // Two leading zeros: the number has 11 digits.
        {"0012345678901", "0-####-#####-##-#", "0-123-45678-90-1"},
        {"0012345678901", "0-0000-#####-##-#", "0-0123-45678-90-1"},
        {"0012345678901", "#-####-#####-##-#", "-123-45678-90-1"},
        {"0812345678", "0-####-####", "8-1234-5678"},
        {"12345678", "0-####-####", "0-1234-5678"},
        {"0", "0-0000-#####-##-#", "0-0000---"},
        // More digits than places go to the first place.
        {"123456789012345", "0-####-#####-##-#", "123-4567-89012-34-5"},
        {"1-2345-67890-12-3", "0-####-#####-##-#", "1-2345-67890-12-3"}, // not a number: as stored
        {"abc", "0-####-####", "abc"},
        {QVariant(), "0-####-#####-##-#", ""},
        {"", "0-####-#####-##-#", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::digitMask(c.stored, QLatin1String(c.mask)), QString::fromUtf8(c.text))
            << c.stored.toString().toStdString() << " " << c.mask;
}

TEST(ReviewPeriod, MonthAndRangeBounds)
{
    // The bounds are half-open, so no case depends on the length of the last month. December is
    // the case where the upper bound moves into the next year.
    struct Case {
        Period period;
        QDate first;
        QDate last;
        const char* from;
        const char* to; // the day after the last, excluded
    } cases[] = {
        {Period::ofMonth(1, 2011), {2011, 1, 1}, {2011, 1, 31}, "2011-01-01", "2011-02-01"},
        {Period::ofMonth(2, 2011), {2011, 2, 1}, {2011, 2, 28}, "2011-02-01", "2011-03-01"},
        {Period::ofMonth(2, 2012), {2012, 2, 1}, {2012, 2, 29}, "2012-02-01", "2012-03-01"},
        {Period::ofMonth(4, 2011), {2011, 4, 1}, {2011, 4, 30}, "2011-04-01", "2011-05-01"},
        {Period::ofMonth(12, 2010), {2010, 12, 1}, {2010, 12, 31}, "2010-12-01", "2011-01-01"},
        {Period::between(11, 2010, 12, 2010), {2010, 11, 1}, {2010, 12, 31}, "2010-11-01", "2011-01-01"},
        // A range ending in February ends on its last day, in every window.
        {Period::between(1, 2012, 2, 2012), {2012, 1, 1}, {2012, 2, 29}, "2012-01-01", "2012-03-01"},
        {Period::between(1, 2011, 2, 2011), {2011, 1, 1}, {2011, 2, 28}, "2011-01-01", "2011-03-01"},
        {Period::between(10, 2010, 9, 2011), {2010, 10, 1}, {2011, 9, 30}, "2010-10-01", "2011-10-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.period.first, c.first);
        EXPECT_EQ(c.period.last, c.last);
        EXPECT_EQ(c.period.params(), (QVariantList{QLatin1String(c.from), QLatin1String(c.to)}));
    }
    EXPECT_EQ(Period::ofMonth(2, 2011).condition(QStringLiteral("ExamDate")),
              QStringLiteral("ExamDate >= ? AND ExamDate < ?"));
    // Boundary values as stored, with and without a time of day.
    const QVariantList feb = Period::between(1, 2012, 2, 2012).params();
    // Dates compare as text here. 2012-02-29 23:59:59 sorts after 2012-02-29 but before
    // 2012-03-01, so the excluded next day keeps rows of the last day that carry a time; a <= on
    // the last day would lose them.
    for (const auto& [stored, inside] : std::vector<std::pair<QString, bool>>{
             {"2011-12-31", false}, {"2012-01-01", true}, {"2012-02-29", true},
             {"2012-02-29 23:59:59", true}, {"2012-03-01", false}})
        EXPECT_EQ(stored >= feb[0].toString() && stored < feb[1].toString(), inside) << stored.toStdString();
}

// Members are destroyed in reverse order, so period goes before window, which deletes the boxes as
// its Qt children. Keep period declared last, so that it does not outlive its controls.
class PeriodChoiceTest : public ::testing::Test {
protected:
    QWidget window;
    QComboBox* startMonth = new QComboBox(&window);
    QComboBox* startYear = new QComboBox(&window);
    QCheckBox* duration = new QCheckBox(&window);
    QGroupBox* toTime = new QGroupBox(&window);
    // The finish boxes are children of the group box, so hiding toTime takes them with it.
    QComboBox* finishMonth = new QComboBox(toTime);
    QComboBox* finishYear = new QComboBox(toTime);
    std::unique_ptr<PeriodChoice> period;

    void SetUp() override
    {
        // setEditText has no effect on a box that is not editable, so the typed-text cases depend
        // on this.
        for (QComboBox* box : {startMonth, startYear, finishMonth, finishYear})
            box->setEditable(true);
        period = std::make_unique<PeriodChoice>(
            PeriodChoice::Controls{startMonth, startYear, duration, toTime, finishMonth, finishYear});
    }
};

TEST_F(PeriodChoiceTest, ListsStartEmptyAndTypedTextCountsOnlyAsAnItem)
{
    EXPECT_EQ(startMonth->count(), 12);
    EXPECT_EQ(startMonth->itemText(6), QStringLiteral("กรกฏาคม"));
    EXPECT_EQ(startYear->itemText(0), QStringLiteral("2548"));
    for (QComboBox* box : {startMonth, startYear, finishMonth, finishYear}) {
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_TRUE(box->currentText().isEmpty());
    }
    // isHidden reads the widget's own state. isVisible would be false for every box, because the
    // window is never shown.
    EXPECT_TRUE(toTime->isHidden());
    EXPECT_EQ(period->startMonth(), 0);
    EXPECT_EQ(period->startYear(), 0);

    struct Case {
        const char* month;
        int m;
        const char* year;
        int y;
    } cases[] = {
        {"ธันวาคม", 12, "2560", 2017}, {"กรกฏาคม", 7, "2554", 2011},
        {"กรกฎาคม", 0, " 2554 ", 2011}, // the other spelling of July is not an item
        {"มกรา", 0, "25x4", 0},          {"   ", 0, "   ", 0},
        {"มีนาคม", 3, "2600", 2057},     // a year typed by hand is used as typed
    };
    // Only the edit text is set, never an index. A month counts when its text equals a list item,
    // giving 1 to 12, otherwise 0. A year is trimmed and converted, 2554 - 543 = 2011, and text
    // that is no number gives 0.
    for (const auto& c : cases) {
        startMonth->setEditText(QString::fromUtf8(c.month));
        startYear->setEditText(QString::fromUtf8(c.year));
        EXPECT_EQ(period->startMonth(), c.m) << c.month;
        EXPECT_EQ(period->startYear(), c.y) << c.year;
    }
}

// The years run from 2548 through next year by the program's clock, so that
// this year's data can always be chosen.
TEST(PeriodChoiceYears, RunThroughNextBuddhistEraYearByTheClock)
{
    const struct {
        QDate today;
        const char* last;
    } cases[] = {{QDate(2026, 12, 12), "2570"}, {QDate(2027, 1, 1), "2571"}, {QDate(2017, 6, 1), "2561"}};
    for (const auto& c : cases) {
        // The clock is fixed before the PeriodChoice is built, because the year list is read
        // straight after construction. The checks are EXPECT, not ASSERT, so a failed one still
        // reaches Clock::reset and later tests do not inherit the fixed time.
        Clock::setFixed(QDateTime(c.today, QTime(9, 0)));
        QComboBox month, year, finishMonth, finishYear;
        // The duration box and its group box may be null, for a window that offers no range.
        PeriodChoice choice({&month, &year, nullptr, nullptr, &finishMonth, &finishYear});
        for (QComboBox* box : {&year, &finishYear}) {
            EXPECT_EQ(box->itemText(0), QStringLiteral("2548"));
            EXPECT_EQ(box->itemText(box->count() - 1), QString::fromLatin1(c.last)) << c.today.toString().toStdString();
            // With the clock in 2026 the last year is 2026 + 1 + 543 = 2570, which makes 23 items.
            EXPECT_EQ(box->count(), QString::fromLatin1(c.last).toInt() - 2548 + 1);
        }
    }
    Clock::reset();
}

TEST_F(PeriodChoiceTest, RangeBoxKeepsTheFinishChoiceWhileHidden)
{
    // Index 10 is November, as the indexes count from 0.
    startMonth->setCurrentIndex(10);
    startYear->setCurrentIndex(5); // 2553
    duration->setChecked(true);
    EXPECT_FALSE(toTime->isHidden());
    finishMonth->setCurrentIndex(11);
    finishYear->setCurrentIndex(5);
    EXPECT_EQ(period->period().first, QDate(2010, 11, 1));
    EXPECT_EQ(period->period().last, QDate(2010, 12, 31));

    // Unticking takes the finish boxes out of the period, which now ends with its start month on
    // 30 November. Their choice must survive for the next tick.
    duration->setChecked(false);
    EXPECT_TRUE(toTime->isHidden());
    EXPECT_FALSE(period->period().range);
    EXPECT_EQ(period->period().last, QDate(2010, 11, 30));

    duration->setChecked(true);
    EXPECT_EQ(finishMonth->currentText(), QStringLiteral("ธันวาคม"));
    EXPECT_EQ(finishYear->currentText(), QStringLiteral("2553"));
    EXPECT_FALSE(period->finishEqualsStart());
    finishMonth->setCurrentIndex(10);
    EXPECT_TRUE(period->finishEqualsStart());
}
