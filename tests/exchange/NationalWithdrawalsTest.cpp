#include "ElderlyExportSupport.h"

#include "exchange/NationalF2History.h"

// What the office's national files in its history folder tell of the
// fittings the nation holds, read in the order they were sent.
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
