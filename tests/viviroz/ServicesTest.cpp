/*
 * Checks, against a database, how ServiceRecords reads a pupil's planned dental services and marks
 * them as given. A test typically puts plan rows into Filling_History with row(), calls shown(),
 * save() or completeCase(), and reads the table back, often through marks(), where a row's place
 * by ID is its place in the string. The rows have to go in before the call, and their order
 * matters, because the first row for a tooth or service decides. Triggers that abort an update
 * show that a failed write leaves nothing half done.
 */
#include "ProgramFolderFixture.h"
#include "VivirozTestSupport.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "viviroz/ServiceRecords.h"

#include <QSqlRecord>

namespace {

using Service = ServiceRecords::Service;

// SetUp gives this pupil a GeneralHistory row and kOther none, so a save can succeed for this one,
// while rows of kOther show whether a call reaches past its own pupil.
const QString kPupil = validPid(QStringLiteral("110170012345"));
const QString kOther = validPid(QStringLiteral("310010055512"));

class ServiceRecordsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
        // Services are recorded only for a pupil on record.
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID) VALUES (?)"), {kPupil});
    }

    // Adds a plan row of the pupil with the columns given ("col = 'v', ...").
    void row(const QString& assignments, const QString& pid = kPupil) const
    {
        // Rows start out as already exported, with flag 1 and a fixed date, so a test can tell
        // whether a later write touched the export state.
        sql(QStringLiteral("INSERT INTO Filling_History (PID, ExportFlag, ExportDate) VALUES (?, 1, '2011-06-01')"), {pid});
        // The assignments become part of the SQL text, so pass literals with their own quotes.
        // last_insert_rowid() picks the row inserted just above, so no other insert may come
        // between the two statements.
        sql(QStringLiteral("UPDATE Filling_History SET ") + assignments + QStringLiteral(" WHERE ID = last_insert_rowid()"));
    }
    // Gives the column's value for the rows in ID order, joined without a separator, with '-' for
    // NULL. group_concat skips NULL, so without coalesce the later rows would move up and
    // positions would no longer match rows. With one-character values "--1-" means that the third
    // of four rows is marked.
    QString marks(const QString& column) const
    {
        return value(QStringLiteral("SELECT group_concat(coalesce(") + column
                     + QStringLiteral(", '-'), '') FROM (SELECT * FROM Filling_History ORDER BY ID)"))
            .toString();
    }
    static ServiceRecords::PulpRowStamp stamp()
    {
        // These come back in the pulp text test as Cup_Code, SchoolClass, Operate_Date and Years,
        // in this order. 2554 is the Buddhist year of 2011 (2011 + 543).
        return {QStringLiteral("10701"), QStringLiteral("6"), QDate(2011, 7, 15), QStringLiteral("2554")};
    }
};

TEST_F(ServiceRecordsTest, ShownTakesTheFirstRowOfEachToothAndService)
{
    // Filling_History names both the table and the column that marks a filling as given; the
    // assignment here sets the column.
    row(QStringLiteral("ToothNumber_Filling = '16', Filling_History = '1'"));
    row(QStringLiteral("ToothNumber_Filling = '16'"));                                // a later row does not decide
    row(QStringLiteral("ToothNumber_Extraction = '46', Extraction_History = '0'"));    // anything but "1" is due
    row(QStringLiteral("ToothNumber_Extraction = '16', Extraction_History = '1'"));
    row(QStringLiteral("ToothNumber_PulpTreatment = '55'"));
    row(QStringLiteral("Scaling = '1', Scaling_History = '1'"));
    // Blank text is passed over, so the next row supplies the pulp text, with its outer blanks
    // kept, and 'later' comes too late to count.
    row(QStringLiteral("Pulp_Treatment = '   '"));
    row(QStringLiteral("Pulp_Treatment = ' 55 pulpotomy '"));
    row(QStringLiteral("Pulp_Treatment = 'later'"));
    row(QStringLiteral("TopicalFluoride = '1', TopicalFluoride_History = '1'"));
    row(QStringLiteral("Food = '1'"));
    row(QStringLiteral("ToothNumber_Filling = '26', OHI = '1', CleanTooth = '1'"), kOther);

    const ServiceRecords records;
    EXPECT_TRUE(records.hasPlan(kPupil));
    EXPECT_FALSE(records.hasPlan(validPid(QStringLiteral("100000000001"))));
    const auto shown = records.shown(kPupil);
    EXPECT_EQ(shown.fillings, (std::map<int, bool>{{16, true}}));
    EXPECT_EQ(shown.extractions, (std::map<int, bool>{{16, true}, {46, false}}));
    EXPECT_EQ(shown.pulps, (std::map<int, bool>{{55, false}}));
    EXPECT_EQ(shown.scaling, std::optional<bool>(true));
    EXPECT_EQ(shown.pulpText, std::optional<QString>(QStringLiteral(" 55 pulpotomy ")));
    // The set holds what is planned, whether given or not: TopicalFluoride has its history mark
    // and Food has none, yet both are in it.
    EXPECT_EQ(shown.services, (std::set<Service>{Service::TopicalFluoride, Service::Food}));

    const auto other = records.shown(kOther);
    // This asks whether the optional holds a value, not whether the value is false: with no
    // scaling row there is nothing to show, which differs from a scaling that is still due.
    EXPECT_FALSE(other.scaling);
    EXPECT_FALSE(other.pulpText);
    EXPECT_EQ(other.services, (std::set<Service>{Service::OHI, Service::CleanTooth}));
}

TEST_F(ServiceRecordsTest, SaveMarksTheFirstMatchingRowOfEachGivenItem)
{
    row(QStringLiteral("ToothNumber_Filling = '55'"));                       // 1
    row(QStringLiteral("ToothNumber_Filling = '55', Years = '2552'"));       // 2: a second row stays
    row(QStringLiteral("ToothNumber_Extraction = '46'"));                    // 3
    row(QStringLiteral("ToothNumber_PulpTreatment = '85'"));                 // 4
    row(QStringLiteral("Scaling = '1'"));                                    // 5
    row(QStringLiteral("OHI = '1'"));                                        // 6
    row(QStringLiteral("Food = '1'"));                                       // 7
    row(QStringLiteral("ToothNumber_Filling = '55'"), kOther);               // 8
    ServiceRecords::Given given;
    given.fillings = {55, 16}; // 16 has no plan row: nothing happens
    given.extractions = {46};
    given.pulps = {85};
    given.scaling = true;
    // OHI is planned and given, CleanTooth is given without a plan row, and Food is planned but
    // left out, so OHI alone ends up with a mark.
    given.services = {Service::OHI, Service::CleanTooth};
    EXPECT_EQ(ServiceRecords().save(kPupil, given, stamp()), ServiceRecords::SaveOutcome::Saved);
    // Row 1 takes the mark for tooth 55; row 2 has the same tooth but comes later, and row 8
    // belongs to kOther.
    EXPECT_EQ(marks(QStringLiteral("Filling_History")), QStringLiteral("1-------"));
    EXPECT_EQ(marks(QStringLiteral("Extraction_History")), QStringLiteral("--1-----"));
    EXPECT_EQ(marks(QStringLiteral("Pulp_History")), QStringLiteral("---1----"));
    EXPECT_EQ(marks(QStringLiteral("Scaling_History")), QStringLiteral("----1---"));
    EXPECT_EQ(marks(QStringLiteral("OHI_History")), QStringLiteral("-----1--"));
    EXPECT_EQ(marks(QStringLiteral("Food_History")), QStringLiteral("--------"));
    EXPECT_EQ(marks(QStringLiteral("CleanTooth_History")), QStringLiteral("--------"));
    // Sent rows keep their export state; no row is added without pulp text.
    EXPECT_EQ(marks(QStringLiteral("ExportFlag")), QStringLiteral("11111111"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Filling_History WHERE ExportDate = '2011-06-01'")).toInt(), 8);
}

TEST_F(ServiceRecordsTest, PulpTextReplacesTheFirstTextOrAddsOneRow)
{
    ServiceRecords::Given given;
    // Text of blanks counts as no text, so no row is added for it.
    given.pulpText = QStringLiteral("   ");
    ServiceRecords().save(kPupil, given, stamp());
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Filling_History")).toInt(), 0);

    given.pulpText = QStringLiteral(" 55 ");
    ServiceRecords().save(kPupil, given, stamp());
    const auto added = Db::rows(mainDb(), QStringLiteral("SELECT * FROM Filling_History"));
    // The test has to stop here on a wrong count, since first() must not be called on an empty
    // list.
    ASSERT_EQ(added.size(), 1);
    const QSqlRecord r = added.first();
    EXPECT_EQ(r.value("PID").toString(), kPupil);
    EXPECT_EQ(r.value("Cup_Code").toString(), QStringLiteral("10701"));
    EXPECT_EQ(r.value("SchoolClass").toString(), QStringLiteral("6"));
    EXPECT_EQ(r.value("Operate_Date").toString(), QStringLiteral("2011-07-15"));
    EXPECT_EQ(r.value("Years").toString(), QStringLiteral("2554"));
    EXPECT_EQ(r.value("Pulp_Treatment").toString(), QStringLiteral(" 55 "));
    // A new row starts as not exported, unlike the rows that row() makes with flag 1.
    EXPECT_EQ(r.value("ExportFlag").toInt(), 0);
    EXPECT_TRUE(r.value("ToothNumber_PulpTreatment").isNull());

    given.pulpText = QStringLiteral("55, 65");
    ServiceRecords().save(kPupil, given, stamp());
    // The table holds one row, so the string is that row's text. Had the new text gone into a
    // second row, the old " 55 " would still stand in front.
    EXPECT_EQ(marks(QStringLiteral("Pulp_Treatment")), QStringLiteral("55, 65"));
}

TEST_F(ServiceRecordsTest, SaveRefusesAnIdThatNamesNoPupil)
{
    ServiceRecords::Given given;
    given.pulpText = QStringLiteral("55");
    // In turn: a null string, 13 blanks, an ID whose last place is blank, and one of full length
    // that contains letters.
    for (const QString& id : {QString(), QString(13, QLatin1Char(' ')), kPupil.left(12) + QLatin1Char(' '),
                              QStringLiteral("1234567890abc")})
        EXPECT_EQ(ServiceRecords().save(id, given, stamp()), ServiceRecords::SaveOutcome::NoPupil) << id.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Filling_History")).toInt(), 0);

    // A pupil's ID whose general history is withdrawn: plan rows left from
    // before are not marked, and no pulp row is added.
    sql(QStringLiteral("UPDATE GeneralHistory SET FlagDelete = '0'"));
    row(QStringLiteral("ToothNumber_Filling = '16'"));
    given.fillings = {16};
    EXPECT_EQ(ServiceRecords().save(kPupil, given, stamp()), ServiceRecords::SaveOutcome::NoGeneralHistory);
    // The one row is the plan row added above. The pulp text "55" is still in given, so a save
    // that went through would have made it two.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Filling_History")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Filling_History WHERE Filling_History = '1'")).toInt(), 0);
}

TEST_F(ServiceRecordsTest, AFailingSaveMarksNothing)
{
    row(QStringLiteral("ToothNumber_Filling = '16'"));
    row(QStringLiteral("Scaling = '1'"));
    // The trigger fires just for updates that set Scaling_History, so the filling's own mark is
    // not blocked. That it is missing afterwards shows that both marks stand or fall together.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Scaling_History ON Filling_History "
                       "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    ServiceRecords::Given given;
    given.fillings = {16};
    given.scaling = true;
    EXPECT_THROW(ServiceRecords().save(kPupil, given, stamp()), Db::Error);
    EXPECT_EQ(marks(QStringLiteral("Filling_History")), QStringLiteral("--"));
}

TEST_F(ServiceRecordsTest, CompletionStampsEveryRowOfThePupilOrNone)
{
    row(QStringLiteral("ToothNumber_Filling = '16', Years = '2552', Cup_Code = '10801'"));
    row(QStringLiteral("Scaling = '1', CompleteCase = '1', CompleteDate = '2010-01-01'"));
    row(QStringLiteral("ToothNumber_Filling = '16'"), kOther);
    // The result is the number of rows stamped. The second row was already complete, and its date
    // of 2010 is replaced as well.
    EXPECT_EQ(ServiceRecords().completeCase(kPupil, QDate(2011, 8, 1)), 2);
    EXPECT_EQ(marks(QStringLiteral("CompleteCase")), QStringLiteral("11-"));
    EXPECT_EQ(marks(QStringLiteral("CompleteDate")), QStringLiteral("2011-08-012011-08-01-"));
    EXPECT_EQ(marks(QStringLiteral("ExportFlag")), QStringLiteral("111"));

    EXPECT_EQ(ServiceRecords().completeCase(QString(), QDate(2011, 8, 2)), 0);

    // Row 2 is the pupil's second row, so row 1 could be stamped before the abort. The dates of
    // the first completion must still stand in both.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Filling_History WHEN OLD.ID = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    EXPECT_THROW(ServiceRecords().completeCase(kPupil, QDate(2011, 9, 1)), Db::Error);
    EXPECT_EQ(marks(QStringLiteral("CompleteDate")), QStringLiteral("2011-08-012011-08-01-"));
}

TEST_F(ServiceRecordsTest, OneSealedMolarOfTheGradeIsEnough)
{
    struct Case {
        const char* molars; // [16] [26] [36] [46] [17] [27] [37] [47]
        const char* grade;
        bool sealed;
    };
    // A '2' in one molar is enough, be it the first column or the last, but the grade passed must
    // equal the stored SchoolClass, which is '1' in these cases. An empty grade matches nothing.
    const Case cases[] = {
        {"11111111", "1", false}, {"11111112", "1", true}, {"21111111", "1", true},
        {"21111111", "3", false}, {"21111111", "", false}, {"00000000", "1", false},
    };
    for (const Case& c : cases) {
        // SetUp and the previous case each leave a row for this pupil, and a sealed molar in an
        // old row could answer for the new one.
        sql(QStringLiteral("DELETE FROM GeneralHistory"));
        const QString m = QLatin1String(c.molars);
        QVariantList values = {kPupil};
        for (QChar ch : m)
            values.append(QString(ch));
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, SchoolClass, [16], [26], [36], [46], [17], [27], [37], [47]) "
                           "VALUES (?, '1', ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
        EXPECT_EQ(ServiceRecords().anySealedMolar(kPupil, QLatin1String(c.grade)), c.sealed) << c.molars << c.grade;
    }
    EXPECT_FALSE(ServiceRecords().anySealedMolar(kPupil, QStringLiteral("1' OR '1'='1")));
}

} // namespace
