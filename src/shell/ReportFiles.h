#pragma once
#include "platform/report/Report.h"

#include <QString>

#include <memory>

// Report definitions live in the program folder's "reports" folder, one
// file per report named after it ("GlobalTotalPay" -> GlobalTotalPay.json).
namespace ReportFiles {

QString path(const QString& reportName);
// Loads a report by name; throws Rpt::Error when its file is missing or bad.
std::shared_ptr<Rpt::Report> open(const QString& reportName);

} // namespace ReportFiles

// Makes a report that carries its own query read the main database in the
// program folder, whatever database it was written against.
void PointReportAtDatabase(Rpt::Report& report);
