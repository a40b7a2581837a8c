// The payment window's heavy runs on a province's year: 100,000 pupils
// (one general history and one examination each) and 300,000 sealings in
// 20 units, all 20 listed in GisSummary. Times the map-table run, the
// closing of every open row and the national results, with the peak memory
// of the process after each.
// Usage: PaymentBench [pupils] [gis|close|national]   (default: all three)
// Naming one run measures its peak memory alone (seeding included).
#include "support/ProcessMeter.h"
#include "support/PupilGenerator.h"
#include "platform/Database.h"
#include "review/GisIndicators.h"
#include "review/NationalResults.h"
#include "review/ReportingPeriod.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

void measure(const char* what, const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    std::printf("%-16s %7lld ms   peak %ld kB\n", what, static_cast<long long>(timer.elapsed()), peakKb());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PupilSet set;
    set.units = 20;
    set.schools = 40;
    set.days = 300;
    QString only;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.front().isDigit())
            set.pupils = arg.toInt();
        else
            only = arg;
    }

    QTemporaryDir dir;
    QFile::copy(QDir(QStringLiteral(SEALANT_SHIPPED_DIR)).filePath(QStringLiteral("SystemConfig")),
                QDir(dir.path()).filePath(QStringLiteral("SystemConfig")));
    ProgramState::setProgramFolder(dir.path());
    ProgramState::setConnectionStrings();

    try {
        const QSqlDatabase db = Db::connection(SystemConfigConnection);
        QElapsedTimer timer;
        timer.start();
        generatePupils(db, set);
        Db::exec(db, QStringLiteral("DELETE FROM GisSummary"));
        for (int u = 0; u < set.units; ++u) {
            Db::exec(db, QStringLiteral("INSERT INTO GisSummary (Cup_Code) VALUES (?)"), {benchUnitCode(set, u)});
            Db::exec(db, QStringLiteral("INSERT INTO SumCaseOfViviroz (Cup_Code, Total) VALUES (?, ?)"),
                     {benchUnitCode(set, u), 1500});
        }
        Db::exec(db, QStringLiteral("INSERT INTO TargetByDetail (Province, SumExam, P1, VivirozTarget) "
                                    "VALUES ('จังหวัดทดสอบ', 70000, 33000, 300000)"));
        std::printf("%d pupils, %d sealings, %d units: seeding %lld ms, peak %ld kB\n", set.pupils, set.pupils * 3,
                    set.units, static_cast<long long>(timer.elapsed()), peakKb());

        if (only.isEmpty() || only == QLatin1String("gis"))
            measure("map table", [&] { review::GisIndicators::run(db, 6, QStringLiteral("2554")); });
        if (only.isEmpty() || only == QLatin1String("close"))
            measure("closing", [&] {
                review::ReportingPeriod::close(db, QStringLiteral("มิถุนายน"), QStringLiteral("2554"), QDate(2011, 6, 30));
            });
        if (only.isEmpty() || only == QLatin1String("national"))
            measure("national results", [&] { review::NationalResults::run(db); });
    } catch (const Db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    Db::closeAll();
    return 0;
}
