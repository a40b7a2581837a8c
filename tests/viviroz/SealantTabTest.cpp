// The sealant tab: opening a child's entry, choosing molars, the total,
// first sealings and re-sealings, and the refusals.
#include "FrmVivirozFixture.h"

#include "SealantControls.h"
#include "viviroz/VivirozWidgets.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <functional>
#include <memory>

namespace {

// This text is both an expected prompt and the key for the standing answer, so its spacing and
// line break have to match the program's exactly.
const QString kConfirm = QStringLiteral("กรุณาตรวจสอบข้อมูลก่อนการบันทึกข้อมูล หากบันทึกแล้วจะไม่สามารถบันทึกหรือแก้ไขได้ \r\n"
                                        "                    หากยืนยันว่าข้อมูลถูกต้องกด Yes และถ้าต้องการแก้ไขข้อมูลกรุณากด No ");
const QString kDone = QStringLiteral("บันทึกผลการเคลือบหลุมร่องฟันเรียบร้อยแล้ว    ");
const QString kNoMolar = QStringLiteral("กรุณาเลือกซี่ฟันที่ทำการเคลือบหลุมร่องฟัน         ");

// Works the tab through its widgets and then reads the tables to see what was stored. The helpers
// build on each other: a child is stored and found, the entry is opened, the fields are filled,
// and the save button is clicked.
class SealantTabTest : public FrmVivirozTest {
protected:
    // Runs before each test, so the standing Yes applies to them all. A test that wants another
    // answer queues it for the next box.
    void SetUp() override
    {
        FrmVivirozTest::SetUp();
        // The confirmation's default is No; the user who saves answers Yes.
        boxes().answerAlways(kConfirm, Msg::Yes);
    }

    // Filled on the first call of tabUi() and kept for the rest of the test. A test that deletes
    // and reopens the window must do so before that first call, or these pointers would lead into
    // the deleted window.
    std::unique_ptr<SealantControls> m_tab;
    SealantControls* tabUi()
    {
        if (!m_tab)
            m_tab = std::make_unique<SealantControls>(w);
        return m_tab.get();
    }
    // The object names end in the tooth number, so pass(26) looks for chkToothPass_26.
    QCheckBox* pass(int molar) const { return c<QCheckBox>(QStringLiteral("chkToothPass_%1").arg(molar)); }
    QPushButton* repair(int molar) const { return c<QPushButton>(QStringLiteral("cmdRepair_%1").arg(molar)); }

    // The known child with molars 26 and 36 marked to be sealed.
    void loadKnownChildWithTwoMarks()
    {
        storeKnownChild();
        // Only 26 is set here, because the mark on 36 already comes with the stored child. The
        // update has no WHERE clause and so touches every row. It has to run before the child is
        // looked up, since the form shows what was loaded then.
        sql(QStringLiteral("UPDATE GeneralHistory SET [26] = '1'"));
        findChild(kKnownChild);
        // Drops any messages from the lookup, so that a test sees only those it causes itself.
        boxes().clear();
    }

    void openEntry()
    {
        // Ticking the box is what runs the opening checks, so the child's ID has to be in place
        // before this is called.
        w->selectTab(2);
        tabUi()->chkVivirozDetail->setChecked(true);
    }

    void fillDentistAndClinic()
    {
        // The apostrophes in both names are deliberate: a name pasted unescaped into an SQL text
        // would end the literal early and fail the save. The date lies after the first claimable
        // day, 1 June 2005, so the date check passes.
        tabUi()->txtPermitNo->setText(QStringLiteral("ท1234"));
        tabUi()->cmbDentistName->setEditText(QStringLiteral("ทพ.สมชาย โอ'ดี"));
        tabUi()->cmbClinicName->setEditText(QStringLiteral("คลินิกฟัน'ดี"));
        tabUi()->txtClinicNo->setText(QStringLiteral("C-01"));
        tabUi()->DTPickerTreatmentDate->setDate(QDate(2011, 7, 10));
    }

    // A real click rather than a direct call, so a disabled button would not save.
    void save() { QTest::mouseClick(tabUi()->cmdVivirozSave, Qt::LeftButton); }

    int count(const QString& table) const
    {
        // The table name is joined into the statement because SQL cannot bind a table name as a
        // parameter.
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

// Follows a first sealing from opening to storing: what the opened entry shows, how the total
// follows the ticks, the rows and marks that are written, the lists that grow, and the form
// emptied afterwards.
TEST_F(SealantTabTest, FirstSealingsAreStoredWithDentistClinicAndTheirMarks)
{
    // With this login status the total is shown. The re-sealing test does not set it and expects
    // the total hidden.
    LoginStatus = 3;
    loadKnownChildWithTwoMarks();
    openEntry();
    EXPECT_TRUE(boxes().calls().isEmpty());
    // isHidden() asks whether the widget itself is hidden, which does not depend on its parents
    // being on screen as isVisible() does.
    EXPECT_FALSE(tabUi()->fraDentistDetail->isHidden());
    EXPECT_FALSE(tabUi()->fraToothDetail->isHidden());
    EXPECT_FALSE(tabUi()->cmdVivirozSave->isHidden());
    EXPECT_FALSE(tabUi()->txtTotalPay->isHidden());
    // isEnabledTo() also takes the parents below the window into account, so a button inside a
    // disabled frame counts as disabled.
    EXPECT_FALSE(c(QStringLiteral("cmdSave"))->isEnabledTo(w));
    EXPECT_FALSE(c(QStringLiteral("chkTooth_26"))->isEnabledTo(w));
    // The installation is the default clinic.
    EXPECT_EQ(tabUi()->cmbClinicName->currentText(), value(QStringLiteral("SELECT Cup_Name FROM InitialSetup")).toString());
    EXPECT_EQ(tabUi()->txtClinicNo->text(), QStringLiteral("10701"));
    // 16 is sealed already: offered as a re-sealing only.
    EXPECT_FALSE(repair(16)->isHidden());
    EXPECT_TRUE(pass(16)->isHidden());

    // Two first sealings at a provincial office, then unticked and ticked again.
    pass(26)->setChecked(true);
    pass(36)->setChecked(true);
    // Two first sealings come to 254.90, which is 127.45 a molar when split evenly.
    EXPECT_EQ(tabUi()->txtTotalPay->text(), QStringLiteral("254.90"));
    EXPECT_FALSE(c(QStringLiteral("toothCheck_36"))->isHidden());
    pass(26)->setChecked(false);
    pass(36)->setChecked(false);
    // With the last tick gone the total reads ".00", without a leading zero. It is not blank, as
    // it is after a save.
    EXPECT_EQ(tabUi()->txtTotalPay->text(), QStringLiteral(".00"));
    EXPECT_TRUE(c(QStringLiteral("toothCheck_36"))->isHidden());
    // Ticked in the order 36, 26 on purpose: the rows below must still come out as 26, 36, which
    // shows that the order of ticking does not matter.
    pass(36)->setChecked(true);
    pass(26)->setChecked(true);

    fillDentistAndClinic();
    save();
    ASSERT_EQ(boxes().prompts(), (QStringList{kConfirm, kDone}));
    EXPECT_EQ(boxes().calls().first().flags, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
    EXPECT_EQ(boxes().calls().first().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Information"));

    // Leaves out 16, whose sealing came with the stored child. Ordering by rowid gives the rows in
    // the order they were inserted.
    const auto rows = Db::rows(mainDb(), QStringLiteral("SELECT * FROM VivirozHistory WHERE VivirozHistory = '1' "
                                                        "AND ToothNumber <> '16' ORDER BY rowid"));
    // Stops the test on a wrong count, because the rows are indexed next.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("ToothNumber").toString(), QStringLiteral("26")); // the save's molar order
    EXPECT_EQ(rows[1].value("ToothNumber").toString(), QStringLiteral("36"));
    const QSqlRecord& r = rows[0];
    EXPECT_EQ(r.value("PatientPID").toString(), kKnownChild);
    // The licence number typed once is stored in both ArtID and PermitNo.
    EXPECT_EQ(r.value("ArtID").toString(), QStringLiteral("ท1234"));
    EXPECT_EQ(r.value("PermitNo").toString(), QStringLiteral("ท1234"));
    EXPECT_EQ(r.value("DentistName").toString(), QStringLiteral("ทพ.สมชาย โอ'ดี"));
    EXPECT_EQ(r.value("ClinicName").toString(), QStringLiteral("คลินิกฟัน'ดี"));
    EXPECT_EQ(r.value("ClinicCode").toString(), QStringLiteral("C-01"));
    EXPECT_EQ(r.value("VivirozDate").toString(), QStringLiteral("2011-07-10"));
    // The day of recording is kept apart from the day of treatment: 15 July against the 10 July
    // that was typed.
    EXPECT_EQ(r.value("RecordDate").toString(), QStringLiteral("2011-07-15"));
    // The year is stored in the Buddhist era: 2011 + 543 = 2554.
    EXPECT_EQ(r.value("years").toString(), QStringLiteral("2554"));
    EXPECT_EQ(r.value("UserName").toString(), QStringLiteral("nurse1"));
    EXPECT_EQ(r.value("Cup_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(r.value("ExportFlag").toInt(), 0);
    EXPECT_EQ(r.value("FlagDelete").toString(), QStringLiteral("1"));
    const QSqlRecord gh = onlyRow(QStringLiteral("GeneralHistory"));
    // Saving turns the chart's mark from "1" (to be sealed) into "2" (sealed). Molar 46 was not
    // chosen and keeps its "0".
    EXPECT_EQ(gh.value("26").toString(), QStringLiteral("2"));
    EXPECT_EQ(gh.value("36").toString(), QStringLiteral("2"));
    EXPECT_EQ(gh.value("46").toString(), QStringLiteral("0"));
    // The earlier sealing of 16 is left as it was.
    EXPECT_EQ(value(QStringLiteral("SELECT VivirozHistory FROM VivirozHistory WHERE ToothNumber = '16'")).toString(),
              QStringLiteral("1"));

    // Clinic and dentist are kept, apostrophes and all, and offered again.
    EXPECT_EQ(value(QStringLiteral("SELECT ClinicName FROM ClinicDetail WHERE ClinicCode = 'C-01'")).toString(),
              QStringLiteral("คลินิกฟัน'ดี"));
    EXPECT_EQ(value(QStringLiteral("SELECT DentistName FROM DentistDetail WHERE PermitNo = 'ท1234'")).toString(),
              QStringLiteral("ทพ.สมชาย โอ'ดี"));
    EXPECT_EQ(tabUi()->cmbClinicName->findText(QStringLiteral("คลินิกฟัน'ดี")), 0);
    // ClinicCodes runs parallel to the clinic list: the new name stands at index 0 there and its
    // code at index 0 here. The two must grow together, or a chosen name would give another
    // clinic's code.
    EXPECT_EQ(w->state().ClinicCodes, QStringList{QStringLiteral("C-01")});
    EXPECT_EQ(tabUi()->cmbDentistName->findText(QStringLiteral("ทพ.สมชาย โอ'ดี")), 0);

    // The window is ready for the next child.
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));
    EXPECT_TRUE(w->state().CurrentPID.isEmpty());
    EXPECT_FALSE(tabUi()->chkVivirozDetail->isChecked());
    EXPECT_TRUE(tabUi()->fraDentistDetail->isHidden());
    EXPECT_TRUE(c(QStringLiteral("cmdSave"))->isEnabledTo(w));
    EXPECT_FALSE(c(QStringLiteral("cmdSave"))->isHidden());
    EXPECT_EQ(tabUi()->txtPermitNo->text(), QString());
    // After a save the total is blank, not ".00".
    EXPECT_EQ(tabUi()->txtTotalPay->text(), QString());
    EXPECT_FALSE(pass(26)->isChecked());
}

// Goes through both stages for one child: the examination writes the marks, and a later lookup
// offers the marked molars for sealing.
TEST_F(SealantTabTest, MolarsMarkedAtTheExaminationAreSealedLater)
{
    // A new child examined with 16 and 46 marked.
    findChild(kNewChild);
    c<QLineEdit>(QStringLiteral("txtAge"))->setText(QStringLiteral("7"));
    c<QRadioButton>(QStringLiteral("optGender_1"))->setChecked(true);
    c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("เด็กหญิงบี"));
    c<BuddhistDateEdit>(QStringLiteral("DTPickerBirthDate"))->setDate(QDate(2004, 1, 1));
    c<ComboTypeAhead>(QStringLiteral("cmbSchool"))->setEditText(QStringLiteral("โรงเรียนวัดใหม่"));
    // Fills only the boxes that are still empty. Molar 46 gets "6" and the others "0", so the two
    // marks set below rest on the two different codes that allow one. The codes have to be in
    // place before the marks are ticked.
    for (int tooth : ToothChart::requiredOrder())
        if (box(tooth)->text().isEmpty())
            box(tooth)->setText(tooth == 46 ? QStringLiteral("6") : QStringLiteral("0"));
    c<QCheckBox>(QStringLiteral("chkTooth_16"))->setChecked(true);
    c<QCheckBox>(QStringLiteral("chkTooth_46"))->setChecked(true);
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    // The three marks are joined into one text: "101" means that 16 and 46 are marked and 26 is
    // not. A NULL in any of them would make the whole result NULL, so this also shows that all
    // three were written.
    ASSERT_EQ(value(QStringLiteral("SELECT [16] || [26] || [46] FROM GeneralHistory")).toString(), QStringLiteral("101"));

    // Found again and sealed on the sealant tab.
    findChild(kNewChild);
    openEntry();
    // Again ticked against the expected row order: 46 first, while 16 is stored first.
    pass(46)->setChecked(true);
    pass(16)->setChecked(true);
    fillDentistAndClinic();
    boxes().clear();
    save();
    ASSERT_EQ(boxes().last(), kDone);
    // Both marks went from "1" to "2", and 26, which was never marked, stayed "0".
    EXPECT_EQ(value(QStringLiteral("SELECT [16] || [26] || [46] FROM GeneralHistory")).toString(), QStringLiteral("202"));
    const auto rows = Db::rows(mainDb(), QStringLiteral("SELECT ToothNumber, VivirozHistory, PatientPID FROM VivirozHistory ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("16"));
    EXPECT_EQ(rows[1].value(0).toString(), QStringLiteral("46"));
    EXPECT_EQ(rows[1].value(1).toString(), QStringLiteral("1"));
    EXPECT_EQ(rows[1].value(2).toString(), kNewChild);

    // Loaded again, both show as sealed and offer a re-sealing only.
    findChild(kNewChild);
    EXPECT_FALSE(c(QStringLiteral("toothCheck_46"))->isHidden());
    EXPECT_FALSE(repair(16)->isHidden());
    EXPECT_TRUE(pass(16)->isHidden());
}

// The default clinic is matched by the start of its name: a listed clinic whose name begins with
// the installation's name is taken, and its code replaces the installation's own.
TEST_F(SealantTabTest, InstallationNameThatBeginsAListedClinicGivesThatClinicsCode)
{
    const QString own = value(QStringLiteral("SELECT Cup_Name FROM InitialSetup")).toString();
    const QString listed = own + QStringLiteral(" คลินิกทันตกรรม");
    sql(QStringLiteral("INSERT INTO ClinicDetail (ClinicCode, ClinicName) VALUES ('C-77', ?)"), {listed});
    // The list is read when the window opens.
    delete w;
    // tabUi() has not been called yet in this test, so its pointers will come from the new window.
    openWindow();
    loadKnownChildWithTwoMarks();
    openEntry();
    EXPECT_EQ(tabUi()->cmbClinicName->currentText(), listed);
    EXPECT_EQ(tabUi()->txtClinicNo->text(), QStringLiteral("C-77"));
}

// A re-sealing changes the existing row from "1" to "2" instead of inserting one, and the rest of
// that row stays as it was. The clinic and dentist lists are still updated from the form.
TEST_F(SealantTabTest, ReSealingTurnsTheEarlierSealingIntoTwoAndAddsNoRow)
{
    storeKnownChild();
    // Gives the earlier sealing its own dentist, clinic and date before the lookup, so that the
    // form can offer them and the end of the test can tell whether the save overwrote them.
    sql(QStringLiteral("UPDATE VivirozHistory SET ArtID = 'ท77', ClinicName = 'คลินิกเดิม', DentistName = 'ทพ.เดิม', "
                       "ClinicCode = 'OLD', VivirozDate = '2010-01-05'"));
    findChild(kKnownChild);
    boxes().clear();
    openEntry();
    // The earlier sealing's dentist and clinic are offered; the clinic is
    // not listed, so the code stays the installation's.
    EXPECT_EQ(tabUi()->txtPermitNo->text(), QStringLiteral("ท77"));
    EXPECT_EQ(tabUi()->cmbDentistName->currentText(), QStringLiteral("ทพ.เดิม"));
    EXPECT_EQ(tabUi()->cmbClinicName->currentText(), QStringLiteral("คลินิกเดิม"));
    EXPECT_EQ(tabUi()->txtClinicNo->text(), QStringLiteral("10701"));
    // At a unit the total is counted but not shown.
    EXPECT_TRUE(tabUi()->txtTotalPay->isHidden());
    EXPECT_TRUE(tabUi()->lblbl_0->isHidden());

    // A shown re-seal button alone is nothing to record.
    save();
    EXPECT_EQ(boxes().prompts(), QStringList{kNoMolar});
    // The refusal comes before anything is written, so the clinic and dentist lists are still
    // empty.
    EXPECT_EQ(count(QStringLiteral("ClinicDetail")), 0);
    EXPECT_EQ(count(QStringLiteral("DentistDetail")), 0);
    EXPECT_TRUE(tabUi()->chkVivirozDetail->isChecked());

    boxes().clear();
    // The button shows the molar's box on one press and hides it on the next.
    QTest::mouseClick(repair(16), Qt::LeftButton);
    EXPECT_FALSE(pass(16)->isHidden());
    pass(16)->setChecked(true);
    // A re-sealing adds nothing to the total, unlike a first sealing.
    EXPECT_EQ(tabUi()->txtTotalPay->text(), QStringLiteral(".00"));
    // Hidden again with its button, the ticked molar is still saved.
    QTest::mouseClick(repair(16), Qt::LeftButton);
    EXPECT_TRUE(pass(16)->isHidden());
    save();
    EXPECT_EQ(boxes().prompts(), (QStringList{kConfirm, kDone}));

    const QSqlRecord r = onlyRow(QStringLiteral("VivirozHistory"));
    EXPECT_EQ(r.value("VivirozHistory").toString(), QStringLiteral("2"));
    // The form held the code 10701 at the save, yet the row keeps "OLD" along with its old date
    // and an empty user name.
    EXPECT_EQ(r.value("ClinicCode").toString(), QStringLiteral("OLD"));
    EXPECT_EQ(r.value("VivirozDate").toString(), QStringLiteral("2010-01-05"));
    EXPECT_TRUE(r.value("UserName").isNull());
    // The clinic list does take the form's values: the old clinic's name is stored under the
    // installation's code, which was the one shown.
    EXPECT_EQ(value(QStringLiteral("SELECT ClinicName FROM ClinicDetail WHERE ClinicCode = '10701'")).toString(),
              QStringLiteral("คลินิกเดิม"));

    // Sealed again later: it stays "2".
    findChild(kKnownChild);
    openEntry();
    // The save emptied the form, so the button has to be pressed again to bring the box back.
    QTest::mouseClick(repair(16), Qt::LeftButton);
    pass(16)->setChecked(true);
    save();
    EXPECT_EQ(onlyRow(QStringLiteral("VivirozHistory")).value("VivirozHistory").toString(), QStringLiteral("2"));
}

// A row with "3" or NULL is no earlier sealing to build on. The save must add a new row with "1"
// beside it and must not turn the old one into "2".
TEST_F(SealantTabTest, WithdrawnOrEmptySealingDoesNotCountAndTheMolarIsSealedAgain)
{
    storeKnownChild();
    sql(QStringLiteral("UPDATE GeneralHistory SET [26] = '1', [46] = '1'"));
    // Both rows are inserted before the lookup, so the form loads 26 with a withdrawn sealing and
    // 46 with an empty one.
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, VivirozHistory) VALUES (?, '26', '3')"),
        {kKnownChild});
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, VivirozHistory) VALUES (?, '46', NULL)"),
        {kKnownChild});
    findChild(kKnownChild);
    openEntry();
    // A withdrawn sealing still shows as sealed: chosen through its button.
    EXPECT_FALSE(repair(26)->isHidden());
    QTest::mouseClick(repair(26), Qt::LeftButton);
    pass(26)->setChecked(true);
    pass(46)->setChecked(true);
    fillDentistAndClinic();
    boxes().clear();
    save();
    ASSERT_EQ(boxes().last(), kDone);

    for (const char* molar : {"26", "46"}) {
        // The older row comes first by rowid, so rows[1] is the one this save added.
        const auto rows = Db::rows(mainDb(),
                                   QStringLiteral("SELECT VivirozHistory FROM VivirozHistory WHERE ToothNumber = ? ORDER BY rowid"),
                                   {QLatin1String(molar)});
        ASSERT_EQ(rows.size(), 2) << molar;
        EXPECT_EQ(rows[1].value(0).toString(), QStringLiteral("1")) << molar;
    }
    EXPECT_EQ(value(QStringLiteral("SELECT VivirozHistory FROM VivirozHistory WHERE ToothNumber = '26' ORDER BY rowid")).toString(),
              QStringLiteral("3"));
    // Both marks moved from "1" to "2", although each molar had a row beforehand.
    EXPECT_EQ(value(QStringLiteral("SELECT [26] || [46] FROM GeneralHistory")).toString(), QStringLiteral("22"));
}

// The second molars have a frame of their own, fraToothDetail_7, which appears for this child in
// grade 6 and is hidden again once the save has reset the form.
TEST_F(SealantTabTest, GradeSixChildIsSealedOnASecondMolar)
{
    storeKnownChild(QStringLiteral("6"));
    sql(QStringLiteral("UPDATE GeneralHistory SET [17] = '1'"));
    findChild(kKnownChild);
    openEntry();
    EXPECT_FALSE(tabUi()->fraToothDetail_7->isHidden());
    pass(17)->setChecked(true);
    fillDentistAndClinic();
    save();
    EXPECT_EQ(value(QStringLiteral("SELECT [17] FROM GeneralHistory")).toString(), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM VivirozHistory WHERE ToothNumber = '17' AND VivirozHistory = '1'")).toInt(),
              1);
    // The next child starts with no molar offered or ticked.
    EXPECT_TRUE(tabUi()->fraToothDetail_7->isHidden());
    EXPECT_FALSE(pass(17)->isChecked());
    // The re-seal button of 16 belonged to the child just saved and must not stay for the next
    // one.
    EXPECT_TRUE(repair(16)->isHidden());
}

// Covers the ways in which ticking the entry box is turned down: a blank, short or wrong ID, a
// child not on record, and a grade-3 child. In each of them the box ends unticked and the detail
// frame stays hidden.
TEST_F(SealantTabTest, OpeningRefusals)
{
    auto* detail = tabUi()->chkVivirozDetail;
    struct Case {
        QString idDigits;
        QString prompt;
        QString title;
        int icon;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อน กรอกข้อมูลการเคลือบหลุมร่องฟัน      "),
         QStringLiteral("คำเตือน"), Msg::Information},
        {QStringLiteral("12345"), QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     "), QStringLiteral("Information"),
         Msg::Critical},
        {wrongCheckDigit(kKnownChild), QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     "),
         QStringLiteral("Information"), Msg::Critical},
    };
    w->selectTab(2);
    for (const Case& k : cases) {
        boxes().clear();
        // Qt signals a toggle only when the state changes, so the box has to be off before it is
        // ticked for the next case.
        detail->setChecked(false);
        c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->setMaskText(k.idDigits);
        detail->setChecked(true);
        // Exactly one message: the first failed check ends the opening.
        ASSERT_EQ(boxes().calls().size(), 1) << k.idDigits.toStdString();
        EXPECT_EQ(boxes().last(), k.prompt);
        EXPECT_EQ(boxes().calls().last().title, k.title);
        EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | k.icon);
        // A refused tick is undone.
        EXPECT_FALSE(detail->isChecked());
        EXPECT_TRUE(tabUi()->fraDentistDetail->isHidden());
    }

    // Not on record: the box unticks, the default clinic is filled all the same.
    boxes().clear();
    detail->setChecked(false);
    c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->setMaskText(kNewChild);
    detail->setChecked(true);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("ไม่พบข้อมูลหมายเลขบัตรประชาชนที่ท่านต้องการในฐานข้อมูล        ")});
    EXPECT_FALSE(detail->isChecked());
    EXPECT_TRUE(tabUi()->fraDentistDetail->isHidden());
    EXPECT_EQ(tabUi()->txtClinicNo->text(), QStringLiteral("10701"));

    // A grade-3 child: the warning only, the first molars' marks disabled.
    storeKnownChild(QStringLiteral("3"));
    boxes().clear();
    c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"))->setMaskText(kKnownChild);
    detail->setChecked(true);
    // The refusal for grade 3 shows in a label on the tab and not in a message box, so no call is
    // recorded.
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_FALSE(detail->isChecked());
    EXPECT_FALSE(tabUi()->lblWarning->isHidden());
    EXPECT_TRUE(tabUi()->fraDentistDetail->isHidden());
    EXPECT_TRUE(tabUi()->cmdVivirozSave->isHidden());
    EXPECT_FALSE(c(QStringLiteral("chkTooth_16"))->isEnabledTo(w));
}

// Here the form's re-examination mode refuses the entry, not the stored grade, and it does so with
// a message box instead of the warning label.
TEST_F(SealantTabTest, GradeThreeReexaminationRefusesTheEntry)
{
    storeKnownChild();
    findChild(kKnownChild);
    QTest::mouseClick(c(QStringLiteral("cmdChange")), Qt::LeftButton);
    // Cleared after the mode is switched, so only the message caused by opening the entry is
    // counted.
    boxes().clear();
    openEntry();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("สำหรับนักเรียนชั้น ป.3 ไม่ต้องบันทึกผลการเคลือบหลุมร่องฟัน       ")});
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_FALSE(tabUi()->chkVivirozDetail->isChecked());
    EXPECT_TRUE(tabUi()->fraDentistDetail->isHidden());

    // Cancelling keeps the mode; the examiner's caption stays shown.
    QTest::mouseClick(c(QStringLiteral("cmdNext")), Qt::LeftButton);
    EXPECT_EQ(w->state().ReexamMode, QStringLiteral("P3"));
    EXPECT_FALSE(c(QStringLiteral("fraBlock"))->isHidden());
    EXPECT_FALSE(c(QStringLiteral("lblExamName"))->isHidden());
}

TEST_F(SealantTabTest, MarksAndChoicesFollowTheChart)
{
    loadKnownChildWithTwoMarks();
    openEntry();
    // 46 is not marked on the chart: it cannot be chosen.
    pass(46)->show();
    // setChecked() fires the same signal as a user's tick. The handler reports the missing mark
    // and takes the tick back.
    pass(46)->setChecked(true);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("ฟันซี่ #46 ไม่มีประวัติการตรวจ ไม่สามารถเบิกได้ ")});
    EXPECT_FALSE(pass(46)->isChecked());

    // A chart mark needs the code "0" or "6"; another code is refused quietly.
    QTest::mouseClick(c(QStringLiteral("cmdNext")), Qt::LeftButton);
    // The code goes in before the tick, because the mark is judged by the code that stands at that
    // moment. "6" is accepted here, while "1" is refused for 26 below.
    box(46)->setText(QStringLiteral("6"));
    c<QCheckBox>(QStringLiteral("chkTooth_46"))->setChecked(true);
    EXPECT_FALSE(c(QStringLiteral("toothViviroz_46"))->isHidden());
    box(26)->setText(QStringLiteral("1"));
    c<QCheckBox>(QStringLiteral("chkTooth_26"))->setChecked(true);
    EXPECT_FALSE(c<QCheckBox>(QStringLiteral("chkTooth_26"))->isChecked());
    EXPECT_TRUE(c(QStringLiteral("toothViviroz_26"))->isHidden());
}

// Walks through the save's checks in order. Each step mends the fault just reported and leaves the
// next one standing, so the steps build on each other and cannot be rearranged. Only when all of
// them pass is the confirmation asked.
TEST_F(SealantTabTest, SaveChecksInTheirOrderWriteNothing)
{
    loadKnownChildWithTwoMarks();
    openEntry();
    auto* ui = tabUi();
    // Opening the entry filled in the default clinic. It is emptied again so that the two clinic
    // checks have something to refuse.
    ui->cmbClinicName->setEditText(QString());
    ui->txtClinicNo->clear();

    struct Step {
        std::function<void()> before;
        QString prompt;
    };
    // One letter over the limit of 50. Thai letters take three bytes each in UTF-8, so the exact
    // 50 accepted further down (150 bytes) shows that the limit counts characters.
    const QString tooLongName(51, QChar(0x0E01));
    const Step steps[] = {
        {[] {}, QStringLiteral("กรุณากรอกหมายเลขใบประกอบโรคศิลป์ทันตแพทย์ที่ทำการเคลือบหลุมร่องฟันให้ครบถ้วน     ")},
        {[&] { ui->txtPermitNo->setText(QStringLiteral("ท1")); }, QStringLiteral("กรุณาเลือกชื่อคลินิกที่ให้บริการเคลือบหลุมร่องฟัน      ")},
        {[&] { ui->cmbClinicName->setEditText(QStringLiteral("คลินิกใหม่")); },
         QStringLiteral("กรุณากรอกหมายเลขใบอนุญาตเปิดสถานพยาบาลให้ครบถ้วน     ")},
        {[&] {
             // Mends the missing code and in the same step sets the last day that cannot be
             // claimed, one day before the limit.
             ui->txtClinicNo->setText(QStringLiteral("N1"));
             ui->DTPickerTreatmentDate->setDate(QDate(2005, 5, 31));
         },
         QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2548 ไม่สามารถเบิกได้     ")},
        {[&] { ui->DTPickerTreatmentDate->setDate(QDate(2005, 6, 1)); }, kNoMolar},
        {[&] {
             pass(26)->setChecked(true);
             ui->cmbDentistName->setEditText(tooLongName);
         },
         QStringLiteral("ชื่อทันตแพทย์ยาวเกิน 50 ตัวอักษร กรุณาแก้ไขให้สั้นลงก่อนบันทึกข้อมูล     ")},
    };
    for (const Step& step : steps) {
        step.before();
        boxes().clear();
        save();
        // A single prompt shows that the save stopped at the first fault and never reached the
        // confirmation. A failure ends the test, since the later steps rely on this one.
        ASSERT_EQ(boxes().prompts(), QStringList{step.prompt});
        EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
        EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    }

    // No at the confirmation, then an ID box emptied after the opening.
    ui->cmbDentistName->setEditText(QString(50, QChar(0x0E01)));
    boxes().clear();
    // The queued answer is used for the next box in place of the standing Yes, and the save ends
    // there.
    boxes().queue(7);
    save();
    EXPECT_EQ(boxes().prompts(), QStringList{kConfirm});
    // The ID is checked after the confirmation, which is why two prompts are expected below: the
    // question first, then the refusal.
    VivirozWidgets::clearMaskBox(ui->MaskEdBoxVivirozPID, MaskEdBox::citizenIdMask());
    boxes().clear();
    save();
    EXPECT_EQ(boxes().prompts(), (QStringList{kConfirm, QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบถ้วน     ")}));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);

    // The one row is the sealing of 16 that came with the stored child.
    EXPECT_EQ(count(QStringLiteral("VivirozHistory")), 1);
    EXPECT_EQ(count(QStringLiteral("ClinicDetail")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT [26] FROM GeneralHistory")).toString(), QStringLiteral("1"));
    // Nothing typed is lost.
    EXPECT_TRUE(pass(26)->isChecked());
    EXPECT_EQ(ui->txtPermitNo->text(), QStringLiteral("ท1"));
}

// The ticks belong to the child for whom the entry was opened. A save under another ID is refused,
// and opening the entry for another child drops them.
TEST_F(SealantTabTest, MolarsTickedForOneChildAreNeverSavedForAnother)
{
    loadKnownChildWithTwoMarks();
    openEntry();
    pass(26)->setChecked(true);
    fillDentistAndClinic();

    // The next child is looked up on the first tab while the entry is open:
    // the sealant ID box follows, the ticks do not belong to that child.
    w->selectTab(0);
    c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(kNewChild);
    // The key press goes to whichever widget has the focus, so the ID box needs it before Enter
    // starts the lookup.
    focus(QStringLiteral("MaskEdBoxID"));
    enter();
    // Confirms the situation under test: the sealant tab now carries the new ID while the ticks
    // are still the first child's.
    ASSERT_EQ(MaskEdBox::citizenIdDigits(tabUi()->MaskEdBoxVivirozPID->maskText()), kNewChild);
    w->selectTab(2);
    boxes().clear();
    save();
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_EQ(boxes().prompts().first(), kConfirm);
    // Only the start of the message is compared.
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("หมายเลขบัตรประชาชนไม่ตรงกับนักเรียนที่เปิดข้อมูลการเคลือบหลุมร่องฟันไว้")));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(count(QStringLiteral("VivirozHistory")), 1);
    // Nothing was stored under the new ID, and the next check shows the first child's mark still
    // unsealed.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM VivirozHistory WHERE PatientPID = ?"), {kNewChild}).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT [26] FROM GeneralHistory")).toString(), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("ClinicDetail")), 0);

    // Opened for another child on record, the entry starts without the
    // first child's ticks.
    const QString other = validPid(QStringLiteral("310010055513"));
    // This child has no molar marked and no earlier sealing, so any tick found after opening could
    // only come from the first child.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, PatientName, SchoolClass, [16], [26], [36], [46]) "
                       "VALUES (?, 'เด็กชายสอง', '1', '0', '0', '0', '0')"),
        {other});
    // Unticking closes the entry. Ticking it again after the ID has changed runs the opening for
    // the other child.
    tabUi()->chkVivirozDetail->setChecked(false);
    tabUi()->MaskEdBoxVivirozPID->setMaskText(other);
    boxes().clear();
    tabUi()->chkVivirozDetail->setChecked(true);
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_FALSE(pass(26)->isChecked());
    EXPECT_EQ(tabUi()->txtTotalPay->text(), QString());
    save();
    // The molars are the last field of a claim to be checked, so this prompt also shows that the
    // licence number, clinic, code and date were still filled in.
    EXPECT_EQ(boxes().prompts(), QStringList{kNoMolar});
    EXPECT_EQ(count(QStringLiteral("VivirozHistory")), 1);
}

// A save is all or nothing: when one insert fails, the sealings, the clinic and the marks must all
// be as they were before, and the entry stays open with its ticks so that the user can try again.
TEST_F(SealantTabTest, FailingSaveStoresNothingAndSaysSo)
{
    loadKnownChildWithTwoMarks();
    openEntry();
    pass(26)->setChecked(true);
    pass(36)->setChecked(true);
    fillDentistAndClinic();
    // Makes SQLite reject the insert of the dentist, which brings on a failure in the middle of
    // the save without touching the program.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON DentistDetail BEGIN SELECT RAISE(ABORT, 'full'); END"));
    boxes().clear();
    save();
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("บันทึกผลการเคลือบหลุมร่องฟันไม่สำเร็จ")));
    EXPECT_EQ(count(QStringLiteral("VivirozHistory")), 1);
    EXPECT_EQ(count(QStringLiteral("ClinicDetail")), 0);
    // Two marks still to be sealed read "11". A save that had gone through would give "22".
    EXPECT_EQ(value(QStringLiteral("SELECT [26] || [36] FROM GeneralHistory")).toString(), QStringLiteral("11"));
    EXPECT_TRUE(pass(26)->isChecked());
    EXPECT_TRUE(tabUi()->chkVivirozDetail->isChecked());
}

} // namespace

TEST_F(SealantTabTest, MolarsAreChosenOnlyOnceTheEntryIsOpenAndTheFramesShareOneCaption)
{
    const QString caption = QStringLiteral("เลือกซี่ฟันที่ให้บริการ:");
    // The captions a user sees over the molar boxes.
    const auto shownCaptions = [this] {
        // Collects the titles of the frames that are not hidden and skips blank ones. A list with
        // one entry therefore means that a single caption is on show, even when both frames are.
        QStringList out;
        for (QWidget* frame : {tabUi()->fraToothDetail, tabUi()->fraToothDetail_7}) {
            // The frames are held as QWidget pointers, but title() belongs to QGroupBox. The cast
            // is unchecked and relies on both being group boxes.
            auto* box = static_cast<QGroupBox*>(frame);
            if (!box->isHidden() && !box->title().trimmed().isEmpty())
                out << box->title();
        }
        return out;
    };

    storeKnownChild(QStringLiteral("6"));
    sql(QStringLiteral("UPDATE GeneralHistory SET [17] = '1', [26] = '1'"));
    findChild(kKnownChild);
    boxes().clear();
    w->selectTab(2);
    // The grade-6 frame stands before the entry is open; its boxes take no
    // tick yet, so none is lost when the entry opens.
    ASSERT_FALSE(tabUi()->fraToothDetail_7->isHidden());
    EXPECT_EQ(shownCaptions(), QStringList{caption});
    // Real mouse and key events are needed here: a disabled box ignores them, while setChecked()
    // would tick it all the same.
    QTest::mouseClick(pass(17), Qt::LeftButton);
    QTest::keyClick(pass(17), Qt::Key_Space);
    EXPECT_FALSE(pass(17)->isChecked());
    EXPECT_FALSE(pass(17)->isEnabledTo(w));

    tabUi()->chkVivirozDetail->setChecked(true);
    // With the entry open both frames are shown, and there must still be only one caption between
    // them.
    EXPECT_EQ(shownCaptions(), QStringList{caption});
    EXPECT_FALSE(tabUi()->fraToothDetail->isHidden());
    QTest::mouseClick(pass(17), Qt::LeftButton);
    QTest::mouseClick(pass(26), Qt::LeftButton);
    EXPECT_TRUE(pass(17)->isChecked());
    EXPECT_TRUE(pass(26)->isChecked());

    // Closed and opened again for the same child: the ticks stay.
    tabUi()->chkVivirozDetail->setChecked(false);
    // Closing the entry disables the boxes but leaves their ticks. They are dropped only when the
    // entry is opened for another child.
    EXPECT_FALSE(pass(17)->isEnabledTo(w));
    EXPECT_TRUE(pass(17)->isChecked());
    tabUi()->chkVivirozDetail->setChecked(true);
    EXPECT_TRUE(pass(17)->isChecked());
    EXPECT_TRUE(pass(26)->isChecked());
    EXPECT_TRUE(pass(17)->isEnabledTo(w));
    EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().prompts().join('\n').toStdString();
}

namespace {

// A click as the desktop delivers it, to the window under the mouse: an
// open list sees it first.
void clickOnScreen(QWidget* target)
{
    QWidget* window = target->window();
    // The event is sent to the native window at the target's centre, converted to window
    // coordinates. Passing the widget itself to mouseClick() would deliver the click straight to
    // it, past the open list.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, target->rect().center()));
    // Lets the closing of the list and the change of focus finish before the caller looks at them.
    QApplication::processEvents();
}

// The list a name box drops down closes on a click beside it, and the click
// lands where it was aimed: the focus goes to the box clicked, so the date
// typed next lands in the date box, and a click on a button presses it.
TEST_F(SealantTabTest, AClickBesideAnOpenNameListLandsWhereItWasAimed)
{
    LoginStatus = 3;
    sql(QStringLiteral("INSERT INTO DentistDetail (PermitNo, DentistName) VALUES ('1111', 'ทพ.สมชาย ใจดี'), "
                       "('2222', 'ทพญ.ดาวเรือง งาม')"));
    // The window opened by the set-up has not seen the two dentists just inserted, so it is opened
    // again. This comes before the first use of tabUi().
    delete w;
    openWindow();
    loadKnownChildWithTwoMarks();
    openEntry();
    QComboBox* names = tabUi()->cmbDentistName;
    ASSERT_GE(names->count(), 2);
    // An ASSERT inside a lambda leaves only the lambda, so each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    const auto openList = [&] {
        names->setFocus(Qt::MouseFocusReason);
        names->showPopup();
        QApplication::processEvents();
        ASSERT_TRUE(names->view()->isVisible());
    };

    ASSERT_NO_FATAL_FAILURE(openList());
    clickOnScreen(tabUi()->DTPickerTreatmentDate);
    EXPECT_FALSE(names->view()->isVisible());
    // Guards the isAncestorOf() call and keeps a lost focus from being taken for a wrong one.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The focus may rest on an editor inside the date box, so a descendant counts as well.
    EXPECT_TRUE(QApplication::focusWidget() == tabUi()->DTPickerTreatmentDate
                || tabUi()->DTPickerTreatmentDate->isAncestorOf(QApplication::focusWidget()))
        << focusName().toStdString();

    ASSERT_NO_FATAL_FAILURE(openList());
    clickOnScreen(tabUi()->txtClinicNo);
    EXPECT_EQ(focusName(), QStringLiteral("txtClinicNo"));

    // A click on the save button presses it: its checks answer.
    ASSERT_NO_FATAL_FAILURE(openList());
    // Emptied just before the click, so any message found afterwards must come from the save's own
    // checks.
    boxes().clear();
    clickOnScreen(tabUi()->cmdVivirozSave);
    EXPECT_FALSE(boxes().calls().isEmpty());

    // A click on the box itself only closes its list.
    ASSERT_NO_FATAL_FAILURE(openList());
    clickOnScreen(names);
    EXPECT_FALSE(names->view()->isVisible());
}

} // namespace

// The molar boxes are made after the form's own controls; the keys still
// follow the screen: from the service date through the molars the user
// can choose (a sealed molar by its re-seal button, both once the button
// showed its box again), frame by frame, to the save button, and back the
// same way. Enter goes where Tab goes, and neither ticks nor presses what
// it passes.
TEST_F(SealantTabTest, TabFromTheServiceDateVisitsTheMolarsBeforeTheSave)
{
    // One form state to walk through. The marks are the SET part of an UPDATE and come on top of
    // what the stored child already has: 16 sealed and 36 marked.
    struct Case {
        const char* child;
        QString grade;
        const char* marks;
        bool resealSixteen; // the re-seal button of 16 pressed before the walk
        QStringList stops;  // after the date, up to the save
    };
    // An unmarked molar is no stop: in the third case 26 is missing because only 17 was added. The
    // second molars follow all the first ones, as their frame comes later.
    const Case cases[] = {
        {"grade 1: 16 sealed, 26 and 36 marked", QStringLiteral("1"), "[26] = '1'", false,
         {QStringLiteral("cmdRepair_16"), QStringLiteral("chkToothPass_26"), QStringLiteral("chkToothPass_36")}},
        {"grade 1: 16 to be sealed again", QStringLiteral("1"), "[26] = '1'", true,
         {QStringLiteral("chkToothPass_16"), QStringLiteral("cmdRepair_16"), QStringLiteral("chkToothPass_26"),
          QStringLiteral("chkToothPass_36")}},
        {"grade 6: a second molar marked", QStringLiteral("6"), "[17] = '1'", false,
         {QStringLiteral("cmdRepair_16"), QStringLiteral("chkToothPass_36"), QStringLiteral("chkToothPass_17")}},
        {"grade 6: first and second molars marked", QStringLiteral("6"), "[26] = '1', [46] = '1', [27] = '1', [47] = '1'",
         false,
         {QStringLiteral("cmdRepair_16"), QStringLiteral("chkToothPass_26"), QStringLiteral("chkToothPass_36"),
          QStringLiteral("chkToothPass_46"), QStringLiteral("chkToothPass_27"), QStringLiteral("chkToothPass_47")}},
    };
    // Both keys are walked over the same expected stops, which is how the test shows that Enter
    // and Tab go the same way.
    const struct {
        const char* name;
        void (*press)();
    } keys[] = {{"Tab", &tab}, {"Enter", &enter}};
    // Inside this loop c is the case and hides the fixture's member of that name, so widgets are
    // reached through pass(), repair() and tabUi().
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        // Clears the rows of the previous case, so that the child is stored afresh with this
        // case's grade and marks.
        sql(QStringLiteral("DELETE FROM GeneralHistory"));
        sql(QStringLiteral("DELETE FROM ToothExamination"));
        sql(QStringLiteral("DELETE FROM VivirozHistory"));
        storeKnownChild(c.grade);
        sql(QStringLiteral("UPDATE GeneralHistory SET ") + QLatin1String(c.marks));
        findChild(kKnownChild);
        openEntry();
        // Has to follow the opening, because the box of 16 is brought out by the button of the
        // open entry.
        if (c.resealSixteen)
            QTest::mouseClick(repair(16), Qt::LeftButton);
        boxes().clear();
        const QStringList expected = QStringList(c.stops) << QStringLiteral("cmdVivirozSave");

        for (const auto& key : keys) {
            SCOPED_TRACE(key.name);
            focus(QStringLiteral("DTPickerTreatmentDate"));
            QStringList visited;
            for (int i = 0; i < expected.size(); ++i) {
                key.press();
                // The focus is noted after each press, so the starting date box is not in the list
                // and the save button is its last entry.
                visited << focusName();
            }
            EXPECT_EQ(visited, expected);
            for (int molar : {16, 26, 36, 46, 17, 27, 37, 47})
                EXPECT_FALSE(pass(molar)->isChecked()) << molar;
            // Had Enter pressed the re-seal button in passing, the box of 16 would have changed
            // between shown and hidden.
            EXPECT_EQ(pass(16)->isHidden(), !c.resealSixteen);
        }
        // Starts where the last forward walk ended, on the save button, so the focus is not set
        // again.
        QStringList back;
        for (int i = 0; i < expected.size(); ++i) {
            backtab();
            back << focusName();
        }
        // The + 1 skips the save button, where the way back begins. In the first case this gives
        // 36, 26, the re-seal button of 16, and then the date.
        QStringList reversed(expected.rbegin() + 1, expected.rend());
        reversed << QStringLiteral("DTPickerTreatmentDate");
        EXPECT_EQ(back, reversed);
        EXPECT_TRUE(boxes().calls().isEmpty()) << boxes().prompts().join('\n').toStdString();
        // Closes the entry, so that the tick in the next round's openEntry() is a real change and
        // runs the opening again.
        tabUi()->chkVivirozDetail->setChecked(false);
    }
}
