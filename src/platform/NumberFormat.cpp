#include "platform/NumberFormat.h"

#include <cmath>

namespace NumberFormat {

QString format(double value, const QString& pattern)
{
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPattern = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPattern = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int maxDecimals = int(fracPattern.size());
    // The "0" places of the decimals are shown always, the "#" places after
    // them only for a digit other than a trailing zero.
    const int minDecimals = int(fracPattern.lastIndexOf(QLatin1Char('0'))) + 1;
    const int minIntDigits = int(intPattern.count(QLatin1Char('0')));
    const bool grouping = intPattern.contains(QLatin1Char(','));
    const double scaled = double(scaledRound(value, maxDecimals));
    const bool negative = scaled < 0;
    const long long whole = static_cast<long long>(std::fabs(scaled));
    QString digits = QString::number(whole);
    while (digits.size() < maxDecimals + 1)
        digits.prepend(QLatin1Char('0'));
    QString intPart = digits.left(digits.size() - maxDecimals);
    QString fracPart = digits.right(maxDecimals);
    while (fracPart.size() > minDecimals && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    // A zero whole part shows only as far as the pattern has "0" places.
    if (intPart == QLatin1String("0"))
        intPart.clear();
    while (intPart.size() < minIntDigits)
        intPart.prepend(QLatin1Char('0'));
    if (grouping)
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char('.') + fracPart;
    if (negative && whole != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

qint64 scaledRound(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Round half away from zero on the decimal value; the small nudge keeps
    // 127.445 (held as 127.44499...) rounding as a person expects.
    return static_cast<qint64>(std::round(value * scale + (value >= 0 ? 1e-9 : -1e-9)));
}

int decimals(const QString& pattern)
{
    const int dot = pattern.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(pattern.size()) - dot - 1;
}

QString digitMask(const QVariant& stored, const QString& mask)
{
    if (stored.isNull())
        return QString();
    const QString text = stored.toString();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return text;
    for (const QChar c : trimmed)
        if (!c.isDigit() || c.unicode() > 127)
            return text;
    QString digits = trimmed;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits == QLatin1String("0"))
        digits.clear(); // the number 0 has no significant digit
    int first = -1; // the leftmost digit place takes any digits left over
    for (int i = 0; i < mask.size(); ++i)
        if (mask.at(i) == QLatin1Char('0') || mask.at(i) == QLatin1Char('#')) {
            first = i;
            break;
        }
    QString out;
    int next = int(digits.size()) - 1;
    for (int i = int(mask.size()) - 1; i >= 0; --i) {
        const QChar m = mask.at(i);
        if (m != QLatin1Char('0') && m != QLatin1Char('#')) {
            out.prepend(m);
            continue;
        }
        if (i == first && next >= 0) {
            out.prepend(digits.left(next + 1));
            next = -1;
        } else if (next >= 0) {
            out.prepend(digits.at(next--));
        } else if (m == QLatin1Char('0')) {
            out.prepend(QLatin1Char('0'));
        }
    }
    return out;
}

} // namespace NumberFormat
