// A held row's values compare with a line's converted values as their
// texts would, whatever type the database holds them in, and go back into
// a row as they were held.
#include "ProgramFolderFixture.h"

#include "exchange/HeldValues.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

ImportValue text(const QString& s)
{
    ImportValue v;
    v.kind = ImportValue::Kind::Text;
    v.buffer = s;
    v.text = v.buffer;
    return v;
}

ImportValue number(qint64 n)
{
    ImportValue v;
    v.kind = ImportValue::Kind::Integer;
    v.number = n;
    return v;
}

class HeldValuesTest : public ProgramFolderFixture {};

} // namespace

TEST_F(HeldValuesTest, ValuesCompareAsTheirTextsAndBindAsHeld)
{
    const QSqlDatabase db = mainDb();
    Db::exec(db, QStringLiteral("CREATE TABLE Held (a, b, c, d, e, f, g, h)"));
    Db::exec(db, QStringLiteral("INSERT INTO Held VALUES ('นางสมศรี มีสุข', 12, NULL, '', 2.5, X'4142', '12', ' x')"));
    Db::NativeStatement read(db, QStringLiteral("SELECT 'before', a, b, c, d, e, f, g, h FROM Held"));
    ASSERT_TRUE(read.step());
    HeldValues held;
    held.read(read, 1, 8);
    read.reset();
    ASSERT_EQ(held.size(), 8);

    struct Row {
        int column;
        ImportValue line;
        bool same;
    };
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
    Db::NativeStatement write(db, QStringLiteral("INSERT INTO Kept VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < 8; ++i)
        held.bind(write, i + 1, i);
    write.step();
    write.reset();
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM Held JOIN Kept USING (a, b, d, g, h) "
                                            "WHERE Kept.c IS NULL AND typeof(Kept.b) = 'integer'"))
                  ->toInt(),
              1);
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT e || '|' || f FROM Kept"))->toString(), QStringLiteral("2.5|AB"));
}
