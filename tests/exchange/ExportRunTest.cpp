/*
 * Drives ExportRun and ExportRunFile directly over a small table of plan items. A run is begun and
 * opened, each file is then written, marked and finished in turn, and the commit lets marks and
 * file names take effect together. The first test commits two files and checks rows, marks and
 * text; the second lets a run end without a commit and expects neither marks nor files.
 */
#include "ProgramFolderFixture.h"

#include "exchange/ExportRun.h"
#include "exchange/FileLayout.h"
#include "platform/Cp874.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

using namespace exchange;

namespace {

// A small layout over the plan items: the PID and the stamp.
const FileKind& planKind()
{
    static const FileKind k = fileKind(QStringLiteral("Test"), "D4", "FillingHistory", QStringLiteral("รวม "),
                                       {valueField("PID"), kExportDay, kExportStamp});
    return k;
}

} // namespace

class ExportRunTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
        // Plan items of three pupils; P3's is of another year.
        for (const char* pid : {"P1", "P2", "P3"})
            sql(QStringLiteral("INSERT INTO Filling_History (PID, Years, ExportFlag) VALUES (?, ?, 0)"),
                {QString::fromLatin1(pid), QString::fromLatin1(pid[1] == '3' ? "2553" : "2554")});
    }

    // Gives "PID=flag" in the order of insertion, so a row added during a test comes last in the
    // expected list.
    QStringList flags() const
    {
        QStringList out;
        QSqlQuery q = Db::exec(mainDb(), QStringLiteral("SELECT PID, ExportFlag FROM Filling_History ORDER BY rowid"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        return out;
    }

    // An unreadable or absent file gives "<missing>", so the same helper also checks that a name
    // is not taken yet.
    QString fileText(const QString& folder, const QString& name) const
    {
        QFile f(path(folder + QLatin1Char('/') + name));
        return f.open(QIODevice::ReadOnly) ? cp874::decode(f.readAll()) : QStringLiteral("<missing>");
    }
};

TEST_F(ExportRunTest, EachFileMarksOnlyTheRowsItWroteAndTheFilesTakeTheirNamesAtTheCommit)
{
    ExportRun run(mainDb(), path(QStringLiteral("Export")), path(QStringLiteral("ExportHistory")));
    run.begin();
    run.open();

    const RowSelection year{QStringLiteral("Filling_History"), QStringLiteral("ExportFlag = 0 AND Years = ?"),
                            {QStringLiteral("2554")}};
    EXPECT_EQ(year.count(mainDb()), 2);
    ExportRunFile first(run, QStringLiteral("TestA"), QStringLiteral("head"));
    QList<qint64> every100;
    EXPECT_EQ(first.writeRows(year, planKind(), QStringLiteral("4/5/2554"), QStringLiteral("201105043"),
                              [&](qint64 n) { every100 << n; }),
              2);
    // Two rows are too few for a progress call, so the list stays empty.
    EXPECT_TRUE(every100.isEmpty());
    // A row of the year added after the file was written is not in it and
    // must stay unmarked; the condition narrows the marks further.
    sql(QStringLiteral("INSERT INTO Filling_History (PID, Years, ExportFlag) VALUES ('P4', '2554', 0)"));
    // Of the two rows written, P1 goes from 0 to 0 + 5 = 5. P2 is held back by the extra condition
    // and P4 was never written, so both stay 0.
    first.mark(QStringLiteral("ExportFlag = ExportFlag + ?"), {5}, QStringLiteral("PID <> 'P2'"));
    // Each entry becomes a line of its own; the empty one gives the blank line before the tail.
    first.finish({QString(), QStringLiteral("tail")});

    // The second file's marks reach its own rows only, not the first's.
    const RowSelection other{QStringLiteral("Filling_History"), QStringLiteral("Years = ?"), {QStringLiteral("2553")}};
    ExportRunFile second(run, QStringLiteral("TestB"), QStringLiteral("head"));
    EXPECT_EQ(second.writeRows(other, planKind(), QString(), QStringLiteral("x")), 1);
    second.mark(QStringLiteral("ExportFlag = 1"), {});
    second.finish({QStringLiteral("tail")});

    EXPECT_EQ(fileText(QStringLiteral("Export"), QStringLiteral("TestA")), QStringLiteral("<missing>"));
    run.commit({});

    EXPECT_EQ(flags(), (QStringList{"P1=5", "P2=0", "P3=1", "P4=0"}));
    const QString a = QStringLiteral("head\r\nP1@4/5/2554@201105043@\r\nP2@4/5/2554@201105043@\r\n\r\ntail\r\n");
    EXPECT_EQ(fileText(QStringLiteral("Export"), QStringLiteral("TestA")), a);
    EXPECT_EQ(fileText(QStringLiteral("ExportHistory"), QStringLiteral("TestA")), a);
    EXPECT_EQ(fileText(QStringLiteral("Export"), QStringLiteral("TestB")), QStringLiteral("head\r\nP3@@x@\r\ntail\r\n"));
}

TEST_F(ExportRunTest, ARunLeftWithoutCommitKeepsNoMarkAndNoFile)
{
    {
        ExportRun run(mainDb(), path(QStringLiteral("Export")), path(QStringLiteral("ExportHistory")));
        run.begin();
        run.open();
        ExportRunFile file(run, QStringLiteral("TestA"), QStringLiteral("head"));
        // The condition 1 is true for every row, so all three plan items are written and marked
        // before the run is dropped.
        file.writeRows({QStringLiteral("Filling_History"), QStringLiteral("1"), {}, true}, planKind(), QString(),
                       QString());
        file.mark(QStringLiteral("ExportFlag = 9"), {});
        file.finish({QStringLiteral("tail")});
    }
    // The block's end destroyed the file first and the run after it, with no commit. The folder
    // lists below take in files of every name, so a leftover under a temporary name would fail
    // them too.
    EXPECT_EQ(flags(), (QStringList{"P1=0", "P2=0", "P3=0"}));
    EXPECT_TRUE(QDir(path(QStringLiteral("Export"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(path(QStringLiteral("ExportHistory"))).entryList(QDir::Files).isEmpty());
}
