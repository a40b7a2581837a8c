// Faults outside the file: a disk without room for an import's rows or
// its archive copy, a read-only archive folder, and a file the import
// cannot remove from a read-only folder. Each is told
// in the user's words; a file whose rows are in is never imported twice.
#include "ElderlyFileSupport.h"
#include "ImportTestSupport.h"
#include "OfficeImportFixture.h"
#include "ReadOnlyPath.h"
#include "SmallDisk.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportMessages.h"
#include "exchange/UnitFileImport.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>

#include <iostream>
#include <memory>

using namespace exchange;
using namespace importtest;

namespace {

const QString kD1 = QStringLiteral("Viviroz107018000120115495D1");
const QString kD3 = QStringLiteral("Viviroz107018000120115495D3");
const QString kF1 = QStringLiteral("Denture10701800012011510F1");
// Tells the user that nothing was imported from the file and that it still lies where it was. The
// tests of a stopped import look for it in the message and then check that both halves are true.
const QString kNotImported = QStringLiteral("ระบบยังไม่ได้นำเข้าข้อมูลจากแฟ้มนี้ แฟ้มยังอยู่ที่เดิม");

QString pid(int i)
{
    // Pads the number to 12 digits behind a leading 1, so pid(5) is "1000000000005" and each
    // record has a PID of 13 digits of its own.
    return QStringLiteral("1%1").arg(i, 12, 10, QLatin1Char('0'));
}

QByteArray d1File(int n)
{
    // The trailer is given the same n as the loop, so the stated number of records agrees with the
    // lines.
    QStringList lines{d1Header()};
    for (int i = 0; i < n; ++i)
        lines << record(d1Fields(pid(i)));
    return fileBytes(lines << d1Trailer(n));
}

QByteArray d3File(int n)
{
    QStringList lines{dHeader("D3", "VivirozHistory")};
    for (int i = 0; i < n; ++i)
        lines << record(d3Fields(pid(i), QStringLiteral("36")));
    return fileBytes(lines << d1Trailer(n));
}

QByteArray f1File(int n)
{
    QStringList lines{fHeader("F1")};
    for (int i = 0; i < n; ++i)
        lines << record(f1Fields(pid(i)));
    // F1 has an empty line between its records and its trailer, unlike the D1 and D3 files above.
    return fileBytes(lines << QString() << fTrailer("F1", n));
}

} // namespace

class ImportFaultTest : public OfficeImportFixture {
protected:
    qint64 rows(const QSqlDatabase& db, const char* table) const
    {
        // A count gives one row even for an empty table, so there is always a result to
        // dereference.
        return Db::scalar(db, QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table))->toLongLong();
    }
};

TEST_F(ImportFaultTest, AFullDiskStopsTheImportWithWordsForTheUser)
{
    struct Case {
        // Only a reference is held, so the readers are locals declared before the cases and
        // outlive them.
        const ImportReader& reader;
        QString name;
        QByteArray bytes;
        bool control; // the rows go to SystemControl
        const char* table;
    };
    const ImportD1File d1;
    // A reader that goes on after a bad row could take a full disk for 2000 such rows and report
    // success. This case requires that it stops instead.
    const ImportD3File d3; // passes over rows it cannot store
    const ImportF1File f1;
    const Case cases[] = {
        {d1, kD1, d1File(2000), false, "GeneralHistory"},
        {d3, kD3, d3File(2000), false, "VivirozHistory"},
        {f1, kF1, f1File(2000), true, "GeneralHistory"},
    };
    for (const Case& c : cases) {
        const QSqlDatabase target = c.control ? controlDb() : mainDb();
        // The database may grow by a few pages only: the disk is full.
        const qint64 pages = Db::scalar(target, "PRAGMA page_count")->toLongLong();
        // SQLite refuses to grow the file beyond this number of pages. Four more are too few for
        // 2000 records, so the import fails part of the way through its rows and not at the first
        // statement.
        Db::exec(target, QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 4));
        try {
            import(c.reader, c.name, c.bytes);
            ADD_FAILURE() << c.table << ": imported";
        } catch (const ImportError& e) {
            // Code 13 is SQLite's result for a full database, so the message must be the one for
            // that fault and not a general one.
            EXPECT_EQ(e.message(), ImportMessages::databaseFaultMessage(c.name, Db::Error(QString(), 13)))
                << e.message().toStdString();
            // The comparison above uses the same function that words the message, so the parts the
            // user needs are also looked for on their own.
            EXPECT_TRUE(e.message().contains(kNotImported));
            EXPECT_TRUE(e.message().contains(c.name));
            EXPECT_FALSE(e.message().contains(QStringLiteral("INSERT"))) << e.message().toStdString();
        }
        // The limit is lifted before the second try, which needs the room.
        Db::exec(target, QStringLiteral("PRAGMA max_page_count = 1073741823"));
        // Rows that still fitted before the disk was full must be gone too: the import goes in
        // whole or not at all.
        EXPECT_EQ(rows(target, c.table), 0) << c.table;
        EXPECT_EQ(value("SELECT count(*) FROM ImportSummary"), 0);
        EXPECT_EQ(readAll(importPath(c.name)), c.bytes);
        for (const char* archive : {"ImportHistory", "ImportDentureHistory"})
            EXPECT_TRUE(QDir(path(QLatin1String(archive))).isEmpty()) << archive;

        // With room again, the same file goes in whole.
        const ImportOutcome out = importExisting(c.reader, c.name);
        EXPECT_EQ(out.added, 2000) << c.table;
        EXPECT_EQ(rows(target, c.table), 2000);
        // Each round expects no summary rows and empty archive folders, so the traces of the
        // successful import are cleared before the next one.
        Db::exec(target, QStringLiteral("DELETE FROM ") + QLatin1String(c.table));
        sql("DELETE FROM ImportSummary");
        for (const char* archive : {"ImportHistory", "ImportDentureHistory"}) {
            QDir dir(path(QLatin1String(archive)));
            for (const QString& f : dir.entryList(QDir::Files))
                dir.remove(f);
        }
        // No free pages left for the next case's rows.
        Db::exec(target, QStringLiteral("VACUUM"));
    }
}

TEST_F(ImportFaultTest, AFileThatCannotLeaveItsFolderIsSaidSoAndNeverImportedTwice)
{
    const QByteArray bytes = d1File(3);
    // The file is put in place before the folder is made read-only, as it could not be written
    // there afterwards.
    ASSERT_TRUE(writeFile(importPath(kD1), bytes));
    const ReadOnlyPath readOnly(path("Import"));
    if (!readOnly.ok())
        GTEST_SKIP() << "no read-only folder can be made here";

    const ImportOutcome out = importExisting(ImportD1File(), kD1);
    // The rows are in, so this counts as a success: the import returns an outcome with a message
    // about the file left behind instead of throwing. A thrown error would invite the user to
    // import it again.
    EXPECT_EQ(out.added, 3);
    EXPECT_FALSE(out.sourceRemoved);
    EXPECT_EQ(out.copyMessage, ImportMessages::copyMessageText(path("ImportHistory/" + kD1)));
    EXPECT_EQ(out.sourceStayedMessage, ImportMessages::sourceStayedMessage(kD1, importPath(kD1)));
    EXPECT_TRUE(out.sourceStayedMessage.contains(QStringLiteral("ลบแฟ้มออกจากที่เดิมไม่ได้")));
    EXPECT_EQ(readAll(importPath(kD1)), bytes);
    EXPECT_EQ(readAll(path("ImportHistory/" + kD1)), bytes);
    // No row stays behind in ImportArchiveCopy once the import has ended, even though the source
    // is still in its folder.
    EXPECT_EQ(value("SELECT count(*) FROM ImportArchiveCopy"), 0);
}

TEST_F(ImportFaultTest, AnArchiveCopyThatCannotBeMadeSaysWhyAndWhatToDo)
{
    // The archive folder's own disk with no room for the copy, and a
    // folder the program may not write into.
    const QByteArray bytes = d1File(2000);
    // Written once for both cases and the last import. This works only because a failed import
    // leaves the source where it was, which is checked in every round.
    ASSERT_TRUE(writeFile(importPath(kD1), bytes));
    const QString archive = path("ImportHistory");
    const struct {
        Db::Fault fault;
        QString why;
        QString toDo;
        const char* what;
    } cases[] = {
        {Db::Fault::DiskFull, QStringLiteral("พื้นที่ว่างบนดิสก์ไม่พอ"), QStringLiteral("ให้มีที่ว่างเพียงพอ"), "full disk"},
        {Db::Fault::FolderReadOnly, QStringLiteral("อ่านได้อย่างเดียว"), QStringLiteral("ยกเลิกการตั้งค่าอ่านอย่างเดียว"),
         "read-only folder"},
    };
    for (const auto& c : cases) {
        // At most one of the two obstacles exists in a round, and both pointers end with it, so
        // one case's obstacle does not last into the next.
        const std::unique_ptr<SmallDisk> disk =
            c.fault == Db::Fault::DiskFull ? std::make_unique<SmallDisk>(archive, 16) : nullptr;
        const std::unique_ptr<ReadOnlyPath> readOnly =
            c.fault == Db::Fault::FolderReadOnly ? std::make_unique<ReadOnlyPath>(archive) : nullptr;
        if ((disk && !disk->ok()) || (readOnly && !readOnly->ok())) {
            std::cout << "left out here: " << c.what << '\n';
            // Goes on to the next case instead of skipping the test, so a machine that cannot make
            // one obstacle still tries the other and the final import.
            continue;
        }
        try {
            importExisting(ImportD1File(), kD1);
            ADD_FAILURE() << c.what << ": imported";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.message(), ImportMessages::archiveCopyMessage(kD1, archive, c.fault)) << c.what;
            // Looked for separately from the full comparison: the folder in the system's own
            // notation, the cause, the remedy, and the advice to import the file again afterwards.
            for (const QString& part : {QDir::toNativeSeparators(archive), c.why, c.toDo, kNotImported,
                                        QStringLiteral("แล้วจึงนำเข้าแฟ้มนี้อีกครั้ง")})
                EXPECT_TRUE(e.message().contains(part)) << c.what << ": " << e.message().toStdString();
        }
        // The rows may not stay without their archive copy, so a failed copy must undo the 2000
        // rows and the summary as well.
        EXPECT_EQ(rows(mainDb(), "GeneralHistory"), 0) << c.what;
        EXPECT_EQ(value("SELECT count(*) FROM ImportSummary"), 0) << c.what;
        EXPECT_EQ(value("SELECT count(*) FROM ImportArchiveCopy"), 0) << c.what;
        EXPECT_EQ(readAll(importPath(kD1)), bytes) << c.what;
        // A copy broken off halfway must not be left in the archive, where it could pass for a
        // whole one.
        EXPECT_TRUE(QDir(archive).isEmpty()) << c.what;
    }
    // With room and rights again, the same file goes in whole.
    EXPECT_EQ(importExisting(ImportD1File(), kD1).added, 2000);
}
