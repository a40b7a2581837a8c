// Enter into a group of option buttons lands on the group's entry button,
// whichever button was chosen last.
#include "shell/EnterMovesFocus.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A name box, three options and an age box, in that Tab order.
struct Form {
    // With buttonGroup the options share a QButtonGroup; without it they exclude each other only
    // by having the same parent. Enter has to treat both kinds as one group.
    explicit Form(bool buttonGroup)
    {
        auto* layout = new QVBoxLayout(&window);
        name = new QLineEdit(&window);
        name->setObjectName(QStringLiteral("name"));
        layout->addWidget(name);
        for (int i = 0; i < 3; ++i) {
            options[i] = new QRadioButton(QStringLiteral("option %1").arg(i), &window);
            options[i]->setObjectName(QStringLiteral("option_%1").arg(i));
            layout->addWidget(options[i]);
        }
        if (buttonGroup) {
            group = new QButtonGroup(&window);
            for (int i = 0; i < 3; ++i)
                group->addButton(options[i], i);
        }
        age = new QLineEdit(&window);
        age->setObjectName(QStringLiteral("age"));
        layout->addWidget(age);
        // The age box is left out, being the last stop. The casts give the list one element type,
        // which the loop needs.
        for (QWidget* field : {static_cast<QWidget*>(name), static_cast<QWidget*>(options[0]),
                               static_cast<QWidget*>(options[1]), static_cast<QWidget*>(options[2])})
            enterMovesFocus(field);
        window.show();
        // Keyboard focus exists only in an active window; without this focusWidget() could be
        // null.
        QApplication::setActiveWindow(&window);
    }
    // Held by value and parent of everything below, so the fields go with it and the pointers are
    // not deleted separately.
    QWidget window;
    QLineEdit* name = nullptr;
    QRadioButton* options[3] = {};
    QButtonGroup* group = nullptr;
    QLineEdit* age = nullptr;
};

// An empty name stands for no focus, so a comparison fails with a readable text instead of
// crashing.
QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

// Sends the key to whichever widget has the focus, so a test must have set one before.
void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

} // namespace

TEST(EnterMovesFocus, EnterIntoAGroupLandsOnItsEntryButtonWhicheverWasChosen)
{
    struct Case {
        bool buttonGroup;
        int named; // -1: none named, the first is the entry
        int chosen;
    };
    // In each case the chosen button differs from the entry. With {false, 1, 2}, for example,
    // option_1 is named and option_2 chosen, so Enter must reach option_1 while option_2 stays
    // checked.
    const Case cases[] = {{false, -1, 2}, {false, 1, 2}, {false, 1, 0}, {true, -1, 1}, {true, 2, 0}};
    for (const Case& c : cases) {
        // A new form for each case, so that no entry or choice is carried over.
        Form form(c.buttonGroup);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form.window));
        if (c.named >= 0)
            setGroupEntry(form.options[c.named]);
        const QString entry = QStringLiteral("option_%1").arg(c.named < 0 ? 0 : c.named);
        const std::string label = (c.buttonGroup ? "group " : "auto ") + std::to_string(c.named) + " chose "
            + std::to_string(c.chosen);

        // Chosen as a click does it: the chosen button takes the group's Tab stop.
        form.options[c.chosen]->setFocus(Qt::MouseFocusReason);
        form.options[c.chosen]->click();
        ASSERT_TRUE(form.options[c.chosen]->isChecked()) << label;
        // Back to the box before the group, so that the next Enter comes in from outside.
        form.name->setFocus(Qt::MouseFocusReason);
        press(Qt::Key_Return);
        EXPECT_EQ(focusName(), entry) << label;
        EXPECT_TRUE(form.options[c.chosen]->isChecked()) << label; // Enter chooses nothing
        // Enter in the group goes on past its other buttons.
        press(Qt::Key_Return);
        EXPECT_EQ(focusName(), QStringLiteral("age")) << label;
    }
}

// Option 0 is named as entry but disabled, so Enter goes on to option 1. With that one hidden too,
// only option 2 can take the focus.
TEST(EnterMovesFocus, AnEntryButtonHiddenOrDisabledGivesWayToTheNextOne)
{
    Form form(false);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form.window));
    setGroupEntry(form.options[0]);
    form.options[0]->setEnabled(false);
    form.name->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("option_1"));
    form.options[1]->hide();
    moveFocusTo(form.options[2]);
    EXPECT_EQ(focusName(), QStringLiteral("option_2"));
}
