/*
 * Exports four school tables in one run, each to a file of its own, and marks the rows taken. A
 * static table pairs each file's description with two selections, one for new rows and one for the
 * rows of a past export day; whether the options hold a chosen date decides which of them the
 * whole run uses. Every step passes its selection, a naming rule and a marking rule to
 * writeDFile(), all on one shared ExportRun that is opened before the first step and committed
 * after the last.
 */
#include "exchange/SchoolExport.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace exchange {
namespace {

const auto v = valueField;
const auto date = dateField;
const auto yesNo = yesNoField;

// Trimming is set on the finished kind because fileKind() takes no argument for it; D1 asks for
// it, the other three do not.
FileKind makeKind(const char* suffix, const char* tag, const QString& trailerWords, bool trim,
                  QVector<FieldDef> fields)
{
    FileKind k = fileKind(QStringLiteral("Viviroz"), suffix, tag, trailerWords, std::move(fields));
    k.trimValues = trim;
    return k;
}

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Fields "17" to "47" stand after the export day, apart from "16" to "46": the list is not
// in tooth order.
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
         v("Cup_Code"),   v("ExportFlag"),  kExportDay,       v("17"),          v("27"),
         v("37"),         v("47"),          kExportStamp});
    return k;
}

// The tooth fields run 18 to 11, 21 to 28, 38 to 31, then 41 to 48, so the lower jaw starts on the
// side where the upper one ended.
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
         v("ExportFlag"), kExportDay, kExportStamp});
    return k;
}

const FileKind& schoolKindD3()
{
    static const FileKind k = makeKind(
        "D3", "VivirozHistory", QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น "), false,
        {v("PatientPID"), v("ArtID"), v("ToothNumber"), v("DentistName"), v("PermitNo"), v("ClinicName"),
         v("ClinicCode"), date("VivirozDate"), v("VivirozHistory"), v("PayFlag"), v("UserName"),
         v("Cup_Code"), v("ExportFlag"), kExportDay, kExportStamp});
    return k;
}

// Scaling, TopicalFluoride, Food, CleanTooth and OHI are plain values here, though D1 and D2 write
// fields of these names as yes/no. ExportFlag is no field of this file, yet the step still selects
// and marks by it.
const FileKind& schoolKindD4()
{
    static const FileKind k = makeKind(
        "D4", "FillingHistory", QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น "), false,
        {v("PID"), v("Cup_Code"), v("SchoolClass"), date("Operate_Date"), v("Operator"),
         v("ToothNumber_Filling"), v("ToothNumber_Extraction"), v("Scaling"), v("CompleteCase"),
         date("CompleteDate"), v("Filling_History"), v("Extraction_History"), v("Scaling_History"),
         v("Pulp_Treatment"), v("ToothNumber_PulpTreatment"), v("Pulp_History"), v("TopicalFluoride"),
         v("TopicalFluoride_History"), v("Food"), v("Food_History"), v("CleanTooth"),
         v("CleanTooth_History"), v("OHI"), v("OHI_History"), kExportDay, kExportStamp});
    return k;
}

// One step of the run: its file and selections.
struct SchoolExport::Step {
    DFileStep file;
    // New rows; every "?" is the programme year.
    QString newWhere;
    // Rows of a past export day: the day, then the programme year.
    QString resendWhere;
    // Year of the file name: the export date's (D1) or today's.
    bool nameYearFromExportDate;
};

namespace {

const QString kResendLive = QStringLiteral("FlagDelete = '1' AND ExportDate = ? AND years = ?");
// A row whose ExportFlag is NULL fails "= 0" and is not taken as new; only a re-send of its export
// day can reach it.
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
    return ExportRun::programSubfolder(QStringLiteral("Export"));
}

QString SchoolExport::historyFolder()
{
    return ProgramState::path(QStringLiteral("ExportHistory"));
}

void SchoolExport::checkCanStart() const
{
    DFileWriter::checkFolders(m_exportFolder, m_historyFolder);
}

SchoolExportResult SchoolExport::run(const SchoolExportOptions& options)
{
    // Built once and shared by all later runs, so it holds nothing of a single run: the year and
    // the chosen day are bound as parameters in runStep().
    static const Step steps[] = {
        {{schoolKindD1(), QStringLiteral("GeneralHistory"), QStringLiteral("ข้อมูลทั่วไป "),
          QStringLiteral("1. Viviroz (ข้อมูลทั่วไป) งวดที่ "), ExportDateRule::D1},
         kNewLive, kResendLive, true},
        {{schoolKindD2(), QStringLiteral("ToothExamination"), QStringLiteral("ข้อมูลการตรวจฟัน "),
          QStringLiteral("2. Viviroz (ข้อมูลการตรวจฟัน) งวดที่ "), ExportDateRule::Today},
         kNewLive, kResendLive, false},
        // "And" binds before "Or": every live unsent tooth of any year, and
        // the re-sealed teeth of the programme year that went out once.
        {{schoolKindD3(), QStringLiteral("VivirozHistory"), QStringLiteral("ข้อมูล Viviroz "),
          QStringLiteral("3. Viviroz งวดที่ "), ExportDateRule::ExportDateYearAndDay},
         QStringLiteral("(FlagDelete = '1' AND ExportFlag = 0) OR (ExportFlag = 1 AND VivirozHistory = '2' "
                        "AND years = ?)"),
         kResendLive, false},
        // Plan items carry no deletion flag.
        {{schoolKindD4(), QStringLiteral("Filling_History"), QStringLiteral("ข้อมูล Filling "),
          QStringLiteral("4. Viviroz (Filling) งวดที่ "), ExportDateRule::ExportDateYearAndDay},
         QStringLiteral("ExportFlag = 0 AND Years = ?"), QStringLiteral("ExportDate = ? AND Years = ?"), false},
    };

    // Names carry the minute without leading zeros (11 January 10:05 and
    // 1 November 10:05 give one name): an earlier file of the same name
    // keeps its rows under a name of its own.
    ExportRun run(m_db, m_exportFolder, m_historyFolder, DFileRun::SameName::KeepEarlier);
    run.begin();
    run.open();
    const Installation inst = Installation::read(m_db);
    SchoolExportResult result;
    QStringList linePrefixes;
    for (const Step& step : steps) {
        result.fileNames.append(runStep(step, options, inst, run));
        linePrefixes.append(step.file.linePrefix);
    }
    // An exception in any step leaves before this line, so the commit is reached only when all
    // four steps have returned.
    run.commit(options.runHooks);
    // The unit's message names the files written, with no gap for the others.
    result.summary = dFilesSummary(linePrefixes, options.period, result.fileNames, run.keptFiles(),
                                   StepWithoutFile::NoLine);
    return result;
}

// Returns the name that run() appends beside the step's line prefix, which keeps the two lists
// matched index by index for the summary.
QString SchoolExport::runStep(const Step& step, const SchoolExportOptions& options, const Installation& inst,
                              ExportRun& run)
{
    const bool resend = options.chosenDate.has_value();
    // The values follow the order of the "?" marks: day then year for a re-send, the year alone
    // for new rows. Each new selection therefore has to keep exactly one "?".
    const RowSelection rows{step.file.table, resend ? step.resendWhere : step.newWhere,
                            resend ? QVariantList{ThaiDate::toStorage(*options.chosenDate), options.programmeYear}
                                   : QVariantList{options.programmeYear}};

    // With an export date in December and a run in January, D1 is named with the old year and the
    // other three with the new one.
    auto name = [&](const QString&, const QDateTime& moment) {
        const int year = step.nameYearFromExportDate ? options.exportDate.year() : moment.date().year();
        return exportFileName(step.file.kind, inst, year, moment);
    };
    // A send raises ExportFlag; a re-send raises the counted rows first,
    // then gives the uncounted ones 1.
    auto mark = [&](ExportRunFile& file, const QVariantList& day) {
        // The day comes first because the "?" of SET stands before those of WHERE.
        const QVariantList params = day + rows.params;
        const QString set = QStringLiteral("ExportFlag = ExportFlag + 1, ExportDate = ?");
        // For new rows the raise also ends the selection: 0 becomes 1. A D3 tooth at 1 with
        // VivirozHistory '2' goes out again and becomes 2, which neither half of its condition
        // matches any more.
        if (!resend) {
            file.mark(set, params, rows.where);
            return;
        }
        // In SQL NULL + 1 stays NULL, hence two statements: a count of 2 becomes 3, a missing one
        // becomes 1. The order matters when the chosen day is also the new export day: a row given
        // 1 first would still match the selection, now with a count, and be raised to 2. The
        // parentheses keep a selection containing OR whole under the added AND.
        file.mark(set, params, QStringLiteral("ExportFlag IS NOT NULL AND (%1)").arg(rows.where));
        file.mark(QStringLiteral("ExportFlag = 1, ExportDate = ?"), params,
                  QStringLiteral("ExportFlag IS NULL AND (%1)").arg(rows.where));
    };
    // The lambdas capture locals of this function by reference, so they must not be kept beyond
    // this call.
    return writeDFile(run, step.file, rows, options, inst, name, mark);
}

} // namespace exchange
