// A held row's values compare with a line's converted values as their
// texts would, whatever type the database holds them in, and go back into
// a row as they were held.
#include "ProgramFolderFixture.h"

#include "exchange/HeldValues.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

// Text is set from the value's own buffer, not from s, so the characters it was set from stay with
// the value after the caller's temporary string is gone.
ImportValue text(const QString& s)
{
    ImportValue v;
    v.kind = ImportValue::Kind::Text;
    v.buffer = s;
    v.text = v.buffer;
    return v;
}

// Only the kind and the number are set, no text. A match with a held text, as with number(12)
// against '12' in column g, therefore has to come from the number itself.
ImportValue number(qint64 n)
{
    ImportValue v;
    v.kind = ImportValue::Kind::Integer;
    v.number = n;
    return v;
}

class HeldValuesTest : public ProgramFolderFixture {};

} // namespace

// One row holds a text, an integer, a Null, an empty text, a real, a blob, digits kept as text and
// a text with a leading space. It is read once, compared with line values, then written to a
// second table and checked there by SQL.
TEST_F(HeldValuesTest, ValuesCompareAsTheirTextsAndBindAsHeld)
{
    const QSqlDatabase db = mainDb();
    Db::exec(db, QStringLiteral("CREATE TABLE Held (a, b, c, d, e, f, g, h)"));
    Db::exec(db, QStringLiteral("INSERT INTO Held VALUES ('นางสมศรี มีสุข', 12, NULL, '', 2.5, X'4142', '12', ' x')"));
    // The literal 'before' takes statement column 0, so the held values start at column 1. This
    // shows that held indexes count from the first column read: index 0 is a, not 'before'.
    Db::NativeStatement read(db, QStringLiteral("SELECT 'before', a, b, c, d, e, f, g, h FROM Held"));
    ASSERT_TRUE(read.step());
    HeldValues held;
    held.read(read, 1, 8);
    // SQLite's column pointers do not outlive a reset, so every comparison and bind below works
    // only if the held values keep what they need themselves.
    read.reset();
    ASSERT_EQ(held.size(), 8);

    struct Row {
        int column;
        ImportValue line;
        bool same;
    };
    // The comparison is by text, not by numeric worth: the integer 12 equals "12" but not "012".
    // Null and '' both equal an empty line value, yet neither equals a zero. The blob X'4142'
    // compares as its bytes, "AB", and ' x' is not trimmed to match "x".
    const Row rows[] = {
        {0, text(QStringLiteral("นางสมศรี มีสุข")), true},
        {0, text(QStringLiteral("นางสมศรี มีสุ")), false},
        {0, text(QStringLiteral("นางสมศรี มีสุขX")), false},
        {1, number(12), true},
        {1, number(13), false},
        {1, text(QStringLiteral("12")), true},
        {1, text(QStringLiteral("012")), false},
        {2, ImportValue{}, true},
        {2, text(QString()), true},
        {2, text(QStringLiteral("0")), false},
        {3, ImportValue{}, true},
        {3, number(0), false},
        {4, text(QStringLiteral("2.5")), true},
        {5, text(QStringLiteral("AB")), true},
        {6, number(12), true},
        {6, text(QStringLiteral("12")), true},
        {7, text(QStringLiteral("x")), false},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "case " << n++ << ", column " << r.column);
        EXPECT_EQ(held.sameAs(r.column, r.line), r.same);
    }

    // Written back, each keeps its type and bytes.
    Db::exec(db, QStringLiteral("CREATE TABLE Kept (a, b, c, d, e, f, g, h)"));
    // Kept's columns have no declared type, so SQLite converts nothing on insert and the stored
    // type is the one that was bound. Parameters count from 1 and held values from 0, hence i + 1
    // beside i.
    Db::NativeStatement write(db, QStringLiteral("INSERT INTO Kept VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < 8; ++i)
        held.bind(write, i + 1, i);
    write.step();
    write.reset();
    // The join also compares types, since without a column affinity the integer 12 and the text
    // '12' are unequal. Column c is left out of USING because Null never equals Null, and is
    // tested with IS NULL instead.
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM Held JOIN Kept USING (a, b, d, g, h) "
                                            "WHERE Kept.c IS NULL AND typeof(Kept.b) = 'integer'"))
                  ->toInt(),
              1);
    // The real and the blob are checked through their text, as || turns both into text before
    // joining them.
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT e || '|' || f FROM Kept"))->toString(), QStringLiteral("2.5|AB"));
}

// A held text is compared with the line's as the two decoded texts would
// compare, whatever bytes the row holds: Thai and other characters of two
// or three bytes, four-byte ones, and bytes that are not UTF-8 (an
// over-long form, half of a pair, a sequence cut short), wherever they
// stand in the text.
TEST_F(HeldValuesTest, HeldTextsCompareAsTheirDecodedTexts)
{
    // AsDecoded leaves the answer to QString::fromUtf8, for bytes whose result is taken from the
    // decoder and not fixed in the table.
    enum class Expect { Same, Different, AsDecoded };
    struct Case {
        QByteArray held;
        QString line;
        Expect expect;
    };
    const QString thai = QStringLiteral("นางสมศรี");
    // Several cases would match if the bits were merely masked and joined: C0 80 would give
    // U+0000, and E0 B9 C0 would give U+0E40 although C0 is no continuation byte. E0 A0 80 is the
    // lowest valid three-byte form, 0x20 << 6 = U+0800. U+0E7F (E0 B9 BF) and U+0E3F (E0 B8 BF)
    // differ only in the lowest bit of the second byte. Lengths are given explicitly for the raw
    // byte strings, and "ก\xC3" is 4 because ก takes three bytes.
    const Case cases[] = {
        {thai.toUtf8(), thai, Expect::Same},
        {thai.toUtf8(), QStringLiteral("นางสมศรา"), Expect::Different},
        {thai.toUtf8(), QStringLiteral("นางสมศร"), Expect::Different},
        {thai.toUtf8(), thai + QLatin1Char('a'), Expect::Different},
        {(thai + QLatin1Char('a')).toUtf8(), thai, Expect::Different},
        {QByteArray("", 0), QString(), Expect::Same},
        {QByteArray("", 0), QStringLiteral("a"), Expect::Different},
        {QByteArray("a"), QString(), Expect::Different},
        {QStringLiteral("Müller").toUtf8(), QStringLiteral("Müller"), Expect::Same},
        {QStringLiteral("Müller").toUtf8(), QStringLiteral("Muller"), Expect::Different},
        {QStringLiteral("Müller").toUtf8(), QStringLiteral("Mƀller"), Expect::Different},
        {QStringLiteral("a\U0001F600ก").toUtf8(), QStringLiteral("a\U0001F600ก"), Expect::Same},
        {QStringLiteral("a\U0001F600ก").toUtf8(), QStringLiteral("a\U0001F600ข"), Expect::Different},
        {QStringLiteral("a\U0001F600ก").toUtf8(), QStringLiteral("a\U0001F601ก"), Expect::Different},
        {QByteArray("\xC0\x80", 2), QString(QChar(0)), Expect::Different},
        {QByteArray("a\xE0\x80\x80", 4), QStringLiteral("a") + QChar(0), Expect::Different},
        {QByteArray("\xE0\xA0\x80", 3), QString(QChar(0x800)), Expect::Same},
        {QByteArray("\xED\xA0\x80", 3), QString(QChar(0xD800)), Expect::Different},
        {QByteArray("\xED\x9F\xBF", 3), QString(QChar(0xD7FF)), Expect::Same},
        {QByteArray("\xEE\x80\x80", 3), QString(QChar(0xE000)), Expect::Same},
        {QByteArray("\xE0\xB8", 2), QStringLiteral("ก"), Expect::Different},
        {QByteArray("\xE0\xB8", 2), QString(QChar(0xFFFD)), Expect::AsDecoded},
        {QByteArray("\x80", 1), QString(QChar(0xFFFD)), Expect::AsDecoded},
        {QByteArray("ก\xC3", 4), QStringLiteral("ก") + QChar(0xFFFD), Expect::AsDecoded},
        {QByteArray("\xEF\xBF\xBF", 3), QString(QChar(0xFFFF)), Expect::AsDecoded},
        {QByteArray("\xEF\xBF\xBD", 3), QString(QChar(0xFFFD)), Expect::Same},
        // The Thai block's edges (E0 B8 80 to E0 B9 BF) and what stands
        // beside it: the bit that parts its two halves counts.
        {QStringLiteral("\u0E00\u0E3F\u0E40\u0E7Fa").toUtf8(), QStringLiteral("\u0E00\u0E3F\u0E40\u0E7Fa"), Expect::Same},
        {QStringLiteral("\u0E7F").toUtf8(), QString(QChar(0x0E3F)), Expect::Different},
        {QStringLiteral("ก\u0E40").toUtf8(), QStringLiteral("ก\u0E00"), Expect::Different},
        {QStringLiteral("\u0DFFก\u0E80").toUtf8(), QStringLiteral("\u0DFFก\u0E80"), Expect::Same},
        {QStringLiteral("ก\u0E80").toUtf8(), QStringLiteral("ก\u0E00"), Expect::Different},
        {QByteArray("\xE0\xB9\xC0", 3), QString(QChar(0x0E40)), Expect::Different},
    };
    const QSqlDatabase db = mainDb();
    Db::exec(db, QStringLiteral("CREATE TABLE Texts (n INTEGER, t TEXT)"));
    int n = 0;
    // The bytes are bound as a byte array and cast to text in SQL, since a QString could not carry
    // malformed UTF-8 into the row. The number n gives the order in which the rows are read back.
    for (const Case& c : cases)
        Db::exec(db, QStringLiteral("INSERT INTO Texts VALUES (?, CAST(? AS TEXT))"), {n++, c.held});
    Db::NativeStatement read(db, QStringLiteral("SELECT t FROM Texts ORDER BY n"));
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n++);
        // Rows and cases are paired by position alone, so a missing row ends the test here. The
        // two checks after it make sure that the row really holds text with exactly the case's
        // bytes.
        ASSERT_TRUE(read.step());
        ASSERT_EQ(read.columnType(0), Db::NativeStatement::Type::Text);
        ASSERT_EQ(read.columnUtf8(0), QByteArrayView(c.held));
        const bool decoded = QString::fromUtf8(c.held) == c.line;
        const bool same = c.expect == Expect::AsDecoded ? decoded : c.expect == Expect::Same;
        // Where the table states an answer, it is first checked against the decoder, so a wrong
        // entry shows up as such and not as a fault of the comparison.
        if (c.expect != Expect::AsDecoded) {
            EXPECT_EQ(decoded, same);
        }
        // As the look-up's step reads it, and as kept for the decision.
        EXPECT_EQ(HeldValues::sameAs(read.column(0), text(c.line)), std::optional<bool>(same));
        // The static form above returns an optional, so giving no answer would fail there even
        // where Different is expected. The kept form is read while the statement still stands on
        // this row and must agree with it.
        HeldValues held;
        held.read(read, 0, 1);
        EXPECT_EQ(held.sameAs(0, text(c.line)), same);
    }
    read.reset();
}
