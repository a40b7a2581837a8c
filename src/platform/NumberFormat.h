#pragma once
#include <QString>

// Numbers formatted by patterns such as "#0.00" and "#,##0", rounding half
// away from zero (2.345 gives "2.35", never the even neighbour).
namespace NumberFormat {

QString format(double value, const QString& pattern);

} // namespace NumberFormat
