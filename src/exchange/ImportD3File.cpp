#include "exchange/ImportD3File.h"

#include "exchange/ImportD1File.h"
#include "platform/RecordLimits.h"

namespace exchange {

using T = ColumnType;

void setSealedTeethTexts(ImportReaderInfo& r)
{
    r.skipRule = ImportReaderInfo::SkipRule::D;
    r.target = ImportReaderInfo::Target::SystemConfig;
    r.onError = ImportReaderInfo::OnError::PassOver;
    r.importType = QStringLiteral("2");
    r.archiveFolder = QStringLiteral("ImportHistory");
    r.heading = QStringLiteral("นำเข้าข้อมูลการเคลือบหลุมร่องฟันเรียบร้อย");
    r.b1 = 41;
    r.b2 = 49;
    r.b3 = 45;
    r.refusedLabel = QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน ");
    r.unitWord = QStringLiteral(" ซี่");
    r.nameOfPid = kPupilNameOfPid;
    r.errorCaption = kPupilsCaption;
    r.listSubject = kPupilsSubject;
    // Sealings and plans go with their pupil.
    r.unitColumn = QStringLiteral("Cup_Code");
    r.personOf = kPupilsFromPid;
}

const ImportReaderInfo& ImportD3File::info() const
{
    static const ImportReaderInfo i = [] {
        ImportReaderInfo r;
        setSealedTeethTexts(r);
        r.table = QStringLiteral("VivirozHistory");
        r.keyColumns = {QStringLiteral("PatientPID"), QStringLiteral("ToothNumber")};
        r.yearColumn = QStringLiteral("years");
        return r;
    }();
    return i;
}

const QVector<ImportLayout>& ImportD3File::layouts() const
{
    // 15 fields, the export stamp (14) not read; units and offices alike.
    static const QVector<ImportLayout> l{
        {14, 15,
         // What the sealant tab asks for before a save: the licence, the
         // clinic and its code, the day and the tooth; the dentist's and the
         // clinic's lists are that wide. The clinic's code is stored whole:
         // a private clinic's licence number is longer than a hospital's
         // five-digit code.
         {{"PatientPID", 0, T::Text, false, FieldCheck::CitizenId, true},
          {"ArtID", 1, T::Text, false, FieldCheck::ByType, false, 50},
          {"ToothNumber", 2, T::Text, false, FieldCheck::PermanentTooth, true},
          {"DentistName", 3, T::Text, false, FieldCheck::ByType, false, 50},
          {"PermitNo", 4, T::Text, false, FieldCheck::ByType, true, 50},
          {"ClinicName", 5, T::Text, false, FieldCheck::ByType, true},
          {"ClinicCode", 6, T::Text, false, FieldCheck::ByType, true, RecordLimits::kClinicCodeLength},
          {"VivirozDate", 7, T::Date, false, FieldCheck::ByType, true},
          {"VivirozHistory", 8, T::Text, false, FieldCheck::SealingMark},
          // No window writes a payment mark.
          {"PayFlag", 9, T::Text, false, FieldCheck::Empty},
          {"UserName", 10, T::Text},
          {"Cup_Code", 11, T::Text, false, FieldCheck::UnitCode, true, 5},
          {"ExportFlag", 12, T::ExportCount},
          // The day of the run, on every line the writer writes.
          {"ExportDate", 13, T::Date, false, FieldCheck::ExportDay}},
         {{14, FieldCheck::ExportStamp, QStringLiteral("ExportStamp")}}}};
    return l;
}

} // namespace exchange
