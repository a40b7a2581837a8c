/*
 * Drives the services tab of the main window through its widgets and checks the outcome in message
 * boxes, widget states and the Filling_History table. Plan rows are stored first, then a child is
 * displayed by lookUp() or showServices(), boxes are ticked, and a save, a completion or the
 * pre-check is clicked. The commands act on the child last displayed, so display has to come
 * before them, and clearing the form ends it. Message boxes are recorded, so tests empty the
 * record just before the click whose answer they check.
 */
#include "PlanWindowSupport.h"

namespace {

// The window appends the name of the missing item to this text, so tests build the full prompt
// from it.
const QString kNotComplete = QStringLiteral("ไม่สามารถบันทึก Complete Case ได้ เนื่องจากยังไม่ได้บันทึก");
const QString kNoPlan = QStringLiteral("ยังไม่ได้บันทึก Treatment Plan กรุณาไปบันทึก Treatment Plan ก่อน  ");

// The two helpers reach a display by different ways. lookUp() types the ID and presses Enter, and
// its tests store the child first unless they want the refusal. showServices() fills the box and
// the state directly and presses the button, which works with plan rows alone.
class ServicesWindowTest : public PlanWindowTest {
protected:
    // The services of a child, looked up as the staff do: the ID and Enter.
    void lookUp(const QString& pid)
    {
        // The services tab must be in front before its ID box can take the focus and the typed
        // keys.
        c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(4);
        auto* box = c<MaskEdBox>(QStringLiteral("S_MaskEdBoxPID"));
        box->setFocus(Qt::OtherFocusReason);
        // The box may still hold an earlier ID. It is emptied and the cursor put at the start, so
        // that the digits fill the mask from its first place.
        box->clear();
        box->home(false);
        type(pid);
        enter();
    }
    // Shows the services of an ID typed into the box, by the button.
    void showServices(const QString& pid)
    {
        c<MaskEdBox>(QStringLiteral("S_MaskEdBoxPID"))->setMaskText(dashed(pid));
        w->formState().ServicePID = pid; // as typing it does
        click(QStringLiteral("S_cmdShowHistory"));
    }
};

TEST_F(ServicesWindowTest, DisplayShowsThePlanAndLocksWhatWasGiven)
{
    storeKnownChild();
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16', Filling_History = '1'"));
    planRow(kKnownChild, QStringLiteral("ToothNumber_Extraction = '46'"));
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '55'"));
    planRow(kKnownChild, QStringLiteral("Scaling = '1', Scaling_History = '1'"));
    planRow(kKnownChild, QStringLiteral("TopicalFluoride = '1', TopicalFluoride_History = '1'"));
    // This row has pulp text but no ToothNumber_PulpTreatment, so it fills the text box while the
    // frame of pulp teeth stays hidden.
    planRow(kKnownChild, QStringLiteral("Pulp_Treatment = '55 pulpotomy'"));
    lookUp(kKnownChild);
    EXPECT_EQ(w->state().ServicePID, kKnownChild);
    EXPECT_EQ(text("txtName"), QStringLiteral("เด็กหญิงสมศรี มีสุข"));
    EXPECT_TRUE(shown(QStringLiteral("txtHint")));
    EXPECT_TRUE(ticked(QStringLiteral("CheckFillAll")));
    EXPECT_TRUE(ticked(QStringLiteral("CheckExtractAll")));

    for (const char* frame : {"S_FrameFilling", "S_FrameExtraction"}) {
        EXPECT_TRUE(shown(QLatin1String(frame))) << frame;
        EXPECT_TRUE(enabled(QLatin1String(frame))) << frame;
    }
    EXPECT_FALSE(shown(QStringLiteral("S_FramePulpTreatment")));
    // The number in a box's name is the tooth with a 0 after it, so 160 is tooth 16. A service
    // already given shows as ticked and locked, one still due as unticked and open.
    EXPECT_TRUE(shown(QStringLiteral("chkFilling_160")));
    EXPECT_TRUE(ticked(QStringLiteral("chkFilling_160")));
    EXPECT_FALSE(enabled(QStringLiteral("chkFilling_160")));
    EXPECT_TRUE(shown(QStringLiteral("chkFilling_550")));
    EXPECT_TRUE(shown(QStringLiteral("chkExtraction_460")));
    EXPECT_TRUE(enabled(QStringLiteral("chkExtraction_460")));
    EXPECT_FALSE(ticked(QStringLiteral("chkExtraction_460")));
    // Counts over the three groups of tooth boxes: fillings 16 and 55 and extraction 46 make 3.
    // isHidden() looks at the box's own setting, so a box left unhidden inside a hidden frame
    // would be counted too.
    int toothBoxesShown = 0;
    for (auto* boxes : {&w->servicesTab()->chkFilling, &w->servicesTab()->chkExtraction, &w->servicesTab()->chkPulp})
        for (auto& [index, box] : *boxes)
            toothBoxesShown += !box->isHidden();
    EXPECT_EQ(toothBoxesShown, 3);
    // A given scaling and a given fluoride are shown ticked and locked.
    for (const char* given : {"S_chkScalingService", "S_ChkTFluoride"}) {
        EXPECT_TRUE(shown(QLatin1String(given))) << given;
        EXPECT_TRUE(ticked(QLatin1String(given))) << given;
        EXPECT_FALSE(enabled(QLatin1String(given))) << given;
    }
    EXPECT_FALSE(shown(QStringLiteral("S_chkFood")));
    EXPECT_TRUE(ticked(QStringLiteral("chkPulPotomy")));
    EXPECT_EQ(text("txtPulpotomy"), QStringLiteral("55 pulpotomy"));
}

TEST_F(ServicesWindowTest, ChildWithoutAPlanIsSentToThePlanTab)
{
    storeKnownChild();
    lookUp(kKnownChild);
    EXPECT_EQ(boxes().last(), kNoPlan);
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    EXPECT_FALSE(shown(QStringLiteral("txtHint")));
    EXPECT_FALSE(shown(QStringLiteral("S_FrameFilling")));

    // Without this the prompt of the first look-up would still be in the list that is compared as
    // a whole below.
    boxes().clear();
    lookUp(kNewChild);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรุณาบันทึกประวัติทั่วไปและประวัติการตรวจสุขภาพฟันก่อน        ")});
    // lookUp() had put tab 4 in front, so index 0 shows that the window itself moved the user to
    // another tab.
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
}

TEST_F(ServicesWindowTest, SaveMarksTheGivenItemsAndStoresThePulpText)
{
    storeKnownChild();
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16', Filling_History = '1'"));  // 1
    // This row counts as exported, so the ExportFlag check below can show that marking it leaves
    // the flag alone. Row 3 plans the same extraction again and must stay unmarked.
    planRow(kKnownChild, QStringLiteral("ToothNumber_Extraction = '46', ExportFlag = 1"));     // 2
    planRow(kKnownChild, QStringLiteral("ToothNumber_Extraction = '46'"));                     // 3
    planRow(kKnownChild, QStringLiteral("ToothNumber_PulpTreatment = '55'"));                  // 4
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '55'"));                        // 5
    planRow(kKnownChild, QStringLiteral("Scaling = '1'"));                                     // 6
    planRow(kKnownChild, QStringLiteral("Food = '1'"));                                        // 7
    planRow(kKnownChild, QStringLiteral("OHI = '1'"));                                         // 8
    planRow(kNewChild, QStringLiteral("ToothNumber_Extraction = '46'"));                       // 9
    lookUp(kKnownChild);
    for (const char* box : {"chkExtraction_460", "chkPulp_550", "S_chkScalingService", "S_chkFood"})
        click(QLatin1String(box));
    // The outer blanks are there on purpose: the text has to be stored and shown again exactly as
    // typed.
    c<QLineEdit>(QStringLiteral("txtPulpotomy"))->setText(QStringLiteral(" 55 pulpotomy "));
    // The user's tick of the pre-check, answered; the clearing unticks it.
    click(QStringLiteral("S_chkCompleteCase"));
    boxes().clear();
    click(QStringLiteral("S_cmdSaveOther"));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกข้อมูลเรียบร้อยแล้ว ")});
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("บันทึก"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);

    // One entry per row in ID order, '-' for NULL. There are ten, because the pulp text added a
    // row after the nine planned ones. Row 5, the filling of tooth 55, was not ticked and so has
    // no mark.
    EXPECT_EQ(column(QStringLiteral("Filling_History")), QStringLiteral("1|-|-|-|-|-|-|-|-|-"));
    EXPECT_EQ(column(QStringLiteral("Extraction_History")), QStringLiteral("-|1|-|-|-|-|-|-|-|-"));
    EXPECT_EQ(column(QStringLiteral("Pulp_History")), QStringLiteral("-|-|-|1|-|-|-|-|-|-"));
    EXPECT_EQ(column(QStringLiteral("Scaling_History")), QStringLiteral("-|-|-|-|-|1|-|-|-|-"));
    EXPECT_EQ(column(QStringLiteral("Food_History")), QStringLiteral("-|-|-|-|-|-|1|-|-|-"));
    // OHI is planned in row 8 but was not ticked, so the save leaves it as still due.
    EXPECT_EQ(column(QStringLiteral("OHI_History")), QStringLiteral("-|-|-|-|-|-|-|-|-|-"));
    EXPECT_EQ(column(QStringLiteral("ExportFlag")), QStringLiteral("0|1|0|0|0|0|0|0|0|0"));
    // No pulp text was stored: one row is added, with the plan tab's date.
    const auto added = Db::rows(mainDb(), QStringLiteral("SELECT * FROM Filling_History WHERE ID = 10"));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].value("PID").toString(), kKnownChild);
    EXPECT_EQ(added[0].value("Pulp_Treatment").toString(), QStringLiteral(" 55 pulpotomy "));
    EXPECT_EQ(added[0].value("Operate_Date").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(added[0].value("Cup_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(added[0].value("Years").toString(), QStringLiteral("2554"));

    // The tab holds no child any more.
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("S_MaskEdBoxPID"))->maskText(), QStringLiteral(" -    -     -  - "));
    EXPECT_TRUE(w->state().CurrentPID.isEmpty());
    for (const char* hidden : {"S_FrameFilling", "S_FrameExtraction", "S_FramePulpTreatment", "Frame29"})
        EXPECT_FALSE(shown(QLatin1String(hidden))) << hidden;
    for (const char* box : {"chkExtraction_460", "S_chkFood", "S_chkScalingService", "S_chkCompleteCase", "chkPulPotomy"})
        EXPECT_FALSE(ticked(QLatin1String(box))) << box;
    EXPECT_EQ(text("txtPulpotomy"), QString());

    // The next look-up brings the general services' frame back.
    lookUp(kKnownChild);
    // Clearing hid this frame, so the display has to show it again; otherwise a second child in
    // the same session would appear without general services.
    EXPECT_TRUE(shown(QStringLiteral("Frame29")));
    EXPECT_TRUE(shown(QStringLiteral("S_chkFood")));
    EXPECT_EQ(text("txtPulpotomy"), QStringLiteral(" 55 pulpotomy "));
}

TEST_F(ServicesWindowTest, ADisplayForAnotherChildResetsTheTab)
{
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16', Filling_History = '1'"));
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '26'"));
    planRow(kKnownChild, QStringLiteral("Scaling = '1', Scaling_History = '1'"));
    planRow(kKnownChild, QStringLiteral("Pulp_Treatment = '55'"));
    planRow(kNewChild, QStringLiteral("ToothNumber_Extraction = '46'"));
    showServices(kKnownChild);
    // This tick exists on the screen alone, whereas tooth 16 and the scaling are ticked and locked
    // from the table. The next display has to undo both kinds.
    click(QStringLiteral("chkFilling_260"));
    showServices(kNewChild);
    for (const char* box : {"chkFilling_160", "chkFilling_260", "S_chkScalingService"}) {
        EXPECT_FALSE(shown(QLatin1String(box))) << box;
        EXPECT_FALSE(ticked(QLatin1String(box))) << box;
        // The box is tested against its parent, so a disabled frame around it does not matter.
        // What counts is that the lock put on for the first child is gone from the box itself.
        EXPECT_TRUE(c(QLatin1String(box))->isEnabledTo(c(QLatin1String(box))->parentWidget())) << box;
    }
    EXPECT_FALSE(shown(QStringLiteral("S_FrameFilling")));
    EXPECT_TRUE(shown(QStringLiteral("chkExtraction_460")));
    EXPECT_FALSE(ticked(QStringLiteral("chkPulPotomy")));
    EXPECT_EQ(text("txtPulpotomy"), QString());

    // Saving the second child writes nothing of the first child's.
    click(QStringLiteral("S_cmdSaveOther"));
    // The pulp text '55' of the first child, had it stayed in the text box, would have added a
    // second row here.
    EXPECT_EQ(rowCount(QStringLiteral("PID = '") + kNewChild + QStringLiteral("'")), 1);
    // Row 2 is tooth 26, ticked by hand for the first child and never saved, so it stays without a
    // mark.
    EXPECT_EQ(column(QStringLiteral("Filling_History")), QStringLiteral("1|-|-|-|-"));
    EXPECT_EQ(column(QStringLiteral("Scaling_History")), QStringLiteral("-|-|1|-|-"));
}

TEST_F(ServicesWindowTest, SaveAndCompletionActOnlyOnTheChildShown)
{
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16'"));
    planRow(kNewChild, QStringLiteral("ToothNumber_Filling = '16'"));
    // Both texts are compared as the beginning of the prompt, so what follows them is left open.
    const QString nothingShown = QStringLiteral("ยังไม่ได้แสดงข้อมูลการให้บริการของนักเรียน");
    const QString otherId = QStringLiteral("หมายเลขบัตรประชาชนที่กรอกไม่ตรงกับข้อมูลที่แสดงอยู่");

    // Nothing shown: the ID left in the box (or none at all) is not acted on.
    c<MaskEdBox>(QStringLiteral("S_MaskEdBoxPID"))->setMaskText(dashed(kNewChild));
    // The state names a child too, to show that neither it nor the box is enough: the commands go
    // by the child whose services were displayed.
    w->formState().CurrentPID = kNewChild;
    // With text here a save that went through would add a row, which the row count further down
    // would reveal.
    c<QLineEdit>(QStringLiteral("txtPulpotomy"))->setText(QStringLiteral("55"));
    for (const char* command : {"S_cmdSaveOther", "cmdCompleteCase"}) {
        boxes().clear();
        click(QLatin1String(command));
        // The count is asserted first, because last() on the next line needs a recorded box.
        ASSERT_EQ(boxes().calls().size(), 1) << command;
        EXPECT_TRUE(boxes().last().startsWith(nothingShown)) << command;
    }

    // Shown for one child, then the box changed to another.
    showServices(kKnownChild);
    // Gives the save something to write, so that a refusal can be told apart from a save with
    // nothing to do.
    click(QStringLiteral("chkFilling_160"));
    c<MaskEdBox>(QStringLiteral("S_MaskEdBoxPID"))->setMaskText(dashed(kNewChild));
    w->formState().CurrentPID = kNewChild;
    for (const char* command : {"S_cmdSaveOther", "cmdCompleteCase"}) {
        boxes().clear();
        click(QLatin1String(command));
        ASSERT_EQ(boxes().calls().size(), 1) << command;
        EXPECT_TRUE(boxes().last().startsWith(otherId)) << command;
    }
    EXPECT_EQ(rowCount(), 2);
    // Both children plan a filling of tooth 16, so a mark on the wrong child would be caught here
    // as well as one on the child displayed.
    EXPECT_EQ(rowCount(QStringLiteral("Filling_History IS NOT NULL OR CompleteCase IS NOT NULL OR "
                                      "Pulp_Treatment IS NOT NULL")),
              0);

    // Cleared by another save: nothing is shown any more.
    w->ClearForm();
    boxes().clear();
    click(QStringLiteral("cmdCompleteCase"));
    EXPECT_TRUE(boxes().last().startsWith(nothingShown));
    EXPECT_EQ(rowCount(QStringLiteral("CompleteCase IS NOT NULL")), 0);
}

TEST_F(ServicesWindowTest, CompletionNamesTheFirstItemNotGivenThenStampsEveryRow)
{
    // Years differs from that of the date stamped later: completion takes in the child's rows of
    // earlier years too.
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16', Years = '2552'"));
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '85'"));
    planRow(kKnownChild, QStringLiteral("ToothNumber_Extraction = '46'"));
    planRow(kKnownChild, QStringLiteral("Scaling = '1', ExportFlag = 2, ExportDate = '2011-07-01'"));
    planRow(kNewChild, QStringLiteral("ToothNumber_Filling = '16'"));
    showServices(kKnownChild);

    // Each step ticks the item named by the step before and expects the next one: fillings, then
    // extractions, then scaling. Tooth 85 is named before 16 although its row comes later, so the
    // order is not that of the rows.
    const struct {
        const char* tick; // ticked before the click
        QString prompt;
    } steps[] = {
        {nullptr, kNotComplete + QStringLiteral("การให้บริการอุดฟันซี่ #85")},
        {"chkFilling_850", kNotComplete + QStringLiteral("การให้บริการอุดฟันซี่ #16")},
        {"chkFilling_160", kNotComplete + QStringLiteral("การให้บริการถอนฟันซี่ #46")},
        {"chkExtraction_460", kNotComplete + QStringLiteral("การให้บริการขูดหินปูน")},
    };
    for (const auto& step : steps) {
        // The first step has no tick, so it shows the state right after the display.
        if (step.tick)
            click(QLatin1String(step.tick));
        boxes().clear();
        click(QStringLiteral("cmdCompleteCase"));
        EXPECT_EQ(boxes().prompts(), QStringList{step.prompt});
        EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
        EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Information"));
        // The date box for the completion stays hidden as long as something is missing, and
        // appears with the first completion that succeeds.
        EXPECT_FALSE(shown(QStringLiteral("S_DTPickerCompleteCase")));
    }
    EXPECT_EQ(rowCount(QStringLiteral("CompleteCase IS NOT NULL")), 0);

    click(QStringLiteral("S_chkScalingService"));
    boxes().clear();
    click(QStringLiteral("cmdCompleteCase"));
    // A completion that succeeds says nothing; the date box coming into view is its sign.
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("S_DTPickerCompleteCase")));
    // Four rows belong to the child displayed. The fifth is kNewChild's and keeps its NULL.
    EXPECT_EQ(column(QStringLiteral("CompleteCase")), QStringLiteral("1|1|1|1|-"));
    EXPECT_EQ(column(QStringLiteral("CompleteDate")), QStringLiteral("2011-07-15|2011-07-15|2011-07-15|2011-07-15|-"));
    // Completion records no service given, and leaves the export state.
    EXPECT_EQ(column(QStringLiteral("Filling_History")), QStringLiteral("-|-|-|-|-"));
    EXPECT_EQ(column(QStringLiteral("ExportFlag")), QStringLiteral("0|0|0|2|0"));

    // Pressed again with another date: the date is rewritten.
    w->findChild<BuddhistDateEdit*>(QStringLiteral("S_DTPickerCompleteCase"))->setDate(QDate(2011, 8, 1));
    // The child stays displayed after a completion, so the button works again without a new
    // look-up.
    click(QStringLiteral("cmdCompleteCase"));
    EXPECT_EQ(column(QStringLiteral("CompleteDate")), QStringLiteral("2011-08-01|2011-08-01|2011-08-01|2011-08-01|-"));
}

TEST_F(ServicesWindowTest, ToothGivenAsFillingAndExtractionCountsAsGiven)
{
    storeKnownChild();
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '36', Filling_History = '1'"));
    planRow(kKnownChild, QStringLiteral("ToothNumber_Extraction = '36', Extraction_History = '1'"));
    lookUp(kKnownChild);
    // With the tooth given both ways, the extraction box takes the tick and the filling box is
    // locked without one. A check of the filling box alone would call the filling missing for
    // ever, as the user cannot tick it.
    EXPECT_FALSE(ticked(QStringLiteral("chkFilling_360")));
    EXPECT_TRUE(ticked(QStringLiteral("chkExtraction_360")));
    EXPECT_FALSE(enabled(QStringLiteral("chkFilling_360")));

    // The pre-check passes the teeth and finds the sealed molar 16 of grade 1.
    boxes().clear();
    click(QStringLiteral("S_chkCompleteCase"));
    // The text after << is evaluated just when the check fails, so last() is not called on an
    // empty record.
    EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
    click(QStringLiteral("cmdCompleteCase"));
    EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
    EXPECT_EQ(column(QStringLiteral("CompleteCase")), QStringLiteral("1|1"));
}

TEST_F(ServicesWindowTest, PreCheckAnswersTheUsersTickAndUntickOnly)
{
    storeKnownChild(); // grade 1, molar 16 sealed
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16'"));
    planRow(kKnownChild, QStringLiteral("ToothNumber_Extraction = '46'")); // not the pre-check's concern
    planRow(kKnownChild, QStringLiteral("TopicalFluoride = '1'"));
    lookUp(kKnownChild);

    // Unticks the box from code and then clicks it, so that each call is a user's tick whatever
    // the call before left behind. The prompts returned are empty when the pre-check passes.
    auto precheck = [&] {
        boxes().clear();
        auto* box = c<QCheckBox>(QStringLiteral("S_chkCompleteCase"));
        box->setChecked(false);
        click(QStringLiteral("S_chkCompleteCase"));
        // A refused tick is undone; a passed one stays.
        EXPECT_EQ(box->isChecked(), boxes().calls().isEmpty()) << boxes().last().toStdString();
        return boxes().prompts();
    };
    // One missing item is reported at a time: first the filling, then the fluoride once tooth 16
    // is ticked, then none, because molar 16 is sealed.
    EXPECT_EQ(precheck(), QStringList{kNotComplete + QStringLiteral("การให้บริการอุดฟันซี่ #16")});
    click(QStringLiteral("chkFilling_160"));
    EXPECT_EQ(precheck(), QStringList{kNotComplete + QStringLiteral("การให้ Topical Fluoride ")});
    click(QStringLiteral("S_ChkTFluoride"));
    EXPECT_EQ(precheck(), QStringList());
    // Sealed molars count only for the grade in the grade box.
    c<QLineEdit>(QStringLiteral("txtClass"))->setText(QStringLiteral("3' OR '1'='1"));
    EXPECT_EQ(precheck(), QStringList{kNotComplete + QStringLiteral("การเคลือบหลุมร่องฟันตามที่ได้ระบุไว้ทั้งหมด")});
    EXPECT_EQ(rowCount(QStringLiteral("CompleteCase IS NOT NULL OR Filling_History IS NOT NULL")), 0);

    // The user's untick runs the pre-check as the tick does; the window's
    // own clearing of the box reports nothing.
    const QStringList sealant{kNotComplete + QStringLiteral("การเคลือบหลุมร่องฟันตามที่ได้ระบุไว้ทั้งหมด")};
    // Set from code, the tick does not start the pre-check, so the click that follows is an untick
    // and its prompt is the one recorded.
    c<QCheckBox>(QStringLiteral("S_chkCompleteCase"))->setChecked(true);
    boxes().clear();
    click(QStringLiteral("S_chkCompleteCase"));
    EXPECT_FALSE(ticked(QStringLiteral("S_chkCompleteCase")));
    EXPECT_EQ(boxes().prompts(), sealant);
    click(QStringLiteral("S_chkCompleteCase"));
    boxes().clear();
    w->ClearForm();
    EXPECT_FALSE(ticked(QStringLiteral("S_chkCompleteCase")));
    EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();

    // Looked up again once the filling and the fluoride are stored as given:
    // the fluoride shows as given and is not reported missing.
    sql(QStringLiteral("UPDATE Filling_History SET Filling_History = '1' WHERE ToothNumber_Filling = '16'"));
    sql(QStringLiteral("UPDATE Filling_History SET TopicalFluoride_History = '1' WHERE TopicalFluoride = '1'"));
    c<QLineEdit>(QStringLiteral("txtClass"))->setText(QStringLiteral("1"));
    lookUp(kKnownChild);
    EXPECT_TRUE(ticked(QStringLiteral("S_ChkTFluoride")));
    // The extraction of tooth 46 is still due, yet the pre-check passes, since it leaves
    // extractions to the completion itself.
    EXPECT_EQ(precheck(), QStringList());
}

TEST_F(ServicesWindowTest, FailingServicesSaveOrCompletionChangesNothingAndSaysSo)
{
    storeKnownChild();
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16'"));
    planRow(kKnownChild, QStringLiteral("Scaling = '1'"));
    showServices(kKnownChild);
    click(QStringLiteral("chkFilling_160"));
    click(QStringLiteral("S_chkScalingService"));
    // Row 2 is the scaling. Row 1, the filling, is not refused by the trigger, so its missing mark
    // afterwards shows that the whole save was undone.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Filling_History WHEN OLD.ID = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'locked'); END"));

    boxes().clear();
    click(QStringLiteral("S_cmdSaveOther"));
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ")));
    EXPECT_EQ(column(QStringLiteral("Filling_History")), QStringLiteral("-|-"));
    EXPECT_TRUE(ticked(QStringLiteral("chkFilling_160"))); // not cleared

    boxes().clear();
    // Both boxes are still ticked after the failed save, so nothing counts as missing and the
    // completion gets as far as the update that the trigger refuses.
    click(QStringLiteral("cmdCompleteCase"));
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("บันทึก Complete Case ไม่สำเร็จ")));
    EXPECT_EQ(column(QStringLiteral("CompleteCase")), QStringLiteral("-|-"));
}

TEST_F(ServicesWindowTest, LeavingTheServicesIdBoxChecksAPartlyTypedId)
{
    // Five of thirteen digits are typed, which leaves the mask partly filled when the focus moves
    // away.
    typeInto(4, kNewChild.left(5));
    boxes().clear();
    focus(QStringLiteral("S_cmdSaveOther"));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        ")});
    // The focus has gone back to the ID box, so the user can finish the number at once.
    EXPECT_EQ(focusName(), QStringLiteral("S_MaskEdBoxPID"));
    // The state keeps the unfinished ID at full length, five digits and eight blanks, so its
    // length does not tell whether it is complete.
    EXPECT_EQ(w->state().ServicePID, kNewChild.left(5) + QString(8, QLatin1Char(' ')));

    // An empty box passes silently and leaves 13 blanks as the child.
    c<MaskEdBox>(QStringLiteral("S_MaskEdBoxPID"))->setMaskText(QString());
    boxes().clear();
    focus(QStringLiteral("S_cmdSaveOther"));
    EXPECT_TRUE(boxes().calls().isEmpty());
    // Such an ID is not an empty string, so isEmpty() is false for it. ServiceRecords::save()
    // answers an ID of 13 blanks with NoPupil.
    EXPECT_EQ(w->state().CurrentPID, QString(13, QLatin1Char(' ')));
}

} // namespace
