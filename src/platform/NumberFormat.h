#pragma once
#include <QString>

// Number formats in the original's patterns ("#0.00", "#,##0"), rounding
// half away from zero.
namespace NumberFormat {

QString format(double value, const QString& pattern);

} // namespace NumberFormat
