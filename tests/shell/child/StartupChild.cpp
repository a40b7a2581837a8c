// The program's start before any window, in a process of its own, for the
// tests of one running copy per program folder.
// Usage: startup_child <program folder> [hold]
// Every message box goes to the standard output as "BOX|flags|title|prompt"
// (answered OK); then "STARTED" or "ENDED". With "hold" a started copy keeps
// its lock until its standard input closes or it is killed.
// The exit code is the program's: 0 started, 1 ended.
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"
#include "shell/StartupLock.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    ProgramState::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    Msg::setResponder([](const Msg::Call& call) {
        std::printf("BOX|%d|%s|%s\n", call.flags, call.title.toUtf8().constData(), call.prompt.toUtf8().constData());
        std::fflush(stdout);
        return int(Msg::OK);
    });
    Startup::ProgramFolderLock lock(ProgramState::programFolder());
    const bool started = Startup::StartOrExplain(lock);
    std::printf(started ? "STARTED\n" : "ENDED\n");
    std::fflush(stdout);
    if (started && argc > 2 && std::strcmp(argv[2], "hold") == 0)
        while (std::getchar() != EOF) {
        }
    return started ? 0 : 1;
}
