#include "platform/Application.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "ScriptedMessageBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

TEST(MessageBox, ScriptedAnswersAreRecordedWithTitleAndFlags)
{
    ScriptedMessageBoxes boxes;
    boxes.queue(Msg::No);
    EXPECT_EQ(MsgBox(QStringLiteral("ลบข้อมูล ?  "), Msg::YesNo | Msg::Question, QStringLiteral("คำเตือน")), Msg::No);
    // An empty queue answers with the default button.
    EXPECT_EQ(MsgBox(QStringLiteral("บันทึก"), Msg::YesNo | Msg::DefaultButton2), Msg::No);
    EXPECT_EQ(MsgBox(QStringLiteral("ok")), Msg::OK);
    ASSERT_EQ(boxes.calls().size(), 3);
    EXPECT_EQ(boxes.calls().at(0).prompt, QStringLiteral("ลบข้อมูล ?  "));
    EXPECT_EQ(boxes.calls().at(0).title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(boxes.calls().at(0).flags, Msg::YesNo | Msg::Question);
    // Without a title of its own a box shows the program's title.
    EXPECT_EQ(boxes.calls().at(1).title, QStringLiteral("Viviroz"));
}

TEST(MessageBox, DefaultAnswers)
{
    EXPECT_EQ(Msg::defaultAnswer(Msg::OKOnly), Msg::OK);
    EXPECT_EQ(Msg::defaultAnswer(Msg::YesNo), Msg::Yes);
    EXPECT_EQ(Msg::defaultAnswer(Msg::YesNo | Msg::DefaultButton2), Msg::No);
    EXPECT_EQ(Msg::defaultAnswer(Msg::OKCancel | Msg::DefaultButton2), Msg::Cancel);
    EXPECT_EQ(Msg::defaultAnswer(Msg::YesNoCancel | Msg::DefaultButton3), Msg::Cancel);
}

namespace {
class Thrower : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void mousePressEvent(QMouseEvent*) override { throw Db::Error(QStringLiteral("ตาราง X ไม่มี")); }
};
} // namespace

TEST(ErrorHandler, AnUncaughtErrorBecomesAThaiMessageAndTheProgramGoesOn)
{
    ScriptedMessageBoxes boxes;
    Thrower button;
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.last().contains(QStringLiteral("ตาราง X ไม่มี")));
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("เกิดข้อผิดพลาด")));
    EXPECT_EQ(boxes.calls().at(0).flags & Msg::Critical, Msg::Critical);
    // The event loop still works afterwards.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(boxes.calls().size(), 2);
}

// Right after one box closed no window is active yet; the next box still
// belongs to the modal window under it, so that closing it gives the
// keyboard back to that window.
TEST(MessageBox, ABoxBelongsToTheModalWindowEvenWhileNoWindowIsActive)
{
    QWidget main;
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(Msg::ownerWindow(), &main);

    QDialog dialog(&main);
    QWidget* owner = &main;
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(nullptr);
        owner = Msg::ownerWindow();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(owner, &dialog);
}
