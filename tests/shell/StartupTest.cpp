#include "OtherProgramLock.h"
#include "ProgramFolderFixture.h"
#include "ReadOnlyPath.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/SqlScript.h"
#include "platform/SqliteNative.h"
#include "shell/DatabaseFiles.h"
#include "shell/ProgramState.h"
#include "shell/ShippedSchema.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

#include <csignal>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/resource.h>

namespace {

// Every table with its columns, types and defaults, in a comparable form.
QString schemaOf(const QString& file)
{
    const QSqlDatabase db = Db::connection(file);
    QString out;
    for (const auto& t : Db::rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))) {
        const QString table = t.value(0).toString();
        out += table + QLatin1Char(':');
        for (const auto& c : Db::rows(db, QStringLiteral("SELECT name, type, dflt_value FROM pragma_table_info(?)"), {table}))
            out += c.value(0).toString() + QLatin1Char(' ') + c.value(1).toString() + QLatin1Char('=') +
                   c.value(2).toString() + QLatin1Char(',');
        out += QLatin1Char('\n');
    }
    for (const auto& o : Db::rows(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type <> 'table' "
                                                     "ORDER BY name")))
        out += o.value(0).toString() + QLatin1Char(' ') + o.value(1).toString() + QLatin1Char('=') +
               o.value(2).toString() + QLatin1Char('\n');
    return out;
}

// The names of every table, view, index and trigger of a file.
QStringList objectsOf(const QString& file)
{
    QStringList out;
    for (const auto& o : Db::rows(Db::connection(file), QStringLiteral("SELECT type || ' ' || lower(name) FROM sqlite_master "
                                                                       "WHERE name NOT LIKE 'sqlite_%' ORDER BY 1")))
        out.append(o.value(0).toString());
    return out;
}

// Files of this process cannot grow past a size while it lives, as on a
// nearly full disk: a write past it fails (EFBIG) instead of ending the
// process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
};

class StartupTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(9, 30, 15)));
    }
    QString configFile() const { return path(QStringLiteral("SystemConfig")); }
    QStringList backups() const
    {
        return QDir(path(QStringLiteral("Backup"))).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

TEST_F(StartupTest, FreshShippedDatabase)
{
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName) VALUES ('1100000000016', 'ด.ช.ทดสอบ')"));
    ProgramState::resetAll();
    ProgramState::setProgramFolder(folder());

    Startup::Main();

    EXPECT_EQ(SystemConfigConnection, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + configFile());
    EXPECT_EQ(Db::dataSource(SystemControlConnection), path(QStringLiteral("SystemControl")));
    EXPECT_EQ(ProjectYear, QStringLiteral("2554"));
    EXPECT_EQ(backups(), QStringList{QStringLiteral("SystemConfig_25540504_0930")});
    // The compacted copy took SystemConfig's place.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("SystemConfig1"))));
    // The data survived the compaction.
    EXPECT_EQ(value(QStringLiteral("SELECT PatientName FROM GeneralHistory WHERE PID = '1100000000016'")).toString(),
              QStringLiteral("ด.ช.ทดสอบ"));
    // New rows are live at once and not yet sent.
    EXPECT_EQ(value(QStringLiteral("SELECT FlagDelete || '/' || ExportFlag FROM GeneralHistory")).toString(),
              QStringLiteral("1/0"));
}

// An earlier build stored an elder's marks as the file wrote them; the
// start trims them so that the row selects as live or withdrawn again, and
// leaves every other value and its send marks alone.
TEST_F(StartupTest, AnElderlyMarkStoredWithBlanksIsTrimmed)
{
    const QSqlDatabase control = controlDb();
    Db::exec(control, QStringLiteral("INSERT INTO GeneralHistory (PID, Name, FlagDelete, ExportFlag) "
                                     "VALUES ('3100100777018', ' ชื่อ ', ' 1 ', 1)"));
    Db::exec(control, QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, [Insert], FlagDelete, ExportFlag) "
                                     "VALUES ('3100100777018', '  9', '0 ', 1), ('3100100777026', '9', '1', 0)"));
    Db::exec(control, QStringLiteral("INSERT INTO ToothExamination (PID, FlagDelete) VALUES ('3100100777018', ' 0')"));
    ProgramState::resetAll();
    ProgramState::setProgramFolder(folder());

    Startup::Main();

    const auto column = [&](const QString& query) {
        QStringList out;
        for (const auto& r : Db::rows(controlDb(), query))
            out << r.value(0).toString();
        return out;
    };
    EXPECT_EQ(column(QStringLiteral("SELECT Name || '|' || FlagDelete || '|' || ExportFlag FROM GeneralHistory")),
              QStringList{QStringLiteral(" ชื่อ |1|1")});
    EXPECT_EQ(column(QStringLiteral("SELECT [Insert] || '|' || FlagDelete || '|' || ExportFlag "
                                    "FROM GeneralHistoryInsert ORDER BY rowid")),
              (QStringList{QStringLiteral("9|0|1"), QStringLiteral("9|1|0")}));
    EXPECT_EQ(column(QStringLiteral("SELECT FlagDelete FROM ToothExamination")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(QStringLiteral("SELECT Name || '|' || RunDate FROM StartupRepair")),
              QStringList{QStringLiteral("TrimPaddedElderlyMarks|2011-05-04 09:30:15")});

    // The repair ran once for this file: later starts read no table for
    // it, so a mark padded since then stays as it is.
    Db::exec(controlDb(), QStringLiteral("UPDATE ToothExamination SET FlagDelete = ' 1'"));
    ProgramState::resetAll();
    ProgramState::setProgramFolder(folder());
    Startup::Main();
    EXPECT_EQ(column(QStringLiteral("SELECT FlagDelete FROM ToothExamination")), QStringList{QStringLiteral(" 1")});
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM StartupRepair")), QStringList{QStringLiteral("1")});
}

// A repair that fails part way keeps nothing of it and no record: the
// next start makes it whole.
TEST_F(StartupTest, AMarkRepairThatFailsIsMadeWholeByTheNextStart)
{
    const QSqlDatabase control = controlDb();
    Db::exec(control, QStringLiteral("INSERT INTO GeneralHistory (PID, FlagDelete) VALUES ('3100100777018', ' 1 ')"));
    Db::exec(control, QStringLiteral("INSERT INTO ToothExamination (PID, FlagDelete) VALUES ('3100100777018', ' 0')"));
    Db::exec(control, QStringLiteral("CREATE TRIGGER Stuck BEFORE UPDATE ON ToothExamination "
                                     "BEGIN SELECT RAISE(ABORT, 'stuck'); END"));
    const auto marks = [&] {
        return Db::scalar(controlDb(), QStringLiteral("SELECT (SELECT FlagDelete FROM GeneralHistory) || '|' || "
                                                     "(SELECT FlagDelete FROM ToothExamination) || '|' || "
                                                     "(SELECT count(*) FROM StartupRepair)"))
            ->toString();
    };
    Startup::Main();
    EXPECT_EQ(marks(), QStringLiteral(" 1 | 0|0"));

    Db::exec(controlDb(), QStringLiteral("DROP TRIGGER Stuck"));
    Startup::Main();
    EXPECT_EQ(marks(), QStringLiteral("1|0|1"));
}

// The first start on an earlier build's SystemConfig records where that
// build's import log ends, through the compaction every start makes;
// later starts leave the record as it is.
TEST_F(StartupTest, TheFirstStartRecordsWhereTheEarlierBuildsImportLogEnds)
{
    const auto lastRow = [&] {
        return value(QStringLiteral("SELECT group_concat(LastRowid) FROM ImportSummaryBeforeUpgrade")).toString();
    };
    EXPECT_EQ(lastRow(), QStringLiteral("0")) << "a new installation";
    sql(QStringLiteral("DROP TABLE ImportSummaryBeforeUpgrade"));
    for (int i = 0; i < 3; ++i)
        sql(QStringLiteral("INSERT INTO ImportSummary (FileName, ImportType, TotalA, TotalC) VALUES (?, '0', 0, 1)"),
            {QStringLiteral("Viviroz10701800012011549%1D1").arg(i)});
    sql(QStringLiteral("DELETE FROM ImportSummary WHERE rowid = 2"));
    ProgramState::resetAll();
    ProgramState::setProgramFolder(folder());
    Startup::Main();
    EXPECT_EQ(lastRow(), QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(rowid) FROM ImportSummary")).toString(), QStringLiteral("1,3"));

    sql(QStringLiteral("INSERT INTO ImportSummary (FileName, ImportType, TotalA, TotalC) VALUES ('x', '0', 0, 1)"));
    ProgramState::resetAll();
    ProgramState::setProgramFolder(folder());
    Startup::Main();
    EXPECT_EQ(lastRow(), QStringLiteral("3"));
}

TEST_F(StartupTest, DefaultUnitIsAddedOnceWithTheNextId)
{
    const int maxId = value(QStringLiteral("SELECT MAX(ID) FROM CupDetail")).toInt();
    sql(QStringLiteral("UPDATE CupDetail SET ID = 500 WHERE ID = 1")); // not the last row in order
    Startup::Main();
    Startup::Main();
    const auto rows = Db::rows(mainDb(), QStringLiteral("SELECT * FROM CupDetail WHERE Cup_Code = '12425'"));
    ASSERT_EQ(rows.size(), 1);
    const QSqlRecord& r = rows.first();
    EXPECT_EQ(r.value(QStringLiteral("ID")).toInt(), qMax(maxId, 500) + 1);
    EXPECT_EQ(r.value(QStringLiteral("Province")).toString(), QStringLiteral("8000-นครศรีธรรมราช"));
    EXPECT_EQ(r.value(QStringLiteral("Cup_Detail")).toString(), QStringLiteral("12425-Farrowgate"));
    EXPECT_EQ(r.value(QStringLiteral("Cup_Type")).toString(), QStringLiteral("ในสังกัด สป."));
    EXPECT_EQ(r.value(QStringLiteral("Cup_Name")).toString(), QStringLiteral("Farrowgate"));
    EXPECT_EQ(r.value(QStringLiteral("Province_Code")).toString(), QStringLiteral("8000"));
    EXPECT_EQ(r.value(QStringLiteral("Province_Name")).toString(), QStringLiteral("นครศรีธรรมราช"));
}

TEST_F(StartupTest, AnExistingDefaultUnitIsNeverChanged)
{
    sql(QStringLiteral("INSERT INTO CupDetail (ID, Cup_Code, Cup_Name) VALUES (77, '12425', 'ของเดิม')"));
    Startup::Main();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) || Cup_Name || ID FROM CupDetail WHERE Cup_Code = '12425'")).toString(),
              QStringLiteral("1ของเดิม77"));
}

TEST_F(StartupTest, OlderFileIsUpgradedAndASecondStartChangesNothing)
{
    Db::closeAll();
    QFile::remove(configFile());
    const QString T = QStringLiteral("TEXT COLLATE NOCASE");
    SqlScript::createDatabase(
        configFile(),
        QStringLiteral("CREATE TABLE InitialSetup (Province_Code %1, Cup_Code %1, Cup_Name %1, ComputerNumber %1, "
                       "Province_Name %1, UserName %1, UserNo %1);"
                       "CREATE TABLE CupDetail (ID INTEGER, Province %1, Cup_Detail %1, Cup_Type %1, Cup_Code %1, "
                       "Cup_Name %1, Province_Code %1, Province_Name %1);"
                       "INSERT INTO CupDetail (ID, Cup_Code) VALUES (1, '10701');"
                       "CREATE TABLE BasicData (UserName %1, UserID %1, UserRight %1, AdminRight INTEGER, "
                       "StockRight INTEGER, Password %1);"
                       "CREATE TABLE GeneralHistory (PID %1, PatientName %1, School %1, SchoolClass %1, ExamDate TEXT, "
                       "[16] %1, Cup_Code %1, ExportFlag INTEGER DEFAULT 0, FlagDelete %1);"
                       "INSERT INTO GeneralHistory (PID, PatientName) VALUES ('1100000000016', 'เก่า');"
                       "CREATE TABLE ToothExamination (PID %1, ExamDate TEXT, Cup_Code %1, [11] %1, "
                       "ExportFlag INTEGER DEFAULT 0, FlagDelete %1);"
                       "CREATE TABLE VivirozHistory (PatientPID %1, ArtID %1, ToothNumber %1, VivirozDate TEXT, Cup_Code %1, "
                       "ExportFlag INTEGER DEFAULT 0, FlagDelete %1);"
                       "CREATE TABLE Accpid (PID %1);"
                       // Indexes of an earlier build that no statement uses now.
                       "CREATE INDEX GeneralHistory_School ON GeneralHistory (School, SchoolClass, PID);"
                       "CREATE INDEX VivirozHistory_PupilOrder ON VivirozHistory (PatientPID);"
                       "CREATE INDEX GeneralHistory_PID_ExamDate ON GeneralHistory (PID, ExamDate, SchoolClass);"
                       "CREATE INDEX VivirozHistory_PatientPID ON VivirozHistory (PatientPID, ToothNumber);"
                       "CREATE INDEX GeneralHistory_PID ON GeneralHistory (PID);"
                       // Indexes of an earlier build without the deletion mark (on
                       // the columns this file has; the year came later).
                       "CREATE INDEX GeneralHistory_years_Cup_Code ON GeneralHistory (Cup_Code, SchoolClass);"
                       "CREATE INDEX VivirozHistory_Cup_Code_VivirozDate ON VivirozHistory (Cup_Code, VivirozDate);")
            .arg(T));

    Startup::Main();
    const QString first = schemaOf(configFile());
    Startup::Main();
    const QString second = schemaOf(configFile());
    EXPECT_EQ(first, second);

    const QSqlDatabase db = mainDb();
    EXPECT_TRUE(Db::tableExists(db, QStringLiteral("DentistDetail")));
    EXPECT_TRUE(Db::tableExists(db, QStringLiteral("Filling_History")));
    for (const char* column : {"Filling_History", "Pulp_Treatment", "ToothNumber_PulpTreatment", "OHI_History",
                               "CleanTooth", "TopicalFluoride_History", "ExportFlag", "CompleteDate"})
        EXPECT_TRUE(Db::columnExists(db, QStringLiteral("Filling_History"), QLatin1String(column))) << column;
    for (const char* column : {"TopicalFluoride", "Food", "CleanTooth", "OHI", "years", "SchoolClass", "School"})
        EXPECT_TRUE(Db::columnExists(db, QStringLiteral("ToothExamination"), QLatin1String(column))) << column;
    for (const char* column : {"16", "26", "36", "46", "17", "27", "37", "47", "years"})
        EXPECT_TRUE(Db::columnExists(db, QStringLiteral("GeneralHistory"), QLatin1String(column))) << column;
    EXPECT_TRUE(Db::columnExists(db, QStringLiteral("VivirozHistory"), QStringLiteral("years")));
    // A new plan row takes ExportFlag 0 and a numbered ID.
    Db::exec(db, QStringLiteral("INSERT INTO Filling_History (PID) VALUES ('1')"));
    EXPECT_EQ(value(QStringLiteral("SELECT ID || '/' || ExportFlag FROM Filling_History")).toString(), QStringLiteral("1/0"));
    EXPECT_EQ(value(QStringLiteral("SELECT PatientName FROM GeneralHistory")).toString(), QStringLiteral("เก่า"));

    // Everything later features added to the shipped schema is there, the
    // new tables with their shipped rows; existing tables keep their rows.
    const QString shipped = shippedDatabase(QStringLiteral("SystemConfig"));
    const QStringList objects = objectsOf(configFile());
    for (const QString& object : objectsOf(shipped))
        EXPECT_TRUE(objects.contains(object)) << object.toStdString();
    Db::close(shipped);
    for (const char* dropped : {"index generalhistory_school", "index vivirozhistory_pupilorder",
                                "index generalhistory_pid_examdate", "index vivirozhistory_patientpid",
                                "index generalhistory_pid", "index generalhistory_years_cup_code",
                                "index vivirozhistory_cup_code_vivirozdate"})
        EXPECT_FALSE(objects.contains(QLatin1String(dropped))) << dropped;
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) || '/' || GeneralMaxNumber FROM MaxNumber")).toString(), QStringLiteral("1/0"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM BasicData")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM CupDetail")).toInt(), 2); // its row and the default unit
}

TEST_F(StartupTest, AnEmptySystemControlGetsTheShippedSchema)
{
    Db::closeAll();
    const QString control = path(QStringLiteral("SystemControl"));
    ASSERT_TRUE(QFile::remove(control));
    QFile empty(control);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    Startup::Main();
    const QString shipped = shippedDatabase(QStringLiteral("SystemControl"));
    EXPECT_EQ(objectsOf(control), objectsOf(shipped));
    Db::close(shipped);
    const QString first = schemaOf(control);
    Startup::Main();
    EXPECT_EQ(schemaOf(control), first);

    // A missing SystemControl is not created; the start goes on.
    Db::closeAll();
    ASSERT_TRUE(QFile::remove(control));
    Startup::Main();
    EXPECT_FALSE(QFile::exists(control));
    EXPECT_EQ(ProjectYear, QStringLiteral("2554"));
}

// An office folder whose F2 lines a build kept before the send day and
// the send count were kept: the table gains them, its lines stay.
TEST_F(StartupTest, KeptF2LinesOfAnEarlierBuildGainTheColumnsTheImportReads)
{
    Db::closeAll();
    const QString control = path(QStringLiteral("SystemControl"));
    {
        const QSqlDatabase db = Db::connection(SystemControlConnection);
        Db::exec(db, QStringLiteral("DROP TABLE FittingReceived"));
        Db::exec(db, QStringLiteral("CREATE TABLE FittingReceived (PID TEXT NOT NULL, Counter INTEGER NOT NULL, "
                                    "FittingRow INTEGER, Held INTEGER, Arrival INTEGER, Place INTEGER, Version TEXT, "
                                    "Period INTEGER, Live INTEGER, LiveLater INTEGER, ValuesKey TEXT, Pieces INTEGER, "
                                    "Line TEXT, RepeatArrival INTEGER, RepeatPlace INTEGER, RepeatVersion TEXT, "
                                    "RepeatPeriod INTEGER, RepeatLiveLater INTEGER, Nation TEXT, Office INTEGER, "
                                    "PRIMARY KEY (PID, Counter)) WITHOUT ROWID"));
        Db::exec(db, QStringLiteral("INSERT INTO FittingReceived (PID, Counter, Line) VALUES ('3100000000001', 1, 'x')"));
    }
    Db::closeAll();

    Startup::Main();
    const QSqlDatabase db = Db::connection(SystemControlConnection);
    for (const char* column : {"SentBefore", "RepeatSentBefore", "SentAgain", "SentAnew", "RepeatSentAnew", "RepeatSentAgain",
                            "RowValues"})
        EXPECT_TRUE(Db::columnExists(db, QStringLiteral("FittingReceived"), QLatin1String(column))) << column;
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT Line || '/' || ifnull(SentAgain, 'null') FROM FittingReceived"))
                  ->toString(),
              QStringLiteral("x/null"));
    Db::closeAll();
    const QString first = schemaOf(control);
    Startup::Main();
    EXPECT_EQ(schemaOf(control), first);
}

TEST_F(StartupTest, MissingObjectsAreCreatedInScriptOrderAndOnlyNewTablesGetRows)
{
    const QString script = QStringLiteral(
        "-- a table the file has, one it lacks, and what depends on them\n"
        "CREATE TABLE Accpid (PID TEXT);\n"
        "INSERT INTO Accpid (PID) VALUES ('never added');\n"
        "CREATE TABLE [New List] (Code TEXT, Name TEXT);\n"
        "INSERT INTO [New List] VALUES ('1', 'หนึ่ง; สอง');\n"
        "INSERT INTO [New List] VALUES ('2', 'two');\n"
        "CREATE INDEX New_List_Code ON [New List] (Code);\n"
        "CREATE INDEX Broken ON [New List] (NoSuchColumn);\n"
        "CREATE VIEW \"New Names\" AS SELECT Name FROM [New List];\n"
        "PRAGMA user_version = 7;");
    const int accpid = value(QStringLiteral("SELECT count(*) FROM Accpid")).toInt();
    EXPECT_EQ(ShippedSchema::createMissing(mainDb(), script),
              (QStringList{QStringLiteral("new list"), QStringLiteral("new_list_code"), QStringLiteral("new names")}));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(Name, '|') FROM [New Names]")).toString(), QStringLiteral("หนึ่ง; สอง|two"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Accpid")).toInt(), accpid);
    EXPECT_EQ(value(QStringLiteral("PRAGMA user_version")).toInt(), 0);

    // A second run finds everything but the broken index and adds nothing.
    EXPECT_EQ(ShippedSchema::createMissing(mainDb(), script), QStringList());
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM [New List]")).toInt(), 2);
}

namespace {

// The connection's mapping and cache while an index's expression is worked
// out for each row, as "mmap|cache".
QStringList settingsSeen;

void noteSettings(sqlite3_context* context, int, sqlite3_value** values)
{
    sqlite3* db = sqlite3_context_db_handle(context);
    QStringList now;
    for (const char* pragma : {"PRAGMA mmap_size", "PRAGMA cache_size"}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, pragma, -1, &st, nullptr);
        now << (sqlite3_step(st) == SQLITE_ROW ? QString::number(sqlite3_column_int64(st, 0)) : QStringLiteral("?"));
        sqlite3_finalize(st);
    }
    settingsSeen << now.join(QLatin1Char('|'));
    sqlite3_result_value(context, values[0]);
}

} // namespace

// An index new to the file reads its whole table: built at the start
// without the windows' file mapping and large cache, so that the process
// does not grow by the file; the windows' settings return afterwards.
TEST_F(StartupTest, AMissingIndexIsBuiltWithoutTheWindowsMappingAndCache)
{
    sql(QStringLiteral("CREATE TABLE Rows (A TEXT)"));
    sql(QStringLiteral("INSERT INTO Rows VALUES ('a'), ('b'), ('c')"));
    const QSqlDatabase db = mainDb();
    ASSERT_EQ(sqlite3_create_function_v2(Db::nativeHandle(db), "noted", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                         noteSettings, nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QString windows = value(QStringLiteral("PRAGMA mmap_size")).toString() + QLatin1Char('|')
        + value(QStringLiteral("PRAGMA cache_size")).toString();
    ASSERT_NE(windows.section(QLatin1Char('|'), 0, 0), QStringLiteral("0"));
    settingsSeen.clear();

    EXPECT_EQ(ShippedSchema::createMissing(db, QStringLiteral("CREATE INDEX Rows_Noted ON Rows (noted(A));")),
              QStringList{QStringLiteral("rows_noted")});
    EXPECT_EQ(settingsSeen, QStringList(3, QStringLiteral("0|-2000")));
    EXPECT_EQ(value(QStringLiteral("PRAGMA mmap_size")).toString() + QLatin1Char('|')
                  + value(QStringLiteral("PRAGMA cache_size")).toString(),
              windows);
    Db::exec(db, QStringLiteral("DROP INDEX Rows_Noted"));
}

TEST_F(StartupTest, TheProgramCarriesBothShippedScripts)
{
    for (const char* name : {"SystemConfig", "SystemControl"}) {
        QFile source(QStringLiteral(SEALANT_SOURCE_DIR "/db/") + QLatin1String(name) + QStringLiteral(".sql"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(ShippedSchema::script(QLatin1String(name)), QString::fromUtf8(source.readAll())) << name;
    }
}

TEST_F(StartupTest, AShippedFileAlreadyHasTheWholeSchema)
{
    const QString before = schemaOf(configFile());
    Startup::Main();
    EXPECT_EQ(schemaOf(configFile()), before);
}

TEST_F(StartupTest, BackupFolderMissingOrSameMinute)
{
    Startup::Main();
    sql(QStringLiteral("INSERT INTO Accpid (PID) VALUES ('second start')"));
    Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(9, 30, 59)));
    Startup::Main();
    // One copy for the minute: the second start's.
    ASSERT_EQ(backups(), QStringList{QStringLiteral("SystemConfig_25540504_0930")});
    const QString backup = path(QStringLiteral("Backup/SystemConfig_25540504_0930"));
    EXPECT_TRUE(Db::exists(Db::connection(backup), QStringLiteral("SELECT 1 FROM Accpid WHERE PID = 'second start'")));
    Db::close(backup);

    ASSERT_TRUE(QDir(path(QStringLiteral("Backup"))).removeRecursively());
    Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(10, 0)));
    Startup::Main();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Backup"))));
    EXPECT_EQ(ProjectYear, QStringLiteral("2554"));
}

TEST_F(StartupTest, FailedCompactionLeavesSystemConfigAsItWas)
{
    sql(QStringLiteral("INSERT INTO Accpid (PID) VALUES ('keep me')"));
    // A work file that cannot be removed stops the compaction before it starts.
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("SystemConfig1/blocker")));
    EXPECT_FALSE(Startup::CompactSystemConfig());
    EXPECT_TRUE(Db::exists(mainDb(), QStringLiteral("SELECT 1 FROM Accpid WHERE PID = 'keep me'")));

    // The start goes on past the failure.
    Startup::Main();
    EXPECT_EQ(ProjectYear, QStringLiteral("2554"));
    EXPECT_TRUE(Db::exists(mainDb(), QStringLiteral("SELECT 1 FROM Accpid WHERE PID = 'keep me'")));
}

TEST_F(StartupTest, CompactionRenamesTheCheckedCopyIntoPlace)
{
    sql(QStringLiteral("CREATE TABLE Big (x TEXT)"));
    sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                       "INSERT INTO Big SELECT printf('%.500c', 'x') FROM n"));
    sql(QStringLiteral("DELETE FROM Big WHERE rowid > 3"));
    const QString work = path(QStringLiteral("SystemConfig1"));
    Db::closeAll();
    const qint64 before = QFileInfo(configFile()).size();
    const QString beforeCompaction = QDir(folder()).filePath(QStringLiteral("before-compaction"));
    ASSERT_TRUE(QFile::copy(configFile(), beforeCompaction));

    // A journal left beside SystemConfig would be played back into the
    // compacted file at its next open: no rename then.
    QFile journal(configFile() + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(QByteArray(1, '\0'));
    journal.close();
    QString why;
    EXPECT_FALSE(Startup::CompactSystemConfig(&why));
    EXPECT_TRUE(why.contains(QStringLiteral("SystemConfig-journal"))) << why.toStdString();
    EXPECT_FALSE(QFile::exists(work));
    EXPECT_EQ(QFileInfo(configFile()).size(), before);
    ASSERT_TRUE(journal.remove());

    // The copy is made once, checked, and renamed over SystemConfig: no
    // second copy of the whole file, nothing left beside it (a work file of
    // an earlier start is replaced).
    ASSERT_TRUE(QFile::copy(beforeCompaction, work));
    EXPECT_TRUE(Startup::CompactSystemConfig(&why)) << why.toStdString();
    EXPECT_LT(QFileInfo(configFile()).size(), before);
    EXPECT_FALSE(QFile::exists(work));
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("-journal")));
    EXPECT_TRUE(DatabaseFiles::sameContent(beforeCompaction, configFile()));
    // The program's connection reopens on the new file, with the mapping
    // and the cache that the compaction's own reading went without.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Big")).toInt(), 3);
    EXPECT_GT(value(QStringLiteral("PRAGMA mmap_size")).toLongLong(), 0);
    EXPECT_EQ(value(QStringLiteral("PRAGMA cache_size")).toLongLong(), -64 * 1024);
}

TEST_F(StartupTest, MissingSystemConfigStopsTheStartAndCreatesNothing)
{
    Db::closeAll();
    ASSERT_TRUE(QFile::remove(configFile()));
    EXPECT_THROW(Startup::Main(), Db::Error);
    EXPECT_FALSE(QFile::exists(configFile()));
    EXPECT_TRUE(backups().isEmpty());

    EXPECT_FALSE(Startup::MainOrExplain());
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().contains(QStringLiteral("SystemConfig")));
    EXPECT_EQ(boxes().calls().at(0).flags, Msg::OKOnly | Msg::Critical);
    EXPECT_FALSE(QFile::exists(configFile()));
}

TEST_F(StartupTest, ADiskTooFullForTheBackupAndTheCompactionIsSaidAndLeavesNothingBehind)
{
    Startup::Main(); // the default unit is in: the start writes nothing more to SystemConfig
    sql(QStringLiteral("INSERT INTO Accpid (PID) VALUES ('keep me')"));
    ASSERT_TRUE(QDir(path(QStringLiteral("Backup"))).removeRecursively());
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Backup")));
    Db::closeAll();
    const QByteArray before = [&] {
        QFile f(configFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_GT(before.size(), 64 * 1024);
    boxes().clear();
    {
        FileSizeLimit full(64 * 1024);
        EXPECT_TRUE(Startup::MainOrExplain());
    }
    // One warning names both steps and why; the start went on.
    ASSERT_EQ(boxes().calls().size(), 1);
    const Msg::Call& warning = boxes().calls().first();
    EXPECT_EQ(warning.flags, Msg::OKOnly | Msg::Exclamation);
    EXPECT_EQ(warning.title, QStringLiteral("คำเตือน"));
    const QStringList parts = warning.prompt.split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(parts.size(), 2) << warning.prompt.toStdString();
    EXPECT_TRUE(parts.at(0).startsWith(QStringLiteral("ไม่สามารถสำรองฐานข้อมูล SystemConfig ไว้ในโฟลเดอร์ Backup ได้ เนื่องจาก ")));
    EXPECT_GT(parts.at(0).size(), QStringLiteral("ไม่สามารถสำรองฐานข้อมูล SystemConfig ไว้ในโฟลเดอร์ Backup ได้ เนื่องจาก ").size());
    EXPECT_TRUE(parts.at(1).startsWith(QStringLiteral("ไม่สามารถบีบอัดฐานข้อมูล SystemConfig ได้ เนื่องจาก ")));
    EXPECT_TRUE(parts.at(1).endsWith(QStringLiteral("\r\nโปรแกรมจะทำงานต่อด้วยฐานข้อมูลเดิมที่ยังไม่ได้บีบอัด ข้อมูลไม่สูญหาย")));
    EXPECT_EQ(ProjectYear, QStringLiteral("2554"));

    // Nothing of the failed steps is left to keep the disk full.
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_TRUE(QDir(path(QStringLiteral("Backup"))).isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("SystemConfig1"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("SystemConfig1-journal"))));
    EXPECT_FALSE(QFile::exists(configFile() + QStringLiteral("-journal")));
    // The uncompacted database is in use, whole.
    EXPECT_TRUE(Db::exists(mainDb(), QStringLiteral("SELECT 1 FROM Accpid WHERE PID = 'keep me'")));
    Db::closeAll();
    QFile f(configFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    // With room again the next start makes both, silently, and clears a
    // copy that a crash cut short.
    QFile cut(path(QStringLiteral("Backup/SystemConfig_25540503_1700.part")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.close();
    boxes().clear();
    EXPECT_TRUE(Startup::MainOrExplain());
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(backups(), QStringList{QStringLiteral("SystemConfig_25540504_0930")});
}

TEST_F(StartupTest, AShortDiskIsNamedWithItsFigures)
{
    const QString why = Startup::whyNotWritten(folder(), qint64(1) << 60, QStringLiteral("disk I/O error"));
    EXPECT_TRUE(why.startsWith(QStringLiteral("พื้นที่ว่างบนดิสก์ไม่พอ (เหลือ "))) << why.toStdString();
    EXPECT_TRUE(why.endsWith(QStringLiteral(" ต้องใช้ประมาณ 1099511627776 MB)"))) << why.toStdString();
    EXPECT_EQ(Startup::whyNotWritten(folder(), 1, QStringLiteral("disk I/O error")), QStringLiteral("disk I/O error"));
}

TEST_F(StartupTest, TheShortDiskFiguresNeverMakeTheRoomLeftLookLikeEnough)
{
    const qint64 mb = 1048576;
    const struct {
        qint64 available;
        qint64 needed;
        const char* left;
        const char* wanted;
    } cases[] = {
        {mb * 11 / 2, 6 * mb, "5.5 MB", "6 MB"},              // not "6 MB free, 6 MB needed"
        {6 * mb - 1, 6 * mb + 1, "5.9 MB", "6.1 MB"},         // left down, needed up
        {5 * mb + mb * 9 / 10 + 1, 5 * mb + mb * 9 / 10 + 100, "5.9 MB", "6 MB"}, // 5.9 and a bit needed: 6
        {1500, 1500 + 1, "1 KB", "2 KB"},
        {mb - 1024, mb - 100, "1023 KB", "1 MB"},           // 1024 KB needed reads as 1 MB
        {0, qint64(1) << 60, "0 KB", "1099511627776 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Startup::shortDiskText(c.available, c.needed),
                  QStringLiteral("พื้นที่ว่างบนดิสก์ไม่พอ (เหลือ %1 ต้องใช้ประมาณ %2)")
                      .arg(QLatin1String(c.left), QLatin1String(c.wanted)))
            << c.available << " " << c.needed;
}

TEST_F(StartupTest, TheCompactedSystemConfigKeepsTheModeAndOwnerOfTheFileItReplaces)
{
    sql(QStringLiteral("INSERT INTO Accpid (PID) VALUES ('keep me')"));
    Db::closeAll();
    const QByteArray file = QFile::encodeName(configFile());
    // Made read-only on purpose, and, where this test may, given to another owner.
    const bool mayChown = ::geteuid() == 0;
    if (mayChown) {
        ASSERT_EQ(::chown(file.constData(), 4321, 4322), 0);
    }
    ASSERT_EQ(::chmod(file.constData(), 0440), 0);

    QString why;
    ASSERT_TRUE(Startup::CompactSystemConfig(&why)) << why.toStdString();
    struct stat after;
    ASSERT_EQ(::stat(file.constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0440u);
    if (mayChown) {
        EXPECT_EQ(after.st_uid, 4321u);
        EXPECT_EQ(after.st_gid, 4322u);
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("SystemConfig1"))));
    EXPECT_TRUE(Db::exists(mainDb(), QStringLiteral("SELECT 1 FROM Accpid WHERE PID = 'keep me'")));
    Db::closeAll();
    ::chmod(file.constData(), 0644);
}

TEST_F(StartupTest, AFileOfCommittedWorkThatCannotTakeItsNameIsSaidAtTheStart)
{
    Startup::Main();
    // An export run committed its marks; before its file took its name,
    // another file took that name in ExportHistory.
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("ExportHistory")));
    const QString name = QStringLiteral("Viviroz107018000120110510D1");
    const QString held = path(QStringLiteral("ExportHistory/") + name);
    for (const QString& file : {held, held + QStringLiteral(".part")}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.toUtf8());
    }
    sql(QStringLiteral("INSERT INTO ExportRunFile (Folder, FileName) VALUES ('ExportHistory', ?)"), {name});
    boxes().clear();

    // An import's copy stuck the same way comes from the import's own finish.
    const QString importLine = QStringLiteral("เปลี่ยนชื่อแฟ้ม ImportHistory/x.part เป็น x ไม่ได้");
    EXPECT_TRUE(Startup::MainOrExplain([&] { return QStringList{importLine}; }));
    ASSERT_EQ(boxes().calls().size(), 1);
    const Msg::Call& warning = boxes().calls().first();
    EXPECT_EQ(warning.flags, Msg::OKOnly | Msg::Exclamation);
    EXPECT_EQ(warning.title, QStringLiteral("คำเตือน"));
    EXPECT_TRUE(warning.prompt.startsWith(Startup::unfinishedFilesWarning({}).section(QStringLiteral("\r\n"), 0, 0)))
        << warning.prompt.toStdString();
    EXPECT_TRUE(warning.prompt.contains(QDir::toNativeSeparators(QFileInfo(held).canonicalFilePath())))
        << warning.prompt.toStdString();
    EXPECT_TRUE(warning.prompt.contains(QStringLiteral("มีแฟ้มอื่นใช้ชื่อนี้อยู่แล้ว"))) << warning.prompt.toStdString();
    EXPECT_TRUE(warning.prompt.contains(importLine));
    // Nothing was lost: both files and the record stay for the next start.
    EXPECT_TRUE(QFile::exists(held + QStringLiteral(".part")));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ExportRunFile")), 1);

    // Freed, the next start finishes it without a word.
    ASSERT_TRUE(QFile::remove(held));
    boxes().clear();
    EXPECT_TRUE(Startup::MainOrExplain());
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_TRUE(QFile::exists(held));
    EXPECT_FALSE(QFile::exists(held + QStringLiteral(".part")));
}

TEST_F(StartupTest, AReadOnlySystemConfigIsSaidAtTheStartWithWhatToDo)
{
    Db::closeAll();
    const QByteArray before = [&] {
        QFile f(configFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        const ReadOnlyPath readOnly(configFile());
        if (!readOnly.ok())
            GTEST_SKIP() << "no read-only file can be made here";
        boxes().clear();
        // Said at the start, before any save could fail; the program ends.
        EXPECT_FALSE(Startup::MainOrExplain());
        ASSERT_EQ(boxes().calls().size(), 1);
        const Msg::Call& said = boxes().calls().first();
        EXPECT_EQ(said.flags, Msg::OKOnly | Msg::Critical);
        const QString head = Startup::readOnlySystemConfigText(configFile(), QStringLiteral("WHY"))
                                 .section(QStringLiteral("WHY"), 0, 0);
        EXPECT_TRUE(said.prompt.startsWith(head)) << said.prompt.toStdString();
        EXPECT_TRUE(said.prompt.contains(QStringLiteral("อ่านได้อย่างเดียว")));
        EXPECT_TRUE(said.prompt.contains(QStringLiteral("กรุณาให้ผู้ดูแลเครื่องยกเลิกการตั้งค่าอ่านอย่างเดียว")));
        Db::closeAll();
    }
    // Nothing of the file changed; writable again, it starts.
    QFile f(configFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    boxes().clear();
    EXPECT_TRUE(Startup::MainOrExplain());
}

// Another program's write that does not end, and a full disk, are no
// read-only file: each is said in its own words, and nothing is lost.
TEST_F(StartupTest, AnotherProgramsWriteOrAFullDiskIsSaidAtTheStartAsWhatItIs)
{
    struct Case {
        const char* fault;
        QString said; // a part of the message
    };
    const Case cases[] = {
        {"locked", QStringLiteral("กรุณาปิดโปรแกรมอื่นที่เปิดฐานข้อมูลนี้อยู่")},
        {"disk full", QStringLiteral("พื้นที่ว่างบนดิสก์ไม่พอ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        boxes().clear();
        const bool locked = QByteArray(c.fault) == "locked";
        bool started = true;
        {
            std::optional<OtherProgramLock> other;
            if (locked) {
                other.emplace(configFile());
                ASSERT_TRUE(other->ok());
                sql(QStringLiteral("PRAGMA busy_timeout = 300"));
            } else {
                sql(QStringLiteral("VACUUM"));
                sql(QStringLiteral("PRAGMA max_page_count = %1").arg(value("PRAGMA page_count").toLongLong()));
            }
            started = Startup::MainOrExplain();
        }
        sql(QStringLiteral("PRAGMA busy_timeout = %1").arg(Db::kBusyTimeoutMs));
        sql(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        EXPECT_FALSE(started);
        ASSERT_EQ(boxes().calls().size(), 1);
        const QString said = boxes().last();
        EXPECT_EQ(boxes().calls()[0].flags, Msg::OKOnly | Msg::Critical);
        EXPECT_TRUE(said.startsWith(QStringLiteral("โปรแกรมบันทึกข้อมูลลงฐานข้อมูลหลัก (SystemConfig) ไม่ได้ เนื่องจาก")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("โปรแกรมจะปิดตัวลง ข้อมูลไม่สูญหาย")));
        EXPECT_FALSE(said.contains(QStringLiteral("อ่านได้อย่างเดียว"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("database"))) << said.toStdString();
    }
    boxes().clear();
    EXPECT_TRUE(Startup::MainOrExplain());
}
