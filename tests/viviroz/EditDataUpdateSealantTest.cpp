// The provincial correction window's sealant panel: opening it, claiming
// molars, the total and the save of the claim.
#include "EditDataUpdateFixture.h"

#include "viviroz/SealantRecords.h"

using namespace Keyboard;
using namespace EditDataUpdateFixtures;

namespace {

// The trailing blanks are part of the text, since prompts are compared whole.
const QString kSaved = QStringLiteral("บันทึกผลการเคลือบหลุมร่องฟันเรียบร้อยแล้ว    ");
const QString kNoMolar = QStringLiteral("กรุณาเลือกซี่ฟันที่ทำการเคลือบหลุมร่องฟัน         ");

class EditDataUpdateSealantTest : public EditDataUpdateTest {
protected:
    void SetUp() override
    {
        EditDataUpdateTest::SetUp();
        // 2554 is 2011 in the Buddhist era (2011 + 543), in line with the fixed clock. A saved
        // sealing is expected to carry it in its years column.
        ProjectYear = QStringLiteral("2554");
    }
    // Fills the sealant ID box and calls its key handler directly, so neither the focus nor the
    // tab page in front matters. An empty pid leaves the box cleared, which is the case of a
    // missing ID.
    void open(const QString& pid)
    {
        auto* id = c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"));
        id->clearDigits();
        if (!pid.isEmpty())
            id->setMaskText(pid);
        w->MaskEdBoxVivirozPID_KeyPress();
    }
    QCheckBox* detail() const { return c<QCheckBox>(QStringLiteral("chkVivirozDetail")); }
    QString total() const { return text("txtTotalPay"); }
    // Gives a claim all its fields but the molars. The treatment date differs from the clock's 15
    // July, so a mix-up of VivirozDate and RecordDate would show.
    void fillClaim()
    {
        // The blanks around the number are deliberate: the save test expects them to be stored as
        // typed.
        c<QLineEdit>(QStringLiteral("txtPermitNo"))->setText(QStringLiteral(" 777 "));
        c<QLineEdit>(QStringLiteral("txtDentistName"))->setText(QStringLiteral("ทพ.ใจดี"));
        c<QComboBox>(QStringLiteral("cmbClinicName"))->setEditText(QStringLiteral("คลินิกฟันดี"));
        c<QLineEdit>(QStringLiteral("txtClinicNo"))->setText(QStringLiteral("12345678901"));
        c<QDateEdit>(QStringLiteral("DTPickerTreatmentDate"))->setDate(QDate(2011, 7, 1));
    }
    // click() does nothing on a disabled button. Answers to the questions a save asks have to be
    // queued before this call.
    void save() { c<QPushButton>(QStringLiteral("cmdVivirozSave"))->click(); }
    // Writes each row as tooth:VivirozHistory:FlagDelete in order of insertion, with a null flag
    // as an empty string. Right after storePupil the result is "26:2:1 36:1:0", so one comparison
    // catches added, changed and removed rows.
    QString sealings() const
    {
        QStringList out;
        for (const QSqlRecord& r :
             Db::rows(mainDb(), QStringLiteral("SELECT ToothNumber, VivirozHistory, ifnull(FlagDelete, '') FROM VivirozHistory "
                                               "ORDER BY rowid")))
            out << r.value(0).toString() + QLatin1Char(':') + r.value(1).toString() + QLatin1Char(':') + r.value(2).toString();
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(EditDataUpdateSealantTest, OpeningPaths)
{
    open(QString());
    EXPECT_EQ(boxes().last(), QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อน กรอกข้อมูลการเคลือบหลุมร่องฟัน      "));
    // A refused tick is undone.
    EXPECT_FALSE(detail()->isChecked());
    EXPECT_FALSE(shown(QStringLiteral("fraToothDetail")));

    // Not on file: the box unticked, yet the claim fields take the first
    // live sealing and the installation's unit.
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, ArtID, DentistName) VALUES (?, '16', '555', 'ทพ.ก')"),
        {kNew});
    boxes().clear();
    // kNew has a sealing row but no GeneralHistory row, and it is the latter that decides whether
    // a pupil is on file.
    open(kNew);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("ไม่พบข้อมูลหมายเลขบัตรประชาชนที่ท่านต้องการในฐานข้อมูล        ")});
    EXPECT_FALSE(detail()->isChecked());
    EXPECT_FALSE(shown(QStringLiteral("fraDentistDetail")));
    EXPECT_EQ(text("txtPermitNo"), QStringLiteral("555"));
    EXPECT_EQ(text("txtDentistName"), QStringLiteral("ทพ.ก"));
    // The unit code given to setUpInstallation in the base fixture.
    EXPECT_EQ(text("txtClinicNo"), QStringLiteral("8000X"));
    EXPECT_FALSE(c<QComboBox>(QStringLiteral("cmbClinicName"))->currentText().isEmpty());

    storePupil(kKnown);
    boxes().clear();
    open(kKnown);
    EXPECT_TRUE(boxes().calls().isEmpty());
    EXPECT_EQ(w->currentPid(), kKnown);
    for (const char* name : {"fraDentistDetail", "fraToothDetail", "cmdVivirozSave", "lblbl_0", "lblbl_1", "txtTotalPay"})
        EXPECT_TRUE(shown(QLatin1String(name))) << name;
    // The ordinary save is locked while the sealant panel is open, and comes back once a claim has
    // been saved.
    EXPECT_FALSE(c(QStringLiteral("cmdSave"))->isEnabled());
    for (int molar : {16, 26, 36, 46})
        EXPECT_FALSE(w->chkTooth.at(molar)->isEnabled()) << molar;
    // 26 has the live sealing stored by storePupil, hence its repair button.
    EXPECT_FALSE(w->cmdRepair.at(26)->isHidden());

    // Enter again with the box ticked opens the panel anew.
    open(kKnown);
    EXPECT_TRUE(detail()->isChecked());
    EXPECT_TRUE(shown(QStringLiteral("fraToothDetail")));
}

TEST_F(EditDataUpdateSealantTest, TotalsInWholeBaht)
{
    storePupil(kOther);
    // All four molars are marked '1' and the stored sealings removed, so none is held back by its
    // mark or by an earlier claim. No WHERE is needed with a single pupil stored.
    sql(QStringLiteral("UPDATE GeneralHistory SET [16] = '1', [26] = '1', [36] = '1', [46] = '1'"));
    sql(QStringLiteral("DELETE FROM VivirozHistory"));
    open(kOther);
    // Each molar adds 127, so the totals after the four ticks are 127, 254, 381 and 508.
    QStringList seen;
    for (int molar : {16, 26, 36, 46}) {
        w->chkToothPass.at(molar)->setChecked(true);
        seen << total();
        EXPECT_FALSE(w->toothCheck.at(molar)->isHidden());
    }
    EXPECT_EQ(seen, (QStringList{"127", "254", "381", "508"}));
    // Unticking takes the amount off again: 508 - 127 = 381.
    w->chkToothPass.at(26)->setChecked(false);
    EXPECT_EQ(total(), QStringLiteral("381"));
    for (int molar : {16, 36, 46})
        w->chkToothPass.at(molar)->setChecked(false);
    // With the last three gone, 381 - 3 x 127 leaves a written "0"; an empty total is what
    // ClearTreatment leaves.
    EXPECT_EQ(total(), QStringLiteral("0"));
    EXPECT_TRUE(boxes().calls().isEmpty());
}

TEST_F(EditDataUpdateSealantTest, RepairsUnmarkedMolarsAndClearing)
{
    storePupil(kKnown);
    open(kKnown);
    // 26 carries a claim: its tick shows the check and leaves the total.
    w->chkToothPass.at(26)->setChecked(true);
    EXPECT_EQ(total(), QStringLiteral("0"));
    EXPECT_FALSE(w->toothCheck.at(26)->isHidden());
    // 16 is not marked for sealing.
    w->chkToothPass.at(16)->setChecked(true);
    EXPECT_EQ(boxes().last(), QStringLiteral("ฟันซี่ #16 ไม่มีประวัติการตรวจ ไม่สามารถเบิกได้ "));
    EXPECT_FALSE(w->chkToothPass.at(16)->isChecked());
    EXPECT_EQ(total(), QStringLiteral("0"));

    // The repair button toggles the pass box; a tick stays while hidden.
    QPushButton* repair = w->cmdRepair.at(26);
    // The starting state is read and not assumed; one click must flip it and a second restore it.
    const bool before = w->chkToothPass.at(26)->isHidden();
    repair->click();
    EXPECT_NE(w->chkToothPass.at(26)->isHidden(), before);
    repair->click();
    EXPECT_EQ(w->chkToothPass.at(26)->isHidden(), before);
    EXPECT_TRUE(w->chkToothPass.at(26)->isChecked());

    // A new sealing gives back the molars that carry no claim.
    c<QCheckBox>(QStringLiteral("chkNewViviroz"))->click();
    EXPECT_FALSE(w->chkTooth.at(26)->isEnabled());
    for (int molar : {16, 36, 46})
        EXPECT_TRUE(w->chkTooth.at(molar)->isEnabled()) << molar;

    w->ClearTreatment();
    // Cleared means empty, not "0".
    EXPECT_TRUE(total().isEmpty());
    EXPECT_FALSE(detail()->isChecked());
    EXPECT_FALSE(shown(QStringLiteral("fraToothDetail")));
    EXPECT_TRUE(w->cmdRepair.at(26)->isHidden());
    for (const char* name : {"txtPermitNo", "txtDentistName", "txtClinicNo"})
        EXPECT_TRUE(text(name).isEmpty()) << name;
}

TEST_F(EditDataUpdateSealantTest, FirstSealingsAndReSealings)
{
    storePupil(kKnown);
    // 46 only withdrawn, 36 not live: both are sealed for the first time.
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, VivirozHistory) VALUES (?, '46', '3')"), {kKnown});
    // 46 is left out because its mark is NULL, and in SQLite joining a NULL with || makes the
    // whole result NULL. The three others give "012".
    const QString generalBefore = value(QStringLiteral("SELECT [16]||[26]||[36] FROM GeneralHistory")).toString();
    open(kKnown);
    fillClaim();
    // Ticked out of order on purpose: the new rows are still expected with 36 ahead of 46.
    for (int molar : {46, 36, 26})
        w->chkToothPass.at(molar)->setChecked(true);
    // Anything said while ticking is dropped, so the prompts compared below are those of the save.
    boxes().clear();
    // Answer 6 to the confirmation lets the save go ahead; the refusal test queues 7 to stop it.
    boxes().queue(6);
    save();
    ASSERT_EQ(boxes().prompts(), (QStringList{SealantRecords::confirmation(), kSaved}));
    // The first three rows are the ones from before, unchanged. 36 and 46 each gain a new live row
    // with state 1, while 26, already at state 2, gains none although it was ticked.
    EXPECT_EQ(sealings(), QStringLiteral("26:2:1 36:1:0 46:3:1 36:1:1 46:1:1"));
    // The highest rowid is the row added last, that of 46.
    const auto rows = Db::rows(mainDb(), QStringLiteral("SELECT * FROM VivirozHistory ORDER BY rowid DESC LIMIT 1"));
    const QSqlRecord& added = rows.first();
    EXPECT_EQ(added.value(QStringLiteral("PatientPID")).toString(), kKnown);
    // The one licence box fills both ArtID and PermitNo, blanks included.
    EXPECT_EQ(added.value(QStringLiteral("ArtID")).toString(), QStringLiteral(" 777 "));
    EXPECT_EQ(added.value(QStringLiteral("PermitNo")).toString(), QStringLiteral(" 777 "));
    EXPECT_EQ(added.value(QStringLiteral("ClinicCode")).toString(), QStringLiteral("12345678901"));
    EXPECT_EQ(added.value(QStringLiteral("ClinicName")).toString(), QStringLiteral("คลินิกฟันดี"));
    EXPECT_EQ(added.value(QStringLiteral("DentistName")).toString(), QStringLiteral("ทพ.ใจดี"));
    EXPECT_EQ(added.value(QStringLiteral("VivirozDate")).toString(), QStringLiteral("2011-07-01"));
    // The day of entry comes from the fixed clock, the treatment date above from the picker.
    EXPECT_EQ(added.value(QStringLiteral("RecordDate")).toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(added.value(QStringLiteral("UserName")).toString(), QStringLiteral("office1"));
    EXPECT_EQ(added.value(QStringLiteral("Cup_Code")).toString(), QStringLiteral("8000X"));
    EXPECT_EQ(added.value(QStringLiteral("years")).toString(), QStringLiteral("2554"));
    // No marks, no lists.
    EXPECT_EQ(value(QStringLiteral("SELECT [16]||[26]||[36] FROM GeneralHistory")).toString(), generalBefore);
    // A clinic or dentist typed into a claim is not added to the lists offered for choice.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM ClinicDetail WHERE ClinicName = 'คลินิกฟันดี'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM DentistDetail")).toInt(), 0);
    // The window starts afresh.
    EXPECT_TRUE(w->currentPid().isEmpty());
    EXPECT_FALSE(detail()->isChecked());
    EXPECT_TRUE(c(QStringLiteral("cmdSave"))->isEnabled());
    EXPECT_TRUE(shown(QStringLiteral("cmdSave")));
}

TEST_F(EditDataUpdateSealantTest, RefusalsInOrderWriteNothing)
{
    storePupil(kKnown);
    // Marks 46 so that it can be ticked once the fields are in order.
    sql(QStringLiteral("UPDATE GeneralHistory SET [46] = '1'"));
    open(kKnown);
    const QString before = sealings();
    // All the fields are spoiled at once. Each step then mends one, and the next complaint to
    // appear shows the order in which the save checks them.
    c<QLineEdit>(QStringLiteral("txtPermitNo"))->clear();
    c<QComboBox>(QStringLiteral("cmbClinicName"))->setEditText(QString());
    c<QLineEdit>(QStringLiteral("txtClinicNo"))->setText(QStringLiteral(" "));
    c<QDateEdit>(QStringLiteral("DTPickerTreatmentDate"))->setDate(QDate(2005, 5, 31));
    // mend runs before the save, and next is the single prompt expected from that save.
    struct Step {
        std::function<void()> mend;
        QString next;
    };
    // The first step mends nothing and so meets the first check. Two blanks pass as a clinic name,
    // while a lone blank does not pass as a clinic number. The date limit is tested on both sides:
    // 31 May 2005 is refused and 1 June 2005, the day named in the message as 2548, is accepted.
    const QList<Step> steps = {
        {[] {}, QStringLiteral("กรุณากรอกหมายเลขใบประกอบโรคศิลป์ทันตแพทย์ที่ทำการเคลือบหลุมร่องฟันให้ครบถ้วน     ")},
        {[&] { c<QLineEdit>(QStringLiteral("txtPermitNo"))->setText(QStringLiteral("777")); },
         QStringLiteral("กรุณาเลือกชื่อคลินิกที่ให้บริการเคลือบหลุมร่องฟัน      ")},
        {[&] { c<QComboBox>(QStringLiteral("cmbClinicName"))->setEditText(QStringLiteral("  ")); },
         QStringLiteral("กรุณากรอกหมายเลขใบอนุญาตเปิดสถานพยาบาลให้ครบถ้วน     ")},
        {[&] { c<QLineEdit>(QStringLiteral("txtClinicNo"))->setText(QStringLiteral("1")); },
         QStringLiteral("ให้บริการก่อนวันที่ 1 มิถุนายน 2548 ไม่สามารถเบิกได้     ")},
        // A repair button shown does not let an empty claim through.
        {[&] { c<QDateEdit>(QStringLiteral("DTPickerTreatmentDate"))->setDate(QDate(2005, 6, 1)); }, kNoMolar},
    };
    ASSERT_FALSE(w->cmdRepair.at(26)->isHidden());
    for (const Step& step : steps) {
        step.mend();
        boxes().clear();
        save();
        EXPECT_EQ(boxes().prompts(), QStringList{step.next});
    }
    w->chkToothPass.at(46)->setChecked(true);
    boxes().clear();
    // Answer 7 declines: the question is the only prompt and the fields keep their contents.
    boxes().queue(7);
    save();
    EXPECT_EQ(boxes().prompts(), QStringList{SealantRecords::confirmation()});
    EXPECT_EQ(text("txtPermitNo"), QStringLiteral("777"));

    // Another pupil's ID in the sealant box is refused after the question.
    auto* id = c<MaskEdBox>(QStringLiteral("MaskEdBoxVivirozPID"));
    // The panel was opened for kKnown. The cases run from an empty ID over a short one and a wrong
    // check digit to a valid ID that belongs to someone else.
    const QList<std::pair<QString, QString>> ids = {
        {QString(), QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบถ้วน     ")},
        {kKnown.left(5), QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก     ")},
        {wrongCheckDigit(kKnown), QStringLiteral("หมายเลขบัตรประชาชนไม่พบในฐานทะเบียนราฎษร์     ")},
        {kOther, SealantRecords::otherChildMessage()},
    };
    for (const auto& [typed, message] : ids) {
        id->clearDigits();
        id->setMaskText(typed);
        boxes().clear();
        // These checks come after the confirmation, so each round needs its own 6, and the refusal
        // is the last message rather than the only one.
        boxes().queue(6);
        save();
        EXPECT_EQ(boxes().last(), message) << typed.toStdString();
    }
    // Covers every save tried above: no row was written, and the tick on 46 outlived the refusals.
    EXPECT_EQ(sealings(), before);
    EXPECT_TRUE(w->chkToothPass.at(46)->isChecked());
}

TEST_F(EditDataUpdateSealantTest, AFailedSaveStoresNothing)
{
    storePupil(kKnown);
    sql(QStringLiteral("UPDATE GeneralHistory SET [46] = '1'"));
    // The trigger aborts each insert into VivirozHistory from here on, so it has to come after
    // storePupil, which inserts there itself.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VivirozHistory BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    open(kKnown);
    fillClaim();
    const QString before = sealings();
    w->chkToothPass.at(26)->setChecked(true);
    w->chkToothPass.at(46)->setChecked(true);
    boxes().clear();
    boxes().queue(6);
    save();
    // Two calls: the question, then the report of the failure.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("บันทึกผลการเคลือบหลุมร่องฟันไม่สำเร็จ")));
    // The whole table is compared, so a change made to an older row before the refused insert
    // would show as well.
    EXPECT_EQ(sealings(), before);
    // The panel stays open with the typed fields, so the claim can be tried again without entering
    // it anew.
    EXPECT_TRUE(detail()->isChecked());
    EXPECT_EQ(text("txtDentistName"), QStringLiteral("ทพ.ใจดี"));
}

TEST_F(EditDataUpdateSealantTest, LicenceLookUpAndEnterMoves)
{
    // Two rows share licence 777. The first has FlagDelete '0' and state 3, yet its name is the
    // one expected below: the look-up takes the earliest row whatever its flags.
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ArtID, DentistName, FlagDelete, VivirozHistory) "
                       "VALUES ('1', '777', 'ทพ.แรก', '0', '3')"));
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ArtID, DentistName) VALUES ('2', '777', 'ทพ.สอง')"));
    storePupil(kKnown);
    open(kKnown);
    // A name already typed is there to show that the look-up replaces it.
    c<QLineEdit>(QStringLiteral("txtDentistName"))->setText(QStringLiteral("typed"));
    focus(QStringLiteral("txtPermitNo"));
    // The look-up finds '777' in spite of the blanks, although a save stores them as typed.
    c<QLineEdit>(QStringLiteral("txtPermitNo"))->setText(QStringLiteral(" 777 "));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtDentistName"));
    EXPECT_EQ(text("txtDentistName"), QStringLiteral("ทพ.แรก"));
    // From here Enter goes to the clinic number before the clinic name, and ends at the date.
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("txtClinicNo"));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("cmbClinicName"));
    enter();
    EXPECT_EQ(focusName(), QStringLiteral("DTPickerTreatmentDate"));

    focus(QStringLiteral("txtPermitNo"));
    // The apostrophe would end a string literal if it were pasted into the SQL text. It has to be
    // matched as plain data; no row fits, and the dentist's name from the earlier look-up is
    // cleared.
    c<QLineEdit>(QStringLiteral("txtPermitNo"))->setText(QStringLiteral("O'1"));
    enter();
    EXPECT_TRUE(text("txtDentistName").isEmpty());
}

} // namespace
