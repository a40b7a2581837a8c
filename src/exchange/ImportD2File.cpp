#include "exchange/ImportD2File.h"

#include "exchange/ImportD1File.h"

namespace exchange {
namespace {

using T = ColumnType;

// Fields 0 to 36, the same in both layouts: the record's head, then the
// teeth quadrant by quadrant as the chart reads them.
QVector<ImportColumn> commonColumns()
{
    QVector<ImportColumn> c{
        {"PID", 0, T::Text, false, FieldCheck::CitizenId, true},
        {"ExamDate", 1, T::Date, false, FieldCheck::ByType, true},
        {"UserName", 2, T::Text},
        // Every window stamps the unit's code.
        {"Cup_Code", 3, T::Text, false, FieldCheck::UnitCode, true, 5},
        // The day of the save, which the window always stamps.
        {"RecordDate", 4, T::Date, false, FieldCheck::ByType, true},
    };
    const int teeth[] = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                         38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};
    // The examination window saves no chart without a code for every tooth
    // but the third molars.
    int field = 5;
    for (int tooth : teeth)
        c.append({QString::number(tooth), field++, T::Text, false, FieldCheck::ChartTooth, tooth % 10 != 8});
    return c;
}

} // namespace

const ImportReaderInfo& ImportD2File::info() const
{
    static const ImportReaderInfo i = [] {
        ImportReaderInfo r;
        r.skipRule = ImportReaderInfo::SkipRule::D;
        r.target = ImportReaderInfo::Target::SystemConfig;
        r.onError = ImportReaderInfo::OnError::Stop;
        r.table = QStringLiteral("ToothExamination");
        r.keyColumns = {QStringLiteral("PID")};
        r.chartOfGrade = true;
        // A chart is one grade's: the same unit's later version rewrites it
        // and goes to the national level again; a closed period keeps it.
        r.onHeld = ImportReaderInfo::OnHeld::Rewrite;
        r.unitColumn = QStringLiteral("Cup_Code");
        r.dayColumn = QStringLiteral("ExamDate");
        r.personOf = kPupilsFromPid;
        r.reopen = QStringLiteral("FlagEdit = NULL");
        setSchoolOfficeMarks(r);
        r.nameOfPid = kPupilNameOfPid;
        r.errorCaption = kPupilsCaption;
        r.listSubject = kPupilsSubject;
        r.yearColumn = QStringLiteral("years");
        r.importType = QStringLiteral("1");
        r.archiveFolder = QStringLiteral("ImportHistory");
        r.heading = QStringLiteral("นำเข้าข้อมูลการตรวจฟันเรียบร้อย");
        r.b1 = 30;
        r.b2 = 38;
        r.b3 = 34;
        r.refusedLabel = QStringLiteral("ข้อมูลใช้ไม่ได้จำนวน ");
        r.unitWord = QStringLiteral(" ราย");
        r.trailerWords = QStringLiteral("ส่งข้อมูลทั้งสิ้น ");
        return r;
    }();
    return i;
}

const QVector<ImportLayout>& ImportD2File::layouts() const
{
    static const QVector<ImportLayout> l = [] {
        // A unit's export: 44 fields, the export stamp (43) not read.
        ImportLayout unit{43, 44, commonColumns(), {{43, FieldCheck::ExportStamp, QStringLiteral("ExportStamp")}},
                          LayoutWriter::Unit};
        unit.columns += {{"TopicalFluoride", 37, T::YesNo}, {"Food", 38, T::YesNo}, {"CleanTooth", 39, T::YesNo},
                         {"OHI", 40, T::YesNo},           {"ExportFlag", 41, T::ExportCount},
                         {"ExportDate", 42, T::Date, false, FieldCheck::ExportDay}};
        // A provincial office's export: 40 fields without the care columns,
        // the stamp (39) not read.
        ImportLayout office{39, 40, commonColumns(), {{39, FieldCheck::ExportStamp, QStringLiteral("ExportStamp")}},
                            LayoutWriter::Office};
        office.columns += {{"ExportFlag", 37, T::ExportCount},
                           {"ExportDate", 38, T::Date, false, FieldCheck::ExportDay}};
        return QVector<ImportLayout>{unit, office};
    }();
    return l;
}

} // namespace exchange
