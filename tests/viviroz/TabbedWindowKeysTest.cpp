// The sealant window and the provincial correction window in the work area:
// pages turn with Ctrl+PgDown and Ctrl+PgUp, and Tab reaches every button.
#include "KeyboardReach.h"
#include "VivirozTestSupport.h"

#include "platform/MaskEdBox.h"

#include "shell/WindowRegistry.h"
#include "viviroz/RegisterVivirozWindows.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

class TabbedWindowKeysTest : public WorkAreaFixture {};

TEST_F(TabbedWindowKeysTest, SealantWindowsTurnTheirPagesAndTabReachesEveryButton)
{
    registerVivirozWindows();
    for (const char* name : {"frmViviroz", "frmEditDataUpdate"}) {
        QWidget* w = open(QLatin1String(name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(KeyboardReach::pageTurnFailures(w), QStringList()) << name;
        // The plan and services pages hold the user in their ID box until
        // it has 13 digits.
        for (MaskEdBox* id : w->findChildren<MaskEdBox*>())
            if (id->objectName() == QLatin1String("MaskEdBoxPIDD") || id->objectName() == QLatin1String("S_MaskEdBoxPID"))
                id->setMaskText(validPid(QStringLiteral("110170012345")));
        EXPECT_EQ(KeyboardReach::buttonsTabDoesNotReach(w), QStringList()) << name;
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}
