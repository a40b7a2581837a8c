// Every export run commits its marks with a record of its files before the
// files take their names. A run stopped in between (here by a failure after
// the first copy took its name, as a crash would stop it) leaves its rows
// marked and its files recorded; the next start gives the files their
// names, so that files and marks agree. Then the case of a name another file
// took meanwhile: the run's file is kept, and the next run says why it
// cannot start.
#include "ElderlyExportSupport.h"

#include "exchange/NationalExport.h"
#include "exchange/SchoolExport.h"
#include "shell/Startup.h"

#include <functional>

using namespace exchange;
using namespace elderlytest;

namespace {

struct RunCase {
    const char* name;
    bool elderly; // SystemControl and ExportDenture; otherwise SystemConfig and Export
    const char* table;
    const char* mark; // the column the run sets
};

const RunCase kCases[] = {
    {"UnitD1", false, "GeneralHistory", "ExportFlag"},
    {"NationalD1", false, "GeneralHistory", "FlagEdit"},
    {"UnitF1", true, "GeneralHistory", "ExportFlag"},
    {"UnitF2", true, "GeneralHistoryInsert", "ExportFlag"},
    {"UnitF3", true, "ToothExamination", "ExportFlag"},
    {"OfficeF1", true, "GeneralHistory", "FlagEdit"},
    {"OfficeF2", true, "GeneralHistoryInsert", "FlagEdit"},
    {"OfficeF3", true, "ToothExamination", "FlagEdit"},
};

struct Stop {};

} // namespace

class ExportRunFinishTest : public ElderlyExportFixture, public ::testing::WithParamInterface<RunCase> {
protected:
    void SetUp() override
    {
        ElderlyExportFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        const RunCase& c = GetParam();
        const QString pid = QStringLiteral("3100100000011");
        if (!c.elderly) {
            sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, years, ExportFlag, FlagDelete) "
                               "VALUES (?, 'ด.ช. ทดสอบ', '2554', 0, '1')"),
                {pid});
        } else if (QLatin1String(c.table) == QLatin1String("GeneralHistory")) {
            elder({pid});
        } else if (QLatin1String(c.table) == QLatin1String("GeneralHistoryInsert")) {
            fitting({pid});
        } else {
            chart({pid});
        }
    }

    QSqlDatabase db() const { return GetParam().elderly ? controlDb() : mainDb(); }
    QStringList folders() const
    {
        return GetParam().elderly ? QStringList{path("ExportDenture"), path("ExportDentureHistory")}
                                  : QStringList{path("Export"), path("ExportHistory")};
    }
    QVariant ask(const QString& query) const
    {
        const auto v = Db::scalar(db(), query);
        return v ? *v : QVariant();
    }
    QString mark() const
    {
        return ask(QStringLiteral("SELECT ifnull(%1, 'null') FROM %2").arg(GetParam().mark, GetParam().table))
            .toString();
    }
    int recorded() const { return ask(QStringLiteral("SELECT count(*) FROM ExportRunFile")).toInt(); }

    // Runs the case's export once; returns its one file's name.
    QString runOnce(const DFileRun::Hooks& hooks = {})
    {
        const QString name = QLatin1String(GetParam().name);
        if (name == QLatin1String("UnitD1")) {
            SchoolExportOptions o;
            o.period = QStringLiteral("3");
            o.exportDate = Clock::today();
            o.programmeYear = QStringLiteral("2554");
            o.runHooks = hooks;
            return SchoolExport(mainDb(), path("Export"), path("ExportHistory")).run(o).fileNames.value(0);
        }
        if (name == QLatin1String("NationalD1")) {
            NationalExportOptions o;
            o.period = QStringLiteral("3");
            o.exportDate = Clock::today();
            o.programmeYear = QStringLiteral("2554");
            o.cupCode = QStringLiteral("8000X");
            o.runHooks = hooks;
            return NationalExport(mainDb(), path("Export"), path("ExportHistory")).run(o).fileNames.value(0);
        }
        ElderlyExportOptions o = options();
        o.runHooks = hooks;
        ElderlyExport e = exporter();
        const std::map<QString, std::function<ElderlyExportResult()>> runs{
            {"UnitF1", [&] { return e.runUnitF1(o); }},
            {"UnitF2", [&] { return e.runUnitF2(o); }},
            {"UnitF3", [&] { return e.runUnitF3(o); }},
            {"OfficeF1", [&] { return e.runOfficeF1(o, QStringLiteral("8000X")); }},
            {"OfficeF2", [&] { return e.runOfficeF2(o, QStringLiteral("8000X")); }},
            {"OfficeF3", [&] { return e.runOfficeF3(o, QStringLiteral("8000X")); }},
        };
        return runs.at(name)().fileName;
    }

    // Runs the export and stops it once the export copy has its name.
    QString stopAfterTheFirstRename()
    {
        QString name;
        DFileRun::Hooks hooks;
        hooks.beforeRename = [&](int named) {
            if (named == 1) {
                name = filesIn(folders()[0]).value(0);
                throw Stop{};
            }
        };
        EXPECT_THROW(runOnce(hooks), Stop);
        return name;
    }
};

TEST_P(ExportRunFinishTest, ARunStoppedAfterItsCommitIsFinishedByTheNextStart)
{
    const QString name = stopAfterTheFirstRename();
    ASSERT_FALSE(name.isEmpty());
    const QString marked = mark();
    EXPECT_NE(marked, QStringLiteral("0"));
    EXPECT_NE(marked, QStringLiteral("null"));
    EXPECT_EQ(recorded(), 2);
    EXPECT_EQ(filesIn(folders()[0]), QStringList{name});
    EXPECT_EQ(filesIn(folders()[1]), QStringList{name + ".part"});

    Startup::RemoveUnfinishedExportFiles();
    for (const QString& folder : folders())
        EXPECT_EQ(filesIn(folder), QStringList{name}) << folder.toStdString();
    const QByteArray bytes = readAll(folders()[0] + "/" + name);
    EXPECT_TRUE(bytes.contains("3100100000011"));
    EXPECT_EQ(readAll(folders()[1] + "/" + name), bytes);
    EXPECT_EQ(mark(), marked);
    EXPECT_EQ(recorded(), 0);
}

TEST_P(ExportRunFinishTest, ANameTakenMeanwhileKeepsTheRunsFileAndStopsTheNextRunUntilFreed)
{
    const QString name = stopAfterTheFirstRename();
    ASSERT_FALSE(name.isEmpty());
    const QString history = folders()[1] + "/" + name;
    QFile other(history);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("another file");
    other.close();

    // The start passes over it and keeps both files and the record.
    Startup::RemoveUnfinishedExportFiles();
    EXPECT_EQ(filesIn(folders()[1]), QStringList({name, name + ".part"}));
    EXPECT_EQ(recorded(), 1);

    // The next run says which file and writes nothing.
    try {
        runOnce();
        ADD_FAILURE() << "no refusal";
    } catch (const ExportRefused& e) {
        EXPECT_TRUE(e.message().contains(name)) << e.message().toStdString();
    }
    EXPECT_EQ(readAll(history), QByteArray("another file"));
    EXPECT_EQ(filesIn(folders()[1]), QStringList({name, name + ".part"}));

    // Moved away, the run's file takes its name before the next run (a
    // minute later, so that the next run's names are its own).
    ASSERT_TRUE(QFile::rename(history, folders()[1] + "/moved"));
    Clock::setFixed(Clock::now().addSecs(60));
    EXPECT_EQ(runOnce(), QString()); // nothing left to send
    EXPECT_EQ(readAll(history), readAll(folders()[0] + "/" + name));
    EXPECT_EQ(recorded(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryExport, ExportRunFinishTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });
