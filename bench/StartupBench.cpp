// Times the start-up on a SystemConfig holding a province's year (one
// GeneralHistory and ToothExamination row per pupil, three VivirozHistory
// and two Filling_History rows each) against an anchor run in the same
// minute on the same file: VACUUM INTO a new file in the same folder and
// PRAGMA quick_check of that file, which is the least a safe compaction
// does. The start adds the upgrade statements, the backup copy, the row
// counts of both files and the rename. Each start also gives the peak
// resident size of the process while it runs (what a task manager shows),
// and the figures' growth from the first size to four times it. Before the
// whole starts, the first start after an upgrade is measured on its own:
// two indexes a later build added, built over a file that lacks them.
// Usage: StartupBench [pupils] [once]   (default 100000, then 400000)
#include "support/GrowthFigures.h"
#include "support/ProcessMeter.h"
#include "support/PupilGenerator.h"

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

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void emptyBackups(const QString& folder)
{
    QDir backup(QDir(folder).filePath(QStringLiteral("Backup")));
    for (const QString& f : backup.entryList(QDir::Files))
        backup.remove(f);
}

// What a safe compaction needs at least: the copy and its check.
double anchor(const QString& folder)
{
    const QString copy = QDir(folder).filePath(QStringLiteral("anchor"));
    QFile::remove(copy);
    const QString source = Db::dataSource(SystemConfigConnection);
    const double ms = timed([&] {
        Db::exec(Db::connection(source), QStringLiteral("VACUUM INTO ?"), {copy});
        const auto check = Db::scalar(Db::connection(copy), QStringLiteral("PRAGMA quick_check"));
        if (!check || check->toString() != QLatin1String("ok"))
            std::printf("anchor copy not sound\n");
    });
    Db::closeAll();
    QFile::remove(copy);
    return ms;
}

void run(int pupils)
{
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemConfig"), dir.filePath(QStringLiteral("SystemConfig")));
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemControl"), dir.filePath(QStringLiteral("SystemControl")));
    QDir(dir.path()).mkdir(QStringLiteral("Backup"));
    ProgramState::setProgramFolder(dir.path());
    ProgramState::setConnectionStrings();

    PupilSet set;
    set.pupils = pupils;
    set.fillings = true;
    const double gen = timed([&] { generatePupils(Db::connection(SystemConfigConnection), set); });
    Db::closeAll();
    // The generator's memory goes back to the system, so that the process
    // starts from about what the program has before its start-up.
    malloc_trim(0);
    const qint64 size = QFileInfo(dir.filePath(QStringLiteral("SystemConfig"))).size();
    std::printf("pupils %d, SystemConfig %.1f MB (generated in %.0f ms)\n", pupils, size / 1048576.0, gen);

    // The steps once, each on its own.
    const long before = statusKb("VmRSS:");
    const double upgrade = timed([] {
        if (!Startup::TableExists(QStringLiteral("DentistDetail")))
            Startup::CreateDentistDetail();
        Startup::UpgradeDatabase();
        Startup::AddDefaultUnit();
        Startup::AddYearColumns();
    });
    const double backup = timed([] { Startup::BackupSystemConfig(); });
    resetPeakKb();
    const double compact = timed([] { Startup::CompactSystemConfig(); });
    const long compactPeak = peakKb();
    const double schema = timed([] { ShippedSchema::createMissingInProgramDatabases(); });
    Db::closeAll();
    // The first start after an upgrade: the file lacks the indexes a later
    // build added, which the start builds over whole tables.
    for (const char* index : {"GeneralHistory_years_Unit_Live", "VivirozHistory_Unit_Dated_Live"})
        Db::exec(Db::connection(SystemConfigConnection), QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
    Db::closeAll();
    malloc_trim(0);
    const long beforeIndexes = resetPeakKb();
    const double indexes = timed([] { ShippedSchema::createMissingInProgramDatabases(); });
    const long indexesPeak = peakKb();
    Db::closeAll();
    emptyBackups(dir.path());
    std::printf("  upgrade statements + default unit + year columns: %8.1f ms\n", upgrade);
    std::printf("  backup copy:                                     %8.1f ms\n", backup);
    std::printf("  compaction (VACUUM INTO, checks, rename):        %8.1f ms\n", compact);
    std::printf("  shipped schemas, nothing missing:                %8.1f ms\n", schema);
    std::printf("  shipped schemas, two indexes missing (built):    %8.1f ms; resident %.1f MB before, peak %.1f MB\n",
                indexes, beforeIndexes / 1024.0, indexesPeak / 1024.0);
    std::printf("  resident before the start %.1f MB; peak during the compaction %.1f MB\n", before / 1024.0,
                compactPeak / 1024.0);
    GrowthFigures::note("compaction", compact);
    GrowthFigures::note("two missing indexes built", indexes);
    GrowthFigures::note("peak resident while they are built", indexesPeak / 1024.0, "MB");

    // The whole start and the anchor in turn, so that both see the same
    // disk and cache.
    std::vector<double> ratios, starts, anchors, peaks, added;
    for (int round = 0; round < 3; ++round) {
        const double a = anchor(dir.path());
        // The anchor's freed heap goes back too: the peak is the start's.
        malloc_trim(0);
        const long atStart = resetPeakKb();
        const double s = timed([] { Startup::Main(); });
        peaks.push_back(peakKb() / 1024.0);
        added.push_back((peakKb() - atStart) / 1024.0);
        Db::closeAll();
        emptyBackups(dir.path());
        anchors.push_back(a);
        starts.push_back(s);
        ratios.push_back(s / a);
        std::printf("  round %d: whole start-up (Main) %8.1f ms (peak resident %.1f MB), VACUUM INTO + quick_check "
                    "%8.1f ms, ratio %.2f\n",
                    round + 1, s, peaks.back(), a, s / a);
    }
    std::printf("  median: start-up %.1f ms, anchor %.1f ms, ratio %.2f; peak resident during the start %.1f MB "
                "(goal: at most 150 MB), %.1f MB above the resident size before it\n",
                median(starts), median(anchors), median(ratios), median(peaks), median(added));
    GrowthFigures::note("whole start-up (median)", median(starts));
    GrowthFigures::note("anchor (median)", median(anchors));
    // Not a time: megabytes, shown in the same table.
    GrowthFigures::note("peak resident during the start (median)", median(peaks), "MB");
    GrowthFigures::note("added to the resident size by the start (median)", median(added), "MB");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    int pupils = 100000;
    bool once = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "once")
            once = true;
        else
            pupils = QString::fromLocal8Bit(argv[i]).toInt();
    }
    GrowthFigures::runAtOneAndFour([&](int factor) { run(pupils * factor); }, once, "pupils");
    return 0;
}
