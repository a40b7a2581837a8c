#include "ElderlyExportSupport.h"

#include "exchange/NationalF2History.h"

#include <QDir>
#include <QFile>

#include <functional>

// Which withdrawals of fittings the office's national F2 owes the nation,
// where an earlier build left the rows: settled once from their marks and
// what the national files in the history folder tell, read in the order
// they were sent; one withdrawal for each elder the nation holds.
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
    const NationalFiles files = readNationalFiles(history(), QStringLiteral("8000X"), {"A", "B", "C", "E", "F"});
    EXPECT_EQ(files.last, expected);
    EXPECT_TRUE(files.allReadable());
}

TEST_F(NationalWithdrawalsTest, AFileCutShortOrAnotherOfficesIsToldAndItsLinesAreNotRead)
{
    // Each file written whole first, then damaged as its case says.
    struct Case {
        const char* what;
        QString name;
        std::function<QByteArray(QByteArray)> damage;
        const char* readAs; // "own", "cut", "foreign", "none"
    };
    const auto keep = [](qsizetype n) { return [n](QByteArray b) { return b.left(n < 0 ? b.size() + n : n); }; };
    const Case cases[] = {
        {"whole", kStem + "201151F2", [](QByteArray b) { return b; }, "own"},
        {"cut inside a line", kStem + "201152F2", keep(-60), "cut"},
        {"cut after a line, the trailer lost", kStem + "201153F2", keep(-27), "cut"},
        {"its header only", kStem + "201154F2", [](QByteArray b) { return b.left(b.indexOf('\n') + 1); }, "cut"},
        {"cut inside its header", kStem + "201155F2", keep(20), "cut"},
        {"empty", kStem + "201156F2", keep(0), "cut"},
        {"another office's", QStringLiteral("Denture9000X90001201157F2"),
         [](QByteArray b) { return b.replace("8000X", "9000X"); }, "foreign"},
        {"renamed", kStem + "201158F2.old", [](QByteArray b) { return b; }, "none"},
    };
    QDate day(2011, 5, 1);
    for (const Case& c : cases) {
        nationalF2Sent(history(), c.name, day, {{"A", "1"}, {"B", "0"}});
        QFile f(QDir(history()).filePath(c.name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray damaged = c.damage(f.readAll());
        f.resize(0);
        f.write(damaged);
        f.close();

        const NationalFiles files = readNationalFiles(history(), QStringLiteral("8000X"), {"A", "B"});
        const QString readAs = files.own.contains(c.name)   ? "own"
            : files.cut.contains(c.name)                     ? "cut"
            : !files.foreign.isEmpty()                      ? "foreign"
                                                            : "none";
        EXPECT_EQ(readAs, QString::fromLatin1(c.readAs)) << c.what;
        EXPECT_EQ(files.allReadable(), readAs == "own" || readAs == "none") << c.what;
        if (readAs == "foreign") {
            EXPECT_EQ(files.foreign.first().code, QStringLiteral("9000X")) << c.what;
        }
        // Only a whole file of this office tells what the nation holds.
        using Lines = QHash<QString, NationalLine>;
        const Lines told{{"A", NationalLine::Live}, {"B", NationalLine::Withdrawn}};
        EXPECT_EQ(files.last, readAs == "own" ? told : Lines()) << c.what;
        QFile::remove(QDir(history()).filePath(c.name));
        day = day.addDays(1);
    }
    EXPECT_FALSE(readNationalFiles(history() + QStringLiteral("X"), QStringLiteral("8000X"), {"A"}).folderFound);
}

TEST_F(NationalWithdrawalsTest, AnEarlierBuildsElderIsToldOfOneWithdrawalAndNoneWhileAFittingOfTheElderIsLive)
{
    // Rows of an earlier build, which kept no record of what the nation
    // holds: an elder's first fitting passed on and its withdrawal told; a
    // second fitting added here and passed on.
    sqlc("DROP INDEX GeneralHistoryInsert_Undecided");
    sqlc("ALTER TABLE GeneralHistoryInsert DROP COLUMN NationalHeld");
    fitting({"3000000000001", 1, QVariant(), "5", "0"});
    fitting({"3000000000001", 1, QVariant(), "1", "1"});
    nationalF2Sent(history(), kStem + "2011420F2", QDate(2011, 4, 20), {{"3000000000001", "1"}});
    nationalF2Sent(history(), kStem + "2011425F2", QDate(2011, 4, 25), {{"3000000000001", "0"}});
    nationalF2Sent(history(), kStem + "2011430F2", QDate(2011, 4, 30), {{"3000000000001", "1"}});
    // The nation's line of the elder is the live fitting's.
    EXPECT_EQ(exporter().runOfficeF2(options(), "8000X").count, 0);

    // Withdrawn too: one line tells it, of the fitting passed on last.
    sqlc("UPDATE GeneralHistoryInsert SET FlagDelete = '0', FlagEdit = '0' WHERE rowid = 2");
    const ElderlyExportResult r = exporter().runOfficeF2(options(), "8000X");
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(column("GeneralHistoryInsert", "FlagEdit || ' ' || ifnull(EditDate, 'null')"), "5 null,5 2011-05-10");
    EXPECT_EQ(exporter().runOfficeF2(options(), "8000X").count, 0);
}

TEST_F(NationalWithdrawalsTest, AnEarlierBuildsWithdrawalsAreToldOnceWhereTheNationHoldsTheFittingAndNeverElse)
{
    sqlc("DROP INDEX GeneralHistoryInsert_Undecided");
    sqlc("ALTER TABLE GeneralHistoryInsert DROP COLUMN NationalHeld");
    struct Case {
        const char* what;
        QString pid;
        QList<std::pair<const char*, const char*>> rows; // FlagDelete, FlagEdit (null: Null), in order
        const char* national;                            // its last national line: "1", "0", none
    };
    const Case cases[] = {
        {"passed on, its mark emptied by the unit's withdrawal", "3000000000011", {{"0", nullptr}}, "1"},
        {"passed on and withdrawn", "3000000000012", {{"0", "0"}}, "1"},
        {"never passed on", "3000000000013", {{"0", nullptr}}, nullptr},
        {"withdrawn with the run's mark, no file left", "3000000000014", {{"0", "1"}}, nullptr},
        {"corrected, then withdrawn, no file naming it", "3000000000015", {{"0", "0"}}, nullptr},
        {"withdrawn here, the mark left \"5\"", "3000000000016", {{"0", "5"}}, "1"},
        {"two withdrawn, the one passed on first", "3000000000017", {{"0", "0"}, {"0", nullptr}}, "1"},
        {"its withdrawal in the last file", "3000000000018", {{"0", "0"}}, "0"},
        {"re-fitted, the new fitting passed on", "3000000000019", {{"0", "0"}, {"1", "1"}}, "1"},
        {"re-fitted, the new fitting not yet passed on", "3000000000020", {{"0", "0"}, {"1", nullptr}}, "1"},
    };
    QList<std::pair<QString, QString>> sent;
    for (const Case& c : cases) {
        for (const auto& [flagDelete, flagEdit] : c.rows)
            fitting({c.pid, 1, QVariant(), flagEdit ? QVariant(QString::fromLatin1(flagEdit)) : QVariant(),
                     QString::fromLatin1(flagDelete)});
        if (c.national)
            sent << std::pair{c.pid, QString::fromLatin1(c.national)};
    }
    nationalF2Sent(history(), kStem + "2011420F2", QDate(2011, 4, 20), sent);

    const ElderlyExportResult r = exporter().runOfficeF2(options(), "8000X");
    QStringList told;
    for (const QString& line : exported(r.fileName).split(QStringLiteral("\r\n"))) {
        const QStringList pieces = line.split(QLatin1Char('@'));
        if (pieces.size() == 54)
            told << pieces[0].right(2) + QLatin1Char(' ') + pieces[39];
    }
    EXPECT_EQ(told, (QStringList{"11 0", "12 0", "14 0", "16 0", "17 0", "20 0", "20 1"}));
    EXPECT_EQ(column("GeneralHistoryInsert", "FlagEdit"),
              "5,5,null,5,0,5,5,null,0,0,1,5,1");
    // Told once: the folder is no longer read.
    QDir(history()).removeRecursively();
    QDir().mkpath(history());
    Clock::setFixed(QDateTime(QDate(2011, 5, 11), QTime(9, 0)));
    EXPECT_EQ(exporter().runOfficeF2(options(), "8000X").count, 0);
}

TEST_F(NationalWithdrawalsTest, AWithdrawalNoNationalFileCanNameWaitsOnlyWhereTheMarksShowASendThatIsMissing)
{
    struct Case {
        const char* what;
        bool folder;          // the history folder there (empty)
        const char* otherRun; // another elder's mark a national run left, or none
        qint64 waiting;
        // What the office changed of the withdrawn fitting (none: nothing),
        // and the mark it was left with.
        const char* officeFields = "Disease";
        const char* flagEdit = "0";
    };
    const Case cases[] = {
        {"never sent, the folder missing", false, nullptr, 0, nullptr, nullptr},
        {"never sent, the folder empty", true, nullptr, 0, nullptr, nullptr},
        // The correction's "0" may stand over a run's mark: no file tells.
        {"corrected here, no run marked, the folder missing", false, nullptr, 1},
        {"corrected here, no run marked, the folder empty", true, nullptr, 1},
        {"a run marked another fitting, the folder missing", false, "1", 1},
        {"an import reopened a fitting a run marked, its file gone", true, "0", 1},
        // Withdrawn here, never corrected: its "0" was a run's mark.
        {"the office withdrew a fitting a run marked, the folder empty", true, nullptr, 1, "FlagDelete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlc("DELETE FROM GeneralHistoryInsert");
        sqlc("DELETE FROM StartupRepair WHERE Name = 'SettleNationalHoldings'");
        sqlc("DROP INDEX IF EXISTS GeneralHistoryInsert_Undecided");
        sqlc("ALTER TABLE GeneralHistoryInsert DROP COLUMN NationalHeld");
        QDir(history()).removeRecursively();
        if (c.folder)
            QDir().mkpath(history());
        // Corrected here, then withdrawn by the unit's file: "0".
        fitting({"3000000000001", 1, QVariant(), c.flagEdit ? QVariant(QString::fromLatin1(c.flagEdit)) : QVariant(),
                 "0", "2011-04-01"});
        if (c.officeFields)
            sqlc("UPDATE GeneralHistoryInsert SET OfficeEditDate = '2011-04-05', OfficeEditFields = ?",
                 {QString::fromLatin1(c.officeFields)});
        if (c.otherRun)
            fitting({"3000000000002", 1, QVariant(), QString::fromLatin1(c.otherRun), "1", "2011-04-01", "2011-04-06"});
        const NationalSettling settled = settleNationalHoldings(controlDb(), history(), QStringLiteral("8000X"));
        EXPECT_EQ(settled.undecided, c.waiting);
        EXPECT_EQ(settled.notice.isEmpty(), c.waiting == 0) << settled.notice.toStdString();
        EXPECT_EQ(column("GeneralHistoryInsert", "ifnull(NationalHeld, 'null')").section(',', 0, 0),
                  c.waiting ? "U" : "null");
    }
}

// An earlier build's folder whose national files are lost. A live fitting
// an import changed after a run sent it ("0", never touched here) is held
// by the nation, so its withdrawal goes; a withdrawal the marks cannot
// tell of waits, and the office's own later run, which names only what it
// sent, does not decide it.
TEST_F(NationalWithdrawalsTest, WithTheFilesLostALiveFittingChangedAfterASendIsHeldAndAWithdrawalThatWaitsStaysUndecided)
{
    sqlc("DROP INDEX GeneralHistoryInsert_Undecided");
    sqlc("ALTER TABLE GeneralHistoryInsert DROP COLUMN NationalHeld");
    QDir().mkpath(history());
    const QString changed = QStringLiteral("3000000000001");
    const QString waits = QStringLiteral("3000000000002");
    fitting({changed, 1, QVariant(), "0", "1", "2011-04-01"});
    fitting({waits, 1, QVariant(), "0", "0", "2011-04-01"});
    sqlc("UPDATE GeneralHistoryInsert SET OfficeEditDate = '2011-04-05', OfficeEditFields = 'Disease' WHERE PID = ?",
         {waits});

    const NationalSettling settled = settleNationalHoldings(controlDb(), history(), QStringLiteral("8000X"));
    EXPECT_EQ(settled.undecided, 1);
    EXPECT_EQ(column("GeneralHistoryInsert", "ifnull(NationalHeld, 'null')"), "1,U");

    // The unit withdraws the changed fitting: the nation hears it.
    sqlc("UPDATE GeneralHistoryInsert SET FlagDelete = '0' WHERE PID = ?", {changed});
    const ElderlyExportResult r = exporter().runOfficeF2(options(), "8000X");
    QStringList told;
    for (const QString& line : exported(r.fileName).split(QStringLiteral("\r\n"))) {
        const QStringList pieces = line.split(QLatin1Char('@'));
        if (pieces.size() == 54)
            told << pieces[0] + QLatin1Char(' ') + pieces[39];
    }
    EXPECT_EQ(told, QStringList{changed + QStringLiteral(" 0")});

    // That run's file is there now and names only the changed fitting.
    const NationalSettling later = settleNationalHoldings(controlDb(), history(), QStringLiteral("8000X"));
    EXPECT_EQ(later.undecided, 1);
    EXPECT_EQ(column("GeneralHistoryInsert", "ifnull(NationalHeld, 'null')").section(',', 1, 1), "U");
}

// A correction here leaves "0" whether or not a run sent the fitting, so
// with no national file and no other mark a corrected live fitting waits
// undecided, telling no one while it is live: the next send records it.
// Withdrawn first, its withdrawal waits and the officer is told.
TEST_F(NationalWithdrawalsTest, ALiveFittingCorrectedHereWithNoFileLeftWaitsAndIsToldOfOnlyOnceWithdrawn)
{
    for (const bool withdrawnFirst : {false, true}) {
        SCOPED_TRACE(withdrawnFirst ? "withdrawn before the next send" : "live at the next send");
        sqlc("DELETE FROM GeneralHistoryInsert");
        sqlc("DELETE FROM StartupRepair WHERE Name = 'SettleNationalHoldings'");
        sqlc("DROP INDEX IF EXISTS GeneralHistoryInsert_Undecided");
        sqlc("ALTER TABLE GeneralHistoryInsert DROP COLUMN NationalHeld");
        QDir(history()).removeRecursively();
        QDir().mkpath(history());
        fitting({"3000000000001", 1, QVariant(), "0", "1", "2011-04-01"});
        sqlc("UPDATE GeneralHistoryInsert SET OfficeEditDate = '2011-04-05', OfficeEditFields = 'Disease'");

        const NationalSettling settled = settleNationalHoldings(controlDb(), history(), QStringLiteral("8000X"));
        EXPECT_EQ(settled.undecided, 0);
        EXPECT_TRUE(settled.notice.isEmpty());
        EXPECT_EQ(column("GeneralHistoryInsert", "ifnull(NationalHeld, 'null')"), "U");

        if (withdrawnFirst)
            sqlc("UPDATE GeneralHistoryInsert SET FlagDelete = '0'");
        const ElderlyExportResult r = exporter().runOfficeF2(options(), "8000X");
        EXPECT_EQ(r.count, withdrawnFirst ? 0 : 1);
        EXPECT_EQ(r.notice.isEmpty(), !withdrawnFirst) << r.notice.toStdString();
        EXPECT_EQ(column("GeneralHistoryInsert", "ifnull(NationalHeld, 'null')"), withdrawnFirst ? "U" : "1");
    }
}
