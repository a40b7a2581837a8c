#include "exchange/NationalExport.h"

#include "exchange/NationalExportList.h"
#include "exchange/SchoolExport.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/SqliteNative.h"
#include "platform/ThaiDate.h"

namespace exchange {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const FieldDef kDay{QString(), FieldKind::ExportDay};
const FieldDef kStamp{QString(), FieldKind::ExportStamp};

// The unit's kind cut to its first `keep` fields, then `more`, the day
// and the stamp; blanks kept except in the fields named in `trimmed`.
FileKind cutKind(const FileKind& unit, int keep, const QVector<FieldDef>& more, const QStringList& trimmed)
{
    FileKind k = unit;
    k.trimValues = false;
    k.fields = unit.fields.mid(0, keep) + more;
    k.fields << kDay << kStamp;
    for (FieldDef& f : k.fields)
        f.trim = trimmed.contains(f.column);
    return k;
}

} // namespace

const FileKind& nationalKindD1()
{
    // Fields 0 to 35 as the unit writes them, up to Cup_Code.
    static const FileKind k = cutKind(schoolKindD1(), 36, {{QStringLiteral("ExportFlag"), FieldKind::Value}},
                                      {QStringLiteral("PID"), QStringLiteral("PatientPhone")});
    return k;
}

const FileKind& nationalKindD2()
{
    // Fields 0 to 36 as the unit writes them, up to tooth 48.
    static const FileKind k = cutKind(schoolKindD2(), 37, {{QStringLiteral("ExportFlag"), FieldKind::Value}}, {});
    return k;
}

const FileKind& nationalKindD3()
{
    return schoolKindD3();
}

QString nationalFileName(const FileKind& kind, const QString& cupCode, const Installation& inst,
                         const QString& exportDateText, const QTime& time)
{
    return kind.prefix + cupCode + inst.provinceCode + inst.computerNumber + exportDateText
        + QString::number(time.hour()) + QString::number(time.minute()) + kind.suffix;
}

// One step of the run: its table and texts.
struct NationalExport::Step {
    const FileKind& kind;
    QString table;
    QString idColumn; // names a row in a message
    QString progressText;
    QString linePrefix;
    ExportDateRule dateRule;
};

namespace {

QString exportStamp(const QString& dateText, const QString& period)
{
    // The period is typed: like any value, it must not split the record.
    return dateText + valueText(period, FieldKind::Value, false);
}

// A count that a re-send can raise by one: digits only (blanks around them
// allowed), short enough never to overflow.
const QString kNotACount = QStringLiteral("(trim(FlagEdit) = '' OR trim(FlagEdit) GLOB '*[^0-9]*' "
                                          "OR length(trim(FlagEdit)) > 9)");
const QString kMarked = QStringLiteral("(FlagEdit <> '' AND FlagEdit IS NOT NULL)");
const QString kUnmarked = QStringLiteral("(FlagEdit = '' OR FlagEdit IS NULL)");

} // namespace

NationalExport::NationalExport(QSqlDatabase db, QString exportFolder, QString historyFolder)
    : m_db(std::move(db))
    , m_exportFolder(std::move(exportFolder))
    , m_historyFolder(std::move(historyFolder))
{
}

Installation NationalExport::installation(const NationalExportOptions& options) const
{
    Installation inst = Installation::read(m_db);
    if (!options.cupCode.isEmpty())
        inst.cupCode = options.cupCode;
    return inst;
}

void NationalExport::checkCanStart(const NationalExportOptions& options) const
{
    DFileWriter::checkFolders(m_exportFolder, m_historyFolder);
    checkNames(options, installation(options));
}

void NationalExport::checkNames(const NationalExportOptions& options, const Installation& inst) const
{
    // An earlier file of the same name holds rows marked as sent: it must
    // never be replaced. Names carry the minute only, and 1:15 and 11:5
    // give the same digits.
    const NationalSelection selection = nationalSelection(options.programmeYear, options.chosenDate);
    const QDateTime now = Clock::now();
    for (int i = 0; i < 3; ++i) {
        const Step& step = steps()[i];
        const auto any = Db::scalar(
            m_db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(step.table, selection.where),
            selection.params);
        if (!any || any->toLongLong() == 0)
            continue;
        const QString name = nationalFileName(step.kind, inst.cupCode, inst,
                                              exportDateText(step.dateRule, options.exportDate, now.date()),
                                              now.time());
        if (DFileWriter::nameInUse(m_exportFolder, m_historyFolder, name))
            throw ExportRefused(DFileWriter::nameInUseMessage(name));
    }
}

NationalExportResult NationalExport::run(const NationalExportOptions& options)
{
    DFileRun files(m_db, m_exportFolder, m_historyFolder);
    files.begin();
    NationalExportResult result;
    {
        Db::Transaction tx(m_db);
        const Installation inst = installation(options);
        checkNames(options, inst);
        Db::exec(m_db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ExportRows (rid INTEGER PRIMARY KEY)"));
        for (int i = 0; i < 3; ++i)
            result.fileNames.append(runStep(steps()[i], options, inst, files));
        Db::exec(m_db, QStringLiteral("DELETE FROM temp.ExportRows"));
        // The marks are committed with a record of the files, which take
        // their final names only then; a failure before the commit takes
        // the run's files away with the marks.
        files.commit(tx, options.runHooks);
    }

    auto line = [&](int i) {
        return steps()[i].linePrefix + options.period + QStringLiteral(" ชื่อแฟ้ม ") + result.fileNames.at(i)
            + QStringLiteral(" เรียบร้อยแล้ว ");
    };
    auto lineIfWritten = [&](int i) { return result.fileNames.at(i).isEmpty() ? QString() : line(i); };
    result.summary = QStringLiteral("ส่งออกข้อมูล") + kCrLf + line(0) + kCrLf + lineIfWritten(1) + kCrLf
        + lineIfWritten(2) + kCrLf + QStringLiteral("(ชื่อไฟล์+ปี+เดือน+วันที่ส่งข้อมูล+เวลา(ชั่วโมง)+นาที)");
    return result;
}

QString NationalExport::runStep(const Step& step, const NationalExportOptions& options, const Installation& inst,
                                DFileRun& files)
{
    const bool resend = options.chosenDate.has_value();
    const NationalSelection selection = nationalSelection(options.programmeYear, options.chosenDate);
    const QString& where = selection.where;
    const QVariantList& params = selection.params;

    // A send takes most rows of a year, often all: one pass over the table
    // in its own order beats an index on the year, which fetches the rows
    // one by one and then sorts them.
    const qint64 total =
        Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED WHERE %2").arg(step.table, where), params)
            .value_or(0)
            .toLongLong();
    if (total == 0)
        return QString();

    if (resend) {
        // A re-send adds one to each row's count: a mark that is no number
        // cannot be counted on, and SQLite would quietly take it as 0.
        const QList<QSqlRecord> bad = Db::rows(
            m_db,
            QStringLiteral("SELECT rowid, [%1], FlagEdit FROM %2 NOT INDEXED WHERE (%3) AND %4 AND %5 ORDER BY rowid "
                           "LIMIT 1")
                .arg(step.idColumn, step.table, where, kMarked, kNotACount),
            params);
        if (!bad.isEmpty())
            throw ExportError(QStringLiteral("ค่า FlagEdit \"%1\" ของแถวที่ %2 ในตาราง %3 (%4 %5) ไม่ใช่จำนวนเต็ม "
                                             "จึงนับการส่งซ้ำไม่ได้ กรุณาแก้ไขค่านี้ก่อนส่งออกข้อมูล")
                                  .arg(bad[0].value(2).toString(), bad[0].value(0).toString(), step.table,
                                       step.idColumn, bad[0].value(1).toString()));
    }

    const QDateTime moment = Clock::now();
    const QDate today = moment.date();
    const QString dateText = exportDateText(step.dateRule, options.exportDate, today);

    DFileWriter writer(files);
    writer.create(nationalFileName(step.kind, inst.cupCode, inst, dateText, moment.time()));
    writer.writeLine(headerLine(step.kind, inst, today));

    Db::exec(m_db, QStringLiteral("DELETE FROM temp.ExportRows"));
    Db::NativeStatement remember(m_db, QStringLiteral("INSERT INTO temp.ExportRows (rid) VALUES (?)"));

    QString select = QStringLiteral("SELECT rowid");
    for (const QString& c : step.kind.columns())
        select += QStringLiteral(", [") + c + QLatin1Char(']');
    select += QStringLiteral(" FROM %1 NOT INDEXED WHERE %2 ORDER BY rowid").arg(step.table, where);

    const RecordLineBuilder builder(step.kind, ThaiDate::shortDate(today), exportStamp(dateText, options.period));
    const QString ofTotal = QStringLiteral(" จาก ") + QString::number(total);
    qint64 n = 0;
    {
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

    // Only the rows whose lines are in the file are marked, found by their
    // row numbers. A re-send raises the counted rows first, then gives the
    // uncounted ones 1.
    const QString written = QStringLiteral("rowid IN (SELECT rid FROM temp.ExportRows)");
    const QVariantList day{ThaiDate::toStorage(today)};
    if (!resend) {
        Db::exec(m_db, QStringLiteral("UPDATE %1 SET FlagEdit = '1', EditDate = ? WHERE %2").arg(step.table, written),
                 day);
    } else {
        Db::exec(m_db,
                 QStringLiteral("UPDATE %1 SET FlagEdit = CAST(CAST(trim(FlagEdit) AS INTEGER) + 1 AS TEXT), "
                                "EditDate = ? WHERE %2 AND %3")
                     .arg(step.table, written, kMarked),
                 day);
        Db::exec(m_db,
                 QStringLiteral("UPDATE %1 SET FlagEdit = '1', EditDate = ? WHERE %2 AND %3")
                     .arg(step.table, written, kUnmarked),
                 day);
    }

    writer.writeLine(trailerLine(step.kind, n));
    writer.finish();
    return writer.fileName();
}

const NationalExport::Step* NationalExport::steps()
{
    static const Step s[] = {
        {nationalKindD1(), QStringLiteral("GeneralHistory"), QStringLiteral("PID"), QStringLiteral("ข้อมูลทั่วไป "),
         QStringLiteral("1. Viviroz (ข้อมูลทั่วไป) งวดที่ "), ExportDateRule::D1},
        {nationalKindD2(), QStringLiteral("ToothExamination"), QStringLiteral("PID"),
         QStringLiteral("ข้อมูลการตรวจฟัน "), QStringLiteral("2. Viviroz (ข้อมูลการตรวจฟัน) งวดที่ "),
         ExportDateRule::Today},
        {nationalKindD3(), QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID"),
         QStringLiteral("ข้อมูล Viviroz "), QStringLiteral("3. Viviroz (ข้อมูลการเคลือบหลุมร่องฟัน) งวดที่ "),
         ExportDateRule::ExportDateYearAndDay},
    };
    return s;
}

} // namespace exchange
