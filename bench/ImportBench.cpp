// A provincial office's year: 100 units' D1 to D4 files (100,000 pupils:
// 100,000 D1 and D2 lines, 300,000 D3 and 200,000 D4 lines), written with
// the export's own kinds and imported one file after another through the
// procedure the import window runs, into a fresh copy of the shipped
// SystemConfig; then four times as many units. When the sqlite3
// command-line tool is there, the anchor does the same work with it, file by
// file: the lines into a staging table (.import), one transaction per file
// that skips header and trailer, converts every field as the reader's column
// type does (dates, numbers, Yes/No, export counts), looks each record's key
// up and adds the new ones to the same tables with the same indexes,
// finds each examination's grade from the pupil's general history of that
// day (D2) and gives a day's charts the grade of a general history (D1), and
// writes the log row; then the archive copy, put on disk and renamed, and
// the file's removal. The anchor reads the files in UTF-8, written so once
// beside the program's and not timed: the program's own code-page reading
// is part of its line reading, and a converter process per file would make
// the anchor heavier than the work. The old anchor (a bare .import of the
// record lines into four one-index tables, four commits) is kept as a
// second line. Last, each figure's growth from the first size to four times it.
// Usage: ImportBench [units] [pupils per unit] [once] [noanchor]   (default 100 1000)
//   noanchor  the import alone, without the anchors (to compare builds)
// Under callgrind each kind's import is counted alone (see countedAs).
#include "support/GrowthFigures.h"
#include "support/ProcessMeter.h"
#include "exchange/DFile.h"
#include "exchange/ImportCutters.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportHistoryListing.h"
#include "exchange/ImportLineReader.h"
#include "exchange/ImportReaders.h"
#include "exchange/SchoolExport.h"
#include "exchange/UnitFileImport.h"
#include "platform/Cp874.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>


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
    QString anchorIndex; // the key's columns in the bare anchor's table
    bool operator==(const Kind& o) const { return &kind == &o.kind; }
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
            {"ClinicCode", "00101"}, {"VivirozDate", "2011-05-03"}, {"VivirozHistory", "1"},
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

// The old anchor: sqlite3's own .import of the kinds' record lines, each
// kind in one transaction into a table of the file's shape with the key
// index; no conversion, look-up, log or archive.
double runBareAnchor(const QDir& folder, const QList<Kind>& kinds, const QStringList& recordFiles, double importSeconds)
{
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty()) {
        std::printf("anchor: the sqlite3 command-line tool is not installed\n");
        return 0;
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
    const QString scriptPath = folder.filePath(QStringLiteral("bare.sql"));
    {
        QFile f(scriptPath);
        f.open(QIODevice::WriteOnly);
        f.write(script.toUtf8());
    }
    QProcess p;
    p.setStandardInputFile(scriptPath);
    const double childCpuBefore = childCpuMs();
    QElapsedTimer timer;
    timer.start();
    // GNU time tells the tool's own peak (a forked child's usage would
    // start from this process's).
    const QString time = QStandardPaths::findExecutable(QStringLiteral("time"), {QStringLiteral("/usr/bin")});
    if (time.isEmpty())
        p.start(cli, {folder.filePath(QStringLiteral("bare.db"))});
    else
        p.start(time, {QStringLiteral("-f"), QStringLiteral("peak %M"), cli, folder.filePath(QStringLiteral("bare.db"))});
    p.waitForFinished(-1);
    const double seconds = timer.elapsed() / 1000.0;
    const QByteArray err = p.readAllStandardError();
    const qsizetype at = err.lastIndexOf("peak ");
    const long anchorPeakKb = at >= 0 ? err.mid(at + 5).trimmed().toLong() : -1;
    // This tool's own processor time, not that of the anchor run before it.
    const double childCpu = (childCpuMs() - childCpuBefore) / 1e3;
    if (p.exitCode() != 0)
        std::printf("anchor failed: %s\n", err.constData());
    std::printf("bare anchor: sqlite3 .import of the record lines into four tables of one index each, four "
                "commits, no conversion, look-up, log or archive: %.2f s wall, %.2f s processor, peak %ld MB\n",
                seconds, childCpu, anchorPeakKb / 1024);
    std::printf("ratio: import / bare anchor = %.2f\n", importSeconds / seconds);
    return seconds;
}


QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QString quoted(const QString& text)
{
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The value a field becomes in its column, as the reader's converters
// make it, in SQL over the staging column.
QString convertedSql(const ImportColumn& c)
{
    const QString f = QStringLiteral("s.c%1").arg(c.field);
    switch (c.type) {
    case ColumnType::Text:
        return f;
    case ColumnType::TrimmedText:
        return QStringLiteral("trim(%1, ' ')").arg(f);
    case ColumnType::Integer:
        return QStringLiteral("CAST(nullif(%1, '') AS INTEGER)").arg(f);
    case ColumnType::YesNo:
        return QStringLiteral("CASE %1 WHEN '' THEN NULL WHEN 'True' THEN 1 WHEN 'False' THEN 0 "
                              "ELSE CAST(%1 AS INTEGER) <> 0 END")
            .arg(f);
    case ColumnType::ExportCount:
        return QStringLiteral("coalesce(CAST(nullif(%1, '') AS INTEGER), 0) + 1").arg(f);
    case ColumnType::SentCount:
        return QStringLiteral("coalesce(CAST(nullif(%1, '') AS INTEGER), 1)").arg(f);
    case ColumnType::Date: {
        // "d/M/yyyy" with a Buddhist-era year and an optional "H:mm:ss":
        // the pieces found by instr(), the year less 543, zero-padded.
        const QString rest = QStringLiteral("substr(%1, instr(%1, '/') + 1)").arg(f);
        const QString tail = QStringLiteral("substr(%1, instr(%1, '/') + 1)").arg(rest);
        const QString time = QStringLiteral("substr(%1, 6)").arg(tail);
        // Joined, not arg(): the printf patterns hold "%0".
        return QStringLiteral("CASE WHEN ") + f + QStringLiteral(" = '' THEN NULL ELSE printf('%04d-%02d-%02d', substr(")
            + tail + QStringLiteral(", 1, 4) - 543, substr(") + rest + QStringLiteral(", 1, instr(") + rest
            + QStringLiteral(", '/') - 1), substr(") + f + QStringLiteral(", 1, instr(") + f
            + QStringLiteral(", '/') - 1)) || CASE WHEN length(") + tail
            + QStringLiteral(") > 4 THEN printf(' %02d:%s', substr(") + time + QStringLiteral(", 1, instr(") + time
            + QStringLiteral(", ':') - 1), substr(") + time + QStringLiteral(", instr(") + time
            + QStringLiteral(", ':') + 1)) ELSE '' END END");
    }
    }
    return f;
}

// The work of the program's import in SQL for one kind's files: the
// statements of one file, with {name}, {path} and {archive} to fill in.
// The archive copy is made in the file's transaction; the copies of a
// kind are put on disk, renamed and their files removed after its last
// file (fewer processes than one per file: the anchor's gain). The
// staging table is held in memory, as the program holds its lines.
QString fileScript(const Kind& k, const ImportReader& reader, const QString& stage)
{
    const ImportReaderInfo& info = reader.info();
    const ImportLayout* layout = nullptr;
    for (const ImportLayout& l : reader.layouts())
        if (k.kind.fields.size() >= l.minFields && k.kind.fields.size() <= l.maxFields)
            layout = &l;
    const auto converted = [&](const QString& column) {
        for (const ImportColumn& c : layout->columns)
            if (c.column == column)
                return convertedSql(c);
        return QStringLiteral("NULL");
    };
    QStringList columns, values, where;
    for (const ImportColumn& c : layout->columns) {
        columns << QLatin1Char('[') + c.column + QLatin1Char(']');
        values << convertedSql(c);
        if (info.keyColumns.contains(c.column))
            where << QStringLiteral("t.[%1] = %2").arg(c.column, convertedSql(c));
        if (info.keyColumnsWhenGiven.contains(c.column))
            where << QStringLiteral("(coalesce(%2, '') = '' OR t.[%1] = %2)").arg(c.column, convertedSql(c));
    }
    columns << QLatin1Char('[') + info.yearColumn + QLatin1Char(']');
    values << QStringLiteral("'2554'");
    const QString records = QStringLiteral("substr(s.c0, 1, 1) NOT IN ('D', 'ส') AND s.c0 <> ''");
    // An examination's grade: the pupil's general history of that day,
    // looked up once per line ('' where none); the chart is held when one
    // of that grade, or one without a grade of that day, is.
    // The line's day and grade are worked out once per line, as the
    // program does: the lines with them are materialized first.
    QString lined;
    QString source = QStringLiteral("%1 AS s").arg(stage);
    if (info.chartOfGrade) {
        lined = QStringLiteral("WITH graded AS MATERIALIZED (SELECT s.*, %2 AS anchorDay, coalesce(trim((SELECT "
                               "g.SchoolClass FROM GeneralHistory AS g WHERE g.PID = %3 AND g.ExamDate IS %2 LIMIT 1)), "
                               "'') AS grade FROM %1 AS s WHERE %4) ")
                    .arg(stage, converted(QStringLiteral("ExamDate")), converted(QStringLiteral("PID")), records);
        source = QStringLiteral("graded AS s");
        where << QStringLiteral("(CASE WHEN s.grade = '' THEN t.ExamDate IS s.anchorDay ELSE t.SchoolClass = s.grade OR "
                                "(coalesce(t.SchoolClass, '') = '' AND t.ExamDate IS s.anchorDay) END)");
        columns << QStringLiteral("SchoolClass");
        values << QStringLiteral("nullif(s.grade, '')");
    }
    // A general history gives its grade to the charts of its pupil and day
    // that have none.
    QString gradeCharts;
    if (!info.gradesChartsOf.isEmpty())
        gradeCharts = QStringLiteral("WITH x AS MATERIALIZED (SELECT %2 AS pid, %3 AS day, trim(%4) AS grade FROM %5 "
                                     "AS s WHERE %6) UPDATE %1 AS t SET SchoolClass = x.grade FROM x WHERE x.grade <> '' "
                                     "AND t.PID = x.pid AND t.ExamDate IS x.day AND coalesce(t.SchoolClass, '') = '';\n")
                          .arg(info.gradesChartsOf, converted(QStringLiteral("PID")),
                               converted(QStringLiteral("ExamDate")), converted(info.gradeColumn), stage, records);
    return QStringLiteral("BEGIN;\nDELETE FROM %1;\n.import '{path}' %1\n"
                          "{lined}INSERT INTO %2 (%3) SELECT %4 FROM %9 WHERE %5 AND NOT EXISTS "
                          "(SELECT 1 FROM %2 AS t WHERE %6);\n"
                          "INSERT INTO ImportSummary (FileName, ImportType, Cup_Code, TotalA, TotalC, ImportDate) "
                          "SELECT '{name}', %7, substr('{name}', 8, 5), changes(), count(*) - changes(), '2011-05-10' "
                          "FROM %1 AS s WHERE %5;\n%8SELECT writefile('{archive}.part', readfile('{path}'));\nCOMMIT;\n")
        .arg(stage, info.table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), records,
             where.join(QStringLiteral(" AND ")), quoted(info.importType), gradeCharts, source)
        .replace(QStringLiteral("{lined}"), lined);
}

// The anchor that does the program's work (see the top of the file).
void runFullAnchor(const QDir& folder, const QList<Kind>& kinds, const QList<QStringList>& names,
                   double importSeconds, double importCpu)
{
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty()) {
        std::printf("anchor: the sqlite3 command-line tool is not installed\n");
        return;
    }
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemConfig"), folder.filePath(QStringLiteral("anchor.db")));
    folder.mkpath(QStringLiteral("AnchorHistory"));
    QString script = QStringLiteral(".bail on\n.output /dev/null\n.mode ascii\n.separator \"@\" \"\\n\"\nPRAGMA synchronous=FULL;\nPRAGMA temp_store=MEMORY;\n");
    for (const Kind& k : kinds) {
        const std::unique_ptr<ImportReader> reader = readerForFileName(k.kind.suffix);
        QStringList columns;
        for (int i = 0; i <= k.kind.fields.size(); ++i)
            columns << QStringLiteral("c%1 TEXT").arg(i);
        const QString stage = QStringLiteral("s") + k.kind.suffix;
        script += QStringLiteral("CREATE TEMP TABLE %1 (%2);\n").arg(stage, columns.join(QStringLiteral(", ")));
        const QString perFile = fileScript(k, *reader, stage);
        for (const QString& name : names[kinds.indexOf(k)]) {
            QString s = perFile;
            s.replace(QStringLiteral("{archive}"), folder.filePath(QStringLiteral("AnchorHistory/") + name));
            s.replace(QStringLiteral("{path}"), folder.filePath(QStringLiteral("AnchorImport/") + name));
            s.replace(QStringLiteral("{name}"), name);
            script += s;
        }
        const QString history = folder.filePath(QStringLiteral("AnchorHistory"));
        script += QStringLiteral(".shell sync -d %1/*%2.part && for f in %1/*%2.part; do mv \"$f\" \"${f%.part}\"; "
                                 "done && rm %3/*%2\n")
                      .arg(history, k.kind.suffix, folder.filePath(QStringLiteral("AnchorImport")));
    }
    const QString scriptPath = folder.filePath(QStringLiteral("anchor.sql"));
    {
        QFile f(scriptPath);
        f.open(QIODevice::WriteOnly);
        f.write(script.toUtf8());
    }
    const double childCpuBefore = childCpuMs();
    QProcess p;
    p.setStandardInputFile(scriptPath);
    QElapsedTimer timer;
    timer.start();
    p.start(cli, {folder.filePath(QStringLiteral("anchor.db"))});
    p.waitForFinished(-1);
    const double seconds = timer.elapsed() / 1000.0;
    const double childCpu = (childCpuMs() - childCpuBefore) / 1e3;
    if (p.exitCode() != 0)
        std::printf("anchor failed: %s\n", p.readAllStandardError().left(2000).constData());
    // The anchor's result must be the program's.
    QProcess check;
    check.start(cli, {folder.filePath(QStringLiteral("anchor.db")),
                      QStringLiteral("SELECT (SELECT count(*) FROM GeneralHistory) || ' ' || (SELECT count(*) FROM "
                                     "ToothExamination) || ' ' || (SELECT count(*) FROM VivirozHistory) || ' ' || "
                                     "(SELECT count(*) FROM Filling_History) || ' ' || (SELECT sum(TotalA) FROM "
                                     "ImportSummary) || ' ' || (SELECT count(*) FROM ImportSummary) || ' ' || (SELECT "
                                     "count(*) FROM ToothExamination WHERE SchoolClass IS NOT NULL)")});
    check.waitForFinished(-1);
    std::printf("anchor: per file (in UTF-8, converted once beforehand, untimed) .import into a staging table, one "
                "transaction converting every field as its column type does, key look-up and insert into the same "
                "tables with the same indexes, the grade of each D2 line from its general history, the grading "
                "of a D1 line's charts, log row and archive copy; per kind the copies put on disk, renamed, files "
                "removed\n"
                "anchor result (rows D1 D2 D3 D4, added, log rows, graded charts): %s\n",
                check.readAllStandardOutput().trimmed().constData());
    std::printf("anchor: %.2f s wall, %.2f s processor (tools)\n", seconds, childCpu);
    std::printf("ratio: import / anchor = %.2f (goal: at most 1.2); processor time: %.2f\n", importSeconds / seconds,
                importCpu / childCpu);
    GrowthFigures::note("anchor", seconds * 1000);
    GrowthFigures::note("anchor (processor)", childCpu * 1000);
}

// Every figure of one size, in its own program folder.
void measure(int units, int pupils, bool anchors)
{
    std::printf("\n%d units of %d pupils\n", units, pupils);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemConfig"), folder.filePath(QStringLiteral("SystemConfig")));
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemControl"), folder.filePath(QStringLiteral("SystemControl")));
    folder.mkpath(QStringLiteral("ImportHistory"));
    folder.mkpath(QStringLiteral("Import"));
    folder.mkpath(QStringLiteral("AnchorImport"));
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
            f.close();
            // The anchor's copy in UTF-8: the lines the program reads.
            QFile utf8(folder.filePath(QStringLiteral("AnchorImport/") + name));
            utf8.open(QIODevice::WriteOnly);
            utf8.write(cp874::decode(readAll(f.fileName())).toUtf8());
            all.write(body);
            bytes += f.size();
        }
        names << kindNames;
    }
    std::printf("written: %d units x 4 kinds, %.1f MB, in %.2f s\n", units, bytes / 1048576.0,
                timer.elapsed() / 1000.0);

    double total = 0;
    double totalCpu = 0;
    for (int k = 0; k < kinds.size(); ++k) {
        qint64 added = 0, refused = 0;
        const double cpuBefore = cpuMs() / 1e3;
        const double systemBefore = systemCpuMs() / 1e3;
        timer.restart();
        countFromHere();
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
        countedAs(qPrintable(QStringLiteral("%1 at %2 units").arg(kinds[k].kind.suffix).arg(units)));
        const double seconds = timer.elapsed() / 1000.0;
        total += seconds;
        totalCpu += cpuMs() / 1e3 - cpuBefore;
        std::printf("%s: %d files, %lld lines added, %lld refused: %.2f s wall, %.2f s processor (%.2f s in the "
                    "system)\n",
                    qPrintable(kinds[k].kind.suffix), units, static_cast<long long>(added),
                    static_cast<long long>(refused), seconds, cpuMs() / 1e3 - cpuBefore,
                    systemCpuMs() / 1e3 - systemBefore);
        GrowthFigures::note("import " + kinds[k].kind.suffix.toUtf8(), seconds * 1000);
    }
    std::printf("total import: %.2f s; peak memory %ld MB; %lld graded charts\n", total, peakKb() / 1024,
                Db::scalar(Db::connection(SystemConfigConnection),
                           QStringLiteral("SELECT count(*) FROM ToothExamination WHERE SchoolClass IS NOT NULL"))
                    ->toLongLong());
    GrowthFigures::note("total import", total * 1000);
    GrowthFigures::note("total import (processor)", totalCpu * 1000);
    std::printf("total import processor time: %.2f s\n", totalCpu);
    Db::closeAll();
    if (anchors) {
        runFullAnchor(folder, kinds, names, total, totalCpu);
        runBareAnchor(folder, kinds, recordFiles, total);
    }
    Db::closeAll();
}

// The office's import history of 10,000 logged files: the first listing
// mends the unit codes the log was written without, later ones only read
// (the rows, and the counts of files and days).
void measureHistoryListing()
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("SystemConfig"));
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemConfig"), file);
    {
        const QSqlDatabase db = Db::connection(file);
        // A unit of its own, listed once.
        Db::exec(db, QStringLiteral("INSERT INTO CupDetail (Cup_Code, Cup_Name) VALUES ('99001', 'โรงพยาบาลทดสอบ')"));
        Db::exec(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
                                    "INSERT INTO ImportSummary (FileName, ImportType, Cup_Code, TotalA, TotalC, "
                                    "ImportDate) SELECT 'Viviroz99001800012011D1' || i, '0', '', 1, 0, "
                                    "date('2011-01-01', '+' || (i / 20) || ' days') FROM n"));
        qint64 rows = 0;
        const auto listing = [&] {
            exchange::ImportHistoryListing history(db);
            history.rewriteUnitCodes();
            rows = history.list(std::nullopt).rowCount;
            history.count(std::nullopt);
        };
        const double first = timed(listing);
        const double again = timed(listing);
        std::printf("\nimport history of 10,000 logged files: first listing (codes mended) %.1f ms, "
                    "a later one %.1f ms (%lld rows)\n",
                    first, again, static_cast<long long>(rows));
    }
    Db::close(file);
}

// Lines a damaged file may hold, far longer than any record: blanks, "@"
// only, and both mixed. Read and cut as an import does, at 1 MB and 4 MB:
// the time grows with the line (about 4x), never with its square.
void measureLongLines()
{
    std::printf("\nlong lines: read and cut (D1, other kinds, F2)\n");
    const auto cases = [](int mb) {
        const int n = mb * 1024 * 1024;
        return QList<std::pair<const char*, QByteArray>>{
            {"blanks", QByteArray(n, ' ')},
            {"at signs", QByteArray(n, '@')},
            {"blanks between two fields", "a@@" + QByteArray(n, ' ') + "x@"},
            {"a blank field after each @", QByteArray(n / 2, ' ').replace(" ", "@ ").left(n)},
            {"blanks then letters", "1@" + QByteArray(n, ' ') + "@" + QByteArray(n, 'x') + "@"},
        };
    };
    const auto cut = [](const QByteArray& line) {
        QBuffer buffer;
        buffer.setData(line + "\r\n" + line);
        buffer.open(QIODevice::ReadOnly);
        exchange::ImportLineReader reader(buffer, qsizetype(line.size()) + 1024);
        QString text;
        QVector<QString> fields;
        qsizetype count = 0;
        while (reader.next(text)) {
            exchange::cutD1Fields(text, fields);
            count += fields.size();
            exchange::cutFields(text, fields);
            count += fields.size();
            exchange::splitF2Line(text, fields);
            count += fields.size();
        }
        return count;
    };
    const auto one = cases(1);
    const auto four = cases(4);
    for (int i = 0; i < one.size(); ++i) {
        QElapsedTimer t;
        t.start();
        cut(one.at(i).second);
        const double ms1 = t.nsecsElapsed() / 1e6;
        t.restart();
        cut(four.at(i).second);
        const double ms4 = t.nsecsElapsed() / 1e6;
        std::printf("  %-28s 1 MB %8.1f ms, 4 MB %8.1f ms (x%.1f)\n", one.at(i).first, ms1, ms4,
                    ms1 > 0 ? ms4 / ms1 : 0.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    QList<int> numbers;
    bool once = false;
    bool anchors = true;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "once")
            once = true;
        else if (QByteArray(argv[i]) == "noanchor")
            anchors = false;
        else
            numbers << QByteArray(argv[i]).toInt();
    }
    const int units = numbers.value(0, 100);
    const int pupils = numbers.value(1, 1000);
    // Four times the units, each as large: four times a province's year.
    GrowthFigures::runAtOneAndFour([&](int factor) { measure(units * factor, pupils, anchors); }, once, "units");
    measureHistoryListing();
    measureLongLines();
    return 0;
}
