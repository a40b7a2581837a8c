/*
 * Checks the password cipher, the citizen ID check, three small text helpers and the combo box
 * that completes typed text. Tests of the cipher, the text helpers and the combo box run on plain
 * values or a bare widget, while those that read or change tables derive from ProgramFolderFixture
 * and reach the database through its sql() and value(). Most expectations are literal values, so a
 * change in a routine's edge cases shows up here directly.
 */
#include "ProgramFolderFixture.h"

#include "platform/Cp874.h"
#include "platform/Database.h"
#include "shell/ComboTypeAhead.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QLineEdit>
#include <QTest>

#include "TypeText.h"

#include <gtest/gtest.h>

TEST(Cipher, KnownValuesAndKeyRules)
{
    // Each result byte is the character's code plus a key letter's code, starting at the key's
    // second letter: 'a' (97) + 'E' (69) = 166 = 0xA6, then 'b' + 'S' = 0xB5 and 'c' + 'T' = 0xB7.
    EXPECT_EQ(cp874::encode(EncryptText(QStringLiteral("abc"), QStringLiteral("Kestrilo"))), QByteArray("\xA6\xB5\xB7"));
    // The key is upper-cased: a lower-case key gives the same text.
    EXPECT_EQ(EncryptText(QStringLiteral("abc"), QStringLiteral("kestrilo")),
              EncryptText(QStringLiteral("abc"), QStringLiteral("KESTRILO")));
    // An empty key means no shift at all, in both directions.
    EXPECT_EQ(EncryptText(QStringLiteral("secret"), QString()), QStringLiteral("secret"));
    EXPECT_EQ(DecryptText(QStringLiteral("secret"), QString()), QStringLiteral("secret"));
    EXPECT_TRUE(EncryptText(QString(), QStringLiteral("Kestrilo")).isEmpty());
    // A one-character key shifts every character by its code ('A' = 65).
    EXPECT_EQ(cp874::encode(EncryptText(QStringLiteral("\x01\x02\x03"), QStringLiteral("a"))), QByteArray("BCD"));
    // The ninth character uses the second key character again.
    const QString nine = EncryptText(QStringLiteral("aaaaaaaaa"), QStringLiteral("Kestrilo"));
    EXPECT_EQ(nine.at(0), nine.at(8));
}

TEST(Cipher, RoundTripsThaiText)
{
    const QString text = QStringLiteral("รหัสผ่าน ๑๒๓ Abc!");
    const QString enc = EncryptText(text, passwordKey());
    EXPECT_EQ(enc.size(), text.size());
    EXPECT_NE(enc, text);
    EXPECT_EQ(DecryptText(enc, passwordKey()), text);
}

class SharedRoutinesDb : public ProgramFolderFixture {};

// With all 256 values, adding a key letter's code passes 255 for the high ones, so the sum has to
// wrap, and whatever byte comes out must survive the trip through the text column.
TEST_F(SharedRoutinesDb, EveryByteValueSurvivesThePasswordColumn)
{
    QString all;
    for (int b = 0; b < 256; ++b)
        all.append(cp874::toUnicode(static_cast<unsigned char>(b)));
    const QString stored = EncryptText(all, passwordKey());
    sql(QStringLiteral("INSERT INTO BasicData (UserName, Password) VALUES ('bytes', ?)"), {stored});
    const QString back = value(QStringLiteral("SELECT Password FROM BasicData WHERE UserName = 'bytes'")).toString();
    EXPECT_EQ(cp874::encode(back), cp874::encode(stored));
    EXPECT_EQ(DecryptText(back, passwordKey()), all);
}

TEST_F(SharedRoutinesDb, ShippedAdministratorPasswordIsEnciphered)
{
    const QString stored = value(QStringLiteral("SELECT Password FROM BasicData WHERE UserName = 'admin'")).toString();
    EXPECT_NE(stored, QStringLiteral("admin"));
    EXPECT_EQ(DecryptText(stored, passwordKey()), QStringLiteral("admin"));
}

TEST_F(SharedRoutinesDb, CheckPID)
{
    // The check digit weighs the first twelve digits by 13 down to 2. For 1100000000016 the sum is
    // 13 + 12 + 2 = 27, the remainder by 11 is 5, and 11 - 5 = 6. All three placeholders pass this
    // arithmetic too, so they must be refused by a rule of their own.
    struct Case {
        const char* id;
        bool valid;
        const char* why;
    } cases[] = {
        {"1100000000016", true, "right check digit"},
        {"1100000000017", false, "wrong check digit"},
        {"1000000000131", true, "remainder 0 gives check digit 1"},
        {"1000000000050", true, "remainder 1 gives check digit 0"},
        {"1100000000012", true, "wrong check digit but listed in Accpid"},
        {"1111111111119", false, "placeholder with a right check digit"},
        {"8888888888886", false, "placeholder"},
        {"1212121212121", false, "placeholder"},
        {"11000000000a6", false, "a letter"},
        {"110000000001x", false, "a letter as check digit"},
        {"11000000", false, "too short"},
        {"", false, "empty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPID(QString::fromLatin1(c.id)), c.valid) << c.id << ": " << c.why;
}

TEST_F(SharedRoutinesDb, CheckPIDWithoutAccpidTableIsFalseNotAnError)
{
    sql(QStringLiteral("DROP TABLE Accpid"));
    // This ID is valid only through its Accpid entry, so without the table it fails, while the
    // next one still passes on its check digit alone.
    EXPECT_FALSE(CheckPID(QStringLiteral("1100000000012")));
    EXPECT_TRUE(CheckPID(QStringLiteral("1100000000016")));
}

// Replacement repeats until the search text is gone: "aaaa" with "aa" to "a" ends as "a", where a
// single pass would leave "aa". Matching is case-sensitive.
TEST(ReplaceAll, Cases)
{
    struct Case {
        const char* source;
        const char* search;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"a@b@@c@", "@", "", "abc"},
        {"none here", "@", "", "none here"},
        {"aXbXc", "X", "--", "a--b--c"},
        {"aaaa", "aa", "a", "a"},
        {"CaSe", "c", "", "CaSe"},
        // These would never end: the source comes back unchanged.
        {"abc", "", "x", "abc"},
        {"abc", "b", "bb", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceAll(QString::fromLatin1(c.source), QString::fromLatin1(c.search), QString::fromLatin1(c.replacement)),
                  QString::fromLatin1(c.result))
            << c.source << " / " << c.search;
}

// Only the pair CR LF counts as a line break; a lone CR or LF stays in both texts.
TEST(RemoveLineBreaks, ChangesTheCallersTextAndDropsTabsFromTheResult)
{
    QString text = QStringLiteral("a\r\nb\tc\nd\re\r\n");
    const QString result = RemoveLineBreaks(text);
    EXPECT_EQ(text, QStringLiteral("ab\tc\nd\re"));
    EXPECT_EQ(result, QStringLiteral("abc\nd\re"));
}

TEST(NullToEmpty, NullAndValues)
{
    // A null QString compares equal to an empty one, so these checks accept either.
    EXPECT_EQ(NullToEmpty(QVariant()), QString());
    EXPECT_EQ(NullToEmpty(QVariant(QMetaType(QMetaType::QString))), QString());
    EXPECT_EQ(NullToEmpty(QVariant(12)), QStringLiteral("12"));
    EXPECT_EQ(NullToEmpty(QStringLiteral("ก")), QStringLiteral("ก"));
}

namespace {
void fill(ComboTypeAhead& box, const QStringList& items)
{
    box.addItems(items);
    // Adding items to an empty combo box selects the first one, so the selection and text are
    // reset to start each test from an empty edit line.
    box.setCurrentIndex(-1);
    box.lineEdit()->clear();
    box.show();
    box.setFocus();
}
} // namespace

TEST(ComboTypeAhead, SearchesFromTheSecondItemAndTriesTheFirstLast)
{
    ComboTypeAhead box;
    fill(box, {QStringLiteral("Anna"), QStringLiteral("anne"), QStringLiteral("Bob")});
    QTest::keyClicks(box.lineEdit(), QStringLiteral("an"));
    EXPECT_EQ(box.currentText(), QStringLiteral("anne"));
    EXPECT_EQ(box.lineEdit()->selectedText(), QStringLiteral("ne"));
    // The next key replaces the highlighted rest.
    QTest::keyClicks(box.lineEdit(), QStringLiteral("na"));
    // "ann" still completes to "anne"; the last "a" makes "anna", which only the first item
    // matches, and the item's own capital replaces the typed letter.
    EXPECT_EQ(box.currentText(), QStringLiteral("Anna"));

    EXPECT_EQ(box.findTypeAhead(QStringLiteral("b")), 2);
    EXPECT_EQ(box.findTypeAhead(QStringLiteral("ann")), 1);
    EXPECT_EQ(box.findTypeAhead(QStringLiteral("annA")), 0);
    EXPECT_EQ(box.findTypeAhead(QStringLiteral("z")), -1);
}

TEST(ComboTypeAhead, NoCompletionRightAfterBackspaceOrDelete)
{
    ComboTypeAhead box;
    fill(box, {QStringLiteral("สมชาย"), QStringLiteral("สมศรี")});
    typeText(box.lineEdit(), QStringLiteral("สมศ"));
    EXPECT_EQ(box.currentText(), QStringLiteral("สมศรี"));
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace); // removes the highlighted rest
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
    // "สม" begins both items, so completing here would put back the text just deleted.
    EXPECT_EQ(box.currentText(), QStringLiteral("สม"));
    EXPECT_EQ(box.deletionFlag(), QStringLiteral("1"));
    typeText(box.lineEdit(), QStringLiteral("ช"));
    EXPECT_EQ(box.currentText(), QStringLiteral("สมชาย"));
    EXPECT_EQ(box.deletionFlag(), QStringLiteral("0"));
}

TEST(ComboTypeAhead, ExactMatchFirstLetsAPrefixItemBeChosen)
{
    ComboTypeAhead box;
    box.setExactMatchFirst(true);
    fill(box, {QStringLiteral("Ann"), QStringLiteral("Anna")});
    // "ann" equals the whole first item apart from case, so it wins over "Anna", which the usual
    // search from the second item would find. "an" equals neither and falls back to that search.
    EXPECT_EQ(box.findTypeAhead(QStringLiteral("ann")), 0);
    EXPECT_EQ(box.findTypeAhead(QStringLiteral("an")), 1);
}
