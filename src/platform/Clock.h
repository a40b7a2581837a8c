#pragma once
#include <QDate>
#include <QDateTime>

// The program's one source of "now" and "today" (local time). Tests fix it.
namespace Clock {

QDateTime now();
QDate today();

void setFixed(const QDateTime& fixed);
void reset();

} // namespace Clock
