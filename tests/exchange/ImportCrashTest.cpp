// Imports cut short by the end of the process (SIGKILL, as a power cut or
// the program ended from outside) between the archive copy and the commit,
// or between the commit and the copy's rename. The archive copy is kept
// only together with the committed rows and log row; the next start
// finishes a committed import and forgets one that never committed.
#include "ElderlyFileSupport.h"
#include "ImportTestSupport.h"
#include "ProgramFolderFixture.h"

#include "exchange/ImportReaders.h"
#include "exchange/ImportMessages.h"
#include "exchange/UnitFileImport.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace exchange;
using namespace importtest;

namespace {

const QString kD1 = QStringLiteral("Viviroz107018000120115495D1");
const QString kF1 = QStringLiteral("Denture10701800012011510F1");

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class ImportCrashTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        QDir(folder()).mkpath(QStringLiteral("Import"));
        QStringList d1{d1Header()}, f1{fHeader("F1")};
        for (int i = 0; i < 500; ++i) {
            d1 << record(d1Fields(QStringLiteral("1%1").arg(i, 12, 10, QLatin1Char('0'))));
            f1 << record(f1Fields(QStringLiteral("3%1").arg(i, 12, 10, QLatin1Char('0'))));
        }
        d1 << d1Trailer(500);
        f1 << QString() << fTrailer("F1", 500);
        m_bytes.insert(kD1, fileBytes(d1));
        m_bytes.insert(kF1, fileBytes(f1));
    }

    QString importPath(const QString& name) const { return path(QStringLiteral("Import/") + name); }
    static QString archive(const QString& name)
    {
        return QLatin1String(name.startsWith("Denture") ? "ImportDentureHistory/" : "ImportHistory/") + name;
    }

    // Runs the import of one file in a process of its own, which ends
    // itself where `how` says; returns its output.
    QByteArray runChild(const QString& name, const char* how)
    {
        EXPECT_TRUE(writeFile(importPath(name), m_bytes.value(name)));
        // The test's own connections are closed, as another program's would be.
        Db::closeAll();
        QProcess child;
        child.start(QStringLiteral(IMPORT_RUN_CHILD), {folder(), name, QLatin1String(how)});
        EXPECT_TRUE(child.waitForFinished(60000));
        return child.readAllStandardOutput() + child.readAllStandardError();
    }

    qint64 rowsOf(const QString& name) const
    {
        if (name.startsWith("Denture"))
            return Db::scalar(controlDb(), "SELECT count(*) FROM GeneralHistory")->toLongLong();
        return value("SELECT count(*) FROM GeneralHistory").toLongLong();
    }
    qint64 logRows() const { return value("SELECT count(*) FROM ImportSummary").toLongLong(); }

    // The next start of the program, as far as imports go.
    void start() { finishImportArchives(folder(), mainDb()); }

    QHash<QString, QByteArray> m_bytes;
};

TEST_F(ImportCrashTest, KilledBeforeTheCommitLeavesNoCopyAndTheRetryImportsOnce)
{
    for (const QString& name : {kD1, kF1}) {
        const QByteArray out = runChild(name, "before-commit");
        ASSERT_TRUE(out.contains("COPIED")) << out.constData();
        ASSERT_FALSE(out.contains("DONE"));

        // The killed run: its copy only under the temporary name, nothing
        // stored or logged, the file still in Import.
        const QString folderOfCopy = QFileInfo(path(archive(name))).absolutePath();
        EXPECT_EQ(filesIn(folderOfCopy), QStringList{name + ".part"});
        EXPECT_EQ(rowsOf(name), 0);
        EXPECT_EQ(logRows(), 0);
        EXPECT_EQ(readAll(importPath(name)), m_bytes.value(name));

        start();
        EXPECT_TRUE(filesIn(folderOfCopy).isEmpty());
        EXPECT_EQ(readAll(importPath(name)), m_bytes.value(name));

        // The retry: one copy under the file's own name, agreeing with the log.
        const QByteArray retry = runChild(name, "run");
        ASSERT_TRUE(retry.contains("DONE")) << retry.constData();
        EXPECT_EQ(filesIn(folderOfCopy), QStringList{name});
        EXPECT_EQ(readAll(path(archive(name))), m_bytes.value(name));
        EXPECT_EQ(rowsOf(name), 500);
        EXPECT_EQ(value("SELECT group_concat(FileName || ':' || TotalA) FROM ImportSummary"), name + ":500");
        EXPECT_FALSE(QFile::exists(importPath(name)));
        sql("DELETE FROM ImportSummary");
    }
}

TEST_F(ImportCrashTest, KilledAfterTheCommitIsFinishedAtTheNextStart)
{
    for (const QString& name : {kD1, kF1}) {
        const QByteArray out = runChild(name, "after-commit");
        ASSERT_TRUE(out.contains("COMMITTED")) << out.constData();

        // Rows and log row committed as one; the copy still temporary and
        // the imported file still there.
        EXPECT_EQ(rowsOf(name), 500);
        EXPECT_EQ(logRows(), 1);
        EXPECT_TRUE(QFile::exists(path(archive(name) + ".part")));
        EXPECT_TRUE(QFile::exists(importPath(name)));

        start();
        EXPECT_EQ(readAll(path(archive(name))), m_bytes.value(name));
        EXPECT_FALSE(QFile::exists(path(archive(name) + ".part")));
        EXPECT_FALSE(QFile::exists(importPath(name)));
        EXPECT_EQ(value("SELECT count(*) FROM ImportArchiveCopy"), 0);

        // A second start has nothing left to do.
        EXPECT_EQ(finishImportArchives(folder(), mainDb()), 0);
        sql("DELETE FROM ImportSummary");
    }
}

TEST_F(ImportCrashTest, AnImportedFileReplacedMeanwhileStaysWhereItIs)
{
    // Killed after the commit; before the next start another file of the
    // same name arrived in Import. It is not the imported one: it stays.
    runChild(kD1, "after-commit");
    const QByteArray other = fileBytes({d1Header(), d1Trailer(0)});
    ASSERT_TRUE(QFile::remove(importPath(kD1)));
    ASSERT_TRUE(writeFile(importPath(kD1), other));
    start();
    EXPECT_EQ(readAll(importPath(kD1)), other);
    EXPECT_EQ(readAll(path(archive(kD1))), m_bytes.value(kD1));
}

TEST_F(ImportCrashTest, TheFileChosenAgainBeforeTheNextStartIsSaidToBeImportedAlready)
{
    for (const QString& name : {kD1, kF1}) {
        const QByteArray out = runChild(name, "after-commit");
        ASSERT_TRUE(out.contains("COMMITTED")) << out.constData();

        // No start in between: the user imports the same file again.
        const std::unique_ptr<ImportReader> reader = readerForFileName(name);
        UnitFileImport import(*reader, mainDb(), controlDb());
        ImportRequest request;
        request.path = importPath(name);
        request.fileName = name;
        request.programFolder = folder();
        request.programmeYear = QStringLiteral("2554");
        request.today = QDate(2011, 5, 12);
        const ImportOutcome again = import.run(request);

        // What was found: imported on the 10th, now moved; nothing twice.
        EXPECT_EQ(again.added + again.refused, 0);
        EXPECT_TRUE(again.summary.isEmpty());
        EXPECT_TRUE(again.sourceRemoved);
        EXPECT_EQ(again.archivedPath, path(archive(name)));
        EXPECT_EQ(again.copyMessage,
                  ImportMessages::importedBeforeMessage(name, path(archive(name)),
                                                        QStringLiteral("เมื่อ 10 พฤษภาคม 2554 (ผ่าน A 500 ติด C 0)")));
        EXPECT_EQ(rowsOf(name), 500);
        EXPECT_EQ(logRows(), 1);
        EXPECT_EQ(readAll(path(archive(name))), m_bytes.value(name));
        EXPECT_EQ(filesIn(QFileInfo(path(archive(name))).absolutePath()), QStringList{name});
        EXPECT_FALSE(QFile::exists(importPath(name)));
        EXPECT_EQ(value("SELECT count(*) FROM ImportArchiveCopy"), 0);
        sql("DELETE FROM ImportSummary");
    }
}

TEST_F(ImportCrashTest, ANewFileCopiedOverTheImportedOneIsImportedAsItself)
{
    // Killed after the commit; then the unit's next send of the same name
    // is copied over the imported file in place (same file, new bytes), as
    // cp does. The next start, or the import of the new file straight
    // away, finishes the earlier import with the bytes it imported, and the
    // new file is no copy of it.
    QStringList next{d1Header()};
    for (int i = 0; i < 3; ++i)
        next << record(d1Fields(QStringLiteral("2%1").arg(i, 12, 10, QLatin1Char('0'))));
    next << d1Trailer(3);
    const QByteArray newer = fileBytes(next);
    for (const bool startFirst : {true, false}) {
        const QByteArray out = runChild(kD1, "after-commit");
        ASSERT_TRUE(out.contains("COMMITTED")) << out.constData();
        {
            QFile overwrite(importPath(kD1));
            ASSERT_TRUE(overwrite.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(overwrite.write(newer), newer.size());
        }
        if (startFirst) {
            start();
            EXPECT_EQ(readAll(importPath(kD1)), newer);
            EXPECT_EQ(readAll(path(archive(kD1))), m_bytes.value(kD1));
        }

        // The new file is imported as itself, in a process of its own.
        Db::closeAll();
        QProcess child;
        child.start(QStringLiteral(IMPORT_RUN_CHILD), {folder(), kD1, QStringLiteral("run")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray again = child.readAllStandardOutput() + child.readAllStandardError();
        ASSERT_TRUE(again.contains("DONE")) << again.constData() << (startFirst ? " after a start" : "");
        EXPECT_EQ(rowsOf(kD1), 503);
        EXPECT_EQ(value("SELECT group_concat(TotalA, ' ') FROM (SELECT TotalA FROM ImportSummary ORDER BY rowid)"),
                  "500 3");
        const QString archived = QFileInfo(path(archive(kD1))).absolutePath();
        const QString second = QStringLiteral("Viviroz107018000120115495(2)D1");
        QStringList archivedFiles = filesIn(archived);
        archivedFiles.sort();
        QStringList expected{second, kD1};
        expected.sort();
        EXPECT_EQ(archivedFiles, expected);
        EXPECT_EQ(readAll(path(archive(kD1))), m_bytes.value(kD1));
        EXPECT_EQ(readAll(QDir(archived).filePath(second)), newer);
        EXPECT_FALSE(QFile::exists(importPath(kD1)));

        // Back to an office without the two imports.
        sql("DELETE FROM ImportSummary");
        sql("DELETE FROM GeneralHistory");
        for (const QString& f : filesIn(archived))
            QFile::remove(QDir(archived).filePath(f));
    }
}
