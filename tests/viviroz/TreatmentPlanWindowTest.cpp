/*
 * Drives the plan page of the sealant window as a user would: an ID is typed or set, boxes are
 * ticked, and the save, show and delete buttons are clicked. Each test then compares the message
 * boxes, the state of the controls and the rows in Filling_History. The recorder behind boxes()
 * keeps every prompt until it is cleared, so the tests clear it just before the step they examine.
 * The page remembers whose plan it shows, and save and delete depend on the ID box still naming
 * that child.
 */
#include "PlanWindowSupport.h"

namespace {

// The end of the notice that follows a good save, after the ID. Prompts are compared whole, so the
// blanks on both sides matter.
const QString kSaved = QStringLiteral(" เรียบร้อยแล้ว      ");

TEST_F(PlanWindowTest, PlanOfARecordedChildIsSavedOneRowPerItemAndTheWindowCleared)
{
    // The grade stored here is the one the look-up must put into txtClass and the save must stamp
    // on the rows.
    storeKnownChild(QStringLiteral("3"));
    typeInto(3, kKnownChild);
    enter();
    ASSERT_EQ(boxes().calls().size(), 1); // the child-on-record notice
    EXPECT_EQ(text("txtClass"), QStringLiteral("3"));
    // After a look-up by Enter the tooth frames are locked, so the click on tooth 16 that follows
    // has no effect.
    EXPECT_FALSE(enabled(QStringLiteral("FrameFilling")));

    // Teeth can be ticked only once their kind's frame is opened.
    click(QStringLiteral("chkFilling_16"));
    // The same box is clicked again further down, once its frame is open, and then takes the tick.
    EXPECT_FALSE(ticked(QStringLiteral("chkFilling_16")));
    click(QStringLiteral("CheckFillAll"));
    click(QStringLiteral("CheckExtractAll"));
    click(QStringLiteral("chkPulpAll"));
    for (const char* box : {"chkFilling_16", "chkFilling_55", "chkExtraction_46", "chkExtraction_17", "chkFilling_17",
                            "chkPulp_55", "chkScalingService", "ChkTFluoride", "chkToothBrush"})
        click(QLatin1String(box));
    // Filling and extraction of one tooth exclude each other.
    EXPECT_FALSE(ticked(QStringLiteral("chkExtraction_17")));
    // Ticks stay when a frame is closed again, and are saved.
    click(QStringLiteral("chkPulpAll"));
    EXPECT_TRUE(ticked(QStringLiteral("chkPulp_55")));

    boxes().clear();
    w->findChild<BuddhistDateEdit*>(QStringLiteral("DTPickerServiceDate"))->setDate(QDate(2011, 7, 20));
    click(QStringLiteral("cmdSaveOther"));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกข้อมูลหมายเลขบัตรประชาชน ") + kKnownChild + kSaved});
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Information"));

    // Eight rows in stored order, with a dash where the column is empty: fillings 55, 17 and 16,
    // extraction 46, pulp 55, then scaling, fluoride and brushing. Tooth 17 is here as a filling
    // only, because its later filling click removed the extraction tick.
    EXPECT_EQ(column(QStringLiteral("ToothNumber_Filling")), QStringLiteral("55|17|16|-|-|-|-|-"));
    EXPECT_EQ(column(QStringLiteral("ToothNumber_Extraction")), QStringLiteral("-|-|-|46|-|-|-|-"));
    EXPECT_EQ(column(QStringLiteral("ToothNumber_PulpTreatment")), QStringLiteral("-|-|-|-|55|-|-|-"));
    EXPECT_EQ(column(QStringLiteral("Scaling")), QStringLiteral("-|-|-|-|-|1|-|-"));
    EXPECT_EQ(column(QStringLiteral("TopicalFluoride")), QStringLiteral("-|-|-|-|-|-|1|-"));
    EXPECT_EQ(column(QStringLiteral("CleanTooth")), QStringLiteral("-|-|-|-|-|-|-|1"));
    // All eight rows carry the same stamp, and the date is the one set in the picker, not the
    // current day.
    EXPECT_EQ(rowCount(QStringLiteral("PID = '") + kKnownChild + QStringLiteral("' AND Cup_Code = '10701' AND "
                                                                              "SchoolClass = '3' AND Operate_Date = "
                                                                              "'2011-07-20' AND Years = '2554' AND "
                                                                              "ExportFlag = 0")),
              8);
    EXPECT_EQ(w->state().CurrentClass, QStringLiteral("3"));

    // Cleared for the next child; the date and the grade stay.
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxPIDD"))->maskText(), QStringLiteral(" -    -     -  - "));
    // The boxes that open the frames are cleared too, which is why the filling frame is locked
    // again below.
    for (const char* box : {"chkFilling_16", "chkExtraction_46", "chkPulp_55", "chkScalingService", "ChkTFluoride",
                            "CheckFillAll", "CheckExtractAll"})
        EXPECT_FALSE(ticked(QLatin1String(box))) << box;
    EXPECT_FALSE(enabled(QStringLiteral("FrameFilling")));
    EXPECT_EQ(w->findChild<BuddhistDateEdit*>(QStringLiteral("DTPickerServiceDate"))->date(), QDate(2011, 7, 20));
}

TEST_F(PlanWindowTest, PlanSaveRefusesWithoutAValidIdOrAChoice)
{
    struct Case {
        QString mask;   // the ID box's text
        bool choose;    // CheckFillAll ticked
        QString prompt;
    };
    // The dashed ID has 17 characters; the first 15 leave off the last dash and digit, so 12
    // digits remain.
    const QString partial = dashed(kNewChild).left(15);
    // Digits missing at the end bring the request for all 13, but a blank inside the number is
    // answered like a wrong check digit. The ID is checked before the choice: only the last case,
    // whose ID is valid, gets as far as the prompt for a missing choice.
    const Case cases[] = {
        {QString(), true, QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อนบันทึกข้อมูล     ")},
        {partial, true, QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     ")},
        {dashed(kNewChild).replace(4, 1, QLatin1Char(' ')), true,
         QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราษฎร์     ")},
        {dashed(wrongCheckDigit(kNewChild)), true, QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราษฎร์     ")},
        {dashed(kNewChild), false, QStringLiteral("กรุณาเลือกข้อมูลที่ต้องการ ก่อนบันทึกข้อมูล      ")},
    };
    c<QLineEdit>(QStringLiteral("txtClass"))->setText(QStringLiteral("6"));
    for (const Case& k : cases) {
        auto* id = c<MaskEdBox>(QStringLiteral("MaskEdBoxPIDD"));
        // Emptied first, so that no digit of the case before is left in the mask.
        id->clear();
        id->setText(k.mask);
        c<QCheckBox>(QStringLiteral("CheckFillAll"))->setChecked(k.choose);
        // Services of the lower frame are no choice of their own.
        c<QCheckBox>(QStringLiteral("ChkTFluoride"))->setChecked(true);
        boxes().clear();
        click(QStringLiteral("cmdSaveOther"));
        // One prompt per click: the first check that fails ends the save.
        EXPECT_EQ(boxes().prompts(), QStringList{k.prompt}) << k.mask.toStdString();
        EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
        EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Information"));
    }
    EXPECT_EQ(rowCount(), 0);
    // The grade is taken over into the shared state even though every save was refused.
    EXPECT_EQ(w->state().CurrentClass, QStringLiteral("6"));
}

TEST_F(PlanWindowTest, PlannedScalingAndGivenFluorideAreRefusedAsDuplicates)
{
    storeKnownChild();
    // Rows 1 and 2 are the stored plan; a row added by the save gets number 3.
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16'"));
    planRow(kKnownChild, QStringLiteral("Scaling = '1'"));
    typeInto(3, kKnownChild);
    enter();
    // The look-up ticks the stored items, so the next save offers them again together with the new
    // ones. That is how both duplicates arise without a further click.
    EXPECT_TRUE(ticked(QStringLiteral("chkFilling_16")));
    EXPECT_TRUE(ticked(QStringLiteral("chkScalingService")));
    click(QStringLiteral("CheckFillAll"));
    click(QStringLiteral("chkFilling_26"));
    click(QStringLiteral("chkFood"));
    boxes().clear();
    click(QStringLiteral("cmdSaveOther"));
    // The duplicate tooth is reported and the save goes on to 26; the duplicate scaling ends it,
    // so no notice of success follows.
    EXPECT_EQ(boxes().prompts(), (QStringList{QStringLiteral("มีการบันทึกการวางแผนอุดฟันซี่ #16 แล้วก่อนหน้านี้     "),
                                              QStringLiteral("มีข้อมูลการให้บริการขูดหินปูนแล้ว        ")}));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    // The new tooth is stored; the snack item after the refused scaling is not.
    EXPECT_EQ(column(QStringLiteral("ToothNumber_Filling")), QStringLiteral("16|-|26"));
    // The refused items lose their ticks. The snack item, which was never reached, keeps its tick
    // and can be saved next time.
    EXPECT_FALSE(ticked(QStringLiteral("chkFilling_16")));
    EXPECT_FALSE(ticked(QStringLiteral("chkScalingService")));
    EXPECT_TRUE(ticked(QStringLiteral("chkFood")));
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxPIDD"))->maskText(), dashed(kKnownChild)); // not cleared

    // Fluoride planned but not given may be planned again; once given, not.
    sql(QStringLiteral("DELETE FROM Filling_History"));
    // The row says planned but has no TopicalFluoride_History, so it does not count as given.
    planRow(kKnownChild, QStringLiteral("TopicalFluoride = '1'"));
    c<QCheckBox>(QStringLiteral("chkFood"))->setChecked(false);
    c<QCheckBox>(QStringLiteral("chkFilling_26"))->setChecked(false);
    c<QCheckBox>(QStringLiteral("CheckFillAll"))->setChecked(false);
    // Fluoride alone is not accepted as a choice, so the pulp box is ticked to let the save start.
    // No pulp tooth is picked, which brings the first prompt below, but the save still goes on to
    // the fluoride.
    click(QStringLiteral("chkPulpAll"));
    click(QStringLiteral("ChkTFluoride"));
    boxes().clear();
    click(QStringLiteral("cmdSaveOther"));
    EXPECT_EQ(boxes().prompts(), (QStringList{QStringLiteral("กรุณาเลือกฟันที่ทำ Pulp Treatment ก่อน        "),
                                              QStringLiteral("บันทึกข้อมูลหมายเลขบัตรประชาชน ") + kKnownChild + kSaved}));
    // The row planned before and the new one.
    EXPECT_EQ(rowCount(QStringLiteral("TopicalFluoride = '1'")), 2);

    // Both fluoride rows now count as given, so the same clicks that just worked must be refused.
    sql(QStringLiteral("UPDATE Filling_History SET TopicalFluoride_History = '1' WHERE TopicalFluoride = '1'"));
    // The good save emptied the ID box, so it is filled again, and the boxes are ticked anew.
    setId("MaskEdBoxPIDD", kKnownChild);
    click(QStringLiteral("chkPulpAll"));
    click(QStringLiteral("ChkTFluoride"));
    boxes().clear();
    click(QStringLiteral("cmdSaveOther"));
    EXPECT_EQ(boxes().prompts(), (QStringList{QStringLiteral("กรุณาเลือกฟันที่ทำ Pulp Treatment ก่อน        "),
                                              QStringLiteral("มีข้อมูลการให้  Topical Fluoride แล้ว        ")}));
    EXPECT_EQ(rowCount(QStringLiteral("TopicalFluoride = '1'")), 2);
    EXPECT_FALSE(ticked(QStringLiteral("ChkTFluoride")));
}

TEST_F(PlanWindowTest, AFailingPlanSaveStoresNothingAndSaysSo)
{
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Filling_History WHEN NEW.Scaling = '1' "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // Without this row the save would be refused for want of a pupil and would never reach the
    // trigger.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID) VALUES (?)"), {kNewChild}); // a pupil on record
    setId("MaskEdBoxPIDD", kNewChild);
    // Opens the filling frame, without which the next click would do nothing.
    c<QCheckBox>(QStringLiteral("CheckFillAll"))->setChecked(true);
    click(QStringLiteral("chkFilling_16"));
    click(QStringLiteral("chkScalingService"));
    boxes().clear();
    click(QStringLiteral("cmdSaveOther"));
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ"))) << boxes().last().toStdString();
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    // Filling 16 goes in before the scaling row fails, so an empty table shows that the filling
    // was rolled back as well.
    EXPECT_EQ(rowCount(), 0);
    // The ticks and the ID stay, so the user can save again without entering them anew.
    EXPECT_TRUE(ticked(QStringLiteral("chkFilling_16")));
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxPIDD"))->maskText(), dashed(kNewChild));
}

TEST_F(PlanWindowTest, LookUpShowsTheStoredPlanWithTheToothFramesLocked)
{
    storeKnownChild();
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16'"));
    planRow(kKnownChild, QStringLiteral("ToothNumber_Extraction = '16'"));
    // This extraction is already done, yet it must still get its delete button.
    planRow(kKnownChild, QStringLiteral("ToothNumber_Extraction = '46', Extraction_History = '1'"));
    planRow(kKnownChild, QStringLiteral("ToothNumber_PulpTreatment = '55'"));
    planRow(kKnownChild, QStringLiteral("OHI = '1'"));
    // The other child's plan: neither its filling of 26 nor its scaling may show up below.
    planRow(kNewChild, QStringLiteral("ToothNumber_Filling = '26', Scaling = '1'"));
    typeInto(3, kKnownChild);
    enter();
    // The look-up sets both: PlanPID is the child whose plan is on show, CurrentPID the child
    // being worked on.
    EXPECT_EQ(w->state().PlanPID, kKnownChild);
    EXPECT_EQ(w->state().CurrentPID, kKnownChild);
    EXPECT_TRUE(shown(QStringLiteral("txtHint")));
    // Filling and extraction of 16: the extraction wins the tick, both red buttons show.
    EXPECT_FALSE(ticked(QStringLiteral("chkFilling_16")));
    // Only one of the two boxes of a tooth can be ticked, but each stored row keeps its own delete
    // button, so both can still be removed.
    EXPECT_TRUE(ticked(QStringLiteral("chkExtraction_16")));
    for (const char* button : {"cmdHistoryDelete_16", "cmdHistoryExtractiionDelete_16", "cmdHistoryExtractiionDelete_46",
                               "cmdHistoryPulpDelete_55"})
        EXPECT_TRUE(shown(QLatin1String(button))) << button;
    EXPECT_FALSE(shown(QStringLiteral("cmdHistoryDelete_26")));
    EXPECT_TRUE(ticked(QStringLiteral("chkPulp_55")));
    EXPECT_TRUE(ticked(QStringLiteral("chkOralHygiene")));
    EXPECT_FALSE(ticked(QStringLiteral("chkScalingService")));
    EXPECT_FALSE(ticked(QStringLiteral("CheckFillAll")));
    EXPECT_FALSE(enabled(QStringLiteral("FrameFilling")));
    EXPECT_FALSE(enabled(QStringLiteral("FrameExtraction")));
    // Hidden after Enter; only the show button brings it up.
    EXPECT_FALSE(shown(QStringLiteral("cmdHistoryScaling")));

    // The button shows the same with the frames open and the scaling marker.
    click(QStringLiteral("cmdShowHistory"));
    EXPECT_TRUE(enabled(QStringLiteral("FrameFilling")));
    // The marker appears although this child has no scaling row, so it does not mean that scaling
    // is stored.
    EXPECT_TRUE(shown(QStringLiteral("cmdHistoryScaling")));
    EXPECT_FALSE(shown(QStringLiteral("cmdHistoryCompleteCase")));

    // A completed case locks the plan's teeth and scaling.
    sql(QStringLiteral("UPDATE Filling_History SET CompleteCase = '1' WHERE ID = 5"));
    // ID 5 is the oral hygiene row. One completed row is enough to complete the whole case,
    // whichever item it holds.
    click(QStringLiteral("cmdShowHistory"));
    EXPECT_TRUE(ticked(QStringLiteral("chkCompleteCase")));
    // The box is ticked but hidden, so its value has to be read from the control and not from what
    // the user sees.
    EXPECT_FALSE(shown(QStringLiteral("chkCompleteCase")));
    // The same button opened this frame a moment ago; the completed case takes precedence.
    EXPECT_FALSE(enabled(QStringLiteral("FrameFilling")));
    EXPECT_FALSE(enabled(QStringLiteral("chkScalingService")));
}

TEST_F(PlanWindowTest, LookUpOfAChildWithoutHistoryGoesToTheFirstTab)
{
    // Ten digits match no child. Enter answers with the request to record the history first, not
    // with the one for 13 digits, and turns to the first page.
    typeInto(3, kNewChild.left(10));
    boxes().clear();
    enter();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรุณาบันทึกประวัติทั่วไปและประวัติการตรวจสุขภาพฟันก่อน ")});
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
    EXPECT_FALSE(shown(QStringLiteral("txtHint")));
}

TEST_F(PlanWindowTest, LeavingThePlanIdBoxAsksForAllThirteenDigits)
{
    typeInto(3, kNewChild.left(12));
    boxes().clear();
    // Moving the focus to another control is what sets off the check. It asks and then takes the
    // focus back to the box.
    focus(QStringLiteral("cmdSaveOther"));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก        ")});
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxPIDD"));
    // The missing digit is kept as a blank, so CurrentPID is 13 characters long even when the
    // number is incomplete.
    EXPECT_EQ(w->state().CurrentPID, kNewChild.left(12) + QLatin1Char(' '));
}

TEST_F(PlanWindowTest, DeleteOfOnePlannedToothCommitsBeforeItSaysDone)
{
    storeKnownChild();
    // Two extraction rows and one filling row for tooth 46. The delete must take both extractions,
    // the done and exported one too, and leave the filling.
    planRow(kKnownChild, QStringLiteral("ToothNumber_Extraction = '46'"));
    planRow(kKnownChild, QStringLiteral("ToothNumber_Extraction = '46', Extraction_History = '1', ExportFlag = 1"));
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '46'"));
    typeInto(3, kKnownChild);
    enter();
    // The look-up locked the frame, and its delete buttons can be clicked only once it is open.
    click(QStringLiteral("CheckExtractAll"));

    // One Enter answers No, the default.
    boxes().clear();
    click(QStringLiteral("cmdHistoryExtractiionDelete_46"));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("ท่านต้องการลบข้อมูล Treatment Plan ซี่ #46 หรือไม่     ")});
    EXPECT_EQ(boxes().calls().last().flags, Msg::YesNo | Msg::Critical | Msg::DefaultButton2);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("ลบข้อมูล"));
    // 7 is the answer No, kept as text.
    EXPECT_EQ(MsgResult, QStringLiteral("7"));
    EXPECT_EQ(rowCount(), 3);

    QStringList prompts;
    // Stays -1 if the closing notice never comes, so a missing box cannot pass for a count.
    int storedWhenDone = -1;
    Msg::setResponder([&](const Msg::Call& call) {
        prompts.append(call.prompt);
        // The question and the notice both arrive here; the YesNo flag tells them apart. Only the
        // notice reaches the count.
        if (call.flags & Msg::YesNo)
            return int(Msg::Yes);
        storedWhenDone = committedRows();
        return int(Msg::OK);
    });
    click(QStringLiteral("cmdHistoryExtractiionDelete_46"));
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("ท่านต้องการลบข้อมูล Treatment Plan ซี่ #46 หรือไม่     "),
                                    QStringLiteral("ลบข้อมูลการวางแผนถอนฟันซี่ #46 เรียบร้อยแล้ว    ")}));
    // Counted while the notice is still up: one row left means both extractions were already
    // committed by then.
    EXPECT_EQ(storedWhenDone, 1);
    EXPECT_EQ(column(QStringLiteral("ToothNumber_Filling")), QStringLiteral("46"));
    EXPECT_FALSE(shown(QStringLiteral("cmdHistoryExtractiionDelete_46")));
    EXPECT_FALSE(ticked(QStringLiteral("chkExtraction_46")));
    // With the extraction gone, the filling of the same tooth is still stored and keeps its
    // button.
    EXPECT_TRUE(shown(QStringLiteral("cmdHistoryDelete_46")));

    // A failed delete keeps the row and says so.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Filling_History BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    // The responder stays in place and says Yes again, so the delete goes ahead and runs into the
    // trigger.
    prompts.clear();
    click(QStringLiteral("CheckFillAll"));
    click(QStringLiteral("cmdHistoryDelete_46"));
    // The question and then the failure; no notice of success comes in between.
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts[0], QStringLiteral("ท่านต้องการลบข้อมูลการอุดฟันซี่ #46 หรือไม่     "));
    EXPECT_TRUE(prompts[1].startsWith(QStringLiteral("ลบข้อมูลไม่สำเร็จ"))) << prompts[1].toStdString();
    EXPECT_EQ(rowCount(), 1);
    // The button stays as long as the row does, so the delete can be tried again.
    EXPECT_TRUE(shown(QStringLiteral("cmdHistoryDelete_46")));
}

TEST_F(PlanWindowTest, ADisplayForAnotherChildStartsFromACleanTab)
{
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16'"));
    planRow(kKnownChild, QStringLiteral("Scaling = '1'"));
    planRow(kNewChild, QStringLiteral("ToothNumber_Extraction = '26'"));
    // Only the second child needs a record, because only that child's plan is saved. The first
    // child's plan is displayed without one.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID) VALUES (?)"), {kNewChild}); // a pupil on record
    setId("MaskEdBoxPIDD", kKnownChild);
    click(QStringLiteral("cmdShowHistory"));
    EXPECT_TRUE(ticked(QStringLiteral("chkFilling_16")));

    setId("MaskEdBoxPIDD", kNewChild);
    // Ticks and delete buttons of the first child must go before the second plan is drawn, or the
    // save below would store them under the wrong ID.
    click(QStringLiteral("cmdShowHistory"));
    EXPECT_FALSE(ticked(QStringLiteral("chkFilling_16")));
    EXPECT_FALSE(shown(QStringLiteral("cmdHistoryDelete_16")));
    EXPECT_FALSE(ticked(QStringLiteral("chkScalingService")));
    EXPECT_TRUE(ticked(QStringLiteral("chkExtraction_26")));

    // Saving now stores nothing of the first child's plan for the second.
    boxes().clear();
    click(QStringLiteral("cmdSaveOther"));
    // The filling box is on with no tooth ticked, hence the first prompt. Extraction 26 is already
    // stored and is skipped, and a duplicate tooth, unlike a duplicate service, does not hold back
    // the closing notice.
    EXPECT_EQ(boxes().prompts(), (QStringList{QStringLiteral("กรุณาเลือกฟันที่ทำการอุดก่อน        "),
                                              QStringLiteral("มีการบันทึกการวางแผนถอนฟันซี่ #26 แล้วก่อนหน้านี้     "),
                                              QStringLiteral("บันทึกข้อมูลหมายเลขบัตรประชาชน ") + kNewChild + kSaved}));
    // Still the one row from the start: the save added none.
    EXPECT_EQ(rowCount(QStringLiteral("PID = '") + kNewChild + QStringLiteral("'")), 1);

    // The same child shown again keeps the user's own ticks.
    setId("MaskEdBoxPIDD", kNewChild);
    // The save cleared the page, so the plan is shown once more before the user's own tick is
    // added.
    click(QStringLiteral("cmdShowHistory"));
    click(QStringLiteral("chkFilling_11"));
    click(QStringLiteral("cmdShowHistory"));
    // Tooth 11 is not in the stored plan. Its tick survives because the child has not changed
    // between the two displays.
    EXPECT_TRUE(ticked(QStringLiteral("chkFilling_11")));
}

TEST_F(PlanWindowTest, DeleteActsOnlyOnTheChildWhosePlanIsShown)
{
    // The same tooth is planned for both children, so a delete under the wrong ID would show in
    // the counts.
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '16'"));
    planRow(kNewChild, QStringLiteral("ToothNumber_Filling = '16'"));
    setId("MaskEdBoxPIDD", kKnownChild);
    click(QStringLiteral("cmdShowHistory"));
    // The general-history box names another child: the shown one counts.
    setId("MaskEdBoxID", kNewChild);
    boxes().clear();
    // Yes is queued for the question; left alone, the box would answer No and nothing would be
    // deleted.
    boxes().queue(Msg::Yes);
    click(QStringLiteral("cmdHistoryDelete_16"));
    EXPECT_EQ(rowCount(QStringLiteral("PID = '") + kKnownChild + QStringLiteral("'")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("PID = '") + kNewChild + QStringLiteral("'")), 1);

    // The plan box changed after the display: refused.
    planRow(kKnownChild, QStringLiteral("ToothNumber_Filling = '17'"));
    // Shown again so that tooth 17 has its delete button and the page belongs to the first child.
    click(QStringLiteral("cmdShowHistory"));
    setId("MaskEdBoxPIDD", kNewChild);
    boxes().clear();
    click(QStringLiteral("cmdHistoryDelete_17"));
    // A single box, and not a question: the IDs are compared before the user is asked to confirm.
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("หมายเลขบัตรประชาชนที่กรอกไม่ตรงกับข้อมูลที่แสดงอยู่")));
    // Tooth 16 of the second child and 17 of the first are both still there.
    EXPECT_EQ(rowCount(), 2);

    // Nor is the shown plan saved as the other child's.
    boxes().clear();
    click(QStringLiteral("cmdSaveOther"));
    // The save makes the same comparison before it reports anything about missing teeth or
    // duplicates.
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("หมายเลขบัตรประชาชนที่กรอกไม่ตรงกับข้อมูลที่แสดงอยู่")));
    EXPECT_EQ(rowCount(), 2);
}

} // namespace
