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
#include "exchange/NationalF2History.h"
#include "shell/ProgramState.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
const Elder kD{QStringLiteral("3100100777042"), QStringLiteral("นายมั่น คงดี")};
const Elder kE{QStringLiteral("3100100777051"), QStringLiteral("นางแก้ว ใสสะอาด")};
const Elder kF{QStringLiteral("3100100777069"), QStringLiteral("นายทอง มีสุข")};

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
        EXPECT_EQ(out.added, added) << out.refusedNotes.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(out.rewritten, rewritten);
    }
    // The unit deletes the elders' sent fittings and sends the withdrawals.
    void deletedAtUnit(const QList<Elder>& elders)
    {
        asUnit();
        for (const Elder& e : elders)
            ASSERT_TRUE(DentureRecords().remove(e.pid, DentureRecords::current()).sent) << e.name.toStdString();
    }

    // The column of what the nation holds gone, as an earlier build kept
    // none (its index first: SQLite keeps a column an index names).
    void dropNationalHeld()
    {
        Db::exec(controlDb(), QStringLiteral("DROP INDEX GeneralHistoryInsert_Undecided"));
        Db::exec(controlDb(), QStringLiteral("ALTER TABLE GeneralHistoryInsert DROP COLUMN NationalHeld"));
    }

    // The history folder as it was: from the copy, the other office's file out.
    void putBack(const QString& copy)
    {
        history().removeRecursively();
        ASSERT_TRUE(QDir().mkpath(history().path()));
        for (const QString& name : QDir(copy).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(copy).filePath(name), history().filePath(name)));
    }

    QStringList start()
    {
        Db::closeAll();
        return Startup::Main({}, settleNationalHoldingsAtStart);
    }

    ElderlyExportResult sendToNation()
    {
        const QDir office(officeFolder());
        ElderlyExport run(mainDb(), controlDb(), office.filePath(QStringLiteral("ExportDenture")), history().path());
        ElderlyExportOptions o;
        o.period = QStringLiteral("1");
        o.exportDate = Clock::today();
        return run.runOfficeF2(o, kOffice);
    }

    QStringList passOn() { return acrossparts::nationalF2Records(mainDb(), controlDb(), officeFolder(), kOffice); }

    // The files of the office's history folder, by name.
    QDir history() const { return QDir(QDir(officeFolder()).filePath(QStringLiteral("ExportDentureHistory"))); }
    QStringList historyFiles() const { return history().entryList(QDir::Files, QDir::Name); }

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
    dropNationalHeld();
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

namespace {

// What the national F2 files in the history folder may suffer between two
// sends, and when: before the next send, or after it, to the file it wrote.
enum class Fault { Deleted, Renamed, Emptied, Cut, Foreign, SentDeleted, SentCut };

struct FaultCase {
    const char* what;
    Fault fault;
};

const FaultCase kFaults[] = {
    {"the passed-on file deleted", Fault::Deleted},
    {"the passed-on file renamed", Fault::Renamed},
    {"the passed-on file left with its header", Fault::Emptied},
    {"the passed-on file cut in half", Fault::Cut},
    {"another office's file beside it, telling the withdrawals", Fault::Foreign},
    {"the sent file deleted after its send", Fault::SentDeleted},
    {"the sent file cut after its send", Fault::SentCut},
};

// Keeps the first bytes of a file.
void cutTo(const QString& file, qint64 size)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << file.toStdString();
    ASSERT_TRUE(f.resize(size));
}

} // namespace

class ElderlyNationalHistoryFaultTest : public ElderlyNationalWithdrawalTest,
                                        public ::testing::WithParamInterface<FaultCase> {
protected:
    // Breaks the history folder as the case says; names: the files there
    // now, the last one the latest send's.
    void breakHistory(const QStringList& names)
    {
        ASSERT_FALSE(names.isEmpty());
        const QString last = history().filePath(names.last());
        switch (GetParam().fault) {
        case Fault::Deleted:
        case Fault::SentDeleted:
            ASSERT_TRUE(QFile::remove(last));
            break;
        case Fault::Renamed:
            ASSERT_TRUE(QFile::rename(last, last + QStringLiteral(".old")));
            break;
        case Fault::Emptied: {
            QFile f(last);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const qint64 header = f.readLine().size();
            f.close();
            cutTo(last, header);
            break;
        }
        case Fault::Cut:
        case Fault::SentCut:
            cutTo(last, QFileInfo(last).size() / 2);
            break;
        case Fault::Foreign: {
            // Another office's national file of a later day, its lines
            // withdrawn: it tells nothing of what this office sent.
            QFile mine(last);
            ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
            QByteArray bytes = mine.readAll();
            bytes.replace("@1@", "@0@").replace("8000X", "9000X").replace("20261212", "20261213");
            QFile other(history().filePath(QStringLiteral("Denture9000X9000120261213F2")));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write(bytes);
            break;
        }
        }
    }
    bool afterItsSend() const { return GetParam().fault == Fault::SentDeleted || GetParam().fault == Fault::SentCut; }
};

TEST_P(ElderlyNationalHistoryFaultTest, EveryWithdrawalGoesOnceWhateverBecameOfTheSentFiles)
{
    // A to D are fitted, sent, imported and passed on.
    for (const Elder& e : {kA, kB, kC, kD})
        fittedAtUnit(e, e.pid == kB.pid);
    sendAndImport(4, 0);
    EXPECT_EQ(passOn(), (QStringList{live(kA), live(kB), live(kC), live(kD)}));

    // The unit withdraws A and B, the office C; D stays.
    Clock::setFixed(day(13));
    deletedAtUnit({kA, kB});
    sendAndImport(0, 2);
    ASSERT_TRUE(DentureRecords(DentureRecords::provincialCorrection()).withdraw(kC.pid, DentureRecords::current()));

    if (!afterItsSend())
        breakHistory(historyFiles());
    Clock::setFixed(day(14));
    EXPECT_EQ(passOn(), (QStringList{withdrawn(kA), withdrawn(kB), withdrawn(kC)}));
    if (afterItsSend())
        breakHistory(historyFiles());
    Clock::setFixed(day(15));
    EXPECT_EQ(passOn(), QStringList{});
    EXPECT_EQ(marksOf(kA), QStringLiteral("0 5"));
    EXPECT_EQ(marksOf(kC), QStringLiteral("0 5"));
    EXPECT_EQ(marksOf(kD), QStringLiteral("1 1"));
}

INSTANTIATE_TEST_SUITE_P(HistoryFolder, ElderlyNationalHistoryFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::to_string(info.index);
                         });

TEST_F(ElderlyNationalWithdrawalTest, OfAnEldersTwoWithdrawnFittingsTheNationHearsOfTheOneItHolds)
{
    // A's first fitting is passed on; the unit deletes it and fits A anew
    // (inserted), one file carrying both; the office withdraws the new one
    // before passing it on.
    fittedAtUnit(kA, false);
    sendAndImport(1, 0);
    EXPECT_EQ(passOn(), QStringList{live(kA)});
    Clock::setFixed(day(13));
    deletedAtUnit({kA});
    fittedAtUnit(kA, true);
    sendAndImport(1, 1);
    ASSERT_TRUE(DentureRecords(DentureRecords::provincialCorrection()).withdraw(kA.pid, DentureRecords::current()));

    // The withdrawal goes once, of the first fitting (not inserted).
    Clock::setFixed(day(14));
    EXPECT_EQ(passOn(), QStringList{withdrawn(kA)});
    EXPECT_EQ(Db::scalar(controlDb(), QStringLiteral("SELECT group_concat(FlagDelete || ' ' || ifnull([Insert], '') "
                                                     "|| ' ' || ifnull(NationalHeld, 'null'), ', ') FROM "
                                                     "(SELECT * FROM GeneralHistoryInsert ORDER BY rowid)"))
                  ->toString(),
              QStringLiteral("0  0, 0 9 null"));
    Clock::setFixed(day(15));
    EXPECT_EQ(passOn(), QStringList{});
}

namespace {

// The marks an earlier build left on the office's fittings: A passed on
// and withdrawn by the unit's file, B and F passed on and withdrawn by the
// office, C withdrawn by the unit before it was passed on, D withdrawn and
// told, E passed on and live.
struct EarlierBuild {
    const char* commit;
    const char* a; // the unit's withdrawal, as that build's import left it
    const char* f; // the office's withdrawal of a passed-on fitting
};

const EarlierBuild kEarlierBuilds[] = {
    // Its import emptied the mark of the row it rewrote.
    {"4cc5b0e", nullptr, "0"},
    // Its import made a passed-on row "0"; a withdrawal of its own kept "1".
    {"a09d906", "0", "1"},
};

} // namespace

class ElderlyNationalUpgradeTest : public ElderlyNationalWithdrawalTest,
                                   public ::testing::WithParamInterface<EarlierBuild> {};

TEST_P(ElderlyNationalUpgradeTest, PassedOnWithdrawalsGoOnceAndOthersNeverWhateverTheFolderLaterHolds)
{
    // A, B, D, E and F are fitted, sent, imported and passed on.
    for (const Elder& e : {kA, kB, kD, kE, kF})
        fittedAtUnit(e, e.pid == kB.pid);
    sendAndImport(5, 0);
    EXPECT_EQ(passOn(), (QStringList{live(kA), live(kB), live(kD), live(kE), live(kF)}));
    // D withdrawn here and told.
    Clock::setFixed(day(13));
    const DentureRecords office(DentureRecords::provincialCorrection());
    ASSERT_TRUE(office.withdraw(kD.pid, DentureRecords::current()));
    EXPECT_EQ(passOn(), QStringList{withdrawn(kD)});
    // C fitted and sent; the unit withdraws A and C, the office B and F.
    Clock::setFixed(day(14));
    fittedAtUnit(kC, false);
    sendAndImport(1, 0);
    deletedAtUnit({kA, kC});
    sendAndImport(0, 2);
    asOffice();
    ASSERT_TRUE(office.withdraw(kB.pid, DentureRecords::current()));
    ASSERT_TRUE(office.withdraw(kF.pid, DentureRecords::current()));

    // The folder as the earlier build left it: its marks, no record of what
    // the nation holds, and the two national files it sent.
    const EarlierBuild& build = GetParam();
    const auto mark = [&](const Elder& e, const char* m) {
        Db::exec(controlDb(), QStringLiteral("UPDATE GeneralHistoryInsert SET FlagEdit = ? WHERE PID = ?"),
                 {m ? QVariant(QString::fromLatin1(m)) : QVariant(), e.pid});
    };
    mark(kA, build.a);
    mark(kB, "0");
    mark(kC, nullptr);
    mark(kD, "5");
    mark(kE, "1");
    mark(kF, build.f);
    dropNationalHeld();
    ASSERT_EQ(historyFiles().size(), 2);

    // The program starts as it does; then the history folder is emptied.
    Db::closeAll();
    Startup::Main({}, settleNationalHoldingsAtStart);
    for (const QString& name : historyFiles())
        ASSERT_TRUE(history().remove(name));

    // The nation hears of A's, B's and F's withdrawals once, of C's and
    // D's never again.
    Clock::setFixed(day(15));
    EXPECT_EQ(passOn(), (QStringList{withdrawn(kA), withdrawn(kB), withdrawn(kF)}));
    Clock::setFixed(day(16));
    EXPECT_EQ(passOn(), QStringList{});
    EXPECT_EQ(marksOf(kC), QStringLiteral("0 null"));
    EXPECT_EQ(marksOf(kE), QStringLiteral("1 1"));
}

INSTANTIATE_TEST_SUITE_P(EarlierBuilds, ElderlyNationalUpgradeTest, ::testing::ValuesIn(kEarlierBuilds),
                         [](const ::testing::TestParamInfo<EarlierBuild>& info) {
                             return std::string("From") + info.param.commit;
                         });

namespace {

// What became of the history folder the last release left, between the
// upgrade and the first start of this build: the first national file is
// the one that passed the withdrawn fittings on.
enum class Loss { None, FolderMissing, FileDeleted, FileRenamed, FileCut, HeaderOnly, ForeignFile };

struct LossCase {
    const char* name;
    Loss loss;
};

const LossCase kLosses[] = {
    {"Whole", Loss::None},
    {"FolderMissing", Loss::FolderMissing},
    {"PassedOnFileDeleted", Loss::FileDeleted},
    {"PassedOnFileRenamed", Loss::FileRenamed},
    {"PassedOnFileCut", Loss::FileCut},
    {"PassedOnFileLeftWithItsHeader", Loss::HeaderOnly},
    {"AnotherOfficesFileBeside", Loss::ForeignFile},
};

const QString kForeignFile = QStringLiteral("Denture9000X9000120261213F2");

} // namespace

class ElderlyNationalUpgradeLossTest : public ElderlyNationalWithdrawalTest,
                                       public ::testing::WithParamInterface<LossCase> {
protected:
    // Does to the folder what the case says; returns what the user must be
    // told of: the file, or the folder where no file is left to name.
    QString lose(const QString& passedOn)
    {
        const QString file = history().filePath(passedOn);
        switch (GetParam().loss) {
        case Loss::None:
            return QString();
        case Loss::FolderMissing:
            EXPECT_TRUE(history().removeRecursively());
            return history().path();
        case Loss::FileDeleted:
            EXPECT_TRUE(QFile::remove(file));
            return history().path();
        case Loss::FileRenamed:
            EXPECT_TRUE(QFile::rename(file, file + QStringLiteral(".old")));
            return history().path();
        case Loss::FileCut:
            cutTo(file, QFileInfo(file).size() / 2);
            return passedOn;
        case Loss::HeaderOnly: {
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            const qint64 header = f.readLine().size();
            f.close();
            cutTo(file, header);
            return passedOn;
        }
        case Loss::ForeignFile: {
            // Another office's national file of a later day, its lines
            // withdrawn: it tells nothing of what this office sent.
            QFile mine(file);
            EXPECT_TRUE(mine.open(QIODevice::ReadOnly));
            QByteArray bytes = mine.readAll();
            bytes.replace("@1@", "@0@").replace("8000X", "9000X").replace("20261212", "20261213");
            QFile other(history().filePath(kForeignFile));
            EXPECT_TRUE(other.open(QIODevice::WriteOnly));
            other.write(bytes);
            return kForeignFile;
        }
        }
        return QString();
    }
};

TEST_P(ElderlyNationalUpgradeLossTest, EveryWithdrawalGoesOnceWhenTheFilesAreBackAndTheUserIsToldWhileTheyAreNot)
{
    // A to E are fitted (B inserted), sent, imported and passed on.
    for (const Elder& e : {kA, kB, kC, kD, kE})
        fittedAtUnit(e, e.pid == kB.pid);
    sendAndImport(5, 0);
    EXPECT_EQ(passOn(), (QStringList{live(kA), live(kB), live(kC), live(kD), live(kE)}));
    // The office withdraws D and tells it; then the unit withdraws A and B,
    // and the office C.
    Clock::setFixed(day(13));
    const DentureRecords office(DentureRecords::provincialCorrection());
    ASSERT_TRUE(office.withdraw(kD.pid, DentureRecords::current()));
    EXPECT_EQ(passOn(), QStringList{withdrawn(kD)});
    deletedAtUnit({kA, kB});
    sendAndImport(0, 2);
    ASSERT_TRUE(office.withdraw(kC.pid, DentureRecords::current()));

    // The folder as the last release leaves it: the same marks, no record
    // of what the nation holds nor of one-time work.
    dropNationalHeld();
    Db::exec(controlDb(), QStringLiteral("DROP TABLE StartupRepair"));
    const QStringList sent = historyFiles();
    ASSERT_EQ(sent.size(), 2);
    QTemporaryDir copy;
    for (const QString& name : sent)
        ASSERT_TRUE(QFile::copy(history().filePath(name), QDir(copy.path()).filePath(name)));
    const QString named = lose(sent.first());

    // The first start tells what it cannot read and what to do; a send
    // meanwhile leaves the three withdrawals waiting and tells it again.
    Clock::setFixed(day(14));
    const QStringList told = start();
    if (GetParam().loss != Loss::None) {
        ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral("ผู้สูงอายุ 3 ราย"))) << told.first().toStdString();
        EXPECT_TRUE(told.first().contains(named)) << told.first().toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral("ข้อมูลสำรอง"))) << told.first().toStdString();
        if (GetParam().loss != Loss::FolderMissing) {
            const ElderlyExportResult r = sendToNation();
            EXPECT_EQ(r.fileName, QString());
            EXPECT_TRUE(r.notice.contains(named)) << r.notice.toStdString();
        }
        // Put back from a backup: the next start settles and says nothing.
        putBack(copy.path());
        Clock::setFixed(day(15));
        EXPECT_EQ(start(), QStringList{});
    } else {
        EXPECT_EQ(told, QStringList{});
    }
    EXPECT_EQ(passOn(), (QStringList{withdrawn(kA), withdrawn(kB), withdrawn(kC)}));
    Clock::setFixed(day(16));
    EXPECT_EQ(start(), QStringList{});
    EXPECT_EQ(passOn(), QStringList{});
    EXPECT_EQ(marksOf(kA), QStringLiteral("0 5"));
    EXPECT_EQ(marksOf(kD), QStringLiteral("0 5"));
    EXPECT_EQ(marksOf(kE), QStringLiteral("1 1"));
}

INSTANTIATE_TEST_SUITE_P(UpgradedFolder, ElderlyNationalUpgradeLossTest, ::testing::ValuesIn(kLosses),
                         [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

namespace {

// What became of the history folder between the upgrade and the sends
// after it.
enum class History {
    Whole,
    MissingThenPutBack,   // put back after the first send
    MissingOfficerDecides, // the officer decides the nation holds them
};

struct UpgradedFolder {
    const char* name;
    const char* build; // the build whose folder it is
    History history;
    // The national lines after the upgrade: the first send's, the second's.
    QStringList first;
    QStringList second;
};

// Elders: P passed on, then withdrawn by the unit; R passed on, withdrawn
// and fitted anew (R1, R2); Q corrected here before any send of it, then
// withdrawn by the unit, and fitted anew after the upgrade (Q1, Q2); N
// withdrawn before it was passed on.
const Elder& kP = kA;
const Elder& kR = kB;
const Elder& kQ = kC;
const Elder& kN = kD;

QString w(const Elder& e)
{
    return withdrawn(e);
}

QString l(const Elder& e)
{
    return live(e);
}

void PrintTo(const UpgradedFolder& c, std::ostream* os)
{
    *os << c.name;
}

const UpgradedFolder kUpgradedFolders[] = {
    // The build before recorded what the nation holds: whatever became of
    // the folder, P's and R1's withdrawals go once, Q1's never.
    {"From05bada9Whole", "05bada9", History::Whole, {w(kP), w(kR), l(kR), l(kQ)}, {}},
    {"From05bada9Missing", "05bada9", History::MissingThenPutBack, {w(kP), w(kR), l(kR), l(kQ)}, {}},
    // An earlier build recorded nothing: the whole folder tells P and R1
    // held, and Q1, which no file names though every send's file is
    // there, never held.
    {"From4c1bcffWhole", "4c1bcff", History::Whole, {w(kP), w(kR), l(kR), l(kQ)}, {}},
    // Without the folder the program cannot tell: the live fittings go
    // all the same, each after its elder's withdrawal; P's waits until the
    // folder is back...
    {"From4c1bcffMissingThenPutBack", "4c1bcff", History::MissingThenPutBack, {w(kR), w(kQ), l(kR), l(kQ)}, {w(kP)}},
    // ...or the officer decides.
    {"From4c1bcffOfficerDecides", "4c1bcff", History::MissingOfficerDecides, {w(kP), w(kR), w(kQ), l(kR), l(kQ)}, {}},
};

} // namespace

class ElderlyNationalUpgradedFolderTest : public ElderlyNationalWithdrawalTest,
                                          public ::testing::WithParamInterface<UpgradedFolder> {
protected:
    // The office's folder as the build left it: what it lacked of this
    // build's tables and records.
    void asLeftBy(const char* build)
    {
        for (const char* table : {"FittingReceived"})
            Db::exec(controlDb(), QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        if (QByteArray(build) == "4c1bcff") {
            dropNationalHeld();
            Db::exec(controlDb(), QStringLiteral("DROP TABLE StartupRepair"));
        } else {
            Db::exec(controlDb(), QStringLiteral("DROP INDEX GeneralHistoryInsert_Undecided"));
            Db::exec(controlDb(), QStringLiteral("DELETE FROM StartupRepair WHERE Name = 'SettleNationalHoldings'"));
        }
    }
    qint64 undecidedRows() const
    {
        return Db::scalar(controlDb(), QStringLiteral("SELECT count(*) FROM GeneralHistoryInsert WHERE NationalHeld = 'U'"))
            ->toLongLong();
    }
};

TEST_P(ElderlyNationalUpgradedFolderTest, NoElderWaitsForEverEveryHeldWithdrawalGoesOnceAndEveryNewFittingGoes)
{
    const UpgradedFolder& c = GetParam();
    // P and R are fitted, sent, imported and passed on.
    fittedAtUnit(kP, false);
    fittedAtUnit(kR, false);
    sendAndImport(2, 0);
    EXPECT_EQ(passOn(), (QStringList{l(kP), l(kR)}));
    // Q and N are fitted, sent and imported; the office corrects Q.
    Clock::setFixed(day(13));
    fittedAtUnit(kQ, false);
    fittedAtUnit(kN, false);
    sendAndImport(2, 0);
    const DentureRecords office(DentureRecords::provincialCorrection());
    const std::optional<DentureCase> q = office.liveCase(kQ.pid);
    ASSERT_TRUE(q);
    DentureCase corrected = *q;
    corrected.disease = QStringLiteral("ความดันโลหิตสูง");
    const DentureChart chart = office.liveChart(kQ.pid).value_or(DentureChart());
    const DentureRecords::Shown shown{*q, chart};
    ASSERT_TRUE(DentureRecords::stored(office.correct(corrected, chart, DentureRecords::current(), &shown)));
    // The unit withdraws all four and fits R anew, in one file.
    Clock::setFixed(day(14));
    deletedAtUnit({kP, kQ, kN, kR});
    ASSERT_EQ(DentureRecords().add(acrossparts::sampleFitting(kR.pid, kR.name, kUnit, QStringLiteral("หัวใจ")),
                                   acrossparts::sampleChart(), DentureRecords::current()),
              DentureRecords::Outcome::Stored);
    sendAndImport(1, 3);

    // The folder as that build left it, and its history folder as the case
    // says; then the program is upgraded and starts.
    asLeftBy(c.build);
    QTemporaryDir copy;
    for (const QString& name : historyFiles()) {
        ASSERT_TRUE(QFile::copy(history().filePath(name), QDir(copy.path()).filePath(name)));
    }
    if (c.history != History::Whole) {
        ASSERT_TRUE(history().removeRecursively());
    }
    Clock::setFixed(day(15));
    const QStringList told = start();
    // A send needs the folder: the officer makes it anew, as told.
    ASSERT_TRUE(QDir().mkpath(history().path()));
    if (c.history != History::Whole && QByteArray(c.build) == "4c1bcff") {
        // The folder and the way to decide without it are named.
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.first().contains(history().path())) << told.first().toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral("ส่งออกข้อมูลการตรวจเชิงรุกให้Olvane")))
            << told.first().toStdString();
    } else {
        EXPECT_EQ(told, QStringList{});
    }

    // Q is fitted anew after the upgrade: the office's correction of Q1
    // was no withdrawal, and the new fitting is taken.
    asUnit();
    DentureCase q2 = acrossparts::sampleFitting(kQ.pid, kQ.name, kUnit, QStringLiteral("ไต"));
    q2.impressionDate = QDate(2026, 12, 14);
    q2.insertDate = QDate(2026, 12, 15);
    ASSERT_EQ(DentureRecords().add(q2, acrossparts::sampleChart(), DentureRecords::current()),
              DentureRecords::Outcome::Stored);
    sendAndImport(1, 0);
    if (c.history == History::MissingOfficerDecides) {
        EXPECT_EQ(decideUndecided(controlDb(), NationalDecision::Held), 3);
    }
    EXPECT_EQ(passOn(), c.first);
    if (c.history == History::MissingThenPutBack) {
        putBack(copy.path());
        EXPECT_EQ(start(), QStringList{});
    }
    Clock::setFixed(day(16));
    EXPECT_EQ(passOn(), c.second);
    // Nothing waits, nothing goes twice.
    Clock::setFixed(day(17));
    EXPECT_EQ(start(), QStringList{});
    EXPECT_EQ(undecidedRows(), 0);
    EXPECT_EQ(passOn(), QStringList{});
    EXPECT_EQ(marksOf(kN), QStringLiteral("0 null"));
}

INSTANTIATE_TEST_SUITE_P(EarlierBuilds, ElderlyNationalUpgradedFolderTest, ::testing::ValuesIn(kUpgradedFolders),
                         [](const ::testing::TestParamInfo<UpgradedFolder>& info) {
                             return std::string(info.param.name);
                         });
