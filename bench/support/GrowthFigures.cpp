/*
 * Runs a measurement at one size and at four times it, collects the figures noted meanwhile
 * through one shared pointer, and prints those found at both sizes side by side. The pointer leads
 * to lists local to runAtOneAndFour and is null between the two runs.
 */
#include "GrowthFigures.h"

#include "ProcessMeter.h"

#include <cstdio>

namespace GrowthFigures {
namespace {

struct Figure {
    QByteArray name;
    double value;
    const char* unit;
};
using Figures = std::vector<Figure>;
Figures* g_figures = nullptr;

} // namespace

void note(const QByteArray& name, double ms, const char* unit)
{
    if (g_figures)
        g_figures->push_back({name, ms, unit});
}

void runAtOneAndFour(const std::function<void(int factor)>& measure, bool once, const char* what)
{
    Figures first, fourTimes;
    std::printf("load average %.1f\n", loadAverage());
    g_figures = &first;
    measure(1);
    g_figures = nullptr;
    if (once)
        return;
    std::printf("load average %.1f\n", loadAverage());
    g_figures = &fourTimes;
    measure(4);
    g_figures = nullptr;
    std::printf("\nload average %.1f\ngrowth for four times the %s (a linear step: 4.0; n log n: about 4.5):\n",
                loadAverage(), what);
    for (const Figure& small : first)
        for (const Figure& large : fourTimes)
            if (large.name == small.name) {
                // A small figure of 0 or less has no meaningful ratio, so 0.0 is printed for it.
                std::printf("  %-62s %9.1f -> %9.1f %-2s  x %5.2f\n", small.name.constData(), small.value, large.value,
                            small.unit, small.value > 0 ? large.value / small.value : 0.0);
                break;
            }
}

} // namespace GrowthFigures
