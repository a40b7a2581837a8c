#include "review/RegisterReviewWindows.h"

#include "review/frmAnalysis.h"
#include "shell/WindowRegistry.h"

void registerReviewWindows()
{
    WindowRegistry::instance().add(QStringLiteral("frmAnalysis"), [] { return new frmAnalysis; });
}
