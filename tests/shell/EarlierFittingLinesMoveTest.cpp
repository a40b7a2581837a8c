// The start's move of the F2 lines the last release kept in tables of its
// own (FittingLines, FittingLineValues) into the office's kept lines, cut
// short by the end of the process (SIGKILL, as a power cut) as each of its
// statements begins: the folder is either as it was, the next start moving
// it whole, or moved whole.
#include "ProgramFolderFixture.h"

#include "platform/Database.h"
#include "platform/SqlScript.h"
#include "shell/ProgramState.h"
#include "shell/ShippedSchema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

} // namespace

class EarlierFittingLinesMoveTest : public ProgramFolderFixture {
protected:
    QString control() const { return path(QStringLiteral("SystemControl")); }
    QString prepared() const { return path(QStringLiteral("SystemControl.prepared")); }

    // The release's folder, as this build's start finds it when the move
    // begins: the shipped schema's missing tables added.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        if (HasFatalFailure())
            return;
        Db::closeAll();
        ASSERT_TRUE(QFile::remove(control()));
        SqlScript::createDatabase(control(), QString::fromUtf8(readAll(QStringLiteral(
                                                 SEALANT_SOURCE_DIR "/tests/acrossparts/fixtures/SystemControlOfb82fd28.sql"))));
        ShippedSchema::createMissingInProgramDatabases();
        Db::closeAll();
        ASSERT_TRUE(QFile::copy(control(), prepared()));
    }

    // Runs the move in a process of its own, killed as its n-th statement
    // begins (0: not at all); returns its output.
    QByteArray runChild(long long n)
    {
        Db::closeAll();
        QProcess child;
        child.start(QStringLiteral(EARLIER_LINES_MOVE_CHILD), {folder(), QString::number(n)});
        EXPECT_TRUE(child.waitForFinished(60000));
        return child.readAllStandardOutput();
    }

    void restorePrepared()
    {
        Db::closeAll();
        for (const QString& f : {control(), control() + QStringLiteral("-journal")})
            QFile::remove(f);
        ASSERT_TRUE(QFile::copy(prepared(), control()));
    }

    // What the move touches, as text: its tables, every kept line, the
    // record of the repair.
    QString state() const
    {
        const QSqlDatabase db = Db::connection(SystemControlConnection);
        QStringList out;
        for (const char* t : {"FittingLines", "FittingLineValues"})
            out << QStringLiteral("%1=%2").arg(QLatin1String(t)).arg(
                Db::tableExists(db, QLatin1String(t))
                    ? Db::scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t)))->toString()
                    : QStringLiteral("gone"));
        for (const QSqlRecord& r : Db::rows(db, QStringLiteral("SELECT Counter, PID, FittingRow, Held, Place, Version, Live, "
                                                              "ValuesKey, Pieces, Nation, Office FROM FittingReceived "
                                                              "ORDER BY Counter"))) {
            QStringList values;
            for (int i = 0; i < r.count(); ++i)
                values << (r.isNull(i) ? QStringLiteral("null") : r.value(i).toString());
            out << values.join(QLatin1Char('|'));
        }
        out << Db::scalar(db, QStringLiteral("SELECT count(*) FROM StartupRepair WHERE Name = 'MoveEarlierFittingLines'"))
                   ->toString();
        return out.join(QLatin1Char('\n'));
    }
};

TEST_F(EarlierFittingLinesMoveTest, AKillAnywhereLeavesTheLinesAsTheyWereOrMovedWhole)
{
    const QString before = state();
    const QByteArray whole = runChild(0);
    ASSERT_TRUE(whole.startsWith("MOVED STATEMENTS ")) << whole.constData();
    const long long statements = whole.mid(int(qstrlen("MOVED STATEMENTS "))).trimmed().toLongLong();
    ASSERT_GT(statements, 3);
    const QString moved = state();
    ASSERT_NE(moved, before);
    EXPECT_TRUE(moved.startsWith(QStringLiteral("FittingLines=gone\nFittingLineValues=gone\n"))) << moved.toStdString();

    for (long long n = 1; n <= statements; ++n) {
        restorePrepared();
        runChild(n);
        const QString after = state();
        EXPECT_TRUE(after == before || after == moved) << "killed at statement " << n << ":\n" << after.toStdString();
        // A move cut short is made whole by the next start.
        if (after == before) {
            Db::closeAll();
            EXPECT_TRUE(runChild(0).startsWith("MOVED")) << n;
            EXPECT_EQ(state(), moved) << n;
        }
    }
}

// A re-fit with the very same values, its day sent again: the release kept
// the second file's copies as lines of their own (its row's withdrawal,
// the new fitting's live line, both of the day's last version). Moved as
// lines of their own, the withdrawal's copy stands after the new fitting's
// first line with that fitting's values, and the next import takes it for
// the new fitting's end. Each copy is its line's repeat; the row's held
// line is the one it repeats.
TEST_F(EarlierFittingLinesMoveTest, ALineTheRowReceivedAgainIsKeptAsItsRepeat)
{
    const QSqlDatabase db = Db::connection(SystemControlConnection);
    const QString a = QStringLiteral("3100100777018");
    const QString key = QStringLiteral("c9b92701abe0df02");
    Db::exec(db, QStringLiteral("DELETE FROM FittingLines"));
    Db::exec(db, QStringLiteral("INSERT INTO GeneralHistoryInsert (rowid, PID, FlagDelete, ImportVersion) "
                                "SELECT 3, PID, '1', ImportVersion FROM GeneralHistoryInsert WHERE rowid = 1"));
    const QString day = QStringLiteral("20261214-0000-%1-7c0353d9");
    struct Kept {
        qint64 row;
        QString version;
        int live;
    };
    const Kept kept[] = {{1, QStringLiteral("20261213-0000-9999-3816dcaa"), 1},
                         {1, day.arg(QStringLiteral("0001")), 0},
                         {3, day.arg(QStringLiteral("0002")), 1},
                         {1, day.arg(QStringLiteral("9999")), 0},
                         {3, day.arg(QStringLiteral("9999")), 1}};
    for (const Kept& k : kept)
        Db::exec(db, QStringLiteral("INSERT INTO FittingLines (PID, FittingRow, Version, Live, ValuesKey) VALUES (?, ?, ?, ?, ?)"),
                 {a, k.row, k.version, k.live, key});
    Db::exec(db, QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = '0', ImportVersion = ? WHERE rowid = 1"),
             {day.arg(QStringLiteral("9999"))});
    Db::exec(db, QStringLiteral("UPDATE GeneralHistoryInsert SET ImportVersion = ? WHERE rowid = 3"), {day.arg(QStringLiteral("9999"))});
    Db::closeAll();
    ASSERT_TRUE(runChild(0).startsWith("MOVED"));

    QStringList lines;
    for (const QSqlRecord& r : Db::rows(Db::connection(SystemControlConnection),
                                        QStringLiteral("SELECT FittingRow, Held, Version, Live, ifnull(RepeatVersion, '-') "
                                                       "FROM FittingReceived WHERE PID = ? ORDER BY Counter"),
                                        {a}))
        lines << QStringLiteral("%1|%2|%3|%4|%5").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                     r.value(3).toString(), r.value(4).toString());
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(),
              QStringList({QStringLiteral("1|0|20261213-0000-9999-3816dcaa|1|-"),
                           QStringLiteral("1|1|%1|0|%2").arg(day.arg(QStringLiteral("0001")), day.arg(QStringLiteral("9999"))),
                           QStringLiteral("3|1|%1|1|%2").arg(day.arg(QStringLiteral("0002")), day.arg(QStringLiteral("9999")))})
                  .join(QLatin1Char('\n'))
                  .toStdString());
}
