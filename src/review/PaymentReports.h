#pragma once
#include "platform/report/Report.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace review {

// A report ready for the preview with its caption, or the reason it cannot
// be produced (a missing report file or table), which the window shows
// instead of an empty page.
struct ReportPrint {
    std::shared_ptr<Rpt::Report> report;
    QString caption;
    QString refusal;
};

// The five reports of the payment window. Month and year are the list texts
// as shown ("กรกฏาคม", "2560"); each report gets them as its parameters 1
// and 2.
namespace PaymentReports {

// The payment summary of the province: no rows; parameters 3 and 4 are the
// pupils and the sealed teeth of every closed period (0 when none).
ReportPrint province(const QSqlDatabase& db, const QString& month, const QString& year);
// Every row of VivirozPayDetail.
ReportPrint byUnit(const QSqlDatabase& db, const QString& month, const QString& year);
// The payment details by province, read by the report itself.
ReportPrint byCase(const QString& month, const QString& year);
// The denture compensation summary: no rows yet.
ReportPrint denture(const QString& month, const QString& year);
// The national results per province, read by the report itself.
ReportPrint progress(const QString& month, const QString& year);

} // namespace PaymentReports

// The message for a table the report needs that the database lacks.
QString missingTableMessage(const QString& table);

} // namespace review
