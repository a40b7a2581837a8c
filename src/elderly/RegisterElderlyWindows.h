#pragma once

// Registers the elderly programme's windows with the window registry by name.
void registerElderlyWindows();
