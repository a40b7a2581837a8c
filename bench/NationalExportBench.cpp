// The provincial office's send to the national level on a province's year:
// 100,000 pupils across 20 units (100,000 general histories and tooth
// examinations, 300,000 sealed teeth, about 500,000 lines). Timed: the
// pending dialog's counts per unit and the window's pending list (the
// list's keys and its first screen of rows), each the median of 11 runs;
// the two windows opened and shown as the user meets them (median of 5);
// then the whole send, best of the runs, with its time per line.
// Usage: NationalExportBench [pupils] [runs]   (default 100000 pupils, 3
// runs). The peak memory (maximum resident set) is printed after seeding
// and after the sends: run it with several sizes to see it flat.
#include "support/ProcessMeter.h"
#include "support/PupilGenerator.h"

#include "exchange/NationalExport.h"
#include "exchange/NationalExportList.h"
#include "exchange/SchoolExport.h"
#include "exchange/frmMainCupExport.h"
#include "exchange/frmShowAllExport.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "shell/ReviewGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // The windows are shown off screen where no platform is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PupilSet set;
    set.pupils = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    set.units = 20;
    set.schools = 200;
    set.days = 60;
    const int runs = std::max(1, argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3);

    QTemporaryDir dir;
    const QString folder = dir.path();
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemConfig"), QDir(folder).filePath(QStringLiteral("SystemConfig")));
    QDir(folder).mkpath(QStringLiteral("Export"));
    QDir(folder).mkpath(QStringLiteral("ExportHistory"));
    ProgramState::setProgramFolder(folder);
    ProgramState::setConnectionStrings();
    AppFolder = folder + QLatin1Char('/');
    ProjectYear = set.years;
    CupCode = QStringLiteral("9900X");
    QDateTime moment(QDate(2011, 5, 4), QTime(14, 7));
    Clock::setFixed(moment);

    try {
        const QSqlDatabase db = Db::connection(SystemConfigConnection);
        QElapsedTimer timer;
        timer.start();
        Db::exec(db, QStringLiteral("DELETE FROM InitialSetup"));
        Db::exec(db, QStringLiteral("INSERT INTO InitialSetup (Province_Code, Cup_Code, Cup_Name, ComputerNumber, "
                                    "Province_Name, UserName) VALUES ('9900', '9900X', 'สำนักงานสาธารณสุขจังหวัดทดสอบ', "
                                    "'1', 'จังหวัดทดสอบ', 'ผู้รับผิดชอบ')"));
        generatePupils(db, set);
        std::printf("pupils %d in %d units: seeding %lld ms, peak memory %ld kB\n", set.pupils, set.units,
                    static_cast<long long>(timer.elapsed()), peakKb());

        qint64 units = 0;
        const double counts = medianMs(11, [&] { units = exchange::cupPendingCounts(db).size(); });
        std::printf("pending dialog's counts: %.1f ms (%lld units)\n", counts, static_cast<long long>(units));

        qint64 listed = 0;
        const double list = medianMs(11, [&] {
            ReviewGridModel model;
            model.setColumns(exchange::pendingPupilColumns());
            model.setKeys(SystemConfigConnection,
                          exchange::pendingPupils(SystemConfigConnection, ProjectYear, std::nullopt));
            for (int r = 1; r <= 40 && r < model.rowCount(); ++r)
                for (int c = 1; c < model.columnCount(); ++c)
                    model.text(r, c);
            listed = model.rowCount();
        });
        std::printf("window's pending list: %.1f ms (%lld pupils)\n", list, static_cast<long long>(listed));

        // The two windows as the user meets them: the dialog with its
        // counts, then the send window with its list, shown and painted.
        int gridRows = 0;
        const double windows = medianMs(5, [&] {
            {
                frmShowAllExport dialog;
                dialog.show();
                QCoreApplication::processEvents();
            }
            frmMainCupExport window;
            window.show();
            QCoreApplication::processEvents();
            gridRows = window.findChild<ReviewGrid*>(QStringLiteral("MSFlexGridAll"))->Rows();
        });
        std::printf("pending dialog and send window opened and shown: %.1f ms (%d grid rows)\n", windows, gridRows);

        double best = -1;
        long peakAfterSends = 0;
        for (int run = 1; run <= runs; ++run) {
            exchange::NationalExportOptions options;
            options.period = QStringLiteral("1");
            options.exportDate = Clock::today();
            options.programmeYear = ProjectYear;
            options.cupCode = CupCode;
            qint64 progressCalls = 0;
            options.progress = [&](const QString&) { ++progressCalls; };

            timer.restart();
            exchange::NationalExport exporter(db, exchange::SchoolExport::exportFolder(),
                                              exchange::SchoolExport::historyFolder());
            const exchange::NationalExportResult result = exporter.run(options);
            const double ms = timer.nsecsElapsed() / 1e6;
            peakAfterSends = peakKb();

            // Counted a piece at a time, so as not to add to the peak.
            qint64 lines = 0;
            qint64 bytes = 0;
            for (const QString& name : result.fileNames) {
                QFile f(QDir(exchange::SchoolExport::exportFolder()).filePath(name));
                if (name.isEmpty() || !f.open(QIODevice::ReadOnly))
                    continue;
                while (!f.atEnd()) {
                    const QByteArray piece = f.read(1 << 20);
                    lines += piece.count('\n');
                    bytes += piece.size();
                }
            }
            std::printf("run %d: send %.0f ms, %lld lines, %lld bytes, %.2f us per line, %lld progress updates\n",
                        run, ms, static_cast<long long>(lines), static_cast<long long>(bytes),
                        lines ? 1000.0 * ms / double(lines) : 0.0, static_cast<long long>(progressCalls));
            const auto unsent = Db::scalar(
                db, QStringLiteral("SELECT (SELECT count(*) FROM GeneralHistory WHERE FlagEdit IS NULL) + "
                                   "(SELECT count(*) FROM ToothExamination WHERE FlagEdit IS NULL) + "
                                   "(SELECT count(*) FROM VivirozHistory WHERE FlagEdit IS NULL)"));
            if (!unsent || unsent->toLongLong() != 0)
                std::printf("  rows left unsent: %lld\n", unsent ? unsent->toLongLong() : -1LL);
            best = best < 0 ? ms : std::min(best, ms);

            // Back to "nothing sent", outside the timing; the next send a
            // minute later.
            Db::Transaction tx(db);
            for (const char* table : {"GeneralHistory", "ToothExamination", "VivirozHistory"})
                Db::exec(db, QStringLiteral("UPDATE %1 SET FlagEdit = NULL, EditDate = NULL").arg(QLatin1String(table)));
            tx.commit();
            moment = moment.addSecs(60);
            Clock::setFixed(moment);
        }
        std::printf("best of %d: send %.0f ms; peak memory %ld kB\n", runs, best, peakAfterSends);
    } catch (const Db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const exchange::ExportError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    Db::closeAll();
    return 0;
}
