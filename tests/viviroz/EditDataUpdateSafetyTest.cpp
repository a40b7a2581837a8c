// The office correction window is safe to press: after a save the focus is
// back in the ID box, a refused tick is undone, and the files' separator is
// refused at entry.
#include "EditDataUpdateFixture.h"

#include "shell/FileSeparatorGuard.h"

#include <QCheckBox>
#include <QToolTip>

using namespace Keyboard;
using namespace EditDataUpdateFixtures;

namespace {

class EditDataUpdateSafetyTest : public EditDataUpdateTest {
protected:
    // The button takes the focus and is pressed by Space, so the focus really has left the ID box
    // before a test asks whether it came back.
    void press(const char* button)
    {
        c(QLatin1String(button))->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Space, QStringLiteral(" "));
    }
    // Within this class the name hides the keystroke helper tab() that the base fixture calls;
    // here it gives the index of the page in front.
    int tab() const { return c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(); }
};

TEST_F(EditDataUpdateSafetyTest, SavesBringTheFocusBackToTheIdBox)
{
    typeNewPupil(kNew);
    press("cmdSave");
    ASSERT_EQ(count(QStringLiteral("GeneralHistory")), 1) << boxes().last().toStdString();
    EXPECT_EQ(tab(), 0);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));

    // A correction of the pupil just saved.
    sql(QStringLiteral("UPDATE ToothExamination SET years = ?"), {ProjectYear});
    find(kNew);
    ASSERT_EQ(w->currentPid(), kNew);
    // Moving off the first page gives the later check for page 0 something to prove.
    c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(1);
    // Drops the messages of the first save, so the last one must come from the correction.
    boxes().clear();
    press("cmdEdit");
    ASSERT_FALSE(boxes().calls().isEmpty());
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกแก้ไขข้อมูลการตรวจฟันเรียบร้อยแล้ว      "));
    EXPECT_EQ(tab(), 0);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
}

TEST_F(EditDataUpdateSafetyTest, RefusedTickOfTheSealantEntryIsUndone)
{
    auto* detail = c<QCheckBox>(QStringLiteral("chkVivirozDetail"));
    c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(2);
    detail->setFocus(Qt::TabFocusReason);
    // An empty ID and one of five digits are both refused.
    for (const QString& digits : {QString(), QStringLiteral("12345")}) {
        c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->setMaskText(digits);
        boxes().clear();
        key(Qt::Key_Space, QStringLiteral(" "));
        // Exactly one message: taking the tick back must not set off a second refusal.
        EXPECT_EQ(boxes().calls().size(), 1) << digits.toStdString();
        EXPECT_FALSE(detail->isChecked()) << digits.toStdString();
        EXPECT_TRUE(c(QStringLiteral("fraDentistDetail"))->isHidden());
    }
}

TEST_F(EditDataUpdateSafetyTest, FileSeparatorIsRefusedAtEntry)
{
    for (const char* name : {"txtName", "txtParentName", "txtAddress", "txtTambon", "txtExamName", "txtPermitNo",
                             "txtDentistName", "txtClinicNo"}) {
        SCOPED_TRACE(name);
        auto* box = c<QLineEdit>(QLatin1String(name));
        box->clear();
        // Real key clicks are sent because the refusal happens while typing. Only the @ is
        // dropped, and the letters on both sides of it stay.
        QTest::keyClicks(box, QStringLiteral("a@b"));
        EXPECT_EQ(box->text(), QStringLiteral("ab"));
        EXPECT_EQ(QToolTip::text(), FileSeparatorGuard::hint());
    }
}

} // namespace
