// A provincial office's import of the F1, F2 and F3 files of many elders
// into a copy of the shipped SystemControl that already holds as many
// others in each table; then four times as many elders. Prints wall and
// processor time and peak memory per file, and each figure's growth.
// Under callgrind each file's import is counted alone (see countedAs).
// Usage: ElderlyImportBench [elders] [once]   (default 50000)
#include "support/GrowthFigures.h"
#include "support/ProcessMeter.h"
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

namespace {

QString record(const QStringList& fields)
{
    return fields.join(QLatin1Char('@')) + QLatin1Char('@');
}

QByteArray fileOf(const QString& kind, int elders, const QString& rest, const QString& day)
{
    const QString trailer = kind == "F2" ? QStringLiteral("ส่งข้อมูลทั้งสิ้น %1 ราย") : QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น %1 ราย");
    // The header ends in its kind's tag, as a unit's writer ends it.
    const exchange::FileKind& writer = kind == "F1" ? exchange::elderlyKindF1()
                                     : kind == "F2" ? exchange::elderlyKindF2Unit()
                                                    : exchange::elderlyKindF3();
    QByteArray out = cp874::encode(kind + QStringLiteral("10701||8000||โรงพยาบาลบ้านนาเดิม||นครศรีธรรมราช||ผู้รับผิดชอบ||") + day
                                   + writer.headerTag) + "\r\n";
    const QByteArray restBytes = cp874::encode(rest);
    for (int i = 0; i < elders; ++i)
        out += QByteArray::number(3000000000000LL + i) + restBytes + "\r\n";
    return out + "\r\n" + cp874::encode(trailer.arg(elders)) + "\r\n";
}

// Every figure of one size, in its own program folder.
void measure(int elders)
{
    std::printf("\n%d elders\n", elders);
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

        QStringList tail;
        for (int k = 5; k <= 100; ++k)
            tail << QString::number(k % 10);
        tail[95] += QLatin1Char(' ');
        const QString f1 = QStringLiteral("@นางสมศรี มีสุข@1@67@6@1@0@6@0@1@8@2@0@8@1@0@1@2@1@0@3@True@ทพญ. ฟันดี@10701@A12@"
                                          "2/5/2554@0@@1@@@@@@10/5/2554@201105103@");
        const QString f2 = QStringLiteral("@นายสมชาย ใจดี@M@72@3/5/2554@9@เบาหวาน@12@4@@ถนนสุข@เมือง@ท่างิ้ว@นครศรีธรรมราช@80000@"
                                          "ทพ. หนึ่ง@ท.1111@0@3@5@0@3@1@2@1@0@03@1@UC@5/5/2554@20/5/2554@ท.2222@ทพ. สอง@10701@"
                                          "รพ.บ้านนา@20/5/2554 9:30:00@02@0@@1@@@@@@@@@@10/5/2554@2011051001@");
        const QString f3 = QStringLiteral("@2/5/2554@admin@10701@2/5/2554 8:00:00@") + record(tail)
            + QStringLiteral("0@@25545201@");

        const exchange::ImportF1File r1;
        const exchange::ImportF2File r2;
        const exchange::ImportF3File r3;
        // The next day's send corrects every fitting: each is rewritten
        // (the same bytes again would be refused whole).
        QString corrected = f2;
        corrected.replace(QStringLiteral("เบาหวาน"), QStringLiteral("ความดัน"));
        const std::tuple<const char*, const exchange::ImportReader*, QString, const char*> files[] = {
            {"F1", &r1, f1, "20110510"}, {"F2", &r2, f2, "20110510"}, {"F3", &r3, f3, "20110510"},
            {"F2", &r2, corrected, "20110511"}};
        QStringList done;
        for (const auto& [kind, reader, rest, day] : files) {
            const QString step = done.contains(QLatin1String(kind)) ? QLatin1String(kind) + QStringLiteral(" again")
                                                                    : QLatin1String(kind);
            done << QLatin1String(kind);
            const bool nextDay = QLatin1String(day) == QLatin1String("20110511");
            const QString name = QStringLiteral("Denture10701800012011") + QLatin1String(nextDay ? "56" : "55")
                + QLatin1String(kind);
            {
                QFile f(folder.filePath(name));
                f.open(QIODevice::WriteOnly);
                f.write(fileOf(QLatin1String(kind), elders, rest, QLatin1String(day)));
            }
            exchange::ImportRequest request;
            request.path = folder.filePath(name);
            request.fileName = name;
            request.programFolder = dir.path();
            request.programmeYear = QStringLiteral("2554");
            request.today = QDate(2011, 5, 10);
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
                        "the system), peak %ld kB (%ld kB before), added %lld, refused %lld\n",
                        qPrintable(step), elders, static_cast<long long>(held), t.wall / 1e3, t.cpu / 1e3,
                        (systemCpuMs() - systemBefore) / 1e3, peakKb(),
                        peakBefore, static_cast<long long>(out.added), static_cast<long long>(out.refused));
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
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "once")
            once = true;
        else
            elders = QByteArray(argv[i]).toInt();
    }
    GrowthFigures::runAtOneAndFour([&](int factor) { measure(elders * factor); }, once, "elders");
    return 0;
}
