#pragma once
#include <QStringList>

class QTabWidget;
class QWidget;

// Checks of the keyboard rules every tabbed window shares, on a window that
// is shown in an active top-level window (tests report what fails, by name).
namespace KeyboardReach {

// Ctrl+PgDown, pressed where the focus stands, shows each page in turn and
// comes round to the first; Ctrl+PgUp goes back the same way. The focus
// stays in the page shown. Empty when every step did so.
QStringList pageTurnFailures(QWidget* window);

// The enabled buttons and check boxes of each page, and those outside the
// pages, that Tab does not reach from the page's first field.
QStringList buttonsTabDoesNotReach(QWidget* window);

// Tab, pressed round each page of the window (or round the window when it
// has no pages), stops only at controls the user can see: none hidden by its
// own flag or a hidden parent (a page of a tab control counts as shown while
// it is the page walked), none lying under another control. The stops that
// fail, by name; empty when none does.
QStringList unseenTabStops(QWidget* window);

// The window's outermost tab control, or null.
QTabWidget* mainTabs(QWidget* window);

} // namespace KeyboardReach

#include "ProgramFolderFixture.h"

class MDIfrmNewMenu;

// A program folder with the main window shown and active, so that windows
// open in its work area as the menu opens them.
class WorkAreaFixture : public ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a registered window in the work area and waits for it.
    QWidget* open(const QString& name);

    MDIfrmNewMenu* main = nullptr;
};
