#pragma once

// Registers the shell's own windows with the window registry.
void registerShellWindows();
