// The sealant and office windows are safe to press: one Enter deletes
// nothing, the focus never rests on a delete, a plan needs its pupil, a
// refused tick is undone and the files' separator never gets typed in.
#include "PlanWindowSupport.h"

#include "SealantControls.h"
#include "shell/FileSeparatorGuard.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QToolTip>

#include <functional>

namespace {

const QString kDeleteChild = QStringLiteral("ท่านต้องการลบข้อมูลนักเรียนหมายเลขบัตรประชาชน = ");
const QString kDeletePlanFilling = QStringLiteral("ท่านต้องการลบข้อมูลการอุดฟันซี่ #16 หรือไม่     ");
const QString kConfirmSealing = QStringLiteral("กรุณาตรวจสอบข้อมูลก่อนการบันทึกข้อมูล");

class SafeToPressTest : public PlanWindowTest {
protected:
    int liveRows(const QString& table, const QString& idColumn = QStringLiteral("PID")) const
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + idColumn
                     + QStringLiteral(" = ?"),
                     {kKnownChild})
            .toInt();
    }
    // The question asked, found by the start of its text.
    std::optional<Msg::Call> asked(const QString& start)
    {
        for (const Msg::Call& call : boxes().calls())
            if (call.prompt.startsWith(start))
                return call;
        return std::nullopt;
    }
    // The plan's or the services' look-up by the ID and Enter.
    void lookUpOnTab(int tab, const QString& pid)
    {
        c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(tab);
        auto* box = c<MaskEdBox>(tab == 3 ? QStringLiteral("MaskEdBoxPIDD") : QStringLiteral("S_MaskEdBoxPID"));
        box->setFocus(Qt::TabFocusReason);
        box->clear();
        box->home(false);
        type(pid);
        enter();
    }
};

// Each question whose Yes removes data, answered by one Enter (the
// scripted boxes give the default button's answer), removes nothing.
TEST_F(SafeToPressTest, QuestionsThatRemoveDataAnswerNoToEnter)
{
    struct Case {
        const char* what;
        QString question;
        std::function<void()> reach;
        std::function<void()> nothingRemoved;
    };
    const Case cases[] = {
        {"deleting the loaded child", kDeleteChild,
         [&] {
             findChild(kKnownChild);
             QTest::mouseClick(c(QStringLiteral("cmdDelete")), Qt::LeftButton);
         },
         [&] {
             EXPECT_EQ(liveRows(QStringLiteral("GeneralHistory")), 1);
             EXPECT_EQ(liveRows(QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID")), 1);
             EXPECT_EQ(w->state().CurrentPID, kKnownChild);
         }},
        {"deleting a planned filling", kDeletePlanFilling,
         [&] {
             planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16'"));
             lookUpOnTab(3, kKnownChild);
             click(QStringLiteral("CheckFillAll"));
             click(QStringLiteral("cmdHistoryDelete_16"));
         },
         [&] {
             EXPECT_EQ(rowCount(QStringLiteral("ToothNumber_Filling = '16'")), 1);
             EXPECT_TRUE(shown(QStringLiteral("cmdHistoryDelete_16")));
         }},
        {"saving a sealing that cannot be corrected afterwards", kConfirmSealing,
         [&] {
             sql(QStringLiteral("UPDATE GeneralHistory SET [26] = '1'"));
             findChild(kKnownChild);
             SealantControls tab(w);
             w->selectTab(2);
             tab.chkVivirozDetail->setChecked(true);
             tab.txtPermitNo->setText(QStringLiteral("1234"));
             tab.cmbDentistName->setEditText(QStringLiteral("ทพ.สมชาย"));
             tab.txtClinicNo->setText(QStringLiteral("C-01"));
             c<QCheckBox>(QStringLiteral("chkToothPass_26"))->setChecked(true);
             QTest::mouseClick(tab.cmdVivirozSave, Qt::LeftButton);
         },
         [&] {
             EXPECT_EQ(liveRows(QStringLiteral("VivirozHistory"), QStringLiteral("PatientPID")), 1);
             EXPECT_EQ(value(QStringLiteral("SELECT [26] FROM GeneralHistory")).toString(), QStringLiteral("1"));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sql(QStringLiteral("DELETE FROM GeneralHistory"));
        sql(QStringLiteral("DELETE FROM ToothExamination"));
        sql(QStringLiteral("DELETE FROM VivirozHistory"));
        sql(QStringLiteral("DELETE FROM Filling_History"));
        storeKnownChild();
        delete w;
        openWindow();
        boxes().clear();
        k.reach();
        const auto call = asked(k.question);
        ASSERT_TRUE(call) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(call->flags & Msg::YesNo, Msg::YesNo);
        EXPECT_EQ(Msg::defaultAnswer(call->flags), Msg::No);
        k.nothingRemoved();
    }
}

// The services tab's look-up by Enter goes on to the first service still
// to record; the next Enter there ticks nothing away and deletes nothing.
TEST_F(SafeToPressTest, LookUpsLeaveTheFocusOnTheFirstFieldToFill)
{
    storeKnownChild();
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16', Filling_History = '1'"));
    planRow(kKnownChild, QStringLiteral("ToothNumber_Extraction = '46'"));
    lookUpOnTab(4, kKnownChild);
    EXPECT_EQ(focusName(), QStringLiteral("chkExtraction_460"));
    enter();
    EXPECT_EQ(liveRows(QStringLiteral("GeneralHistory")), 1);

    // The plan tab's look-up goes on to the plan's date.
    lookUpOnTab(3, kKnownChild);
    EXPECT_EQ(focusName(), QStringLiteral("DTPickerServiceDate"));

    // A services look-up that finds no plan leaves the focus in its ID box.
    sql(QStringLiteral("DELETE FROM Filling_History"));
    lookUpOnTab(4, kKnownChild);
    EXPECT_EQ(focusName(), QStringLiteral("S_MaskEdBoxPID"));

    // An ID without a general history is sent to the general-history tab,
    // into its ID box, which already holds it.
    for (int tab : {3, 4}) {
        lookUpOnTab(tab, kNewChild);
        EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0) << tab;
        EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID")) << tab;
    }
}

TEST_F(SafeToPressTest, SavesBringTheFocusBackToTheIdBox)
{
    storeKnownChild();
    // The plan: its ID box takes the next child.
    lookUpOnTab(3, kKnownChild);
    click(QStringLiteral("CheckFillAll"));
    click(QStringLiteral("chkFilling_16"));
    c(QStringLiteral("cmdSaveOther"))->setFocus(Qt::TabFocusReason);
    space();
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxPIDD"));

    // The services.
    lookUpOnTab(4, kKnownChild);
    ASSERT_EQ(focusName(), QStringLiteral("chkFilling_160"));
    space();
    c(QStringLiteral("S_cmdSaveOther"))->setFocus(Qt::TabFocusReason);
    space();
    ASSERT_EQ(rowCount(QStringLiteral("Filling_History = '1'")), 1);
    EXPECT_EQ(focusName(), QStringLiteral("S_MaskEdBoxPID"));

    // A correction of the general history: back on tab 0, in its ID box.
    sql(QStringLiteral("UPDATE ToothExamination SET years = ?"), {ProjectYear});
    c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(0);
    findChild(kKnownChild);
    c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(1);
    c(QStringLiteral("cmdEdit"))->setFocus(Qt::TabFocusReason);
    space();
    ASSERT_EQ(boxes().last(), QStringLiteral("บันทึกแก้ไขข้อมูลการตรวจฟันเรียบร้อยแล้ว      "));
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
}

// An ID typed on the plan tab and left by Tab, never looked up, names no
// pupil: the plan is refused and nothing goes out in D4 without its pupil.
TEST_F(SafeToPressTest, PlanAndServicesNeedALiveGeneralHistory)
{
    const QString refused = QStringLiteral("ไม่พบประวัติทั่วไปของนักเรียนหมายเลขบัตรประชาชน ") + kNewChild
        + QStringLiteral(" ระบบยังไม่ได้บันทึก Treatment Plan กรุณาบันทึกประวัติทั่วไปและประวัติการตรวจฟันก่อน     ");
    typeInto(3, kNewChild);
    tab();
    click(QStringLiteral("CheckFillAll"));
    click(QStringLiteral("chkFilling_16"));
    boxes().clear();
    click(QStringLiteral("cmdSaveOther"));
    EXPECT_EQ(boxes().prompts(), QStringList{refused});
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(ticked(QStringLiteral("chkFilling_16"))); // nothing typed is lost

    // A withdrawn general history is no pupil either.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, FlagDelete) VALUES (?, '0')"), {kNewChild});
    boxes().clear();
    click(QStringLiteral("cmdSaveOther"));
    EXPECT_EQ(boxes().prompts(), QStringList{refused});
    EXPECT_EQ(rowCount(), 0);

    // Plan rows left from before, without a live pupil: the services are
    // shown but not recorded.
    planRow(kNewChild, QStringLiteral("ToothNumber_Filling = '16'"));
    c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(4);
    setId("S_MaskEdBoxPID", kNewChild);
    w->formState().ServicePID = kNewChild;
    click(QStringLiteral("S_cmdShowHistory"));
    click(QStringLiteral("chkFilling_160"));
    boxes().clear();
    click(QStringLiteral("S_cmdSaveOther"));
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("ไม่พบประวัติทั่วไปของนักเรียนหมายเลขบัตรประชาชน ") + kNewChild
                          + QStringLiteral(" ระบบยังไม่ได้บันทึกข้อมูลการให้บริการ กรุณาบันทึกประวัติทั่วไปและประวัติการตรวจฟันก่อน     ")});
    EXPECT_EQ(rowCount(QStringLiteral("Filling_History = '1'")), 0);
}

// Space on "กรอกข้อมูลการเคลือบหลุมร่องฟัน" with no ID: refused, and the box is
// unticked again, so that the next Space is refused again rather than
// unticking silently.
TEST_F(SafeToPressTest, RefusedTickOfTheSealantEntryIsUndone)
{
    const QString askForId = QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อน กรอกข้อมูลการเคลือบหลุมร่องฟัน      ");
    w->selectTab(2);
    SealantControls tab(w);
    tab.chkVivirozDetail->setFocus(Qt::TabFocusReason);
    for (int press = 0; press < 2; ++press) {
        boxes().clear();
        space();
        EXPECT_EQ(boxes().prompts(), QStringList{askForId}) << press;
        EXPECT_FALSE(tab.chkVivirozDetail->isChecked()) << press;
        EXPECT_TRUE(tab.fraDentistDetail->isHidden()) << press;
    }
}

// "@" ends every field of the exchange files: typed or pasted into a box
// whose value goes into a file, it is refused with a hint, and the rest of
// the text stays as typed.
TEST_F(SafeToPressTest, FileSeparatorIsRefusedAtEntry)
{
    const char* names[] = {"txtName", "txtParentName", "txtAddress", "txtSoi", "txtRoad", "txtTambon", "txtAmphur",
                           "txtProvince", "txtExamName", "txtExamLname", "txtPermitNo", "txtClinicNo", "txtPulpotomy"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto* box = c<QLineEdit>(QLatin1String(name));
        box->clear();
        QToolTip::hideText();
        QTest::keyClicks(box, QStringLiteral("ab@c"));
        EXPECT_EQ(box->text(), QStringLiteral("abc"));
        EXPECT_EQ(QToolTip::text(), FileSeparatorGuard::hint());
    }
    for (const char* name : {"cmbSchool", "cmbClinicName", "cmbDentistName"}) {
        SCOPED_TRACE(name);
        auto* combo = c<QComboBox>(QLatin1String(name));
        combo->setEditText(QString());
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("x@y"));
        EXPECT_EQ(combo->currentText().left(2), QStringLiteral("xy"));
    }

    // Text put in as a paste puts it loses every "@", and the caret stays
    // after what was put in.
    auto* name = c<QLineEdit>(QStringLiteral("txtName"));
    name->setText(QStringLiteral("สม"));
    name->setCursorPosition(2);
    name->insert(QStringLiteral("@ศรี@ มีสุข@"));
    EXPECT_EQ(name->text(), QStringLiteral("สมศรี มีสุข"));
    EXPECT_EQ(name->cursorPosition(), name->text().size());
}

} // namespace
