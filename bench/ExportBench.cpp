// A unit's year of the school programme through one export run: per pupil
// one D1 and one D2 line, three D3 lines and two D4 lines.
// Usage: ExportBench [pupils]   (default 20000); run under /usr/bin/time -v
// for the peak memory.
#include "exchange/SchoolExport.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void seed(const QSqlDatabase& db, int pupils)
{
    Db::Transaction tx(db);
    Db::exec(db, QStringLiteral("DELETE FROM InitialSetup"));
    Db::exec(db, QStringLiteral("INSERT INTO InitialSetup (Province_Code, Cup_Code, Cup_Name, ComputerNumber, "
                                "Province_Name, UserName) VALUES ('8000', '10701', 'โรงพยาบาลบ้านนาเดิม', '1', "
                                "'นครศรีธรรมราช', 'ผู้รับผิดชอบ')"));
    QSqlQuery general(db);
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
    sealed.prepare(QStringLiteral(
        "INSERT INTO VivirozHistory (PatientPID, ArtID, ToothNumber, DentistName, PermitNo, ClinicName, ClinicCode, "
        "VivirozDate, VivirozHistory, UserName, Cup_Code, ExportFlag, years, FlagDelete) VALUES (?, 'ท.1234', ?, "
        "'ทพ.สมชาย ฟันดี', '1234', 'คลินิกโรงเรียน', '001', '2011-05-03', '1', 'admin', '10701', 0, '2554', '1')"));
    QSqlQuery plan(db);
    plan.prepare(QStringLiteral(
        "INSERT INTO Filling_History (PID, Cup_Code, SchoolClass, Operate_Date, Operator, ToothNumber_Filling, "
        "Scaling, Years, ExportFlag) VALUES (?, '10701', '1', '2011-05-03', 'admin', ?, ?, '2554', 0)"));

    auto run = [](QSqlQuery& q) {
        if (!q.exec())
            throw Db::Error(QStringLiteral("seed failed"));
    };
    for (int i = 0; i < pupils; ++i) {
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pupils = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;

    QTemporaryDir dir;
    const QString folder = dir.path();
    QFile::copy(QDir(QStringLiteral(SEALANT_SHIPPED_DIR)).filePath(QStringLiteral("SystemConfig")),
                QDir(folder).filePath(QStringLiteral("SystemConfig")));
    QDir(folder).mkpath(QStringLiteral("Export"));
    QDir(folder).mkpath(QStringLiteral("ExportHistory"));
    ProgramState::setProgramFolder(folder);
    ProgramState::setConnectionStrings();
    AppFolder = folder + QLatin1Char('/');
    ProjectYear = QStringLiteral("2554");
    Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(9, 5)));

    try {
        const QSqlDatabase db = Db::connection(SystemConfigConnection);
        QElapsedTimer timer;
        timer.start();
        seed(db, pupils);
        const qint64 seedMs = timer.elapsed();

        exchange::SchoolExportOptions options;
        options.period = QStringLiteral("1");
        options.exportDate = Clock::today();
        options.programmeYear = ProjectYear;
        qint64 progressCalls = 0;
        options.progress = [&](const QString&) { ++progressCalls; };

        timer.restart();
        exchange::SchoolExport exporter(db, exchange::SchoolExport::exportFolder(),
                                        exchange::SchoolExport::historyFolder());
        const exchange::SchoolExportResult result = exporter.run(options);
        const qint64 exportMs = timer.elapsed();

        std::printf("pupils %d: seeding %lld ms, export %lld ms, %lld progress updates\n", pupils,
                    static_cast<long long>(seedMs), static_cast<long long>(exportMs),
                    static_cast<long long>(progressCalls));
        for (const QString& name : result.fileNames) {
            const QFileInfo info(QDir(exchange::SchoolExport::exportFolder()).filePath(name));
            std::printf("  %s %lld bytes\n", qPrintable(name), static_cast<long long>(info.size()));
        }
        const auto unsent = Db::scalar(db, QStringLiteral("SELECT (SELECT count(*) FROM GeneralHistory WHERE ExportFlag = 0)"
                                                          " + (SELECT count(*) FROM VivirozHistory WHERE ExportFlag = 0)"));
        std::printf("  rows left unsent: %lld\n", unsent ? unsent->toLongLong() : -1LL);
    } catch (const Db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const exchange::ExportError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    Db::closeAll();
    return 0;
}
