// A school-programme export run in a process of its own, for the tests that
// kill a run part-way (as a power cut or the end of the program would).
// Usage: export_run_child <program folder> <how>
//   wait-in-d3    reports "WAITING" in the middle of the D3 file and waits
//                 there until it is killed;
//   before-commit kills itself once every file is complete under its
//                 temporary name, right before the marks are committed;
//   before-rename-N kills itself after the commit, when N copies of the
//                 files have their final names;
//   run           runs to the end unless killed first.
// Every progress text goes to the standard output, one a line.
#include "exchange/SchoolExport.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray how = argv[2];
    ProgramState::setProgramFolder(folder);
    ProgramState::setConnectionStrings();
    AppFolder = folder + QLatin1Char('/');
    ProjectYear = QStringLiteral("2554");
    // The tests' own moment: the files carry the names the tests expect.
    Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(9, 5, 30)));

    exchange::SchoolExportOptions options;
    options.period = QStringLiteral("1");
    options.exportDate = Clock::today();
    options.programmeYear = ProjectYear;
    bool waited = false;
    options.progress = [&](const QString& text) {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
        if (how == "wait-in-d3" && !waited && text.startsWith(QStringLiteral("ข้อมูล Viviroz "))) {
            waited = true;
            std::printf("WAITING\n");
            std::fflush(stdout);
            std::getchar(); // until killed
        }
    };
    auto stop = [] {
        std::printf("STOPPED\n");
        std::fflush(stdout);
        std::raise(SIGKILL);
    };
    if (how == "before-commit")
        options.runHooks.beforeCommit = stop;
    if (how.startsWith("before-rename-")) {
        const int at = how.mid(int(std::strlen("before-rename-"))).toInt();
        options.runHooks.beforeRename = [stop, at](int named) {
            if (named == at)
                stop();
        };
    }
    try {
        exchange::SchoolExport exporter(Db::connection(SystemConfigConnection), exchange::SchoolExport::exportFolder(),
                                        exchange::SchoolExport::historyFolder());
        exporter.run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("DONE\n");
    return 0;
}
