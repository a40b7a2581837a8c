#include "platform/Database.h"
#include "platform/SqlScript.h"
#include "platform/SqliteNative.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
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
        insert.bindText(1, QString(QChar(0xD800)) + QStringLiteral("a"));
        insert.bindInt(2, n);
        insert.step();
        insert.reset();
        tx.commit();
        EXPECT_FALSE(insert.inTransaction());
    }
    int n = 0;
    for (const QString& t : texts) {
        EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT A FROM T WHERE B = ?"), {n})->toString(), t) << n;
        ++n;
    }
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT typeof(A) FROM T WHERE B = 0"))->toString(), "text");
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT A FROM T WHERE B = ?"), {n})->toString(),
              QStringLiteral("\uFFFDa"));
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
