/*
 * Opens the export windows one after another and compares where the focus goes from the date box
 * and the period box on Tab and on Enter. Tab's target is taken from the window itself, so a
 * changed tab order needs no change here. What counts is that both keys lead to the same widget
 * outside the box.
 */
#include "ProgramFolderFixture.h"

#include "exchange/frmDentureExport.h"
#include "exchange/frmElderExamExport.h"
#include "exchange/frmExport.h"
#include "exchange/frmMainCupExport.h"
#include "exchange/frmMainDentureExport.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Where the focus goes from `field` on `key`.
QWidget* focusAfter(QWidget* window, QWidget* field, Qt::Key key)
{
    // The window must be the active one, since Qt reports a focus widget only for the active
    // window.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    field->setFocus(Qt::OtherFocusReason);
    // The key goes to the widget that really took the focus, which can be an editor inside the
    // field.
    QWidget* inField = QApplication::focusWidget();
    QTest::keyClick(inField, key);
    return QApplication::focusWidget();
}

} // namespace

class ExportWindowKeysTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        Clock::setFixed(QDateTime(QDate(2011, 5, 4), QTime(9, 5, 30)));
    }
};

// Enter in the period box and in the export-date box moves on as Tab does,
// in every export window (the school windows' date box kept the focus).
TEST_F(ExportWindowKeysTest, EnterInThePeriodAndDateBoxesMovesOnAsTabDoes)
{
    // Functions rather than finished windows, so that each is built only when its turn comes.
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"frmExport", [] { return new frmExport; }},
        {"frmMainCupExport", [] { return new frmMainCupExport; }},
        {"frmElderExamExport", [] { return new frmElderExamExport; }},
        {"frmDentureExport", [] { return new frmDentureExport; }},
        {"frmMainDentureExport", [] { return new frmMainDentureExport; }},
    };
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> w(make());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get())) << name;
        for (const char* box : {"DTPickerPayDate", "txtDue"}) {
            auto* field = w->findChild<QWidget*>(QLatin1String(box));
            ASSERT_NE(field, nullptr) << name << box;
            QWidget* byTab = focusAfter(w.get(), field, Qt::Key_Tab);
            QWidget* byEnter = focusAfter(w.get(), field, Qt::Key_Return);
            ASSERT_NE(byTab, nullptr) << name << box;
            // Without this check, two keys that both left the focus in the box would count as
            // equal.
            EXPECT_FALSE(field == byTab || field->isAncestorOf(byTab)) << name << box;
            EXPECT_EQ(byEnter, byTab) << name << " " << box << ": Enter went to "
                                      << (byEnter ? byEnter->objectName().toStdString() : "nothing");
        }
    }
}
