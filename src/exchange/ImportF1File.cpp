#include "exchange/ImportF1File.h"

#include "shell/StoredMarks.h"

namespace exchange {

QString elderNameNote(const QString& pid, const QString& name)
{
    if (!name.trimmed().isEmpty())
        return name;
    return QStringLiteral("(ไม่มีชื่อ) เลขบัตรประชาชน ") + pid;
}

void setElderlyOfficeMarks(ImportReaderInfo& r, const QString& earlierCorrection)
{
    // The office's own withdrawal names FlagDelete among the columns it
    // changed; a correction names others, and a row it corrected that the
    // unit then withdrew is the unit's withdrawal. Builds that recorded no
    // columns left OfficeEditDate alone on a withdrawal as on a correction:
    // such a row stays the office's. A unit's file sends withdrawn rows
    // only from the build that versions rows on, and then the row holds the
    // version it came with: withdrawn without one, it was the office.
    r.officeWithdrawn =
        QStringLiteral("FlagDelete = %1 AND (ImportVersion IS NULL OR (OfficeEditDate IS NOT NULL AND "
                       "(ifnull(OfficeEditFields, '') = '' OR instr(',' || OfficeEditFields || ',', ',FlagDelete,') > 0)))")
            .arg(StoredMarks::sql(StoredMarks::FlagDelete::withdrawn()));
    r.officeCorrected =
        QStringLiteral("OfficeEditDate IS NOT NULL OR (ImportVersion IS NULL AND (%1))").arg(earlierCorrection);
}

const ImportReaderInfo& ImportF1File::info() const
{
    static const ImportReaderInfo i = [] {
        ImportReaderInfo r;
        r.skipRule = ImportReaderInfo::SkipRule::F;
        r.target = ImportReaderInfo::Target::SystemControl;
        r.onError = ImportReaderInfo::OnError::Stop;
        r.table = QStringLiteral("GeneralHistory");
        r.keyColumns = {QStringLiteral("PID")};
        r.onHeld = ImportReaderInfo::OnHeld::Rewrite;
        // One row per citizen ID: the first. A rewritten row goes to the
        // office's next run again.
        r.unitColumn = QStringLiteral("CUP_Code");
        setElderlyOfficeMarks(r, QStringLiteral("CUP_Code LIKE '%X'"));
        // The office's run marks these on the rows it passes on.
        r.notCompared << QStringLiteral("FlagEdit") << QStringLiteral("EditDate");
        // Waiting again, to be passed on as a correction.
        r.reopen = QStringLiteral("FlagEdit = CASE WHEN FlagEdit IN (%1, %2) THEN %3 ELSE FlagEdit END")
                       .arg(StoredMarks::sql(StoredMarks::FlagEdit::sent()), StoredMarks::sql(StoredMarks::FlagEdit::done()),
                            StoredMarks::sql(StoredMarks::FlagEdit::pending()));
        r.yearColumn = QStringLiteral("YEARS");
        r.importType = QStringLiteral("3");
        r.archiveFolder = QStringLiteral("ImportDentureHistory");
        r.heading = QStringLiteral("นำเข้าข้อมูลการตรวจสุขภาพฟันผู้สูงอายุ(ตรวจเชิงรุก)เรียบร้อย");
        r.b1 = 41;
        r.b2 = 49;
        r.b3 = 29;
        r.refusedLabel = QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน ");
        r.unitWord = QStringLiteral(" ราย");
        r.errorCaption = QStringLiteral("ชื่อผู้สูงอายุที่นำข้อมูลเข้าไม่ได้");
        r.listSubject = QStringLiteral("ชื่อผู้สูงอายุ");
        return r;
    }();
    return i;
}

const QVector<ImportLayout>& ImportF1File::layouts() const
{
    using T = ColumnType;
    using C = FieldCheck;
    // 36 fields as written; the export day (34) and stamp (35) are not read.
    static const QVector<ImportLayout> l{{34, 36,
        {
            // What the examination window asks for before a save: the ID,
            // the name, the age and the day; each box as long as it takes.
            {"PID", 0, T::Text, false, C::CitizenId, true},
            {"Name", 1, T::Text, false, C::ByType, true, 50},
            {"Gender", 2, T::Text, false, C::ElderGender},
            {"Age", 3, T::Integer, false, C::ByType, true, 2},
            {"UpperAnteriorTotal", 4, T::Integer, false, C::ByType, false, 2},
            {"UpperAnteriorDecay", 5, T::Integer, false, C::ByType, false, 2},
            {"UpperAnteriorMobility", 6, T::Integer, false, C::ByType, false, 2},
            {"LowerAnteriorTotal", 7, T::Integer, false, C::ByType, false, 2},
            {"LowerAnteriorDecay", 8, T::Integer, false, C::ByType, false, 2},
            {"LowerAnteriorMobility", 9, T::Integer, false, C::ByType, false, 2},
            {"UpperPosteriorTotal", 10, T::Integer, false, C::ByType, false, 2},
            {"UpperPosteriorDecay", 11, T::Integer, false, C::ByType, false, 2},
            {"UpperPosteriorMobility", 12, T::Integer, false, C::ByType, false, 2},
            {"LowerPosteriorTotal", 13, T::Integer, false, C::ByType, false, 2},
            {"LowerPosteriorDecay", 14, T::Integer, false, C::ByType, false, 2},
            {"LowerPosteriorMobility", 15, T::Integer, false, C::ByType, false, 2},
            {"ServiceAccessibility", 16, T::Text, false, C::TickedCodes},
            {"DentureType", 17, T::Text, false, C::TickedCodes},
            {"UpperTP", 18, T::Integer, false, C::ByType, false, 2},
            {"LowerTP", 19, T::Integer, false, C::ByType, false, 2},
            {"WorkingDuration", 20, T::Integer, false, C::ByType, false, 2},
            {"Functionality", 21, T::YesNo},
            {"Examiner", 22, T::Text},
            {"CUP_Code", 23, T::Text, false, C::UnitCode, true, 5},
            {"ArtNo", 24, T::Text, false, C::ByType, false, 5},
            {"ExamDate", 25, T::Date, true, C::ByType, true},
            {"ExportFlag", 26, T::SentCount},
            {"ExportDate", 27, T::Date, true},
            // Live "1" or withdrawn "0": every row holds one.
            {"FlagDelete", 28, T::Text, false, C::DeleteMark, true},
            {"DeletePerson", 29, T::Text},
            {"DeleteDate", 30, T::Date, true},
            {"FlagEdit", 31, T::Text, false, FieldCheck::Flag},
            {"EditPerson", 32, T::Text},
            {"EditDate", 33, T::Date, true},
        },
        {{34, C::ExportDay, QStringLiteral("ExportDay")}, {35, C::ExportStamp, QStringLiteral("ExportStamp")}}}};
    return l;
}

QString ImportF1File::refusedNote(const QVector<QString>& fields) const
{
    return elderNameNote(fields.value(0), fields.value(1));
}

} // namespace exchange
