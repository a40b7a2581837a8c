/*
 * Maps a report's name to its definition file, loads it and points reports at the database; both
 * locations come from ProgramState::path, so they follow the program folder together.
 */
#include "shell/ReportFiles.h"

#include "shell/ProgramState.h"

namespace ReportFiles {

QString path(const QString& reportName)
{
    return ProgramState::path(QStringLiteral("reports/") + reportName + QStringLiteral(".json"));
}

std::shared_ptr<Rpt::Report> open(const QString& reportName)
{
    return Rpt::Report::load(path(reportName));
}

} // namespace ReportFiles

void PointReportAtDatabase(Rpt::Report& report)
{
    report.pointAtDatabase(ProgramState::path(QStringLiteral("SystemConfig")));
}
