/*
 * Checks how elderly examinations are stored, corrected and looked up, by running
 * ElderlyExamRecords against a real control database. Rows go in either through save or through
 * plain SQL, which can set up states such as duplicate IDs and exported flags directly. Most
 * results are then read back with plain SQL over the same connection, so the stored columns are
 * tested apart from the class's own reading. The last test also depends on program-wide state, the
 * fixed clock and RecorderName, which must be set before the save that uses them.
 */
#include "ProgramFolderFixture.h"

#include "elderly/ElderlyExamRecords.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QSqlRecord>

namespace {

// A query without a result becomes an invalid QVariant, which toInt reads as 0 and toString as
// empty. Insert a row before expecting a 0 from a column, or the check passes on an empty table.
QVariant controlValue(const QString& query, const QVariantList& params = {})
{
    const auto v = Db::scalar(Db::connection(SystemControlConnection), query, params);
    return v ? *v : QVariant();
}

void controlSql(const QString& statement, const QVariantList& params = {})
{
    Db::exec(Db::connection(SystemControlConnection), statement, params);
}

// The trailing spaces in name and examiner matter: the correction test expects the name back with
// its space, so save must not trim it. Gender and the counts are not set here, which lets that
// test see what a correction does to columns the form left alone.
ElderlyExam someExam(const QString& pid)
{
    ElderlyExam exam;
    exam.pid = pid;
    exam.name = QStringLiteral("นายสมชาย ใจดี ");
    exam.age = QStringLiteral("72");
    exam.examiner = QStringLiteral("ทพ.ก ");
    exam.artNo = QStringLiteral("12345");
    exam.examDate = QDate(2011, 7, 14);
    return exam;
}

} // namespace

class ElderlyExamRecordsTest : public ProgramFolderFixture {};

TEST_F(ElderlyExamRecordsTest, TableKeepsTheExportFieldOrderAndMakesNewRowsLiveAndUnsent)
{
    QStringList columns;
    for (const QSqlRecord& row :
         Db::rows(Db::connection(SystemControlConnection), QStringLiteral("PRAGMA table_info(GeneralHistory)")))
        columns.append(row.value(QStringLiteral("name")).toString());
    EXPECT_EQ(columns,
              QStringList({"PID", "Name", "Gender", "Age", "UpperAnteriorTotal", "UpperAnteriorDecay",
                           "UpperAnteriorMobility", "LowerAnteriorTotal", "LowerAnteriorDecay", "LowerAnteriorMobility",
                           "UpperPosteriorTotal", "UpperPosteriorDecay", "UpperPosteriorMobility", "LowerPosteriorTotal",
                           "LowerPosteriorDecay", "LowerPosteriorMobility", "ServiceAccessibility", "DentureType",
                           "UpperTP", "LowerTP", "WorkingDuration", "Functionality", "Examiner", "CUP_Code", "ArtNo",
                           "ExamDate", "ExportFlag", "ExportDate", "FlagDelete", "DeletePerson", "DeleteDate",
                           "FlagEdit", "EditPerson", "EditDate", "YEARS", "OfficeEditDate",
                           "OfficeEditFields", "ImportVersion"}));

    // Only the ID is given, so the values read next come from the table's own defaults.
    controlSql(QStringLiteral("INSERT INTO GeneralHistory (PID) VALUES ('3100100555123')"));
    EXPECT_EQ(controlValue(QStringLiteral("SELECT ExportFlag FROM GeneralHistory")).toInt(), 0);
    EXPECT_EQ(controlValue(QStringLiteral("SELECT FlagDelete FROM GeneralHistory")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(controlValue(QStringLiteral("SELECT FlagEdit FROM GeneralHistory")).isNull());
    // Text compares without case, and the ID is indexed.
    EXPECT_EQ(controlValue(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory WHERE FlagDelete = '1'")).toInt(), 1);
    // Automatic indexes have a NULL sql in sqlite_master and drop out of the LIKE, so this counts
    // only an index declared explicitly on PID alone.
    EXPECT_EQ(controlValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                          "AND tbl_name = 'GeneralHistory' AND sql LIKE '%(PID)%'"))
                  .toInt(),
              1);
}

TEST_F(ElderlyExamRecordsTest, DigitCodesAscendAndReadBack)
{
    struct Case {
        std::array<bool, 4> ticked;
        const char* code;
    };
    const Case cases[] = {
        {{false, false, false, false}, ""}, {{true, false, true, false}, "02"}, {{false, true, false, true}, "13"},
        {{true, true, true, true}, "0123"}, {{false, false, false, true}, "3"},
    };
    // Each ticked box contributes its zero-based position: boxes 0 and 2 give "02". Every case
    // runs in both directions, so the two functions must stay inverses.
    for (const Case& c : cases) {
        EXPECT_EQ(ElderlyExamRecords::digitCode(c.ticked), QLatin1String(c.code));
        EXPECT_EQ(ElderlyExamRecords::ticksOf(QLatin1String(c.code)), c.ticked) << c.code;
    }
    // A stored code in another order still ticks its boxes.
    EXPECT_EQ(ElderlyExamRecords::ticksOf(QStringLiteral("31")), (std::array<bool, 4>{false, true, false, true}));
}

TEST_F(ElderlyExamRecordsTest, CorrectionRewritesTheFirstRowOfTheIdWhateverItsFlagsAndMakesItUnsentAgain)
{
    // This older row carries FlagDelete '0' and ExportFlag 2, while the duplicate below takes the
    // defaults '1' and 0. A lookup that preferred live or unsent rows would pick the duplicate and
    // fail here.
    controlSql(QStringLiteral("INSERT INTO GeneralHistory (PID, Name, Gender, UpperAnteriorTotal, Functionality, "
                              "CUP_Code, ExportFlag, FlagDelete, ExportDate) "
                              "VALUES ('3100100555123', 'เดิม', '1', 8, 0, '10702', 2, '0', '2011-06-01')"));
    controlSql(QStringLiteral("INSERT INTO GeneralHistory (PID, Name) VALUES ('3100100555123', 'ซ้ำ')"));

    ASSERT_TRUE(ElderlyExamRecords().find(QStringLiteral("3100100555123")).has_value());
    EXPECT_EQ(ElderlyExamRecords().find(QStringLiteral("3100100555123"))->name.toString(), QStringLiteral("เดิม"));
    EXPECT_FALSE(ElderlyExamRecords().find(QStringLiteral("3100100555124")).has_value());

    EXPECT_EQ(ElderlyExamRecords().save(someExam(QStringLiteral("3100100555123")), QStringLiteral("10701")),
              ElderlyExamRecords::Saved::Corrected);
    // Ordering by rowid puts the rows in insertion order, so index 0 is the older one.
    const auto rows = Db::rows(Db::connection(SystemControlConnection),
                               QStringLiteral("SELECT * FROM GeneralHistory ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 2);
    const QSqlRecord& first = rows.at(0);
    EXPECT_EQ(first.value("Name").toString(), QStringLiteral("นายสมชาย ใจดี "));
    // The exam passed to save sets neither gender nor counts, so the stored '1' and 8 must survive
    // the correction.
    EXPECT_EQ(first.value("Gender").toString(), QStringLiteral("1"));
    EXPECT_EQ(first.value("UpperAnteriorTotal").toInt(), 8);
    EXPECT_EQ(first.value("Functionality").toInt(), 0);
    EXPECT_EQ(first.value("CUP_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(first.value("ExportFlag").toInt(), 0); // the next F1 export sends the correction
    // A correction does not bring a deleted row back to life, and the earlier export date stays
    // although the row counts as unsent again.
    EXPECT_EQ(first.value("FlagDelete").toString(), QStringLiteral("0"));
    EXPECT_EQ(first.value("ExportDate").toString(), QStringLiteral("2011-06-01"));
    EXPECT_EQ(rows.at(1).value("Name").toString(), QStringLiteral("ซ้ำ"));
}

TEST_F(ElderlyExamRecordsTest, ANonNumberOrAMissingTableWritesNothingAndSaysSo)
{
    // A letter, a sign and a decimal point are each refused, while surrounding blanks are accepted
    // further down.
    for (const char* wrong : {"6a", "-1", "1.5"}) {
        ElderlyExam exam = someExam(QStringLiteral("3100100555123"));
        exam.counts[4] = QLatin1String(wrong);
        EXPECT_THROW(ElderlyExamRecords().save(exam, QStringLiteral("10701")), std::invalid_argument) << wrong;
    }
    // The exception must come before any write, so not even a partial row is left.
    EXPECT_EQ(controlValue(QStringLiteral("SELECT COUNT(*) FROM GeneralHistory")).toInt(), 0);
    EXPECT_TRUE(ElderlyExamRecords::isNumberOrBlank(QStringLiteral(" 7")));
    EXPECT_TRUE(ElderlyExamRecords::isNumberOrBlank(QStringLiteral("  ")));
    EXPECT_FALSE(ElderlyExamRecords::isNumberOrBlank(QStringLiteral("๗"))); // Thai digits are no number here

    // Nothing after this can use the table, so it has to come last. A missing table must raise an
    // error in find, not look like an unknown ID.
    controlSql(QStringLiteral("DROP TABLE GeneralHistory"));
    EXPECT_THROW(ElderlyExamRecords().find(QStringLiteral("3100100555123")), Db::Error);
    EXPECT_THROW(ElderlyExamRecords().save(someExam(QStringLiteral("3100100555123")), QStringLiteral("10701")),
                 Db::Error);
}

TEST_F(ElderlyExamRecordsTest, AnOfficeCorrectionKeepsTheExaminingUnitSignsItAndRecordsTheColumnsItChanged)
{
    setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    Clock::setFixed(QDateTime(QDate(2011, 8, 15), QTime(9, 0)));
    const QString pid = QStringLiteral("3100100555123");
    // The unit's examination as its F1 brought it, passed on to the nation.
    ASSERT_EQ(ElderlyExamRecords().save(someExam(pid), QStringLiteral("10701")), ElderlyExamRecords::Saved::Added);
    // Puts the row into a known exported state, so that any later change to the mark or the person
    // comes from the office's saves.
    controlSql(QStringLiteral("UPDATE GeneralHistory SET ExportFlag = 1, FlagEdit = '1', EditPerson = NULL"));

    struct Step {
        const char* what;
        QString age;
        QString examiner;
        const char* recorder; // nullptr: no login (the first session after the set-up)
        QString fields;       // "" while the row is not the office's
        QString mark;
        QString editPerson;
    };
    // The steps build on one another and their order matters. Step two moves the age from 72 to 73
    // and records "Age"; step three keeps 73 and changes only the examiner, yet expects
    // "Age,Examiner", because the list accumulates over saves.
    const Step steps[] = {
        {"nothing changed", QStringLiteral("72"), QStringLiteral("ทพ.ก "), "ผู้ใช้ สสจ.", "", "1", ""},
        {"the age, without a login", QStringLiteral("73"), QStringLiteral("ทพ.ก "), nullptr, "Age", "0", "ผู้รับผิดชอบ"},
        {"the examiner", QStringLiteral("73"), QStringLiteral("ทพ.ข"), "ผู้ใช้ สสจ.", "Age,Examiner", "0", "ผู้ใช้ สสจ."},
    };
    for (const Step& step : steps) {
        RecorderName = step.recorder ? QVariant(QString::fromUtf8(step.recorder)) : QVariant();
        ElderlyExam exam = someExam(pid);
        exam.age = step.age;
        exam.examiner = step.examiner;
        // Corrected means that a row with this ID was found, so it is returned even when no value
        // differs.
        EXPECT_EQ(ElderlyExamRecords().save(exam, QStringLiteral("8000X")), ElderlyExamRecords::Saved::Corrected);
        const auto row = Db::rows(Db::connection(SystemControlConnection), QStringLiteral("SELECT * FROM GeneralHistory"));
        ASSERT_EQ(row.size(), 1);
        const QSqlRecord& r = row.first();
        // The examining unit stays the unit's, never the office's code.
        EXPECT_EQ(r.value("CUP_Code").toString(), QStringLiteral("10701")) << step.what;
        EXPECT_EQ(r.value("OfficeEditFields").toString(), step.fields) << step.what;
        EXPECT_EQ(r.value("FlagEdit").toString(), step.mark) << step.what;
        EXPECT_EQ(r.value("EditPerson").toString(), step.editPerson) << step.what;
        // The office date is set exactly when the office has changed some column.
        EXPECT_EQ(r.value("OfficeEditDate").isNull(), step.fields.isEmpty()) << step.what;
    }
    // In SQLite, joining with NULL gives NULL, so this one comparison proves both dates are
    // present and come from the fixed clock.
    EXPECT_EQ(controlValue(QStringLiteral("SELECT EditDate || ' ' || OfficeEditDate FROM GeneralHistory")).toString(),
              QStringLiteral("2011-08-15 2011-08-15"));
}
