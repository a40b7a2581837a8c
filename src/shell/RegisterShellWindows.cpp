/*
 * Fills the window registry with factories by name, the tool windows first through
 * registerToolWindows and then three more; each factory makes a new window whenever it is called.
 */
#include "shell/RegisterShellWindows.h"

#include "shell/RegisterToolWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/frmBasicData.h"
#include "shell/frmChangePassword.h"
#include "shell/frmInitialSetup.h"

void registerShellWindows()
{
    registerToolWindows();
    auto& registry = WindowRegistry::instance();
    registry.add(QStringLiteral("frmBasicData"), [] { return new frmBasicData; });
    registry.add(QStringLiteral("frmChangePassword"), [] { return new frmChangePassword; });
    registry.add(QStringLiteral("frmInitialSetup"), [] { return new frmInitialSetup; });
}
