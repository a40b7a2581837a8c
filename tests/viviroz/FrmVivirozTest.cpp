/*
 * Drives the sealant form as a nurse would, by keys and clicks, and checks where the focus goes,
 * which messages appear and what lands in the database. Widgets are looked up by object name and
 * chart boxes by tooth number, while message boxes are recorded and read back through boxes().
 * Keys go to whichever widget has the focus, so focus is asserted with ASSERT_EQ before much of
 * the typing: one wrong step would send the rest into other fields. A full entry runs in a fixed
 * order: ID, personal details, cmdTurn to the chart page, tooth codes, molar ticks, then cmdSave.
 * GoogleTest builds a new fixture object for each test, so no test relies on the form state
 * another one left.
 */
#include "FrmVivirozFixture.h"

TEST_F(FrmVivirozTest, OpensWithDesignValues)
{
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("โครงการเคลือบหลุมร่องฟัน"));
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtClass"))->text(), QStringLiteral("1"));
    // The second and third molars start with "8", while a first molar such as 16 starts empty.
    // Later tests count on this when they press Enter to pass over the filled boxes.
    for (int tooth : {17, 18, 27, 28, 37, 38, 47, 48})
        EXPECT_EQ(box(tooth)->text(), QStringLiteral("8")) << tooth;
    EXPECT_EQ(box(16)->text(), QString());
    // The tests below treat 15 July 2011 as today. It comes back as the exam date, the record date
    // and the birth date nobody has changed yet.
    EXPECT_EQ(c<BuddhistDateEdit>(QStringLiteral("DTPickerExamDate"))->date(), QDate(2011, 7, 15));
    EXPECT_EQ(c<BuddhistDateEdit>(QStringLiteral("DTPickerTreatmentDate"))->date(), QDate(2011, 7, 15));
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtProvince"))->text(), QStringLiteral("นครศรีธรรมราช"));
    // isHidden() reports a widget that was itself hidden, not one that is out of sight because its
    // tab page is not current. That is why widgets of the second page can be checked while the
    // first one shows.
    for (const char* hidden : {"fraBlock", "txtHint", "cmdChange", "fraVivirozChecking7", "lblWarning", "fraToothDetail_7",
                               "cmdRepair_16", "toothViviroz_16", "toothCheck_26", "txtTotalPay"})
        EXPECT_TRUE(c(QLatin1String(hidden))->isHidden()) << hidden;
    EXPECT_FALSE(c(QStringLiteral("cmdSave"))->isHidden());
    // isEnabledTo(w) asks about the box and its parents below the form, so the answer does not
    // depend on the state of the form itself.
    EXPECT_FALSE(c(QStringLiteral("chkOHI1"))->isEnabledTo(w));
}

TEST_F(FrmVivirozTest, NurseRecordsANewChildWithTheKeyboard)
{
    findChild(kNewChild);
    // An ID with no record brings up no message. Finding a stored child does show one, as the end
    // of this test checks.
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->maskText(), dashed(kNewChild));

    tab();
    ASSERT_EQ(focusName(), QStringLiteral("txtAge"));
    type(QStringLiteral("7"));
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("optGender_0"));
    space();
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optGender_0"))->isChecked());
    // Tab and Enter take different ways out of the age box: Tab goes to the gender buttons, Enter
    // straight to the grade. The test steps back to the age to follow the Enter path too.
    focus(QStringLiteral("txtAge"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtClass"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtName"));
    type(QStringLiteral("เด็กชายสมชาย ใจดี"));
    // Enter passes the birth date by; Tab reaches it.
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("DTPickerBirthDate"));
    // The date is typed day first with a Buddhist Era year: 2547 - 543 = 2004, so 4/3/2547 must be
    // stored as 2004-03-04.
    type(QStringLiteral("4/3/2547"));
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("cmbSchool"));
    type(QStringLiteral("โรงเรียนวัดใหม่"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("MaskEdBoxTel"));
    type(QStringLiteral("075123456"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtParentName"));
    type(QStringLiteral("นางมาลี ใจดี"));
    enter();
    type(QStringLiteral("12"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtMoo"));
    type(QStringLiteral("3"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtSoi"));
    // Two Enters leave this box and the next one as they are, so empty optional fields must not
    // stop the entry.
    enter();
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtTambon"));
    type(QStringLiteral("ท่าศาลา"));
    enter();
    type(QStringLiteral("ท่าศาลา"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtProvince"));
    // The province keeps its design value, which must then be stored as if it had been typed.
    enter();
    type(QStringLiteral("80160"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("MaskEdBoxPhoneNumber"));
    type(QStringLiteral("081234567"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtArt"));
    type(QStringLiteral("12345"));
    enter();
    type(QStringLiteral("สุดา"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtExamLname"));
    type(QStringLiteral("ใจงาม"));
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("cmdTurn"));
    enter();
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 1);
    ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));

    // Enter passes over the boxes that keep their "8": 18, 17, 27, 28, 38, 37, 47.
    typeChart(QStringLiteral(">>0ab000" "00000" "6>>" ">>1000a1" "1000" "00>"));
    EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
    ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_48"));
    // Typed as a small "b": the box itself already holds the capital, before anything is saved.
    EXPECT_EQ(box(14)->text(), QStringLiteral("B"));
    EXPECT_EQ(box(31)->text(), QStringLiteral("1"));

    tab();
    ASSERT_EQ(focusName(), QStringLiteral("chkTooth_16"));
    space();
    tab();
    space(); // 26, coded "6"
    tab();
    space(); // 36, coded "1": refused without a word
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkTooth_36"))->isChecked());
    EXPECT_TRUE(boxes().calls().isEmpty());
    // The tooth marks follow the tick boxes: 16 and 26 took their ticks and show theirs, while the
    // refused 36 stays hidden.
    EXPECT_FALSE(c(QStringLiteral("toothViviroz_16"))->isHidden());
    EXPECT_FALSE(c(QStringLiteral("toothViviroz_26"))->isHidden());
    EXPECT_TRUE(c(QStringLiteral("toothViviroz_36"))->isHidden());

    focus(QStringLiteral("chkScaling"));
    space();
    focus(QStringLiteral("txtPermanentFilling"));
    type(QStringLiteral("2"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtPermanentExtraction"));
    type(QStringLiteral("1"));
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("chkTopicalFluoride"));
    space();
    tab();
    space(); // chkOHI
    tab();
    // This box starts out disabled, and a disabled widget cannot take the focus. Tab reaches it
    // only because chkOHI was ticked just before.
    ASSERT_EQ(focusName(), QStringLiteral("chkOHI1"));
    space();
    // The first Tab stops on one more control, which is left alone, and the second one reaches the
    // save button.
    tab();
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("cmdSave"));
    enter();

    ASSERT_EQ(boxes().calls().size(), 1) << boxes().last().toStdString();
    // The spaces at the end are part of the message and of the comparison.
    EXPECT_EQ(boxes().last(), QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      "));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Information"));

    const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"));
    EXPECT_EQ(gh.value("PID").toString(), kNewChild);
    EXPECT_EQ(gh.value("PatientName").toString(), QStringLiteral("เด็กชายสมชาย ใจดี"));
    EXPECT_EQ(gh.value("PatientAge").toInt(), 7);
    EXPECT_EQ(gh.value("PatientGender").toString(), QStringLiteral("M"));
    EXPECT_EQ(gh.value("School").toString(), QStringLiteral("โรงเรียนวัดใหม่"));
    EXPECT_EQ(gh.value("SchoolClass").toString(), QStringLiteral("1"));
    EXPECT_EQ(gh.value("ExamDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(gh.value("BirthDate").toString(), QStringLiteral("2004-03-04"));
    EXPECT_EQ(gh.value("RecordDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(gh.value("ParentName").toString(), QStringLiteral("นางมาลี ใจดี"));
    EXPECT_EQ(gh.value("PatientPhone").toString(), QStringLiteral("081234567"));
    EXPECT_EQ(gh.value("S_Tel").toString(), QStringLiteral("075123456"));
    EXPECT_EQ(gh.value("P_Address").toString(), QStringLiteral("12"));
    EXPECT_EQ(gh.value("P_Moo").toString(), QStringLiteral("3"));
    // QString compares a null and an empty string as equal, so this passes whether the column
    // holds NULL or an empty text.
    EXPECT_EQ(gh.value("P_Soi").toString(), QString());
    EXPECT_EQ(gh.value("P_Tambon").toString(), QStringLiteral("ท่าศาลา"));
    EXPECT_EQ(gh.value("P_Province").toString(), QStringLiteral("นครศรีธรรมราช"));
    EXPECT_EQ(gh.value("P_Zip").toString(), QStringLiteral("80160"));
    EXPECT_EQ(gh.value("Dent_ID").toString(), QStringLiteral("12345"));
    EXPECT_EQ(gh.value("Exam_Fname").toString(), QStringLiteral("สุดา"));
    EXPECT_EQ(gh.value("Exam_Lname").toString(), QStringLiteral("ใจงาม"));
    EXPECT_EQ(gh.value("Scaling").toInt(), 1);
    EXPECT_EQ(gh.value("Filling").toInt(), 2);
    EXPECT_EQ(gh.value("Extraction").toInt(), 1);
    // The row has a column for each of these molars. Only the two accepted ticks give "1"; the
    // refused 36, the untouched 46 and the second molars must be written as "0".
    const std::pair<int, const char*> marks[] = {{16, "1"}, {26, "1"}, {36, "0"}, {46, "0"},
                                                 {17, "0"}, {27, "0"}, {37, "0"}, {47, "0"}};
    for (const auto& [molar, mark] : marks)
        EXPECT_EQ(gh.value(QString::number(molar)).toString(), QLatin1String(mark)) << molar;
    EXPECT_EQ(gh.value("UserName").toString(), QStringLiteral("nurse1"));
    EXPECT_EQ(gh.value("Cup_Code").toString(), QStringLiteral("10701"));
    // The year is stored in the Buddhist Era, 2011 + 543 = 2554, while the dates above are stored
    // in the Gregorian calendar.
    EXPECT_EQ(gh.value("years").toString(), QStringLiteral("2554"));
    EXPECT_EQ(gh.value("ExportFlag").toInt(), 0);
    // A row just saved carries "1" here, and the child is found again below with it, so "1" does
    // not mark a deleted record.
    EXPECT_EQ(gh.value("FlagDelete").toString(), QStringLiteral("1"));

    const QSqlRecord te = onlyRow(QStringLiteral("ToothExamination"));
    EXPECT_EQ(te.value("PID").toString(), kNewChild);
    EXPECT_EQ(te.value("SchoolClass").toString(), QStringLiteral("1"));
    EXPECT_EQ(te.value("ExamDate").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(te.value("16").toString(), QStringLiteral("0"));
    // Stored as a capital although "a" was typed.
    EXPECT_EQ(te.value("15").toString(), QStringLiteral("A"));
    EXPECT_EQ(te.value("14").toString(), QStringLiteral("B"));
    EXPECT_EQ(te.value("26").toString(), QStringLiteral("6"));
    EXPECT_EQ(te.value("36").toString(), QStringLiteral("1"));
    EXPECT_EQ(te.value("32").toString(), QStringLiteral("A"));
    EXPECT_EQ(te.value("31").toString(), QStringLiteral("1"));
    EXPECT_EQ(te.value("41").toString(), QStringLiteral("1"));
    EXPECT_EQ(te.value("18").toString(), QStringLiteral("8"));
    EXPECT_EQ(te.value("48").toString(), QStringLiteral("8"));
    EXPECT_EQ(te.value("TopicalFluoride").toInt(), 1);
    EXPECT_EQ(te.value("Food").toInt(), 1);
    EXPECT_EQ(te.value("CleanTooth").toInt(), 0);
    EXPECT_EQ(te.value("UserName").toString(), QStringLiteral("nurse1"));
    EXPECT_EQ(te.value("Cup_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(te.value("years").toString(), QStringLiteral("2554"));

    // Ready for the next child of the same school, typed from the ID box.
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
    // The save ends the current child but keeps the grade. What belongs to the child (name,
    // address, gender, chart) is cleared, while the subdistrict, the examiner and the school's
    // telephone stay for the next one.
    EXPECT_TRUE(w->state().CurrentPID.isEmpty());
    EXPECT_EQ(w->state().CurrentClass, QStringLiteral("1"));
    // The empty mask: blanks for thirteen digits in groups of 1, 4, 5, 2 and 1, with the dashes
    // left standing.
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), QStringLiteral(" -    -     -  - "));
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtName"))->text(), QString());
    EXPECT_EQ(c<BuddhistDateEdit>(QStringLiteral("DTPickerBirthDate"))->date(), QDate(2011, 7, 15));
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtAddress"))->text(), QString());
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtTambon"))->text(), QStringLiteral("ท่าศาลา"));
    EXPECT_EQ(c<QLineEdit>(QStringLiteral("txtArt"))->text(), QStringLiteral("12345"));
    // The box shows the number with its dashes, while the row above holds the bare digits
    // 075123456.
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxTel"))->maskText(), QStringLiteral("0-7512-3456"));
    EXPECT_FALSE(c<QRadioButton>(QStringLiteral("optGender_0"))->isChecked());
    EXPECT_EQ(box(16)->text(), QString());
    EXPECT_EQ(box(17)->text(), QStringLiteral("8"));
    EXPECT_TRUE(c(QStringLiteral("toothViviroz_16"))->isHidden());
    auto* school = c<ComboTypeAhead>(QStringLiteral("cmbSchool"));
    EXPECT_EQ(school->currentText(), QString());
    // The school typed by hand was new, so the save adds it to the list and to SchoolDetail,
    // though the box itself is emptied.
    EXPECT_EQ(school->count(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT School FROM SchoolDetail")).toString(), QStringLiteral("โรงเรียนวัดใหม่"));

    // The child just saved is on record at once.
    boxes().clear();
    type(kNewChild);
    enter();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().contains(dashed(kNewChild)));
    EXPECT_EQ(text("txtName"), QStringLiteral("เด็กชายสมชาย ใจดี"));
    // Once a stored child is loaded the save button is hidden, unlike on the fresh form.
    EXPECT_TRUE(c(QStringLiteral("cmdSave"))->isHidden());
}

TEST_F(FrmVivirozTest, FastTypingKeepsEveryCodeInItsBox)
{
    // The next key goes down before the last one comes up.
    focus(QStringLiteral("txtToothNumber_16"));
    QWidget* first = QApplication::focusWidget();
    QTest::sendKeyEvent(QTest::Press, first, Qt::Key_0, QStringLiteral("0"), Qt::NoModifier);
    // The focus must already have moved when the first key went down. If it moved on release, this
    // would still be box 16 and the "1" would land there.
    QWidget* second = QApplication::focusWidget();
    QTest::sendKeyEvent(QTest::Press, second, Qt::Key_1, QStringLiteral("1"), Qt::NoModifier);
    // Both releases arrive in box 14, since the two presses moved the focus from 16 to 15 and on
    // to 14. They must neither fill that box nor move on from it, or the "2" would miss it.
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_0, QStringLiteral("0"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_1, QStringLiteral("1"), Qt::NoModifier);
    type(QStringLiteral("2"));
    EXPECT_EQ(box(16)->text(), QStringLiteral("0"));
    EXPECT_EQ(box(15)->text(), QStringLiteral("1"));
    EXPECT_EQ(box(14)->text(), QStringLiteral("2"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_13"));

    // Enter moves one box, whatever the box holds.
    focus(QStringLiteral("txtToothNumber_18"));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_17"));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_16"));
}

TEST_F(FrmVivirozTest, KeysThatTypeNothingLeaveTheFocusInAFilledChartBox)
{
    // Entered by a click, the caret after the "8": keys that type nothing
    // keep the focus there, so that the correction lands in this box.
    focus(QStringLiteral("txtToothNumber_17"));
    QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), Qt::Key_Shift, QString(), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_Shift, QString(), Qt::ShiftModifier);
    for (Qt::Key k : {Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Control})
        key(k);
    // Ctrl+A carries the control character 0x01 as its text, so testing for empty text is not
    // enough to tell it from a typed code.
    chord(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_17"));
    EXPECT_EQ(box(17)->text(), QStringLiteral("8"));
    EXPECT_TRUE(boxes().calls().isEmpty());
    // The code typed replaces the "8", wherever the caret stands, and moves on.
    key(Qt::Key_End);
    type(QStringLiteral("2"));
    EXPECT_EQ(box(17)->text(), QStringLiteral("2"));
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_16"));
    // Backspace empties a box and stays.
    focus(QStringLiteral("txtToothNumber_17"));
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    EXPECT_EQ(box(17)->text(), QString());
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_17"));
}

TEST_F(FrmVivirozTest, KeyboardEntryOverTheDefaultsStoresWhatWasTyped)
{
    // The ID, then Tab to the age and the gender; everything else by Enter.
    findChild(kNewChild);
    tab();
    ASSERT_EQ(focusName(), QStringLiteral("txtAge"));
    type(QStringLiteral("9"));
    tab();
    space();
    // Gender is reached by Tab and not by Enter, so the test ticks it and steps back to the age to
    // go on by Enter.
    backtab();
    ASSERT_EQ(focusName(), QStringLiteral("txtAge"));
    enter();
    // The grade box holds "1": the grade typed replaces it.
    ASSERT_EQ(focusName(), QStringLiteral("txtClass"));
    // The stored grade must be "3", not "13" or "31".
    type(QStringLiteral("3"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtName"));
    type(QStringLiteral("เด็กหญิงนภา ดีใจ"));
    enter();
    type(QStringLiteral("โรงเรียนวัดใหม่"));
    enter();
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtParentName"));
    type(QStringLiteral("นายดี ดีใจ"));
    for (const char* next : {"txtAddress", "txtMoo", "txtSoi", "txtRoad", "txtTambon", "txtAmphur", "txtProvince",
                             "txtZipCode", "MaskEdBoxPhoneNumber", "txtArt", "txtExamName", "txtExamLname"}) {
        // Each Enter leaves the previous box, the first time txtParentName, and must land on the
        // next name in the list. Boxes that get no "1" are passed as they stand.
        enter();
        ASSERT_EQ(focusName(), QLatin1String(next));
        if (QLatin1String(next) == QLatin1String("txtAddress") || QLatin1String(next) == QLatin1String("txtMoo")
            || QLatin1String(next) == QLatin1String("txtZipCode") || QLatin1String(next) == QLatin1String("txtArt"))
            type(QStringLiteral("1"));
    }
    tabTo(QStringLiteral("cmdTurn"));
    enter();
    ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));

    // Every box typed in chart order, the "8"s of 18, 17, 27, 28, 38, 37,
    // 47 and 48 included.
    const QString codes = QStringLiteral("9100A000" "0000B012" "3450C100" "0000D456");
    typeChart(codes);
    EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().last().toStdString();
    ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_48"));

    // The birth date, which Enter passes by, still says today: the save
    // refuses it and leaves the focus in it.
    tabTo(QStringLiteral("cmdSave"));
    enter();
    ASSERT_EQ(boxes().prompts(), QStringList{kBornTooLate});
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
    ASSERT_EQ(focusName(), QStringLiteral("DTPickerBirthDate"));
    // The refusal must come before anything is written.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory")).toInt(), 0);
    type(QStringLiteral("20/5/2545"));
    boxes().clear();
    // The refusal brought back the first page, so cmdTurn is needed again before Tab can reach the
    // save button.
    tabTo(QStringLiteral("cmdTurn"));
    enter();
    tabTo(QStringLiteral("cmdSave"));
    enter();
    ASSERT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      ")});

    const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"));
    EXPECT_EQ(gh.value("SchoolClass").toString(), QStringLiteral("3"));
    // 2545 - 543 = 2002.
    EXPECT_EQ(gh.value("BirthDate").toString(), QStringLiteral("2002-05-20"));
    EXPECT_EQ(gh.value("PatientAge").toInt(), 9);
    EXPECT_EQ(gh.value("PatientGender").toString(), QStringLiteral("M"));
    const QSqlRecord te = onlyRow(QStringLiteral("ToothExamination"));
    EXPECT_EQ(te.value("SchoolClass").toString(), QStringLiteral("3"));
    for (int i = 0; i < ToothChart::chartOrder().size(); ++i) {
        const int tooth = ToothChart::chartOrder().at(i);
        EXPECT_EQ(te.value(QString::number(tooth)).toString(), codes.at(i)) << tooth;
    }
}

// A click on a molar's tick box ticks it, whatever leaving the chart box
// it comes from shows: a message shown while the button is down would take
// the click's release, so each message comes after the tick.
TEST_F(FrmVivirozTest, AClickOnATickBoxTicksItWhateverLeavingTheChartShows)
{
    int ticks = 0;
    // Context object for the connections below. It is declared after ticks and so destroyed before
    // it, which ends the connections while the counter still exists.
    QObject scope;
    for (int molar : {16, 26, 36, 46})
        QObject::connect(c<QCheckBox>(QStringLiteral("chkTooth_%1").arg(molar)), &QCheckBox::toggled, &scope,
                         [&](bool on) { ticks += on ? 1 : 0; });
    // Each message is kept with the number of ticks made by the time it appeared, which is what
    // proves the order.
    QList<std::pair<QString, int>> shown;
    Msg::setResponder([&](const Msg::Call& call) {
        shown.append({call.prompt, ticks});
        return int(Msg::OK);
    });
    const auto tickLeaving = [&](int tooth, const QString& code, int molar) {
        shown.clear();
        focus(QStringLiteral("txtToothNumber_%1").arg(tooth));
        type(code);
        // Works only for a box that keeps the focus after its code, such as the last one, 48; the
        // others move on by themselves. An ASSERT inside a lambda leaves the lambda, not the whole
        // test.
        ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_%1").arg(tooth)) << "no box after " << tooth;
        QTest::mouseClick(c<QCheckBox>(QStringLiteral("chkTooth_%1").arg(molar)), Qt::LeftButton);
        // Runs what was put off until after the click, so that a delayed message is recorded
        // before the checks.
        QApplication::processEvents();
    };

    // A new child's chart typed to its last box, whose code is refused when
    // the click leaves it: 16 is ticked all the same, and the box that held
    // the wrong code keeps the focus, emptied.
    QTest::mouseClick(c(QStringLiteral("cmdTurn")), Qt::LeftButton);
    ASSERT_EQ(focusName(), QStringLiteral("txtToothNumber_18"));
    // 31 steps, 18 to 47, with Enter over the boxes holding "8". The focus ends in 48, which still
    // has its own "8" for the wrong code to replace.
    typeChart(QStringLiteral(">>000000" "000000>>" ">>000000" "000000>"));
    ASSERT_TRUE(shown.isEmpty());
    tickLeaving(48, QStringLiteral("7"), 16);
    EXPECT_TRUE(c<QCheckBox>(QStringLiteral("chkTooth_16"))->isChecked());
    EXPECT_FALSE(w->toothViviroz.at(16)->isHidden());
    // One message, shown when the count was already 1: the tick came first.
    EXPECT_EQ(shown, (QList<std::pair<QString, int>>{{ToothChart::wrongCodeMessage(48), 1}}));
    EXPECT_EQ(box(48)->text(), QString());
    EXPECT_EQ(focusName(), QStringLiteral("txtToothNumber_48"));

    // A loaded child's sealed 16 given another code: the code goes back and
    // the notice follows the tick of 26.
    QTest::mouseClick(c(QStringLiteral("cmdNext")), Qt::LeftButton);
    storeKnownChild();
    findChild(kKnownChild);
    // The count still holds the tick from the first half, and loading a record may set boxes as
    // well, so it starts again only after the load.
    ticks = 0;
    c<QTabWidget>(QStringLiteral("SSTabViviroz"))->setCurrentIndex(1);
    shown.clear();
    focus(QStringLiteral("txtToothNumber_16"));
    // setText() goes round the key handling, so the focus stays in 16 and it is the click that
    // leaves the box.
    box(16)->setText(QStringLiteral("1"));
    QTest::mouseClick(c<QCheckBox>(QStringLiteral("chkTooth_26")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(c<QCheckBox>(QStringLiteral("chkTooth_26"))->isChecked());
    EXPECT_EQ(box(16)->text(), QStringLiteral("5"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().second, 1);
    // The responder above refers to shown and ticks, which end with this test, so one that
    // captures nothing takes its place.
    Msg::setResponder([](const Msg::Call&) { return int(Msg::OK); });
}
