#include "shell/Startup.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/StagedFileLog.h"
#include "platform/ThaiDate.h"
#include "shell/DatabaseFiles.h"
#include "shell/EarlierFittingLines.h"
#include "shell/ProgramState.h"
#include "shell/ShippedSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

namespace Startup {
namespace {

QSqlDatabase mainDb()
{
    return Db::connection(SystemConfigConnection);
}

void runIgnoringFailures(const QStringList& statements, const QString& connection = SystemConfigConnection)
{
    QSqlDatabase db;
    try {
        db = Db::connection(connection);
    } catch (const Db::Error&) {
        return;
    }
    for (const QString& sql : statements)
        Db::tryExec(db, sql);
}

const QString kText = QStringLiteral("TEXT COLLATE NOCASE");

} // namespace

void RequireWritableSystemConfig()
{
    const QSqlDatabase db = mainDb();
    try {
        // A change that is never kept: it needs the file and its journal
        // beside it, as every save does.
        Db::Transaction probe(db);
        Db::exec(db, QStringLiteral("CREATE TABLE main.StartupWriteCheck (x)"));
    } catch (const Db::Error& e) {
        // Another program's write and a full disk are no read-only file:
        // they keep their own words (MainOrExplain).
        const Db::Fault fault = Db::faultOf(e);
        if (fault == Db::Fault::Busy || fault == Db::Fault::DiskFull)
            throw;
        throw Db::Error(readOnlySystemConfigText(Db::dataSource(SystemConfigConnection), e.message()), 8);
    }
}

QString readOnlySystemConfigText(const QString& file, const QString& why)
{
    return QStringLiteral("โปรแกรมบันทึกข้อมูลลงฐานข้อมูลหลัก (SystemConfig) ไม่ได้ เนื่องจากแฟ้ม %1 "
                          "หรือโฟลเดอร์ที่เก็บแฟ้มถูกตั้งให้อ่านได้อย่างเดียว (%2)\r\n"
                          "กรุณาให้ผู้ดูแลเครื่องยกเลิกการตั้งค่าอ่านอย่างเดียวของแฟ้มและโฟลเดอร์นี้ "
                          "หรือคัดลอกโฟลเดอร์โปรแกรมจากแผ่นซีดีหรือแฟลชไดรฟ์ที่ห้ามเขียนมาไว้ในเครื่องก่อน "
                          "แล้วจึงเปิดโปรแกรมอีกครั้ง\r\nโปรแกรมจะปิดตัวลง ข้อมูลไม่สูญหาย")
        .arg(QDir::toNativeSeparators(file), why);
}

bool TableExists(const QString& table)
{
    const QSqlDatabase db = mainDb(); // a failure here reaches the caller
    return Db::tableExists(db, table);
}

void CreateDentistDetail()
{
    runIgnoringFailures({QStringLiteral("CREATE TABLE DentistDetail (PermitNo %1 CONSTRAINT PK_PermitNo PRIMARY KEY, "
                                        "DentistName %1)")
                             .arg(kText)});
}

const QStringList& upgradeStatements()
{
    static const QStringList statements = [] {
        QStringList s;
        s << QStringLiteral("CREATE TABLE Filling_History (ID INTEGER PRIMARY KEY AUTOINCREMENT, PID %1, Cup_Code %1, "
                            "SchoolClass %1, Operate_Date TEXT, Operator %1, ToothNumber_Filling %1, "
                            "ToothNumber_Extraction %1, Scaling %1, CompleteCase %1, Years %1, "
                            "ExportFlag INTEGER DEFAULT 0, ExportDate TEXT, CompleteDate TEXT, "
                            "Filling_History %1, Extraction_History %1, Scaling_History %1, Pulp_Treatment %1, "
                            "ToothNumber_PulpTreatment %1, Pulp_History %1)")
                 .arg(kText);
        for (const char* column : {"Filling_History", "Extraction_History", "Scaling_History", "Pulp_Treatment",
                                   "ToothNumber_PulpTreatment", "Pulp_History", "TopicalFluoride",
                                   "TopicalFluoride_History", "Food", "Food_History", "CleanTooth",
                                   "CleanTooth_History", "OHI", "OHI_History"})
            s << QStringLiteral("ALTER TABLE Filling_History ADD COLUMN %1 %2").arg(QLatin1String(column), kText);
        for (const char* column : {"TopicalFluoride", "Food", "CleanTooth", "OHI"})
            s << QStringLiteral("ALTER TABLE ToothExamination ADD COLUMN %1 INTEGER").arg(QLatin1String(column));
        for (const char* tooth : {"16", "26", "36", "46", "17", "27", "37", "47"})
            s << QStringLiteral("ALTER TABLE GeneralHistory ADD COLUMN [%1] %2").arg(QLatin1String(tooth), kText);
        return s;
    }();
    return statements;
}

const QStringList& yearColumnStatements()
{
    static const QStringList statements = {
        QStringLiteral("ALTER TABLE GeneralHistory ADD COLUMN years %1").arg(kText),
        QStringLiteral("ALTER TABLE ToothExamination ADD COLUMN years %1").arg(kText),
        QStringLiteral("ALTER TABLE VivirozHistory ADD COLUMN years %1").arg(kText),
        QStringLiteral("ALTER TABLE ToothExamination ADD COLUMN SchoolClass %1").arg(kText),
        QStringLiteral("ALTER TABLE ToothExamination ADD COLUMN School %1").arg(kText),
    };
    return statements;
}

const QStringList& officeEditStatements()
{
    static const QStringList statements = {
        QStringLiteral("ALTER TABLE GeneralHistory ADD COLUMN OfficeEditDate TEXT"),
        QStringLiteral("ALTER TABLE GeneralHistoryInsert ADD COLUMN OfficeEditDate TEXT"),
        QStringLiteral("ALTER TABLE ToothExamination ADD COLUMN OfficeEditDate TEXT"),
        QStringLiteral("ALTER TABLE GeneralHistory ADD COLUMN OfficeEditFields TEXT"),
        QStringLiteral("ALTER TABLE GeneralHistoryInsert ADD COLUMN OfficeEditFields TEXT"),
        QStringLiteral("ALTER TABLE ToothExamination ADD COLUMN OfficeEditFields TEXT"),
        QStringLiteral("ALTER TABLE GeneralHistory ADD COLUMN ImportVersion TEXT"),
        QStringLiteral("ALTER TABLE GeneralHistoryInsert ADD COLUMN ImportVersion TEXT"),
        QStringLiteral("ALTER TABLE ToothExamination ADD COLUMN ImportVersion TEXT"),
        // Where the office's kept F2 lines came from a build that did not
        // keep these yet.
        QStringLiteral("ALTER TABLE FittingReceived ADD COLUMN SentBefore TEXT"),
        QStringLiteral("ALTER TABLE FittingReceived ADD COLUMN RepeatSentBefore TEXT"),
        QStringLiteral("ALTER TABLE FittingReceived ADD COLUMN SentAgain INTEGER"),
        QStringLiteral("ALTER TABLE FittingReceived ADD COLUMN SentAnew INTEGER"),
        QStringLiteral("ALTER TABLE FittingReceived ADD COLUMN RepeatSentAnew INTEGER"),
        QStringLiteral("ALTER TABLE FittingReceived ADD COLUMN RepeatSentAgain INTEGER"),
        QStringLiteral("ALTER TABLE FittingReceived ADD COLUMN RowValues TEXT"),
    };
    return statements;
}

// The school tables the office corrects or withdraws rows of.
const QStringList& schoolOfficeEditStatements()
{
    static const QStringList statements = {
        QStringLiteral("ALTER TABLE GeneralHistory ADD COLUMN OfficeEditDate TEXT"),
        QStringLiteral("ALTER TABLE GeneralHistory ADD COLUMN OfficeEditFields TEXT"),
        QStringLiteral("ALTER TABLE ToothExamination ADD COLUMN OfficeEditDate TEXT"),
        QStringLiteral("ALTER TABLE ToothExamination ADD COLUMN OfficeEditFields TEXT"),
        QStringLiteral("ALTER TABLE VivirozHistory ADD COLUMN OfficeEditDate TEXT"),
        QStringLiteral("ALTER TABLE VivirozHistory ADD COLUMN OfficeEditFields TEXT"),
        QStringLiteral("ALTER TABLE GeneralHistory ADD COLUMN ImportVersion TEXT"),
        QStringLiteral("ALTER TABLE ToothExamination ADD COLUMN ImportVersion TEXT"),
    };
    return statements;
}

// Indexes an earlier build made that no statement uses any more: each
// would still cost every row an import adds.
const QStringList& replacedIndexStatements()
{
    static const QStringList statements = {
        QStringLiteral("DROP INDEX IF EXISTS GeneralHistory_School"),
        QStringLiteral("DROP INDEX IF EXISTS VivirozHistory_PupilOrder"),
        // Replaced by one that also holds the pupil's unit and withdrawal.
        QStringLiteral("DROP INDEX IF EXISTS GeneralHistory_PID_ExamDate"),
        QStringLiteral("DROP INDEX IF EXISTS VivirozHistory_PatientPID"),
        // Two indexes that start with the citizen ID serve every look-up by it.
        QStringLiteral("DROP INDEX IF EXISTS GeneralHistory_PID"),
        // Replaced by ones that also hold the deletion mark, so that counts
        // of live rows need not read every row.
        QStringLiteral("DROP INDEX IF EXISTS GeneralHistory_years_Cup_Code"),
        QStringLiteral("DROP INDEX IF EXISTS VivirozHistory_Cup_Code_VivirozDate"),
    };
    return statements;
}

// Marks an earlier build's import stored as the file wrote them, blanks
// around them: a live fitting marked " 1 " was neither live nor withdrawn
// and never counted or sent. Trimmed, they select as the windows' own.
const QStringList& paddedMarkStatements()
{
    static const QStringList statements = [] {
        QStringList s;
        const auto trim = [&](const char* table, const char* column) {
            s << QStringLiteral("UPDATE %1 SET %2 = TRIM(%2) WHERE %2 LIKE ' %' OR %2 LIKE '% '")
                     .arg(QLatin1String(table), QLatin1String(column));
        };
        trim("GeneralHistory", "FlagDelete");
        trim("GeneralHistoryInsert", "FlagDelete");
        trim("GeneralHistoryInsert", "[Insert]");
        trim("ToothExamination", "FlagDelete");
        return s;
    }();
    return statements;
}

void AddOfficeEditColumns()
{
    runIgnoringFailures(officeEditStatements(), SystemControlConnection);
    runIgnoringFailures(schoolOfficeEditStatements());
}

bool TrimPaddedElderlyMarks()
{
    // Finding them reads every row of three tables: a file is repaired
    // once, and the record of it commits with the trimmed marks.
    const QString repair = QStringLiteral("TrimPaddedElderlyMarks");
    try {
        const QSqlDatabase db = Db::connection(SystemControlConnection);
        if (Db::exists(db, QStringLiteral("SELECT 1 FROM StartupRepair WHERE Name = ?"), {repair}))
            return false;
        Db::Transaction tx(db, Db::Transaction::Begin::Immediate);
        for (const QString& sql : paddedMarkStatements())
            Db::exec(db, sql);
        Db::exec(db, QStringLiteral("INSERT INTO StartupRepair (Name, RunDate) VALUES (?, ?)"),
                 {repair, Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        tx.commit();
        return true;
    } catch (const Db::Error&) {
        // Nothing trimmed, nothing recorded: the next start tries again.
        return false;
    }
}

bool RebuildKeptF2Lines()
{
    const QString repair = QStringLiteral("RebuildKeptF2Lines");
    QSqlDatabase db;
    try {
        db = Db::connection(SystemControlConnection);
        const QString table = QStringLiteral("FittingReceived");
        // The earlier form has the citizen ID in its key; the table's own
        // form has the counter alone, as its rowid.
        if (!Db::exists(db, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = 'PID' AND pk > 0"),
                        {table}))
            return false;
        if (Db::tableExists(db, QStringLiteral("StartupRepair"))
            && Db::exists(db, QStringLiteral("SELECT 1 FROM StartupRepair WHERE Name = ?"), {repair}))
            return false;
        const QString script = ShippedSchema::script(QStringLiteral("SystemControl"));
        const QString create = ShippedSchema::createStatement(script, table);
        const QString index = ShippedSchema::createStatement(script, QStringLiteral("FittingReceived_PID"));
        if (create.isEmpty() || index.isEmpty())
            return false;
        const QString old = QStringLiteral("FittingReceived_Earlier");
        const Db::LeanWhileAlive lean(db);
        Db::Transaction tx(db, Db::Transaction::Begin::Immediate);
        // Its indexes go with it: an earlier start may have given it the one
        // the table's own form has.
        QStringList indexes;
        for (const auto& r : Db::rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                         "tbl_name = ? AND sql IS NOT NULL"),
                                      {table}))
            indexes << r.value(0).toString();
        for (const QString& name : indexes)
            Db::exec(db, QStringLiteral("DROP INDEX [%1]").arg(name));
        Db::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, old));
        Db::exec(db, create);
        QSet<QString> now;
        for (const auto& r : Db::rows(db, QStringLiteral("SELECT lower(name) FROM pragma_table_info(?)"), {table}))
            now.insert(r.value(0).toString());
        // Every column it has (the start may not have added the later ones
        // yet; they stay Null); one the table's own form lacks would be lost.
        QStringList columns;
        for (const auto& r : Db::rows(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {old})) {
            const QString column = r.value(0).toString();
            if (!now.contains(column.toLower()))
                return false;
            columns << QStringLiteral("[%1]").arg(column);
        }
        const QString list = columns.join(QStringLiteral(", "));
        // In counter order: the rows fill the new table from its end.
        Db::exec(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY Counter").arg(table, list, old));
        Db::exec(db, QStringLiteral("DROP TABLE %1").arg(old));
        Db::exec(db, index);
        tx.commit();
        return true;
    } catch (const Db::Error& e) {
        // Rolled back whole: the earlier form stays, and the next start
        // tries again; unless the lines cannot take the new form (counters
        // an earlier build counted per elder, a counter not a number): then
        // every start would copy them in vain.
        const int constraint = 19;
        const int mismatch = 20;
        if ((e.code() & 0xff) == constraint || (e.code() & 0xff) == mismatch)
            Db::tryExec(db, QStringLiteral("INSERT INTO StartupRepair (Name, RunDate) VALUES (?, ?)"),
                        {repair, Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        return false;
    }
}

void UpgradeDatabase()
{
    runIgnoringFailures(upgradeStatements());
}

void AddYearColumns()
{
    runIgnoringFailures(yearColumnStatements());
}

bool AddDefaultUnit()
{
    const QSqlDatabase db = mainDb();
    if (Db::exists(db, QStringLiteral("SELECT 1 FROM CupDetail WHERE Cup_Code = ?"), {QStringLiteral("12425")}))
        return false;
    Db::exec(db,
             QStringLiteral("INSERT INTO CupDetail (ID, Province, Cup_Detail, Cup_Type, Cup_Code, Cup_Name, "
                            "Province_Code, Province_Name) SELECT COALESCE(MAX(ID), 0) + 1, ?, ?, ?, ?, ?, ?, ? "
                            "FROM CupDetail"),
             {QStringLiteral("8000-นครศรีธรรมราช"), QStringLiteral("12425-Farrowgate"),
              QStringLiteral("ในสังกัด สป."), QStringLiteral("12425"), QStringLiteral("Farrowgate"),
              QStringLiteral("8000"), QStringLiteral("นครศรีธรรมราช")});
    return true;
}

QString BackupSystemConfig(QString* error)
{
    const QString folder = ProgramState::path(QStringLiteral("Backup"));
    if (!QFileInfo(folder).isDir())
        return {};
    // A copy cut short by a crash only takes room; this copy runs alone.
    QDir backups(folder);
    for (const QString& left : backups.entryList({QStringLiteral("SystemConfig_*.part")}, QDir::Files))
        backups.remove(left);
    const QString target = QDir(folder).filePath(
        QStringLiteral("SystemConfig") + ThaiDate::stamp(Clock::now(), QStringLiteral("_yyyyMMdd_HHmm"), true));
    return DatabaseFiles::copyClosed(Db::dataSource(SystemConfigConnection), target, error) ? target : QString();
}

bool CompactSystemConfig(QString* error)
{
    const QString source = Db::dataSource(SystemConfigConnection);
    return DatabaseFiles::compactInPlace(source, source + QStringLiteral("1"), error);
}

namespace {

// A size for a message, rounded towards the side that keeps the message
// true: room left down, room needed up. Below a megabyte in whole
// kilobytes, above in megabytes with one decimal (none when it is 0).
QString sizeText(qint64 bytes, bool roundUp)
{
    const auto divide = [roundUp](qint64 n, qint64 d) { return n / d + (roundUp && n % d != 0 ? 1 : 0); };
    const qint64 kb = 1024;
    const qint64 mb = kb * kb;
    if (bytes < mb && divide(bytes, kb) < kb)
        return QStringLiteral("%1 KB").arg(divide(bytes, kb));
    // Whole megabytes and tenths apart: ten times the size could overflow.
    qint64 whole = bytes / mb;
    qint64 tenths = divide(bytes % mb * 10, mb);
    if (tenths == 10) {
        ++whole;
        tenths = 0;
    }
    return tenths == 0 ? QStringLiteral("%1 MB").arg(whole) : QStringLiteral("%1.%2 MB").arg(whole).arg(tenths);
}

} // namespace

QString shortDiskText(qint64 available, qint64 needed)
{
    return QStringLiteral("พื้นที่ว่างบนดิสก์ไม่พอ (เหลือ %1 ต้องใช้ประมาณ %2)")
        .arg(sizeText(available, false), sizeText(needed, true));
}

QString whyNotWritten(const QString& folder, qint64 needed, const QString& error)
{
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < needed)
        return shortDiskText(disk.bytesAvailable(), needed);
    return error;
}

QStringList RemoveUnfinishedExportFiles(QList<StagedFileLog::KeptFile>* kept,
                                        QList<StagedFileLog::KeptFile>* setAside)
{
    QStringList stuck;
    const std::pair<QString, QStringList> runs[] = {
        {SystemConfigConnection, {QStringLiteral("Export"), QStringLiteral("ExportHistory")}},
        {SystemControlConnection, {QStringLiteral("ExportDenture"), QStringLiteral("ExportDentureHistory")}}};
    for (const auto& [connection, folders] : runs) {
        QStringList paths;
        for (const QString& folder : folders)
            paths << ProgramState::path(folder);
        try {
            const QSqlDatabase db = Db::connection(connection);
            // A record of an earlier build gains the names its runs set aside.
            if (Db::tableExists(db, QStringLiteral("ExportRunFile")))
                Db::tryExec(db, QStringLiteral("ALTER TABLE ExportRunFile ADD COLUMN KeptName TEXT COLLATE NOCASE"));
            stuck << StagedFileLog::finishOrRemoveUnfinished(db, paths, kept, setAside);
        } catch (const Db::Error&) {
            // Without its record no file of those folders may go; the next
            // run tries again.
        }
    }
    return stuck;
}

QString finishedRunsNote(const QList<StagedFileLog::KeptFile>& kept)
{
    return QStringLiteral("การส่งออกข้อมูลครั้งก่อนบันทึกเรียบร้อยแล้ว แต่โปรแกรมปิดลงก่อนตั้งชื่อแฟ้ม "
                          "โปรแกรมได้ตั้งชื่อแฟ้มที่ส่งออกให้เรียบร้อยแล้ว")
        + StagedFileLog::noteOfKeptFiles(kept);
}

QString unfinishedRunsNote(const QList<StagedFileLog::KeptFile>& setAside)
{
    return QStringLiteral("การส่งออกข้อมูลครั้งก่อนไม่สำเร็จ เนื่องจากโปรแกรมปิดลงก่อนบันทึกการส่งออก "
                          "ข้อมูลของการส่งออกครั้งนั้นยังไม่ได้บันทึกว่าส่งออกแล้ว กรุณาส่งออกข้อมูลอีกครั้ง")
        + StagedFileLog::noteOfKeptFiles(setAside);
}

QString unfinishedFilesWarning(const QStringList& stuck)
{
    return QStringLiteral("ข้อมูลที่ส่งออกหรือนำเข้าไว้บันทึกเรียบร้อยแล้ว แต่แฟ้มต่อไปนี้ยังใช้ชื่อของตนไม่ได้ "
                          "(ยังเป็นแฟ้มชั่วคราว .part)\r\n")
        + stuck.join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\nข้อมูลไม่สูญหาย เมื่อแก้ไขสาเหตุแล้ว (เช่น ย้ายแฟ้มอื่นที่ใช้ชื่อนั้นอยู่ออกไป) "
                         "โปรแกรมจะตั้งชื่อแฟ้มให้เองเมื่อเปิดโปรแกรมครั้งต่อไป");
}

QStringList Main(const FileFinisher& finishMore, const EarlierBuildWork& settleMore)
{
    ProgramState::setConnectionStrings();
    if (!TableExists(QStringLiteral("DentistDetail")))
        CreateDentistDetail();
    RequireWritableSystemConfig();
    UpgradeDatabase();
    // From here every failure is skipped and the start goes on.
    try {
        AddDefaultUnit();
    } catch (const Db::Error&) {
    }
    QStringList warnings;
    const QString database = Db::dataSource(SystemConfigConnection);
    const qint64 size = QFileInfo(database).size();
    QString why;
    if (BackupSystemConfig(&why).isEmpty() && !why.isEmpty())
        warnings << QStringLiteral("ไม่สามารถสำรองฐานข้อมูล SystemConfig ไว้ในโฟลเดอร์ Backup ได้ เนื่องจาก ")
                        + whyNotWritten(ProgramState::path(QStringLiteral("Backup")), size, why);
    why.clear();
    if (!CompactSystemConfig(&why))
        warnings << QStringLiteral("ไม่สามารถบีบอัดฐานข้อมูล SystemConfig ได้ เนื่องจาก ")
                        + whyNotWritten(QFileInfo(database).absolutePath(), size, why)
                        + QStringLiteral("\r\nโปรแกรมจะทำงานต่อด้วยฐานข้อมูลเดิมที่ยังไม่ได้บีบอัด ข้อมูลไม่สูญหาย");
    AddYearColumns();
    AddOfficeEditColumns();
    // After its columns are added, before the shipped schema would give the
    // earlier form the new form's index.
    RebuildKeptF2Lines();
    runIgnoringFailures(replacedIndexStatements());
    QList<StagedFileLog::KeptFile> kept;
    QList<StagedFileLog::KeptFile> setAside;
    QStringList stuck = RemoveUnfinishedExportFiles(&kept, &setAside);
    if (!kept.isEmpty())
        warnings << finishedRunsNote(kept);
    if (!setAside.isEmpty())
        warnings << unfinishedRunsNote(setAside);
    // After every upgrade, so that indexes on upgraded columns find them.
    ShippedSchema::createMissingInProgramDatabases();
    // Into the table the step above gives an earlier build's file, before
    // an unfinished import is finished.
    try {
        EarlierFittingLines::move(Db::connection(SystemControlConnection));
    } catch (const Db::Error&) {
    }
    // Its record is kept in a table the step above adds to an earlier
    // build's file; before an unfinished import is finished, which reads
    // the marks.
    TrimPaddedElderlyMarks();
    // Imports record their copies in a table the step above may add.
    if (finishMore)
        stuck << finishMore();
    if (!stuck.isEmpty())
        warnings << unfinishedFilesWarning(stuck);
    if (settleMore)
        warnings << settleMore();
    ProjectYear = QStringLiteral("2554");
    return warnings;
}

} // namespace Startup

namespace Startup {

bool MainOrExplain(const FileFinisher& finishMore, const EarlierBuildWork& settleMore)
{
    try {
        const QStringList warnings = Main(finishMore, settleMore);
        if (!warnings.isEmpty())
            Msg::box(warnings.join(QStringLiteral("\r\n\r\n")), Msg::OKOnly | Msg::Exclamation,
                     QStringLiteral("คำเตือน"));
        return true;
    } catch (const Db::Error& e) {
        // A file that opens but cannot be written is told as such; another
        // program's write and a full disk in the words every window uses.
        const QString told = e.readOnly()
            ? QString()
            : Db::faultInUserWords(e, QStringLiteral("โปรแกรมบันทึกข้อมูลลงฐานข้อมูลหลัก (SystemConfig) ไม่ได้"),
                                   QStringLiteral("โปรแกรมจะปิดตัวลง ข้อมูลไม่สูญหาย"),
                                   QStringLiteral("เปิดโปรแกรมอีกครั้ง"));
        Msg::box(e.readOnly()       ? e.message()
                     : !told.isEmpty() ? told
                                       : QStringLiteral("ไม่สามารถเปิดฐานข้อมูลหลักของโปรแกรม (SystemConfig) ได้ "
                                                        "โปรแกรมจะปิดตัวลง\r\n")
                             + e.message(),
                 Msg::OKOnly | Msg::Critical, QStringLiteral("คำเตือน"));
        return false;
    }
}

} // namespace Startup
