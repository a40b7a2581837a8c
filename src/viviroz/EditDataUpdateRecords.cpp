/*
 * Stores a new pupil as a GeneralHistory row plus, unless a fitting chart exists, a
 * ToothExamination row, both inside one transaction. The same lookup, chartRow, decides what
 * counts as an existing chart for saving and for liveChart. The returned Outcome tells whether the
 * pupil was already on file, the old chart was kept or a new one was added.
 */
#include "viviroz/EditDataUpdateRecords.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "viviroz/ToothChart.h"

#include <QStringList>

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace {

// Returns at most one live chart, preferring the exact grade over a chart without a grade; one of
// another grade is not returned. For grade "2", a blank-grade row with rowid 5 ranks 1 and a "2"
// row with rowid 9 ranks 0, so rowid 9 wins. The grade is bound twice, for the filter and for the
// ranking.
std::optional<QSqlRecord> chartRow(const QSqlDatabase& db, const QString& pid, const QString& grade)
{
    const auto rows = Db::rows(db,
                               QStringLiteral("SELECT rowid AS ChartRowId, * FROM ToothExamination "
                                              "WHERE PID = ? AND FlagDelete = '1' "
                                              "AND (SchoolClass = ? OR SchoolClass IS NULL OR TRIM(SchoolClass) = '') "
                                              "ORDER BY CASE WHEN SchoolClass = ? THEN 0 ELSE 1 END, rowid LIMIT 1"),
                               {pid, grade, grade});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

} // namespace

EditDataUpdateRecords::EditDataUpdateRecords() = default;

EditDataUpdateRecords::EditDataUpdateRecords(const QSqlDatabase& db)
    : m_db(db)
{
}

QSqlDatabase EditDataUpdateRecords::connection() const
{
    // Without a database given to the constructor, the shared connection is looked up at each
    // call.
    return m_db ? *m_db : Db::connection(SystemConfigConnection);
}

std::optional<EditDataUpdateRecords::Chart> EditDataUpdateRecords::liveChart(const QString& pid,
                                                                           const QString& grade) const
{
    const auto row = chartRow(connection(), pid, grade);
    if (!row)
        return std::nullopt;
    return Chart{row->value(QStringLiteral("ChartRowId")), *row};
}

QString EditDataUpdateRecords::storedToothCode(int tooth, const QString& boxText)
{
    // The last digit is the tooth's position in its quadrant. Tooth 14 gives 4, so " 1 " is stored
    // as "1"; tooth 16 gives 6 and keeps its blanks, as does 45 by exception.
    const int position = tooth % 10;
    const bool trimmed = position <= 5 && tooth != 45;
    return trimmed ? boxText.trimmed() : boxText;
}

EditDataUpdateRecords::Outcome EditDataUpdateRecords::saveNewPupil(const ExaminationEntry& e, const QString& pid,
                                                                   const VivirozRecords::Stamp& stamp) const
{
    const QSqlDatabase db = connection();
    const QString schoolClass = e.schoolClass.trimmed();
    const QString examDate = ThaiDate::toStorage(e.examDate);
    const QString today = ThaiDate::toStorage(stamp.today);

    Db::Transaction tx(db);
    // Tested before any insert, so a pupil already on file returns with nothing written.
    if (Db::exists(db, QStringLiteral("SELECT 1 FROM GeneralHistory WHERE PID = ? AND FlagDelete = '1'"), {pid}))
        return Outcome::OnFile;

    // Only the first molars are marked here; the second molars' columns
    // keep their defaults.
    VivirozRecords::insertGeneralHistory(db, e, pid, {16, 26, 36, 46}, stamp);

    // A chart of the grade already on file stays as it is.
    const bool chartOnFile = chartRow(db, pid, schoolClass).has_value();
    // A chart with a blank grade counts as on file too, so no second chart is added beside it.
    if (!chartOnFile) {
        // Columns and values are matched by position, so an addition to one list needs its partner
        // at the same place in the other.
        QStringList toothColumns = {QStringLiteral("PID"), QStringLiteral("ExamDate"), QStringLiteral("RecordDate")};
        QVariantList toothValues = {pid, examDate, today};
        for (int tooth : ToothChart::storedOrder()) {
            toothColumns.append(StoredValue::toothColumn(tooth));
            const auto it = e.teeth.find(tooth);
            const QString code = storedToothCode(tooth, it == e.teeth.end() ? QString() : it->second);
            // An empty box stores the empty text, never Null.
            toothValues.append(code.isEmpty() ? QString(QLatin1String("")) : code);
        }
        toothColumns << QStringLiteral("UserName") << QStringLiteral("Cup_Code") << QStringLiteral("SchoolClass")
                     << QStringLiteral("years");
        toothValues << stamp.userName << stamp.cupCode << schoolClass << stamp.projectYear;
        VivirozRecords::insertRow(db, QStringLiteral("ToothExamination"), toothColumns, toothValues);
    }
    // Reached only after the inserts have run, so the history row and its chart take effect
    // together.
    tx.commit();
    return chartOnFile ? Outcome::ChartKept : Outcome::Added;
}
