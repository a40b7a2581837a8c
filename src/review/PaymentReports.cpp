/*
 * Prepares the payment and progress reports for printing. Each one loads a definition, sets month
 * and year as parameters 1 and 2, and then gets its data in one of three ways: no rows at all,
 * rows from a query given here, or the definition's own query run at once. A failure caught on the
 * way becomes a ReportPrint that carries a refusal text and no report, which the later steps test
 * for and pass on unchanged.
 */
#include "review/PaymentReports.h"

#include "platform/Database.h"
#include "platform/report/QueryRows.h"
#include "shell/ProgramState.h"
#include "shell/ReportFiles.h"

namespace review {

namespace {

// The report stays unset, and that is how the callers tell a refusal from a print.
ReportPrint refused(const QString& why)
{
    ReportPrint p;
    p.refusal = why;
    return p;
}

// Loads a definition and gives it the period; a missing or bad file is a
// refusal.
ReportPrint open(const QString& name, const QString& caption, const QString& month, const QString& year)
{
    ReportPrint p;
    try {
        p.report = ReportFiles::open(name);
    } catch (const Rpt::Error& e) {
        return refused(e.message());
    }
    p.report->setParameter(1, month);
    p.report->setParameter(2, year);
    p.caption = caption;
    return p;
}

// Gives the report no fields and no rows, so what it shows of the data has to come from its
// parameters.
ReportPrint emptyRows(ReportPrint p)
{
    if (p.report)
        p.report->setRows({}, {});
    return p;
}

// The report reads its own query from the main database; read it now so
// that a missing table is said instead of shown as an empty page.
ReportPrint pointed(ReportPrint p, const QString& table)
{
    if (!p.report)
        return p;
    PointReportAtDatabase(*p.report);
    try {
        // The table is looked for on the connection the report itself names, after it was pointed
        // at the main database, since fetch() reads there.
        if (!Db::tableExists(Db::connection(p.report->database()), table))
            return refused(missingTableMessage(table));
        p.report->fetch();
    } catch (const Db::Error& e) {
        return refused(e.message());
    }
    return p;
}

const QString kProvinceCaption = QStringLiteral("รายละเอียดการจ่ายเงินชดเชยรายจังหวัด");
const QString kCaseCaption = QStringLiteral("รายละเอียดราย Case");

} // namespace

QString missingTableMessage(const QString& table)
{
    return QStringLiteral("ไม่พบตาราง %1 ในฐานข้อมูล จึงไม่สามารถออกรายงานได้").arg(table);
}

namespace PaymentReports {

ReportPrint province(const QSqlDatabase& db, const QString& month, const QString& year)
{
    ReportPrint p = emptyRows(open(QStringLiteral("ByCaseByTeeth"), kProvinceCaption, month, year));
    if (!p.report)
        return p;
    // A row with either pupil total empty drops out whole: totals of 10 and 5 in one row, 7 and
    // Null in another, give 15. An aggregate without GROUP BY returns one row even from an empty
    // table, so first() has a row, with coalesce making its sums 0.
    try {
        // Whole numbers summed by the database; a row with an empty total
        // adds nothing to the pupils.
        const auto sums = Db::rows(db, QStringLiteral("SELECT coalesce(sum(TotalPrimary1 + TotalPrimary3), 0), "
                                                      "coalesce(sum(TotalViviroz), 0) FROM ProjectSummary"));
        p.report->setParameter(3, sums.first().value(0).toLongLong());
        p.report->setParameter(4, sums.first().value(1).toLongLong());
    } catch (const Db::Error& e) {
        // The table is looked for only after the query failed, to choose between the missing table
        // text and the database's own message.
        if (!Db::tableExists(db, QStringLiteral("ProjectSummary")))
            return refused(missingTableMessage(QStringLiteral("ProjectSummary")));
        return refused(e.message());
    }
    return p;
}

ReportPrint byUnit(const QSqlDatabase& db, const QString& month, const QString& year)
{
    ReportPrint p = open(QStringLiteral("ByCupDetail"), kCaseCaption, month, year);
    if (!p.report)
        return p;
    if (!Db::tableExists(db, QStringLiteral("VivirozPayDetail")))
        return refused(missingTableMessage(QStringLiteral("VivirozPayDetail")));
    try {
        // The rows come from this query on the caller's connection, in rowid order, and not from
        // the definition's own query as in byCase.
        p.report->setSource(
            std::make_shared<Rpt::QueryRows>(db, QStringLiteral("SELECT * FROM VivirozPayDetail ORDER BY rowid")));
    } catch (const Db::Error& e) {
        return refused(e.message());
    }
    return p;
}

ReportPrint byCase(const QString& month, const QString& year)
{
    return pointed(open(QStringLiteral("PayGlobalDetail"), kCaseCaption, month, year), QStringLiteral("VivirozPayDetail"));
}

ReportPrint denture(const QString& month, const QString& year)
{
    return emptyRows(open(QStringLiteral("DentureSumary"), kProvinceCaption, month, year));
}

ReportPrint progress(const QString& month, const QString& year)
{
    return pointed(open(QStringLiteral("ProgressAll"), QStringLiteral("รายงานสรุปผลการปฎิบัติงาน"), month, year),
                   QStringLiteral("TargetByDetail"));
}

} // namespace PaymentReports

} // namespace review
