#pragma once

// Registers the sealant windows with the window registry.
void registerVivirozWindows();
