// The heaviest report of a province's year: the city's per-person report
// for one period stamped on 100,000 pupils' 300,000 sealings, read from the
// database, shown in the preview (press to first page on the screen) and
// saved as PDF. Prints the time of each step, the peak memory of the process
// and what each step adds to it.
// Usage: CityReportBench [pupils]   (default 100000)
#include "support/ProcessMeter.h"
#include "support/PupilGenerator.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/report/ReportRenderer.h"
#include "review/CityReports.h"
#include "shell/ProgramState.h"
#include "shell/frmReportS.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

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

        long base = resetPeakKb();
        timer.restart();
        const review::ReportPrint print =
            review::CityReports::print(rpt, QStringLiteral("3"), QStringLiteral("มิถุนายน"), QStringLiteral("2554"));
        if (!print.report) {
            std::fprintf(stderr, "%s\n", qPrintable(print.refusal));
            return 1;
        }
        std::printf("read %d children: %lld ms, +%.1f MB, peak %ld kB\n", print.report->rowCount(),
                    static_cast<long long>(timer.elapsed()), (peakKb() - base) / 1024.0, peakKb());
        // The preview as the window shows it: no zoom of its own, first page
        // drawn on the screen.
        base = resetPeakKb();
        timer.restart();
        double cpu = cpuMs();
        double firstPage = 0;
        int pages = 0;
        frmReportS::setShowHook([&](frmReportS& preview) {
            pages = preview.pageCount();
            preview.resize(900, 700);
            preview.show();
            preview.CRViewer91()->viewport()->grab();
            firstPage = timer.nsecsElapsed() / 1e6;
            cpu = cpuMs() - cpu;
        });
        frmReportS::preview(print.report, QStringLiteral("รายงาน"), nullptr, std::nullopt);
        frmReportS::setShowHook({});
        std::printf("preview of %d pages: first page shown %.1f ms (cpu %.1f), +%.1f MB\n", pages, firstPage, cpu,
                    (peakKb() - base) / 1024.0);

        base = resetPeakKb();
        timer.restart();
        cpu = cpuMs();
        const QString pdf = QDir(dir.path()).filePath(QStringLiteral("detail.pdf"));
        QString error;
        if (!Rpt::Renderer::writePdf(*print.report, pdf, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("laid out and saved as PDF (%lld kB): %lld ms (cpu %.1f), +%.1f MB, peak %ld kB\n",
                    QFileInfo(pdf).size() / 1024, static_cast<long long>(timer.elapsed()), cpuMs() - cpu,
                    (peakKb() - base) / 1024.0, peakKb());
    } catch (const Db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    Db::closeAll();
    return 0;
}
