#include "platform/Cp874.h"

#include <array>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cp874 {
namespace {

constexpr char16_t kUndefinedBase = 0xF700;

std::array<char16_t, 256> buildTable()
{
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = char16_t(kUndefinedBase + b);
    for (int b = 0; b < 0x80; ++b)
        t[b] = char16_t(b);
    t[0x80] = 0x20AC;
    t[0x85] = 0x2026;
    const char16_t quotes[] = {0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014};
    for (int i = 0; i < 7; ++i)
        t[0x91 + i] = quotes[i];
    t[0xA0] = 0x00A0;
    for (int b = 0xA1; b <= 0xDA; ++b)
        t[b] = char16_t(0x0E01 + (b - 0xA1));
    for (int b = 0xDF; b <= 0xFB; ++b)
        t[b] = char16_t(0x0E3F + (b - 0xDF));
    return t;
}

const std::array<char16_t, 256>& table()
{
    static const auto t = buildTable();
    return t;
}

const std::unordered_map<char16_t, unsigned char>& reverse()
{
    static const auto r = [] {
        std::unordered_map<char16_t, unsigned char> m;
        const auto& t = table();
        for (int b = 0; b < 256; ++b)
            m.emplace(t[b], static_cast<unsigned char>(b));
        return m;
    }();
    return r;
}

} // namespace

QChar toUnicode(unsigned char byte)
{
    return QChar(table()[byte]);
}

int fromUnicode(QChar ch)
{
    // ASCII and the Thai letters first, by arithmetic: nearly every
    // character of an exchanged file is one of them.
    const char16_t c = ch.unicode();
    if (c < 0x80)
        return c;
    if (c >= 0x0E01 && c <= 0x0E3A)
        return 0xA1 + (c - 0x0E01);
    if (c >= 0x0E3F && c <= 0x0E5B)
        return 0xDF + (c - 0x0E3F);
    const auto& r = reverse();
    auto it = r.find(ch.unicode());
    return it == r.end() ? -1 : it->second;
}

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out.append(toUnicode(static_cast<unsigned char>(c)));
    return out;
}

void decodeInto(const char* data, qsizetype size, QString& out)
{
    out.resize(size);
    QChar* to = out.data();
    // The table looked up once a line, not once a byte: every byte of
    // every imported file passes here.
    const std::array<char16_t, 256>& t = table();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight bytes a step: where all are ASCII, which stands for itself,
    // they are widened at once; else each is looked up.
    const __m128i zero = _mm_setzero_si128();
    while (size - i >= 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + i));
        if (_mm_movemask_epi8(bytes) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi8(bytes, zero));
            i += 8;
            continue;
        }
        for (const qsizetype stop = i + 8; i < stop; ++i)
            to[i] = QChar(t[static_cast<unsigned char>(data[i])]);
    }
#endif
    for (; i < size; ++i)
        to[i] = QChar(t[static_cast<unsigned char>(data[i])]);
}

QByteArray encode(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* p = out.data();
    for (QChar ch : text) {
        const int b = fromUnicode(ch);
        *p++ = b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

} // namespace cp874
