// A provincial office passes everything it holds on to the national level
// in one press: F1, F2 and F3 of as many elders (examinations, fittings
// with Thai names and addresses, full tooth charts), none passed on yet.
// Prints time per kind, the press's time and its peak memory, per size.
// Then the national F2 of 60 withdrawals among 10,000 fittings passed on,
// with 1 and with 240 earlier national F2 files (20 years of monthly
// sends) in the history folder: the send reads none of them, so the two
// times are to be the same within noise.
// Usage: OfficeDentureExportBench [elders...]   (default 10000 25000 50000)
#include "support/ProcessMeter.h"
#include "exchange/ElderlyExport.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Counts inside SQLite: the statement that follows reads i from n, and the single ? is the number
// of rows. A bound of 3 gives 0, 1 and 2. The first row exists before the test is made, so a bound
// of 0 still gives one row.
const QString kRows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) ");

// Fills the three tables with one row per elder each. Row i has PID 3000000000000 + i in all
// three, and 10700 + i % 20 spreads the rows over 20 units.
void fill(const QSqlDatabase& control, int elders)
{
    // One transaction spans the three large inserts, so the tables are filled together by the
    // single commit at the end.
    Db::Transaction tx(control);
    // Every tenth row, starting with i = 0, gets FlagEdit '0' and the others NULL: 10,000 elders
    // give 1,000 rows with '0'. The running number in Name and ArtNo keeps the rows from being
    // identical.
    Db::exec(control,
             kRows
                 + QStringLiteral(
                     "INSERT INTO GeneralHistory (PID, Name, Gender, Age, UpperAnteriorTotal, UpperAnteriorDecay, "
                     "UpperAnteriorMobility, LowerAnteriorTotal, LowerAnteriorDecay, LowerAnteriorMobility, "
                     "UpperPosteriorTotal, UpperPosteriorDecay, UpperPosteriorMobility, LowerPosteriorTotal, "
                     "LowerPosteriorDecay, LowerPosteriorMobility, ServiceAccessibility, DentureType, UpperTP, LowerTP, "
                     "WorkingDuration, Functionality, Examiner, CUP_Code, ArtNo, ExamDate, ExportFlag, ExportDate, "
                     "FlagDelete, FlagEdit) SELECT 3000000000000 + i, 'นางสมศรี มีสุขสบาย ' || i, '2', 60 + i % 30, 6, 1, "
                     "0, 6, 0, 1, 8, 2, 0, 8, 1, 0, '1', '2', 1, 0, 3, 1, 'ทพญ. ฟันดี รักษาดี', 10700 + i % 20, 'A' || i, "
                     "'2011-05-02', 1, '2011-05-05', '1', CASE WHEN i % 10 = 0 THEN '0' ELSE NULL END FROM n"),
             {elders});
    // Even i get '9' in [Insert] and odd i get NULL, so both cases occur equally often. FlagEdit
    // is not in the column list and takes the table's default.
    Db::exec(control,
             kRows
                 + QStringLiteral(
                     "INSERT INTO GeneralHistoryInsert (PID, Name, Sex, Age, ExamDate, [Insert], Disease, AddressNo, Moo, "
                     "Soi, Road, Amphur, Tambon, Province, PostCode, DentistName, DentistCode, DentureStatusUpper, "
                     "DentureStatusLower, DentureDuration, DentureNeedUpper, DentureNeedLower, Scaling, Filling, "
                     "Extraction, OralSurgery, DentureType, Advise, Budget, ImpressionDate, InsertDate, "
                     "DentistInsertCode, DentistInsertName, Cup_CodeInsert, ClinicNameInsert, RecordDate, RefundType, "
                     "ExportFlag, ExportDate, FlagDelete) SELECT 3000000000000 + i, 'นายสมชาย ใจดีมาก ' || i, '1', "
                     "60 + i % 30, '2011-05-03', CASE WHEN i % 2 = 0 THEN '9' ELSE NULL END, 'เบาหวาน ความดันโลหิตสูง', "
                     "i % 200 || '/' || i % 7, i % 12, 'ซอยสุขใจ', 'ถนนราชดำเนินกลาง', 'เมืองนครศรีธรรมราช', 'ท่างิ้ว', "
                     "'นครศรีธรรมราช', '80000', 'ทพ. หนึ่ง ใจดี', 'ท.1111', '0', '3', '5', '0', '3', '1', '2', '1', '0', "
                     "'03', '1', 'UC', '2011-05-05', '2011-05-20', 'ท.2222', 'ทพ. สอง ใจดี', 10700 + i % 20, "
                     "'โรงพยาบาลบ้านนาเดิม', '2011-05-20 09:30:00', '02', 1, '2011-05-21', '1' FROM n"),
             {elders});
    // The chart's 96 columns (32 teeth by three letters) are spelled out by the loop. Name and
    // value are appended in the same step, which keeps the two lists in the same order and of the
    // same length.
    QString columns;
    QString values;
    int k = 0;
    for (int tooth : {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                      38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48})
        for (const char* code : {"C", "R", "P"}) {
            // The brackets are needed because these column names begin with a digit. The values
            // cycle through 0 to 9: [18C] gets '0', [18R] '1', [18P] '2', [17C] '3', and the last,
            // [48P], gets '5' from k = 95.
            columns += QStringLiteral(", [%1%2]").arg(tooth).arg(QLatin1String(code));
            values += QStringLiteral(", '%1'").arg(k++ % 10);
        }
    // Both generated pieces must stand at the same place, after RecordDate and before ExportFlag,
    // or the values would land in the wrong columns. Every elder gets the same chart.
    Db::exec(control,
             kRows + QStringLiteral("INSERT INTO ToothExamination (PID, ExamDate, UserName, Cup_Code, RecordDate") + columns
                 + QStringLiteral(", ExportFlag, ExportDate, FlagDelete) SELECT 3000000000000 + i, '2011-05-02', "
                                  "'เจ้าหน้าที่ บันทึก', 10700 + i % 20, '2011-05-02 08:00:00'")
                 + values + QStringLiteral(", 1, '2011-05-05', '1' FROM n"),
             {elders});
    tx.commit();
}

// Expects a new, empty folder, since QFile::copy does not overwrite a file already there. The
// databases are copied and the program pointed at the folder before the first connection is asked
// for.
void prepareOffice(const QTemporaryDir& dir)
{
    const QDir folder(dir.path());
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemConfig"), folder.filePath(QStringLiteral("SystemConfig")));
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemControl"), folder.filePath(QStringLiteral("SystemControl")));
    folder.mkpath(QStringLiteral("ExportDenture"));
    folder.mkpath(QStringLiteral("ExportDentureHistory"));
    ProgramState::setProgramFolder(dir.path());
    ProgramState::setConnectionStrings();
    const QSqlDatabase config = Db::connection(SystemConfigConnection);
    const QSqlDatabase control = Db::connection(SystemControlConnection);
    // Clears whatever set-up the shipped file holds, so that exactly one row remains. Its office,
    // 8000X, is the code the sends below are given.
    Db::exec(config, QStringLiteral("DELETE FROM InitialSetup"));
    Db::exec(config, QStringLiteral("INSERT INTO InitialSetup (Province_Code, Cup_Code, Cup_Name, ComputerNumber, "
                                    "Province_Name, UserName) VALUES ('8000', '8000X', "
                                    "'สำนักงานสาธารณสุขจังหวัดนครศรีธรรมราช', '1', 'นครศรีธรรมราช', 'ผู้รับผิดชอบ')"));
}

void runPress(const QTemporaryDir& dir, int elders)
{
    prepareOffice(dir);
    const QSqlDatabase config = Db::connection(SystemConfigConnection);
    const QSqlDatabase control = Db::connection(SystemControlConnection);
    fill(control, elders);

    exchange::ElderlyExport exporter(config, control, exchange::ElderlyExport::exportFolder(),
                                     exchange::ElderlyExport::historyFolder());
    exchange::ElderlyExportOptions options;
    options.period = QStringLiteral("3");
    options.exportDate = Clock::today();
    // Comes after the seeding, so that the peak printed at the end is not that of filling the
    // tables.
    resetPeakKb();
    QElapsedTimer press;
    press.start();
    qint64 counts[3] = {};
    qint64 times[3] = {};
    // A second timer within the press: restart() returns the time since the last start and begins
    // again from zero, so each entry of times covers one kind only.
    QElapsedTimer kind;
    kind.start();
    counts[0] = exporter.runOfficeF1(options, QStringLiteral("8000X")).count;
    times[0] = kind.restart();
    counts[1] = exporter.runOfficeF2(options, QStringLiteral("8000X")).count;
    times[1] = kind.restart();
    counts[2] = exporter.runOfficeF3(options, QStringLiteral("8000X")).count;
    times[2] = kind.restart();
    std::printf("%d elders: F1 %lld rows %lld ms, F2 %lld rows %lld ms, F3 %lld rows %lld ms; press %lld ms, "
                "peak %ld kB\n",
                elders, static_cast<long long>(counts[0]), static_cast<long long>(times[0]),
                static_cast<long long>(counts[1]), static_cast<long long>(times[1]),
                static_cast<long long>(counts[2]), static_cast<long long>(times[2]),
                static_cast<long long>(press.elapsed()), peakKb());
}

// The national F2 of the withdrawals waiting, with that many national
// files in the history folder: the first one the send that passed every
// fitting on, the others 500 of its lines each under the names of monthly
// sends of earlier years.
void runWithdrawals(const QTemporaryDir& dir, int historyFiles)
{
    prepareOffice(dir);
    const QSqlDatabase config = Db::connection(SystemConfigConnection);
    const QSqlDatabase control = Db::connection(SystemControlConnection);
    // The size is tied to the rowid % 166 below, which picks the 60 withdrawals; change them
    // together.
    fill(control, 10000);
    exchange::ElderlyExport exporter(config, control, exchange::ElderlyExport::exportFolder(),
                                     exchange::ElderlyExport::historyFolder());
    exchange::ElderlyExportOptions options;
    options.period = QStringLiteral("3");
    options.exportDate = Clock::today();
    // This send is not timed. It passes on all the fittings, so that the later one has only the
    // withdrawals to send, and its file is the first of the history.
    const QString first = exporter.runOfficeF2(options, QStringLiteral("8000X")).fileName;
    const QDir history(exchange::ElderlyExport::historyFolder());
    QFile sent(history.filePath(first));
    if (!sent.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> lines = sent.readAll().split('\n');
    // The last '\n' is added because join() puts one only between lines. With fewer than 501
    // lines, mid() takes what there is.
    const QByteArray part = lines.mid(0, 501).join('\n') + '\n';
    // Starts at 1 because the real send's file already counts: 1 adds none, 240 adds 239. n = 1 is
    // named for 1990, month 2, and n = 239 for 2009, month 12, so no name repeats or reaches 2011.
    for (int n = 1; n < historyFiles; ++n) {
        QFile earlier(history.filePath(
            QStringLiteral("Denture8000X80001%1%2%3F2").arg(1990 + n / 12).arg(n % 12 + 1).arg(1)));
        if (earlier.open(QIODevice::WriteOnly))
            earlier.write(part);
    }
    // With rowids 1 to 10,000 this marks 166, 332 and so on up to 9,960, which is 60 rows.
    Db::exec(control, QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = '0', FlagEdit = '0' "
                                     "WHERE rowid % 166 = 0"));
    // Only the clock moves on a day; options.exportDate keeps the first send's date.
    Clock::setFixed(Clock::now().addDays(1));
    QElapsedTimer timer;
    timer.start();
    const qint64 count = exporter.runOfficeF2(options, QStringLiteral("8000X")).count;
    std::printf("national F2 of %lld withdrawals, %d national files in the history folder: %lld ms\n",
                static_cast<long long>(count), historyFiles, static_cast<long long>(timer.elapsed()));
    // Puts the clock back, so that the next number of files starts from the same moment.
    Clock::setFixed(Clock::now().addDays(-1));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {10000, 25000, 50000};
    // Later than every date the tables are filled with, and the same on each run.
    Clock::setFixed(QDateTime(QDate(2011, 6, 1), QTime(10, 0)));

    for (int elders : sizes) {
        QTemporaryDir dir;
        runPress(dir, elders);
        // Closes the databases while their folder still exists; dir deletes it at the end of the
        // round, and the next round connects to a new one.
        Db::closeAll();
    }
    for (int files : {1, 240}) {
        QTemporaryDir dir;
        runWithdrawals(dir, files);
        Db::closeAll();
    }
    return 0;
}
