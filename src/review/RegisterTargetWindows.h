#pragma once

// Registers the target entry, the results against targets and the
// per-school check with the window registry.
void registerTargetWindows();
