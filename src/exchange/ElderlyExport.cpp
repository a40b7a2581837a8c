#include "exchange/ElderlyExport.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "platform/SqliteNative.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QDir>

namespace exchange {
namespace {

FieldDef v(const char* column)
{
    return {QString::fromLatin1(column), FieldKind::Value};
}
FieldDef date(const char* column)
{
    return {QString::fromLatin1(column), FieldKind::Date};
}
const FieldDef kEmpty{QString(), FieldKind::Empty};
const FieldDef kDay{QString(), FieldKind::ExportDay};
const FieldDef kStamp{QString(), FieldKind::ExportStamp};

// Values go as stored: untrimmed, TABs kept; the name carries the day only.
FileKind makeKind(const char* suffix, const char* tag, const QString& trailerWords, QVector<FieldDef> fields)
{
    FileKind k;
    k.prefix = QStringLiteral("Denture");
    k.suffix = QString::fromLatin1(suffix);
    k.headerKind = k.suffix;
    k.headerTag = QString::fromLatin1(tag);
    k.trailerWords = trailerWords;
    k.trailerUnit = QStringLiteral(" ราย");
    k.trimValues = false;
    k.keepTabs = true;
    k.nameHasTime = false;
    k.fields = std::move(fields);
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

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

const QString kTable = QStringLiteral("GeneralHistory");
const QString kNewRows = QStringLiteral("ExportFlag = 0 AND FlagDelete = '1'");
const QString kRowsOfDay = QStringLiteral("FlagDelete = '1' AND ExportDate = ?");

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
         kDay, kStamp});
    return k;
}

const FileKind& elderlyKindF2Unit()
{
    static const FileKind k = [] {
        QVector<FieldDef> f = f2Leading();
        f += {v("FlagDelete"), kEmpty, v("DeletePerson"), kEmpty, date("DeleteDate"), kEmpty,
              v("EditPerson"), kEmpty, date("EditDate"), kEmpty, kDay, kStamp};
        return makeKind("F2", "InsertHistory", QStringLiteral("ส่งข้อมูลทั้งสิ้น "), f);
    }();
    return k;
}

const FileKind& elderlyKindF2Office()
{
    static const FileKind k = [] {
        QVector<FieldDef> f = f2Leading();
        f += {v("FlagDelete"), kEmpty, v("DeletePerson"), kEmpty, date("DeleteDate"), kEmpty, v("FlagEdit"), kEmpty,
              v("EditPerson"), kEmpty, date("EditDate"), kEmpty, kDay, kStamp};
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
        f += {v("ExportFlag"), date("ExportDate"), kStamp};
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
    QString stamp;
    switch (kind) {
    case ElderlyKind::F1:
        // The export date's month, replaced by today's below October, as in
        // the school programme's D1 stamp.
        stamp = QString::number(exportDate.year())
            + (today.month() < 10 ? two(today.month()) : two(exportDate.month())) + two(today.day());
        break;
    case ElderlyKind::F2:
        stamp = QString::number(today.year()) + two(today.month()) + two(today.day());
        break;
    case ElderlyKind::F3:
        stamp = QString::number(exportDate.year()) + QString::number(exportDate.month())
            + QString::number(exportDate.day());
        break;
    }
    // The period is typed: like any value, it must not split the record.
    return stamp + valueText(period, FieldKind::Value, false);
}

QString exportCountText(qint64 count)
{
    return NumberFormat::format(double(count), QStringLiteral("000000000000.00"));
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
    const QString base = AppFolder.isEmpty() ? ProgramState::programFolder() : AppFolder;
    return QDir(base).filePath(QStringLiteral("ExportDenture"));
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
    QString table;
    const FileKind* kind = nullptr;
    QString where; // the rows to send
    QVariantList params;
    QString unitColumn; // the name takes the last row's code from it...
    QString unitCode;   // ...or, where empty, this code
    std::function<QString(const Installation& inst, const QString& unit)> fileName;
    QDate headerDay;
    QString exportDay;
    QString stamp;
    QString marks; // SET clause for the rows written
    QVariantList markParams;
    QString messageHead; // before the period number
    QString messageTail; // after " เรียบร้อยแล้ว "
};

namespace {

const QString kOfficeWaiting = QStringLiteral("(FlagEdit = '' OR FlagEdit IS NULL OR FlagEdit = '0') AND FlagDelete = '1'");
const QString kSentOnceMore = QStringLiteral("ExportFlag = CASE WHEN ExportFlag IS NULL THEN 1 ELSE ExportFlag + 1 END");
const QString kF1Message = QStringLiteral("ส่งออกข้อมูลตรวจสุขภาพช่องปากผู้สูงอายุ (ตรวจเชิงรุก) งวดที่ ");
const QString kF2Message = QStringLiteral("ส่งออกข้อมูลการใส่ฟัน งวดที่ ");
const QString kF3Message = QStringLiteral("ส่งออกข้อมูลการตรวจเชิงรับ(ตรวจฟันผู้สูงอายุเพื่อใส่ฟัน)งวดที่ ");
const QString kDayHint = QStringLiteral("(ชื่อไฟล์+ปี+เดือน+วัน)");
const QString kSendDayHint = QStringLiteral("(ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล)");

QVariantList chosenDayParam(const ElderlyExportOptions& o)
{
    return o.chosenDate ? QVariantList{ThaiDate::toStorage(*o.chosenDate)} : QVariantList{};
}

} // namespace

ElderlyExportResult ElderlyExport::run(const Plan& p, const ElderlyExportOptions& options)
{
    checkCanStart();
    ElderlyExportResult result;
    DFileRun files(m_control, m_exportFolder, m_historyFolder, DFileRun::SameName::KeepEarlier);
    files.begin();
    Db::Transaction tx(m_control);

    // The file is named after the last row written.
    const QString where = QLatin1Char('(') + p.where + QLatin1Char(')');
    const QString unitSelect =
        p.unitColumn.isEmpty() ? QStringLiteral("1") : QString(QLatin1Char('[') + p.unitColumn + QLatin1Char(']'));
    const auto last = Db::scalar(
        m_control, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid DESC LIMIT 1").arg(unitSelect, p.table, where),
        p.params);
    if (!last)
        return result;
    if (options.rowsFound)
        options.rowsFound();
    const QString unit = p.unitColumn.isEmpty() ? p.unitCode : NullToEmpty(*last);

    const FileKind& kind = *p.kind;
    const Installation inst = Installation::read(m_config);
    DFileWriter writer(files);
    writer.create(p.fileName(inst, unit));
    writer.writeLine(headerLine(kind, inst, p.headerDay));

    Db::exec(m_control, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ExportRows (rid INTEGER PRIMARY KEY)"));
    Db::exec(m_control, QStringLiteral("DELETE FROM temp.ExportRows"));
    {
        Db::NativeStatement remember(m_control, QStringLiteral("INSERT INTO temp.ExportRows (rid) VALUES (?)"));
        QString select = QStringLiteral("SELECT rowid");
        for (const QString& c : kind.columns())
            select += QStringLiteral(", [") + c + QLatin1Char(']');
        select += QStringLiteral(" FROM %1 WHERE %2 ORDER BY rowid").arg(p.table, where);

        const RecordLineBuilder builder(kind, p.exportDay, p.stamp);
        Db::NativeStatement rows(m_control, select);
        for (int i = 0; i < p.params.size(); ++i)
            rows.bindText(i + 1, p.params.at(i).toString());
        while (rows.step()) {
            ++result.count;
            writer.writeRecord(builder, rows, 1);
            remember.bindInt(1, rows.columnInt(0));
            remember.step();
            remember.reset();
            if (result.count % 100 == 0 && options.progress)
                options.progress();
        }
    }
    writer.writeLine(QString());
    writer.writeLine(trailerLine(kind, result.count));
    writer.finish();

    // Exactly the rows whose lines are in the file.
    Db::exec(m_control,
             QStringLiteral("UPDATE %1 SET %2 WHERE rowid IN (SELECT rid FROM temp.ExportRows)").arg(p.table, p.marks),
             p.markParams);
    Db::exec(m_control, QStringLiteral("DELETE FROM temp.ExportRows"));
    files.commit(tx, options.runHooks);

    result.fileName = writer.fileName();
    result.countText = exportCountText(result.count);
    result.message = p.messageHead + options.period + QStringLiteral(" ชื่อแฟ้ม ") + result.fileName
        + QStringLiteral(" เรียบร้อยแล้ว ") + p.messageTail;
    return result;
}

ElderlyExportResult ElderlyExport::runUnitF1(const ElderlyExportOptions& options)
{
    const QDate today = Clock::today();
    const QDate exportDate = options.exportDate;
    Plan p;
    p.table = kTable;
    p.kind = &elderlyKindF1();
    p.where = options.chosenDate ? kRowsOfDay : kNewRows;
    p.params = chosenDayParam(options);
    p.unitColumn = QStringLiteral("CUP_Code");
    p.fileName = [&](const Installation& inst, const QString& unit) {
        return elderlyFileName(ElderlyKind::F1, inst, unit, exportDate, today);
    };
    p.headerDay = today;
    p.exportDay = ThaiDate::shortDate(today);
    p.stamp = elderlyExportStamp(ElderlyKind::F1, exportDate, today, options.period);
    p.marks = kSentOnceMore + QStringLiteral(", ExportDate = ?");
    p.markParams = {ThaiDate::toStorage(exportDate)};
    p.messageHead = kF1Message;
    p.messageTail = kDayHint;
    return run(p, options);
}

ElderlyExportResult ElderlyExport::runUnitF2(const ElderlyExportOptions& options)
{
    const QDate today = Clock::today();
    Plan p;
    p.table = QStringLiteral("GeneralHistoryInsert");
    p.kind = &elderlyKindF2Unit();
    // Never sent, or inserted while the insertion is not sent yet.
    p.where = options.chosenDate ? kRowsOfDay
                                 : QStringLiteral("ExportFlag = 0 AND FlagDelete = '1' OR ([Insert] = '9' AND "
                                                  "(FlagEdit <> '5' OR FlagEdit IS NULL) AND FlagDelete = '1')");
    p.params = chosenDayParam(options);
    p.unitColumn = QStringLiteral("Cup_CodeInsert");
    p.fileName = [&](const Installation& inst, const QString& unit) {
        return elderlyFileName(ElderlyKind::F2, inst, unit, today, today);
    };
    p.headerDay = today;
    p.exportDay = ThaiDate::shortDate(today);
    p.stamp = elderlyExportStamp(ElderlyKind::F2, today, today, options.period);
    // "5": the inserted denture is sent.
    p.marks = kSentOnceMore + QStringLiteral(", FlagEdit = CASE WHEN [Insert] = '9' THEN '5' ELSE FlagEdit END, "
                                             "ExportDate = ?");
    p.markParams = {ThaiDate::toStorage(today)};
    p.messageHead = kF2Message;
    p.messageTail = kSendDayHint;
    return run(p, options);
}

ElderlyExportResult ElderlyExport::runUnitF3(const ElderlyExportOptions& options)
{
    const QDate today = Clock::today();
    const QDate exportDate = options.exportDate;
    Plan p;
    p.table = QStringLiteral("ToothExamination");
    p.kind = &elderlyKindF3();
    p.where = options.chosenDate ? kRowsOfDay : kNewRows;
    p.params = chosenDayParam(options);
    p.unitColumn = QStringLiteral("Cup_Code");
    p.fileName = [&](const Installation& inst, const QString& unit) {
        return elderlyFileName(ElderlyKind::F3, inst, unit, exportDate, today);
    };
    p.headerDay = today;
    p.stamp = elderlyExportStamp(ElderlyKind::F3, exportDate, today, options.period);
    p.marks = kSentOnceMore + QStringLiteral(", ExportDate = ?");
    p.markParams = {ThaiDate::toStorage(exportDate)};
    p.messageHead = kF3Message;
    p.messageTail = kSendDayHint;
    return run(p, options);
}

ElderlyExportResult ElderlyExport::runOfficeF1(const ElderlyExportOptions& options, const QString& officeCode)
{
    const QDate today = Clock::today();
    const QDate exportDate = options.exportDate;
    Plan p;
    p.table = kTable;
    p.kind = &elderlyKindF1();
    p.where = kOfficeWaiting + (options.chosenDate ? QStringLiteral(" AND ExportDate = ?") : QString());
    p.params = chosenDayParam(options);
    p.unitCode = officeCode;
    p.fileName = [&](const Installation& inst, const QString& unit) {
        return elderlyFileName(ElderlyKind::F1, inst, unit, exportDate, today);
    };
    p.headerDay = today;
    p.exportDay = ThaiDate::shortDate(today);
    p.stamp = elderlyExportStamp(ElderlyKind::F1, exportDate, today, options.period);
    // "5": passed on after a correction.
    p.marks = QStringLiteral("FlagEdit = CASE WHEN FlagEdit IS NULL OR FlagEdit = '' THEN '1' ELSE '5' END, "
                             "EditDate = ?");
    p.markParams = {ThaiDate::toStorage(today)};
    p.messageHead = kF1Message;
    p.messageTail = kDayHint;
    return run(p, options);
}

ElderlyExportResult ElderlyExport::runOfficeF2(const ElderlyExportOptions& options, const QString& officeCode)
{
    const QDate today = Clock::today();
    Plan p;
    p.table = QStringLiteral("GeneralHistoryInsert");
    p.kind = &elderlyKindF2Office();
    // Not passed on, or inserted while the insertion is not passed on
    // (a withdrawn row's insertion too).
    p.where = options.chosenDate ? kOfficeWaiting + QStringLiteral(" AND ExportDate = ?")
                                 : QStringLiteral("(FlagEdit = '' OR FlagEdit IS NULL) AND FlagDelete = '1' OR "
                                                  "([Insert] = '9' AND (FlagEdit <> '5' OR FlagEdit IS NULL))");
    p.params = chosenDayParam(options);
    p.unitCode = officeCode;
    p.fileName = [&](const Installation& inst, const QString& unit) {
        return elderlyFileName(ElderlyKind::F2, inst, unit, today, today);
    };
    p.headerDay = today;
    p.exportDay = ThaiDate::shortDate(today);
    p.stamp = elderlyExportStamp(ElderlyKind::F2, today, today, options.period);
    // "1": passed on; "5": passed on as inserted or after a correction. An
    // empty mark counts as a Null one, so an inserted row is "5" at once.
    p.marks = QStringLiteral("FlagEdit = CASE WHEN (FlagEdit IS NULL OR FlagEdit = '') AND ([Insert] IS NULL OR "
                             "[Insert] <> '9') THEN '1' ELSE '5' END, EditDate = ?");
    p.markParams = {ThaiDate::toStorage(today)};
    p.messageHead = kF2Message;
    p.messageTail = kSendDayHint;
    return run(p, options);
}

ElderlyExportResult ElderlyExport::runOfficeF3(const ElderlyExportOptions& options, const QString& officeCode)
{
    const QDate today = Clock::today();
    const QDate exportDate = options.exportDate;
    Plan p;
    p.table = QStringLiteral("ToothExamination");
    p.kind = &elderlyKindF3();
    p.where = kOfficeWaiting + (options.chosenDate ? QStringLiteral(" AND ExportDate = ?") : QString());
    p.params = chosenDayParam(options);
    p.unitCode = officeCode;
    p.fileName = [&](const Installation& inst, const QString& unit) {
        return elderlyFileName(ElderlyKind::F3, inst, unit, exportDate, today);
    };
    p.headerDay = today;
    p.stamp = elderlyExportStamp(ElderlyKind::F3, exportDate, today, options.period);
    p.marks = QStringLiteral("FlagEdit = '1', EditDate = ?");
    p.markParams = {ThaiDate::toStorage(today)};
    p.messageHead = kF3Message;
    p.messageTail = kSendDayHint;
    return run(p, options);
}

} // namespace exchange
