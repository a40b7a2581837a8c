// The tabbed exchange windows in the work area: pages turn with
// Ctrl+PgDown and Ctrl+PgUp, and Tab reaches every button.
#include "KeyboardReach.h"

#include "exchange/RegisterExchangeWindows.h"
#include "shell/WindowRegistry.h"

#include <QApplication>

class TabbedWindowKeysTest : public WorkAreaFixture {};

TEST_F(TabbedWindowKeysTest, ExchangeWindowsTurnTheirPagesAndTabReachesEveryButton)
{
    registerExchangeWindows();
    for (const char* name : {"frmImportHistory", "frmMainDentureExport"}) {
        QWidget* w = open(QLatin1String(name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(KeyboardReach::pageTurnFailures(w), QStringList()) << name;
        EXPECT_EQ(KeyboardReach::buttonsTabDoesNotReach(w), QStringList()) << name;
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}
