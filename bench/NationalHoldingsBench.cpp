// An office's folder of many fittings, nearly all passed on to the nation:
// its national F2 and a later start, each in a process of its own so that
// /usr/bin/time -v and callgrind measure the step alone. The same source
// builds in an earlier tree (bench/compare-releases.sh prepare, then this
// file copied in), so that both builds run the same steps on the same
// folder.
// Usage:
//   NationalHoldingsBench make <folder> [fittings]  (default 200000): the
//       program folder, 1% of the fittings waiting to be passed on and
//       1 in 1,000 withdrawn while the nation holds it
//   NationalHoldingsBench send <folder>   the office's national F2
//   NationalHoldingsBench start <folder>  the start the program makes
// Make the folder with the earlier build, copy it for each build, start
// each once (the later build's first start does its one-time work), then
// measure.
#include "support/ProcessMeter.h"
#include "exchange/ElderlyExport.h"
#include "exchange/NationalF2History.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

const QString kRows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) ");

void useFolder(const QString& folder)
{
    ProgramState::setProgramFolder(folder);
    ProgramState::setConnectionStrings();
}

int make(const QString& folder, int fittings)
{
    const QDir dir(folder);
    dir.mkpath(QStringLiteral("."));
    for (const char* db : {"SystemConfig", "SystemControl"})
        QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/") + QLatin1String(db), dir.filePath(QLatin1String(db)));
    for (const char* sub : {"Backup", "Export", "ExportHistory", "ExportDenture", "ExportDentureHistory",
                            "ImportHistory", "ImportDentureHistory", "Import"})
        dir.mkpath(QLatin1String(sub));
    useFolder(folder);
    const QSqlDatabase config = Db::connection(SystemConfigConnection);
    const QSqlDatabase control = Db::connection(SystemControlConnection);
    Db::exec(config, QStringLiteral("DELETE FROM InitialSetup"));
    Db::exec(config, QStringLiteral("INSERT INTO InitialSetup (Province_Code, Cup_Code, Cup_Name, ComputerNumber, "
                                    "Province_Name, UserName) VALUES ('8000', '8000X', "
                                    "'สำนักงานสาธารณสุขจังหวัดนครศรีธรรมราช', '1', 'นครศรีธรรมราช', 'ผู้รับผิดชอบ')"));
    Db::Transaction tx(control);
    Db::exec(control,
             kRows
                 + QStringLiteral(
                     "INSERT INTO GeneralHistoryInsert (PID, Name, Sex, Age, ExamDate, [Insert], Disease, AddressNo, Moo, "
                     "Soi, Road, Amphur, Tambon, Province, PostCode, DentistName, DentistCode, DentureStatusUpper, "
                     "DentureStatusLower, DentureDuration, DentureNeedUpper, DentureNeedLower, Scaling, Filling, "
                     "Extraction, OralSurgery, DentureType, Advise, Budget, ImpressionDate, InsertDate, "
                     "DentistInsertCode, DentistInsertName, Cup_CodeInsert, ClinicNameInsert, RecordDate, RefundType, "
                     "ExportFlag, ExportDate, FlagDelete, FlagEdit, EditDate, YEARS, ImportVersion, NationalHeld) "
                     "SELECT 3000000000000 + i, 'นายสมชาย ใจดีมาก ' || i, '1', "
                     "60 + i % 30, '2011-05-03', NULL, 'เบาหวาน ความดันโลหิตสูง', "
                     "i % 200 || '/' || i % 7, i % 12, 'ซอยสุขใจ', 'ถนนราชดำเนินกลาง', 'เมืองนครศรีธรรมราช', 'ท่างิ้ว', "
                     "'นครศรีธรรมราช', '80000', 'ทพ. หนึ่ง ใจดี', 'ท.1111', '0', '3', '5', '0', '3', '1', '2', '1', '0', "
                     "'03', '1', 'UC', '2011-05-05', '2011-05-20', 'ท.2222', 'ทพ. สอง ใจดี', 10700 + i % 20, "
                     "'โรงพยาบาลบ้านนาเดิม', '2011-05-20 09:30:00', '02', 1, '2011-05-21', "
                     "CASE WHEN i % 1000 = 7 THEN '0' ELSE '1' END, CASE WHEN i % 100 = 3 THEN NULL "
                     "WHEN i % 1000 = 7 THEN '0' ELSE '1' END, CASE WHEN i % 100 = 3 THEN NULL ELSE '2011-05-25' END, "
                     "'2554', '20110521-0000-0-abcd', CASE WHEN i % 100 = 3 THEN NULL ELSE '1' END FROM n"),
             {fittings});
    tx.commit();
    std::printf("%d fittings in %s\n", fittings, qPrintable(folder));
    return 0;
}

int send(const QString& folder)
{
    useFolder(folder);
    Clock::setFixed(QDateTime(QDate(2011, 6, 1), QTime(10, 0)));
    exchange::ElderlyExport exporter(Db::connection(SystemConfigConnection), Db::connection(SystemControlConnection),
                                     exchange::ElderlyExport::exportFolder(), exchange::ElderlyExport::historyFolder());
    exchange::ElderlyExportOptions options;
    options.period = QStringLiteral("3");
    options.exportDate = Clock::today();
    countFromHere();
    const double cpu = cpuMs();
    const qint64 count = exporter.runOfficeF2(options, QStringLiteral("8000X")).count;
    const double took = cpuMs() - cpu;
    countedAs("national F2");
    std::printf("national F2: %lld lines, %.0f ms processor\n", static_cast<long long>(count), took);
    return 0;
}

int start(const QString& folder)
{
    ProgramState::setProgramFolder(folder);
    Clock::setFixed(QDateTime(QDate(2011, 6, 2), QTime(10, 0)));
    countFromHere();
    const double cpu = cpuMs();
    Startup::FileFinisher finish = [] {
        exchange::finishImportArchives(ProgramState::programFolder(), Db::connection(SystemConfigConnection));
#if !__has_include("exchange/NationalF2Files.h")
        // The earlier build settled from its finishing step.
        exchange::settleNationalHoldings(Db::connection(SystemControlConnection),
                                         exchange::ElderlyExport::historyFolder());
#endif
        return QStringList();
    };
#if __has_include("exchange/NationalF2Files.h")
    const QStringList told = Startup::Main(finish, exchange::settleNationalHoldingsAtStart);
#else
    const QStringList told = Startup::Main(finish);
#endif
    const double took = cpuMs() - cpu;
    countedAs("start");
    std::printf("start: %.0f ms processor, %lld notices, peak %ld kB\n", took, static_cast<long long>(told.size()),
                peakKb());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: NationalHoldingsBench make|send|start <folder> [fittings]\n");
        return 2;
    }
    const QString folder = QDir(args.at(2)).absolutePath();
    if (args.at(1) == QLatin1String("make"))
        return make(folder, args.size() > 3 ? args.at(3).toInt() : 200000);
    if (args.at(1) == QLatin1String("send"))
        return send(folder);
    if (args.at(1) == QLatin1String("start"))
        return start(folder);
    return 2;
}
