#pragma once
#include <QByteArray>

#include <functional>
#include <utility>
#include <vector>

// A bench's figures at one size and at four times it, and how much each
// grew: the check that a step stays near linear (4.0) or n log n (about
// 4.5) as a province's year grows.
namespace GrowthFigures {

// Keeps a figure of the size being measured; outside a run it is dropped.
// A figure that is not a time names its unit ("MB").
void note(const QByteArray& name, double ms, const char* unit = "ms");

// Runs measure(1), then, unless once, measure(4), each after the load
// average, and prints every figure noted at both sizes with its growth;
// what is measured is named in the table's heading ("pupils", "rows").
void runAtOneAndFour(const std::function<void(int factor)>& measure, bool once, const char* what);

} // namespace GrowthFigures
