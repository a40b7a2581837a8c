#pragma once

// Registers the About box, the two repair tools and the encryption window.
void registerToolWindows();
