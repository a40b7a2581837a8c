#include "shell/RowOrder.h"

#include <QVariant>

#include <gtest/gtest.h>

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
