#pragma once
#include "review/PaymentReports.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace review {

// The city's sealant payments: closing a period on the sealings and the two
// reports of a period, whose definitions lie in the program folder.
namespace CityReports {

// Gives every sealing that no closing has marked the period as typed, the
// moment of the closing and the closed mark, in one statement. Throws
// Db::Error. Returns the number of rows stamped.
int close(const QSqlDatabase& db, const QString& period, const QDateTime& now);

QString summaryFile(); // "Bangkok_Summary_Report.rpt"
QString detailFile();  // "Bangkok_Detail_Report.rpt"

// One of the two reports, given period, month and year as texts and read
// from the main database; a missing file or table is a refusal.
ReportPrint print(const QString& file, const QString& period, const QString& month, const QString& year);

} // namespace CityReports

} // namespace review
