// A provincial office's import of the F1, F2 and F3 files of many elders
// into a copy of the shipped SystemControl that already holds as many
// others in each table; then four times as many elders. Prints wall and
// processor time and peak memory per file, and each figure's growth.
// Under callgrind each file's import is counted alone (see countedAs).
// Its lines repeat every value but the citizen ID; with "varied" they
// differ as a unit's do (VariedElderlyLines: scattered IDs, names, days,
// texts, and a next F2 of corrections, repeats, withdrawals and re-fits),
// drawn from the seed (seed=N, default 1), and each step is named so.
// Usage: ElderlyImportBench [elders] [once] [varied] [seed=N]   (default 50000)
#include "support/GrowthFigures.h"
#include "support/ProcessMeter.h"
#include "support/VariedElderlyLines.h"
#include "exchange/ElderlyExport.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportF3File.h"
#include "exchange/UnitFileImport.h"
#include "platform/Cp874.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

QString record(const QStringList& fields)
{
    return fields.join(QLatin1Char('@')) + QLatin1Char('@');
}

QByteArray headerOf(const QString& kind, const QString& day)
{
    // The header ends in its kind's tag, as a unit's writer ends it.
    const exchange::FileKind& writer = kind == "F1" ? exchange::elderlyKindF1()
                                     : kind == "F2" ? exchange::elderlyKindF2Unit()
                                                    : exchange::elderlyKindF3();
    return cp874::encode(kind + QStringLiteral("10701||8000||โรงพยาบาลบ้านนาเดิม||นครศรีธรรมราช||ผู้รับผิดชอบ||") + day
                         + writer.headerTag)
        + "\r\n";
}

QByteArray trailerOf(const QString& kind, qsizetype lines)
{
    const QString trailer = kind == "F2" ? QStringLiteral("ส่งข้อมูลทั้งสิ้น %1 ราย") : QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น %1 ราย");
    return "\r\n" + cp874::encode(trailer.arg(lines)) + "\r\n";
}

QByteArray fileOf(const QString& kind, int elders, const QString& rest, const QString& day)
{
    QByteArray out = headerOf(kind, day);
    const QByteArray restBytes = cp874::encode(rest);
    for (int i = 0; i < elders; ++i)
        out += QByteArray::number(3000000000000LL + i) + restBytes + "\r\n";
    return out + trailerOf(kind, elders);
}

QByteArray fileOfLines(const QString& kind, void (VariedElderlyLines::*lines)(const VariedElderlyLines::Take&) const,
                       const VariedElderlyLines& varied, const QString& day)
{
    QByteArray out = headerOf(kind, day);
    qsizetype n = 0;
    (varied.*lines)([&](const QString& line) {
        out += cp874::encode(line) + "\r\n";
        ++n;
    });
    return out + trailerOf(kind, n);
}

// The bench's own lines: every elder's the same but for the citizen ID.
struct SameLines {
    QString f1, f2, f3, corrected;
};

SameLines sameLines()
{
    QStringList tail;
    for (int k = 5; k <= 100; ++k)
        tail << QString::number(k % 10);
    tail[95] += QLatin1Char(' ');
    SameLines s;
    s.f1 = QStringLiteral("@นางสมศรี มีสุข@1@67@6@1@0@6@0@1@8@2@0@8@1@0@1@2@1@0@3@True@ทพญ. ฟันดี@10701@A12@"
                          "2/5/2554@0@@1@@@@@@10/5/2554@201105103@");
    s.f2 = QStringLiteral("@นายสมชาย ใจดี@M@72@3/5/2554@9@เบาหวาน@12@4@@ถนนสุข@เมือง@ท่างิ้ว@นครศรีธรรมราช@80000@"
                          "ทพ. หนึ่ง@ท.1111@0@3@5@0@3@1@2@1@0@03@1@UC@5/5/2554@20/5/2554@ท.2222@ทพ. สอง@10701@"
                          "รพ.บ้านนา@20/5/2554 9:30:00@02@0@@1@@@@@@@@@@10/5/2554@2011051001@");
    s.f3 = QStringLiteral("@2/5/2554@admin@10701@2/5/2554 8:00:00@") + record(tail) + QStringLiteral("0@@25545201@");
    // The next day's send corrects every fitting: each is rewritten
    // (the same bytes again would be refused whole). A row sent again
    // carries the day of the send before, and its own export day and stamp.
    QStringList next = s.f2.split(QLatin1Char('@'));
    next[6] = QStringLiteral("ความดัน");
    next[38] = QStringLiteral("10/5/2554");
    next[49] = QStringLiteral("11/5/2554");
    next[50] = QStringLiteral("2011051101");
    s.corrected = next.join(QLatin1Char('@'));
    return s;
}

struct Options {
    bool varied = false;
    quint64 seed = 1;
};

// The four files of one size in the order sent, each made when its turn
// comes: its kind and day, and how its bytes are made.
struct BenchFile {
    const char* kind;
    QDate day;
    std::function<QByteArray()> bytes;
};

std::vector<BenchFile> filesOf(int elders, const Options& o)
{
    const QDate first(2011, 5, 10);
    const QDate next(2011, 5, 11);
    const auto day = [](const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); };
    if (!o.varied) {
        const auto same = std::make_shared<SameLines>(sameLines());
        return {{"F1", first, [=] { return fileOf("F1", elders, same->f1, day(first)); }},
                {"F2", first, [=] { return fileOf("F2", elders, same->f2, day(first)); }},
                {"F3", first, [=] { return fileOf("F3", elders, same->f3, day(first)); }},
                {"F2", next, [=] { return fileOf("F2", elders, same->corrected, day(next)); }}};
    }
    const auto v = std::make_shared<const VariedElderlyLines>(elders, o.seed);
    const VariedElderlyLines::Deal d = v->deal();
    std::printf("varied lines (seed %llu): next F2 of %d lines, %d corrected, %d repeated, %d withdrawn, %d re-fitted\n",
                static_cast<unsigned long long>(o.seed), elders + d.refitted, d.corrected, d.repeated, d.withdrawn,
                d.refitted);
    const QDate vFirst = VariedElderlyLines::firstSendDay();
    const QDate vNext = VariedElderlyLines::nextSendDay();
    return {{"F1", vFirst, [=] { return fileOfLines("F1", &VariedElderlyLines::f1, *v, day(vFirst)); }},
            {"F2", vFirst, [=] { return fileOfLines("F2", &VariedElderlyLines::f2, *v, day(vFirst)); }},
            {"F3", vFirst, [=] { return fileOfLines("F3", &VariedElderlyLines::f3, *v, day(vFirst)); }},
            {"F2", vNext, [=] { return fileOfLines("F2", &VariedElderlyLines::nextF2, *v, day(vNext)); }}};
}

// Every figure of one size, in its own program folder.
void measure(int elders, const Options& o)
{
    std::printf("\n%d elders%s\n", elders, o.varied ? ", varied lines" : "");
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemConfig"), folder.filePath(QStringLiteral("SystemConfig")));
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemControl"), folder.filePath(QStringLiteral("SystemControl")));
    folder.mkpath(QStringLiteral("ImportDentureHistory"));
    ProgramState::setProgramFolder(dir.path());
    ProgramState::setConnectionStrings();
    {
        // The others already held.
        const QSqlDatabase control = Db::connection(SystemControlConnection);
        for (const char* table : {"GeneralHistory", "GeneralHistoryInsert", "ToothExamination"})
            Db::exec(control, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                                             "INSERT INTO %1 (PID, ExamDate, YEARS) SELECT 1000000000000 + i, '2011-01-01', "
                                             "'2553' FROM n")
                                  .arg(QLatin1String(table)),
                     {elders});

        const exchange::ImportF1File r1;
        const exchange::ImportF2File r2;
        const exchange::ImportF3File r3;
        const std::vector<BenchFile> files = filesOf(elders, o);
        QStringList done;
        for (const BenchFile& file : files) {
            const QString kind = QLatin1String(file.kind);
            const exchange::ImportReader* reader = kind == "F1" ? static_cast<const exchange::ImportReader*>(&r1)
                                                 : kind == "F2" ? static_cast<const exchange::ImportReader*>(&r2)
                                                                : &r3;
            const QString step = (done.contains(kind) ? kind + QStringLiteral(" again") : kind)
                + (o.varied ? QStringLiteral(" (varied)") : QString());
            done << kind;
            // A unit names its file after the run day its header carries
            // (year, month and day unpadded): the office checks the two agree.
            const QString name = QStringLiteral("Denture1070180001") + file.day.toString(QStringLiteral("yyyyMd")) + kind;
            {
                QFile f(folder.filePath(name));
                f.open(QIODevice::WriteOnly);
                f.write(file.bytes());
            }
            exchange::ImportRequest request;
            request.path = folder.filePath(name);
            request.fileName = name;
            request.programFolder = dir.path();
            request.programmeYear = QStringLiteral("2554");
            // Each file is taken on its run day: a day after the office's
            // today is refused.
            request.today = file.day;
            const qint64 held = Db::scalar(control, QStringLiteral("SELECT count(*) FROM GeneralHistoryInsert"))->toLongLong();
            resetPeakKb();
            const long peakBefore = peakKb();
            exchange::ImportOutcome out;
            const double systemBefore = systemCpuMs();
            countFromHere();
            const Took t = took([&] {
                out = exchange::UnitFileImport(*reader, Db::connection(SystemConfigConnection), control).run(request);
            });
            countedAs(qPrintable(QStringLiteral("%1 at %2 elders").arg(step).arg(elders)));
            std::printf("%s: import of %d elders (%lld fittings held before): %.2f s wall, %.2f s processor (%.2f s in "
                        "the system), peak %ld kB (%ld kB before), added %lld, rewritten %lld, refused %lld\n",
                        qPrintable(step), elders, static_cast<long long>(held), t.wall / 1e3, t.cpu / 1e3,
                        (systemCpuMs() - systemBefore) / 1e3, peakKb(),
                        peakBefore, static_cast<long long>(out.added), static_cast<long long>(out.rewritten),
                        static_cast<long long>(out.refused));
            GrowthFigures::note(step.toUtf8() + " processor", t.cpu);
        }
    }
    Db::closeAll();
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    int elders = 50000;
    bool once = false;
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "once")
            once = true;
        else if (arg == "varied")
            options.varied = true;
        else if (arg.startsWith("seed="))
            options.seed = arg.mid(5).toULongLong();
        else
            elders = arg.toInt();
    }
    GrowthFigures::runAtOneAndFour([&](int factor) { measure(elders * factor, options); }, once, "elders");
    return 0;
}
