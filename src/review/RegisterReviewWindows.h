#pragma once

// Registers the windows of data review, audits and analysis by name.
void registerReviewWindows();
