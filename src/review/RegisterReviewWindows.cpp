#include "review/RegisterReviewWindows.h"

#include "review/frmAnalysis.h"
#include "review/frmAuditRecord.h"
#include "review/frmCheckDataD1D2.h"
#include "review/frmCompareData.h"
#include "review/frmChecking.h"
#include "review/frmCupChecking.h"
#include "review/RegisterTargetWindows.h"
#include "review/frmRandom.h"
#include "review/frmRandomOne.h"
#include "review/frmAuditRecordOne.h"
#include "review/frmAuditResult.h"
#include "review/frmAuditResultOne.h"
#include "review/frmReport.h"
#include "review/frmGIS.h"
#include "review/frmBkkReport.h"
#include "review/frmHeadQuaterRandom.h"
#include "review/frmRandomQuanliry.h"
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
    registry.add(QStringLiteral("frmCheckDataD1D2"), [] { return new frmCheckDataD1D2; });
    registry.add(QStringLiteral("frmCompareData"), [] { return new frmCompareData; }, WindowRegistry::Show::Free);
    registry.add(QStringLiteral("frmRandomOne"), [] { return new frmRandomOne; });
    registry.add(QStringLiteral("frmAuditRecordOne"), [] { return new frmAuditRecordOne; });
    registry.add(QStringLiteral("frmAuditResult"), [] { return new frmAuditResult; });
    registry.add(QStringLiteral("frmAuditResultOne"), [] { return new frmAuditResultOne; });
    registry.add(QStringLiteral("frmReport"), [] { return new frmReport; }, WindowRegistry::Show::Modal);
    registry.add(QStringLiteral("frmGIS"), [] { return new frmGIS; }, WindowRegistry::Show::Modal);
    registry.add(QStringLiteral("frmBkkReport"), [] { return new frmBkkReport; });
    registry.add(QStringLiteral("frmRandomQuanliry"), [] { return new frmRandomQuanliry; });
    registry.add(QStringLiteral("frmHeadQuaterRandom"), [] { return new frmHeadQuaterRandom; });
}
