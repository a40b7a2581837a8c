/*
 * Checks which rows the elderly export lists and pre-send checks pick from the examination,
 * fitting and tooth tables, for the unit and for the office. Each list test inserts rows in chosen
 * states and compares columns of the returned rows, so selection and order are both covered.
 * Without a chosen day the unit's lists show what is pending; with one they go by ExportDate. The
 * other tests cover the period counter kept in MaxNumber and two small text helpers.
 */
#include "ElderlyExportSupport.h"
#include "ProgramFolderFixture.h"

#include "exchange/DFile.h"
#include "exchange/ElderlyExportLists.h"
#include "exchange/ExportList.h"
#include "platform/Database.h"

// What the elderly export windows list and check, and the period counter
// with the elderly pair of columns.
using namespace exchange;

class ElderlyExportListTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation();
    }
    // An empty QVariant is stored as Null. The name and the examination date are the same for each
    // row, so the rows differ in PID and marks alone.
    void exam(const QString& pid, const QVariant& flag, const QVariant& exportDate, const QVariant& flagDelete,
              const QVariant& flagEdit = QVariant())
    {
        Db::exec(controlDb(),
                 "INSERT INTO GeneralHistory (PID, Name, ExamDate, ExportFlag, ExportDate, FlagDelete, FlagEdit) "
                 "VALUES (?, 'นางมา ดี', '2011-05-02', ?, ?, ?, ?)",
                 {pid, flag, exportDate, flagDelete, flagEdit});
    }
    // The defaults give a live row of type "0". NationalHeld is not set here; the test that needs
    // it updates the rows afterwards.
    void fitting(const QString& pid, const QVariant& flag, const QVariant& exportDate, const QVariant& insert,
                 const QVariant& flagEdit, const QVariant& type = "0", const QVariant& flagDelete = "1")
    {
        Db::exec(controlDb(),
                 "INSERT INTO GeneralHistoryInsert (PID, Name, InsertDate, ExportFlag, ExportDate, [Insert], "
                 "FlagEdit, DentureType, FlagDelete) VALUES (?, 'นายชม ดี', '2011-05-03', ?, ?, ?, ?, ?, ?)",
                 {pid, flag, exportDate, insert, flagEdit, type, flagDelete});
    }
    // Takes one column in list order, so a comparison also catches a changed order.
    static QStringList column(const QVector<QStringList>& rows, int c)
    {
        QStringList out;
        for (const QStringList& r : rows)
            out << r.at(c);
        return out;
    }
};

TEST_F(ElderlyExportListTest, ExamListsPendingAndOfAChosenDay)
{
    exam("1000000000001", 0, QVariant(), "1");
    exam("1000000000002", 0, QVariant(), "0"); // listed, though the press leaves it
    exam("1000000000003", 1, "2011-04-01", "1");
    exam("1000000000004", 1, "2011-04-01", "1", "5");
    exam("12345", 0, QVariant(), "1", "0");
    Db::exec(controlDb(), "INSERT INTO GeneralHistory (ExportFlag, FlagDelete) VALUES (0, '0')");
    const auto unit = elderExamList(controlDb(), ElderlySide::Unit, std::nullopt);
    // A 13-digit PID is shown in groups of 1, 4, 5, 2 and 1 digits, a shorter one as stored. The
    // row without PID, name and date is still listed, as three empty strings.
    EXPECT_EQ(column(unit, 0),
              QStringList({"1-0000-00000-00-1", "1-0000-00000-00-2", "12345", ""}));
    EXPECT_EQ(unit.at(0).at(2), "นางมา ดี");
    EXPECT_FALSE(unit.at(0).at(1).isEmpty());
    EXPECT_EQ(unit.at(3), QStringList({"", "", ""}));
    // With a day the unit's list takes both rows of 1 April, whatever their FlagEdit.
    EXPECT_EQ(column(elderExamList(controlDb(), ElderlySide::Unit, QDate(2011, 4, 1)), 0),
              QStringList({"1-0000-00000-00-3", "1-0000-00000-00-4"}));
    // The office does not go by the unit's ExportFlag. Of the six rows it drops the one with
    // FlagEdit "5", and the same row is missing from its list of 1 April.
    EXPECT_EQ(column(elderExamList(controlDb(), ElderlySide::Office, std::nullopt), 0).size(), 5);
    EXPECT_EQ(column(elderExamList(controlDb(), ElderlySide::Office, QDate(2011, 4, 1)), 0),
              QStringList({"1-0000-00000-00-3"}));

    // The check lists what the press sends: live rows only, PID as stored.
    EXPECT_EQ(column(elderExamCheck(controlDb(), ElderlySide::Unit, std::nullopt), 0),
              QStringList({"1000000000001", "12345"}));
    EXPECT_EQ(column(elderExamCheck(controlDb(), ElderlySide::Unit, QDate(2011, 4, 1)), 0),
              QStringList({"1000000000003", "1000000000004"}));
    // FlagDelete "0" takes out the second row and the one without a PID, and FlagEdit "5" takes
    // out the fourth, which leaves three of the six.
    EXPECT_EQ(column(elderExamCheck(controlDb(), ElderlySide::Office, std::nullopt), 0),
              QStringList({"1000000000001", "1000000000003", "12345"}));
    EXPECT_EQ(column(elderExamCheck(controlDb(), ElderlySide::Office, QDate(2011, 4, 1)), 0),
              QStringList({"1000000000003"}));
}

TEST_F(ElderlyExportListTest, FittingListsAndTheInsertionBranch)
{
    // B, C and D show that Null, empty and "0" in FlagEdit all leave an insertion waiting, while
    // "5" in E means it has gone. G was sent and has no insertion to add, so it is not pending at
    // the unit.
    fitting("A", 0, QVariant(), "0", QVariant());
    fitting("B", 1, "2011-04-01", "9", QVariant());
    fitting("C", 1, "2011-04-01", "9", "");
    fitting("D", 1, "2011-04-01", "9", "0");
    fitting("E", 1, "2011-04-01", "9", "5");
    fitting("F", 0, "2011-03-01", "0", QVariant(), "0", "0");
    fitting("G", 1, "2011-04-01", "0", "1");
    // Withdrawn while the nation holds it live: it waits for the office's
    // F2, whatever its mark.
    fitting("H", 1, "2011-04-01", "0", "0", "0", "0");
    fitting("J", 1, "2011-04-01", "0", "1", "0", "0");
    Db::exec(controlDb(), "UPDATE GeneralHistoryInsert SET NationalHeld = '1' WHERE PID IN ('H', 'J')");
    // Deleted by an earlier build before any send: nothing to tell anyone.
    fitting("I", 0, QVariant(), "0", QVariant(), "0", "0");
    // Inserted, sent by the unit, and withdrawn before the office passed it
    // on: nothing to tell the nation.
    fitting("K", 1, "2011-04-01", "9", QVariant(), "0", "0");
    // A unit's deleted fitting that was sent ("F") waits for the unit's F2.
    EXPECT_EQ(column(elderFittingList(controlDb(), ElderlySide::Unit, std::nullopt), 0),
              QStringList({"A", "B", "C", "D", "F"}));
    // A day sent again: its live rows and the withdrawals sent that day
    // (at a unit, H, J and K went withdrawn on 1 April).
    EXPECT_EQ(column(elderFittingList(controlDb(), ElderlySide::Unit, QDate(2011, 4, 1)), 0),
              QStringList({"B", "C", "D", "E", "G", "H", "J", "K"}));
    // The office's list ignores a chosen day, and shows the withdrawals
    // first, as its send writes them.
    const QStringList office{"H", "J", "A", "B", "C", "D"};
    EXPECT_EQ(column(elderFittingList(controlDb(), ElderlySide::Office, std::nullopt), 0), office);
    EXPECT_EQ(column(elderFittingList(controlDb(), ElderlySide::Office, QDate(2011, 4, 1)), 0), office);
}

TEST_F(ElderlyExportListTest, DentureTypeText)
{
    // A code may carry a leading zero, as "02" does, and "10" is read whole. Null, empty and
    // unknown codes give an empty text.
    const struct {
        QVariant stored;
        QString text;
    } cases[] = {{"02", "TP>16 ซี่"}, {"10", "SD"}, {"3", "TP<16 ซี่"}, {"", ""}, {QVariant(), ""}, {"x9", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(dentureTypeText(c.stored), c.text) << c.stored.toString().toStdString();
}

TEST_F(ElderlyExportListTest, ToothCheckJoinsTheCodes)
{
    // Of the three rows the first is live and pending, the second withdrawn and the third sent on
    // 1 April, so each of the two calls below finds one.
    Db::exec(controlDb(), "INSERT INTO ToothExamination (PID, ExamDate, ExportFlag, FlagDelete, [16C], [16R], [16P], "
                          "[46P]) VALUES ('1000000000001', '2011-05-02', 0, '1', '1', '2', '3', '9')");
    Db::exec(controlDb(), "INSERT INTO ToothExamination (PID, ExportFlag, FlagDelete) VALUES ('2', 0, '0')");
    Db::exec(controlDb(), "INSERT INTO ToothExamination (PID, ExportFlag, ExportDate, FlagDelete) "
                          "VALUES ('3', 1, '2011-04-01', '1')");
    const auto rows = elderToothCheck(controlDb(), std::nullopt);
    ASSERT_EQ(rows.size(), 1);
    // From column 2 on come four joined triples of C, R and P, tooth 16 first and 46 last. A
    // missing code keeps its place between the slashes, so 46 with P alone gives //9.
    EXPECT_EQ(rows.at(0).mid(2), QStringList({"1/2/3", "//", "//", "//9"}));
    EXPECT_EQ(column(elderToothCheck(controlDb(), QDate(2011, 4, 1)), 0), QStringList({"3"}));
}

TEST_F(ElderlyExportListTest, PeriodCounterOfTheElderlyPair)
{
    const QDate today(2011, 5, 10);
    // The counter runs on past 99: 99 gives 100 and 150 gives 151, with no return to 1.
    for (auto [stored, next] : {std::pair{0, "1"}, {98, "99"}, {99, "100"}, {150, "151"}}) {
        Db::exec(mainDb(), "UPDATE MaxNumber SET GeneralMaxNumber = 7, GeneralLastExportDate = NULL, "
                           "GeneralDentureMaxNumber = ?, GeneralDentureMaxNumberDate = NULL",
                 {stored});
        EXPECT_EQ(PeriodCounter::bookNext(mainDb(), today, "GeneralDentureMaxNumber", "GeneralDentureMaxNumberDate"),
                  next);
        EXPECT_EQ(Db::scalar(mainDb(), "SELECT GeneralDentureMaxNumber FROM MaxNumber")->toString(), next);
        EXPECT_EQ(Db::scalar(mainDb(), "SELECT GeneralDentureMaxNumberDate FROM MaxNumber")->toString(), "2011-05-10");
        // Booking writes just the two columns named in the call, so the other pair keeps its 7 and
        // its Null.
        EXPECT_EQ(Db::scalar(mainDb(), "SELECT GeneralMaxNumber FROM MaxNumber")->toInt(), 7);
        EXPECT_TRUE(Db::scalar(mainDb(), "SELECT GeneralLastExportDate FROM MaxNumber")->isNull());
    }
    // An empty or non-numeric counter cannot be counted up, and 32767 is refused as well. A
    // refused booking leaves the stored value as it was.
    for (const QVariant& bad : {QVariant(""), QVariant("x"), QVariant(32767)}) {
        Db::exec(mainDb(), "UPDATE MaxNumber SET GeneralDentureMaxNumber = ?", {bad});
        EXPECT_THROW(PeriodCounter::bookNext(mainDb(), today, "GeneralDentureMaxNumber", "GeneralDentureMaxNumberDate"),
                     ExportError);
        EXPECT_EQ(Db::scalar(mainDb(), "SELECT GeneralDentureMaxNumber FROM MaxNumber")->toString(), bad.toString());
    }
    // Without a row in MaxNumber the booking is an error, not a fresh start at 1.
    Db::exec(mainDb(), "DELETE FROM MaxNumber");
    EXPECT_THROW(PeriodCounter::bookNext(mainDb(), today, "GeneralDentureMaxNumber", "GeneralDentureMaxNumberDate"),
                 ExportError);
}

TEST_F(ElderlyExportListTest, BlankLeadingZeros)
{
    // Leading zeros become spaces and the width is kept: ten spaces and 12.00 fill the same 15
    // characters. When all digits before the point are zero, the blanks run right up to it. Zeros
    // after another digit stay.
    EXPECT_EQ(blankLeadingZeros("000000000012.00"), "          12.00");
    EXPECT_EQ(blankLeadingZeros("000000000000.00"), "            .00");
    EXPECT_EQ(blankLeadingZeros("100000000012.00"), "100000000012.00");
    EXPECT_EQ(blankLeadingZeros(""), "");
}
