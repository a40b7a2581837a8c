// Which archive copy, if any, holds the bytes of a file brought for import,
// and whether its import took any of the file's lines.
#include "ElderlyFileSupport.h"
#include "OfficeImportFixture.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportFileName.h"
#include "exchange/ImportedCopy.h"
#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ShippedSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace exchange;
using namespace importtest;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ImportedCopyTest, OnlyACopyOfTheSameBytesIsFoundWhateverItsName)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkpath(QStringLiteral("ImportHistory"));
    const QString archive = root.filePath(QStringLiteral("ImportHistory"));
    const QByteArray big = QByteArray(3 << 20, 'x') + "tail-a";
    write(archive + QStringLiteral("/VivirozA_1D1"), "D1 header\r\nline 1\r\n");
    write(archive + QStringLiteral("/VivirozB"), big);
    write(archive + QStringLiteral("/staged.part"), "an import whose copy is not named yet");
    write(archive + QStringLiteral("/empty"), "");
    struct Row {
        const char* what;
        QByteArray bytes;
        const char* found; // the copy's name, or "" for none
    };
    const Row rows[] = {
        {"the same bytes under another name", "D1 header\r\nline 1\r\n", "VivirozA_1D1"},
        {"same size, one byte other", "D1 header\r\nline 2\r\n", ""},
        {"a byte more", "D1 header\r\nline 1\r\n\r\n", ""},
        {"a big file differing only at its end", QByteArray(3 << 20, 'x') + "tail-b", ""},
        {"a big file of the same bytes", big, "VivirozB"},
        {"a copy still under its temporary name", "an import whose copy is not named yet", "staged.part"},
        {"an empty file says nothing", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QString incoming = root.filePath(QStringLiteral("incoming"));
        write(incoming, r.bytes);
        const std::optional<ImportedCopy> copy = findImportedCopy(incoming, archive);
        EXPECT_EQ(copy ? QFileInfo(copy->path).fileName() : QString(), QLatin1String(r.found));
        if (copy) {
            EXPECT_TRUE(copy->importedAt.isValid());
        }
    }
    EXPECT_FALSE(findImportedCopy(root.filePath(QStringLiteral("missing")), archive));
    EXPECT_FALSE(findImportedCopy(root.filePath(QStringLiteral("incoming")), root.filePath(QStringLiteral("no folder"))));
}

TEST(ImportedCopyTest, CopiesAddedOrRemovedBetweenImportsAreSeen)
{
    // The folder is listed at each import: a copy put there since the last
    // one is found, one taken away is not, and only copies of the file's
    // kind count (its letters without case).
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkpath(QStringLiteral("ImportHistory"));
    const QString archive = root.filePath(QStringLiteral("ImportHistory"));
    const QString incoming = root.filePath(QStringLiteral("Viviroz107011D2"));
    write(incoming, "D2 header\r\nline 1\r\n");
    for (int i = 0; i < 50; ++i)
        write(archive + QStringLiteral("/Viviroz%1D2").arg(i), QByteArray("D2 header\r\nline ") + QByteArray::number(i + 100));
    EXPECT_FALSE(findImportedCopy(incoming, archive));

    write(archive + QStringLiteral("/VivirozSameD1"), "D2 header\r\nline 1\r\n");
    EXPECT_FALSE(findImportedCopy(incoming, archive)) << "a copy of another kind";
    write(archive + QStringLiteral("/VivirozSame(2)d2"), "D2 header\r\nline 1\r\n");
    const std::optional<ImportedCopy> copy = findImportedCopy(incoming, archive);
    ASSERT_TRUE(copy);
    EXPECT_EQ(QFileInfo(copy->path).fileName(), QStringLiteral("VivirozSame(2)d2"));
    EXPECT_EQ(copy->importedAt.toSecsSinceEpoch(), QFileInfo(copy->path).lastModified().toSecsSinceEpoch());

    ASSERT_TRUE(QFile::remove(copy->path));
    EXPECT_FALSE(findImportedCopy(incoming, archive));
    write(archive + QStringLiteral("/VivirozSameD2.part"), "D2 header\r\nline 1\r\n");
    EXPECT_TRUE(findImportedCopy(incoming, archive));
    ASSERT_TRUE(QFile::remove(archive + QStringLiteral("/VivirozSameD2.part")));

    // A copy of the file's size but other bytes, seen at one import, then
    // another file put under its name: the new file is what counts.
    const QString other = archive + QStringLiteral("/VivirozOtherD2");
    write(other, "D2 header\r\nline 9\r\n");
    EXPECT_FALSE(findImportedCopy(incoming, archive));
    write(other + QStringLiteral(".new"), "D2 header\r\nline 1\r\n");
    ASSERT_EQ(::rename(QFile::encodeName(other + QStringLiteral(".new")).constData(), QFile::encodeName(other).constData()), 0);
    const std::optional<ImportedCopy> replaced = findImportedCopy(incoming, archive);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->path, other);
    // and the other way round: a copy seen equal, then replaced by other bytes.
    write(other + QStringLiteral(".new"), "D2 header\r\nline 8\r\n");
    ASSERT_EQ(::rename(QFile::encodeName(other + QStringLiteral(".new")).constData(), QFile::encodeName(other).constData()), 0);
    EXPECT_FALSE(findImportedCopy(incoming, archive));
}

namespace {

class ImportedCopyImportTest : public OfficeImportFixture {
protected:
    // An import as an earlier build leaves it: the copy in the archive
    // (none where name is empty) and the log row with its counts.
    void earlierImport(const QString& copyName, const QString& loggedName, const QByteArray& bytes, int taken,
                       int notTaken, const QString& folder = QStringLiteral("ImportDentureHistory"),
                       const QString& type = QStringLiteral("4"))
    {
        if (!copyName.isEmpty()) {
            ASSERT_TRUE(writeFile(path(folder + QLatin1Char('/') + copyName), bytes));
        }
        sql(QStringLiteral("INSERT INTO ImportSummary (FileName, ImportType, Cup_Code, TotalA, TotalC, ImportDate) "
                           "VALUES (?, ?, '10701', ?, ?, '2011-05-09')"),
            {loggedName, type, taken, notTaken});
    }

    // The first start of this build on the folder the earlier build left:
    // its file lacks the record of where that build's log ends.
    void upgradeStarts()
    {
        sql(QStringLiteral("DROP TABLE ImportSummaryBeforeUpgrade"));
        ShippedSchema::createMissing(mainDb(), ShippedSchema::script(QStringLiteral("SystemConfig")));
    }

    // What an import of the file comes to: "imported before", or the
    // lines taken and refused.
    QString importOf(const ImportReader& reader, const QString& name, const QByteArray& bytes)
    {
        try {
            const ImportOutcome out = import(reader, name, bytes);
            return QStringLiteral("%1/%2").arg(out.added + out.rewritten + out.merged).arg(out.refused);
        } catch (const ImportError& e) {
            if (e.message().startsWith(QStringLiteral("แฟ้มข้อมูล %1 เป็นแฟ้มเดียวกับที่นำเข้าไปแล้ว").arg(name)))
                return QStringLiteral("imported before");
            return e.message();
        }
    }
};

const QString kFitted = QStringLiteral("3100100555121");

QByteArray f2File(const QString& pid)
{
    return fileBytes({fHeader("F2"), record(f2UnitFields(pid)), QString(), fTrailer("F2", 1)});
}

} // namespace

// After an upgrade, the same bytes again are refused only where an
// earlier build's import of them took a line; one that took none of its
// lines (that build's rule refused them all) leaves them to be decided
// afresh. The log row that is
// the copy's is told by the copies of its name, one per import in the
// order made; where they do not tell, every row of the name must have
// taken none. A file whose lines were all duplicates took none too: decided
// again, they come to what the rows held now make of them, as any line.
TEST_F(ImportedCopyImportTest, AFileIsImportedAgainOnlyWhereItsEarlierImportTookNoneOfItsLines)
{
    struct Earlier {
        int copy;     // 1: the name, n: its "(n)"; 0: only its log row is left
        bool same;    // its bytes are the file's
        int taken, notTaken;
    };
    struct Row {
        const char* what;
        std::vector<Earlier> earlier; // in the order imported
        const char* outcome;
    };
    const Row rows[] = {
        {"took its line", {{1, true, 1, 0}}, "imported before"},
        {"took none of its line", {{1, true, 0, 1}}, "1/0"},
        {"had no line to take", {{1, true, 0, 0}}, "imported before"},
        {"a copy the log does not name", {}, "imported before"},
        {"took none, then another file of the name took its line", {{1, true, 0, 1}, {2, false, 1, 0}},
         "1/0"},
        {"another file of the name took its line, then this took none", {{1, false, 1, 0}, {2, true, 0, 1}},
         "1/0"},
        {"took none, then took its line", {{1, true, 0, 1}, {2, true, 1, 0}}, "imported before"},
        {"took its line, then none", {{1, true, 1, 0}, {2, true, 0, 1}}, "imported before"},
        {"took none, and the copy of another import of the name is gone", {{1, true, 0, 1}, {0, false, 1, 0}},
         "imported before"},
        {"took none, as did another import of the name whose copy is gone", {{1, true, 0, 1}, {0, false, 0, 3}},
         "1/0"},
    };
    int day = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A name and an elder of its own each: an archived copy is never
        // replaced, nor imported again as another case's.
        const QString name = QStringLiteral("Denture10701800%1").arg(++day) + QStringLiteral("2011510F2");
        const QByteArray file = f2File(QStringLiteral("31001005551%1").arg(day, 2, 10, QLatin1Char('0')));
        const QByteArray other = f2File(QStringLiteral("31001005552%1").arg(day, 2, 10, QLatin1Char('0')));
        Db::exec(controlDb(), QStringLiteral("DELETE FROM GeneralHistoryInsert"));
        if (r.earlier.empty()) {
            ASSERT_TRUE(writeFile(path(QStringLiteral("ImportDentureHistory/") + name), file));
        }
        for (const Earlier& e : r.earlier)
            earlierImport(e.copy == 0 ? QString() : e.copy == 1 ? name : archiveCopyName(name, e.copy), name,
                          e.same ? file : other, e.taken, e.notTaken);
        upgradeStarts();
        // The unit's file again, under the name it was set aside as.
        EXPECT_EQ(importOf(ImportF2File(), name.chopped(2) + QStringLiteral("_1F2"), file), QLatin1String(r.outcome));
    }
}

// The refusals of this build's rules stand: a file whose import by this
// build took none of its lines is imported before, also once the lines
// would be taken. An earlier build's such file is decided again once; what
// this build makes of it then stands as well. Without the record of where
// the earlier build's log ends, no file is decided again.
TEST_F(ImportedCopyImportTest, OnlyAFileAnEarlierBuildTookNoneOfIsDecidedAgainAndOnlyOnce)
{
    const ImportD1File d1;
    // A new installation: the earlier builds wrote no log row.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(LastRowid) FROM ImportSummaryBeforeUpgrade")).toString(),
              QStringLiteral("0"));
    const auto otherUnitHolds = [&](const QString& pid) {
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, SchoolClass, ExamDate, years, FlagDelete, "
                           "Cup_Code) VALUES (?, 'เดิม', '1', '2011-03-02', '2554', '1', '10702')"),
            {pid});
    };
    const auto d1File = [](const QString& pid) {
        return fileBytes({d1Header(), record(d1Fields(pid)), d1Trailer(1)});
    };

    // An earlier build's import that took none, and one that took its line.
    const QString refused = QStringLiteral("Viviroz107018000120115496D1");
    const QString refusedAgain = QStringLiteral("Viviroz107018000120115497D1");
    const QString taken = QStringLiteral("Viviroz107018000120115498D1");
    const QString refusedPid = QStringLiteral("3100100555122");
    const QString refusedAgainPid = QStringLiteral("3100100555123");
    earlierImport(refused, refused, d1File(refusedPid), 0, 1, QStringLiteral("ImportHistory"), QStringLiteral("0"));
    earlierImport(refusedAgain, refusedAgain, d1File(refusedAgainPid), 0, 1, QStringLiteral("ImportHistory"),
                  QStringLiteral("0"));
    earlierImport(taken, taken, d1File(kFitted), 1, 0, QStringLiteral("ImportHistory"), QStringLiteral("0"));
    // Before this build's first start has recorded the log's end, nothing
    // is decided again.
    sql(QStringLiteral("DELETE FROM ImportSummaryBeforeUpgrade"));
    EXPECT_EQ(importOf(d1, refused, d1File(refusedPid)), QStringLiteral("imported before"));
    upgradeStarts();
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(LastRowid) FROM ImportSummaryBeforeUpgrade")).toString(),
              QStringLiteral("3"));
    EXPECT_EQ(importOf(d1, taken, d1File(kFitted)), QStringLiteral("imported before"));
    EXPECT_EQ(importOf(d1, refused, d1File(refusedPid)), QStringLiteral("1/0"));
    EXPECT_EQ(importOf(d1, refused, d1File(refusedPid)), QStringLiteral("imported before"));
    // Refused by this build's rule too: decided once, then it stands.
    otherUnitHolds(refusedAgainPid);
    EXPECT_EQ(importOf(d1, refusedAgain, d1File(refusedAgainPid)), QStringLiteral("0/1"));
    sql(QStringLiteral("DELETE FROM GeneralHistory WHERE Cup_Code = '10702'"));
    EXPECT_EQ(importOf(d1, refusedAgain, d1File(refusedAgainPid)), QStringLiteral("imported before"));

    // This build's own import that took none of its lines.
    const QString name = QStringLiteral("Viviroz107018000120115495D1");
    const QString pid = QStringLiteral("3100100555124");
    otherUnitHolds(pid);
    EXPECT_EQ(importOf(d1, name, d1File(pid)), QStringLiteral("0/1"));
    EXPECT_EQ(importOf(d1, name, d1File(pid)), QStringLiteral("imported before"));
    // The office takes the other unit's row away: the line would be taken,
    // but the file was imported.
    sql(QStringLiteral("DELETE FROM GeneralHistory WHERE Cup_Code = '10702'"));
    EXPECT_EQ(importOf(d1, name, d1File(pid)), QStringLiteral("imported before"));
    // A later start records nothing anew.
    ShippedSchema::createMissing(mainDb(), ShippedSchema::script(QStringLiteral("SystemConfig")));
    EXPECT_EQ(importOf(d1, name, d1File(pid)), QStringLiteral("imported before"));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(FileName || ' ' || TotalA || '/' || TotalC, ', ') "
                                   "FROM ImportSummary WHERE rowid > 3")).toString(),
              refused + QStringLiteral(" 1/0, ") + refusedAgain + QStringLiteral(" 0/1, ") + name
                  + QStringLiteral(" 0/1"));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(PID, ' ') FROM GeneralHistory")).toString(), refusedPid);
}

// The same file twice in a row is refused whole, in words true of what
// happened: the name it comes under, when it was imported and where its
// copy is; nothing of it is saved or logged, and it stays where it was.
TEST_F(ImportedCopyImportTest, TheSameFileTwiceInARowIsRefusedNamingWhenAndWhereItsCopyIs)
{
    const ImportF2File f2;
    const QString name = QStringLiteral("Denture10701800012011510F2");
    const QByteArray file = f2File(QStringLiteral("3100100555151"));
    EXPECT_EQ(importOf(f2, name, file), QStringLiteral("1/0"));
    const QString again = name.chopped(2) + QStringLiteral("_1F2");
    EXPECT_TRUE(writeFile(importPath(again), file));
    const QString copy = path(QStringLiteral("ImportDentureHistory/") + name);
    try {
        importExisting(f2, again);
        ADD_FAILURE() << "the same file twice in a row was imported";
    } catch (const ImportError& e) {
        const QDateTime at = QFileInfo(copy).lastModified();
        EXPECT_EQ(e.message(),
                  QStringLiteral("แฟ้มข้อมูล %1 เป็นแฟ้มเดียวกับที่นำเข้าไปแล้ว เมื่อ %2 เวลา %3 น. (ข้อมูลตรงกันทุกไบต์ "
                                 "สำเนาเก็บไว้ที่ %4) ทุกบรรทัดในแฟ้มจึงมีอยู่แล้ว ไม่ว่าจะเป็นแฟ้มเดิมที่ส่งมาซ้ำ "
                                 "หรือการส่งออกอีกครั้งที่ได้ข้อมูลเดิมทุกบรรทัด\r\nระบบจึงไม่นำเข้าซ้ำ ไม่ได้บันทึกข้อมูลใด "
                                 "และแฟ้มยังอยู่ที่เดิม")
                      .arg(again, ThaiDate::longDate(at.date()), at.time().toString(QStringLiteral("HH:mm")),
                           QDir::toNativeSeparators(copy)));
    }
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ImportSummary")).toInt(), 1);
    EXPECT_EQ(readAll(importPath(again)), file);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("ImportDentureHistory/") + archiveCopyName(name, 2))));
}
