/*
 * Checks the steps of a random sample: reading the percentage, turning it into a sample size,
 * drawing distinct row positions and picking the rows at those positions. A Source yields numbers
 * from 0 up to but not including 1, and each is scaled by the population size to a position.
 * Scripted sources make a draw predictable to the row, while seeded ones serve the checks on
 * uniformity and repeatability.
 */
#include "review/RandomAudit.h"
#include "shell/RandomDraw.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>

using RandomDraw::Percent;

namespace {

// A source that returns the given numbers in turn and counts the calls.
struct Scripted {
    std::vector<double> numbers;
    size_t next = 0;
    // The returned source points back to this object, so the Scripted must outlive it and stay
    // where it is. at() throws once the numbers run out, which turns one draw too many into a
    // failure.
    RandomDraw::Source source()
    {
        return [this] { return numbers.at(next++); };
    }
};

} // namespace

TEST(RandomDrawTest, SampleSizeRoundsHalvesToTheEvenNeighbour)
{
    struct Case {
        double percent;
        std::int64_t total, expected;
    };
    // 10 % of 25 is 2.5 and goes to 2, while 10 % of 35 is 3.5 and goes to 4. 10 % of 4 is 0.4, so
    // a sample may be empty.
    for (const Case& c : {Case{10, 25, 2}, Case{10, 35, 4}, Case{10, 15, 2}, Case{10, 4, 0}, Case{100, 37, 37},
                          Case{100, 0, 0}, Case{12.5, 100, 12}, Case{10, 40000, 4000}, Case{50, 5, 2}, Case{50, 7, 4}})
        EXPECT_EQ(RandomDraw::sampleSize(c.percent, c.total), c.expected) << c.percent << "% of " << c.total;
}

TEST(RandomDrawTest, PercentTextIsCheckedBeforeAnyDraw)
{
    // 100 itself is accepted. nan compares false with every bound, so it needs to land in
    // NotPositive rather than pass as a number.
    const std::vector<std::pair<const char*, Percent::Status>> cases = {
        {"", Percent::Empty},          {"   ", Percent::Empty},       {"abc", Percent::NotPositive},
        {"0", Percent::NotPositive},   {"-5", Percent::NotPositive},  {"10%", Percent::NotPositive},
        {" 10 ", Percent::Ok},         {"100", Percent::Ok},          {"0.5", Percent::Ok},
        {"100.01", Percent::Above100}, {"150", Percent::Above100},   {"nan", Percent::NotPositive},
    };
    for (const auto& [text, status] : cases)
        EXPECT_EQ(RandomDraw::readPercent(QString::fromUtf8(text)).status, status) << text;
    EXPECT_DOUBLE_EQ(RandomDraw::readPercent(QStringLiteral(" 12.5")).value, 12.5);
}

TEST(RandomDrawTest, ScriptedSourceDrawsAgainOnARepeatAndGivesAscendingPositions)
{
    // Drawn as 5, 1, 5 again (dropped), 9: three numbers kept, four used.
    Scripted s{{0.55, 0.15, 0.5999, 0.95}};
    EXPECT_EQ(RandomDraw::positions(10, 3, s.source()), (std::vector<std::int64_t>{1, 5, 9}));
    EXPECT_EQ(s.next, 4u);
    // The edges: 0 gives the first row, a number just below 1 the last.
    Scripted edges{{0.0, 0.99999999}};
    EXPECT_EQ(RandomDraw::positions(7, 2, edges.source()), (std::vector<std::int64_t>{0, 6}));
    // An empty script proves that a sample of none takes no number. Asking for 4 of 3 rows has to
    // throw, as a fourth distinct position does not exist.
    Scripted none{{}};
    EXPECT_TRUE(RandomDraw::positions(7, 0, none.source()).empty());
    EXPECT_THROW(RandomDraw::positions(3, 4, RandomDraw::seeded(1)), std::invalid_argument);
}

TEST(RandomDrawTest, DrawnTeethFollowThePopulationAndLeaveOutRowsWithoutACitizenId)
{
    QList<review::SealedTooth> population;
    for (int i = 0; i < 6; ++i) {
        review::SealedTooth t;
        t.patientPid = QStringLiteral("100000000000%1").arg(i);
        t.toothNumber = QString::number(16 + i);
        population.append(t);
    }
    // The positions come back as 0, 1, 3 and 5. Row 3 has a blank id and is dropped without a
    // replacement, so four drawn rows give three teeth.
    population[3].patientPid = QStringLiteral("   ");
    Scripted s{{0.9, 0.55, 0.1, 0.3}}; // 5, 3, 0, 1
    const auto positions = RandomDraw::positions(6, 4, s.source());
    const QList<review::SealedTooth> drawn = review::drawnTeeth(population, positions);
    QStringList teeth;
    for (const auto& t : drawn)
        teeth << t.toothNumber;
    EXPECT_EQ(teeth, (QStringList{"16", "17", "21"}));
}

TEST(RandomDrawTest, SeededDrawIsUniformAndReproducible)
{
    // 20,000 draws of 5 out of 50: each position is expected 2,000 times.
    constexpr int kTotal = 50, kCount = 5, kDraws = 20000;
    std::vector<int> frequency(kTotal, 0);
    // One source serves all the draws. Seeding inside the loop would repeat the same sample 20,000
    // times.
    const RandomDraw::Source source = RandomDraw::seeded(20110501);
    for (int d = 0; d < kDraws; ++d)
        for (const std::int64_t p : RandomDraw::positions(kTotal, kCount, source))
            ++frequency[size_t(p)];
    const double expected = double(kDraws) * kCount / kTotal;
    double chi2 = 0;
    // Positions within one draw are distinct, so the sum averages 50 x 0.9 = 45 rather than 49,
    // and the limit below is slightly generous.
    for (const int f : frequency)
        chi2 += (f - expected) * (f - expected) / expected;
    // 49 degrees of freedom: 85.35 is the 0.1 % critical value.
    EXPECT_LT(chi2, 85.35);

    const auto a = RandomDraw::positions(1000, 100, RandomDraw::seeded(42));
    EXPECT_EQ(a, RandomDraw::positions(1000, 100, RandomDraw::seeded(42)));
    EXPECT_NE(a, RandomDraw::positions(1000, 100, RandomDraw::seeded(43)));
    EXPECT_NE(RandomDraw::positions(1000, 100, RandomDraw::fresh()), RandomDraw::positions(1000, 100, RandomDraw::fresh()));
}

TEST(RandomDrawTest, AWholePopulationAboveSixteenBitsIsDrawnOnceEach)
{
    // 40,000 exceeds 32,767, the largest signed 16-bit value. With sample and population equal,
    // the sorted result must be every position once.
    const auto all = RandomDraw::positions(40000, 40000, RandomDraw::seeded(7));
    std::vector<std::int64_t> expected(40000);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(all, expected);
}
