// The start's move of an earlier build's kept F2 lines in a process of its
// own, for the test that kills it part-way (as a power cut would).
// Usage: earlier_lines_move_child <program folder> <n>
//   n > 0: kills itself as the n-th statement on SystemControl begins;
//   0: runs to the end and prints "STATEMENTS <count>".
#include "platform/Database.h"
#include "platform/SqliteNative.h"
#include "shell/EarlierFittingLines.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

long long g_statements = 0;
long long g_killAt = 0;

int countStatement(unsigned, void*, void*, void*)
{
    if (++g_statements == g_killAt)
        std::raise(SIGKILL);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    ProgramState::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    ProgramState::setConnectionStrings();
    g_killAt = std::atoll(argv[2]);
    try {
        const QSqlDatabase control = Db::connection(SystemControlConnection);
        sqlite3_trace_v2(Db::nativeHandle(control), SQLITE_TRACE_STMT, &countStatement, nullptr);
        const bool moved = EarlierFittingLines::move(control);
        std::printf("%s STATEMENTS %lld\n", moved ? "MOVED" : "NOTHING", g_statements);
    } catch (const Db::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
