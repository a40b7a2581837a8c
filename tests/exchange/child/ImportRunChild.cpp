// An import of one unit file in a process of its own, for the tests that
// kill an import part-way (as a power cut or the end of the program would).
// Usage: import_run_child <program folder> <file in Import> <how>
//   before-commit  kills itself once the archive copy is made, before the
//                  rows, the log row and the copy's record are committed;
//   after-commit   kills itself right after the commit, before the copy
//                  takes its final name;
//   run            runs to the end.
#include "exchange/ImportReaders.h"
#include "exchange/UnitFileImport.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

#include <csignal>
#include <cstdio>

namespace {

void killHere(const char* word)
{
    std::printf("%s\n", word);
    std::fflush(stdout);
    std::raise(SIGKILL);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QByteArray how = argv[3];
    ProgramState::setProgramFolder(folder);
    ProgramState::setConnectionStrings();

    const std::unique_ptr<exchange::ImportReader> reader = exchange::readerForFileName(name);
    if (!reader)
        return 2;
    try {
        exchange::UnitFileImport import(*reader, Db::connection(SystemConfigConnection),
                                        Db::connection(SystemControlConnection));
        if (how == "before-commit")
            import.setBeforeCommit([] { killHere("COPIED"); });
        if (how == "after-commit")
            import.setAfterCommit([] { killHere("COMMITTED"); });
        exchange::ImportRequest request;
        request.path = QDir(folder).filePath(QStringLiteral("Import/") + name);
        request.fileName = name;
        request.programFolder = folder;
        request.programmeYear = QStringLiteral("2554");
        request.today = QDate(2011, 5, 10);
        import.run(request);
    } catch (const exchange::ImportError& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    std::printf("DONE\n");
    return 0;
}
