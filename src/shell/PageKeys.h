#pragma once

class QTabWidget;
class QWidget;

// Tabbed windows turn their pages from the keyboard: Ctrl+PgDown shows the
// next page, Ctrl+PgUp the one before (Ctrl+Tab belongs to the work area).
// The keys act on the tab control the focus stands in, or on the window's
// outermost one when the focus is outside every tab control (a button
// below the pages). A focus left on the page that was turned away goes to
// the first field of the page shown.
namespace PageKeys {

// Gives a window the keys; the window registry does it for every window it
// opens. Installing twice changes nothing.
void install(QWidget* window);

// The page after (step 1) or before (step -1) the current one, passing
// disabled pages and going round at the ends.
int nextPage(const QTabWidget* tabs, int step);

} // namespace PageKeys
