// A provincial office's year: 100 units' D1 to D4 files (100,000 pupils:
// 100,000 D1 and D2 lines, 300,000 D3 and 200,000 D4 lines), written with
// the export's own kinds and imported one file after another through the
// procedure the import window runs, into a fresh copy of the shipped
// SystemConfig. When the sqlite3 command-line tool is there, its .import of
// the same record lines into tables of the files' shape, with the same key
// indexes, is timed as the anchor.
// Usage: ImportBench [units] [pupils per unit]   (default 100 1000)
#include "exchange/DFile.h"
#include "exchange/ImportReaders.h"
#include "exchange/SchoolExport.h"
#include "exchange/UnitFileImport.h"
#include "platform/Cp874.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

using namespace exchange;

namespace {

// Column values of one row of a kind, in FileKind::columns() order.
using RowMaker = std::function<QVector<QVariant>(qint64 pid, int item)>;

struct Kind {
    const FileKind& kind;
    int perPupil;
    RowMaker row;
    QString anchorIndex; // the key's columns in the anchor's table
};

QVector<QVariant> byColumn(const FileKind& kind, const QHash<QString, QVariant>& given)
{
    QVector<QVariant> out;
    for (const QString& c : kind.columns())
        out << given.value(c);
    return out;
}

QHash<QString, QVariant> pupilRow(qint64 pid)
{
    return {{"PID", QString::number(pid)}, {"RecordDate", "2011-05-02"}, {"PatientName", "ด.ช. ทดสอบ นามสกุลยาว"},
            {"PatientAge", 7}, {"BirthDate", "2004-01-15"}, {"PatientGender", "M"},
            {"School", "โรงเรียนบ้านนาเดิม"}, {"SchoolCode", "101"}, {"SchoolClass", "1"}, {"S_Tel", "075311234"},
            {"P_Address", "12/3"}, {"P_Moo", "4"}, {"P_Soi", "ซอยหนึ่ง"}, {"P_Road", "ถนนสายหลัก"},
            {"P_Tambon", "ท่างิ้ว"}, {"P_Amphur", "เมือง"}, {"P_Province", "นครศรีธรรมราช"}, {"P_Zip", "80000"},
            {"ExamDate", "2011-05-02"}, {"ParentName", "นาย ผู้ปกครอง"}, {"PatientPhone", "0-7531-1234"},
            {"16", "2"}, {"26", "1"}, {"36", "0"}, {"46", "2"}, {"Scaling", 1}, {"Filling", 0}, {"Extraction", 0},
            {"Exam_Fname", "สมชาย"}, {"Exam_Lname", "ฟันดี"}, {"CUP_ID", "10701"}, {"Dent_ID", "ท.1234"},
            {"Modify_Date", "2011-05-02 10:15:30"}, {"Modify_By", "admin"}, {"UserName", "admin"},
            {"Cup_Code", "10701"}, {"ExportFlag", 0}, {"17", "0"}, {"27", "1"}, {"37", "0"}, {"47", "1"}};
}

QHash<QString, QVariant> examinationRow(qint64 pid)
{
    QHash<QString, QVariant> r{{"PID", QString::number(pid)}, {"ExamDate", "2011-05-02"}, {"UserName", "admin"},
                               {"Cup_Code", "10701"}, {"RecordDate", "2011-05-02 08:00:00"},
                               {"TopicalFluoride", 1}, {"Food", 0}, {"CleanTooth", 1}, {"OHI", 0},
                               {"ExportFlag", 0}};
    for (int q = 1; q <= 4; ++q)
        for (int t = 1; t <= 8; ++t)
            r.insert(QString::number(q * 10 + t), QString::number((q + t) % 3));
    return r;
}

QHash<QString, QVariant> toothRow(qint64 pid, int item)
{
    static const char* teeth[] = {"16", "26", "36", "46"};
    return {{"PatientPID", QString::number(pid)}, {"ArtID", "ท.1234"}, {"ToothNumber", teeth[item % 4]},
            {"DentistName", "ทพ.สมชาย ฟันดี"}, {"PermitNo", "1234"}, {"ClinicName", "คลินิกโรงเรียน"},
            {"ClinicCode", "00101"}, {"VivirozDate", "2011-05-03"}, {"VivirozHistory", "1"}, {"PayFlag", "0"},
            {"UserName", "admin"}, {"Cup_Code", "10701"}, {"ExportFlag", 0}};
}

QHash<QString, QVariant> planRow(qint64 pid, int item)
{
    return {{"PID", QString::number(pid)}, {"Cup_Code", "10701"}, {"SchoolClass", "1"},
            {"Operate_Date", "2011-05-03"}, {"Operator", "admin"},
            {"ToothNumber_Filling", item == 0 ? "36" : ""}, {"Scaling", item == 1 ? "1" : ""},
            {"CompleteCase", "1"}, {"CompleteDate", "2011-05-03"}, {"Filling_History", item == 0 ? "1" : ""},
            {"Scaling_History", item == 1 ? "1" : ""}, {"TopicalFluoride", "1"}, {"Food", "1"},
            {"CleanTooth", "1"}, {"OHI", "1"}};
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The anchor: sqlite3's own .import of the kinds' record lines, each kind
// in one transaction into a table of the file's shape with the key index.
void runAnchor(const QDir& folder, const QList<Kind>& kinds, const QStringList& recordFiles, double importSeconds)
{
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty()) {
        std::printf("anchor: the sqlite3 command-line tool is not installed\n");
        return;
    }
    // Lines end at LF: the CR stays in the last, empty, field.
    QString script = QStringLiteral(".bail on\n.mode ascii\n.separator \"@\" \"\\n\"\n");
    for (int k = 0; k < kinds.size(); ++k) {
        const FileKind& kind = kinds[k].kind;
        QStringList columns;
        // A record line ends with "@": one more field, holding the CR.
        for (int i = 0; i <= kind.fields.size(); ++i)
            columns << QStringLiteral("c%1 TEXT").arg(i);
        const QString table = QStringLiteral("t") + kind.suffix;
        script += QStringLiteral("CREATE TABLE %1 (%2);\nCREATE INDEX %1_key ON %1 (%3);\nBEGIN;\n.import '%4' %1\n"
                                 "COMMIT;\n")
                      .arg(table, columns.join(QStringLiteral(", ")), kinds[k].anchorIndex, recordFiles[k]);
    }
    const QString scriptPath = folder.filePath(QStringLiteral("anchor.sql"));
    {
        QFile f(scriptPath);
        f.open(QIODevice::WriteOnly);
        f.write(script.toUtf8());
    }
    QProcess p;
    p.setStandardInputFile(scriptPath);
    QElapsedTimer timer;
    timer.start();
    // GNU time tells the tool's own peak (a forked child's usage would
    // start from this process's).
    const QString time = QStandardPaths::findExecutable(QStringLiteral("time"), {QStringLiteral("/usr/bin")});
    if (time.isEmpty())
        p.start(cli, {folder.filePath(QStringLiteral("anchor.db"))});
    else
        p.start(time, {QStringLiteral("-f"), QStringLiteral("peak %M"), cli, folder.filePath(QStringLiteral("anchor.db"))});
    p.waitForFinished(-1);
    const double seconds = timer.elapsed() / 1000.0;
    const QByteArray err = p.readAllStandardError();
    const qsizetype at = err.lastIndexOf("peak ");
    const long anchorPeakKb = at >= 0 ? err.mid(at + 5).trimmed().toLong() : -1;
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const double childCpu = children.ru_utime.tv_sec + children.ru_stime.tv_sec
        + (children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1e6;
    if (p.exitCode() != 0)
        std::printf("anchor failed: %s\n", err.constData());
    std::printf("anchor: sqlite3 .import of the same record lines: %.2f s wall, %.2f s processor, peak %ld MB\n",
                seconds, childCpu, anchorPeakKb / 1024);
    std::printf("ratio: import / anchor = %.2f (goal: at most 2)\n", importSeconds / seconds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int units = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    const int pupils = argc > 2 ? QByteArray(argv[2]).toInt() : 1000;
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemConfig"), folder.filePath(QStringLiteral("SystemConfig")));
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemControl"), folder.filePath(QStringLiteral("SystemControl")));
    folder.mkpath(QStringLiteral("ImportHistory"));
    folder.mkpath(QStringLiteral("Import"));
    ProgramState::setProgramFolder(dir.path());
    ProgramState::setConnectionStrings();

    const QList<Kind> kinds{
        {schoolKindD1(), 1, [](qint64 pid, int) { return byColumn(schoolKindD1(), pupilRow(pid)); }, "c0"},
        {schoolKindD2(), 1, [](qint64 pid, int) { return byColumn(schoolKindD2(), examinationRow(pid)); }, "c0"},
        {schoolKindD3(), 3, [](qint64 pid, int i) { return byColumn(schoolKindD3(), toothRow(pid, i)); }, "c0, c2"},
        {schoolKindD4(), 2, [](qint64 pid, int i) { return byColumn(schoolKindD4(), planRow(pid, i)); }, "c0"},
    };

    // The units' files, and per kind one file of all their record lines.
    QElapsedTimer timer;
    timer.start();
    QStringList recordFiles;
    QList<QStringList> names;
    qint64 bytes = 0;
    for (const Kind& k : kinds) {
        const QString records = folder.filePath(QStringLiteral("records") + k.kind.suffix);
        recordFiles << records;
        QFile all(records);
        all.open(QIODevice::WriteOnly);
        QStringList kindNames;
        RecordLineBuilder builder(k.kind, QStringLiteral("4/5/2554"), QStringLiteral("201105043"));
        for (int u = 0; u < units; ++u) {
            Installation inst{QString::number(20000 + u), "8000", "โรงพยาบาลทดสอบ", "นครศรีธรรมราช", "ผู้รับผิดชอบ", "1"};
            const QString name = exportFileName(k.kind, inst, 2011, QDateTime(QDate(2011, 5, 4), QTime(9, 5)));
            kindNames << name;
            QByteArray body;
            for (int p = 0; p < pupils; ++p) {
                const qint64 pid = 1000000000000LL + qint64(u) * pupils + p;
                for (int i = 0; i < k.perPupil; ++i)
                    body += cp874::encode(builder.line(k.row(pid, i))) + "\r\n";
            }
            QFile f(folder.filePath(QStringLiteral("Import/") + name));
            f.open(QIODevice::WriteOnly);
            f.write(cp874::encode(headerLine(k.kind, inst, QDate(2011, 5, 4))) + "\r\n");
            f.write(body);
            f.write(cp874::encode(trailerLine(k.kind, qint64(pupils) * k.perPupil)) + "\r\n");
            all.write(body);
            bytes += f.size();
        }
        names << kindNames;
    }
    std::printf("written: %d units x 4 kinds, %.1f MB, in %.2f s\n", units, bytes / 1048576.0,
                timer.elapsed() / 1000.0);

    double total = 0;
    for (int k = 0; k < kinds.size(); ++k) {
        qint64 added = 0, refused = 0;
        const double cpuBefore = cpuSeconds();
        timer.restart();
        for (const QString& name : names[k]) {
            ImportRequest request;
            request.path = folder.filePath(QStringLiteral("Import/") + name);
            request.fileName = name;
            request.programFolder = dir.path();
            request.programmeYear = QStringLiteral("2554");
            request.today = QDate(2011, 5, 10);
            const std::unique_ptr<ImportReader> reader = readerForFileName(name);
            const ImportOutcome out = UnitFileImport(*reader, Db::connection(SystemConfigConnection),
                                                     Db::connection(SystemControlConnection))
                                          .run(request);
            added += out.added;
            refused += out.refused;
        }
        const double seconds = timer.elapsed() / 1000.0;
        total += seconds;
        std::printf("%s: %d files, %lld lines added, %lld refused: %.2f s wall, %.2f s processor\n",
                    qPrintable(kinds[k].kind.suffix), units, static_cast<long long>(added),
                    static_cast<long long>(refused), seconds, cpuSeconds() - cpuBefore);
    }
    std::printf("total import: %.2f s; peak memory %ld MB\n", total, peakKb() / 1024);
    Db::closeAll();
    runAnchor(folder, kinds, recordFiles, total);
    return 0;
}
