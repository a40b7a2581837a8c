// The sealant window and the provincial correction window in the work area:
// pages turn with Ctrl+PgDown and Ctrl+PgUp, and Tab reaches every button.
#include "KeyboardReach.h"
#include "VivirozTestSupport.h"

#include "platform/MaskEdBox.h"

#include "shell/WindowRegistry.h"
#include "viviroz/RegisterVivirozWindows.h"

#include <QApplication>
#include <QTabBar>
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

// The save of a new pupil and the correction share one place: Tab stops
// only at the one shown, for a new pupil and for a pupil on file alike.
TEST_F(TabbedWindowKeysTest, TabStopsOnlyAtTheSaveButtonTheUserSees)
{
    registerVivirozWindows();
    const QString pid = validPid(QStringLiteral("310010055512"));
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, PatientAge, School, SchoolClass, ExamDate, [16], "
                       "[26], [36], [46], years) VALUES (?, 'เด็กหญิงสมศรี มีสุข', 7, 'โรงเรียนบ้านนา', '1', "
                       "'2011-06-10', '1', '0', '0', '0', '2554')"),
        {pid});
    for (const char* name : {"frmViviroz", "frmEditDataUpdate"}) {
        QWidget* w = open(QLatin1String(name));
        ASSERT_NE(w, nullptr);
        auto* save = w->findChild<QWidget*>(QStringLiteral("cmdSave"));
        auto* edit = w->findChild<QWidget*>(QStringLiteral("cmdEdit"));
        ASSERT_TRUE(save && edit);
        EXPECT_EQ(KeyboardReach::unseenTabStops(w), QStringList()) << name << ", a new pupil";
        EXPECT_TRUE(edit->isHidden()) << name;

        auto* id = w->findChild<MaskEdBox*>(QStringLiteral("MaskEdBoxID"));
        id->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(id, pid);
        QTest::keyClick(id, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(save->isHidden()) << name;
        EXPECT_FALSE(edit->isHidden()) << name;
        EXPECT_EQ(KeyboardReach::unseenTabStops(w), QStringList()) << name << ", a pupil on file";
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}

// The plan page's empty ID box, where the focus stays after a plan save, is
// no error: one click on the services tab goes there.
TEST_F(TabbedWindowKeysTest, AnEmptyPlanIdBoxLetsOneClickGoToTheServicesTab)
{
    registerVivirozWindows();
    QWidget* w = open(QStringLiteral("frmViviroz"));
    ASSERT_NE(w, nullptr);
    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("SSTabViviroz"));
    tabs->setCurrentIndex(3);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->findChild<QWidget*>(QStringLiteral("MaskEdBoxPIDD")));
    boxes().clear();
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
    QApplication::processEvents();
    EXPECT_EQ(boxes().prompts(), QStringList());
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_EQ(QApplication::focusWidget(), w->findChild<QWidget*>(QStringLiteral("S_MaskEdBoxPID")));
}
