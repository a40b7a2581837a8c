/*
 * Checks how a pupil's treatment plan is stored in, read from and deleted from Filling_History,
 * where each planned tooth or service is a row of its own. A save first needs a pupil on record,
 * then writes fillings, extractions, pulp treatments and services in that order. A tooth already
 * planned is skipped and reported, a duplicate service ends the save but keeps the rows before it,
 * and a database error undoes the whole save. The tests fill a plan, call the records class and
 * read the table back with items() or plain SQL.
 */
#include "ProgramFolderFixture.h"
#include "VivirozTestSupport.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "viviroz/ServiceRecords.h"
#include "viviroz/TreatmentPlanRecords.h"

#include <QSqlRecord>

namespace {

using Kind = TreatmentPlanRecords::Kind;
using Service = TreatmentPlanRecords::Service;

// The pupil that plan() and items() take by default. The second one shows that the rows of one
// pupil do not affect another.
const QString kPupil = validPid(QStringLiteral("110170012345"));
const QString kOther = validPid(QStringLiteral("310010055512"));

class PlanRecordsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // This override hides the base SetUp, so the base has to be called by hand, and before the
        // database is used below.
        ProgramFolderFixture::SetUp();
        setUpInstallation();
        // A plan is kept only for a pupil on record.
        for (const QString& pid : {kPupil, kOther})
            sql(QStringLiteral("INSERT INTO GeneralHistory (PID) VALUES (?)"), {pid});
    }

    // A plan with its stamp filled in but no item ticked; each test adds the teeth and services it
    // needs. The stamp values come back in the row checks of the save test.
    static TreatmentPlanRecords::Plan plan(const QString& pid = kPupil)
    {
        TreatmentPlanRecords::Plan p;
        p.pid = pid;
        p.schoolClass = QStringLiteral("3");
        p.operateDate = QDate(2011, 7, 15);
        p.cupCode = QStringLiteral("10701");
        p.years = QStringLiteral("2554");
        return p;
    }

    // One line per row, in stored order: the item's columns joined.
    QStringList items(const QString& pid = kPupil) const
    {
        QStringList out;
        // Without coalesce one NULL column would turn the whole joined text into NULL. The five
        // services share the last field with no mark between them, so a scaling row and a fluoride
        // row both read "|||1"; a test that must tell them apart queries the columns itself.
        for (const QSqlRecord& r :
             Db::rows(mainDb(),
                      QStringLiteral("SELECT coalesce(ToothNumber_Filling, '') || '|' || coalesce(ToothNumber_Extraction, '') "
                                     "|| '|' || coalesce(ToothNumber_PulpTreatment, '') || '|' || coalesce(Scaling, '') "
                                     "|| coalesce(TopicalFluoride, '') || coalesce(OHI, '') || coalesce(Food, '') "
                                     "|| coalesce(CleanTooth, '') FROM Filling_History WHERE PID = ? ORDER BY ID"),
                      {pid}))
            out.append(r.value(0).toString());
        return out;
    }
};

TEST_F(PlanRecordsTest, CheckOrderTakesPrimaryTeethFirstEachGroupDownwards)
{
    const QList<int>& order = TreatmentPlanRecords::checkOrder();
    // 20 primary and 32 permanent teeth. Within a quadrant the number falls, so 55 to 51 come
    // before 65.
    ASSERT_EQ(order.size(), 52);
    EXPECT_EQ(order.mid(0, 6), (QList<int>{55, 54, 53, 52, 51, 65}));
    // Positions 18 and 19 end the primary teeth with 82 and 81; position 20 starts the permanent
    // ones at 18.
    EXPECT_EQ(order.mid(18, 4), (QList<int>{82, 81, 18, 17}));
    EXPECT_EQ(order.last(), 41);
    // Pulp treatment is checked on the primary teeth alone, the first 20 of the same order.
    EXPECT_EQ(TreatmentPlanRecords::pulpCheckOrder(), order.mid(0, 20));
}

TEST_F(PlanRecordsTest, SaveWritesOneRowPerItemWithTheStampInCheckOrder)
{
    auto p = plan();
    // Given as 16 then 55, but stored as 55 then 16, because primary teeth come first in the check
    // order. Tooth 55 is also a pulp item: the kinds are stored independently, each in its own
    // row.
    p.fillings = {16, 55};
    p.extractions = {46};
    p.pulps = {55};
    p.services = {Service::CleanTooth, Service::Scaling, Service::TopicalFluoride};
    const auto result = TreatmentPlanRecords().save(p);
    // Two fillings, one extraction, one pulp treatment and three services make seven rows, with
    // IDs 1 to 7. The services are therefore the rows with an ID above 4.
    EXPECT_EQ(result.added, 7);
    EXPECT_TRUE(result.duplicateTeeth.isEmpty());
    EXPECT_FALSE(result.duplicateService);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("55|||"), QStringLiteral("16|||"), QStringLiteral("|46||"),
                                    QStringLiteral("||55|"), QStringLiteral("|||1"), QStringLiteral("|||1"),
                                    QStringLiteral("|||1")}));
    // Services in their own order: scaling, fluoride, then brushing.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(coalesce(Scaling, '-') || coalesce(TopicalFluoride, '-') || "
                                   "coalesce(CleanTooth, '-'), ',') FROM Filling_History WHERE ID > 4"))
                  .toString(),
              QStringLiteral("1--,-1-,--1"));
    const auto rows = Db::rows(mainDb(), QStringLiteral("SELECT * FROM Filling_History ORDER BY ID"));
    for (const QSqlRecord& r : rows) {
        EXPECT_EQ(r.value("PID").toString(), kPupil);
        EXPECT_EQ(r.value("Cup_Code").toString(), QStringLiteral("10701"));
        EXPECT_EQ(r.value("SchoolClass").toString(), QStringLiteral("3"));
        EXPECT_EQ(r.value("Operate_Date").toString(), QStringLiteral("2011-07-15"));
        EXPECT_EQ(r.value("Years").toString(), QStringLiteral("2554"));
        EXPECT_EQ(r.value("ExportFlag").toInt(), 0);
        // A new plan row says only what is planned. The columns for work done, completion and
        // export stay empty, and either NULL or an empty text passes.
        for (const char* empty : {"Operator", "ExportDate", "CompleteCase", "CompleteDate", "Pulp_Treatment",
                                  "Filling_History", "Extraction_History", "Pulp_History", "Scaling_History",
                                  "TopicalFluoride_History", "OHI", "OHI_History", "Food", "Food_History",
                                  "CleanTooth_History"})
            EXPECT_TRUE(r.value(empty).isNull() || r.value(empty).toString().isEmpty()) << empty;
    }
}

TEST_F(PlanRecordsTest, DuplicateTeethAreSkippedAndTheRestStored)
{
    // A plan item of any year or unit counts.
    sql(QStringLiteral("INSERT INTO Filling_History (PID, ToothNumber_Filling, Years, Cup_Code) VALUES (?, '16', '2552', '10801')"),
        {kPupil});
    // The same tooth 46 planned for another pupil must not block this pupil's extraction.
    sql(QStringLiteral("INSERT INTO Filling_History (PID, ToothNumber_Extraction) VALUES (?, '46')"), {kOther});
    auto p = plan();
    p.fillings = {16, 26, 85};
    p.extractions = {46};
    const auto result = TreatmentPlanRecords().save(p);
    // Only 16 is reported. The older row keeps its place at the top of the list, and the new rows
    // follow in check order, 85 before 26 because it is a primary tooth.
    ASSERT_EQ(result.duplicateTeeth.size(), 1);
    EXPECT_EQ(result.duplicateTeeth[0].kind, Kind::Filling);
    EXPECT_EQ(result.duplicateTeeth[0].tooth, 16);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("16|||"), QStringLiteral("85|||"), QStringLiteral("26|||"),
                                    QStringLiteral("|46||")}));
}

TEST_F(PlanRecordsTest, ServiceDuplicatesEndTheSaveKeepingEarlierItems)
{
    struct Case {
        const char* stored;     // an earlier row of the pupil
        Service ticked;
        bool refused;
    };
    // Scaling is a duplicate as soon as it is planned, while the other services count only once
    // their _History column is set. Each service looks at its own columns: food given does not
    // refuse OHI.
    const Case cases[] = {
        {"Scaling = '1'", Service::Scaling, true},                          // planned is enough
        {"TopicalFluoride = '1'", Service::TopicalFluoride, false},         // planned, not given
        {"TopicalFluoride_History = '1'", Service::TopicalFluoride, true},  // given
        {"OHI = '1'", Service::OHI, false},
        {"OHI_History = '1'", Service::OHI, true},
        {"Food_History = '1'", Service::Food, true},
        {"CleanTooth_History = '1'", Service::CleanTooth, true},
        {"Food_History = '1'", Service::OHI, false},
    };
    for (const Case& c : cases) {
        sql(QStringLiteral("DELETE FROM Filling_History"));
        sql(QStringLiteral("INSERT INTO Filling_History (PID) VALUES (?)"), {kPupil});
        // No WHERE is needed, since the table was just emptied and holds a single row.
        sql(QStringLiteral("UPDATE Filling_History SET ") + QLatin1String(c.stored));
        auto p = plan();
        p.fillings = {11};
        // CleanTooth comes last in the service order, so it serves as the item after the refused
        // one. When it is itself the ticked service, nothing can follow it.
        p.services = {c.ticked, Service::CleanTooth};
        if (c.ticked == Service::CleanTooth)
            p.services = {c.ticked};
        const auto result = TreatmentPlanRecords().save(p);
        EXPECT_EQ(result.duplicateService.has_value(), c.refused) << c.stored;
        if (c.refused) {
            EXPECT_EQ(*result.duplicateService, c.ticked) << c.stored;
            // The tooth before it stays; the service after it is not stored.
            EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Filling_History")).toInt(), 2) << c.stored;
        }
        // The filling is written before the services are looked at, so it is there in every case,
        // refused or not.
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Filling_History WHERE ToothNumber_Filling = '11'")).toInt(), 1);
    }
}

TEST_F(PlanRecordsTest, AFailingRowStoresNothingOfTheSave)
{
    // The fillings 16 and 26 are inserted before the trigger stops the extraction. ABORT undoes
    // only the statement that failed, so a count of 0 shows that the save itself rolls back the
    // earlier rows.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Filling_History WHEN NEW.ToothNumber_Extraction = '46' "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    auto p = plan();
    p.fillings = {16, 26};
    p.extractions = {46};
    p.services = {Service::Scaling};
    EXPECT_THROW(TreatmentPlanRecords().save(p), Db::Error);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Filling_History")).toInt(), 0);
}

TEST_F(PlanRecordsTest, GradeTextIsStoredAsTyped)
{
    auto p = plan();
    // The quote and the SQL words must come back unchanged as a grade, which holds only if the
    // text is bound as a value and not pasted into the statement.
    p.schoolClass = QStringLiteral("1'); DELETE FROM GeneralHistory; --");
    p.services = {Service::Food};
    TreatmentPlanRecords().save(p);
    EXPECT_EQ(value(QStringLiteral("SELECT SchoolClass FROM Filling_History")).toString(), p.schoolClass);
}

TEST_F(PlanRecordsTest, StoredPlanListsThePupilsItemsOnly)
{
    // The last two rows are no teeth the plan knows: '016' is not read as 16, and 99 is not in the
    // chart. Both are left out of the sets below without an error.
    for (const char* row : {"ToothNumber_Filling = '16'", "ToothNumber_Filling = '55'", "ToothNumber_Extraction = '16'",
                            "ToothNumber_PulpTreatment = '55'", "Scaling = '1'", "OHI = '1'", "CleanTooth = '1'",
                            "ToothNumber_Filling = '016'", "ToothNumber_Filling = '99'"}) {
        // last_insert_rowid() belongs to one connection, so the insert and the update have to run
        // on the same one.
        sql(QStringLiteral("INSERT INTO Filling_History (PID) VALUES (?)"), {kPupil});
        sql(QStringLiteral("UPDATE Filling_History SET ") + QLatin1String(row) + QStringLiteral(" WHERE ID = last_insert_rowid()"));
    }
    sql(QStringLiteral("INSERT INTO Filling_History (PID, ToothNumber_Filling, TopicalFluoride, CompleteCase) "
                       "VALUES (?, '26', '1', '1')"),
        {kOther});
    const auto shown = TreatmentPlanRecords().storedPlan(kPupil);
    EXPECT_EQ(shown.fillings, (std::set<int>{16, 55}));
    EXPECT_EQ(shown.extractions, (std::set<int>{16}));
    EXPECT_EQ(shown.pulps, (std::set<int>{55}));
    EXPECT_EQ(shown.services, (std::set<Service>{Service::Scaling, Service::OHI, Service::CleanTooth}));
    // The completed case belongs to the other pupil's row and must not show here.
    EXPECT_FALSE(shown.completeCase);
    EXPECT_TRUE(TreatmentPlanRecords().storedPlan(kOther).completeCase);
    // An ID box with nothing typed gives 13 blanks; that reads as an empty plan.
    EXPECT_TRUE(TreatmentPlanRecords().storedPlan(QString(13, QLatin1Char(' '))).fillings.empty());
}

TEST_F(PlanRecordsTest, DeleteRemovesEveryRowOfTheToothInThatColumn)
{
    sql(QStringLiteral("INSERT INTO Filling_History (PID, ToothNumber_Filling, Filling_History, ExportFlag) VALUES "
                       "(?, '16', '1', 2), (?, '16', NULL, 0), (?, '26', NULL, 0), (?, '16', NULL, 0)"),
        {kPupil, kPupil, kPupil, kOther});
    sql(QStringLiteral("INSERT INTO Filling_History (PID, ToothNumber_Extraction) VALUES (?, '16')"), {kPupil});
    // The count covers both of the pupil's filling rows for 16, also the one already done and
    // exported. The extraction of 16 and the other pupil's filling of 16 stay.
    EXPECT_EQ(TreatmentPlanRecords().deleteTooth(kPupil, Kind::Filling, 16), 2);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("26|||"), QStringLiteral("|16||")}));
    EXPECT_EQ(items(kOther), QStringList{QStringLiteral("16|||")});
}

TEST_F(PlanRecordsTest, AFailedDeleteKeepsTheRows)
{
    sql(QStringLiteral("INSERT INTO Filling_History (PID, ToothNumber_Extraction) VALUES (?, '46'), (?, '46')"), {kPupil, kPupil});
    // The table was empty, so the two rows have IDs 1 and 2. The refusal comes at the second row,
    // and the first must be back afterwards.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Filling_History WHEN OLD.ID = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    EXPECT_THROW(TreatmentPlanRecords().deleteTooth(kPupil, Kind::Extraction, 46), Db::Error);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Filling_History")).toInt(), 2);
}

TEST_F(PlanRecordsTest, SaveRefusesAnIdWithoutALiveGeneralHistory)
{
    const QString withdrawn = validPid(QStringLiteral("350010077777"));
    // A row with FlagDelete '0' counts as withdrawn, although the pupil is still in the table. The
    // other ID in the loop has no row at all, and both get the same answer.
    sql(QStringLiteral("INSERT INTO GeneralHistory (PID, FlagDelete) VALUES (?, '0')"), {withdrawn});
    for (const QString& pid : {validPid(QStringLiteral("120010099999")), withdrawn}) {
        auto p = plan(pid);
        p.fillings = {16};
        p.services = {Service::Scaling};
        const auto result = TreatmentPlanRecords().save(p);
        EXPECT_TRUE(result.noPupil) << pid.toStdString();
        EXPECT_EQ(result.added, 0);
        EXPECT_TRUE(items(pid).isEmpty()) << pid.toStdString();
    }
    // The same kind of plan for a live pupil goes through, so the refusals above come from the
    // pupil and not from the plan.
    auto p = plan();
    p.fillings = {16};
    EXPECT_FALSE(TreatmentPlanRecords().save(p).noPupil);
    EXPECT_EQ(items().size(), 1);
}

} // namespace
