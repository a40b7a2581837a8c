// The kept lists of the sealant window: schools, clinics and dentists.
#include "FrmVivirozFixture.h"

#include "TypeText.h"
#include "SealantControls.h"
#include "viviroz/VivirozLists.h"

#include <memory>

namespace {

// Exercises the kept lists at two levels. The first tests call VivirozLists directly and read the
// tables back with SQL. The later ones go through the open window, where typing, Enter and leaving
// a box drive the same lists by way of the combo boxes and the code and licence boxes. The window
// fixture stores its clinics and dentists before it opens the window, and the tests then compare
// box rows, codes and focus with that stored set.
class VivirozListsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
    }
};

TEST_F(VivirozListsTest, EntriesAreKeptOncePerKeyAsTypedApostrophesIncluded)
{
    VivirozLists lists;
    lists.saveClinic(QStringLiteral("C2"), QStringLiteral("คลินิกโอ'เค"));
    lists.saveClinic(QStringLiteral("C1"), QStringLiteral("คลินิกบ้านฟัน"));
    lists.saveClinic(QStringLiteral("C3"), QStringLiteral("คลินิกบ้านฟัน"));
    // The same code again takes the new name.
    lists.saveClinic(QStringLiteral("C2"), QStringLiteral("คลินิก'โอเค'"));
    lists.saveDentist(QStringLiteral("200"), QStringLiteral("ทพ.โอ'ไบรอัน"));
    lists.saveDentist(QStringLiteral("100"), QStringLiteral("ทพญ.ดาว"));
    // Saving a known licence number with a null name keeps the entry and blanks its name; it does
    // not remove the dentist.
    lists.saveDentist(QStringLiteral("200"), QString());
    // The trailing space is deliberate: the name must come back with it, and the second identical
    // save must add no row.
    lists.saveSchool(QStringLiteral("โรงเรียนเซนต์'ยอแซฟ "));
    lists.saveSchool(QStringLiteral("โรงเรียนเซนต์'ยอแซฟ "));

    const auto clinics = lists.clinics();
    ASSERT_EQ(clinics.size(), 3);
    // Rows come back by name, not in the order saved: the apostrophe in C2's new name sorts before
    // the Thai letter that follows in the other two. C1 and C3 share a name and both stay, because
    // the code is the key.
    EXPECT_EQ(clinics[0].name, QStringLiteral("คลินิก'โอเค'"));
    EXPECT_EQ(clinics[1].code, QStringLiteral("C1"));
    EXPECT_EQ(clinics[2].code, QStringLiteral("C3"));
    const auto dentists = lists.dentists();
    ASSERT_EQ(dentists.size(), 2);
    // Dentists are ordered by licence number. 200 was saved first and now has an empty name, so
    // both saving order and name order would have put it ahead of 100.
    EXPECT_EQ(dentists[0].permitNo, QStringLiteral("100"));
    EXPECT_EQ(dentists[1].name, QString());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SchoolDetail")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT School FROM SchoolDetail")).toString(), QStringLiteral("โรงเรียนเซนต์'ยอแซฟ "));

    // Look-ups trim what was typed.
    EXPECT_EQ(lists.clinicNameByCode(QStringLiteral(" C1 ")), QStringLiteral("คลินิกบ้านฟัน"));
    EXPECT_FALSE(lists.clinicNameByCode(QStringLiteral("C9")));
    EXPECT_EQ(lists.dentistNameByPermit(QStringLiteral("100 ")), QStringLiteral("ทพญ.ดาว"));
    // A lone apostrophe would end a quoted SQL literal early. Here it must count as plain text
    // that matches no entry, without an error.
    EXPECT_FALSE(lists.dentistNameByPermit(QStringLiteral("'")));
}

TEST_F(VivirozListsTest, TextsLongerThanTheirColumnsAreRefusedNotCut)
{
    // The limit is inclusive: 50 characters give no problem and 51 do. The last argument is the
    // field's label, which opens the message.
    EXPECT_FALSE(VivirozLists::tooLong(QString(50, QLatin1Char('a')), VivirozLists::kDentistWidth, QStringLiteral("x")));
    const auto problem = VivirozLists::tooLong(QString(51, QLatin1Char('a')), VivirozLists::kDentistWidth,
                                               QStringLiteral("ชื่อทันตแพทย์"));
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, QStringLiteral("ชื่อทันตแพทย์ยาวเกิน 50 ตัวอักษร กรุณาแก้ไขให้สั้นลงก่อนบันทึกข้อมูล     "));
}

TEST_F(VivirozListsTest, FailingInsertKeepsTheEarlierEntry)
{
    VivirozLists lists;
    lists.saveClinic(QStringLiteral("C1"), QStringLiteral("เดิม"));
    // The trigger makes SQLite abort inserts into this table, so the save fails at its insert. Had
    // the old row been removed first and that removal not rolled back, C1 would be gone
    // afterwards.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ClinicDetail BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_THROW(lists.saveClinic(QStringLiteral("C1"), QStringLiteral("ใหม่")), Db::Error);
    EXPECT_EQ(value(QStringLiteral("SELECT ClinicName FROM ClinicDetail")).toString(), QStringLiteral("เดิม"));
}

class ListsWindowTest : public FrmVivirozTest {
protected:
    void SetUp() override
    {
        // The base is named explicitly, so a SetUp in FrmVivirozTest is bypassed and the window
        // opens further down, after the lists are stored.
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("10701"), QStringLiteral("8000"));
        RecorderName = QStringLiteral("nurse1");
        // A fixed day keeps the tests independent of the real date; it also agrees with the child
        // entered later, born 1 January 2004 and aged 7.
        Clock::setFixed(QDateTime(QDate(2011, 7, 15), QTime(9, 30)));
        VivirozLists lists;
        lists.saveClinic(QStringLiteral("C1"), QStringLiteral("คลินิกบ้านฟัน"));
        lists.saveClinic(QStringLiteral("C2"), QStringLiteral("คลินิกโอ'เค"));
        // Same name as C1 on purpose, so that the tests can tell which code a shared name brings.
        lists.saveClinic(QStringLiteral("C3"), QStringLiteral("คลินิกบ้านฟัน"));
        lists.saveDentist(QStringLiteral("1234"), QStringLiteral("ทพญ.ดาว"));
        lists.saveDentist(QStringLiteral("0999"), QStringLiteral("ทพ.โอ'ไบรอัน"));
        openWindow();
        tab = std::make_unique<SealantControls>(w);
        ui = tab.get();
        // The entry's inputs as an opened entry shows them.
        w->selectTab(2);
        // Qt gives no focus to a hidden widget, so the focus checks need the frame and the save
        // button shown.
        ui->fraDentistDetail->show();
        ui->cmdVivirozSave->show();
    }

    // Owns the controls object; the raw pointer beside it borrows from it and is valid for as long
    // as this one is.
    std::unique_ptr<SealantControls> tab;
    SealantControls* ui = nullptr;
};

TEST_F(ListsWindowTest, ClinicBoxCompletesAndBringsTheCode)
{
    EXPECT_EQ(ui->cmbClinicName->count(), 3);
    EXPECT_EQ(ui->cmbClinicName->itemText(2), QStringLiteral("คลินิกโอ'เค"));
    // The codes run parallel to the box's rows: row 2 is the clinic with the apostrophe and code 2
    // is C2. The position is what tells C1 from C3, since their names are equal.
    EXPECT_EQ(w->state().ClinicCodes, (QStringList{QStringLiteral("C1"), QStringLiteral("C3"), QStringLiteral("C2")}));
    EXPECT_EQ(ui->cmbDentistName->itemText(0), QStringLiteral("ทพ.โอ'ไบรอัน"));

    // A code that belongs to no clinic, so finding C2 afterwards proves that the completion wrote
    // it.
    ui->txtClinicNo->setText(QStringLiteral("X"));
    ui->cmbClinicName->setFocus(Qt::MouseFocusReason);
    typeText(ui->cmbClinicName, QStringLiteral("คลินิกโอ"));
    EXPECT_EQ(ui->cmbClinicName->currentText(), QStringLiteral("คลินิกโอ'เค"));
    EXPECT_EQ(ui->txtClinicNo->text(), QStringLiteral("C2"));

    // Two clinics of one name: the completion's search order decides.
    ui->cmbClinicName->setEditText(QString());
    typeText(ui->cmbClinicName, QStringLiteral("คลินิกบ"));
    // Both C1 and C3 match the typed start; the later of the two rows wins, not the first.
    EXPECT_EQ(ui->txtClinicNo->text(), QStringLiteral("C3"));

    // After Backspace the code stays, also when the box is left.
    ui->txtClinicNo->setText(QStringLiteral("C9"));
    QTest::keyClick(ui->cmbClinicName, Qt::Key_Backspace);
    QTest::keyClick(ui->cmbClinicName, Qt::Key_Backspace);
    EXPECT_EQ(ui->txtClinicNo->text(), QStringLiteral("C9"));
    ui->txtPermitNo->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(ui->txtClinicNo->text(), QStringLiteral("C9"));

    // Enter moves on to the service date.
    ui->cmbClinicName->setFocus(Qt::MouseFocusReason);
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("DTPickerTreatmentDate"));
}

TEST_F(ListsWindowTest, ClinicByCodeAndDentistByLicence)
{
    ui->txtClinicNo->setFocus(Qt::MouseFocusReason);
    ui->txtClinicNo->setText(QStringLiteral(" C2 "));
    enter();
    EXPECT_EQ(ui->cmbClinicName->currentText(), QStringLiteral("คลินิกโอ'เค"));
    // Enter in the code box looks the clinic up but keeps the focus there, unlike Enter in the
    // licence box below.
    EXPECT_EQ(focusName(), QStringLiteral("txtClinicNo"));
    EXPECT_TRUE(boxes().calls().isEmpty());

    ui->txtClinicNo->setText(QStringLiteral("ZZ"));
    enter();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(boxes().last(), QStringLiteral("ไม่พบรายชื่อคลินิกตามหมายเลขที่ท่านกรอกข้างต้น           "));
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("ค้นหา"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    // A code that is not found brings a message and leaves the earlier clinic name standing.
    EXPECT_EQ(ui->cmbClinicName->currentText(), QStringLiteral("คลินิกโอ'เค"));

    // Enter in the licence box moves to the dentist, who is looked up.
    ui->txtPermitNo->setFocus(Qt::MouseFocusReason);
    ui->txtPermitNo->setText(QStringLiteral("1234 "));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("cmbDentistName"));
    EXPECT_EQ(ui->cmbDentistName->currentText(), QStringLiteral("ทพญ.ดาว"));
    // The name's Enter moves on to the clinic, the date's to the save button.
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("cmbClinicName"));
    ui->DTPickerTreatmentDate->setFocus(Qt::MouseFocusReason);
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("cmdVivirozSave"));
    // Choosing a dentist leaves the number alone.
    ui->cmbDentistName->setCurrentIndex(0);
    EXPECT_EQ(ui->txtPermitNo->text(), QStringLiteral("1234 "));
    // An unknown number empties the name.
    ui->txtPermitNo->setFocus(Qt::MouseFocusReason);
    ui->txtPermitNo->setText(QStringLiteral("5555"));
    // Leaving the box triggers the look-up here, without Enter. The count of one message below is
    // still the clinic's, so an unknown licence is handled silently.
    ui->txtClinicNo->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(ui->cmbDentistName->currentText(), QString());
    EXPECT_EQ(boxes().calls().size(), 1);
}

TEST_F(ListsWindowTest, SchoolNamesWithApostrophesAreKeptAndLongOnesRefused)
{
    auto* school = c<ComboTypeAhead>(QStringLiteral("cmbSchool"));
    // Looks up the new child and fills in the form around the given school name, so that the
    // name's length is what decides the save. Tooth boxes that already hold text are left as they
    // are.
    auto fillChild = [&](const QString& name) {
        findChild(kNewChild);
        c<QLineEdit>(QStringLiteral("txtAge"))->setText(QStringLiteral("7"));
        c<QRadioButton>(QStringLiteral("optGender_0"))->setChecked(true);
        c<QLineEdit>(QStringLiteral("txtName"))->setText(QStringLiteral("เด็กชายเอ"));
        c<BuddhistDateEdit>(QStringLiteral("DTPickerBirthDate"))->setDate(QDate(2004, 1, 1));
        school->setEditText(name);
        for (int tooth : ToothChart::requiredOrder())
            if (box(tooth)->text().isEmpty())
                box(tooth)->setText(QStringLiteral("0"));
    };
    // 256 Thai letters, one more than the 255 named in the message.
    fillChild(QString(256, QChar(0x0E01)));
    boxes().clear();
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("ชื่อโรงเรียนยาวเกิน 255 ตัวอักษร กรุณาแก้ไขให้สั้นลงก่อนบันทึกข้อมูล     ")});
    // The refusal comes before anything is stored: no general history row may be left behind by
    // the failed save.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory")).toInt(), 0);

    // The school name alone is replaced; the second save relies on the other fields still holding
    // what was entered before the refusal.
    school->setEditText(QStringLiteral("โรงเรียนเซนต์'ยอแซฟ"));
    boxes().clear();
    QTest::mouseClick(c(QStringLiteral("cmdSave")), Qt::LeftButton);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("บันทึกข้อมูลการตรวจฟันเรียบร้อยแล้ว      ")});
    EXPECT_EQ(value(QStringLiteral("SELECT School FROM SchoolDetail")).toString(), QStringLiteral("โรงเรียนเซนต์'ยอแซฟ"));
    // The saved school is offered in the box at once, without reopening the window, and the
    // completion below depends on that.
    EXPECT_EQ(school->itemText(0), QStringLiteral("โรงเรียนเซนต์'ยอแซฟ"));

    // Completion; after Backspace leaving the box keeps the text as made.
    school->setFocus(Qt::MouseFocusReason);
    typeText(school, QStringLiteral("โรงเรียนเซ"));
    EXPECT_EQ(school->currentText(), QStringLiteral("โรงเรียนเซนต์'ยอแซฟ"));
    // One Backspace takes off the whole completed tail and leaves the typed start, which must not
    // be completed again when the focus moves away.
    QTest::keyClick(school, Qt::Key_Backspace);
    EXPECT_EQ(school->currentText(), QStringLiteral("โรงเรียนเซ"));
    c(QStringLiteral("MaskEdBoxTel"))->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(school->currentText(), QStringLiteral("โรงเรียนเซ"));
}

} // namespace
