#include "ElderlyExportSupport.h"

#include "exchange/NationalF2History.h"

// Which withdrawals of fittings the office's national F2 owes the nation:
// what its national files in the history folder tell, read in the order
// they were sent, and one withdrawal for each elder the nation holds.
using namespace exchange;
using namespace elderlytest;

namespace {

const QString kStem = QStringLiteral("Denture8000X80001");

} // namespace

class NationalWithdrawalsTest : public ElderlyExportFixture {
protected:
    void SetUp() override
    {
        ElderlyExportFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
    }
    QString history() const { return path("ExportDentureHistory"); }
};

TEST_F(NationalWithdrawalsTest, TheLastLineSentOfAnIdIsReadInTheOrderTheRunsWereMade)
{
    // 9 May, then two runs of 10 May: the first set aside as "_1". By
    // name, the three sort the other way round.
    nationalF2Sent(history(), kStem + "201159F2", QDate(2011, 5, 9), {{"B", "0"}, {"D", "1"}, {"E", "1"}});
    nationalF2Sent(history(), kStem + "2011510_1F2", QDate(2011, 5, 10), {{"A", "1"}, {"E", "0"}});
    nationalF2Sent(history(), kStem + "2011510F2", QDate(2011, 5, 10), {{"A", "0"}, {"B", "1"}});
    // A run cut short before its commit sent nothing.
    nationalF2Sent(history(), kStem + "2011511F2.part", QDate(2011, 5, 11), {{"F", "1"}, {"A", "1"}});

    const QHash<QString, NationalLine> expected{
        {"A", NationalLine::Withdrawn}, {"B", NationalLine::Live}, {"E", NationalLine::Withdrawn}};
    EXPECT_EQ(lastNationalLines(history(), {"A", "B", "C", "E", "F"}), expected);
}

TEST_F(NationalWithdrawalsTest, AnElderIsToldOfOneWithdrawalAndNoneWhileAFittingOfTheElderIsLive)
{
    // An elder's first fitting passed on and its withdrawal told; a second
    // fitting added here and passed on.
    fitting({"3000000000001", 1, QVariant(), "5", "0"});
    fitting({"3000000000001", 1, QVariant(), "1", "1"});
    nationalF2Sent(history(), kStem + "2011420F2", QDate(2011, 4, 20), {{"3000000000001", "1"}});
    nationalF2Sent(history(), kStem + "2011425F2", QDate(2011, 4, 25), {{"3000000000001", "0"}});
    nationalF2Sent(history(), kStem + "2011430F2", QDate(2011, 4, 30), {{"3000000000001", "1"}});
    // The nation's line of the elder is the live fitting's.
    EXPECT_EQ(exporter().runOfficeF2(options(), "8000X").count, 0);

    // Withdrawn too: one line tells it, the fitting withdrawn last.
    sqlc("UPDATE GeneralHistoryInsert SET FlagDelete = '0', FlagEdit = '0' WHERE rowid = 2");
    const ElderlyExportResult r = exporter().runOfficeF2(options(), "8000X");
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(column("GeneralHistoryInsert", "FlagEdit || ' ' || ifnull(EditDate, 'null')"), "5 null,5 2011-05-10");
    EXPECT_EQ(exporter().runOfficeF2(options(), "8000X").count, 0);
}
