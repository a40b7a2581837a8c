// A provincial office's import of one large D1 file into a fresh copy of
// the shipped SystemConfig.
// Usage: ImportBench [lines]   (default 100000)
#include "exchange/ImportD1File.h"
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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemConfig"), folder.filePath(QStringLiteral("SystemConfig")));
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemControl"), folder.filePath(QStringLiteral("SystemControl")));
    folder.mkpath(QStringLiteral("ImportHistory"));
    ProgramState::setProgramFolder(dir.path());
    ProgramState::setConnectionStrings();

    const QString name = QStringLiteral("Viviroz107018000120115495D1");
    {
        QFile f(folder.filePath(name));
        f.open(QIODevice::WriteOnly);
        QByteArray out = cp874::encode(QStringLiteral("D110701||8000||โรงพยาบาลบ้านนาเดิม||นครศรีธรรมราช||ผู้รับผิดชอบ||20110504GeneralHistory")) + "\r\n";
        const QString rest = QStringLiteral(
            "@2/5/2554@ด.ช. ทดสอบ นามสกุลยาว@7@15/1/2547@M@โรงเรียนบ้านนาเดิม@101@1@075311234@12/3@4@ซอยหนึ่ง@"
            "ถนนสายหลัก@ท่างิ้ว@เมือง@นครศรีธรรมราช@80000@2/5/2554@นาย ผู้ปกครอง@0-7531-1234@2@1@0@2@True@0@0@"
            "สมชาย@ฟันดี@10701@ท.1234@2/5/2554 10:15:30@admin@admin@10701@0@4/5/2554@0@1@0@1@201105043@");
        const QByteArray restBytes = cp874::encode(rest);
        for (int i = 0; i < lines; ++i)
            out += QByteArray::number(1000000000000LL + i) + restBytes + "\r\n";
        out += cp874::encode(QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น %1 ราย").arg(lines)) + "\r\n";
        f.write(out);
    }

    exchange::ImportRequest request;
    request.path = folder.filePath(name);
    request.fileName = name;
    request.programFolder = dir.path();
    request.programmeYear = QStringLiteral("2554");
    request.today = QDate(2011, 5, 10);
    QElapsedTimer timer;
    timer.start();
    const exchange::ImportOutcome out =
        exchange::UnitFileImport(exchange::ImportD1File(), Db::connection(SystemConfigConnection),
                                 Db::connection(SystemControlConnection))
            .run(request);
    std::printf("D1 import of %d lines: %lld ms (added %lld, refused %lld)\n", lines,
                static_cast<long long>(timer.elapsed()), static_cast<long long>(out.added),
                static_cast<long long>(out.refused));
    Db::closeAll();
    return 0;
}
