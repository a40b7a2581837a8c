#include "shell/RegisterShellWindows.h"

#include "shell/RegisterToolWindows.h"
#include "shell/WindowRegistry.h"

void registerShellWindows()
{
    registerToolWindows();
}
