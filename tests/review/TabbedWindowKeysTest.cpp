// The tabbed review windows in the work area: pages turn with Ctrl+PgDown
// and Ctrl+PgUp, and Tab reaches every button.
#include "KeyboardReach.h"

#include "review/RegisterReviewWindows.h"
#include "shell/WindowRegistry.h"

#include <QApplication>

class TabbedWindowKeysTest : public WorkAreaFixture {};

TEST_F(TabbedWindowKeysTest, ReviewWindowsTurnTheirPagesAndTabReachesEveryButton)
{
    registerReviewWindows();
    for (const char* name : {"frmChecking", "frmCupChecking", "frmAnalysis"}) {
        QWidget* w = open(QLatin1String(name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(KeyboardReach::pageTurnFailures(w), QStringList()) << name;
        EXPECT_EQ(KeyboardReach::buttonsTabDoesNotReach(w), QStringList()) << name;
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}
