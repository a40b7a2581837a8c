#include "shell/RowOrder.h"

#include "shell/LargeBuffer.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The rows' numbers in sort order, each row one value per column (an
// invalid QVariant for Null, a qint64 for a number, a text otherwise).
std::vector<int> order(const QList<ReviewOrder>& columns, const QList<QVariantList>& rows,
                       RowOrder::ThaiBefore thaiBefore = [](const QString& a, const QString& b) { return a < b; })
{
    RowOrder sort(columns, std::move(thaiBefore));
    for (const QVariantList& row : rows)
        for (const QVariant& v : row) {
            if (!v.isValid())
                sort.addNull();
            else if (v.typeId() == QMetaType::LongLong)
                sort.addInteger(v.toLongLong());
            else
                sort.addText(v.toString().toUtf8());
        }
    return sort.sorted();
}

} // namespace

TEST(RowOrderTest, SortsTextWithoutCaseNumbersAndNullFirst)
{
    const QVariant none;
    // Texts as the database compares them without a collation: ASCII
    // letters fold, a text sorts before a longer one that starts with it,
    // bytes above ASCII after the letters; numbers by value, not as texts.
    EXPECT_EQ(order({ReviewOrder::Text, ReviewOrder::Integer},
                    {{QStringLiteral("b12"), qint64(1)},
                     {QStringLiteral("A13"), qint64(2)},
                     {QStringLiteral("a11"), qint64(3)},
                     {QStringLiteral("B1"), qint64(4)},
                     {QStringLiteral("b1"), qint64(10)},
                     {QStringLiteral("b1"), qint64(9)},
                     {none, qint64(5)},
                     {QStringLiteral("ก1"), qint64(6)},
                     {QStringLiteral("a11"), none}}),
              (std::vector<int>{6, 8, 2, 1, 3, 5, 4, 0, 7}));
    // Texts that agree in their first sixteen bytes are told apart after them.
    EXPECT_EQ(order({ReviewOrder::Text},
                    {{QStringLiteral("0123456789abcdefZ")}, {QStringLiteral("0123456789ABCDEFy")},
                     {QStringLiteral("0123456789abcdef")}}),
              (std::vector<int>{2, 1, 0}));
}

TEST(RowOrderTest, ThaiNamesRankedByTheirOwnOrderTiesKeepTheRowsOrder)
{
    // The Thai order here: by length only, so that "AB" and "ba" tie.
    const auto byLength = [](const QString& a, const QString& b) { return a.size() < b.size(); };
    const QVariant none;
    EXPECT_EQ(order({ReviewOrder::Thai, ReviewOrder::Integer},
                    {{QStringLiteral("ba"), qint64(1)},
                     {QStringLiteral("ccc"), qint64(2)},
                     {QStringLiteral("AB"), qint64(3)},
                     {QStringLiteral("ba"), qint64(0)},
                     {none, qint64(9)},
                     {QStringLiteral("d"), qint64(4)}},
                    byLength),
              (std::vector<int>{4, 5, 3, 0, 2, 1}));
    // Rows equal in every column keep the order they were added in.
    EXPECT_EQ(order({ReviewOrder::Thai}, {{QStringLiteral("x")}, {QStringLiteral("x")}, {QStringLiteral("x")}}),
              (std::vector<int>{0, 1, 2}));
}

TEST(RowOrderTest, TextsAfterThaiNamesSortWithinEachNameAsOneSortOfTheWholeWould)
{
    // A year's shape in small: schools (some rows without one), citizen IDs
    // met under several schools, in either case, sharing their first
    // sixteen bytes or missing, and a rowid last. The texts are ranked
    // school by school; the order must be the one a single sort of every
    // row gives.
    const QStringList schools = {QStringLiteral("ข"), QStringLiteral("ก"), QStringLiteral("ค"), QStringLiteral("กข")};
    const QStringList ids = {QStringLiteral("1234567890123"), QStringLiteral("abcdefghijklmnopq2"),
                             QStringLiteral("ABCDEFGHIJKLMNOPQ1"), QStringLiteral("abcdefghijklmnopq1"),
                             QStringLiteral("12"), QString(), QStringLiteral("9")};
    struct Row {
        QVariant school, id;
        qint64 rowid;
    };
    std::vector<Row> rows;
    quint32 seed = 7;
    const auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 3000; ++i) {
        const quint32 s = next(quint32(schools.size()) + 1);
        const QString id = ids.at(int(next(quint32(ids.size()))));
        rows.push_back(Row{s == quint32(schools.size()) ? QVariant() : QVariant(schools.at(int(s))),
                           id.isNull() ? QVariant() : QVariant(id), qint64(next(50))});
    }
    QList<QVariantList> table;
    for (const Row& r : rows)
        table.append({r.school, r.id, r.rowid});
    const std::vector<int> got = order({ReviewOrder::Thai, ReviewOrder::Text, ReviewOrder::Integer}, table);

    const auto folded = [](const QVariant& v) { return v.toString().toLower().toStdString(); };
    std::vector<int> expected(rows.size());
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = int(i);
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        const Row& x = rows[size_t(a)];
        const Row& y = rows[size_t(b)];
        if (x.school.isValid() != y.school.isValid())
            return !x.school.isValid();
        if (x.school.toString() != y.school.toString())
            return x.school.toString() < y.school.toString();
        if (x.id.isValid() != y.id.isValid())
            return !x.id.isValid();
        if (folded(x.id) != folded(y.id))
            return folded(x.id) < folded(y.id);
        return x.rowid < y.rowid;
    });
    EXPECT_EQ(got, expected);
}

TEST(RowOrderTest, TextsWithoutNamesSortAsOneSortOfTheWholeWould)
{
    // Texts put in buckets by their first bytes before each bucket is
    // sorted: Null and the empty text, Thai letters (bytes above ASCII),
    // case, texts equal in their first sixteen bytes or one the start of
    // another; then two numbers, one sometimes Null.
    const QStringList texts = {QString(),
                               QStringLiteral(""),
                               QStringLiteral("1234567890123"),
                               QStringLiteral("1234567890124"),
                               QStringLiteral("12"),
                               QStringLiteral("ก123"),
                               QStringLiteral("abcdefghijklmnopqR"),
                               QStringLiteral("ABCDEFGHIJKLMNOPQr"),
                               QStringLiteral("abcdefghijklmnopq"),
                               QStringLiteral("abcdefghijklmnop"),
                               QStringLiteral("abcdefghijklmnopqrstu"),
                               QStringLiteral("a")};
    quint32 seed = 11;
    const auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    struct Row {
        QVariant text, first;
        qint64 second;
    };
    std::vector<Row> rows;
    QList<QVariantList> table;
    for (int i = 0; i < 3000; ++i) {
        const QString text = texts.at(int(next(quint32(texts.size()))));
        const quint32 n = next(6);
        Row row{text.isNull() ? QVariant() : QVariant(text), n == 5 ? QVariant() : QVariant(qint64(n) - 2),
                qint64(next(40))};
        rows.push_back(row);
        table.append({row.text, row.first, row.second});
    }
    const std::vector<int> got = order({ReviewOrder::Text, ReviewOrder::Integer, ReviewOrder::Integer}, table);

    const auto bytes = [](const QVariant& v) { return v.toString().toLower().toUtf8().toStdString(); };
    std::vector<int> expected(rows.size());
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = int(i);
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        const Row& x = rows[size_t(a)];
        const Row& y = rows[size_t(b)];
        if (x.text.isValid() != y.text.isValid())
            return !x.text.isValid();
        if (bytes(x.text) != bytes(y.text))
            return bytes(x.text) < bytes(y.text);
        if (x.first.isValid() != y.first.isValid())
            return !x.first.isValid();
        if (x.first.toLongLong() != y.first.toLongLong())
            return x.first.toLongLong() < y.first.toLongLong();
        return x.second < y.second;
    });
    EXPECT_EQ(got, expected);
}

TEST(RowOrderTest, AYearsRowsAreHeldOnceWhileTheySort)
{
    // The print's sort by school: a name, a citizen ID and two rowids per
    // row. Its memory at the peak is its rows' entries alone, not their
    // values, texts and ranks side by side.
    constexpr int kRows = 1 << 17;
    LargeBuffer::trim();
    const std::size_t base = LargeBuffer::heldBytes();
    LargeBuffer::resetPeak();
    {
        RowOrder sort({ReviewOrder::Thai, ReviewOrder::Text, ReviewOrder::Integer, ReviewOrder::Integer},
                      [](const QString& a, const QString& b) { return a < b; });
        for (int r = 0; r < kRows; ++r) {
            sort.addText(QStringLiteral("โรงเรียน %1").arg(r % 50).toUtf8());
            sort.addText(QByteArray::number(1100000000000LL + qint64(r) * 7919 % kRows));
            sort.addInteger(r);
            sort.addInteger(kRows - r);
        }
        const std::vector<int> rows = sort.sorted();
        ASSERT_EQ(rows.size(), size_t(kRows));
    }
    EXPECT_LE(LargeBuffer::peakHeldBytes() - base, std::size_t(kRows) * 64);
    EXPECT_EQ(LargeBuffer::heldBytes(), base);
}

TEST(RowOrderTest, AnOrderItCannotHoldIsRefused)
{
    const auto none = [](const QString&, const QString&) { return false; };
    for (const QList<ReviewOrder>& columns :
         {QList<ReviewOrder>{ReviewOrder::Text, ReviewOrder::Thai},
          QList<ReviewOrder>{ReviewOrder::Integer, ReviewOrder::Text},
          QList<ReviewOrder>{ReviewOrder::Text, ReviewOrder::Text},
          QList<ReviewOrder>{ReviewOrder::Text, ReviewOrder::Integer, ReviewOrder::Integer, ReviewOrder::Integer,
                             ReviewOrder::Integer}})
        EXPECT_THROW(RowOrder(columns, none), std::invalid_argument);
}
