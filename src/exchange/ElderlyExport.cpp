#include "exchange/ElderlyExport.h"

#include "exchange/ExportRun.h"
#include "exchange/FileLayout.h"
#include "exchange/NationalF2History.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QSqlQuery>

#include <algorithm>

namespace exchange {
namespace {

const auto v = valueField;
const auto date = dateField;

// Values go as stored: untrimmed, TABs kept; the name carries the day only.
FileKind makeKind(const char* suffix, const char* tag, const QString& trailerWords, QVector<FieldDef> fields)
{
    FileKind k = fileKind(QStringLiteral("Denture"), suffix, tag, trailerWords, std::move(fields));
    k.keepTabs = true;
    k.nameHasTime = false;
    return k;
}

QVector<FieldDef> f2Leading()
{
    return {v("PID"),          v("Name"),           v("Sex"),          v("Age"),
            date("ExamDate"),  v("Insert"),         v("Disease"),      v("AddressNo"),
            v("Moo"),          v("Soi"),            v("Road"),         v("Amphur"),
            v("Tambon"),       v("Province"),       v("PostCode"),     v("DentistName"),
            v("DentistCode"),  v("DentureStatusUpper"), v("DentureStatusLower"), v("DentureDuration"),
            v("DentureNeedUpper"), v("DentureNeedLower"), v("Scaling"), v("Filling"),
            v("Extraction"),   v("OralSurgery"),    v("DentureType"),  v("Advise"),
            v("Budget"),       date("ImpressionDate"), date("InsertDate"), v("DentistInsertCode"),
            v("DentistInsertName"), v("Cup_CodeInsert"), v("ClinicNameInsert"), date("RecordDate"),
            v("RefundType"),   v("ExportFlag"),     date("ExportDate")};
}

const QString kNewRows = QStringLiteral("ExportFlag = 0 AND FlagDelete = '1'");
const QString kRowsOfDay = QStringLiteral("FlagDelete = '1' AND ExportDate = ?");
// A unit's F2 of a past day: its live rows and the withdrawals it sent
// that day (a delete sets the count back to 0, the send that carries the
// withdrawal counts it and leaves its day), so that an office that takes
// the file sent again in place of a lost one hears them too.
const QString kFittingsOfDay =
    QStringLiteral("ExportDate = ? AND (FlagDelete = '1' OR (FlagDelete = '0' AND ExportFlag > 0))");
// At an office: live, and not passed on or corrected here since.
const QString kOfficeWaiting = QStringLiteral("(FlagEdit = '' OR FlagEdit IS NULL OR FlagEdit = '0') AND FlagDelete = '1'");

} // namespace

const FileKind& elderlyKindF1()
{
    static const FileKind k = makeKind(
        "F1", "GeneralHistoryDenture", QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น "),
        {v("PID"), v("Name"), v("Gender"), v("Age"), v("UpperAnteriorTotal"), v("UpperAnteriorDecay"),
         v("UpperAnteriorMobility"), v("LowerAnteriorTotal"), v("LowerAnteriorDecay"), v("LowerAnteriorMobility"),
         v("UpperPosteriorTotal"), v("UpperPosteriorDecay"), v("UpperPosteriorMobility"), v("LowerPosteriorTotal"),
         v("LowerPosteriorDecay"), v("LowerPosteriorMobility"), v("ServiceAccessibility"), v("DentureType"),
         v("UpperTP"), v("LowerTP"), v("WorkingDuration"), {QStringLiteral("Functionality"), FieldKind::YesNo},
         v("Examiner"), v("CUP_Code"), v("ArtNo"), date("ExamDate"), v("ExportFlag"), date("ExportDate"),
         v("FlagDelete"), v("DeletePerson"), date("DeleteDate"), v("FlagEdit"), v("EditPerson"), date("EditDate"),
         kExportDay, kExportStamp});
    return k;
}

const FileKind& elderlyKindF2Unit()
{
    static const FileKind k = [] {
        QVector<FieldDef> f = f2Leading();
        f += {v("FlagDelete"), kEmptyField,  v("DeletePerson"), kEmptyField, date("DeleteDate"), kEmptyField,
              v("EditPerson"), kEmptyField,  date("EditDate"),  kEmptyField, kExportDay,         kExportStamp};
        return makeKind("F2", "InsertHistory", QStringLiteral("ส่งข้อมูลทั้งสิ้น "), f);
    }();
    return k;
}

const FileKind& elderlyKindF2Office()
{
    static const FileKind k = [] {
        QVector<FieldDef> f = f2Leading();
        f += {v("FlagDelete"), kEmptyField,      v("DeletePerson"), kEmptyField, date("DeleteDate"),
              kEmptyField,     v("FlagEdit"),    kEmptyField,       v("EditPerson"), kEmptyField,
              date("EditDate"), kEmptyField,     kExportDay,        kExportStamp};
        return makeKind("F2", "InsertHistory", QStringLiteral("ส่งข้อมูลทั้งสิ้น "), f);
    }();
    return k;
}

const FileKind& elderlyKindF3()
{
    static const FileKind k = [] {
        QVector<FieldDef> f{v("PID"), date("ExamDate"), v("UserName"), v("Cup_Code"), date("RecordDate")};
        for (int tooth : {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                          38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48})
            for (const char* code : {"C", "R", "P"})
                f.append({QString::number(tooth) + QLatin1String(code), FieldKind::Value});
        f += {v("ExportFlag"), date("ExportDate"), kExportStamp};
        return makeKind("F3", "VivirozHistory", QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น "), f);
    }();
    return k;
}

QString elderlyFileName(ElderlyKind kind, const Installation& inst, const QString& unitCode, const QDate& exportDate,
                        const QDate& today)
{
    Installation named = inst;
    named.cupCode = unitCode;
    switch (kind) {
    case ElderlyKind::F1:
        return exportFileName(elderlyKindF1(), named, exportDate.year(), QDateTime(today, QTime(0, 0)));
    case ElderlyKind::F2:
        return exportFileName(elderlyKindF2Unit(), named, today.year(), QDateTime(today, QTime(0, 0)));
    case ElderlyKind::F3:
        break;
    }
    return exportFileName(elderlyKindF3(), named, exportDate.year(), QDateTime(exportDate, QTime(0, 0)));
}

QString elderlyExportStamp(ElderlyKind kind, const QDate& exportDate, const QDate& today, const QString& period)
{
    switch (kind) {
    case ElderlyKind::F1:
        // As the school programme's D1 stamp.
        return periodStamp(exportDateText(ExportDateRule::D1, exportDate, today), period);
    case ElderlyKind::F2:
        return periodStamp(exportDateText(ExportDateRule::Today, exportDate, today), period);
    case ElderlyKind::F3:
        break;
    }
    return periodStamp(QString::number(exportDate.year()) + QString::number(exportDate.month())
                           + QString::number(exportDate.day()),
                       period);
}

QString exportCountText(qint64 count)
{
    return NumberFormat::format(double(count), QStringLiteral("000000000000.00"));
}

const QString& liveInsertionsPending()
{
    static const QString where =
        QStringLiteral("([Insert] = '9' AND (FlagEdit <> '5' OR FlagEdit IS NULL) AND FlagDelete = '1')");
    return where;
}

const QString& unitWithdrawalsPending()
{
    // A send leaves its day: a row deleted without one (an earlier build's
    // delete of a row never sent) is nothing the office holds.
    static const QString where = QStringLiteral("(ExportFlag = 0 AND FlagDelete = '0' AND ExportDate IS NOT NULL)");
    return where;
}

const QString& officeWithdrawalsToTell()
{
    // Only the row the nation holds live: a fitting it never had, or whose
    // withdrawal went, stays home.
    static const QString where = QStringLiteral("(NationalHeld = '1' AND FlagDelete <> '1')");
    return where;
}

const QString& unitFittingsOfDay()
{
    return kFittingsOfDay;
}

namespace {

// The office's national F2 rows: the nation takes a live line for its live
// fitting's correction, so an elder's withdrawal goes before the fitting
// made since. The run writes them so and the window lists them so.
RowSelection officeF2Rows()
{
    RowSelection rows;
    rows.table = QStringLiteral("GeneralHistoryInsert");
    rows.first = QStringLiteral("coalesce(FlagDelete, '') <> '1'");
    return rows;
}

} // namespace

RowSelection officeFittingsPending(const QSqlDatabase& control)
{
    RowSelection rows = officeF2Rows();
    const QString going = kOfficeWaiting + QStringLiteral(" OR ") + liveInsertionsPending();
    rows.where = going + QStringLiteral(" OR ") + officeWithdrawalsToTell();
    // Looked for only where a fitting waits undecided: most sends find none.
    if (anyUndecided(control))
        rows.where += QStringLiteral(" OR ") + undecidedWithdrawalsBefore(going);
    return rows;
}

RowSelection officeFittingsOfDay(const QSqlDatabase& control, const QDate& day)
{
    RowSelection rows = officeF2Rows();
    const QString ofDay = kOfficeWaiting + QStringLiteral(" AND ExportDate = ?");
    rows.where = ofDay;
    rows.params = {ThaiDate::toStorage(day)};
    if (anyUndecided(control)) {
        rows.where = QLatin1Char('(') + ofDay + QStringLiteral(") OR ") + undecidedWithdrawalsBefore(ofDay);
        rows.params << ThaiDate::toStorage(day);
    }
    return rows;
}

ElderlyExport::ElderlyExport(QSqlDatabase config, QSqlDatabase control, QString exportFolder, QString historyFolder)
    : m_config(std::move(config))
    , m_control(std::move(control))
    , m_exportFolder(std::move(exportFolder))
    , m_historyFolder(std::move(historyFolder))
{
}

QString ElderlyExport::exportFolder()
{
    return ExportRun::programSubfolder(QStringLiteral("ExportDenture"));
}

QString ElderlyExport::historyFolder()
{
    return ProgramState::path(QStringLiteral("ExportDentureHistory"));
}

void ElderlyExport::checkCanStart() const
{
    DFileWriter::checkFolders(m_exportFolder, m_historyFolder);
}

// One run: what it selects, how it names, stamps and marks.
struct ElderlyExport::Plan {
    ElderlyKind kindId = ElderlyKind::F1;
    const FileKind* kind = nullptr;
    RowSelection rows;  // the rows to send
    QString unitColumn; // the name takes the last row's code from it...
    QString unitCode;   // ...or, where empty, this code
    QDate today;
    QDate exportDate;  // the name's and the stamp's
    QString exportDay; // the record's day field
    QString stamp;
    QString marks; // SET clause for the rows written
    QVariantList markParams;
    QString messageHead; // before the period number
    QString messageTail; // after " เรียบร้อยแล้ว "
};

namespace {

const QString kSentOnceMore = QStringLiteral("ExportFlag = CASE WHEN ExportFlag IS NULL THEN 1 ELSE ExportFlag + 1 END");
const QString kDayHint = QStringLiteral("(ชื่อไฟล์+ปี+เดือน+วัน)");
const QString kSendDayHint = QStringLiteral("(ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล)");

// What a kind's runs share at a unit and at an office.
struct KindTexts {
    QString table;
    QString unitColumn; // the unit's code in a row
    QString message;
    QString hint;
};

const KindTexts& kindTexts(ElderlyKind kind)
{
    static const KindTexts f1{QStringLiteral("GeneralHistory"), QStringLiteral("CUP_Code"),
                              QStringLiteral("ส่งออกข้อมูลตรวจสุขภาพช่องปากผู้สูงอายุ (ตรวจเชิงรุก) งวดที่ "), kDayHint};
    static const KindTexts f2{QStringLiteral("GeneralHistoryInsert"), QStringLiteral("Cup_CodeInsert"),
                              QStringLiteral("ส่งออกข้อมูลการใส่ฟัน งวดที่ "), kSendDayHint};
    static const KindTexts f3{QStringLiteral("ToothExamination"), QStringLiteral("Cup_Code"),
                              QStringLiteral("ส่งออกข้อมูลการตรวจเชิงรับ(ตรวจฟันผู้สูงอายุเพื่อใส่ฟัน)งวดที่ "),
                              kSendDayHint};
    return kind == ElderlyKind::F1 ? f1 : kind == ElderlyKind::F2 ? f2 : f3;
}

QVariantList chosenDayParam(const ElderlyExportOptions& o)
{
    return o.chosenDate ? QVariantList{ThaiDate::toStorage(*o.chosenDate)} : QVariantList{};
}

} // namespace

ElderlyExport::Plan ElderlyExport::plan(ElderlyKind kind, const ElderlyExportOptions& options)
{
    const KindTexts& texts = kindTexts(kind);
    Plan p;
    p.kindId = kind;
    p.kind = kind == ElderlyKind::F1 ? &elderlyKindF1() : kind == ElderlyKind::F2 ? &elderlyKindF2Unit()
                                                                                   : &elderlyKindF3();
    p.rows.table = texts.table;
    p.rows.params = chosenDayParam(options);
    p.today = Clock::today();
    // F2 is all of today: the export date is unused.
    p.exportDate = kind == ElderlyKind::F2 ? p.today : options.exportDate;
    // F3 records leave the day field empty.
    if (kind != ElderlyKind::F3)
        p.exportDay = ThaiDate::shortDate(p.today);
    p.stamp = elderlyExportStamp(kind, p.exportDate, p.today, options.period);
    p.messageHead = texts.message;
    p.messageTail = texts.hint;
    return p;
}

ElderlyExport::Plan ElderlyExport::unitPlan(ElderlyKind kind, const ElderlyExportOptions& options)
{
    Plan p = plan(kind, options);
    p.rows.where = options.chosenDate ? kRowsOfDay : kNewRows;
    p.unitColumn = kindTexts(kind).unitColumn;
    p.marks = kSentOnceMore + QStringLiteral(", ExportDate = ?");
    p.markParams = {ThaiDate::toStorage(p.exportDate)};
    return p;
}

ElderlyExport::Plan ElderlyExport::officePlan(ElderlyKind kind, const ElderlyExportOptions& options,
                                              const QString& officeCode)
{
    Plan p = plan(kind, options);
    if (kind == ElderlyKind::F2)
        p.kind = &elderlyKindF2Office();
    p.rows.where = kOfficeWaiting + (options.chosenDate ? QStringLiteral(" AND ExportDate = ?") : QString());
    p.unitCode = officeCode;
    p.markParams = {ThaiDate::toStorage(p.today)};
    return p;
}

ElderlyExportResult ElderlyExport::run(const Plan& p, const ElderlyExportOptions& options)
{
    checkCanStart();
    ElderlyExportResult result;
    ExportRun run(m_control, m_exportFolder, m_historyFolder, DFileRun::SameName::KeepEarlier);
    run.begin();
    run.open();
    const RowSelection& rows = p.rows;

    // The file is named after the last row written.
    const QString unitSelect =
        p.unitColumn.isEmpty() ? QStringLiteral("1") : Db::bracketed(p.unitColumn);
    const auto last = Db::scalar(
        m_control, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1").arg(unitSelect, rows.from()),
        rows.params);
    if (!last)
        return result;
    if (options.rowsFound)
        options.rowsFound();
    const QString unit = p.unitColumn.isEmpty() ? p.unitCode : NullToEmpty(*last);

    const Installation inst = Installation::read(m_config);
    ExportRunFile file(run, elderlyFileName(p.kindId, inst, unit, p.exportDate, p.today),
                       headerLine(*p.kind, inst, p.today));
    std::function<void(qint64)> every100;
    if (options.progress)
        every100 = [&](qint64) { options.progress(); };
    result.count = file.writeRows(rows, *p.kind, p.exportDay, p.stamp, every100);
    // Exactly the rows whose lines are in the file.
    file.mark(p.marks, p.markParams);
    file.finish({QString(), trailerLine(*p.kind, result.count)});
    run.commit(options.runHooks);

    result.fileName = file.fileName();
    result.countText = exportCountText(result.count);
    result.message = p.messageHead + options.period + QStringLiteral(" ชื่อแฟ้ม ") + result.fileName
        + QStringLiteral(" เรียบร้อยแล้ว ") + p.messageTail + keptFilesNote(run.keptFiles());
    return result;
}

ElderlyExportResult ElderlyExport::runUnitF1(const ElderlyExportOptions& options)
{
    return run(unitPlan(ElderlyKind::F1, options), options);
}

ElderlyExportResult ElderlyExport::runUnitF2(const ElderlyExportOptions& options)
{
    Plan p = unitPlan(ElderlyKind::F2, options);
    // Never sent, inserted while the insertion is not sent yet, or deleted
    // after its send (it goes once more, as withdrawn).
    p.rows.where = options.chosenDate ? unitFittingsOfDay()
                                      : QStringLiteral("ExportFlag = 0 AND FlagDelete = '1' OR ") + liveInsertionsPending()
            + QStringLiteral(" OR ") + unitWithdrawalsPending();
    // "5": the inserted denture is sent.
    p.marks = kSentOnceMore + QStringLiteral(", FlagEdit = CASE WHEN [Insert] = '9' THEN '5' ELSE FlagEdit END, "
                                             "ExportDate = ?");
    return run(p, options);
}

ElderlyExportResult ElderlyExport::runUnitF3(const ElderlyExportOptions& options)
{
    return run(unitPlan(ElderlyKind::F3, options), options);
}

ElderlyExportResult ElderlyExport::runOfficeF1(const ElderlyExportOptions& options, const QString& officeCode)
{
    Plan p = officePlan(ElderlyKind::F1, options, officeCode);
    // "5": passed on after a correction.
    p.marks = QStringLiteral("FlagEdit = CASE WHEN FlagEdit IS NULL OR FlagEdit = '' THEN '1' ELSE '5' END, "
                             "EditDate = ?");
    return run(p, options);
}

ElderlyExportResult ElderlyExport::runOfficeF2(const ElderlyExportOptions& options, const QString& officeCode)
{
    Plan p = officePlan(ElderlyKind::F2, options, officeCode);
    // An earlier build's rows are settled first, where the files can tell.
    const NationalSettling settling =
        settleNationalHoldings(m_control, m_historyFolder, installationCode(m_config));
    // Withdrawals first (officeF2Rows).
    p.rows = options.chosenDate ? officeFittingsOfDay(m_control, *options.chosenDate) : officeFittingsPending(m_control);
    // "1": passed on; "5": passed on as inserted, after a correction or as
    // withdrawn (never to go again). An empty mark counts as a Null one, so
    // an inserted row is "5" at once. What the nation now holds of each
    // row is written with its marks, in the run's transaction.
    p.marks = QStringLiteral("FlagEdit = CASE WHEN (FlagEdit IS NULL OR FlagEdit = '') AND ([Insert] IS NULL OR "
                             "[Insert] <> '9') AND FlagDelete = '1' THEN '1' ELSE '5' END, EditDate = ?, "
                             "NationalHeld = CASE WHEN FlagDelete = '1' THEN '1' ELSE '0' END");
    ElderlyExportResult result = run(p, options);
    result.notice = settling.notice;
    return result;
}

ElderlyExportResult ElderlyExport::runOfficeF3(const ElderlyExportOptions& options, const QString& officeCode)
{
    Plan p = officePlan(ElderlyKind::F3, options, officeCode);
    p.marks = QStringLiteral("FlagEdit = '1', EditDate = ?");
    return run(p, options);
}

} // namespace exchange
