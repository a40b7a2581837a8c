#include "exchange/NationalExport.h"

#include "exchange/FileLayout.h"
#include "exchange/NationalExportList.h"
#include "exchange/SchoolExport.h"
#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/StoredMarks.h"

namespace exchange {
namespace {


// The unit's kind cut to its first `keep` fields, then `more`, the day
// and the stamp; blanks kept except in the fields named in `trimmed`.
FileKind cutKind(const FileKind& unit, int keep, const QVector<FieldDef>& more, const QStringList& trimmed)
{
    FileKind k = unit;
    k.trimValues = false;
    k.fields = unit.fields.mid(0, keep) + more;
    k.fields << kExportDay << kExportStamp;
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

// One step of the run: its file, and the column that names a row in a
// message.
struct NationalExport::Step {
    DFileStep file;
    QString idColumn;
};

namespace {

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

void NationalExport::checkCanStart() const
{
    DFileWriter::checkFolders(m_exportFolder, m_historyFolder);
}

NationalExportResult NationalExport::run(const NationalExportOptions& options)
{
    // Names carry the minute without leading zeros (11 January 10:05 and
    // 1 November 10:05 give one name): an earlier file of the same name
    // keeps its rows under a name of its own.
    ExportRun run(m_db, m_exportFolder, m_historyFolder, DFileRun::SameName::KeepEarlier);
    run.begin();
    run.open();
    const Installation inst = installation(options);
    NationalExportResult result;
    QStringList linePrefixes;
    for (int i = 0; i < 3; ++i) {
        result.fileNames.append(runStep(steps()[i], options, inst, run));
        linePrefixes.append(steps()[i].file.linePrefix);
    }
    run.commit(options.runHooks);
    result.summary = dFilesSummary(linePrefixes, options.period, result.fileNames, run.keptFiles());
    return result;
}

void NationalExport::checkCounts(const Step& step, const RowSelection& rows) const
{
    // A re-send adds one to each row's count: a mark that is no number
    // cannot be counted on, and SQLite would quietly take it as 0.
    const QList<QSqlRecord> bad =
        Db::rows(m_db,
                 QStringLiteral("SELECT rowid, [%1], FlagEdit FROM %2 AND %3 AND %4 ORDER BY rowid LIMIT 1")
                     .arg(step.idColumn, rows.from(), kMarked, kNotACount),
                 rows.params);
    if (!bad.isEmpty())
        throw ExportError(QStringLiteral("ค่า FlagEdit \"%1\" ของแถวที่ %2 ในตาราง %3 (%4 %5) ไม่ใช่จำนวนเต็ม "
                                         "จึงนับการส่งซ้ำไม่ได้ กรุณาแก้ไขค่านี้ก่อนส่งออกข้อมูล")
                              .arg(bad[0].value(2).toString(), bad[0].value(0).toString(), rows.table, step.idColumn,
                                   bad[0].value(1).toString()));
}

QString NationalExport::runStep(const Step& step, const NationalExportOptions& options, const Installation& inst,
                                ExportRun& run)
{
    const bool resend = options.chosenDate.has_value();
    const NationalSelection selection = nationalSelection(options.programmeYear, options.chosenDate);
    // A send takes most rows of a year, often all: one pass over the table
    // in its own order beats an index on the year, which fetches the rows
    // one by one and then sorts them.
    const RowSelection rows{step.file.table, selection.where, selection.params, true};
    if (resend)
        checkCounts(step, rows);

    auto name = [&](const QString& dateText, const QDateTime& moment) {
        return nationalFileName(step.file.kind, inst.cupCode, inst, dateText, moment.time());
    };
    // A send marks FlagEdit "1"; a re-send raises the counted rows first,
    // then gives the uncounted ones 1.
    auto mark = [&](ExportRunFile& file, const QVariantList& day) {
        const QString sent =
            QStringLiteral("FlagEdit = %1, EditDate = ?").arg(StoredMarks::sql(StoredMarks::FlagEdit::sent()));
        if (!resend) {
            file.mark(sent, day);
            return;
        }
        file.mark(QStringLiteral("FlagEdit = CAST(CAST(trim(FlagEdit) AS INTEGER) + 1 AS TEXT), EditDate = ?"), day,
                  kMarked);
        file.mark(sent, day, kUnmarked);
    };
    return writeDFile(run, step.file, rows, options, inst, name, mark);
}

const NationalExport::Step* NationalExport::steps()
{
    static const Step s[] = {
        {{nationalKindD1(), QStringLiteral("GeneralHistory"), QStringLiteral("ข้อมูลทั่วไป "),
          QStringLiteral("1. Viviroz (ข้อมูลทั่วไป) งวดที่ "), ExportDateRule::D1},
         QStringLiteral("PID")},
        {{nationalKindD2(), QStringLiteral("ToothExamination"), QStringLiteral("ข้อมูลการตรวจฟัน "),
          QStringLiteral("2. Viviroz (ข้อมูลการตรวจฟัน) งวดที่ "), ExportDateRule::Today},
         QStringLiteral("PID")},
        {{nationalKindD3(), QStringLiteral("VivirozHistory"), QStringLiteral("ข้อมูล Viviroz "),
          QStringLiteral("3. Viviroz (ข้อมูลการเคลือบหลุมร่องฟัน) งวดที่ "), ExportDateRule::ExportDateYearAndDay},
         QStringLiteral("PatientPID")},
    };
    return s;
}

} // namespace exchange
