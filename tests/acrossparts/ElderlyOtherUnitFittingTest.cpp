// An elder fitted by one unit, whose fitting that unit withdrew, fitted
// again by another unit or by the same unit in a later programme year. The
// office holds one live fitting of an elder: another unit's or year's line
// is kept out only while it would change the live fitting of another, and
// stands as a fitting of its own once none is live, whichever of the
// files came first. The nation hears the withdrawal before the new fitting.
#include "ElderlyOfficeSteps.h"
#include "ElderlySamples.h"
#include "ProgramFolderFixture.h"

#include "elderly/DentureRecords.h"
#include "exchange/ElderlyExport.h"
#include "exchange/ImportDecision.h"
#include "exchange/ImportF2File.h"
#include "platform/Clock.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using namespace exchange;

namespace {

const QString kUnitA = QStringLiteral("10701");
const QString kUnitB = QStringLiteral("10702");
const QString kOffice = QStringLiteral("8000X");
const QString kPid = QStringLiteral("3100100777018");
const QString kName = QStringLiteral("นางสายใจ ดีงาม");
const QString kThisYear = QStringLiteral("2569");
const QString kLastYear = QStringLiteral("2568");

// What tells the two fittings apart: the disease recorded with each.
const QString kFirst = QStringLiteral("เบาหวาน");
const QString kSecond = QStringLiteral("หัวใจ");

QDateTime at(int day)
{
    return QDateTime(QDate(2026, 12, day), QTime(10, 0));
}

} // namespace

class ElderlyOtherUnitFittingTest : public ProgramFolderFixture {
protected:
    struct Mailed {
        QString name;
        QByteArray bytes;
    };

    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_unitB = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_unitB->isValid());
        prepareProgramFolder(m_unitB->path());
        Clock::setFixed(at(12));
    }

    QString unitFolder(const QString& unit) const { return unit == kUnitA ? folder() : m_unitB->path(); }
    void asUnit(const QString& unit)
    {
        useInstallation(unitFolder(unit), unit, QStringLiteral("8000"), QStringLiteral("nurse1"));
    }
    void asOffice() { useInstallation(officeFolder(), kOffice, QStringLiteral("8000"), QStringLiteral("officer1")); }

    void fitAt(const QString& unit, const QString& disease)
    {
        asUnit(unit);
        const DentureCase c = acrossparts::sampleFitting(kPid, kName, unit, disease);
        ASSERT_EQ(DentureRecords().add(c, acrossparts::sampleChart(), DentureRecords::current()),
                  DentureRecords::Outcome::Stored);
    }
    void withdrawAt(const QString& unit)
    {
        asUnit(unit);
        ASSERT_TRUE(DentureRecords().remove(kPid, DentureRecords::current()).sent);
    }
    Mailed sendAt(const QString& unit, const QString& period)
    {
        asUnit(unit);
        const QDir exports(QDir(unitFolder(unit)).filePath(QStringLiteral("ExportDenture")));
        ElderlyExport run(mainDb(), controlDb(), exports.path(),
                          QDir(unitFolder(unit)).filePath(QStringLiteral("ExportDentureHistory")));
        ElderlyExportOptions o;
        o.period = period;
        o.exportDate = Clock::today();
        const QString name = run.runUnitF2(o).fileName;
        EXPECT_FALSE(name.isEmpty());
        QFile f(exports.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return {name, f.readAll()};
    }
    ImportOutcome importAtOffice(const Mailed& file, const QString& year = kThisYear)
    {
        asOffice();
        return acrossparts::importReceived(ImportF2File(), mainDb(), controlDb(), officeFolder(), file.name, file.bytes,
                                           year);
    }

    // The office's rows of the elder, in one order: "FlagDelete:disease:unit:year".
    std::string officeRows()
    {
        asOffice();
        QStringList out;
        for (const QSqlRecord& r :
             Db::rows(controlDb(), QStringLiteral("SELECT FlagDelete || ':' || Disease || ':' || Cup_CodeInsert || ':' || "
                                                  "YEARS FROM GeneralHistoryInsert WHERE PID = ?"),
                      {kPid}))
            out << r.value(0).toString();
        std::sort(out.begin(), out.end());
        return out.join(QStringLiteral(" / ")).toStdString();
    }
    static QString row(bool live, const QString& disease, const QString& unit, const QString& year = kThisYear)
    {
        return QStringLiteral("%1:%2:%3:%4").arg(live ? QStringLiteral("1") : QStringLiteral("0"), disease, unit, year);
    }
    static std::string rows(QStringList written)
    {
        std::sort(written.begin(), written.end());
        return written.join(QStringLiteral(" / ")).toStdString();
    }
    // The office's national F2 now, in file order: "FlagDelete:disease".
    std::string passOn()
    {
        asOffice();
        QStringList out;
        for (const QStringList& l : acrossparts::nationalF2Lines(mainDb(), controlDb(), officeFolder(), kOffice))
            out << l.value(39) + QLatin1Char(':') + l.value(6);
        return out.join(QStringLiteral(" / ")).toStdString();
    }

    // Unit A's fitting, imported by the office and passed on to the nation.
    void firstFittingPassedOn(const QString& year = kThisYear)
    {
        fitAt(kUnitA, kFirst);
        importAtOffice(sendAt(kUnitA, QStringLiteral("1")), year);
        EXPECT_EQ(passOn(), "1:" + kFirst.toStdString());
    }

private:
    std::unique_ptr<QTemporaryDir> m_unitB;
};

// Unit A withdrew its fitting and the office took the withdrawal; unit B
// then fits the elder. B's fitting is one of its own.
TEST_F(ElderlyOtherUnitFittingTest, AnotherUnitsFittingAfterTheWithdrawalIsStored)
{
    firstFittingPassedOn();
    Clock::setFixed(at(13));
    withdrawAt(kUnitA);
    importAtOffice(sendAt(kUnitA, QStringLiteral("2")));
    Clock::setFixed(at(14));
    fitAt(kUnitB, kSecond);
    const ImportOutcome taken = importAtOffice(sendAt(kUnitB, QStringLiteral("1")));
    EXPECT_EQ(taken.refusedNotes, QStringList{}) << taken.refusedNotes.join(u'\n').toStdString();

    EXPECT_EQ(officeRows(), rows({row(false, kFirst, kUnitA), row(true, kSecond, kUnitB)}));
    EXPECT_EQ(passOn(), "0:" + kFirst.toStdString() + " / 1:" + kSecond.toStdString());
    EXPECT_EQ(passOn(), "");
}

// Last programme year unit A fitted the elder and withdrew the fitting;
// this year it fits the elder again. The new fitting is this year's own.
TEST_F(ElderlyOtherUnitFittingTest, ANewYearsFittingAfterLastYearsWithdrawalIsStored)
{
    firstFittingPassedOn(kLastYear);
    Clock::setFixed(at(13));
    withdrawAt(kUnitA);
    importAtOffice(sendAt(kUnitA, QStringLiteral("2")), kLastYear);
    Clock::setFixed(at(14));
    fitAt(kUnitA, kSecond);
    importAtOffice(sendAt(kUnitA, QStringLiteral("3")), kThisYear);

    EXPECT_EQ(officeRows(), rows({row(false, kFirst, kUnitA, kLastYear), row(true, kSecond, kUnitA)}));
    EXPECT_EQ(passOn(), "0:" + kFirst.toStdString() + " / 1:" + kSecond.toStdString());
}

namespace {

struct LateWithdrawal {
    const char* name;
    bool withdrawnBeforeTheNewFitting; // which unit acted first
    bool newFittingImportedFirst;      // which file the office took first
};

void PrintTo(const LateWithdrawal& c, std::ostream* os)
{
    *os << c.name;
}

const LateWithdrawal kLateWithdrawals[] = {
    {"WithdrawnFirstImportedLate", true, true},
    {"FittedFirstImportedLate", false, true},
    {"WithdrawnFirstImportedInOrder", true, false},
    {"FittedFirstImportedInOrder", false, false},
};

} // namespace

class ElderlyLateWithdrawalOfAnotherUnitTest : public ElderlyOtherUnitFittingTest,
                                               public ::testing::WithParamInterface<LateWithdrawal> {};

// Unit B fits the elder while the office holds unit A's fitting live:
// B's fitting cannot stand beside it and is kept out, listed as another
// unit's. When A's withdrawal comes, B's fitting stands, as it would had
// the withdrawal come first.
TEST_P(ElderlyLateWithdrawalOfAnotherUnitTest, TheOtherUnitsKeptFittingStandsOnceTheLiveOneIsWithdrawn)
{
    const LateWithdrawal c = GetParam();
    firstFittingPassedOn();
    Mailed withdrawal;
    Mailed fitting;
    Clock::setFixed(at(13));
    if (c.withdrawnBeforeTheNewFitting) {
        withdrawAt(kUnitA);
        withdrawal = sendAt(kUnitA, QStringLiteral("2"));
    } else {
        fitAt(kUnitB, kSecond);
        fitting = sendAt(kUnitB, QStringLiteral("1"));
    }
    Clock::setFixed(at(14));
    if (c.withdrawnBeforeTheNewFitting) {
        fitAt(kUnitB, kSecond);
        fitting = sendAt(kUnitB, QStringLiteral("1"));
    } else {
        withdrawAt(kUnitA);
        withdrawal = sendAt(kUnitA, QStringLiteral("2"));
    }

    Clock::setFixed(at(15));
    if (c.newFittingImportedFirst) {
        const ImportOutcome kept = importAtOffice(fitting);
        EXPECT_EQ(kept.refusedNotes, QStringList{importNote(kName, ImportReason::OtherUnit, kUnitA)})
            << kept.refusedNotes.join(u'\n').toStdString();
        EXPECT_EQ(officeRows(), rows({row(true, kFirst, kUnitA)}));
        EXPECT_EQ(passOn(), "");
        importAtOffice(withdrawal);
    } else {
        importAtOffice(withdrawal);
        importAtOffice(fitting);
    }

    EXPECT_EQ(officeRows(), rows({row(false, kFirst, kUnitA), row(true, kSecond, kUnitB)}));
    EXPECT_EQ(passOn(), "0:" + kFirst.toStdString() + " / 1:" + kSecond.toStdString());
    EXPECT_EQ(passOn(), "");
}

INSTANTIATE_TEST_SUITE_P(Orders, ElderlyLateWithdrawalOfAnotherUnitTest, ::testing::ValuesIn(kLateWithdrawals),
                         [](const ::testing::TestParamInfo<LateWithdrawal>& info) {
                             return std::string(info.param.name);
                         });

// Unit A fitted the elder and withdrew the fitting; unit B fits the elder
// after it. B's file reaches the office first, so A's fitting, come later,
// is kept out as another unit's. When A's withdrawal comes, A's fitting
// ends withdrawn: it changes no live fitting, so it stands beside B's,
// withdrawn, and the nation, which never held it, hears nothing of it.
TEST_F(ElderlyOtherUnitFittingTest, TheFirstUnitsFittingKeptOutComesInWithdrawnWhenItsWithdrawalComes)
{
    fitAt(kUnitA, kFirst);
    const Mailed fittedAtA = sendAt(kUnitA, QStringLiteral("1"));
    Clock::setFixed(at(13));
    withdrawAt(kUnitA);
    const Mailed withdrawnAtA = sendAt(kUnitA, QStringLiteral("2"));
    fitAt(kUnitB, kSecond);
    const Mailed fittedAtB = sendAt(kUnitB, QStringLiteral("1"));

    Clock::setFixed(at(14));
    importAtOffice(fittedAtB);
    EXPECT_EQ(passOn(), "1:" + kSecond.toStdString());
    const ImportOutcome kept = importAtOffice(fittedAtA);
    EXPECT_EQ(kept.refusedNotes, QStringList{importNote(kName, ImportReason::OtherUnit, kUnitB)})
        << kept.refusedNotes.join(u'\n').toStdString();
    EXPECT_EQ(officeRows(), rows({row(true, kSecond, kUnitB)}));

    importAtOffice(withdrawnAtA);
    EXPECT_EQ(officeRows(), rows({row(false, kFirst, kUnitA), row(true, kSecond, kUnitB)}));
    EXPECT_EQ(passOn(), "");
}
