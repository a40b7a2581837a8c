// A print's rows kept in a temporary table and read back a block at a time:
// the query's order (Thai names included), values as the query gave them,
// blocks across any boundary, errors, and nothing left behind.
#include "ProgramFolderFixture.h"

#include "platform/Database.h"
#include "platform/SqliteNative.h"
#include "platform/report/QueryRows.h"
#include "platform/report/Report.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// SetUp() runs before each test, so the 700 Towns rows are the common starting point. held() gives
// the answer that QueryRows is measured against, while tableLeft() and inTransaction() watch the
// connection for anything it leaves open.
class QueryRowsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // N is (i * 37) % 700, and since 37 and 700 share no factor, each value from 0 to 699
        // occurs once: i = 19 gives 703 % 700 = 3. Sorting by Name, then N therefore leaves no
        // ties, and the expected order is fixed.
        sql(QStringLiteral("CREATE TABLE Towns (Name TEXT, N INTEGER, Fee REAL)"));
        // Leading vowels do not decide ("เชียงใหม่" under ช), Latin first,
        // no name before all; inserted out of order, many ties on the name.
        const QStringList names = {QStringLiteral("ชลบุรี"),   QStringLiteral("เชียงใหม่"), QStringLiteral("กรุงเทพ"),
                                   QStringLiteral("Bangkok"), QStringLiteral("ขอนแก่น"),  QString(),
                                   QStringLiteral("ไชยา"),    QStringLiteral("แพร่")};
        // One transaction spares SQLite a separate commit for each insert. It must be closed
        // before the test body starts, because the tests expect no open transaction after building
        // a QueryRows.
        Db::Transaction t(mainDb());
        for (int i = 0; i < 700; ++i)
            sql(QStringLiteral("INSERT INTO Towns VALUES (?, ?, ?)"),
                {names.at(i % names.size()).isNull() ? QVariant() : QVariant(names.at(i % names.size())), (i * 37) % 700,
                 12.5 + i % 3});
        t.commit();
    }

    bool tableLeft(const QString& table) const
    {
        // SQLite lists temporary tables in sqlite_temp_master, and only for the connection that
        // made them, so the lookup has to run on that same connection.
        return value(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE name = ?"), {table}).toInt() > 0;
    }
    bool inTransaction() const { return Db::NativeStatement(mainDb(), QStringLiteral("SELECT 1")).inTransaction(); }

    // The rows as the query itself gives them.
    QList<QVariantList> held(const QString& query, const QVariantList& params) const
    {
        QList<QVariantList> rows;
        QSqlQuery q = Db::exec(mainDb(), query, params);
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c);
            rows << row;
        }
        return rows;
    }
};

// QueryRows has to accept the closing semicolon and a computed column, which must come back under
// its alias Twice.
const QString kOrdered = QStringLiteral("SELECT Name, N, Fee, N * 2 AS Twice FROM Towns WHERE N >= ? "
                                        "ORDER BY Name COLLATE THAI, N;");

} // namespace

TEST_F(QueryRowsTest, KeepsTheQuerysThaiOrderAndValuesInEveryBlock)
{
    const QList<QVariantList> expected = held(kOrdered, {5});
    // N >= 5 drops the five rows with N from 0 to 4, leaving 700 - 5 = 695.
    ASSERT_EQ(expected.size(), 695);
    QString table;
    {
        const Rpt::QueryRows rows(mainDb(), kOrdered, {5});
        // The name is copied out because it is needed after rows is destroyed: leaving this scope
        // must drop the table.
        table = rows.table();
        EXPECT_TRUE(tableLeft(table));
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(rows.fields(), (QStringList{"Name", "N", "Fee", "Twice"}));
        ASSERT_EQ(rows.count(), 695);
        // Blocks of every size, across block edges, cut short at the end.
        struct Read {
            int first, n, got;
        };
        // Each entry is first row, rows asked for, rows expected. Asking 128 from row 600 gives
        // 695 - 600 = 95, and 5 from the last row, 694, gives 1. A start at the end (695), a
        // negative start or a zero length gives an empty list, not an error and not a shifted
        // block.
        for (const Read& r : {Read{0, 128, 128}, Read{127, 2, 2}, Read{128, 128, 128}, Read{600, 128, 95},
                              Read{694, 5, 1}, Read{0, 695, 695}, Read{695, 10, 0}, Read{-1, 10, 0}, Read{3, 0, 0}}) {
            const QList<QVariantList> got = rows.read(r.first, r.n);
            ASSERT_EQ(got.size(), r.got) << r.first << "+" << r.n;
            for (int i = 0; i < got.size(); ++i)
                ASSERT_EQ(got.at(i), expected.at(r.first + i)) << r.first + i;
        }
        // Values keep their kinds: a whole number, a fraction, no name.
        const QList<QVariantList> first = rows.read(0, 1);
        EXPECT_TRUE(first.at(0).at(0).isNull());
        // QVariant compares numbers across types, so the equality above would also pass for a
        // whole number returned as a double. The types need their own check.
        EXPECT_EQ(first.at(0).at(2).typeId(), QMetaType::Double);
        EXPECT_EQ(first.at(0).at(1).typeId(), QMetaType::LongLong);
        int unnamed = 0;
        while (expected.at(unnamed).at(0).isNull())
            ++unnamed;
        // NULL sorts first in SQLite. The unnamed rows are those with i % 8 == 5, that is 5, 13
        // and so on to 693, which makes 87. None of them has N below 5, so the filter keeps them
        // all and row 87 is the first Bangkok.
        EXPECT_EQ(unnamed, 87);
        EXPECT_EQ(rows.read(unnamed, 1).at(0).at(0).toString(), QStringLiteral("Bangkok"));
    }
    EXPECT_FALSE(tableLeft(table));
    EXPECT_FALSE(inTransaction());
}

TEST_F(QueryRowsTest, AnEmptyResultAndABadQuery)
{
    const Rpt::QueryRows none(mainDb(), QStringLiteral("SELECT Name FROM Towns WHERE N < 0"));
    EXPECT_EQ(none.count(), 0);
    // The field names must come from the query's columns, as there is no row to take them from.
    EXPECT_EQ(none.fields(), QStringList{QStringLiteral("Name")});
    EXPECT_TRUE(none.read(0, 128).isEmpty());

    // The object none is still alive here and may own a table, so the check compares counts before
    // and after instead of expecting zero.
    const int tablesBefore = value(QStringLiteral("SELECT count(*) FROM sqlite_temp_master")).toInt();
    // An unknown column, an unknown table and a syntax error must all arrive as Db::Error with the
    // same Thai opening.
    for (const QString& bad : {QStringLiteral("SELECT Nope FROM Towns"), QStringLiteral("SELECT * FROM NoTable"),
                               QStringLiteral("SELEC Name FROM Towns")}) {
        try {
            Rpt::QueryRows rows(mainDb(), bad);
            ADD_FAILURE() << "no error for " << bad.toStdString();
        } catch (const Db::Error& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("คำสั่งฐานข้อมูลผิดพลาด"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM sqlite_temp_master")).toInt(), tablesBefore);
    EXPECT_FALSE(inTransaction());
}

TEST_F(QueryRowsTest, RowsPutByPlaceComeBackInPlaceAndAFailedFillLeavesNothing)
{
    const QStringList fields = {QStringLiteral("No"), QStringLiteral("Text"), QStringLiteral("Fee")};
    QString table;
    {
        // This constructor takes a row count and a function that puts rows by place, in whatever
        // order suits it. Here they go in from 299 down to 0. Odd places carry a whole number as
        // Fee and even ones a fraction, so place 140 holds 140.25 and place 141 holds 141.
        const Rpt::QueryRows rows(mainDb(), fields, 300, [](const Rpt::QueryRows::Put& put) {
            for (int place = 299; place >= 0; --place)
                if (place != 150) // one place left without a row
                    put(place, {place + 1, place <= 1 ? QString() : QStringLiteral("แถว %1").arg(place),
                                place % 2 ? QVariant(qint64(place)) : QVariant(place + 0.25)});
        });
        table = rows.table();
        EXPECT_FALSE(inTransaction());
        // The count is the 300 places declared, not the 299 rows put.
        ASSERT_EQ(rows.count(), 300);
        const QList<QVariantList> block = rows.read(140, 20);
        ASSERT_EQ(block.size(), 20);
        EXPECT_EQ(block.at(0), (QVariantList{141, QStringLiteral("แถว 140"), 140.25}));
        // Block index 10 is place 150, which got no row. It reads as an empty list and keeps its
        // slot, so place 151 still follows at index 11.
        EXPECT_TRUE(block.at(10).isEmpty());
        EXPECT_EQ(block.at(11).at(0).toInt(), 152);
        // An empty text stays a text, apart from no value at all.
        for (const QVariantList& row : rows.read(0, 2)) {
            EXPECT_FALSE(row.at(1).isNull());
            EXPECT_EQ(row.at(1).toString(), QString());
        }
        EXPECT_EQ(block.at(1), (QVariantList{142, QStringLiteral("แถว 141"), qint64(141)}));
        EXPECT_EQ(block.at(1).at(2).typeId(), QMetaType::LongLong);
        EXPECT_EQ(block.at(0).at(2).typeId(), QMetaType::Double);
        // The whole table in one reading, each row with its place.
        QList<int> places;
        rows.scan([&](int place, const QVariantList& row) {
            places << place;
            EXPECT_EQ(row.isEmpty() ? -1 : row.at(0).toInt(), place + 1);
        });
        // scan() passes over the place without a row, and gives the others in rising order
        // although they were put in falling order.
        EXPECT_EQ(places.size(), 299);
        EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
    }
    EXPECT_FALSE(tableLeft(table));

    // Inside a caller's transaction the rows join it and leave it open.
    {
        Db::Transaction t(mainDb());
        // The row put has one value for three fields. It reads back with three, the others null,
        // while the untouched place 0 stays an empty list.
        const Rpt::QueryRows rows(mainDb(), fields, 2, [](const Rpt::QueryRows::Put& put) { put(1, {2}); });
        EXPECT_TRUE(inTransaction());
        const QList<QVariantList> got = rows.read(0, 2);
        ASSERT_EQ(got.size(), 2);
        EXPECT_TRUE(got.at(0).isEmpty());
        ASSERT_EQ(got.at(1).size(), 3);
        EXPECT_EQ(got.at(1).at(0).toInt(), 2);
        EXPECT_TRUE(got.at(1).at(1).isNull());
        t.commit();
    }

    const int tablesBefore = value(QStringLiteral("SELECT count(*) FROM sqlite_temp_master")).toInt();
    // A throwing constructor leaves the caller no object to destroy, so the table and the
    // transaction must be cleared away before the error gets out.
    EXPECT_THROW(Rpt::QueryRows(mainDb(), fields, 3,
                                [](const Rpt::QueryRows::Put& put) {
                                    put(0, {1});
                                    throw Db::Error(QStringLiteral("อ่านไม่ได้"));
                                }),
                 Db::Error);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM sqlite_temp_master")).toInt(), tablesBefore);
    EXPECT_FALSE(inTransaction());
}

TEST_F(QueryRowsTest, AReportsOwnQueryIsReadThroughTheDatabaseWithTotalsOfThePrintedRows)
{
    auto def = Rpt::Definition::fromJson(R"json({
      "title": "เมือง",
      "query": "SELECT Name, N, Fee FROM Towns WHERE N < :p1 ORDER BY Name COLLATE THAI, N",
      "groups": [ {"field": "Name"} ],
      "columns": [ {"field": "N", "heading": "N"},
                   {"field": "Fee", "heading": "ค่า", "format": "#,##0.00", "total": "sum"} ]
    })json");
    Rpt::Report report(def);
    // Parameter 1 fills :p1 in the report's query. The comparison query below binds the same 400
    // to a plain question mark.
    report.setParameter(1, 400);
    report.pointAtDatabase(path(QStringLiteral("SystemConfig")));
    report.fetch();
    ASSERT_TRUE(report.hasSource());
    const QList<QVariantList> expected =
        held(QStringLiteral("SELECT Name, N, Fee FROM Towns WHERE N < ? ORDER BY Name COLLATE THAI, N"), {400});
    ASSERT_EQ(report.rowCount(), int(expected.size()));
    double fees = 0;
    for (int r = 0; r < report.rowCount(); ++r) {
        // The field is asked for as "n" though the query names it N: lookup ignores case.
        EXPECT_EQ(report.value(r, QStringLiteral("n")), expected.at(r).at(1)) << r;
        fees += expected.at(r).at(2).toDouble();
    }
    EXPECT_DOUBLE_EQ(report.total(QStringLiteral("Fee")), fees);
    // Groups in the query's order: no name, Latin, then Thai by consonant.
    QStringList groups;
    for (const Rpt::Band& band : report.bands())
        if (band.kind == Rpt::Band::GroupHeader)
            groups << band.text;
    EXPECT_EQ(groups, (QStringList{"", "Bangkok", "กรุงเทพ", "ขอนแก่น", "ชลบุรี", "เชียงใหม่", "ไชยา", "แพร่"}));
    // All 400 rows have been read by now, yet the report may keep no more than its fixed number of
    // blocks.
    EXPECT_LE(report.rowsHeld(), Rpt::Report::kBlockRows * Rpt::Report::kBlocksHeld);
}
