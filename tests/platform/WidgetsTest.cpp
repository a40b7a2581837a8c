/*
 * Sends key events to masked boxes and buttons and calls the layout and number helpers directly,
 * comparing the texts, records and click counts that come back. Layout requests go into a list
 * that outlives a test, so the test that reads it empties it first. The button test installs no
 * Enter handling of its own and so depends on what the running application object does with that
 * key.
 */
#include "platform/KeyboardLayout.h"
#include "platform/MaskEdBox.h"
#include "platform/NumberFormat.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(MaskEdBox, CitizenIdKeepsBlanksAtTheirPositions)
{
    MaskEdBox box;
    box.setMask(MaskEdBox::citizenIdMask());
    box.show();
    box.setFocus();
    box.home(false);
    QTest::keyClicks(&box, QStringLiteral("1100"));
    // The whole text: 17 characters, dashes and blanks kept.
    EXPECT_EQ(box.maskText(), QStringLiteral("1-100 -     -  - ")) << box.maskText().toStdString() << "|";
    EXPECT_EQ(box.maskText().size(), 17);

    box.clear();
    box.home(false);
    // The plus, the dash and the letter take no position, which leaves 13 digits to fill the
    // groups of 1, 4, 5, 2 and 1.
    QTest::keyClicks(&box, QStringLiteral("1+-a100000000126"));
    EXPECT_EQ(box.maskText(), QStringLiteral("1-1000-00000-12-6"));
    EXPECT_EQ(MaskEdBox::citizenIdDigits(box.maskText()), QStringLiteral("1100000000126"));
    EXPECT_EQ(box.digits(), QStringLiteral("1100000000126"));
}

TEST(MaskEdBox, EnterIsReportedEvenWhenIncomplete)
{
    MaskEdBox box;
    box.setMask(MaskEdBox::citizenIdMask());
    box.show();
    // QLineEdit holds back returnPressed while a mask is not filled, so the box needs this signal
    // of its own.
    QSignalSpy spy(&box, &MaskEdBox::enterPressed);
    QTest::keyClicks(&box, QStringLiteral("12"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 1);
}

TEST(MaskEdBox, PhoneMaskAndAssignment)
{
    MaskEdBox box;
    box.setMask(MaskEdBox::phoneMask());
    box.setMaskText(QStringLiteral("075123456"));
    EXPECT_EQ(box.maskText(), QStringLiteral("0-7512-3456"));
    EXPECT_EQ(box.digits(), QStringLiteral("075123456"));
    // Clearing takes the digits but leaves both dashes at their places in the 11 characters.
    box.clearDigits();
    EXPECT_EQ(box.maskText(), QStringLiteral(" -    -    "));
}

TEST(KeyboardLayout, RequestsAreRecordedWithWindowAndBox)
{
    KeyboardLayout::clearRequests();
    QWidget window;
    window.setObjectName(QStringLiteral("frmUserPasswordSave"));
    QWidget* box = new QWidget(&window);
    box->setObjectName(QStringLiteral("txtRiskRecorderPassword"));
    SwitchInputLanguage(box, KeyboardLayout::English);
    ASSERT_EQ(KeyboardLayout::requests().size(), 1);
    EXPECT_EQ(KeyboardLayout::requests().at(0).window, QStringLiteral("frmUserPasswordSave"));
    EXPECT_EQ(KeyboardLayout::requests().at(0).box, QStringLiteral("txtRiskRecorderPassword"));
    EXPECT_EQ(KeyboardLayout::requests().at(0).language, 1033);
}

TEST(NumberFormat, PatternsAndRounding)
{
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {254.9, "#0.00", "254.90"}, {127.45, "#0.00", "127.45"}, {0.125, "#0.00", "0.13"},
        {2.5, "#,##0", "3"},        {-2.5, "#,##0", "-3"},       {1234567, "#,##0", "1,234,567"},
        {0, "#0.00", "0.00"},       {1234.5, "#,##0.00", "1,234.50"},
    };
    // 0.125 and 2.5 are exact in binary, so they are true halves: they round away from zero, to
    // 0.13 and 3, and -2.5 goes to -3.
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::format(c.value, QLatin1String(c.pattern)), QLatin1String(c.text))
            << c.value << " " << c.pattern;
}

TEST(Application, EnterPressesTheFocusedButtonOnce)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QPushButton(QStringLiteral("บันทึก"), &window);
    auto* automatic = new QPushButton(QStringLiteral("ปิด"), &window);
    automatic->setAutoDefault(true);
    auto* off = new QPushButton(QStringLiteral("ลบ"), &window);
    off->setEnabled(false);
    layout->addWidget(plain);
    layout->addWidget(automatic);
    layout->addWidget(off);
    window.show();
    QApplication::setActiveWindow(&window);

    int plainClicks = 0, automaticClicks = 0, offClicks = 0;
    QObject::connect(plain, &QPushButton::clicked, [&] { ++plainClicks; });
    QObject::connect(automatic, &QPushButton::clicked, [&] { ++automaticClicks; });
    QObject::connect(off, &QPushButton::clicked, [&] { ++offClicks; });

    // Outside a dialog a QPushButton has autoDefault off, and Qt then does not press it on Enter:
    // these two clicks must come from the application's handling.
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_Return);
    QTest::keyClick(plain, Qt::Key_Enter, Qt::KeypadModifier);
    automatic->setFocus();
    QTest::keyClick(automatic, Qt::Key_Return);
    // The key is sent to the disabled button itself, which must not count as a press.
    QTest::keyClick(off, Qt::Key_Return);

    EXPECT_EQ(plainClicks, 2);
    EXPECT_EQ(automaticClicks, 1); // Qt's own handling, not a second press
    EXPECT_EQ(offClicks, 0);
}
