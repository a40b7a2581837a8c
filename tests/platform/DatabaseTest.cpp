#include "platform/Database.h"
#include "platform/SqlScript.h"
#include "platform/SqliteNative.h"

#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("SystemConfig"));
        SqlScript::createDatabase(file, QStringLiteral("CREATE TABLE T (A TEXT COLLATE NOCASE, B INTEGER);"
                                                        "INSERT INTO T VALUES ('x', 1);"));
        connectionText = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file;
    }
    void TearDown() override { Db::closeAll(); }

    QTemporaryDir dir;
    QString file;
    QString connectionText;
};

} // namespace

TEST_F(DatabaseTest, DataSourceIsTakenFromTheConnectionText)
{
    EXPECT_EQ(Db::dataSource(connectionText), file);
    EXPECT_EQ(Db::dataSource(QStringLiteral("Provider=X;Persist Security Info=False;Data Source=/a/b;")),
              QStringLiteral("/a/b"));
}

TEST_F(DatabaseTest, OneConnectionPerFile)
{
    QSqlDatabase a = Db::connection(connectionText);
    QSqlDatabase b = Db::connection(file);
    EXPECT_EQ(a.connectionName(), b.connectionName());
}

TEST_F(DatabaseTest, MissingFileIsAnErrorAndIsNotCreated)
{
    const QString missing = dir.filePath(QStringLiteral("Nothing"));
    EXPECT_THROW(Db::connection(missing), Db::Error);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(DatabaseTest, AFileThatIsNotADatabaseIsRefused)
{
    const QString junk = dir.filePath(QStringLiteral("Junk"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'z'));
    f.close();
    EXPECT_THROW(Db::connection(junk), Db::Error);
}

TEST_F(DatabaseTest, ValuesAreBoundNotPasted)
{
    const QSqlDatabase db = Db::connection(file);
    const QString nasty = QStringLiteral("O'Brien'); DROP TABLE T; --");
    Db::exec(db, QStringLiteral("INSERT INTO T (A, B) VALUES (?, ?)"), {nasty, 2});
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT A FROM T WHERE B = ?"), {2})->toString(), nasty);
    EXPECT_TRUE(Db::tableExists(db, QStringLiteral("t")));
    // Text compares without case, so a code typed in small letters finds it.
    EXPECT_TRUE(Db::exists(db, QStringLiteral("SELECT 1 FROM T WHERE A = ?"), {QStringLiteral("X")}));
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    const QSqlDatabase db = Db::connection(file);
    try {
        Db::Transaction tx(db);
        Db::exec(db, QStringLiteral("INSERT INTO T (A, B) VALUES ('y', 3)"));
        Db::exec(db, QStringLiteral("INSERT INTO Missing VALUES (1)"));
        tx.commit();
        FAIL() << "the second statement must fail";
    } catch (const Db::Error&) {
    }
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM T"))->toInt(), 1);
    {
        Db::Transaction tx(db);
        Db::exec(db, QStringLiteral("INSERT INTO T (A, B) VALUES ('y', 3)"));
        tx.commit();
    }
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM T"))->toInt(), 2);
}

// A disk without room is one fault whenever the write meets it: at a
// statement (the file may not grow) or only at the commit, when the pages
// kept in memory go to the file. Both are known as a full disk, told in the
// same words, and leave the rows as they were.
TEST_F(DatabaseTest, AFullDiskIsKnownAsSuchAtAStatementAndAtTheCommit)
{
    const QString folder = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const SmallDisk disk(folder, 1024);
    if (!disk.ok())
        GTEST_SKIP() << "no small disk can be mounted here";
    const QString small = QDir(folder).filePath(QStringLiteral("SystemControl"));
    SqlScript::createDatabase(small, QStringLiteral("CREATE TABLE T (A BLOB);"));
    // About 48 kB left: room for the journal of a few pages, none for the
    // new pages of a megabyte of rows.
    {
        QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const qint64 room = QStorageInfo(folder).bytesAvailable();
        ASSERT_EQ(filler.write(QByteArray(int(room - 48 * 1024), 'x')), room - 48 * 1024);
    }
    const QSqlDatabase db = Db::connection(small);
    const QString fill = QStringLiteral("INSERT INTO T SELECT randomblob(1000) FROM "
                                        "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                                        "SELECT i FROM n)");
    struct Case {
        const char* where;
        bool pageLimit; // the file may not grow: the statement fails
    };
    for (const Case c : {Case{"at the statement", true}, Case{"at the commit", false}}) {
        SCOPED_TRACE(c.where);
        const qint64 pages = Db::scalar(db, QStringLiteral("PRAGMA page_count"))->toLongLong();
        if (c.pageLimit)
            Db::exec(db, QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2));
        bool committed = false;
        try {
            Db::Transaction tx(db);
            Db::exec(db, fill);
            committed = !c.pageLimit; // the statement went through
            tx.commit();
            ADD_FAILURE() << "stored without room";
        } catch (const Db::Error& e) {
            EXPECT_EQ(committed, !c.pageLimit) << e.message().toStdString();
            EXPECT_TRUE(e.diskFull()) << e.code() << " " << e.message().toStdString();
            EXPECT_EQ(Db::faultOf(e), Db::Fault::DiskFull);
            EXPECT_EQ(Db::faultInUserWords(e, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")),
                      Db::faultInUserWords(Db::Fault::DiskFull, QStringLiteral("a"), QStringLiteral("b"),
                                           QStringLiteral("c")));
        }
        Db::exec(db, QStringLiteral("PRAGMA max_page_count = 1073741823"));
        EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM T"))->toInt(), 0);
        EXPECT_EQ(Db::scalar(db, QStringLiteral("PRAGMA quick_check"))->toString(), QStringLiteral("ok"));
    }
    // With room again the same rows go in.
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("filler"))));
    {
        Db::Transaction tx(db);
        Db::exec(db, fill);
        tx.commit();
    }
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM T"))->toInt(), 1000);
    Db::closeAll();
}

TEST_F(DatabaseTest, CloseLetsTheFileBeReplacedAndReopened)
{
    Db::connection(file);
    Db::close(connectionText);
    ASSERT_TRUE(QFile::remove(file));
    SqlScript::createDatabase(file, QStringLiteral("CREATE TABLE U (C TEXT);"));
    EXPECT_TRUE(Db::tableExists(Db::connection(file), QStringLiteral("U")));
    EXPECT_TRUE(Db::columnExists(Db::connection(file), QStringLiteral("U"), QStringLiteral("c")));
}

TEST(SqlScript, SplitsOnlyOutsideQuotesBracketsAndComments)
{
    const auto parts = SqlScript::split(QStringLiteral(
        "CREATE TABLE [a;b] (x TEXT); -- a comment; with a semicolon\n"
        "INSERT INTO [a;b] VALUES ('it''s; fine');\nSELECT \"q;\" ;"));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts.at(1), QStringLiteral("INSERT INTO [a;b] VALUES ('it''s; fine')"));
}

TEST_F(DatabaseTest, ThaiNamesSortInDictionaryOrder)
{
    QSqlDatabase db = Db::connection(file);
    Db::exec(db, QStringLiteral("CREATE TABLE Names (Name TEXT COLLATE NOCASE)"));
    // Stored out of order; leading vowels (เ, โ, ไ) must not decide the place.
    const QStringList stored{QStringLiteral("สงขลา"),       QStringLiteral("นครศรีธรรมราช"), QStringLiteral("เชียงใหม่"),
                             QStringLiteral("กรุงเทพมหานคร"), QStringLiteral("ไชยา"),          QStringLiteral("โคราช"),
                             QStringLiteral("ขอนแก่น"),      QStringLiteral("beta"),          QStringLiteral("Alpha")};
    for (const QString& name : stored)
        Db::exec(db, QStringLiteral("INSERT INTO Names VALUES (?)"), {name});

    QStringList sorted;
    for (const auto& row : Db::rows(db, QStringLiteral("SELECT Name FROM Names ORDER BY Name COLLATE THAI")))
        sorted << row.value(0).toString();

    const QStringList expected{QStringLiteral("Alpha"),        QStringLiteral("beta"),
                               QStringLiteral("กรุงเทพมหานคร"), QStringLiteral("ขอนแก่น"),
                               QStringLiteral("โคราช"),        QStringLiteral("เชียงใหม่"),
                               QStringLiteral("ไชยา"),         QStringLiteral("นครศรีธรรมราช"),
                               QStringLiteral("สงขลา")};
    EXPECT_EQ(sorted.join(u','), expected.join(u','));
}

// Every call into SQLite would otherwise take the connection's lock: the
// set-up must come before SQLite starts, whichever file is opened first.
TEST_F(DatabaseTest, AConnectionTakesNoLockOfItsOwn)
{
    EXPECT_TRUE(Db::setUpSqliteLibrary());
    const QSqlDatabase db = Db::connection(file);
    EXPECT_EQ(sqlite3_db_mutex(Db::nativeHandle(db)), nullptr);
}

TEST_F(DatabaseTest, NativeStatementBindsTextAsUtf8AndKnowsItsTransaction)
{
    const QSqlDatabase db = Db::connection(file);
    Db::exec(db, QStringLiteral("DELETE FROM T"));
    const QString texts[] = {
        QString(),
        QStringLiteral("O'Brien"),
        QStringLiteral("ด.ญ. สมใจ ใจดี"),
        QString(300, QChar(u'ฟ')),  // grows the kept buffer
        QStringLiteral("a"),        // then a short one in it
        QStringLiteral("x\U0001F600y"), // a pair of halves: one character
        // Plain runs of every length beside other characters: the runs go
        // several at a time.
        QStringLiteral("2011051001@ทพ. หนึ่ง@1234567@Müller@ab\U0001F600abcd"),
        QStringLiteral("abcdefghé"),
        // The Thai block's edges and what stands beside it: a run of Thai
        // goes a letter at a time in a loop of its own.
        QStringLiteral("\u0DFF\u0E00\u0E3F\u0E40\u0E7F\u0E80กขa\u0E01\u0E5B\u00E9ฟ\U0001F600ก"),
    };
    {
        Db::Transaction tx(db);
        Db::NativeStatement insert(db, QStringLiteral("INSERT INTO T (A, B) VALUES (?1, ?2)"));
        EXPECT_TRUE(insert.inTransaction());
        int n = 0;
        for (const QString& t : texts) {
            insert.bindText(1, t);
            insert.bindInt(2, n++);
            insert.step();
            insert.reset();
        }
        // A lone half of a pair cannot be stored: the replacement character.
        for (const QString& lone : {QString(QChar(0xD800)) + QStringLiteral("a"),
                                    QStringLiteral("abcd") + QChar(0xDC00) + QStringLiteral("efgh"),
                                    QStringLiteral("abcd") + QChar(0xD83D)}) {
            insert.bindText(1, lone);
            insert.bindInt(2, n++);
            insert.step();
            insert.reset();
        }
        tx.commit();
        EXPECT_FALSE(insert.inTransaction());
    }
    int n = 0;
    for (const QString& t : texts) {
        EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT A FROM T WHERE B = ?"), {n})->toString(), t) << n;
        ++n;
    }
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT typeof(A) FROM T WHERE B = 0"))->toString(), "text");
    for (const QString& replaced : {QStringLiteral("\uFFFDa"), QStringLiteral("abcd\uFFFDefgh"),
                                    QStringLiteral("abcd\uFFFD")})
        EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT A FROM T WHERE B = ?"), {n++})->toString(), replaced);
}

// A parameter bound again keeps the value it holds only where that value
// is the one bound: of the same kind, the same text to the last unit, and
// not cleared by a reset in between.
TEST_F(DatabaseTest, NativeStatementBindsEveryChangeOfAValueAgain)
{
    const QSqlDatabase db = Db::connection(file);
    Db::NativeStatement st(db, QStringLiteral("SELECT typeof(?1), ?1, ?2"));
    enum class Op { Text, Int, Null, None };
    enum class After { Keep, Clear };
    struct Case {
        Op op;
        QString text;
        qint64 number;
        After after;
        const char* type;
        QVariant value;
    };
    const Case cases[] = {
        {Op::Text, QStringLiteral("ทพ. หนึ่ง"), 0, After::Keep, "text", QStringLiteral("ทพ. หนึ่ง")},
        {Op::Text, QStringLiteral("ทพ. หนึ่ง"), 0, After::Keep, "text", QStringLiteral("ทพ. หนึ่ง")},
        // The same length, one unit apart (near the end, at the end, first).
        {Op::Text, QStringLiteral("ทพ. หนึ้ง"), 0, After::Keep, "text", QStringLiteral("ทพ. หนึ้ง")},
        {Op::Text, QStringLiteral("abcd"), 0, After::Keep, "text", QStringLiteral("abcd")},
        {Op::Text, QStringLiteral("abce"), 0, After::Keep, "text", QStringLiteral("abce")},
        {Op::Text, QStringLiteral("bbce"), 0, After::Keep, "text", QStringLiteral("bbce")},
        {Op::Text, QStringLiteral("bbc"), 0, After::Keep, "text", QStringLiteral("bbc")},
        {Op::Text, QStringLiteral("ที่อยู่ 12 หมู่ 4 ถนนสุข"), 0, After::Keep, "text", QStringLiteral("ที่อยู่ 12 หมู่ 4 ถนนสุข")},
        {Op::Text, QStringLiteral("ที่อยู่ 12 หมู่ 4 ถนนสุข"), 0, After::Keep, "text", QStringLiteral("ที่อยู่ 12 หมู่ 4 ถนนสุข")},
        {Op::Text, QStringLiteral("ที่อยู่ 12 หมู่ 4 ถนนสุก"), 0, After::Keep, "text", QStringLiteral("ที่อยู่ 12 หมู่ 4 ถนนสุก")},
        {Op::Text, QStringLiteral("ที่อยู่ 13 หมู่ 4 ถนนสุก"), 0, After::Keep, "text", QStringLiteral("ที่อยู่ 13 หมู่ 4 ถนนสุก")},
        // A number and its digits as text are other values.
        {Op::Int, QString(), 5, After::Keep, "integer", qint64(5)},
        {Op::Text, QStringLiteral("5"), 0, After::Keep, "text", QStringLiteral("5")},
        {Op::Int, QString(), 5, After::Keep, "integer", qint64(5)},
        {Op::Int, QString(), 5, After::Keep, "integer", qint64(5)},
        {Op::Int, QString(), -5, After::Keep, "integer", qint64(-5)},
        // Null and the empty text are other values too; a null text binds ''.
        {Op::Null, QString(), 0, After::Keep, "null", QVariant()},
        {Op::Text, QStringLiteral(""), 0, After::Keep, "text", QStringLiteral("")},
        {Op::Null, QString(), 0, After::Keep, "null", QVariant()},
        {Op::Text, QString(), 0, After::Keep, "text", QStringLiteral("")},
        {Op::None, QString(), 0, After::Keep, "text", QStringLiteral("")},
        // A reset clears every value: the same value bound after it is
        // bound anew.
        {Op::Text, QStringLiteral("x"), 0, After::Clear, "text", QStringLiteral("x")},
        {Op::None, QString(), 0, After::Keep, "null", QVariant()},
        {Op::Text, QStringLiteral("x"), 0, After::Clear, "text", QStringLiteral("x")},
        {Op::Text, QStringLiteral("x"), 0, After::Keep, "text", QStringLiteral("x")},
        {Op::Int, QString(), 7, After::Clear, "integer", qint64(7)},
        {Op::Int, QString(), 7, After::Keep, "integer", qint64(7)},
        {Op::Null, QString(), 0, After::Clear, "null", QVariant()},
        {Op::Text, QStringLiteral("y"), 0, After::Keep, "text", QStringLiteral("y")},
    };
    int n = 0;
    for (const Case& c : cases) {
        switch (c.op) {
        case Op::Text:
            st.bindText(1, c.text);
            break;
        case Op::Int:
            st.bindInt(1, c.number);
            break;
        case Op::Null:
            st.bindNull(1);
            break;
        case Op::None:
            break;
        }
        // The other parameter, bound every time, keeps its own value.
        st.bindInt(2, n);
        ASSERT_TRUE(st.step()) << n;
        EXPECT_EQ(st.columnValue(0).toString(), QLatin1String(c.type)) << n;
        const QVariant value = st.columnValue(1);
        EXPECT_EQ(value.isNull(), c.value.isNull()) << n;
        if (!c.value.isNull()) {
            EXPECT_EQ(value.typeId(), c.value.typeId()) << n;
            EXPECT_EQ(value, c.value) << n;
        }
        EXPECT_EQ(st.columnInt(2), n) << n;
        if (c.after == After::Clear)
            st.reset();
        else
            st.resetKeepingBindings();
        ++n;
    }
}

TEST_F(DatabaseTest, AMappedFileReplacedByRenameIsReadAfreshOnlyByTheNextConnection)
{
    // The program's connection keeps a large page cache and reads the file
    // through a mapping.
    QSqlDatabase db = Db::connection(file);
    EXPECT_EQ(Db::scalar(db, QStringLiteral("PRAGMA cache_size"))->toLongLong(), -65536);
    EXPECT_GT(Db::scalar(db, QStringLiteral("PRAGMA mmap_size"))->toLongLong(), 0);
    Db::exec(db, QStringLiteral("INSERT INTO T (A, B) VALUES ('old', 2)"));
    const QString replacement = file + QStringLiteral(".new");
    Db::exec(db, QStringLiteral("VACUUM INTO ?"), {replacement});
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("replacement"));
        other.setDatabaseName(replacement);
        ASSERT_TRUE(other.open());
        QSqlQuery(other).exec(QStringLiteral("UPDATE T SET A = 'new' WHERE A = 'old'"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("replacement"));
    // Renamed over the mapped file: the open connection goes on reading the
    // file it mapped, whole, and fails nothing.
    ASSERT_EQ(std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(file).constData()), 0);
    EXPECT_TRUE(Db::exists(db, QStringLiteral("SELECT 1 FROM T WHERE A = 'old'")));
    EXPECT_EQ(Db::scalar(db, QStringLiteral("PRAGMA quick_check"))->toString(), QStringLiteral("ok"));
    // Closed and opened again, as after a compaction, it reads the new file.
    Db::close(connectionText);
    db = Db::connection(file);
    EXPECT_TRUE(Db::exists(db, QStringLiteral("SELECT 1 FROM T WHERE A = 'new'")));
    EXPECT_FALSE(Db::exists(db, QStringLiteral("SELECT 1 FROM T WHERE A = 'old'")));
}
