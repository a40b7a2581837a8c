#include "shell/RegisterShellWindows.h"

#include "shell/WindowRegistry.h"

void registerShellWindows()
{
}
