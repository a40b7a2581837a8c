// An office folder in which the last release (b82fd28) imported a unit's
// re-fit: its new-fitting file came first, the withdrawal of the fitting
// it replaced comes late, after the office moved to this build. The
// release kept the office's F2 lines in tables of its own (FittingLines,
// FittingLineValues); the first start of this build moves them into its
// own, so that the late withdrawal withdraws the first fitting, the new one
// stays live and the nation hears of the withdrawal once, then the new
// fitting. So also where the office went back to the release for one file
// and then forward again: the rows the release wrote are never overwritten
// by the line they held before.
//
// The folders are the releases' own (tests/acrossparts/fixtures): the
// unit's three files below, imported by that build's program
// (fixtures/EarlierOfficeDriver.cpp) into its own folder or into this
// build's, then dumped with sqlite3 ".dump".
#include "ElderlyOfficeSteps.h"
#include "ElderlySamples.h"
#include "ProgramFolderFixture.h"

#include "elderly/DentureRecords.h"
#include "exchange/ElderlyExport.h"
#include "exchange/ImportF2File.h"
#include "exchange/NationalF2History.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/SqlScript.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

#include <algorithm>

using namespace exchange;

namespace {

const QString kOffice = QStringLiteral("8000X");
const QString kA = QStringLiteral("3100100777018");
const QString kB = QStringLiteral("3100100777026");

// The disease recorded with each fitting tells them apart.
const QString kFirst = QStringLiteral("เบาหวาน");
const QString kSecond = QStringLiteral("หัวใจ");
const QString kThird = QStringLiteral("ไต");

QString fixture(const QString& name)
{
    return QStringLiteral(SEALANT_SOURCE_DIR "/tests/acrossparts/fixtures/") + name;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

struct Mailed {
    QString name;
    QByteArray bytes;
};

// The unit's file of a step of the re-fit (fitted, withdrawal, refit), as
// it was mailed.
Mailed unitFile(const char* step)
{
    const QDir folder(fixture(QStringLiteral("unit/") + QLatin1String(step)));
    const QStringList names = folder.entryList(QDir::Files);
    EXPECT_EQ(names.size(), 1) << step;
    return names.isEmpty() ? Mailed{} : Mailed{names.first(), readAll(folder.filePath(names.first()))};
}

struct Folder {
    const char* name;
    const char* dump;
};

} // namespace

class ElderlyEarlierBuildLinesTest : public ProgramFolderFixture, public ::testing::WithParamInterface<Folder> {
protected:
    void asOffice() { useInstallation(officeFolder(), kOffice, QStringLiteral("8000"), QStringLiteral("officer1")); }

    // The office's SystemControl as the dump holds it.
    void officeFromDump(const QString& dump)
    {
        asOffice();
        Db::closeAll();
        const QString control = QDir(officeFolder()).filePath(QStringLiteral("SystemControl"));
        ASSERT_TRUE(QFile::remove(control));
        SqlScript::createDatabase(control, QString::fromUtf8(readAll(fixture(dump))));
        asOffice();
    }

    QStringList start()
    {
        Db::closeAll();
        const QStringList told = Startup::Main({}, settleNationalHoldingsAtStart);
        asOffice();
        return told;
    }

    ImportOutcome importAtOffice(const Mailed& file)
    {
        asOffice();
        return acrossparts::importReceived(ImportF2File(), mainDb(), controlDb(), officeFolder(), file.name, file.bytes,
                                           QStringLiteral("2569"));
    }

    // An elder's rows, "FlagDelete:disease:DeletePerson", sorted.
    std::string officeRows(const QString& pid)
    {
        QStringList out;
        for (const QSqlRecord& r : Db::rows(controlDb(), QStringLiteral("SELECT FlagDelete, Disease, ifnull(DeletePerson, "
                                                                        "'') FROM GeneralHistoryInsert WHERE PID = ?"),
                                            {pid}))
            out << QStringLiteral("%1:%2:%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
        std::sort(out.begin(), out.end());
        return out.join(QStringLiteral(" / ")).toStdString();
    }

    // The office's national F2 now, "elder:FlagDelete:disease": its
    // withdrawals first as written, then its live lines sorted.
    std::string passOn()
    {
        asOffice();
        QStringList withdrawals;
        QStringList live;
        for (const QStringList& l : acrossparts::nationalF2Lines(mainDb(), controlDb(), officeFolder(), kOffice)) {
            const QString who = l.value(0) == kA ? QStringLiteral("A") : l.value(0) == kB ? QStringLiteral("B") : l.value(0);
            (l.value(39) == QLatin1String("0") ? withdrawals : live) << who + QLatin1Char(':') + l.value(39)
                    + QLatin1Char(':') + l.value(6);
        }
        std::sort(live.begin(), live.end());
        return (withdrawals + live).join(QStringLiteral(" / ")).toStdString();
    }

    QVariant valuec(const QString& query) const { return Db::scalar(controlDb(), query).value_or(QVariant()); }
};

TEST_P(ElderlyEarlierBuildLinesTest, TheLateWithdrawalWithdrawsTheFirstFittingAndTheNationHearsItOnceThenTheNewFitting)
{
    officeFromDump(QLatin1String(GetParam().dump));
    if (HasFatalFailure())
        return;
    const qint64 earlierLines = valuec(QStringLiteral("SELECT count(*) FROM FittingLines")).toLongLong();
    ASSERT_GT(earlierLines, 0);
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    start();
    EXPECT_FALSE(Db::tableExists(controlDb(), QStringLiteral("FittingLines")));
    EXPECT_FALSE(Db::tableExists(controlDb(), QStringLiteral("FittingLineValues")));
    EXPECT_EQ(valuec(QStringLiteral("SELECT count(*) FROM StartupRepair WHERE Name = 'MoveEarlierFittingLines'")).toInt(), 1);
    // Both fittings' rows as the release left them: the new fitting's
    // file took A's row, which the nation holds as the first fitting.
    ASSERT_EQ(officeRows(kA), QStringLiteral("1:%1:").arg(kSecond).toStdString());
    ASSERT_EQ(officeRows(kB), QStringLiteral("1:%1:").arg(kThird).toStdString());

    importAtOffice(unitFile("withdrawal"));
    EXPECT_EQ(officeRows(kA), QStringLiteral("0:%1:nurse1 / 1:%2:").arg(kFirst, kSecond).toStdString());
    EXPECT_EQ(officeRows(kB), QStringLiteral("1:%1:").arg(kThird).toStdString());
    EXPECT_EQ(passOn(), QStringLiteral("A:0:%1 / A:1:%2 / B:1:%3").arg(kFirst, kSecond, kThird).toStdString());
    EXPECT_EQ(passOn(), "");

    // A second start finds nothing more to move; the rows stay.
    start();
    EXPECT_EQ(officeRows(kA), QStringLiteral("0:%1:nurse1 / 1:%2:").arg(kFirst, kSecond).toStdString());
    EXPECT_EQ(passOn(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ElderlyEarlierBuildLinesTest,
    ::testing::Values(Folder{"MadeByTheRelease", "SystemControlOfb82fd28.sql"},
                      Folder{"ThisBuildsFolderTheReleaseImportedInto", "SystemControlWrittenByb82fd28.sql"}),
    [](const ::testing::TestParamInfo<Folder>& info) { return std::string(info.param.name); });

// The release before this build (b0e6119) imported the same files into its
// own folder: the first, a national run, then the re-fit's file before the
// withdrawal's. It merged the new fitting into A's row, which the nation
// holds as the first fitting. This build parts them when the withdrawal
// comes: the first fitting withdrawn, the new one a row of its own, and
// the nation hears the withdrawal, then the new fitting.
class ElderlyLastReleaseFolderTest : public ElderlyEarlierBuildLinesTest {};

TEST_F(ElderlyLastReleaseFolderTest, TheLateWithdrawalPartsTheFittingsTheReleaseMerged)
{
    officeFromDump(QStringLiteral("SystemControlOfb0e6119.sql"));
    if (HasFatalFailure())
        return;
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    start();
    ASSERT_EQ(officeRows(kA), QStringLiteral("1:%1:").arg(kSecond).toStdString());

    const ImportOutcome late = importAtOffice(unitFile("withdrawal"));
    EXPECT_EQ(late.refusedNotes, QStringList{}) << late.refusedNotes.join(u'\n').toStdString();
    EXPECT_EQ(officeRows(kA), QStringLiteral("0:%1:nurse1 / 1:%2:").arg(kFirst, kSecond).toStdString());
    EXPECT_EQ(officeRows(kB), QStringLiteral("1:%1:").arg(kThird).toStdString());
    EXPECT_EQ(passOn(), QStringLiteral("A:0:%1 / A:1:%2 / B:1:%3").arg(kFirst, kSecond, kThird).toStdString());
    EXPECT_EQ(passOn(), "");
}

// Not run: writes what the release's program is given to make the
// fixtures, into $SEALANT_FIXTURE_OUT: the unit's three files (unit/<step>/)
// and this build's office folder after the first file and a national run
// (office/). Run with --gtest_also_run_disabled_tests.
class ElderlyEarlierBuildFixtureWriter : public ProgramFolderFixture {
protected:
    void asUnit() { useInstallation(folder(), QStringLiteral("10701"), QStringLiteral("8000"), QStringLiteral("nurse1")); }

    void fitAtUnit(const QString& pid, const QString& name, const QString& disease, bool later = false)
    {
        asUnit();
        DentureCase c = acrossparts::sampleFitting(pid, name, QStringLiteral("10701"), disease);
        if (later) {
            c.impressionDate = QDate(2026, 12, 13);
            c.insertDate = QDate(2026, 12, 14);
        }
        ASSERT_EQ(DentureRecords().add(c, acrossparts::sampleChart(), DentureRecords::current()),
                  DentureRecords::Outcome::Stored);
    }

    Mailed sendAtUnit(const QString& period)
    {
        asUnit();
        ElderlyExport run(mainDb(), controlDb(), path(QStringLiteral("ExportDenture")),
                          path(QStringLiteral("ExportDentureHistory")));
        ElderlyExportOptions o;
        o.period = period;
        o.exportDate = Clock::today();
        const QString name = run.runUnitF2(o).fileName;
        return {name, readAll(path(QStringLiteral("ExportDenture/") + name))};
    }

    static void write(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        f.write(bytes);
    }
};

TEST_F(ElderlyEarlierBuildFixtureWriter, DISABLED_WritesTheUnitsFilesAndThisBuildsOfficeFolder)
{
    const QString out = qEnvironmentVariable("SEALANT_FIXTURE_OUT");
    ASSERT_FALSE(out.isEmpty());
    // A and B fitted; A withdrawn the next day and fitted anew the day
    // after, when B's fitting is corrected.
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    fitAtUnit(kA, QStringLiteral("นางสายใจ ดีงาม"), kFirst);
    fitAtUnit(kB, QStringLiteral("นายสมปอง ใจดี"), kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    asUnit();
    ASSERT_TRUE(DentureRecords().remove(kA, DentureRecords::current()).sent);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    fitAtUnit(kA, QStringLiteral("นางสายใจ ดีงาม"), kSecond, true);
    asUnit();
    {
        const DentureRecords unit;
        std::optional<DentureCase> c = unit.liveCase(kB);
        ASSERT_TRUE(c);
        c->disease = kThird;
        ASSERT_TRUE(DentureRecords::stored(unit.correct(*c, unit.liveChart(kB).value_or(DentureChart()),
                                                        DentureRecords::current())));
    }
    const Mailed refit = sendAtUnit(QStringLiteral("3"));
    const std::pair<const char*, Mailed> files[] = {{"fitted", fitted}, {"withdrawal", withdrawal}, {"refit", refit}};
    for (const auto& [step, file] : files)
        write(QDir(out).filePath(QStringLiteral("unit/%1/%2").arg(QLatin1String(step), file.name)), file.bytes);

    // This build's office: the first file, then a national run.
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(11, 0)));
    useInstallation(officeFolder(), kOffice, QStringLiteral("8000"), QStringLiteral("officer1"));
    acrossparts::importReceived(ImportF2File(), mainDb(), controlDb(), officeFolder(), fitted.name, fitted.bytes,
                                QStringLiteral("2569"));
    EXPECT_EQ(acrossparts::nationalF2Records(mainDb(), controlDb(), officeFolder(), kOffice).size(), 2);
    Db::closeAll();
    const QDir office(officeFolder());
    for (const QString& name : {QStringLiteral("SystemConfig"), QStringLiteral("SystemControl")})
        write(QDir(out).filePath(QStringLiteral("office/") + name), readAll(office.filePath(name)));
}
