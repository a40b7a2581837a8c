/*
 * Checks the code page 874 conversion against iconv, one byte at a time, and then against itself
 * on whole strings. toUnicode is compared for all 256 byte values, fromUnicode for the defined
 * ones. encode must undo decode, and decodeInto must give the same text as decode while writing
 * into a string kept from call to call.
 */
#include "platform/Cp874.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

// glibc's converter as an oracle for the bytes the code page defines.
QString iconvDecode(unsigned char byte, bool* defined)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP874");
    // With no converter every byte counts as undefined, so the final count fails and the test
    // cannot pass unnoticed.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        *defined = false;
        return {};
    }
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    *defined = r != static_cast<size_t>(-1);
    if (!*defined)
        return {};
    // iconv lowers outLeft by the bytes written: one character leaves 6 of 8, and 2 / 2 is one
    // unit.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(out), int((sizeof out - outLeft) / 2));
}

} // namespace

TEST(Cp874, AgreesWithIconvOnEveryDefinedByte)
{
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
        bool isDefined = false;
        const QString expected = iconvDecode(static_cast<unsigned char>(b), &isDefined);
        if (!isDefined) {
            // An undefined byte keeps its value in the private use area, 0xDB as 0xF7DB, so
            // encoding can give it back.
            EXPECT_EQ(cp874::toUnicode(b).unicode(), 0xF700 + b) << "undefined byte " << b;
            continue;
        }
        ++defined;
        ASSERT_EQ(expected.size(), 1) << b;
        EXPECT_EQ(cp874::toUnicode(b), expected.at(0)) << "byte " << b;
        EXPECT_EQ(cp874::fromUnicode(expected.at(0)), b) << "byte " << b;
    }
    EXPECT_EQ(defined, 256 - 31);
}

TEST(Cp874, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(cp874::encode(cp874::decode(all)), all);

    // Into a kept string: the same text, also after a longer one.
    QString kept = QString(600, QLatin1Char('x'));
    cp874::decodeInto(all.constData(), all.size(), kept);
    EXPECT_EQ(kept, cp874::decode(all));
    cp874::decodeInto(all.constData() + 0xA1, 3, kept);
    EXPECT_EQ(kept, QStringLiteral("กขฃ"));

    // From every place and of every length, ASCII runs beside other bytes:
    // eight bytes go at once where all are ASCII.
    const QByteArray mixed = QByteArray("2011051001@") + all.mid(0xA1, 20) + QByteArray("abcdefghijklmnopq@")
        + all.right(40) + QByteArray("xyz");
    // Starts 0 to 16 put each run at every offset within a group of eight, and n goes from nothing
    // to the end of the text.
    for (qsizetype from = 0; from < 17; ++from)
        for (qsizetype n = 0; from + n <= mixed.size(); ++n) {
            cp874::decodeInto(mixed.constData() + from, n, kept);
            ASSERT_EQ(kept, cp874::decode(mixed.mid(from, n))) << from << " " << n;
        }
}

TEST(Cp874, ThaiTextAndUnmappableCharacters)
{
    EXPECT_EQ(cp874::encode(QStringLiteral("กข")), QByteArray("\xA1\xA2"));
    // A character outside the code page becomes one question mark, so this direction can lose
    // text.
    EXPECT_EQ(cp874::encode(QStringLiteral("a\u00E9b")), QByteArray("a?b"));
    EXPECT_EQ(cp874::decode(QByteArray("\x80\x85\xA0")), QStringLiteral("\u20AC\u2026\u00A0"));
}
