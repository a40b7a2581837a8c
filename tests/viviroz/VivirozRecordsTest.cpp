/*
 * Saves made-up dental examinations through VivirozRecords and checks the result by reading the
 * tables back with direct SQL. The fixture's entry() and stamp() supply one child's form and the
 * saving user's details, and the tests change single fields to reach the outcomes Added, Rewritten
 * and AlreadyExamined, or a thrown Db::Error. Where a test needs a state that saving does not
 * produce, such as a set export flag, a deleted row or a refusing trigger, it makes it with SQL.
 * The expected values depend on the exact blanks, masks and dates in entry(), so changing those
 * affects several tests.
 */
#include "ProgramFolderFixture.h"
#include "VivirozTestSupport.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "viviroz/ToothChart.h"
#include "viviroz/VivirozRecords.h"

#include <QSqlRecord>

namespace {

class VivirozRecordsTest : public ProgramFolderFixture {
protected:
    // This override hides the base SetUp, so it has to call it itself, before setUpInstallation().
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
    }

    // Form contents as typed, deliberately untidy: blanks around the name, after the school and
    // around the address, phone masks still in place, and numbers as text. The checks on the saved
    // row rely on this untidiness to show what saving cleans up.
    static ExaminationEntry entry(const QString& pid)
    {
        ExaminationEntry e;
        e.idMaskText = dashed(pid);
        e.age = QStringLiteral("7");
        e.female = true;
        e.name = QStringLiteral("  เด็กหญิงมาลี ดีใจ ");
        e.schoolClass = QStringLiteral("1");
        e.school = QStringLiteral("โรงเรียนวัดใหม่ ");
        e.examDate = QDate(2011, 7, 1);
        e.birthDate = QDate(2004, 2, 29);
        e.parentName = QStringLiteral("นางมา ดีใจ");
        e.parentPhoneMaskText = QStringLiteral("0-8123-4567");
        e.schoolPhoneMaskText = QStringLiteral(" -    -    ");
        e.address = QStringLiteral(" 12/3 ");
        e.moo = QStringLiteral("  ");
        e.examFname = QStringLiteral("สุดา");
        // Teeth whose number ends in 7 or 8 get "8" and the others "0", so 17 is stored as "8" and
        // 11 as "0". Tooth 18 is emptied afterwards, because the loop would otherwise fill it
        // again.
        for (int tooth : ToothChart::storedOrder())
            e.teeth[tooth] = tooth % 10 >= 7 ? QStringLiteral("8") : QStringLiteral("0");
        e.teeth[18] = QString();
        e.molarMarks[16] = true;
        e.molarMarks[46] = true;
        e.filling = QStringLiteral(" ");
        e.extraction = QStringLiteral("2");
        e.food = true;
        return e;
    }

    // The examination is dated 1 July and the stamp 15 July, so a test can tell which of the two
    // dates went into a column.
    VivirozRecords::Stamp stamp() const
    {
        return {QStringLiteral("nurse1"), QStringLiteral("10701"), QStringLiteral("2554"), QDate(2011, 7, 15)};
    }

    // For queries that must give exactly one row. A wrong count fails the test but does not stop
    // it, and with no rows the caller gets an empty record, so the later checks fail instead of
    // reading past the end.
    QSqlRecord row(const QString& sql, const QVariantList& params = {}) const
    {
        const auto rows = Db::rows(mainDb(), sql, params);
        EXPECT_EQ(rows.size(), 1) << sql.toStdString();
        return rows.isEmpty() ? QSqlRecord() : rows.first();
    }

    // The weighted digit sum is 148, the remainder by 11 is 5 and the check digit 11 - 5 = 6,
    // which gives 1101700123456, or 1-1017-00123-45-6 in the masked box.
    const QString pid = validPid(QStringLiteral("110170012345"));
};

} // namespace

TEST_F(VivirozRecordsTest, NewChildAddsBothRowsAndTheSchool)
{
    VivirozRecords records;
    EXPECT_EQ(records.saveNewExamination(entry(pid), stamp()), VivirozRecords::SaveOutcome::Added);

    const QSqlRecord gh = row(QStringLiteral("SELECT * FROM GeneralHistory"));
    EXPECT_EQ(gh.value("PID").toString(), pid);
    EXPECT_EQ(gh.value("PatientName").toString(), QStringLiteral("เด็กหญิงมาลี ดีใจ"));
    EXPECT_EQ(gh.value("PatientAge").toInt(), 7);
    EXPECT_EQ(gh.value("PatientGender").toString(), QStringLiteral("F"));
    EXPECT_EQ(gh.value("School").toString(), QStringLiteral("โรงเรียนวัดใหม่"));
    EXPECT_EQ(gh.value("SchoolClass").toString(), QStringLiteral("1"));
    EXPECT_EQ(gh.value("ExamDate").toString(), QStringLiteral("2011-07-01"));
    // On a first save this takes the examination date, while RecordDate below takes the stamp's
    // date.
    EXPECT_EQ(gh.value("Modify_Date").toString(), QStringLiteral("2011-07-01"));
    EXPECT_EQ(gh.value("BirthDate").toString(), QStringLiteral("2004-02-29"));
    EXPECT_EQ(gh.value("RecordDate").toString(), QStringLiteral("2011-07-15"));
    // The mask's dashes are gone: "0-8123-4567" becomes "081234567". The school phone, a mask with
    // no digits, ends up as empty text.
    EXPECT_EQ(gh.value("PatientPhone").toString(), QStringLiteral("081234567"));
    EXPECT_EQ(gh.value("S_Tel").toString(), QString());
    // Without the blanks around it, as a D1 file carries it.
    EXPECT_EQ(gh.value("P_Address").toString(), QStringLiteral("12/3"));
    // toString() gives an empty string for NULL as well, so the NULL check is needed to show that
    // a blank field is stored as empty text.
    EXPECT_FALSE(gh.value("P_Moo").isNull());
    EXPECT_EQ(gh.value("P_Moo").toString(), QString());
    EXPECT_EQ(gh.value("Exam_Fname").toString(), QStringLiteral("สุดา"));
    // A blank count is stored as 0, a typed "2" as the number 2.
    EXPECT_EQ(gh.value("Filling").toInt(), 0);
    EXPECT_EQ(gh.value("Extraction").toInt(), 2);
    EXPECT_EQ(gh.value("Scaling").toInt(), 0);
    for (int molar : {16, 46})
        EXPECT_EQ(gh.value(QString::number(molar)).toString(), QStringLiteral("1")) << molar;
    // Unmarked molars hold an explicit "0", not an empty value.
    for (int molar : {26, 36, 17, 27, 37, 47})
        EXPECT_EQ(gh.value(QString::number(molar)).toString(), QStringLiteral("0")) << molar;
    EXPECT_EQ(gh.value("UserName").toString(), QStringLiteral("nurse1"));
    EXPECT_EQ(gh.value("Cup_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(gh.value("years").toString(), QStringLiteral("2554"));
    EXPECT_EQ(gh.value("ExportFlag").toInt(), 0);
    EXPECT_EQ(gh.value("FlagDelete").toString(), QStringLiteral("1"));

    const QSqlRecord te = row(QStringLiteral("SELECT * FROM ToothExamination"));
    EXPECT_EQ(te.value("PID").toString(), pid);
    EXPECT_EQ(te.value("SchoolClass").toString(), QStringLiteral("1"));
    EXPECT_EQ(te.value("18").toString(), QString());
    EXPECT_EQ(te.value("17").toString(), QStringLiteral("8"));
    EXPECT_EQ(te.value("11").toString(), QStringLiteral("0"));
    EXPECT_EQ(te.value("Food").toInt(), 1);
    EXPECT_EQ(te.value("CleanTooth").toInt(), 0);
    EXPECT_EQ(te.value("TopicalFluoride").toInt(), 0);
    // OHI stays NULL when the form leaves it alone, unlike CleanTooth and TopicalFluoride, which
    // become 0.
    EXPECT_TRUE(te.value("OHI").isNull());
    EXPECT_EQ(te.value("years").toString(), QStringLiteral("2554"));
    EXPECT_EQ(te.value("ExportFlag").toInt(), 0);

    // The school list keeps the trailing blank as typed, although the School column of
    // GeneralHistory has it trimmed.
    EXPECT_EQ(records.schoolList(), QStringList{QStringLiteral("โรงเรียนวัดใหม่ ")});
}

TEST_F(VivirozRecordsTest, KnownChildOfAnotherGradeIsRewrittenAndExaminedAgain)
{
    VivirozRecords records;
    ASSERT_EQ(records.saveNewExamination(entry(pid), stamp()), VivirozRecords::SaveOutcome::Added);
    // Starts from a nonzero flag, so that the 0 expected below can only come from the second save.
    sql(QStringLiteral("UPDATE GeneralHistory SET ExportFlag = 2"));

    // The new grade is what makes this a fresh examination. The name and the molar marks are
    // changed too, to prove that the rewrite leaves those columns alone.
    ExaminationEntry again = entry(pid);
    again.schoolClass = QStringLiteral("3");
    again.name = QStringLiteral("ชื่ออื่น");
    again.age = QStringLiteral("9");
    again.scaling = true;
    again.molarMarks.clear();
    again.examDate = QDate(2013, 6, 20);
    auto later = stamp();
    later.userName = QStringLiteral("nurse2");
    later.projectYear = QStringLiteral("2556");
    EXPECT_EQ(records.saveNewExamination(again, later), VivirozRecords::SaveOutcome::Rewritten);

    const QSqlRecord gh = row(QStringLiteral("SELECT * FROM GeneralHistory"));
    EXPECT_EQ(gh.value("SchoolClass").toString(), QStringLiteral("3"));
    EXPECT_EQ(gh.value("ExamDate").toString(), QStringLiteral("2013-06-20"));
    EXPECT_EQ(gh.value("ExportFlag").toInt(), 0);
    EXPECT_EQ(gh.value("UserName").toString(), QStringLiteral("nurse2"));
    EXPECT_EQ(gh.value("PatientAge").toInt(), 9);
    EXPECT_EQ(gh.value("Scaling").toInt(), 1);
    EXPECT_EQ(gh.value("years").toString(), QStringLiteral("2556"));
    // What the re-examination does not change stays as first saved.
    EXPECT_EQ(gh.value("PatientName").toString(), QStringLiteral("เด็กหญิงมาลี ดีใจ"));
    // Still marked although the second form had no molar marks at all.
    EXPECT_EQ(gh.value("16").toString(), QStringLiteral("1"));
    EXPECT_EQ(gh.value("Modify_Date").toString(), QStringLiteral("2011-07-01"));

    // The inner query sorts by rowid so that the grades join in the order they were saved. "1,3"
    // shows that the first examination was kept and a second one added.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(SchoolClass, ',') FROM "
                                   "(SELECT SchoolClass FROM ToothExamination ORDER BY rowid)"))
                  .toString(),
              QStringLiteral("1,3"));
}

TEST_F(VivirozRecordsTest, SecondExaminationOfTheSameGradeWritesNothing)
{
    VivirozRecords records;
    ASSERT_EQ(records.saveNewExamination(entry(pid), stamp()), VivirozRecords::SaveOutcome::Added);
    // A save that touched the history row would put this back to 0, as the rewrite for another
    // grade does.
    sql(QStringLiteral("UPDATE GeneralHistory SET ExportFlag = 1"));
    ExaminationEntry again = entry(pid);
    // A different tooth value and a different school make any unwanted write visible in the counts
    // and values below.
    again.teeth[11] = QStringLiteral("4");
    again.school = QStringLiteral("โรงเรียนอื่น");
    EXPECT_EQ(records.saveNewExamination(again, stamp()), VivirozRecords::SaveOutcome::AlreadyExamined);
    EXPECT_EQ(value(QStringLiteral("SELECT ExportFlag FROM GeneralHistory")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT [11] FROM ToothExamination")).toString(), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ToothExamination")).toInt(), 1);
    EXPECT_EQ(records.schoolList().size(), 1);
}

TEST_F(VivirozRecordsTest, FailedWriteStoresNothing)
{
    // Makes the database refuse the examination row. The history and school tables must then be
    // empty too, so the three writes succeed or fail together.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ToothExamination BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    VivirozRecords records;
    EXPECT_THROW(records.saveNewExamination(entry(pid), stamp()), Db::Error);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SchoolDetail")).toInt(), 0);
}

TEST_F(VivirozRecordsTest, TypedTextIsBoundNotPasted)
{
    VivirozRecords records;
    ExaminationEntry e = entry(pid);
    // Pasted into the SQL, the quote would end the string and the rest would run as commands.
    // Bound as a parameter, it comes back unchanged from schoolList().
    e.school = QStringLiteral("โรงเรียน O'Neil'); DROP TABLE GeneralHistory; --");
    e.name = QStringLiteral("A'B");
    ASSERT_EQ(records.saveNewExamination(e, stamp()), VivirozRecords::SaveOutcome::Added);
    EXPECT_EQ(records.schoolList(), QStringList{e.school});
    EXPECT_EQ(value(QStringLiteral("SELECT PatientName FROM GeneralHistory")).toString(), QStringLiteral("A'B"));

    // Saving a school again keeps it once.
    ExaminationEntry other = entry(validPid(QStringLiteral("110170012346")));
    // Another child is used, as the same child in the same grade would end in AlreadyExamined.
    other.school = e.school;
    ASSERT_EQ(records.saveNewExamination(other, stamp()), VivirozRecords::SaveOutcome::Added);
    EXPECT_EQ(records.schoolList().size(), 1);
    // Pasted in, this text would turn the condition true and find a row; bound, it is just an ID
    // that nobody has.
    EXPECT_FALSE(records.liveGeneralHistory(QStringLiteral("' OR '1'='1")).has_value());
}

TEST_F(VivirozRecordsTest, LookUpsSeeLiveRowsOnly)
{
    VivirozRecords records;
    ASSERT_EQ(records.saveNewExamination(entry(pid), stamp()), VivirozRecords::SaveOutcome::Added);
    // The row for tooth 26 counts as a sealing even with a NULL value. Tooth 16 is marked on the
    // examination form but has no row here, so it does not count.
    sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, ToothNumber, VivirozHistory) VALUES (?, '26', NULL)"), {pid});
    EXPECT_TRUE(records.molarHasSealing(pid, 26));
    EXPECT_FALSE(records.molarHasSealing(pid, 16));
    EXPECT_TRUE(records.liveToothExamination(pid, QStringLiteral("1")).has_value());
    EXPECT_FALSE(records.liveToothExamination(pid, QStringLiteral("3")).has_value());

    // Live rows carry '1', as saving writes it, so '0' hides the child from liveGeneralHistory()
    // while anyGeneralHistory() still finds the row.
    sql(QStringLiteral("UPDATE GeneralHistory SET FlagDelete = '0'"));
    EXPECT_FALSE(records.liveGeneralHistory(pid).has_value());
    EXPECT_TRUE(records.anyGeneralHistory(pid));
}
