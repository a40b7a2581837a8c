/*
 * Turns a typed percentage into a sorted list of distinct row positions. readPercent checks the
 * text, sampleSize turns the percentage into a count, and positions draws that many from a Source,
 * which is either repeatable (seeded) or new each time (fresh).
 */
#include "shell/RandomDraw.h"

#include <QDateTime>

#include <cmath>
#include <random>
#include <stdexcept>

namespace RandomDraw {

Source seeded(std::uint64_t seed)
{
    // A std::function must be copyable; the shared engine lets copies of a Source continue one
    // sequence instead of each repeating it.
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine] { return std::generate_canonical<double, 53>(*engine); };
}

Source fresh()
{
    std::random_device device;
    const std::uint64_t clock = std::uint64_t(QDateTime::currentMSecsSinceEpoch());
    std::seed_seq seq{std::uint32_t(device()), std::uint32_t(device()), std::uint32_t(clock),
                      std::uint32_t(clock >> 32)};
    auto engine = std::make_shared<std::mt19937_64>(seq);
    return [engine] { return std::generate_canonical<double, 53>(*engine); };
}

QString above100Message()
{
    return QStringLiteral("ร้อยละที่ต้องการสุ่มตรวจสอบต้องไม่เกิน 100 กรุณากรอกใหม่อีกครั้ง      ");
}

Percent readPercent(const QString& text)
{
    Percent out;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return out;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    out.value = value;
    if (!ok || !std::isfinite(value) || value <= 0)
        out.status = Percent::NotPositive;
    else if (value > 100)
        out.status = Percent::Above100;
    else
        out.status = Percent::Ok;
    return out;
}

std::int64_t sampleSize(double percent, std::int64_t total)
{
    // Exact for whole percentages: percent x total is a whole number, and
    // only the division by 100 leaves a fraction.
    const double exact = percent * double(total) / 100.0;
    // 5 percent of 50 is 2.5 and gives 2; 7 percent of 50 is 3.5 and gives 4.
    const double rounded = std::nearbyint(exact); // the default mode: halves to even
    return std::int64_t(rounded);
}

std::vector<std::int64_t> positions(std::int64_t total, std::int64_t count, const Source& source)
{
    // With count above total the loop below would never find enough unused positions.
    if (count < 0 || count > total)
        throw std::invalid_argument("sample larger than the population");
    std::vector<char> drawn(size_t(total), 0);
    std::int64_t found = 0;
    while (found < count) {
        const double r = source();
        auto n = std::int64_t(std::floor(double(total) * r));
        // A source at its very edge (r rounding up to 1) stays inside.
        if (n < 0 || n >= total)
            continue;
        // A repeated position does not raise found, so the loop ends with exactly count marks set.
        if (!drawn[size_t(n)]) {
            drawn[size_t(n)] = 1;
            ++found;
        }
    }
    std::vector<std::int64_t> out;
    out.reserve(size_t(count));
    for (std::int64_t i = 0; i < total && std::int64_t(out.size()) < count; ++i)
        if (drawn[size_t(i)])
            out.push_back(i);
    return out;
}

} // namespace RandomDraw
