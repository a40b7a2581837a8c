/*
 * Looks for general histories without a tooth examination and examinations without a general
 * history, deletes them, and checks the tables afterwards. The two selections yield lists of ids,
 * which deleteUnmatched takes back; it matches the rows again itself, so a list may be out of date
 * by then. Entries put a running number before an id, and idOfEntry removes it. These tests share
 * the rows of CrossCheckFixture, so a row added there shifts the expected lists. The last test
 * covers a separate comparison over every year, with rows of its own.
 */
#include "CrossCheckFixture.h"

#include "platform/Database.h"
#include "review/CompareDataRows.h"
#include "review/CrossCheck.h"

using namespace review;
using namespace crosscheck;

// The year limits which rows are listed, not where a match may come from; the unit limits both. P3
// therefore appears twice over: as a history at 10701 and as an examination at 10703. P7 and P4
// are repeated because each has two rows, one of them withdrawn.
TEST_F(CrossCheckFixture, SelectionsKeepRepeatsInRecordedOrderAndMatchAnyYearOfTheUnit)
{
    struct Case {
        const char* cup;
        QStringList d1, d2;
    } cases[] = {
        {"10701", {P3, P7, P7}, {P4, P4}},
        {"10702", {P8}, {}},
        {"10703", {}, {P3}},
        {"8000X", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(generalHistoryWithoutExamination(QLatin1String(c.cup), "2554"), c.d1) << c.cup;
        EXPECT_EQ(examinationWithoutGeneralHistory(QLatin1String(c.cup), "2554"), c.d2) << c.cup;
    }
    // Another year: P5's history has no examination; P6's examination of
    // 2554 is matched by his history of 2552.
    EXPECT_EQ(generalHistoryWithoutExamination("10701", "2553"), QStringList{QStringLiteral("1000000000005")});
    // The only examination of 2553 at 10701 is P2's, and the history of 2554 matches it.
    EXPECT_EQ(examinationWithoutGeneralHistory("10701", "2553"), QStringList{});
}

TEST_F(CrossCheckFixture, EntriesAndTheIdTakenBack)
{
    EXPECT_EQ(crossCheckEntry(1, P3), QStringLiteral("1.1000000000003"));
    EXPECT_EQ(crossCheckEntry(12, P3), QStringLiteral("12.1000000000003"));
    // The id is everything after the first stop, with outer blanks removed, so "3.12.5" gives
    // "12.5". Without a stop the result is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"1.1000000000003", "1000000000003"},
        {"  40000.1000000000003  ", "1000000000003"},
        {"3.12.5", "12.5"},
        {"no stop", ""},
    };
    for (const auto& [entry, id] : cases)
        EXPECT_EQ(idOfEntry(QLatin1String(entry)), QLatin1String(id)) << entry;
}

TEST_F(CrossCheckFixture, DeletionRemovesOneRowPerEntryOfTheUnitAndYearOnly)
{
    const int histories = total("GeneralHistory");
    const int examinations = total("ToothExamination");
    // Each entry stands for one row: P3 once and P7 twice make 3 histories, P4 twice makes 2
    // examinations.
    const CrossCheckDeletion done = deleteUnmatched("10701", "2554", {P3, P7, P7}, {P4, P4});
    EXPECT_EQ(done.generalHistories, 3);
    EXPECT_EQ(done.examinations, 2);
    // Counted over the whole table, so a row lost at another unit or year would show as well.
    EXPECT_EQ(total("GeneralHistory"), histories - 3);
    EXPECT_EQ(total("ToothExamination"), examinations - 2);
    EXPECT_EQ(count("GeneralHistory", P3), 0);
    EXPECT_EQ(count("GeneralHistory", P7), 0);
    EXPECT_EQ(count("ToothExamination", P4), 0);
    // The same pupils elsewhere stay.
    EXPECT_EQ(count("ToothExamination", P3, "10703"), 1);
    EXPECT_EQ(count("GeneralHistory", P8, "10702"), 1);
    // Afterwards the unit's year is matched.
    EXPECT_TRUE(generalHistoryWithoutExamination("10701", "2554").isEmpty());
    EXPECT_TRUE(examinationWithoutGeneralHistory("10701", "2554").isEmpty());
}

TEST_F(CrossCheckFixture, DeletionPassesOverVanishedRowsAndKeepsRowsMatchedSinceTheCheck)
{
    // Both lists are taken before the changes below and are not refreshed, as when a user deletes
    // some time after checking.
    const QStringList d1 = generalHistoryWithoutExamination("10701", "2554");
    const QStringList d2 = examinationWithoutGeneralHistory("10701", "2554");
    // Since the check: P3's history was deleted elsewhere, P7 was examined
    // (in another year), P4 got a general history, and a matched pupil P2
    // was slipped into the list by hand.
    sql(QStringLiteral("DELETE FROM GeneralHistory WHERE PID = ?"), {P3});
    exam("1000000000007", "10701", "2012-06-01", "2555");
    pupil("1000000000004", "10701", "2011-06-02", kTown, "1", "2555");
    // Nothing is left to delete: P3's row is gone, while P7, P4 and P2 now have a match in some
    // year of the unit.
    const CrossCheckDeletion done = deleteUnmatched("10701", "2554", d1 + QStringList{P2}, d2);
    EXPECT_EQ(done.generalHistories, 0);
    EXPECT_EQ(done.examinations, 0);
    EXPECT_EQ(count("GeneralHistory", P7), 2);
    EXPECT_EQ(count("ToothExamination", P4), 2);
    EXPECT_EQ(count("GeneralHistory", P2), 1);
}

TEST_F(CrossCheckFixture, AFailureDeletesNothing)
{
    // The examinations are deleted after the histories: a failure there
    // must take the histories' deletion back too.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON ToothExamination BEGIN "
                       "SELECT RAISE(ABORT, 'locked'); END"));
    const int histories = total("GeneralHistory");
    const int examinations = total("ToothExamination");
    // In SQLite, RAISE(ABORT) undoes only the statement that failed and leaves the transaction
    // open. The histories come back only if deleteUnmatched rolls back itself.
    EXPECT_THROW(deleteUnmatched("10701", "2554", {P3, P7, P7}, {P4, P4}), Db::Error);
    EXPECT_EQ(total("GeneralHistory"), histories);
    EXPECT_EQ(total("ToothExamination"), examinations);
    // The connection is usable afterwards: no transaction was left open.
    sql(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_EQ(deleteUnmatched("10701", "2554", {P3}, {}).generalHistories, 1);
}

// The older cross-check's rows: every year, only rows not sent twice.
class CompareDataRowsTest : public ReviewFixture {
protected:
    // The years column is 2554 whatever the date, so a 2555 in an expected entry must come from
    // ExamDate.
    void row(const char* table, const char* pid, const char* cup, const char* date, const QVariant& flag)
    {
        sql(QStringLiteral("INSERT INTO %1 (PID, Cup_Code, ExamDate, years, ExportFlag) VALUES (?, ?, ?, '2554', ?)")
                .arg(QLatin1String(table)),
            {pid, cup, date, flag});
    }
};

TEST_F(CompareDataRowsTest, RowsOfEveryYearNotSentTwiceAndEntriesWithTheirDates)
{
    row("GeneralHistory", "1000000000001", "01234", "2011-05-04", 0);
    row("GeneralHistory", "1000000000001", "01234", "2012-06-01 00:00:00", 1);
    row("GeneralHistory", "1000000000002", "01234", "2011-05-04", 2);
    row("GeneralHistory", "1000000000003", "01234", "2011-05-04", QVariant());
    row("GeneralHistory", "1000000000004", "01234", "2009-01-01", 0);
    row("GeneralHistory", "1000000000005", "1234", "2011-05-04", 0); // not the same unit
    row("ToothExamination", "1000000000004", "01234", "2013-02-02", 0);
    row("ToothExamination", "1000000000006", "01234", "2011-05-10", 0);
    row("ToothExamination", "1000000000007", "01234", "", 0);
    row("ToothExamination", "1000000000002", "01234", "2011-05-10", 2);

    // Three of the six histories remain: flags 0 and 1 pass, while 2 and NULL do not. Unit "1234"
    // stays out because the codes are compared as text, not as numbers.
    const auto histories = generalHistoriesToCompare("01234");
    const auto examinations = examinationsToCompare("01234");
    ASSERT_EQ(histories.size(), 3);
    ASSERT_EQ(examinations.size(), 3);
    // The third history, of the pupil ending in 4, is matched by an examination of 2013. The time
    // of day in the second date is dropped.
    EXPECT_EQ(unmatchedEntries(histories, examinations),
              (QStringList{"1.1000000000001 4/5/2554", "2.1000000000001 1/6/2555"}));
    // The numbers count unmatched rows only, so they start at 1 although the matched examination
    // was inserted first. An empty date leaves just the blank after the id.
    EXPECT_EQ(unmatchedEntries(examinations, histories),
              (QStringList{"1.1000000000006 10/5/2554", "2.1000000000007 "}));
    // Nothing on the other side: every row is unmatched.
    EXPECT_EQ(unmatchedEntries(histories, {}).size(), 3);
}
