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

QWidget* firstField(QWidget* window, QWidget* page)
{
    QWidget* w = window;
    do {
        w = w->nextInFocusChain();
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
            && !w->focusProxy())
            return w;
    } while (w && w != window);
    return nullptr;
}

} // namespace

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
    turn(Qt::Key_PageUp);
    if (tabs->currentIndex() != count - 1)
        failures << QStringLiteral("%1: Ctrl+PgUp from the first page showed page %2")
                        .arg(window->objectName())
                        .arg(tabs->currentIndex());
    return failures;
}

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

void WorkAreaFixture::TearDown()
{
    WindowRegistry::instance().clear();
    QApplication::processEvents();
    delete main;
    ProgramFolderFixture::TearDown();
}

QWidget* WorkAreaFixture::open(const QString& name)
{
    QWidget* w = WindowRegistry::instance().open(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    QApplication::processEvents();
    return w;
}
