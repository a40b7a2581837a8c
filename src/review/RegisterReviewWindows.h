#pragma once

// Registers the review windows with the window registry by name.
void registerReviewWindows();
