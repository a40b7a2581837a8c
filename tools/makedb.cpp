// Build tool: makes a shipped database file from its .sql script.
#include "platform/Database.h"
#include "platform/SqlScript.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// Exits with 0 on success, 1 when reading the script or building the database fails, and 2 on a
// wrong argument count.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: makedb <script.sql> <database>\n");
        return 2;
    }
    QFile script(QString::fromLocal8Bit(argv[1]));
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString target = QString::fromLocal8Bit(argv[2]);
    // Clears away an earlier database before building. The script is opened first, so an
    // unreadable one leaves the old file in place.
    QFile::remove(target);
    try {
        SqlScript::createDatabase(target, QString::fromUtf8(script.readAll()));
    } catch (const Db::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
