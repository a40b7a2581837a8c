#include "review/RegisterReviewWindows.h"

#include "review/frmAnalysis.h"
#include "review/frmAuditRecord.h"
#include "review/frmChecking.h"
#include "review/frmCupChecking.h"
#include "review/RegisterTargetWindows.h"
#include "review/frmRandom.h"
#include "review/frmReport.h"
#include "review/frmGIS.h"
#include "review/frmBkkReport.h"
#include "shell/WindowRegistry.h"

void registerReviewWindows()
{
    auto& registry = WindowRegistry::instance();
    registry.add(QStringLiteral("frmAnalysis"), [] { return new frmAnalysis; });
    registry.add(QStringLiteral("frmChecking"), [] { return new frmChecking; });
    registry.add(QStringLiteral("frmCupChecking"), [] { return new frmCupChecking; });
    registerTargetWindows();
    registry.add(QStringLiteral("frmRandom"), [] { return new frmRandom; });
    registry.add(QStringLiteral("frmAuditRecord"), [] { return new frmAuditRecord; });
    registry.add(QStringLiteral("frmReport"), [] { return new frmReport; }, WindowRegistry::Show::Modal);
    registry.add(QStringLiteral("frmGIS"), [] { return new frmGIS; }, WindowRegistry::Show::Modal);
    registry.add(QStringLiteral("frmBkkReport"), [] { return new frmBkkReport; });
}
