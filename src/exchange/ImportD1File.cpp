#include "exchange/ImportD1File.h"

#include "exchange/ImportCutters.h"
#include "exchange/ImportF1File.h"
#include "shell/StoredMarks.h"

namespace exchange {
namespace {

using T = ColumnType;
using C = FieldCheck;

// Fields 0 to 37, the same in both layouts: required as the examination
// window asks for them before a save (the record day is the save's own),
// each text as long as its box takes (a phone as its mask shows it).
QVector<ImportColumn> commonColumns()
{
    return {
        {"PID", 0, T::TrimmedText, false, C::CitizenId, true},
        {"RecordDate", 1, T::Date, false, C::ByType, true},
        {"PatientName", 2, T::TrimmedText, false, C::ByType, true, 50},
        {"PatientAge", 3, T::Integer, false, C::ByType, false, 2},
        {"BirthDate", 4, T::Date},
        {"PatientGender", 5, T::TrimmedText, false, C::Gender, true},
        {"School", 6, T::TrimmedText, false, C::ByType, true},
        {"SchoolCode", 7, T::TrimmedText},
        {"SchoolClass", 8, T::TrimmedText, false, C::Grade, true},
        {"S_Tel", 9, T::TrimmedText, false, C::ByType, false, 11},
        {"P_Address", 10, T::TrimmedText, false, C::ByType, false, 10},
        {"P_Moo", 11, T::TrimmedText, false, C::ByType, false, 2},
        {"P_Soi", 12, T::TrimmedText, false, C::ByType, false, 30},
        {"P_Road", 13, T::TrimmedText, false, C::ByType, false, 30},
        {"P_Tambon", 14, T::TrimmedText, false, C::ByType, false, 30},
        {"P_Amphur", 15, T::TrimmedText, false, C::ByType, false, 30},
        {"P_Province", 16, T::TrimmedText, false, C::ByType, false, 30},
        {"P_Zip", 17, T::TrimmedText, false, C::ByType, false, 5},
        {"ExamDate", 18, T::Date, false, C::ByType, true},
        {"ParentName", 19, T::TrimmedText, false, C::ByType, false, 50},
        {"PatientPhone", 20, T::TrimmedText, false, C::ByType, false, 11},
        {"16", 21, T::Text, false, C::MolarMark},
        {"26", 22, T::Text, false, C::MolarMark},
        {"36", 23, T::Text, false, C::MolarMark},
        {"46", 24, T::Text, false, C::MolarMark},
        {"Scaling", 25, T::YesNo},
        {"Filling", 26, T::Integer, false, C::ByType, false, 2},
        {"Extraction", 27, T::Integer, false, C::ByType, false, 2},
        {"Exam_Fname", 28, T::TrimmedText, false, C::ByType, false, 30},
        {"Exam_Lname", 29, T::TrimmedText, false, C::ByType, false, 50},
        {"CUP_ID", 30, T::TrimmedText},
        {"Dent_ID", 31, T::TrimmedText},
        {"Modify_Date", 32, T::Date},
        {"Modify_By", 33, T::TrimmedText},
        {"UserName", 34, T::TrimmedText},
        // Every window stamps the unit's code.
        {"Cup_Code", 35, T::Text, false, C::UnitCode, true, 5},
        {"ExportFlag", 36, T::ExportCount},
        // The day of the run, on every line the writer writes.
        {"ExportDate", 37, T::Date, false, C::ExportDay},
    };
}

} // namespace

const ImportReaderInfo& ImportD1File::info() const
{
    static const ImportReaderInfo i = [] {
        ImportReaderInfo r;
        r.skipRule = ImportReaderInfo::SkipRule::D;
        r.target = ImportReaderInfo::Target::SystemConfig;
        r.onError = ImportReaderInfo::OnError::Stop;
        r.table = QStringLiteral("GeneralHistory");
        r.keyColumns = {QStringLiteral("PID")};
        // A pupil re-examined in a later grade: the row takes the file's
        // values, as the unit's own row did, and is counted again by the
        // next closing and the next send to the national level. A
        // correction of the same examination goes to the national level
        // again but stays counted by the period that closed it.
        r.onHeld = ImportReaderInfo::OnHeld::RewriteHigherGrade;
        r.gradeColumn = QStringLiteral("SchoolClass");
        r.reopen = QStringLiteral("FlagEdit = NULL");
        r.newExamination = QStringLiteral("FlagDelete = %1, EditPerson = NULL, EditDate = NULL, "
                                          "OfficeEditDate = NULL, OfficeEditFields = NULL, "
                                          "ReportFlag = NULL, ReportDate = NULL")
                               .arg(StoredMarks::sql(StoredMarks::FlagDelete::live()));
        r.unitColumn = QStringLiteral("Cup_Code");
        r.dayColumn = QStringLiteral("ExamDate");
        setSchoolOfficeMarks(r);
        r.gradesChartsOf = QStringLiteral("ToothExamination");
        r.yearColumn = QStringLiteral("years");
        r.importType = QStringLiteral("0");
        r.archiveFolder = QStringLiteral("ImportHistory");
        r.heading = QStringLiteral("นำเข้าข้อมูลประวัติทั่วไปเรียบร้อย");
        r.b1 = 25;
        r.b2 = 33;
        r.b3 = 29;
        r.refusedLabel = QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน ");
        r.unitWord = QStringLiteral(" ราย");
        r.errorCaption = kPupilsCaption;
        r.listSubject = kPupilsSubject;
        return r;
    }();
    return i;
}

const QVector<ImportLayout>& ImportD1File::layouts() const
{
    static const QVector<ImportLayout> l = [] {
        // A unit's export: 43 fields, the export stamp (42) not read.
        ImportLayout unit{42, 43, commonColumns(), {{42, C::ExportStamp, QStringLiteral("ExportStamp")}},
                          LayoutWriter::Unit};
        unit.columns += {{"17", 38, T::Text, false, C::MolarMark},
                         {"27", 39, T::Text, false, C::MolarMark},
                         {"37", 40, T::Text, false, C::MolarMark},
                         {"47", 41, T::Text, false, C::MolarMark}};
        // A provincial office's export: 39 fields, the stamp (38) not read.
        ImportLayout office{38, 39, commonColumns(), {{38, C::ExportStamp, QStringLiteral("ExportStamp")}},
                            LayoutWriter::Office};
        return QVector<ImportLayout>{unit, office};
    }();
    return l;
}

QString ImportD1File::refusedNote(const QVector<QString>& fields) const
{
    return elderNameNote(fields.value(0).trimmed(), fields.value(2).trimmed());
}

void setSchoolOfficeMarks(ImportReaderInfo& r)
{
    // D lines carry no withdrawal and no corrector: FlagDelete "0" and
    // EditPerson are the office's own, whichever build wrote them.
    r.officeWithdrawn = QStringLiteral("FlagDelete = %1").arg(StoredMarks::sql(StoredMarks::FlagDelete::withdrawn()));
    r.officeCorrected = QStringLiteral("OfficeEditDate IS NOT NULL OR coalesce(EditPerson, '') <> '' OR FlagEdit = %1")
                            .arg(StoredMarks::sql(StoredMarks::FlagEdit::pending()));
}

void ImportD1File::cut(QStringView line, QVector<QString>& fields) const
{
    cutD1Fields(line, fields);
}

} // namespace exchange
