#include "exchange/SchoolExport.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/SqliteNative.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

#include <QDir>

namespace exchange {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

FieldDef v(const char* column)
{
    return {QString::fromLatin1(column), FieldKind::Value};
}
FieldDef date(const char* column)
{
    return {QString::fromLatin1(column), FieldKind::Date};
}
FieldDef yesNo(const char* column)
{
    return {QString::fromLatin1(column), FieldKind::YesNo};
}
const FieldDef kDay{QString(), FieldKind::ExportDay};
const FieldDef kStamp{QString(), FieldKind::ExportStamp};

FileKind makeKind(const char* suffix, const char* tag, const QString& trailerWords, bool trim,
                  QVector<FieldDef> fields)
{
    FileKind k;
    k.prefix = QStringLiteral("Viviroz");
    k.suffix = QString::fromLatin1(suffix);
    k.headerKind = k.suffix;
    k.headerTag = QString::fromLatin1(tag);
    k.trailerWords = trailerWords;
    k.trailerUnit = QStringLiteral(" ราย");
    k.trimValues = trim;
    k.fields = std::move(fields);
    return k;
}

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

} // namespace

const FileKind& schoolKindD1()
{
    static const FileKind k = makeKind(
        "D1", "GeneralHistory", QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น "), true,
        {v("PID"),        date("RecordDate"), v("PatientName"), v("PatientAge"), date("BirthDate"),
         v("PatientGender"), v("School"),   v("SchoolCode"),  v("SchoolClass"), v("S_Tel"),
         v("P_Address"),  v("P_Moo"),       v("P_Soi"),       v("P_Road"),      v("P_Tambon"),
         v("P_Amphur"),   v("P_Province"),  v("P_Zip"),       date("ExamDate"), v("ParentName"),
         v("PatientPhone"), v("16"),        v("26"),          v("36"),          v("46"),
         yesNo("Scaling"), v("Filling"),    v("Extraction"),  v("Exam_Fname"),  v("Exam_Lname"),
         v("CUP_ID"),     v("Dent_ID"),     date("Modify_Date"), v("Modify_By"), v("UserName"),
         v("Cup_Code"),   v("ExportFlag"),  kDay,             v("17"),          v("27"),
         v("37"),         v("47"),          kStamp});
    return k;
}

const FileKind& schoolKindD2()
{
    static const FileKind k = makeKind(
        "D2", "ToothExamination", QStringLiteral("ส่งข้อมูลทั้งสิ้น "), false,
        {v("PID"),  date("ExamDate"), v("UserName"), v("Cup_Code"), date("RecordDate"),
         v("18"),   v("17"), v("16"), v("15"), v("14"), v("13"), v("12"), v("11"),
         v("21"),   v("22"), v("23"), v("24"), v("25"), v("26"), v("27"), v("28"),
         v("38"),   v("37"), v("36"), v("35"), v("34"), v("33"), v("32"), v("31"),
         v("41"),   v("42"), v("43"), v("44"), v("45"), v("46"), v("47"), v("48"),
         yesNo("TopicalFluoride"), yesNo("Food"), yesNo("CleanTooth"), yesNo("OHI"),
         v("ExportFlag"), kDay, kStamp});
    return k;
}

const FileKind& schoolKindD3()
{
    static const FileKind k = makeKind(
        "D3", "VivirozHistory", QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น "), false,
        {v("PatientPID"), v("ArtID"), v("ToothNumber"), v("DentistName"), v("PermitNo"), v("ClinicName"),
         v("ClinicCode"), date("VivirozDate"), v("VivirozHistory"), v("PayFlag"), v("UserName"),
         v("Cup_Code"), v("ExportFlag"), kDay, kStamp});
    return k;
}

const FileKind& schoolKindD4()
{
    static const FileKind k = makeKind(
        "D4", "FillingHistory", QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น "), false,
        {v("PID"), v("Cup_Code"), v("SchoolClass"), date("Operate_Date"), v("Operator"),
         v("ToothNumber_Filling"), v("ToothNumber_Extraction"), v("Scaling"), v("CompleteCase"),
         date("CompleteDate"), v("Filling_History"), v("Extraction_History"), v("Scaling_History"),
         v("Pulp_Treatment"), v("ToothNumber_PulpTreatment"), v("Pulp_History"), v("TopicalFluoride"),
         v("TopicalFluoride_History"), v("Food"), v("Food_History"), v("CleanTooth"),
         v("CleanTooth_History"), v("OHI"), v("OHI_History"), kDay, kStamp});
    return k;
}

QString exportDateText(ExportDateRule rule, const QDate& exportDate, const QDate& today)
{
    switch (rule) {
    case ExportDateRule::D1:
        return QString::number(exportDate.year())
            + (today.month() < 10 ? two(today.month()) : two(exportDate.month())) + two(today.day());
    case ExportDateRule::Today:
        return QString::number(today.year()) + two(today.month()) + two(today.day());
    case ExportDateRule::ExportDateYearAndDay:
        break;
    }
    return QString::number(exportDate.year()) + two(today.month()) + two(exportDate.day());
}

// One step of the run: its table, selections and texts.
struct SchoolExport::Step {
    const FileKind& kind;
    QString table;
    // New rows; every "?" is the programme year.
    QString newWhere;
    // Rows of a past export day: the day, then the programme year.
    QString resendWhere;
    QString progressText;
    QString linePrefix;
    // Year of the file name: the export date's (D1) or today's.
    bool nameYearFromExportDate;
    ExportDateRule stamp;
};

namespace {

const QString kResendLive = QStringLiteral("FlagDelete = '1' AND ExportDate = ? AND years = ?");
const QString kNewLive = QStringLiteral("ExportFlag = 0 AND FlagDelete = '1' AND years = ?");

} // namespace

SchoolExport::SchoolExport(QSqlDatabase db, QString exportFolder, QString historyFolder)
    : m_db(std::move(db))
    , m_exportFolder(std::move(exportFolder))
    , m_historyFolder(std::move(historyFolder))
{
}

QString SchoolExport::exportFolder()
{
    const QString base = AppFolder.isEmpty() ? ProgramState::programFolder() : AppFolder;
    return QDir(base).filePath(QStringLiteral("Export"));
}

QString SchoolExport::historyFolder()
{
    return ProgramState::path(QStringLiteral("ExportHistory"));
}

void SchoolExport::checkCanStart(const SchoolExportOptions& options) const
{
    DFileWriter::checkFolders(m_exportFolder, m_historyFolder);
    const Installation inst = Installation::read(m_db);
    const QDateTime now = Clock::now();
    const QString names[] = {
        exportFileName(schoolKindD1(), inst, options.exportDate.year(), now),
        exportFileName(schoolKindD2(), inst, now.date().year(), now),
        exportFileName(schoolKindD3(), inst, now.date().year(), now),
        exportFileName(schoolKindD4(), inst, now.date().year(), now),
    };
    for (const QString& name : names)
        if (DFileWriter::nameInUse(m_exportFolder, m_historyFolder, name))
            throw ExportRefused(DFileWriter::nameInUseMessage(name));
}

SchoolExportResult SchoolExport::run(const SchoolExportOptions& options)
{
    static const Step steps[] = {
        {schoolKindD1(), QStringLiteral("GeneralHistory"), kNewLive, kResendLive,
         QStringLiteral("ข้อมูลทั่วไป "), QStringLiteral("1. Viviroz (ข้อมูลทั่วไป) งวดที่ "), true, ExportDateRule::D1},
        {schoolKindD2(), QStringLiteral("ToothExamination"), kNewLive, kResendLive,
         QStringLiteral("ข้อมูลการตรวจฟัน "), QStringLiteral("2. Viviroz (ข้อมูลการตรวจฟัน) งวดที่ "), false,
         ExportDateRule::Today},
        // "And" binds before "Or": every live unsent tooth of any year, and
        // the re-sealed teeth of the programme year that went out once.
        {schoolKindD3(), QStringLiteral("VivirozHistory"),
         QStringLiteral("(FlagDelete = '1' AND ExportFlag = 0) OR (ExportFlag = 1 AND VivirozHistory = '2' "
                        "AND years = ?)"),
         kResendLive, QStringLiteral("ข้อมูล Viviroz "), QStringLiteral("3. Viviroz งวดที่ "), false,
         ExportDateRule::ExportDateYearAndDay},
        // Plan items carry no deletion flag.
        {schoolKindD4(), QStringLiteral("Filling_History"), QStringLiteral("ExportFlag = 0 AND Years = ?"),
         QStringLiteral("ExportDate = ? AND Years = ?"), QStringLiteral("ข้อมูล Filling "),
         QStringLiteral("4. Viviroz (Filling) งวดที่ "), false, ExportDateRule::ExportDateYearAndDay},
    };

    // An earlier run finishes first: its files may take names this run
    // checks.
    DFileRun files(m_db, m_exportFolder, m_historyFolder);
    files.begin();
    checkCanStart(options);
    SchoolExportResult result;
    {
        Db::Transaction tx(m_db);
        Db::exec(m_db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ExportRows (rid INTEGER PRIMARY KEY)"));
        for (const Step& step : steps)
            result.fileNames.append(runStep(step, options, files));
        Db::exec(m_db, QStringLiteral("DELETE FROM temp.ExportRows"));
        // The marks are committed with a record of the files, which take
        // their final names only then; a failure before the commit takes
        // the run's files away with the marks.
        files.commit(tx, options.runHooks);
    }

    auto ownLine = [&](int i) {
        const QString& name = result.fileNames.at(i);
        if (name.isEmpty())
            return QString();
        return steps[i].linePrefix + options.period + QStringLiteral(" ชื่อแฟ้ม ") + name
            + QStringLiteral(" เรียบร้อยแล้ว ");
    };
    result.summary = QStringLiteral("ส่งออกข้อมูล") + kCrLf + steps[0].linePrefix + options.period
        + QStringLiteral(" ชื่อแฟ้ม ") + result.fileNames.at(0) + QStringLiteral(" เรียบร้อยแล้ว ") + kCrLf
        + ownLine(1) + kCrLf + ownLine(2) + kCrLf + ownLine(3) + kCrLf
        + QStringLiteral("(ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล+เวลา(ชั่วโมง)+นาที)");
    return result;
}

QString SchoolExport::runStep(const Step& step, const SchoolExportOptions& options, DFileRun& files)
{
    const bool resend = options.chosenDate.has_value();
    const QString where = resend ? step.resendWhere : step.newWhere;
    const QVariantList params = resend
        ? QVariantList{ThaiDate::toStorage(*options.chosenDate), options.programmeYear}
        : QVariantList{options.programmeYear};

    const qint64 total = Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(step.table, where),
                                    params)
                             .value_or(0)
                             .toLongLong();
    if (total == 0)
        return QString();

    const Installation inst = Installation::read(m_db);
    const QDateTime moment = Clock::now();
    const QDate today = moment.date();
    const QDate exportDate = options.exportDate;
    const int nameYear = step.nameYearFromExportDate ? exportDate.year() : today.year();

    QString stamp = exportDateText(step.stamp, exportDate, today);
    // The period is typed: like any value, it must not split the record.
    stamp += valueText(options.period, FieldKind::Value, false);

    DFileWriter writer(files);
    writer.create(exportFileName(step.kind, inst, nameYear, moment));
    writer.writeLine(headerLine(step.kind, inst, today));

    Db::exec(m_db, QStringLiteral("DELETE FROM temp.ExportRows"));
    Db::NativeStatement remember(m_db, QStringLiteral("INSERT INTO temp.ExportRows (rid) VALUES (?)"));

    const QStringList columns = step.kind.columns();
    QString select = QStringLiteral("SELECT rowid");
    for (const QString& c : columns)
        select += QStringLiteral(", [") + c + QLatin1Char(']');
    select += QStringLiteral(" FROM %1 WHERE %2 ORDER BY rowid").arg(step.table, where);

    const RecordLineBuilder builder(step.kind, ThaiDate::shortDate(today), stamp);
    const QString ofTotal = QStringLiteral(" จาก ") + QString::number(total);
    qint64 n = 0;
    {
        // Tens of thousands of rows: read straight from SQLite.
        Db::NativeStatement rows(m_db, select);
        for (int i = 0; i < params.size(); ++i)
            rows.bindText(i + 1, params.at(i).toString());
        while (rows.step()) {
            ++n;
            writer.writeRecord(builder, rows, 1);
            remember.bindInt(1, rows.columnInt(0));
            remember.step();
            remember.reset();
            if (n % 100 == 0 && options.progress)
                options.progress(step.progressText + QString::number(n) + ofTotal);
        }
    }
    if (options.progress)
        options.progress(step.progressText + QString::number(n) + QStringLiteral(" จาก ") + QString::number(n));

    // Only the rows whose lines are in the file are marked; a re-send
    // raises the counted rows first, then gives the uncounted ones 1.
    const QString written = QStringLiteral(" AND rowid IN (SELECT rid FROM temp.ExportRows)");
    QVariantList markParams{ThaiDate::toStorage(today)};
    markParams += params;
    if (!resend) {
        Db::exec(m_db,
                 QStringLiteral("UPDATE %1 SET ExportFlag = ExportFlag + 1, ExportDate = ? WHERE (%2)")
                         .arg(step.table, where)
                     + written,
                 markParams);
    } else {
        Db::exec(m_db,
                 QStringLiteral("UPDATE %1 SET ExportFlag = ExportFlag + 1, ExportDate = ? "
                                "WHERE ExportFlag IS NOT NULL AND (%2)")
                         .arg(step.table, where)
                     + written,
                 markParams);
        Db::exec(m_db,
                 QStringLiteral("UPDATE %1 SET ExportFlag = 1, ExportDate = ? WHERE ExportFlag IS NULL AND (%2)")
                         .arg(step.table, where)
                     + written,
                 markParams);
    }

    writer.writeLine(trailerLine(step.kind, n));
    writer.finish();
    return writer.fileName();
}

} // namespace exchange
