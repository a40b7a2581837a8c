// The heaviest report of a province's year: the city's per-person report
// for one period stamped on 100,000 pupils' 300,000 sealings, read from the
// database, laid out and saved as PDF. Prints the time of each step and the
// peak memory of the process.
// Usage: CityReportBench [pupils]   (default 100000)
#include "support/PupilGenerator.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/report/ReportRenderer.h"
#include "review/CityReports.h"
#include "shell/ProgramState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PupilSet set;
    set.units = 20;
    set.schools = 40;
    set.days = 30;
    if (argc > 1)
        set.pupils = QString::fromLocal8Bit(argv[1]).toInt();

    QTemporaryDir dir;
    QFile::copy(QDir(QStringLiteral(SEALANT_SHIPPED_DIR)).filePath(QStringLiteral("SystemConfig")),
                QDir(dir.path()).filePath(QStringLiteral("SystemConfig")));
    const QString rpt = review::CityReports::detailFile();
    QFile::copy(QStringLiteral(SEALANT_SOURCE_DIR "/reports/") + rpt, QDir(dir.path()).filePath(rpt));
    ProgramState::setProgramFolder(dir.path());
    ProgramState::setConnectionStrings();

    try {
        const QSqlDatabase db = Db::connection(SystemConfigConnection);
        QElapsedTimer timer;
        timer.start();
        generatePupils(db, set);
        const int stamped = review::CityReports::close(db, QStringLiteral("3"), Clock::now());
        std::printf("%d pupils, %d sealings stamped: seeding %lld ms, peak %ld kB\n", set.pupils, stamped,
                    static_cast<long long>(timer.elapsed()), peakKb());

        timer.restart();
        const review::ReportPrint print =
            review::CityReports::print(rpt, QStringLiteral("3"), QStringLiteral("มิถุนายน"), QStringLiteral("2554"));
        if (!print.report) {
            std::fprintf(stderr, "%s\n", qPrintable(print.refusal));
            return 1;
        }
        std::printf("read %d children: %lld ms, peak %ld kB\n", print.report->rowCount(),
                    static_cast<long long>(timer.elapsed()), peakKb());
        timer.restart();
        const QString pdf = QDir(dir.path()).filePath(QStringLiteral("detail.pdf"));
        QString error;
        if (!Rpt::Renderer::writePdf(*print.report, pdf, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("laid out and saved as PDF (%lld kB): %lld ms, peak %ld kB\n", QFileInfo(pdf).size() / 1024,
                    static_cast<long long>(timer.elapsed()), peakKb());
    } catch (const Db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    Db::closeAll();
    return 0;
}
