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
