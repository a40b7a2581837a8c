/*
 * Checks where windows appear and how they are restored: centred in the MDI work area or on the
 * screen, large enough for their contents, with the right focus, and back in front after being
 * minimised. The fixture hands WindowRegistry a real QMdiArea, and open() creates a window by name
 * and returns the sub-window around it. Geometry is read only after pending events have been
 * processed, because layout and placement may still be queued.
 */
#include "ShellWindowTesting.h"

#include "shell/RegisterShellWindows.h"
#include "shell/SharedRoutines.h"
#include "shell/WindowRegistry.h"
#include "shell/frmUserPasswordSave.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>

#include <memory>

namespace {

class WindowPlacementTest : public ProgramFolderFixture {
protected:
    // The area must exist before the registry is given its pointer, and the registry is emptied
    // first so that nothing registered by another test remains.
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        area = std::make_unique<QMdiArea>();
        area->resize(1100, 760);
        area->show();
        WindowRegistry::instance().clear();
        WindowRegistry::instance().setMdiArea(area.get());
        registerShellWindows();
    }
    // Undoes SetUp in reverse. The registry holds a plain pointer to the area, so its windows and
    // that pointer go before the area is destroyed.
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        WindowRegistry::instance().setMdiArea(nullptr);
        area.reset();
        ProgramFolderFixture::TearDown();
    }

    // Returns null when the window could not be opened and also when it has no sub-window, so
    // callers assert on the result. EXPECT is used because ASSERT cannot return from a function
    // with a value.
    QMdiSubWindow* open(const QString& name)
    {
        QWidget* w = WindowRegistry::instance().open(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        QApplication::processEvents();
        return w ? WindowRegistry::subWindowOf(w) : nullptr;
    }

    // Compares the margins on opposite sides. QRect::right() is left + width - 1, hence the extra
    // -1: in a room 1100 wide, a window 300 wide at 400 has right() 699 and a right margin of 400.
    // An odd remainder cannot be split evenly, so one pixel of difference is allowed.
    void expectCentred(const QMdiSubWindow* sub) const
    {
        const QSize room = area->viewport()->size();
        const QRect g = sub->geometry();
        EXPECT_LE(std::abs(g.left() - (room.width() - g.right() - 1)), 1) << g.left() << " " << g.width();
        EXPECT_LE(std::abs(g.top() - (room.height() - g.bottom() - 1)), 1) << g.top() << " " << g.height();
    }

    std::unique_ptr<QMdiArea> area;
};

} // namespace

TEST_F(WindowPlacementTest, WindowsThatCentreThemselvesOpenInTheMiddleOfTheWorkArea)
{
    for (const char* name : {"frmBasicData", "frmChangePassword", "frmAbout", "frmDateAdjust", "frmEncrypt",
                             "frmInitialSetup"}) {
        SCOPED_TRACE(name);
        QMdiSubWindow* sub = open(QLatin1String(name));
        ASSERT_NE(sub, nullptr);
        expectCentred(sub);
        // A window moved by the user goes back to the middle when its
        // routine centres it again while it is shown.
        sub->move(0, 0);
        // The inner widget is passed, but it is the surrounding sub-window that must move.
        CenterForm(sub->widget());
        expectCentred(sub);
        // Each window is closed before the next is opened, so every one is placed in an empty
        // area.
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}

TEST_F(WindowPlacementTest, AWindowLargerThanTheWorkAreaKeepsItsTitleBarInView)
{
    // Plain centring would give a negative position here: a window 500 wide in a room of 300 would
    // start at -100, with part of its title bar out of reach.
    area->resize(300, 200);
    QApplication::processEvents();
    QMdiSubWindow* sub = open(QStringLiteral("frmEncrypt"));
    ASSERT_NE(sub, nullptr);
    CenterForm(sub->widget());
    EXPECT_GE(sub->x(), 0);
    EXPECT_GE(sub->y(), 0);
}

TEST_F(WindowPlacementTest, DialogsAreCentredOnTheirScreen)
{
    frmUserPasswordSave login;
    login.show();
    QApplication::processEvents();
    // No MDI area is involved, so the free part of the screen is the reference. Both rectangles
    // use the same right() and bottom() convention, so no -1 is needed.
    const QRect room = login.screen()->availableGeometry();
    const QRect frame = login.frameGeometry();
    EXPECT_LE(std::abs((frame.left() - room.left()) - (room.right() - frame.right())), 1);
    EXPECT_LE(std::abs((frame.top() - room.top()) - (room.bottom() - frame.bottom())), 1);
}

TEST_F(WindowPlacementTest, SmallWindowsShowWhatTheyHold)
{
    // The date adjustment's explanation, every line whole and unwrapped.
    QMdiSubWindow* sub = open(QStringLiteral("frmDateAdjust"));
    ASSERT_NE(sub, nullptr);
    auto* text = sub->widget()->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(text, nullptr);
    // A maximum of 0 means there is nothing to scroll, so every line fits in height. The loop
    // below then measures the longest line for the width.
    EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);
    int widest = 0;
    for (const QString& line : text->toPlainText().split(QLatin1Char('\n')))
        widest = qMax(widest, text->fontMetrics().horizontalAdvance(line));
    EXPECT_GE(text->viewport()->width(), widest);

    // The About box's hidden "..." is all there, in a larger desktop font too.
    const QFont desktopFont = QApplication::font();
    QFont large = desktopFont;
    large.setPointSize(18);
    QApplication::setFont(large);
    sub = open(QStringLiteral("frmAbout"));
    // The font belongs to the whole application, so it is put back before the first assertion that
    // could end the test early.
    QApplication::setFont(desktopFont);
    ASSERT_NE(sub, nullptr);
    auto* dots = sub->widget()->findChild<QLabel*>(QStringLiteral("lblProvincePay"));
    ASSERT_NE(dots, nullptr);
    EXPECT_GE(dots->width(), dots->fontMetrics().horizontalAdvance(QStringLiteral("...")));
    EXPECT_GE(dots->height(), dots->fontMetrics().height());

    // The compaction window with its progress bar showing: every control at
    // least at the height it needs, one below the other, in the window.
    boxes().queue(Msg::Yes);
    sub = open(QStringLiteral("frmCompact"));
    ASSERT_NE(sub, nullptr);
    QWidget* compact = sub->widget();
    const QSize before = sub->size();
    compact->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->setVisible(true);
    QApplication::processEvents();
    // Showing the bar must not make the window grow; its room has to be reserved from the start.
    EXPECT_EQ(sub->size(), before);
    int bottom = 0;
    // The names are listed from top to bottom. Each control is compared with the lower edge of the
    // one before it, so the order matters.
    for (const char* name : {"lblFile", "Label1", "optAuto", "optSpecify", "txtFileName", "ProgressBar1", "cmdGo"}) {
        auto* w = compact->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        // A label that wraps needs a height that depends on its width; the other controls report a
        // fixed minimum.
        const int needed = w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->minimumSizeHint().height();
        EXPECT_GE(w->height(), needed) << name;
        EXPECT_GE(w->y(), bottom) << name;
        bottom = w->geometry().bottom();
    }
    EXPECT_LE(bottom, compact->height());
}

TEST_F(WindowPlacementTest, AWindowOpensWithTheFocusInTheBoxItsLoadChose)
{
    // focusWidget() is null while no window of the application is active.
    QApplication::setActiveWindow(area.get());
    WindowRegistry::instance().add(QStringLiteral("frmTwoBoxes"), [] {
        auto* w = new QWidget;
        auto* layout = new QVBoxLayout(w);
        auto* first = new QLineEdit(w);
        auto* second = new QLineEdit(w);
        second->setObjectName(QStringLiteral("second"));
        layout->addWidget(first);
        layout->addWidget(second);
        // The second box is chosen because Qt by default would give the focus to the first, which
        // would hide a lost choice.
        second->setFocus(Qt::OtherFocusReason); // as a window's load does
        return w;
    });
    QMdiSubWindow* sub = open(QStringLiteral("frmTwoBoxes"));
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("second"));
}

// A window minimised and then chosen again comes back as it stood before
// (normal or maximised), in front and active, in the work area or free.
TEST_F(WindowPlacementTest, AMinimisedWindowChosenAgainComesBackRestoredAndActive)
{
    using Show = WindowRegistry::Show;
    auto& registry = WindowRegistry::instance();
    const auto plain = [] {
        auto* w = new QWidget;
        (new QVBoxLayout(w))->addWidget(new QLineEdit(w));
        return w;
    };
    registry.add(QStringLiteral("frmOther"), plain);
    const std::pair<Show, const char*> kinds[] = {
        {Show::Mdi, "in the work area"}, {Show::MdiMaximized, "maximised"}, {Show::Free, "free"}};
    for (const auto& [show, kind] : kinds) {
        SCOPED_TRACE(kind);
        // Repeated in each round, because a free window takes the activation away from the area.
        QApplication::setActiveWindow(area.get());
        registry.add(QStringLiteral("frmChosen"), plain, show);
        QWidget* w = registry.open(QStringLiteral("frmChosen"));
        ASSERT_NE(w, nullptr);
        QMdiSubWindow* sub = WindowRegistry::subWindowOf(w);
        ASSERT_EQ(sub == nullptr, show == Show::Free);
        // The widget that carries the window state: the sub-window inside the area, or the window
        // itself when it is free.
        QWidget* frame = sub ? static_cast<QWidget*>(sub) : w;
        if (show == Show::Free) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        // Minimised, then another window in front.
        frame->showMinimized();
        QApplication::processEvents();
        ASSERT_TRUE(frame->isMinimized());
        registry.open(QStringLiteral("frmOther"));
        QApplication::processEvents();

        // The same pointer must come back: choosing an open window again reuses it and does not
        // build a second one.
        EXPECT_EQ(registry.open(QStringLiteral("frmChosen")), w);
        QApplication::processEvents();
        EXPECT_FALSE(frame->isMinimized());
        EXPECT_EQ(frame->isMaximized(), show == Show::MdiMaximized);
        EXPECT_TRUE(frame->isVisible());
        if (sub) {
            EXPECT_EQ(area->activeSubWindow(), sub);
        } else {
            // The window system activates a top-level window in its own time, so this waits,
            // whereas the MDI area can be asked at once.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        // Closes the window so that the next round builds it anew with its own way of showing.
        registry.closeAll();
        QApplication::processEvents();
    }
}
