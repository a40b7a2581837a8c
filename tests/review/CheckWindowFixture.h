/*
 * Gives each test a registry that holds just the review windows, and closes them afterwards. A
 * test opens a window by its registered name, changes controls found by object name, presses a
 * button and then takes the recorded message boxes, so that each step sees only its own.
 */
#pragma once
// The sealant check windows opened through the window registry, driven by
// their named controls, with the message boxes they show.
#include "ReviewFixture.h"

#include "TypeText.h"
#include "review/RegisterReviewWindows.h"
#include "shell/ReviewGrid.h"
#include "shell/WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

template <typename T>
T* child(QWidget* w, const char* name)
{
    // findChild searches the whole tree below w, so controls on tab pages and in frames are found
    // too.
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class CheckWindowFixture : public ReviewFixture {
protected:
    void SetUp() override
    {
        ReviewFixture::SetUp();
        // The registry is one shared instance, so whatever an earlier test registered is dropped
        // first.
        WindowRegistry::instance().clear();
        registerReviewWindows();
    }
    void TearDown() override
    {
        // Windows close while their registrations and the base fixture are still in place.
        WindowRegistry::instance().closeAll();
        WindowRegistry::instance().clear();
        ReviewFixture::TearDown();
    }

    QWidget* open(const char* name) { return WindowRegistry::instance().open(QLatin1String(name)); }

    // The (prompt, title) pairs of the boxes shown so far, then forgets them.
    QList<std::pair<QString, QString>> takeBoxes()
    {
        QList<std::pair<QString, QString>> out;
        for (const Msg::Call& call : boxes().calls())
            out.append({call.prompt, call.title});
        boxes().clear();
        return out;
    }
    using Boxes = QList<std::pair<QString, QString>>;

    void click(QWidget* w, const char* name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    void pick(QWidget* w, const char* combo, int index) { child<QComboBox>(w, combo)->setCurrentIndex(index); }
    void type(QWidget* w, const char* combo, const QString& text)
    {
        auto* box = child<QComboBox>(w, combo);
        // Emptied first, so that the typed text does not join what the box already held.
        box->setEditText(QString());
        typeText(box->lineEdit(), text);
    }
    ReviewGrid* grid(QWidget* w, const char* name) { return child<ReviewGrid>(w, name); }
    bool printsShown(QWidget* w)
    {
        // isHidden() asks for the button's own flag, so a button on a page out of view still
        // counts as shown. A false result means only that at least one of the three is hidden.
        return !child<QPushButton>(w, "cmdGeneralPrint")->isHidden() && !child<QPushButton>(w, "cmdExamPrint")->isHidden()
            && !child<QPushButton>(w, "cmdVivirozPrint")->isHidden();
    }
};
