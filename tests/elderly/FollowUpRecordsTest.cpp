/*
 * Runs FollowUpRecords directly, without its window, against the control database the fixture
 * provides. Set-up stores one person with a fitting case, and tests that need another person or an
 * existing visit insert those rows themselves. Most tests then build an entry, pass it to record()
 * with a unit code and a day, and check the kind of outcome, the message or the number of rows.
 * Refusals come back as outcomes, while a database failure is thrown.
 */
#include "ProgramFolderFixture.h"

#include "elderly/FollowUpRecords.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <QSqlRecord>

namespace {

// The person SetUp gives a case. Changing the last digit to 4 gives a complete ID that no row
// holds.
const QString kPid = QStringLiteral("3100100555123");
const QDate kToday(2011, 8, 15);

void controlSql(const QString& statement, const QVariantList& params = {})
{
    Db::exec(Db::connection(SystemControlConnection), statement, params);
}

int followUpCount()
{
    return Db::scalar(Db::connection(SystemControlConnection), QStringLiteral("SELECT COUNT(*) FROM FollowUp"))->toInt();
}

// Builds an entry that record() accepts for kPid, so a test changes just the part it is about. The
// visit number stays text here because turning it into a number is part of what is tested.
FollowUpEntry visit(const QString& visitText)
{
    FollowUpEntry e;
    e.idAsRead = kPid;
    e.visitText = visitText;
    e.followUpDate = QDate(2011, 8, 1);
    e.adjusted = true;
    e.serviceText = QStringLiteral("Home Health Care");
    e.serviceIndex = 1;
    e.dentist = QStringLiteral("ทพ.สมชาย");
    return e;
}

} // namespace

class FollowUpRecordsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Needs the control connection and its table, so it follows the base set-up. Without this
        // row record() would answer NotFitted before reaching the visit rules.
        controlSql(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, Name) VALUES (?, 'นางสมศรี ใจดี')"), {kPid});
    }
};

TEST_F(FollowUpRecordsTest, VisitNumberIsAPositiveWholeNumber)
{
    // Blanks around the number and leading zeros are accepted, so " 3 " gives 3 and "007" gives 7.
    // Any sign is refused, even a plus, and so are separators and exponents. 99999999999 is above
    // 2147483647, the largest 32-bit int, and must give no value rather than a wrapped one.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1},      {"12", 12},     {" 3 ", 3},     {"007", 7},        {"", std::nullopt},
        {" ", std::nullopt}, {"0", std::nullopt}, {"-1", std::nullopt}, {"+1", std::nullopt}, {"1.5", std::nullopt},
        {"1,000", std::nullopt}, {"abc", std::nullopt}, {"1e3", std::nullopt}, {"2 3", std::nullopt},
        {"99999999999", std::nullopt}, {"1 OR 1=1", std::nullopt}, {"1'", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(FollowUpRecords::visitNumber(QString::fromUtf8(text)), expected) << text;
    // Thai digits are refused rather than read as another number.
    EXPECT_EQ(FollowUpRecords::visitNumber(QStringLiteral("๑")), std::nullopt);
}

TEST_F(FollowUpRecordsTest, AnyFittingCaseCountsAndTheIdIsTakenWithItsBlanks)
{
    const QString withdrawn = QStringLiteral("1101700123456");
    // FlagDelete '0' marks the withdrawn case, which has to count just like the live one.
    controlSql(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID, FlagDelete) VALUES (?, '0')"), {withdrawn});
    EXPECT_TRUE(FollowUpRecords::hasFittingCase(kPid));
    EXPECT_TRUE(FollowUpRecords::hasFittingCase(withdrawn));
    EXPECT_FALSE(FollowUpRecords::hasFittingCase(QStringLiteral("3100100555124")));
    // Eleven digits and two blanks make 13 characters, so length alone cannot reject this text.
    // The next one is 13 characters long as well and must be compared as a plain value.
    EXPECT_FALSE(FollowUpRecords::hasFittingCase(QStringLiteral("31001005551  ")));
    EXPECT_FALSE(FollowUpRecords::hasFittingCase(QStringLiteral("' OR '1'='1  ")));
}

TEST_F(FollowUpRecordsTest, ANumberIsUsedOncePerPersonWhicheverUnitRecordedIt)
{
    // Stored under unit 10702 while the calls below record for 10701, so a clash shows that the
    // unit plays no part in the check.
    controlSql(QStringLiteral("INSERT INTO FollowUp (Cup_Code, PID, Visit, Problem) VALUES ('10702', ?, 2, '1')"), {kPid});

    const auto twice = FollowUpRecords().record(visit(QStringLiteral("2")), QStringLiteral("10701"), kToday);
    EXPECT_EQ(twice.kind, FollowUpRecords::Outcome::Kind::Duplicate);
    EXPECT_EQ(twice.message, QStringLiteral("ข้อมูล Follow Up ครั้งที่ 2 มีในฐานข้อมูลแล้ว กรุณาเลือกใส่หมายเลขการ Follow Up ใหม่อีกครั้ง "));
    // "02" is the same visit.
    EXPECT_EQ(FollowUpRecords().record(visit(QStringLiteral("02")), QStringLiteral("10701"), kToday).kind,
              FollowUpRecords::Outcome::Kind::Duplicate);
    EXPECT_EQ(followUpCount(), 1);

    // Another person may have a visit 2; this person a visit 3.
    const QString other = QStringLiteral("1101700123456");
    // The second person needs a case too, or the outcome would be NotFitted instead of Saved.
    controlSql(QStringLiteral("INSERT INTO GeneralHistoryInsert (PID) VALUES (?)"), {other});
    FollowUpEntry otherVisit = visit(QStringLiteral("2"));
    otherVisit.idAsRead = other;
    EXPECT_EQ(FollowUpRecords().record(otherVisit, QStringLiteral("10701"), kToday).kind,
              FollowUpRecords::Outcome::Kind::Saved);
    EXPECT_EQ(FollowUpRecords().record(visit(QStringLiteral("3")), QStringLiteral("10701"), kToday).kind,
              FollowUpRecords::Outcome::Kind::Saved);
    // The row inserted at the start plus the two saved ones.
    EXPECT_EQ(followUpCount(), 3);

    // The table refuses a second row of the same number by itself too.
    EXPECT_FALSE(Db::tryExec(Db::connection(SystemControlConnection),
                             QStringLiteral("INSERT INTO FollowUp (PID, Visit) VALUES (?, 3)"), {kPid}));
}

TEST_F(FollowUpRecordsTest, NoVisitIsStoredWithoutAFittingCase)
{
    // However the button is reached, an ID without a case stores nothing.
    FollowUpEntry e = visit(QStringLiteral("1"));
    e.idAsRead = QStringLiteral("3100100555124");
    const auto outcome = FollowUpRecords().record(e, QStringLiteral("10701"), kToday);
    EXPECT_EQ(outcome.kind, FollowUpRecords::Outcome::Kind::NotFitted);
    EXPECT_EQ(outcome.message, FollowUpRecords::notFittedMessage());
    // A gap inside an ID is incomplete.
    e.idAsRead = QStringLiteral("31001 0555123");
    // The text is 13 characters long but has 12 digits. It is Refused as incomplete, not looked up
    // and reported as NotFitted.
    const auto gap = FollowUpRecords().record(e, QStringLiteral("10701"), kToday);
    EXPECT_EQ(gap.kind, FollowUpRecords::Outcome::Kind::Refused);
    EXPECT_EQ(gap.message, QStringLiteral("กรุณากรอกหมายเลขบัตรประชาชนให้ครบ 13 หลัก       "));
    EXPECT_EQ(followUpCount(), 0);
}

TEST_F(FollowUpRecordsTest, AMissingTableIsAnErrorAndNothingIsClaimed)
{
    // The case table stays, so the person still has a case and the failure comes from FollowUp
    // itself.
    controlSql(QStringLiteral("DROP TABLE FollowUp"));
    EXPECT_THROW(FollowUpRecords().record(visit(QStringLiteral("1")), QStringLiteral("10701"), kToday), Db::Error);
}
