#include "GrowthFigures.h"

#include "ProcessMeter.h"

#include <cstdio>

namespace GrowthFigures {
namespace {

using Figures = std::vector<std::pair<QByteArray, double>>;
Figures* g_figures = nullptr;

} // namespace

void note(const QByteArray& name, double ms)
{
    if (g_figures)
        g_figures->emplace_back(name, ms);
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
    for (const auto& [name, small] : first)
        for (const auto& [other, large] : fourTimes)
            if (other == name) {
                std::printf("  %-62s %9.1f -> %9.1f ms  x %5.2f\n", name.constData(), small, large,
                            small > 0 ? large / small : 0.0);
                break;
            }
}

} // namespace GrowthFigures
