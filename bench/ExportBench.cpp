// A unit's year of the school programme through one export run: per pupil
// one D1 and one D2 line, three D3 lines and two D4 lines.
// Usage: ExportBench [pupils] [runs]   (default 20000 pupils, 3 runs); run
// under /usr/bin/time -v for the peak memory.
//
// The anchor is what the same work costs with stock tools: one sqlite3
// command-line run selects the same rows and columns, step by step, into
// iconv, which converts them to code page 874 into a file, and marks the
// same rows as sent with the export's own updates, all in one transaction
// with synchronous=FULL as the program commits its marks. The old anchor,
// kept as a second line, is the selects into iconv alone (read only, no
// marks). Each run times both anchors, then the export, resetting the marks
// outside the timing; the best run of each is reported with the ratios.
#include "exchange/SchoolExport.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Fills the database with identical pupils that differ only in PID. Each pupil gets one general
// row, one tooth row, three sealings and two treatment rows, 7 in all, so 20000 pupils make 140000
// rows. The counts printed and checked in main (4 and 7 per pupil) depend on this mix.
void seed(const QSqlDatabase& db, int pupils)
{
    // One transaction around the whole load; without it SQLite would commit every insert on its
    // own and seeding would take far longer.
    Db::Transaction tx(db);
    // The shipped row, if any, goes first, so that the table holds exactly the one unit inserted
    // next.
    Db::exec(db, QStringLiteral("DELETE FROM InitialSetup"));
    Db::exec(db, QStringLiteral("INSERT INTO InitialSetup (Province_Code, Cup_Code, Cup_Name, ComputerNumber, "
                                "Province_Name, UserName) VALUES ('8000', '10701', 'โรงพยาบาลบ้านนาเดิม', '1', "
                                "'นครศรีธรรมราช', 'ผู้รับผิดชอบ')"));
    QSqlQuery general(db);
    // ExportFlag 0, FlagDelete '1' and years '2554' are what the D1 entry of kSelections asks for.
    // A change to one of them here must be matched there, or the anchors select nothing.
    general.prepare(QStringLiteral(
        "INSERT INTO GeneralHistory (PID, RecordDate, PatientName, PatientAge, BirthDate, PatientGender, School, "
        "SchoolCode, SchoolClass, S_Tel, P_Address, P_Moo, P_Soi, P_Road, P_Tambon, P_Amphur, P_Province, P_Zip, "
        "ExamDate, ParentName, PatientPhone, [16], [26], [36], [46], Scaling, Filling, Extraction, Exam_Fname, "
        "Exam_Lname, CUP_ID, Dent_ID, Modify_Date, Modify_By, UserName, Cup_Code, ExportFlag, [17], [27], [37], [47], "
        "years, FlagDelete) VALUES (?, '2011-05-02', 'ด.ช. ทดสอบ นามสกุลยาว', 7, '2004-01-15', 'M', "
        "'โรงเรียนบ้านนาเดิม', '101', '1', '075311234', '12/3', '4', 'ซอยหนึ่ง', 'ถนนสายหลัก', 'ท่างิ้ว', 'เมือง', "
        "'นครศรีธรรมราช', '80000', '2011-05-02', 'นาย ผู้ปกครอง', '0-7531-1234', '2', '1', '0', '2', 1, 0, 0, "
        "'สมชาย', 'ฟันดี', '10701', 'ท.1234', '2011-05-02 10:15:30', 'admin', 'admin', '10701', 0, '0', '1', '0', "
        "'1', '2554', '1')"));
    QSqlQuery tooth(db);
    QString teeth;
    QString codes;
    // Builds the 32 tooth columns and their values in one loop, so that both lists keep the same
    // order. Tooth 11 gets (1 + 1) % 3 = 2 and tooth 48 gets (4 + 8) % 3 = 0.
    for (const int q : {1, 2, 3, 4})
        for (int t = 1; t <= 8; ++t) {
            teeth += QStringLiteral(", [%1]").arg(q * 10 + t);
            codes += QStringLiteral(", '%1'").arg((q + t) % 3);
        }
    tooth.prepare(QStringLiteral("INSERT INTO ToothExamination (PID, ExamDate, UserName, Cup_Code, RecordDate%1, "
                                 "TopicalFluoride, Food, CleanTooth, OHI, ExportFlag, years, FlagDelete) "
                                 "VALUES (?, '2011-05-02', 'admin', '10701', '2011-05-02'%2, 1, 0, 1, 0, 0, '2554', '1')")
                      .arg(teeth, codes));
    QSqlQuery sealed(db);
    // VivirozHistory is '1', so a sealing matches only the first half of the D3 condition. Once
    // marked it is not selected again, as a row with '2' would be.
    sealed.prepare(QStringLiteral(
        "INSERT INTO VivirozHistory (PatientPID, ArtID, ToothNumber, DentistName, PermitNo, ClinicName, ClinicCode, "
        "VivirozDate, VivirozHistory, UserName, Cup_Code, ExportFlag, years, FlagDelete) VALUES (?, 'ท.1234', ?, "
        "'ทพ.สมชาย ฟันดี', '1234', 'คลินิกโรงเรียน', '001', '2011-05-03', '1', 'admin', '10701', 0, '2554', '1')"));
    QSqlQuery plan(db);
    plan.prepare(QStringLiteral(
        "INSERT INTO Filling_History (PID, Cup_Code, SchoolClass, Operate_Date, Operator, ToothNumber_Filling, "
        "Scaling, Years, ExportFlag) VALUES (?, '10701', '1', '2011-05-03', 'admin', ?, ?, '2554', 0)"));

    // QSqlQuery reports a failed exec by its return value only. Throwing here skips the commit and
    // takes the failure to main's handler, which ends with exit code 1.
    auto run = [](QSqlQuery& q) {
        if (!q.exec())
            throw Db::Error(QStringLiteral("seed failed"));
    };
    for (int i = 0; i < pupils; ++i) {
        // "1" and the index padded to 12 digits: i = 42 gives 1000000000042, a distinct
        // 13-character PID for each pupil.
        const QString pid = QStringLiteral("1%1").arg(i, 12, 10, QLatin1Char('0'));
        general.addBindValue(pid);
        run(general);
        tooth.addBindValue(pid);
        run(tooth);
        for (const char* number : {"16", "26", "36"}) {
            sealed.addBindValue(pid);
            sealed.addBindValue(QLatin1String(number));
            run(sealed);
        }
        // Values bind by position: PID, tooth, scaling. The first row is a filling of tooth 46
        // with a NULL scaling, the second a scaling with a NULL tooth, which gives the two D4
        // lines.
        plan.addBindValue(pid);
        plan.addBindValue(QStringLiteral("46"));
        plan.addBindValue(QVariant());
        run(plan);
        plan.addBindValue(pid);
        plan.addBindValue(QVariant());
        plan.addBindValue(QStringLiteral("1"));
        run(plan);
    }
    tx.commit();
}

// The rows of a new export, step by step (the export's own selections).
struct Selection {
    // Supplies the column list of the select and, through its suffix, the name of the anchor's
    // output file.
    const exchange::FileKind& kind;
    const char* table;
    // Shared by the select and the marking update, so that both touch the same rows. It is pasted
    // into the SQL as it stands.
    const char* where;
};

// The D3 condition has an OR at its top level. It works because it stands alone after WHERE;
// anything joined to it with AND would need brackets around it first.
const Selection kSelections[] = {
    {exchange::schoolKindD1(), "GeneralHistory", "ExportFlag = 0 AND FlagDelete = '1' AND years = '2554'"},
    {exchange::schoolKindD2(), "ToothExamination", "ExportFlag = 0 AND FlagDelete = '1' AND years = '2554'"},
    {exchange::schoolKindD3(), "VivirozHistory",
     "(FlagDelete = '1' AND ExportFlag = 0) OR (ExportFlag = 1 AND VivirozHistory = '2' AND years = '2554')"},
    {exchange::schoolKindD4(), "Filling_History", "ExportFlag = 0 AND Years = '2554'"},
};

// The export's select of one step: rowid, then the record's columns.
QString selectSql(const Selection& s)
{
    // Columns are bracketed because some are named by numbers: [16] is a column, while a bare 16
    // would be the constant. Columns A and B give SELECT rowid, [A], [B].
    QString sql = QStringLiteral("SELECT rowid");
    for (const QString& c : s.kind.columns())
        sql += QStringLiteral(", [") + c + QLatin1Char(']');
    // The arg call applies to this last literal only, so the column names already gathered in sql
    // are not searched for place markers.
    return sql + QStringLiteral(" FROM %1 WHERE %2 ORDER BY rowid").arg(QLatin1String(s.table), QLatin1String(s.where));
}

// Both programs are needed, since each anchor pipes one into the other. If either is not on the
// path, main skips both anchors and their times stay -1.
bool anchorToolsPresent()
{
    return !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("iconv")).isEmpty();
}

// sqlite3 | iconv for each step, one file each; -1 on failure.
qint64 anchorMs(const QString& database, const QString& outFolder)
{
    // Process start-up counts in the time: four sqlite3 and four iconv processes, one pair after
    // the other.
    QElapsedTimer timer;
    timer.start();
    for (const Selection& s : kSelections) {
        const QString sql = selectSql(s);
        QProcess select;
        QProcess convert;
        // The pipe and the output file have to be set before either process starts; QProcess
        // applies them at start.
        select.setStandardOutputProcess(&convert);
        convert.setStandardOutputFile(QDir(outFolder).filePath(s.kind.suffix));
        // Fields are parted by "@" and each row ends in "@" and CR LF, so the values 1 and x come
        // out as 1@x@. Read-only mode leaves the marks alone, so no reset is needed afterwards.
        select.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-readonly"),
                                                 QStringLiteral("-noheader"), QStringLiteral("-separator"),
                                                 QStringLiteral("@"), QStringLiteral("-newline"),
                                                 QStringLiteral("@\r\n"), database, sql});
        convert.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                                QStringLiteral("CP874")});
        // -1 waits without limit; the default of 30 seconds could cut off a large run. A program
        // that fails to start also ends up here, as the wait then returns false.
        if (!select.waitForFinished(-1) || !convert.waitForFinished(-1) || select.exitCode() != 0
            || convert.exitCode() != 0) {
            std::fprintf(stderr, "anchor failed: %s\n", select.readAllStandardError().constData());
            return -1;
        }
    }
    return timer.elapsed();
}

// The same work as the export in one sqlite3 run: each step's select into
// iconv, then its marking update, one transaction; -1 on failure.
qint64 fullAnchorMs(const QString& database, const QString& outFolder, const QString& today)
{
    QString script = QStringLiteral("PRAGMA synchronous=FULL;\n.headers off\n.separator \"@\" \"@\\r\\n\"\nBEGIN;\n");
    for (const Selection& s : kSelections) {
        // .once redirects only the next statement's output, so it is repeated for each select. The
        // files have the same names as those of anchorMs and replace them.
        script += QStringLiteral(".once '|iconv -f UTF-8 -t CP874 > %1'\n")
                      .arg(QDir(outFolder).filePath(s.kind.suffix));
        // The select must come before its update: the update raises ExportFlag from 0 to 1, after
        // which the same condition would no longer find the rows.
        script += selectSql(s) + QStringLiteral(";\n");
        script += QStringLiteral("UPDATE %1 SET ExportFlag = ExportFlag + 1, ExportDate = '%2' WHERE %3;\n")
                      .arg(QLatin1String(s.table), today, QLatin1String(s.where));
    }
    script += QStringLiteral("COMMIT;\n");

    QElapsedTimer timer;
    timer.start();
    QProcess sqlite;
    // With -bail the shell stops at the first error and exits with a failure code. COMMIT is then
    // not reached, so no marks are kept.
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-bail"), database});
    sqlite.write(script.toUtf8());
    // Ends the shell's input once the script is written. Without it sqlite3 would go on waiting
    // for more, and the unlimited wait below would not return.
    sqlite.closeWriteChannel();
    if (!sqlite.waitForFinished(-1) || sqlite.exitCode() != 0) {
        std::fprintf(stderr, "anchor failed: %s\n", sqlite.readAllStandardError().constData());
        return -1;
    }
    return timer.elapsed();
}

// Back to "nothing sent", outside the timing.
void resetMarks(const QSqlDatabase& db)
{
    // Resets every row of the four tables, not only those just marked. That suits this temporary
    // copy, where all seeded rows start at ExportFlag 0.
    Db::Transaction tx(db);
    for (const Selection& s : kSelections)
        Db::exec(db, QStringLiteral("UPDATE %1 SET ExportFlag = 0, ExportDate = NULL").arg(QLatin1String(s.table)));
    tx.commit();
}

} // namespace

// Seeds a temporary copy of the shipped database, then in each run times the read-only anchor, the
// marking anchor and the export in turn. The marks are reset after each step that sets them, so
// that all three work on the same unsent rows.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pupils = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    // At least one run, so a best export time exists when the summary is printed.
    const int runs = std::max(1, argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3);

    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString database = QDir(folder).filePath(QStringLiteral("SystemConfig"));
    QFile::copy(QDir(QStringLiteral(SEALANT_SHIPPED_DIR)).filePath(QStringLiteral("SystemConfig")), database);
    QDir(folder).mkpath(QStringLiteral("Export"));
    QDir(folder).mkpath(QStringLiteral("ExportHistory"));
    QDir(folder).mkpath(QStringLiteral("Anchor"));
    ProgramState::setProgramFolder(folder);
    ProgramState::setConnectionStrings();
    AppFolder = folder + QLatin1Char('/');
    ProjectYear = QStringLiteral("2554");
    // The day follows the seeded dates of 2 and 3 May 2011. The marking anchor and the export both
    // take their date from this clock.
    QDateTime moment(QDate(2011, 5, 4), QTime(9, 5));
    Clock::setFixed(moment);
    const bool withAnchor = anchorToolsPresent();
    if (!withAnchor)
        std::printf("sqlite3 or iconv not installed: no anchor\n");

    try {
        const QSqlDatabase db = Db::connection(SystemConfigConnection);
        QElapsedTimer timer;
        timer.start();
        seed(db, pupils);
        std::printf("pupils %d: seeding %lld ms\n", pupils, static_cast<long long>(timer.elapsed()));

        qint64 bestExport = -1;
        qint64 bestAnchor = -1;
        qint64 bestFullAnchor = -1;
        // -1 stands for an anchor that failed or was not run and is ignored. Times of 900, -1 and
        // 850 leave 850.
        auto keepBest = [](qint64& best, qint64 ms) {
            if (ms >= 0)
                best = best < 0 ? ms : std::min(best, ms);
        };
        const QString anchorFolder = QDir(folder).filePath(QStringLiteral("Anchor"));
        for (int run = 1; run <= runs; ++run) {
            const qint64 anchor = withAnchor ? anchorMs(database, anchorFolder) : -1;
            qint64 fullAnchor = -1;
            if (withAnchor) {
                fullAnchor = fullAnchorMs(database, anchorFolder, Clock::today().toString(Qt::ISODate));
                // One general row and three sealings per pupil should now be marked: 80000 for
                // 20000 pupils. A difference is printed but does not stop the run.
                const auto marked = Db::scalar(db, QStringLiteral("SELECT (SELECT count(*) FROM GeneralHistory WHERE "
                                                                  "ExportFlag = 1) + (SELECT count(*) FROM "
                                                                  "VivirozHistory WHERE ExportFlag = 1)"));
                if (!marked || marked->toLongLong() != 4LL * pupils)
                    std::printf("  anchor marked %lld rows of %lld\n", marked ? marked->toLongLong() : -1LL,
                                4LL * pupils);
                // Without this the export would find the anchor's rows already marked and have
                // nothing to send.
                resetMarks(db);
            }

            exchange::SchoolExportOptions options;
            options.period = QStringLiteral("1");
            options.exportDate = Clock::today();
            options.programmeYear = ProjectYear;
            qint64 progressCalls = 0;
            options.progress = [&](const QString&) { ++progressCalls; };

            // The exporter's construction is timed along with its run.
            timer.restart();
            exchange::SchoolExport exporter(db, exchange::SchoolExport::exportFolder(),
                                            exchange::SchoolExport::historyFolder());
            const exchange::SchoolExportResult result = exporter.run(options);
            const qint64 exportMs = timer.elapsed();

            std::printf("run %d: export %lld ms, anchor %lld ms, old anchor %lld ms, %lld progress updates\n", run,
                        static_cast<long long>(exportMs), static_cast<long long>(fullAnchor),
                        static_cast<long long>(anchor), static_cast<long long>(progressCalls));
            if (run == 1) {
                for (const QString& name : result.fileNames) {
                    const QFileInfo info(QDir(exchange::SchoolExport::exportFolder()).filePath(name));
                    std::printf("  %s %lld bytes\n", qPrintable(name), static_cast<long long>(info.size()));
                }
            }
            // Checks that the export marked its rows, so that its time stands for the full work.
            // An empty result prints as -1.
            const auto unsent = Db::scalar(db, QStringLiteral("SELECT (SELECT count(*) FROM GeneralHistory WHERE "
                                                              "ExportFlag = 0) + (SELECT count(*) FROM VivirozHistory "
                                                              "WHERE ExportFlag = 0)"));
            if (!unsent || unsent->toLongLong() != 0)
                std::printf("  rows left unsent: %lld\n", unsent ? unsent->toLongLong() : -1LL);
            keepBest(bestExport, exportMs);
            keepBest(bestAnchor, anchor);
            keepBest(bestFullAnchor, fullAnchor);

            resetMarks(db);
            // Gives each run its own minute: 09:05, 09:06, 09:07.
            moment = moment.addSecs(60);
            Clock::setFixed(moment);
        }
        std::printf("best of %d: export %lld ms\n", runs, static_cast<long long>(bestExport));
        // The test leaves out an absent anchor (-1) and also a time of 0 ms, which could not be
        // divided by. An export of 1200 ms against 800 ms gives 1.50; above 1 the export is the
        // slower.
        if (bestFullAnchor > 0)
            std::printf("  anchor (one sqlite3 run: the same 4 selects into iconv to code page 874, the same %lld "
                        "marking updates, 1 transaction, synchronous=FULL) %lld ms, ratio %.2f\n",
                        static_cast<long long>(7LL * pupils), static_cast<long long>(bestFullAnchor),
                        double(bestExport) / double(bestFullAnchor));
        if (bestAnchor > 0)
            std::printf("  old anchor (sqlite3 select | iconv, read only, no marks) %lld ms, ratio %.2f\n",
                        static_cast<long long>(bestAnchor), double(bestExport) / double(bestAnchor));
    } catch (const Db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const exchange::ExportError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    // The connections are closed while the temporary folder still exists; dir removes it, database
    // included, when main returns.
    Db::closeAll();
    return 0;
}
