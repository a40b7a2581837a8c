#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// Each unit's target in sealed teeth (table CupTarget), as the provincial
// office keeps it: one row per unit code, found by code. Database errors
// throw Db::Error.
namespace review {

struct StoredTarget {
    QString name;
    QVariant target; // as stored; may be Null or not a number in older rows
};

// The first row of a unit, or nothing.
std::optional<StoredTarget> findTarget(const QString& cupCode);

// A typed target: a whole number of at least 0, thousands separators and
// surrounding blanks allowed ("1,234"); anything else is no target.
std::optional<qint64> parseTarget(const QString& text);

// Writes a unit's target: rewrites its first row when it has one, adds a
// row otherwise. Returns true when a row was added. One transaction.
bool saveTarget(const QString& cupCode, const QString& cupName, qint64 target, const QDate& today);

} // namespace review
