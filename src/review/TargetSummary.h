#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Results against targets for the programme year: each unit that has a
// target and live sealed teeth of the year, then the totals of the listed
// units and of the whole province. Database errors throw Db::Error.
namespace review {

struct TargetRow {
    QString code;
    QString name;
    qint64 children = 0; // distinct pupils sealed
    qint64 teeth = 0;    // live sealed teeth of the year
    // The stored target; empty when the row holds no number.
    std::optional<qint64> target;
};

// One row per unit, unit name in Thai order, then code and target.
QList<TargetRow> targetRows(const QString& projectYear);
// The sum of every stored target of the province, or nothing when no row
// holds a number.
std::optional<qint64> allTargets();

// Grid cells 4 to 8 of a row: children, teeth and target "###,###", the
// percentage reached and the teeth per child "#0.#0"; a cell whose value
// cannot be worked out (no target, a target of 0, no child) is empty.
QStringList targetCells(const TargetRow& row);

// The texts of the totals boxes.
struct TargetTotals {
    QString totalGoal;  // txtTotalGoal
    QString result;     // txtResult
    QString percent;    // txtPercent
    QString targetAll;  // txtTargetAll
    QString percentAll; // txtPercentAll
};
// A unit without a usable target counts in no total.
TargetTotals targetTotals(const QList<TargetRow>& rows, std::optional<qint64> allTarget);

} // namespace review
