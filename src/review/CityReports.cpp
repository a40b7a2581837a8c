/*
 * Stamps the open sealing rows with a closing period and prepares the two printed reports of such
 * a period. A print is built in steps: the definition is loaded, its parameters set, its database
 * chosen, the tables checked and the rows fetched. A step that is refused returns early with a
 * text in the refusal and no report.
 */
#include "review/CityReports.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "shell/ReportFiles.h"

#include <QFileInfo>

namespace review {
namespace CityReports {

int close(const QSqlDatabase& db, const QString& period, const QDateTime& now)
{
    // The NULL test keeps earlier closings untouched: a second run stamps only rows added since
    // the first, and returns 0 when there are none.
    QSqlQuery q = Db::exec(db, QStringLiteral("UPDATE VivirozHistory SET ReportPeriod = ?, ReportDate = ?, ReportFlag = '1' "
                                              "WHERE ReportFlag IS NULL"),
                           {period, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    return q.numRowsAffected();
}

QString summaryFile()
{
    return QStringLiteral("Bangkok_Summary_Report.rpt");
}

QString detailFile()
{
    return QStringLiteral("Bangkok_Detail_Report.rpt");
}

ReportPrint print(const QString& file, const QString& period, const QString& month, const QString& year)
{
    ReportPrint p;
    const QString path = ProgramState::path(file);
    if (!QFileInfo::exists(path)) {
        p.refusal = QStringLiteral("ไม่พบแฟ้มรายงาน %1 ในโฟลเดอร์ของโปรแกรม").arg(file);
        return p;
    }
    try {
        p.report = Rpt::Report::load(path);
    } catch (const Rpt::Error& e) {
        p.refusal = e.message();
        return p;
    }
    p.report->setParameter(1, period);
    p.report->setParameter(2, month);
    p.report->setParameter(3, year);
    // Has to come before database() is read below, so that the table check runs on the connection
    // the report will use.
    PointReportAtDatabase(*p.report);
    try {
        const QSqlDatabase db = Db::connection(p.report->database());
        for (const char* table : {"VivirozHistory", "GeneralHistory", "CupDetail"})
            if (!Db::tableExists(db, QLatin1String(table))) {
                p.refusal = missingTableMessage(QLatin1String(table));
                // Dropped so that a refusal does not carry a half-prepared report with it.
                p.report.reset();
                return p;
            }
        p.report->fetch();
    } catch (const Db::Error& e) {
        p.refusal = e.message();
        p.report.reset();
        return p;
    }
    p.caption = QStringLiteral("รายงานการจ่ายชดเชยการเคลือบหลุมร่องฟัน กทม.");
    return p;
}

} // namespace CityReports
} // namespace review
