/*
 * Walks a shown window by simulated keys and returns what fails as text. Ctrl+PgUp, Ctrl+PgDown
 * and Tab go to the widget holding the focus, and events are processed after each key so that the
 * next look at the focus sees its effect. Each check finds the outermost tab control first and
 * then the first field of a page, from which its walk starts. The checks change the page shown and
 * the focus as they go. The fixture at the end supplies a main window that is shown and active,
 * which the focus depends on.
 */
#include "KeyboardReach.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

namespace KeyboardReach {

namespace {

QString nameOf(const QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("(none)");
}

// The key goes to the focused widget, so a field that keeps Ctrl+PgDown for itself shows up as a
// page that did not turn. Without a focus the active window gets it.
void turn(Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : QApplication::activeWindow(), key, Qt::ControlModifier);
    QApplication::processEvents();
}

bool focusIn(const QWidget* page)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && page->isAncestorOf(focus);
}

// Follows the focus chain once round from the window, so the result is first in Tab order, not in
// layout. Null means that the page has nothing Tab could stop at.
QWidget* firstField(QWidget* window, QWidget* page)
{
    QWidget* w = window;
    do {
        w = w->nextInFocusChain();
        // A widget with a focus proxy hands the focus on and would not itself become the focus
        // widget, so a walk waiting to come back to it would miss its end.
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
            && !w->focusProxy())
            return w;
    } while (w && w != window);
    return nullptr;
}

// QTabWidget keeps its pages in an inner stacked widget, so the tab control is the page's
// grandparent, not its parent.
bool isTabPage(const QWidget* w)
{
    const QWidget* stack = w->parentWidget();
    return stack && qobject_cast<const QTabWidget*>(stack->parentWidget())
        && static_cast<const QTabWidget*>(stack->parentWidget())->indexOf(const_cast<QWidget*>(w)) >= 0;
}

// Why the user cannot see a control that has the focus, or empty.
QString unseen(QWidget* control, QWidget* window)
{
    // The tab control hides and shows its pages itself, so a page's hidden flag is passed over
    // here; other hidden parents count.
    for (QWidget* w = control; w && w != window; w = w->parentWidget())
        if (w->isHidden() && !isTabPage(w))
            return w == control ? QStringLiteral("hidden") : QStringLiteral("inside hidden ") + nameOf(w);
    if (control->width() <= 0 || control->height() <= 0)
        return QStringLiteral("of no size");
    // What a click on the control's middle would meet: the control itself
    // (or a part of it), not a control lying over it.
    QWidget* met = window->childAt(control->mapTo(window, control->rect().center()));
    // Meeting a child of the control, or a parent lying behind it, is no cover. Only an unrelated
    // widget is reported.
    if (met && met != control && !control->isAncestorOf(met) && !met->isAncestorOf(control))
        return QStringLiteral("under ") + nameOf(met);
    return QString();
}

// Presses Tab from the given field until the focus comes back to it, leaves the window or is lost.
// The limit of 400 ends a walk that never returns to its start, such as one caught between two
// other controls.
QStringList unseenStopsFrom(QWidget* window, QWidget* first, const QString& where)
{
    QStringList failures;
    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < 400 && focus && (focus == window || window->isAncestorOf(focus)); ++i) {
        const QString why = unseen(focus, window);
        const QString failure = QStringLiteral("%1: Tab stops at %2%3, %4")
                                    .arg(window->objectName(), nameOf(focus), where, why);
        // The text includes the page, so a stop met twice on one page is listed once, but a button
        // outside the pages can be listed for each page.
        if (!why.isEmpty() && !failures.contains(failure))
            failures << failure;
        QTest::keyClick(focus, Qt::Key_Tab);
        QApplication::processEvents();
        focus = QApplication::focusWidget();
        if (focus == first)
            break;
    }
    return failures;
}

} // namespace

QStringList unseenTabStops(QWidget* window)
{
    QStringList failures;
    QTabWidget* tabs = mainTabs(window);
    if (!tabs) {
        QWidget* first = firstField(window, window);
        return first ? unseenStopsFrom(window, first, QString()) : failures;
    }
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QApplication::processEvents();
        if (QWidget* first = firstField(window, tabs->widget(page)))
            failures << unseenStopsFrom(window, first, QStringLiteral(" (page %1)").arg(page));
    }
    // Leaves the window on its first page, whichever page was walked last.
    tabs->setCurrentIndex(0);
    QApplication::processEvents();
    return failures;
}

// A tab control inside another one is passed over, as is one hidden by its own flag; of several
// outermost ones the first found is taken.
QTabWidget* mainTabs(QWidget* window)
{
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        bool outermost = !tabs->isHidden();
        for (QWidget* w = tabs->parentWidget(); w && w != window; w = w->parentWidget())
            if (qobject_cast<QTabWidget*>(w))
                outermost = false;
        if (outermost)
            return tabs;
    }
    return nullptr;
}

QStringList pageTurnFailures(QWidget* window)
{
    QStringList failures;
    QTabWidget* tabs = mainTabs(window);
    if (!tabs)
        return {window->objectName() + QStringLiteral(": no tab control")};
    tabs->setCurrentIndex(0);
    QApplication::processEvents();
    if (QWidget* first = firstField(window, tabs->widget(0)))
        first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const int count = tabs->count();
    // As many steps as pages, so the last must wrap. With 3 pages the steps expect 1, 2 and 0.
    for (int step = 1; step <= count; ++step) {
        turn(Qt::Key_PageDown);
        const int expected = step % count;
        if (tabs->currentIndex() != expected)
            failures << QStringLiteral("%1: Ctrl+PgDown showed page %2, not %3")
                            .arg(window->objectName())
                            .arg(tabs->currentIndex())
                            .arg(expected);
        else if (firstField(window, tabs->currentWidget()) && !focusIn(tabs->currentWidget()))
            failures << QStringLiteral("%1: after Ctrl+PgDown to page %2 the focus is on %3")
                            .arg(window->objectName())
                            .arg(expected)
                            .arg(nameOf(QApplication::focusWidget()));
    }
    // The steps above end on page 0, so going back once must wrap to the last page, 2 of 3.
    turn(Qt::Key_PageUp);
    if (tabs->currentIndex() != count - 1)
        failures << QStringLiteral("%1: Ctrl+PgUp from the first page showed page %2")
                        .arg(window->objectName())
                        .arg(tabs->currentIndex());
    return failures;
}

// Buttons on a page are judged while that page is shown, since isVisible() is false on the others.
// Buttons outside the pages are judged after the loop, because reaching them from any one page is
// enough.
QStringList buttonsTabDoesNotReach(QWidget* window)
{
    QStringList failures;
    QTabWidget* tabs = mainTabs(window);
    if (!tabs)
        return {window->objectName() + QStringLiteral(": no tab control")};
    const auto counts = [](const QAbstractButton* button) {
        return button->isVisible() && button->isEnabled() && button->focusPolicy() != Qt::NoFocus
            && (qobject_cast<const QPushButton*>(button) || qobject_cast<const QCheckBox*>(button));
    };
    QSet<QWidget*> reachedAnywhere;
    QStringList outside;
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QApplication::processEvents();
        // A page whose fields are all disabled (a unit's choices at an
        // office) has nothing to reach.
        QWidget* first = firstField(window, tabs->widget(page));
        QSet<QWidget*> reached;
        if (first) {
            first->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
        // The walk does not stop on coming back to the first field; it ends after 400 presses or
        // when the shown page changes.
        for (int i = 0; first && i < 400 && tabs->currentIndex() == page; ++i) {
            if (QWidget* focus = QApplication::focusWidget())
                reached.insert(focus);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        reachedAnywhere += reached;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!counts(button))
                continue;
            if (!tabs->isAncestorOf(button) && !outside.contains(button->objectName()))
                outside << button->objectName();
            if (tabs->widget(page)->isAncestorOf(button) && !reached.contains(button))
                failures << QStringLiteral("%1: Tab does not reach %2 on page %3")
                                .arg(window->objectName(), button->objectName())
                                .arg(page);
        }
    }
    for (const QString& name : outside) {
        auto* button = window->findChild<QWidget*>(name);
        if (!reachedAnywhere.contains(button))
            failures << QStringLiteral("%1: Tab does not reach %2").arg(window->objectName(), name);
    }
    return failures;
}

} // namespace KeyboardReach

#include "platform/Clock.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/WindowRegistry.h"

// The base comes first, because setUpInstallation writes to the database it puts in place. The
// code ending in X also sets LoginStatus to 3. The fixed clock gives each test the same date and
// is reset by the base TearDown.
void WorkAreaFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    Clock::setFixed(QDateTime(QDate(2011, 7, 15), QTime(9, 30)));
    main = new MDIfrmNewMenu;
    main->resize(1024, 740);
    main->show();
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
}

// The registry is cleared while the main window still exists, because the base TearDown uses the
// registry again after it is deleted.
void WorkAreaFixture::TearDown()
{
    WindowRegistry::instance().clear();
    QApplication::processEvents();
    delete main;
    ProgramFolderFixture::TearDown();
}

// Uses EXPECT since ASSERT cannot return a value, so a caller may still get null after the failure
// is recorded.
QWidget* WorkAreaFixture::open(const QString& name)
{
    QWidget* w = WindowRegistry::instance().open(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    QApplication::processEvents();
    return w;
}
