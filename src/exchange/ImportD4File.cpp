#include "exchange/ImportD4File.h"

#include "exchange/ImportD3File.h"

namespace exchange {
namespace {

using T = ColumnType;

// Fields 5 to 8 and 10 to 23: compared when the line fills them.
const QStringList& comparedColumns()
{
    static const QStringList c{"ToothNumber_Filling", "ToothNumber_Extraction", "Scaling", "CompleteCase",
                               "Filling_History", "Extraction_History", "Scaling_History", "Pulp_Treatment",
                               "ToothNumber_PulpTreatment", "Pulp_History", "TopicalFluoride",
                               "TopicalFluoride_History", "Food", "Food_History", "CleanTooth",
                               "CleanTooth_History", "OHI", "OHI_History"};
    return c;
}

} // namespace

const ImportReaderInfo& ImportD4File::info() const
{
    static const ImportReaderInfo i = [] {
        ImportReaderInfo r;
        setSealedTeethTexts(r);
        // Plan items, named and counted as the import history lists them.
        r.heading = QStringLiteral("นำเข้าข้อมูลแผนการรักษาและการให้บริการเรียบร้อย");
        r.unitWord = QStringLiteral(" รายการ");
        r.table = QStringLiteral("Filling_History");
        r.keyColumns = {QStringLiteral("PID")};
        r.keyColumnsWhenGiven = comparedColumns();
        r.yearColumn = QStringLiteral("Years");
        return r;
    }();
    return i;
}

const QVector<ImportLayout>& ImportD4File::layouts() const
{
    static const QVector<ImportLayout> l = [] {
        // 26 fields; the export day (24) and stamp (25) are not read.
        ImportLayout layout{24, 26, {}, {}};
        const QStringList head{"PID", "Cup_Code", "SchoolClass", "Operate_Date", "Operator"};
        // The citizen ID, the unit's code and the day of the plan are
        // always there.
        for (int f = 0; f < head.size(); ++f)
            layout.columns.append({head[f], f, f == 3 ? T::Date : T::Text, false,
                                   f == 0   ? FieldCheck::CitizenId
                                   : f == 1 ? FieldCheck::UnitCode
                                   : f == 2 ? FieldCheck::Grade
                                            : FieldCheck::ByType,
                                   f == 0 || f == 1 || f == 3, f == 1 ? 5 : f == 4 ? 50 : 0});
        const QStringList& compared = comparedColumns();
        // A tooth to fill or to treat is one tooth number.
        const auto width = [](const QString& column) {
            return column == QLatin1String("ToothNumber_Filling") || column == QLatin1String("ToothNumber_PulpTreatment")
                ? 2
                : 0;
        };
        for (int f = 5; f <= 8; ++f)
            layout.columns.append({compared[f - 5], f, T::Text, false, FieldCheck::ByType, false, width(compared[f - 5])});
        layout.columns.append({QStringLiteral("CompleteDate"), 9, T::Date});
        for (int f = 10; f <= 23; ++f)
            layout.columns.append({compared[f - 6], f, T::Text, false, FieldCheck::ByType, false, width(compared[f - 6])});
        layout.unstored = {{24, FieldCheck::ExportDay, QStringLiteral("ExportDay")},
                           {25, FieldCheck::ExportStamp, QStringLiteral("ExportStamp")}};
        return QVector<ImportLayout>{layout};
    }();
    return l;
}

} // namespace exchange
