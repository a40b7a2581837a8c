#pragma once

// Registers the exchange windows with the window registry by name.
void registerExchangeWindows();
