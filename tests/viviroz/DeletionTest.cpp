// Deleting a loaded child from the four school-programme tables.
#include "FrmVivirozFixture.h"

namespace {

const QString kOther = validPid(QStringLiteral("350010077777"));

// Each test presses cmdDelete, scripts the answer to its question, and counts what is left in the
// four tables, for the loaded child and for one who must not be touched.
class DeletionTest : public FrmVivirozTest {
protected:
    // The known child in all four tables, with a withdrawn row beside each
    // live one, and another child who must stay.
    void storeRows()
    {
        storeKnownChild();
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, FlagDelete) VALUES (?, '0')"), {kKnownChild});
        sql(QStringLiteral("INSERT INTO ToothExamination (PID, SchoolClass, FlagDelete) VALUES (?, '3', '0')"), {kKnownChild});
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, FlagDelete) VALUES (?, '26', '0')"),
            {kKnownChild});
        sql(QStringLiteral("INSERT INTO Filling_History (PID, SchoolClass) VALUES (?, '1')"), {kKnownChild});
        // Each text names a table with its ID column, because VivirozHistory calls it PatientPID.
        // The other child gets one row in each, the 4 that rowsOf(kOther) expects.
        for (const char* table : {"GeneralHistory (PID)", "ToothExamination (PID)", "VivirozHistory (PatientPID)",
                                  "Filling_History (PID)"})
            sql(QStringLiteral("INSERT INTO ") + QLatin1String(table) + QStringLiteral(" VALUES (?)"), {kOther});
    }
    // Adds up live and withdrawn rows of the four tables, so 0 means that nothing of the child is
    // left. The ID is bound once for each of the four placeholders.
    int rowsOf(const QString& pid) const
    {
        return value(QStringLiteral("SELECT (SELECT COUNT(*) FROM GeneralHistory WHERE PID = ?) + "
                                    "(SELECT COUNT(*) FROM ToothExamination WHERE PID = ?) + "
                                    "(SELECT COUNT(*) FROM VivirozHistory WHERE PatientPID = ?) + "
                                    "(SELECT COUNT(*) FROM Filling_History WHERE PID = ?)"),
                     {pid, pid, pid, pid})
            .toInt();
    }
    void remove() { QTest::mouseClick(c(QStringLiteral("cmdDelete")), Qt::LeftButton); }
    // The question in full, line breaks and blanks included, as whole prompts are compared. The ID
    // appears in it twice, written with its dashes.
    static QString question(const QString& shown)
    {
        return QStringLiteral("ท่านต้องการลบข้อมูลนักเรียนหมายเลขบัตรประชาชน = ") + shown + QStringLiteral(" ใช่หรือไม่ \r\n"
               "              กด Yes หากต้องการลบ    \r\n"
               "              กด No หากไม่ต้องการลบ \r\n\r\n"
               " หมายเหตุ: โปรดตรวจสอบให้แน่ใจว่าต้องการลบข้อมูลหมายเลขบัตรประชาชน ") + shown + QStringLiteral("\r\n"
               "                  ระบบจะทำการลบทั้งข้อมูลประวัติทั่วไป ข้อมูลการตรวจฟันและข้อมูลการเคลือบหลุมร่องฟัน \r\n"
               "                  โดยที่ไม่สามารถกู้คืนได้  ");
    }
    // The notice shown for one table after the deletion; the label is UTF-8 text naming the kind
    // of data.
    static QString done(const char* label, const QString& shown)
    {
        return QStringLiteral("ลบข้อมูล '") + QString::fromUtf8(label) + QStringLiteral("' ของนักเรียนหมายเลขบัตรประชาชน ") + shown
            + QStringLiteral(" เรียบร้อยแล้ว ");
    }
};

TEST_F(DeletionTest, YesRemovesEveryRowOfTheChildAndClosesTheWindow)
{
    storeRows();
    findChild(kKnownChild);
    boxes().clear();
    // One Yes is enough: the question takes it, and the four notices after it find the queue empty
    // and get their default answer.
    boxes().queue(Msg::Yes);
    remove();
    const QString shown = dashed(kKnownChild);
    EXPECT_EQ(boxes().prompts(), (QStringList{question(shown), done("ประวัติทั่วไป", shown), done("การตรวจฟัน", shown),
                                              done("การเคลือบหลุมร่องฟัน", shown), done("การให้บริการ", shown)}));
    // No is the default: only a Yes chosen on purpose deletes.
    EXPECT_EQ(boxes().calls().first().flags, Msg::YesNo | Msg::Critical | Msg::DefaultButton2);
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    // The withdrawn rows stored beside the live ones are gone too.
    EXPECT_EQ(rowsOf(kKnownChild), 0);
    EXPECT_EQ(rowsOf(kOther), 4);
    EXPECT_TRUE(w->isHidden());
}

// Four ways to end without a deletion: no child loaded, the answer No, a changed ID, and a
// database that refuses.
TEST_F(DeletionTest, NoAndRefusalsDeleteNothing)
{
    // No child loaded.
    remove();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนก่อน           ")});
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(focusName(), QStringLiteral("MaskEdBoxID"));

    storeRows();
    findChild(kKnownChild);
    const int before = rowsOf(kKnownChild);

    // One Enter answers No.
    boxes().clear();
    // Nothing is queued, so the question gets its default answer, which DefaultButton2 makes No.
    remove();
    EXPECT_EQ(boxes().calls().size(), 1);
    EXPECT_EQ(rowsOf(kKnownChild), before);
    EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(text("txtName"), QStringLiteral("เด็กหญิงสมศรี มีสุข"));

    // The box shows another ID than the child whose rows would go.
    c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->setMaskText(kOther);
    w->selectTab(1);
    boxes().clear();
    remove();
    // One box only: the changed ID is refused before the question is asked.
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ขออภัยในความไม่สะดวก!!")));
    EXPECT_EQ(c<MaskEdBox>(QStringLiteral("MaskEdBoxID"))->maskText(), dashed(kKnownChild));
    EXPECT_EQ(c<QTabWidget>(QStringLiteral("SSTabViviroz"))->currentIndex(), 0);
    EXPECT_EQ(rowsOf(kKnownChild), before);
    EXPECT_EQ(rowsOf(kOther), 4);

    // A failing delete leaves every table whole and the window open.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Filling_History BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // The trigger guards Filling_History alone. Rows of the other three tables could be deleted,
    // so the unchanged count below shows that all four deletions stand or fall together.
    boxes().clear();
    boxes().queue(Msg::Yes);
    remove();
    // The question and the failure, with nothing between them: no table is reported as deleted
    // before all are.
    ASSERT_EQ(boxes().calls().size(), 2);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ลบข้อมูลไม่สำเร็จ")));
    EXPECT_EQ(rowsOf(kKnownChild), before);
    EXPECT_FALSE(w->isHidden());
}

// The child changes in the database between the look-up and the deletion. What goes is decided by
// the rows found when the button is pressed, and only those tables get a notice.
TEST_F(DeletionTest, WithoutALiveGeneralHistoryTheQuestionIsStillAsked)
{
    storeRows();
    findChild(kKnownChild);
    sql(QStringLiteral("UPDATE GeneralHistory SET FlagDelete = '0' WHERE PID = ?"), {kKnownChild});
    // With the services removed and the general history withdrawn, two tables still have a live
    // row, hence two notices after the question instead of four.
    sql(QStringLiteral("DELETE FROM Filling_History WHERE PID = ?"), {kKnownChild});
    boxes().clear();
    boxes().queue(Msg::Yes);
    remove();
    const QString shown = dashed(kKnownChild);
    EXPECT_EQ(boxes().prompts(), (QStringList{question(shown), done("การตรวจฟัน", shown), done("การเคลือบหลุมร่องฟัน", shown)}));
    // Withdrawn general history is not what the look-up found: it stays.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory WHERE PID = ?"), {kKnownChild}).toInt(), 2);
    // 0 although one of the two rows was withdrawn already: beside a live row the withdrawn one
    // goes as well.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ToothExamination WHERE PID = ?"), {kKnownChild}).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM VivirozHistory WHERE PatientPID = ?"), {kKnownChild}).toInt(), 0);
    // The window closes after a deletion of only some of the tables too.
    EXPECT_TRUE(w->isHidden());
}

} // namespace
