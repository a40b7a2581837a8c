#include "platform/NumberFormat.h"

#include <cmath>

namespace NumberFormat {

QString format(double value, const QString& pattern)
{
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : int(pattern.size()) - dot - 1;
    const bool grouping = pattern.contains(QLatin1Char(','));
    const double scale = std::pow(10.0, decimals);
    // Round half away from zero on the decimal value; the small nudge keeps
    // 127.445 (held as 127.44499...) rounding as a person expects.
    const double scaled = std::round(value * scale + (value >= 0 ? 1e-9 : -1e-9));
    const bool negative = scaled < 0;
    const long long whole = static_cast<long long>(std::fabs(scaled));
    QString digits = QString::number(whole);
    while (digits.size() < decimals + 1)
        digits.prepend(QLatin1Char('0'));
    QString intPart = digits.left(digits.size() - decimals);
    const QString fracPart = digits.right(decimals);
    if (grouping)
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    QString out = intPart;
    if (decimals > 0)
        out += QLatin1Char('.') + fracPart;
    if (negative && whole != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace NumberFormat
