// An elder's fitting withdrawn at a unit or at its office, carried by the
// program's own files and runs: the office's national F2 tells the nation
// of a withdrawal once for every fitting an earlier national F2 carried,
// whichever build stored the withdrawal, and never of one it did not.
#include "ElderlyOfficeSteps.h"
#include "ElderlySamples.h"
#include "ProgramFolderFixture.h"

#include "elderly/DentureRecords.h"
#include "exchange/ElderlyExport.h"
#include "exchange/ImportF2File.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/Startup.h"

using namespace exchange;

namespace {

const QString kUnit = QStringLiteral("10701");
const QString kOffice = QStringLiteral("8000X");

struct Elder {
    QString pid;
    QString name;
};
const Elder kA{QStringLiteral("3100100777018"), QStringLiteral("นางสายใจ ดีงาม")};
const Elder kB{QStringLiteral("3100100777026"), QStringLiteral("นายสมปอง ใจดี")};
const Elder kC{QStringLiteral("3100100777034"), QStringLiteral("นางบุญมา สุขใจ")};

QDateTime day(int d)
{
    return QDateTime(QDate(2026, 12, d), QTime(10, 0));
}

QString withdrawn(const Elder& e)
{
    return e.pid + QStringLiteral(" 0");
}

QString live(const Elder& e)
{
    return e.pid + QStringLiteral(" 1");
}

} // namespace

class ElderlyNationalWithdrawalTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        if (HasFatalFailure())
            return;
        Clock::setFixed(day(12));
    }

    void asUnit() { useInstallation(folder(), kUnit, QStringLiteral("8000"), QStringLiteral("nurse1")); }
    void asOffice() { useInstallation(officeFolder(), kOffice, QStringLiteral("8000"), QStringLiteral("officer1")); }

    // An elder's fitting stored at the unit, inserted or not.
    void fittedAtUnit(const Elder& e, bool inserted)
    {
        asUnit();
        DentureCase c = acrossparts::sampleFitting(e.pid, e.name, kUnit);
        c.inserted = inserted;
        ASSERT_EQ(DentureRecords().add(c, acrossparts::sampleChart(), DentureRecords::current()),
                  DentureRecords::Outcome::Stored);
    }
    // The unit's F2 run today through the office's import, which adds and
    // rewrites as many rows as given; the office's installation is in use
    // on return.
    void sendAndImport(qint64 added, qint64 rewritten)
    {
        asUnit();
        ElderlyExport run(mainDb(), controlDb(), path(QStringLiteral("ExportDenture")),
                          path(QStringLiteral("ExportDentureHistory")));
        ElderlyExportOptions o;
        o.period = QStringLiteral("1");
        o.exportDate = Clock::today();
        const QString sent = run.runUnitF2(o).fileName;
        ASSERT_FALSE(sent.isEmpty());
        asOffice();
        const ImportOutcome out = acrossparts::importIntoOffice(ImportF2File(), mainDb(), controlDb(), folder(),
                                                                officeFolder(), sent, sent, QStringLiteral("2569"));
        EXPECT_EQ(out.added, added);
        EXPECT_EQ(out.rewritten, rewritten);
    }
    // The unit deletes the elders' sent fittings and sends the withdrawals.
    void deletedAtUnit(const QList<Elder>& elders)
    {
        asUnit();
        for (const Elder& e : elders)
            ASSERT_TRUE(DentureRecords().remove(e.pid, DentureRecords::current()).sent) << e.name.toStdString();
    }

    QStringList passOn() { return acrossparts::nationalF2Records(mainDb(), controlDb(), officeFolder(), kOffice); }

    // FlagDelete and FlagEdit of an elder's fitting at the office.
    QString marksOf(const Elder& e) const
    {
        return Db::scalar(controlDb(), QStringLiteral("SELECT FlagDelete || ' ' || ifnull(FlagEdit, 'null') FROM "
                                                      "GeneralHistoryInsert WHERE PID = ?"),
                          {e.pid})
            ->toString();
    }
};

TEST_F(ElderlyNationalWithdrawalTest, AFittingWithdrawnBeforeTheOfficePassedItOnNeverGoesToTheNation)
{
    // C is fitted, sent, imported and passed on.
    fittedAtUnit(kC, true);
    sendAndImport(1, 0);
    EXPECT_EQ(passOn(), QStringList{live(kC)});

    // A and B are fitted and inserted, sent and imported, not passed on.
    Clock::setFixed(day(13));
    fittedAtUnit(kA, true);
    fittedAtUnit(kB, true);
    sendAndImport(2, 0);

    // The unit deletes A and sends the withdrawal, which the office takes;
    // the office withdraws B and C in its correction window.
    Clock::setFixed(day(14));
    deletedAtUnit({kA});
    sendAndImport(0, 1);
    const DentureRecords office(DentureRecords::provincialCorrection());
    ASSERT_TRUE(office.withdraw(kB.pid, DentureRecords::current()));
    ASSERT_TRUE(office.withdraw(kC.pid, DentureRecords::current()));

    // The nation hears of C's withdrawal once, of A and B never.
    EXPECT_EQ(passOn(), QStringList{withdrawn(kC)});
    Clock::setFixed(day(15));
    EXPECT_EQ(passOn(), QStringList{});
    EXPECT_EQ(marksOf(kA), QStringLiteral("0 null"));
    EXPECT_EQ(marksOf(kB), QStringLiteral("0 null"));
    EXPECT_EQ(marksOf(kC), QStringLiteral("0 5"));
}

TEST_F(ElderlyNationalWithdrawalTest, AnOfficeUpgradedInPlaceTellsTheNationOnceOfTheWithdrawalsAnEarlierBuildImported)
{
    // A (not inserted) and B (inserted) are fitted, sent, imported and
    // passed on; C (inserted) is fitted, sent and imported only.
    fittedAtUnit(kA, false);
    fittedAtUnit(kB, true);
    sendAndImport(2, 0);
    EXPECT_EQ(passOn(), (QStringList{live(kA), live(kB)}));
    Clock::setFixed(day(13));
    fittedAtUnit(kC, true);
    sendAndImport(1, 0);

    // The unit deletes all three and sends the withdrawals. The office took
    // that file with an earlier build, which stored each withdrawal with
    // its mark emptied and had no version or changed-field columns; then
    // the program is upgraded in place.
    Clock::setFixed(day(14));
    deletedAtUnit({kA, kB, kC});
    asOffice();
    Db::exec(controlDb(), QStringLiteral("UPDATE GeneralHistoryInsert SET FlagDelete = '0', FlagEdit = NULL, "
                                         "DeletePerson = 'nurse1', EditDate = NULL"));
    for (const char* column : {"OfficeEditFields", "ImportVersion"})
        Db::exec(controlDb(), QStringLiteral("ALTER TABLE GeneralHistoryInsert DROP COLUMN %1").arg(QLatin1String(column)));
    Db::closeAll();
    Startup::Main();
    ASSERT_TRUE(Db::scalar(controlDb(), QStringLiteral("SELECT count(*) FROM pragma_table_info('GeneralHistoryInsert') "
                                                       "WHERE name = 'ImportVersion'"))
                    ->toBool());

    // The nation hears of A's and B's withdrawals once, of C's never.
    EXPECT_EQ(passOn(), (QStringList{withdrawn(kA), withdrawn(kB)}));
    Clock::setFixed(day(15));
    EXPECT_EQ(passOn(), QStringList{});
    EXPECT_EQ(marksOf(kC), QStringLiteral("0 null"));
}
