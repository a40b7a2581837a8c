// Times the start-up's upgrade, backup and compaction on a SystemConfig
// holding 100,000 pupils (one GeneralHistory and ToothExamination row each,
// three VivirozHistory and two Filling_History rows each).
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "shell/ShippedSchema.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void generate(const QSqlDatabase& db, int pupils)
{
    Db::Transaction tx(db);
    const QString series = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                               .arg(pupils);
    Db::exec(db, series + QStringLiteral(
        "INSERT INTO GeneralHistory (PID, RecordDate, PatientName, PatientAge, BirthDate, PatientGender, School, "
        "SchoolClass, ExamDate, [16], [26], [36], [46], Scaling, Filling, Extraction, UserName, Cup_Code, years) "
        "SELECT printf('1%012d', i), '2011-05-04', 'ด.ช.ทดสอบ ' || i, 7, '2004-01-01', 'M', 'โรงเรียนบ้านนา', '1', "
        "'2011-05-04', '1', '1', '2', '0', 0, 1, 0, 'admin', '10701', '2554' FROM n"));
    Db::exec(db, series + QStringLiteral(
        "INSERT INTO ToothExamination (PID, ExamDate, UserName, Cup_Code, RecordDate, [16], [26], [36], [46], "
        "[11], [21], [31], [41], SchoolClass, years) "
        "SELECT printf('1%012d', i), '2011-05-04', 'admin', '10701', '2011-05-04', '0', '1', '5', '0', "
        "'0', '0', '0', '0', '1', '2554' FROM n"));
    Db::exec(db, series + QStringLiteral(
        "INSERT INTO VivirozHistory (PatientPID, ArtID, ToothNumber, DentistName, PermitNo, ClinicName, ClinicCode, "
        "VivirozDate, VivirozHistory, UserName, Cup_Code, RecordDate, years) "
        "SELECT printf('1%012d', i), 'ท.1234', t.tooth, 'ทพ.ทดสอบ', 'ท.1234', 'คลินิก', 'C1', '2011-05-04', '1', "
        "'admin', '10701', '2011-05-04', '2554' FROM n, (SELECT '16' AS tooth UNION ALL SELECT '26' UNION ALL "
        "SELECT '36') t"));
    Db::exec(db, series + QStringLiteral(
        "INSERT INTO Filling_History (PID, Cup_Code, SchoolClass, Operate_Date, ToothNumber_Filling, Years) "
        "SELECT printf('1%012d', i), '10701', '1', '2011-05-04', t.tooth, '2554' FROM n, "
        "(SELECT '46' AS tooth UNION ALL SELECT '36') t"));
    tx.commit();
}

template <typename F>
double timed(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pupils = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemConfig"), dir.filePath(QStringLiteral("SystemConfig")));
    QDir(dir.path()).mkdir(QStringLiteral("Backup"));
    ProgramState::setProgramFolder(dir.path());
    ProgramState::setConnectionStrings();

    const double gen = timed([&] { generate(Db::connection(SystemConfigConnection), pupils); });
    Db::closeAll();
    const qint64 size = QFileInfo(dir.filePath(QStringLiteral("SystemConfig"))).size();

    const double upgrade = timed([] {
        if (!Startup::TableExists(QStringLiteral("DentistDetail")))
            Startup::CreateDentistDetail();
        Startup::UpgradeDatabase();
        Startup::AddDefaultUnit();
        Startup::AddYearColumns();
    });
    const double backup = timed([] { Startup::BackupSystemConfig(); });
    const double compact = timed([] { Startup::CompactSystemConfig(); });
    const double schema = timed([] { ShippedSchema::createMissingInProgramDatabases(); });
    Db::closeAll();
    const double whole = timed([] { Startup::Main(); });

    std::printf("pupils %d, SystemConfig %.1f MB (generated in %.0f ms)\n", pupils, size / 1048576.0, gen);
    std::printf("upgrade statements + default unit + year columns: %8.1f ms\n", upgrade);
    std::printf("backup copy:                                     %8.1f ms\n", backup);
    std::printf("compaction (VACUUM INTO, check, atomic replace): %8.1f ms\n", compact);
    std::printf("shipped schemas, nothing missing:                %8.1f ms\n", schema);
    std::printf("whole start-up (Main):                           %8.1f ms\n", whole);
    return 0;
}
