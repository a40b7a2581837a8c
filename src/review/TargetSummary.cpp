#include "review/TargetSummary.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "shell/ProgramState.h"

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace review {
namespace {

const QString kCount = QStringLiteral("###,###");
const QString kRatio = QStringLiteral("#0.#0");
const QString kPercent = QStringLiteral("#0.0#");

// A stored target counts only when it is a number (an older row may hold
// an empty text).
const QString kNumericTarget =
    QStringLiteral("CASE WHEN typeof(Target) IN ('integer', 'real') THEN CAST(Target AS INTEGER) END");

} // namespace

QList<TargetRow> targetRows(const QString& projectYear)
{
    // The year's live sealings are counted per unit first (teeth, and
    // children once each), then matched to the units that have a name and
    // a target.
    const QString sql =
        QStringLiteral("SELECT v.Cup_Code, d.Cup_Name, v.teeth, v.children, t.Target FROM "
                       "(SELECT Cup_Code, COUNT(PatientPID) AS teeth, COUNT(DISTINCT PatientPID) AS children "
                       "FROM VivirozHistory WHERE years = ? AND FlagDelete = '1' GROUP BY Cup_Code) v "
                       "JOIN CupDetail d ON d.Cup_Code = v.Cup_Code "
                       "JOIN (SELECT Cup_Code, %1 AS Target FROM CupTarget) t ON t.Cup_Code = v.Cup_Code "
                       "ORDER BY d.Cup_Name COLLATE THAI, v.Cup_Code, t.Target")
            .arg(kNumericTarget);
    QList<TargetRow> result;
    const auto rows = Db::rows(Db::connection(SystemConfigConnection), sql, {projectYear});
    for (const QSqlRecord& r : rows) {
        TargetRow row;
        row.code = r.value(0).toString();
        row.name = r.value(1).toString();
        row.teeth = r.value(2).toLongLong();
        row.children = r.value(3).toLongLong();
        if (!r.value(4).isNull())
            row.target = r.value(4).toLongLong();
        result.append(row);
    }
    return result;
}

std::optional<qint64> allTargets()
{
    const auto sum = Db::scalar(Db::connection(SystemConfigConnection),
                                QStringLiteral("SELECT SUM(%1) FROM CupTarget").arg(kNumericTarget));
    if (!sum || sum->isNull())
        return std::nullopt;
    return sum->toLongLong();
}

QStringList targetCells(const TargetRow& row)
{
    const auto count = [](qint64 n) { return NumberFormat::format(double(n), kCount); };
    QString target, percent, perChild;
    if (row.target) {
        target = count(*row.target);
        if (*row.target != 0)
            percent = NumberFormat::format(double(row.teeth) * 100.0 / double(*row.target), kRatio);
    }
    if (row.children != 0)
        perChild = NumberFormat::format(double(row.teeth) / double(row.children), kRatio);
    return {count(row.children), count(row.teeth), target, percent, perChild};
}

TargetTotals targetTotals(const QList<TargetRow>& rows, std::optional<qint64> allTarget)
{
    qint64 teeth = 0;
    qint64 goal = 0;
    for (const TargetRow& row : rows) {
        if (!row.target)
            continue;
        teeth += row.teeth;
        goal += *row.target;
    }
    // The province percentage is rounded to two decimals before it is shown
    // with one or two.
    double percent = 0;
    if (goal != 0)
        percent = NumberFormat::format(double(teeth) * 100.0 / double(goal), kRatio).toDouble();
    TargetTotals totals;
    totals.totalGoal = rows.isEmpty() ? QStringLiteral("0") : NumberFormat::format(double(goal), kCount);
    totals.result = NumberFormat::format(double(teeth), kCount);
    totals.percent = NumberFormat::format(percent, kPercent);
    if (allTarget) {
        totals.targetAll = QString::number(*allTarget);
        if (*allTarget != 0)
            totals.percentAll = NumberFormat::format(double(teeth) * 100.0 / double(*allTarget), kPercent);
    }
    return totals;
}

} // namespace review
