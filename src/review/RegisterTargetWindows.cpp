#include "review/RegisterTargetWindows.h"

#include "review/frmGoal.h"
#include "review/frmOperate.h"
#include "review/frmSchoolCheck.h"
#include "review/frmTarget.h"
#include "shell/WindowRegistry.h"

void registerTargetWindows()
{
    auto& registry = WindowRegistry::instance();
    registry.add(QStringLiteral("frmGoal"), [] { return new frmGoal; }, WindowRegistry::Show::Free);
    registry.add(QStringLiteral("frmTarget"), [] { return new frmTarget; });
    registry.add(QStringLiteral("frmSchoolCheck"), [] { return new frmSchoolCheck; });
    registry.add(QStringLiteral("frmOperate"), [] { return new frmOperate; });
}
