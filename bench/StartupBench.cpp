// Times the start-up's upgrade, backup and compaction on a SystemConfig
// holding 100,000 pupils (one GeneralHistory and ToothExamination row each,
// three VivirozHistory and two Filling_History rows each).
#include "support/PupilGenerator.h"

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

    PupilSet set;
    set.pupils = pupils;
    set.fillings = true;
    const double gen = timed([&] { generatePupils(Db::connection(SystemConfigConnection), set); });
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
