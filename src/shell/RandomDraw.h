#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The random draw of an audit sample, shared by every draw window: the
// percentage check, the sample size and the drawing of distinct positions
// from a uniform source that tests can script.
namespace RandomDraw {

// Uniform numbers r with 0 <= r < 1.
using Source = std::function<double()>;

// A generator seeded with `seed`: the same seed gives the same numbers.
Source seeded(std::uint64_t seed);
// A generator seeded afresh from the clock and the system's entropy (each
// fresh draw takes a new one).
Source fresh();

// The refusal of a percentage above 100, the same in every draw window
// (title "คำเตือน"): a sample larger than the population cannot be drawn.
QString above100Message();

// The percentage typed into a draw window, checked.
struct Percent {
    enum Status { Ok, Empty, NotPositive, Above100 };
    Status status = Empty;
    double value = 0;
};
// Blanks around the text are ignored; "Empty" for a blank text,
// "NotPositive" for a text that is not a number or not above 0.
Percent readPercent(const QString& text);

// percent x total / 100, rounded to a whole number with halves going to
// the even neighbour (2.5 gives 2, 3.5 gives 4); never above `total` for a
// percentage up to 100.
std::int64_t sampleSize(double percent, std::int64_t total);

// `count` distinct positions in [0, total), in ascending order. Each
// position is the whole part of total x r for a number r of the source; a
// position drawn before is dropped and another drawn. Time and memory grow
// with `total`, not with count x total. Requires 0 <= count <= total.
std::vector<std::int64_t> positions(std::int64_t total, std::int64_t count, const Source& source);

} // namespace RandomDraw
