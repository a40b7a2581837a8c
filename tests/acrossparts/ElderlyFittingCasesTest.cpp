// An elder's fittings as the unit made them, whatever order the office
// receives the unit's F2 files in: corrections of the fitting's own day or
// dentist, a re-fit after the office's own withdrawal, fittings made one
// after another, and a past day sent again to an office that lost the
// day's file. The office ends with one row per fitting the unit made, and
// the nation hears each fitting it holds withdrawn once and never a
// fitting it did not hold.
#include "ElderlyOfficeSteps.h"
#include "ElderlySamples.h"
#include "ProgramFolderFixture.h"

#include "elderly/DentureRecords.h"
#include "exchange/ElderlyExport.h"
#include "exchange/ImportDecision.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportMessages.h"
#include "exchange/NationalF2History.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "shell/ExportResets.h"
#include "shell/Startup.h"
#include "shell/StoredMarks.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

using namespace exchange;

namespace {

const QString kUnit = QStringLiteral("10701");
const QString kOffice = QStringLiteral("8000X");

struct Elder {
    const char* letter;
    QString pid;
    QString name;
};
const Elder kA{"A", QStringLiteral("3100100777018"), QStringLiteral("นางสายใจ ดีงาม")};
const Elder kB{"B", QStringLiteral("3100100777026"), QStringLiteral("นายสมปอง ใจดี")};

// What tells the fittings of these journeys apart: the disease recorded
// with each.
const QString kFirst = QStringLiteral("เบาหวาน");
const QString kSecond = QStringLiteral("หัวใจ");
const QString kThird = QStringLiteral("ไต");

QDateTime at(int day, int hour = 10)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0));
}

// A day as "yyyy-MM-dd" from a stored day or a line's "d/M/yyyy" of the
// Buddhist era.
QString isoDay(const QString& text)
{
    if (text.size() >= 10 && text.at(4) == QLatin1Char('-'))
        return text.left(10);
    const QStringList parts = text.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('/'));
    if (parts.size() != 3)
        return text;
    return QDate(parts[2].toInt() - 543, parts[1].toInt(), parts[0].toInt()).toString(Qt::ISODate);
}

// A fitting as the office's rows and the national lines are compared:
// disease, fitting dentist, impression day and insertion day.
struct Fitting {
    QString disease;
    QString dentist = QStringLiteral("ทพ.สมชาย");
    QString impression = QStringLiteral("2026-12-10");
    QString insertion = QStringLiteral("2026-12-11");
    QString text() const { return disease + QLatin1Char('|') + dentist + QLatin1Char('|') + impression + QLatin1Char('|') + insertion; }
};

} // namespace

class ElderlyFittingCasesTest : public ProgramFolderFixture {
protected:
    // A unit's file as it was mailed: its name then, and its bytes.
    struct Mailed {
        QString name;
        QByteArray bytes;
    };

    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        if (HasFatalFailure())
            return;
        Clock::setFixed(at(12));
    }

    void asUnit() { useInstallation(folder(), kUnit, QStringLiteral("8000"), QStringLiteral("nurse1")); }
    void asOffice() { useInstallation(officeFolder(), kOffice, QStringLiteral("8000"), QStringLiteral("officer1")); }

    // ---- the unit

    void fitAtUnit(const Elder& e, const QString& disease, const std::function<void(DentureCase&)>& change = {})
    {
        asUnit();
        DentureCase c = acrossparts::sampleFitting(e.pid, e.name, kUnit, disease);
        if (change)
            change(c);
        ASSERT_EQ(DentureRecords().add(c, acrossparts::sampleChart(), DentureRecords::current()),
                  DentureRecords::Outcome::Stored);
    }
    void correctAtUnit(const Elder& e, const std::function<void(DentureCase&)>& change)
    {
        asUnit();
        const DentureRecords unit;
        std::optional<DentureCase> c = unit.liveCase(e.pid);
        ASSERT_TRUE(c);
        change(*c);
        ASSERT_TRUE(DentureRecords::stored(unit.correct(*c, unit.liveChart(e.pid).value_or(DentureChart()),
                                                        DentureRecords::current())));
    }
    void deleteAtUnit(const Elder& e)
    {
        asUnit();
        ASSERT_TRUE(DentureRecords().remove(e.pid, DentureRecords::current()).sent) << e.name.toStdString();
    }
    // The unit's F2 run now, as the period given (of a past day where
    // given); the file as the run wrote it.
    Mailed sendAtUnit(const QString& period, std::optional<QDate> pastDay = std::nullopt)
    {
        asUnit();
        ElderlyExport run(mainDb(), controlDb(), path(QStringLiteral("ExportDenture")),
                          path(QStringLiteral("ExportDentureHistory")));
        ElderlyExportOptions o;
        o.period = period;
        o.exportDate = Clock::today();
        o.chosenDate = pastDay;
        const QString name = run.runUnitF2(o).fileName;
        EXPECT_FALSE(name.isEmpty());
        QFile f(path(QStringLiteral("ExportDenture/") + name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return {name, f.readAll()};
    }
    // The unit empties its export folder: the next run of a day names its
    // files from "_1" again.
    void emptyExportFolderAtUnit() const
    {
        const QDir sent(path(QStringLiteral("ExportDenture")));
        for (const QString& name : sent.entryList(QDir::Files))
            QFile::remove(sent.filePath(name));
    }
    // The same file under the name the unit's folder gives it now (a later
    // run of its day may have set it aside).
    Mailed asNamedNow(const Mailed& file) const
    {
        const QDir sent(path(QStringLiteral("ExportDenture")));
        for (const QString& name : sent.entryList(QDir::Files)) {
            QFile f(sent.filePath(name));
            if (f.open(QIODevice::ReadOnly) && f.readAll() == file.bytes)
                return {name, file.bytes};
        }
        ADD_FAILURE() << file.name.toStdString() << " is not in the unit's folder";
        return file;
    }

    // The same file as an older unit program writes it: without the
    // places the later layout leaves empty between the marks, so its lines
    // do not say whether their row went before.
    static Mailed inOlderLayout(const Mailed& file)
    {
        QList<QByteArray> out;
        for (const QByteArray& line : file.bytes.split('\n')) {
            const QList<QByteArray> pieces = line.split('@');
            if (pieces.size() != 52) {
                out << line;
                continue;
            }
            QList<QByteArray> older = pieces.mid(0, 40);
            for (int kept : {41, 43, 45, 47, 49, 50, 51})
                older << pieces.at(kept);
            out << older.join('@');
        }
        return {file.name, out.join('\n')};
    }

    // ---- the office

    ImportOutcome importAtOffice(const Mailed& file)
    {
        asOffice();
        return acrossparts::importReceived(ImportF2File(), mainDb(), controlDb(), officeFolder(), file.name, file.bytes,
                                           QStringLiteral("2569"));
    }
    // The office's correction window: the fitting shown, its disease changed.
    void correctAtOffice(const Elder& e, const QString& disease)
    {
        correctAtOffice(e, [&disease](DentureCase& c) { c.disease = disease; });
    }
    // The office's correction window: the fitting shown, as `change` leaves it.
    void correctAtOffice(const Elder& e, const std::function<void(DentureCase&)>& change)
    {
        asOffice();
        const DentureRecords office(DentureRecords::provincialCorrection());
        const std::optional<DentureCase> shownCase = office.liveCase(e.pid);
        ASSERT_TRUE(shownCase);
        const DentureChart chart = office.liveChart(e.pid).value_or(DentureChart());
        const DentureRecords::Shown shown{*shownCase, chart};
        DentureCase corrected = *shownCase;
        change(corrected);
        ASSERT_TRUE(DentureRecords::stored(office.correct(corrected, chart, DentureRecords::current(), &shown)));
    }
    void withdrawAtOffice(const Elder& e)
    {
        asOffice();
        ASSERT_TRUE(DentureRecords(DentureRecords::provincialCorrection()).withdraw(e.pid, DentureRecords::current()));
    }
    // The office's rows of an elder, in one order whatever order they were
    // written in: "FlagDelete:fitting:DeletePerson".
    std::string officeRows(const Elder& e)
    {
        asOffice();
        QStringList out;
        for (const QSqlRecord& r :
             Db::rows(controlDb(), QStringLiteral("SELECT FlagDelete, Disease, DentistInsertName, ImpressionDate, "
                                                  "InsertDate, ifnull(DeletePerson, '') FROM GeneralHistoryInsert "
                                                  "WHERE PID = ?"),
                      {e.pid})) {
            const Fitting f{r.value(1).toString(), r.value(2).toString(), isoDay(r.value(3).toString()),
                            isoDay(r.value(4).toString())};
            out << r.value(0).toString() + QLatin1Char(':') + f.text() + QLatin1Char(':') + r.value(5).toString();
        }
        std::sort(out.begin(), out.end());
        return out.join(QStringLiteral(" / ")).toStdString();
    }
    static QString liveRow(const Fitting& f) { return QStringLiteral("1:") + f.text() + QLatin1Char(':'); }
    static QString withdrawnRow(const Fitting& f, const QString& by)
    {
        return QStringLiteral("0:") + f.text() + QLatin1Char(':') + by;
    }
    static std::string rows(QStringList written)
    {
        std::sort(written.begin(), written.end());
        return written.join(QStringLiteral(" / ")).toStdString();
    }

    // The office's national F2 now: its lines, in file order,
    // "elder:FlagDelete:fitting".
    std::string passOn()
    {
        asOffice();
        QStringList out;
        for (const QStringList& l : acrossparts::nationalF2Lines(mainDb(), controlDb(), officeFolder(), kOffice)) {
            const Fitting f{l.value(6), l.value(32), isoDay(l.value(29)), isoDay(l.value(30))};
            const QString who = l.value(0) == kA.pid ? QStringLiteral("A") : l.value(0) == kB.pid ? QStringLiteral("B") : l.value(0);
            out << who + QLatin1Char(':') + l.value(39) + QLatin1Char(':') + f.text();
        }
        return out.join(QStringLiteral(" / ")).toStdString();
    }
    static QString told(const Elder& e, bool live, const Fitting& f)
    {
        return QLatin1String(e.letter) + (live ? QStringLiteral(":1:") : QStringLiteral(":0:")) + f.text();
    }
    static std::string lines(const QStringList& told) { return told.join(QStringLiteral(" / ")).toStdString(); }

    // The office holds the elder's rows as wanted, or a note lists the
    // elder's line as one the files cannot tell the order of.
    // asking: what the guess's note must ask the unit to send again, where given.
    void expectRowsOrListed(const Elder& e, const std::string& wanted, const QStringList& notes,
                            const QString& asking = {})
    {
        if (officeRows(e) == wanted)
            return;
        const QString guess = e.name + QStringLiteral(" (แฟ้มบอกไม่ได้ว่าข้อมูลใดใหม่กว่า");
        EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                                [&](const QString& n) { return n.contains(guess) && n.contains(asking); }))
            << officeRows(e) << " / " << notes.join(QLatin1Char('\n')).toStdString();
    }

    // A fitted, sent, imported and passed on to the nation.
    void fitAndPassOn(const Elder& e, const QString& disease)
    {
        fitAtUnit(e, disease);
        importAtOffice(sendAtUnit(QStringLiteral("1")));
        EXPECT_EQ(passOn(), lines({told(e, true, Fitting{disease})}));
    }
};

namespace {

// A correction of the fitting's own day or dentist, sent the same day as
// the fitting.
struct OwnFieldCase {
    const char* name;
    std::function<void(DentureCase&)> change;
    Fitting corrected;
    bool passedOnBetween; // the office passed the fitting on before the correction came
};

void PrintTo(const OwnFieldCase& c, std::ostream* os)
{
    *os << c.name;
}

const OwnFieldCase kOwnFieldCases[] = {
    {"DentistPassedOnBetween",
     [](DentureCase& c) {
         c.dentistInsertName = QStringLiteral("ทพญ.วันดี");
         c.dentistInsertCode = QStringLiteral("65432");
     },
     Fitting{kFirst, QStringLiteral("ทพญ.วันดี")}, true},
    {"Dentist",
     [](DentureCase& c) {
         c.dentistInsertName = QStringLiteral("ทพญ.วันดี");
         c.dentistInsertCode = QStringLiteral("65432");
     },
     Fitting{kFirst, QStringLiteral("ทพญ.วันดี")}, false},
    {"ImpressionDayPassedOnBetween", [](DentureCase& c) { c.impressionDate = QDate(2026, 12, 9); },
     Fitting{kFirst, QStringLiteral("ทพ.สมชาย"), QStringLiteral("2026-12-09")}, true},
    {"ImpressionDay", [](DentureCase& c) { c.impressionDate = QDate(2026, 12, 9); },
     Fitting{kFirst, QStringLiteral("ทพ.สมชาย"), QStringLiteral("2026-12-09")}, false},
    {"InsertionDayPassedOnBetween", [](DentureCase& c) { c.insertDate = QDate(2026, 12, 12); },
     Fitting{kFirst, QStringLiteral("ทพ.สมชาย"), QStringLiteral("2026-12-10"), QStringLiteral("2026-12-12")}, true},
    {"InsertionDay", [](DentureCase& c) { c.insertDate = QDate(2026, 12, 12); },
     Fitting{kFirst, QStringLiteral("ทพ.สมชาย"), QStringLiteral("2026-12-10"), QStringLiteral("2026-12-12")}, false},
};

} // namespace

class ElderlyOwnFieldCorrectionTest : public ElderlyFittingCasesTest,
                                      public ::testing::WithParamInterface<OwnFieldCase> {};

// The unit corrects the fitting's dentist or day an hour after sending it,
// and sends again the same day (the first file set aside there, the
// office got it under the day's name). The correction rewrites the one
// row, and the nation hears the fitting once as corrected.
TEST_P(ElderlyOwnFieldCorrectionTest, ACorrectionOfTheFittingsDayOrDentistSentTheSameDayRewritesItsOneRow)
{
    const OwnFieldCase& c = GetParam();
    fitAtUnit(kA, kFirst);
    const ImportOutcome first = importAtOffice(sendAtUnit(QStringLiteral("1")));
    EXPECT_EQ(first.added, 1);
    if (c.passedOnBetween) {
        EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kFirst})}));
    }

    Clock::setFixed(at(12, 11));
    correctAtUnit(kA, c.change);
    const ImportOutcome second = importAtOffice(sendAtUnit(QStringLiteral("2")));
    EXPECT_EQ(second.added, 0) << second.refusedNotes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(second.rewritten, 1);
    EXPECT_EQ(second.refusedNotes, QStringList{});
    EXPECT_EQ(officeRows(kA), rows({liveRow(c.corrected)}));
    EXPECT_EQ(passOn(), lines({told(kA, true, c.corrected)}));
    EXPECT_EQ(passOn(), "");
}

INSTANTIATE_TEST_SUITE_P(OwnFields, ElderlyOwnFieldCorrectionTest, ::testing::ValuesIn(kOwnFieldCases),
                         [](const ::testing::TestParamInfo<OwnFieldCase>& info) { return std::string(info.param.name); });

class ElderlyRefitAfterOfficeWithdrawalTest : public ElderlyFittingCasesTest,
                                              public ::testing::WithParamInterface<bool> {};

// The office withdrew A's fitting and told the nation; the unit then
// withdraws it too (one day) and fits A anew (the next day). Whichever
// file comes first, the new fitting is a fitting of its own, the
// withdrawal stays the office's, and the nation hears the new fitting once
// and the old one's withdrawal never again.
TEST_P(ElderlyRefitAfterOfficeWithdrawalTest, TheNewFittingIsItsOwnWhicheverFileComesFirst)
{
    const bool refitFirst = GetParam();
    fitAndPassOn(kA, kFirst);
    withdrawAtOffice(kA);
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst})}));

    Clock::setFixed(at(13));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    Clock::setFixed(at(14));
    fitAtUnit(kA, kSecond);
    const Mailed refit = sendAtUnit(QStringLiteral("3"));

    Clock::setFixed(at(15));
    for (const Mailed& file : refitFirst ? QList<Mailed>{refit, withdrawal} : QList<Mailed>{withdrawal, refit})
        importAtOffice(file);
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("officer1")), liveRow(Fitting{kSecond})}));
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kSecond})}));
    EXPECT_EQ(passOn(), "");
}

INSTANTIATE_TEST_SUITE_P(Arrival, ElderlyRefitAfterOfficeWithdrawalTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "RefitFirst" : "InOrder");
                         });

namespace {

// An elder re-fitted twice: the three files after the first fitting, in
// one of their six orders of arrival, made on three days or in three runs
// of one day.
struct ThreeFittingsCase {
    bool oneDay;
    std::array<int, 3> arrival; // the files by their place in the order of sending
};

void PrintTo(const ThreeFittingsCase& c, std::ostream* os)
{
    *os << (c.oneDay ? "one day " : "three days ") << c.arrival[0] << c.arrival[1] << c.arrival[2];
}

std::vector<ThreeFittingsCase> threeFittingsCases()
{
    std::vector<ThreeFittingsCase> out;
    for (bool oneDay : {false, true}) {
        std::array<int, 3> order{1, 2, 3};
        do
            out.push_back({oneDay, order});
        while (std::next_permutation(order.begin(), order.end()));
    }
    return out;
}

} // namespace

class ElderlyThreeFittingsTest : public ElderlyFittingCasesTest,
                                 public ::testing::WithParamInterface<ThreeFittingsCase> {};

// After A's first fitting reached the nation, the unit withdraws it and
// fits B anew (file 1), withdraws that (file 2), and fits a third time
// (file 3). Every order of arrival ends as the order of sending: three
// rows, the third live; the nation hears the first fitting withdrawn and
// the third, and nothing of the second, which it never held.
TEST_P(ElderlyThreeFittingsTest, EveryOrderOfArrivalEndsAsTheOrderOfSending)
{
    const ThreeFittingsCase& c = GetParam();
    fitAndPassOn(kA, kFirst);

    const auto next = [&c](int run) { Clock::setFixed(c.oneDay ? at(13, 10 + run) : at(12 + run)); };
    next(1);
    deleteAtUnit(kA);
    fitAtUnit(kA, kSecond);
    const Mailed first = sendAtUnit(QStringLiteral("2"));
    next(2);
    deleteAtUnit(kA);
    const Mailed second = sendAtUnit(QStringLiteral("3"));
    next(3);
    fitAtUnit(kA, kThird);
    const Mailed third = sendAtUnit(QStringLiteral("4"));
    // Mailed together, under the names the unit's folder gives them then
    // (one day's: "_1", "_2" and the day's name).
    const Mailed files[] = {asNamedNow(first), asNamedNow(second), asNamedNow(third)};
    if (c.oneDay) {
        ASSERT_EQ(QStringList({files[0].name.right(4), files[1].name.right(4), files[2].name.right(4)}),
                  (QStringList{QStringLiteral("_1F2"), QStringLiteral("_2F2"), third.name.right(4)}));
    }

    Clock::setFixed(at(16));
    for (int file : c.arrival)
        importAtOffice(files[file - 1]);
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1")),
                                    withdrawnRow(Fitting{kSecond}, QStringLiteral("nurse1")), liveRow(Fitting{kThird})}));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst}), told(kA, true, Fitting{kThird})}));
    EXPECT_EQ(passOn(), "");
}

INSTANTIATE_TEST_SUITE_P(Orders, ElderlyThreeFittingsTest, ::testing::ValuesIn(threeFittingsCases()),
                         [](const ::testing::TestParamInfo<ThreeFittingsCase>& info) {
                             const ThreeFittingsCase& c = info.param;
                             return std::string(c.oneDay ? "OneDay" : "ThreeDays") + std::to_string(c.arrival[0])
                                 + std::to_string(c.arrival[1]) + std::to_string(c.arrival[2]);
                         });

class ElderlyPastDaySentAgainTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<bool> {};

// A's fitting is withdrawn and made anew on one day, B's withdrawn; the
// day's file is lost on its way, or reaches the office. The unit sends
// that day again the next day: the file carries the day's withdrawals as
// well as the new fitting, and the office ends as with the lost file.
TEST_P(ElderlyPastDaySentAgainTest, ADaySentAgainCarriesItsWithdrawalsToAnOfficeThatLostTheDaysFile)
{
    const bool lost = GetParam();
    fitAtUnit(kA, kFirst);
    fitAtUnit(kB, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kFirst}), told(kB, true, Fitting{kFirst})}));

    Clock::setFixed(at(13));
    deleteAtUnit(kA);
    fitAtUnit(kA, kSecond);
    deleteAtUnit(kB);
    const Mailed day = sendAtUnit(QStringLiteral("2"));
    if (!lost)
        importAtOffice(day);

    Clock::setFixed(at(14));
    const Mailed again = sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 13));
    const ImportOutcome out = importAtOffice(again);
    EXPECT_EQ(out.added, lost ? 1 : 0) << out.refusedNotes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1")), liveRow(Fitting{kSecond})}));
    EXPECT_EQ(officeRows(kB), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1"))}));
    // Each elder's withdrawal before its new fitting; the two elders in
    // whatever order.
    const std::string national = passOn();
    EXPECT_TRUE(national == lines({told(kA, false, Fitting{kFirst}), told(kB, false, Fitting{kFirst}),
                                   told(kA, true, Fitting{kSecond})})
                || national == lines({told(kB, false, Fitting{kFirst}), told(kA, false, Fitting{kFirst}),
                                      told(kA, true, Fitting{kSecond})}))
        << national;
    EXPECT_EQ(passOn(), "");
}

INSTANTIATE_TEST_SUITE_P(TheDaysFile, ElderlyPastDaySentAgainTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Lost" : "Received");
                         });

// The unit corrects A's fitting and deletes it before its next run, then
// fits A anew an hour later: the day's first run (set aside as "_1")
// carries a withdrawal with values the office never received, and comes
// after the day's second. The withdrawal is the first fitting's, whose row
// takes the values it carries; the new fitting stands beside it.
TEST_F(ElderlyFittingCasesTest, AWithdrawalCarryingAnUnreceivedCorrectionWithdrawsTheFittingItNamesWhenItComesLate)
{
    fitAndPassOn(kA, kFirst);
    Clock::setFixed(at(13));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kThird; });
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    Clock::setFixed(at(13, 11));
    fitAtUnit(kA, kSecond);
    const Mailed refit = sendAtUnit(QStringLiteral("3"));
    const Mailed late = asNamedNow(withdrawal);
    ASSERT_TRUE(late.name.endsWith(QStringLiteral("_1F2"))) << late.name.toStdString();

    importAtOffice(asNamedNow(refit));
    importAtOffice(late);
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kThird}, QStringLiteral("nurse1")), liveRow(Fitting{kSecond})}));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kThird}), told(kA, true, Fitting{kSecond})}));
    EXPECT_EQ(passOn(), "");
}

// A fitted and sent; corrected and deleted the same day. The next day's
// run is lost; A is fitted anew and sent, and the day is sent again: the
// first fitting's withdrawal, with the correction the office never got,
// then the new fitting once more. The withdrawal says its row went the day
// the new fitting went, but it stands before a later fitting's line in its
// file: it is the first fitting's, whose withdrawal the new fitting's first
// send showed on its way.
TEST_F(ElderlyFittingCasesTest, AWithdrawalBeforeTheLiveFittingsLineInItsFileIsTheOneAwaitingItsWithdrawal)
{
    Clock::setFixed(at(12, 9));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kThird; });
    deleteAtUnit(kA);
    Clock::setFixed(at(13, 9));
    sendAtUnit(QStringLiteral("2")); // lost in the mail
    fitAtUnit(kA, kSecond);
    const Mailed refit = sendAtUnit(QStringLiteral("3"));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("4"), QDate(2026, 12, 13));
    importAtOffice(fitted);
    importAtOffice(asNamedNow(refit));
    const QStringList notes = importAtOffice(dayAgain).refusedNotes;
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kThird}, QStringLiteral("nurse1")), liveRow(Fitting{kSecond})}))
        << notes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kSecond})}));
}

// A fitted and sent; the day sent again with the first run's period typed,
// under the same name: neither names nor periods order the two files. The
// day sent again comes first. The first run's line is its row's first send
// and the other says its row went that day, so the first run went first:
// A is one fitting, the office's correction stays on it, and the unit's
// withdrawal and re-entry with the very same values the next day leave it
// withdrawn with the correction beside the new fitting.
TEST_F(ElderlyFittingCasesTest, TwoFilesOfOneNameAndPeriodAreOrderedByTheFirstSendBeforeArrival)
{
    Clock::setFixed(at(12, 9));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("1"), QDate(2026, 12, 12));
    ASSERT_EQ(fitted.name, dayAgain.name);
    QStringList notes = importAtOffice(dayAgain).refusedNotes;
    notes << importAtOffice(fitted).refusedNotes;
    EXPECT_EQ(officeRows(kA), rows({liveRow(Fitting{kFirst})})) << notes.join(QLatin1Char('\n')).toStdString();
    correctAtOffice(kA, kThird);

    Clock::setFixed(at(13, 9));
    deleteAtUnit(kA);
    fitAtUnit(kA, kFirst);
    notes << importAtOffice(sendAtUnit(QStringLiteral("2"))).refusedNotes;
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kThird}, QStringLiteral("nurse1")), liveRow(Fitting{kFirst})}))
        << notes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kFirst})}));
}

// A fitted and sent in a run the office never gets; corrected and deleted,
// the withdrawal sent under the lost run's period typed again; the office
// asks for the day and the unit sends it again (the withdrawal once more);
// A fitted anew with the deleted fitting's values and sent. The new line is
// a row's first send and the withdrawals of its values say their row went
// that day: with no file of the day lost, its file went first and A ends
// withdrawn. A file was lost, so the office lists A's new line; the day
// sent again, as the note asks, ends A live with its new fitting.
TEST_F(ElderlyFittingCasesTest, ARefitWhoseFirstSendMayHaveGoneFirstIsListedAndTheDaySentAgainSettlesIt)
{
    Clock::setFixed(at(16, 9));
    fitAtUnit(kA, kFirst);
    sendAtUnit(QStringLiteral("1")); // lost in the mail
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("1"));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 16));
    fitAtUnit(kA, kSecond);
    const Mailed refit = sendAtUnit(QStringLiteral("4"));

    importAtOffice(asNamedNow(withdrawal));
    importAtOffice(dayAgain);
    const QString notes = importAtOffice(refit).refusedNotes.join(QLatin1Char('\n'));
    EXPECT_TRUE(notes.contains(kA.name + QStringLiteral(" (แฟ้มบอกไม่ได้ว่าข้อมูลใดใหม่กว่า"))) << notes.toStdString();

    Clock::setFixed(at(17, 9));
    importAtOffice(sendAtUnit(QStringLiteral("5"), QDate(2026, 12, 16)));
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kSecond}, QStringLiteral("nurse1")), liveRow(Fitting{kSecond})}));
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kSecond})}));
}

// A is fitted, then withdrawn and fitted again with the very same values,
// and the nation holds the new fitting. The unit corrects and deletes it,
// and before its next run sends the past day again: that file carries only
// the first fitting's withdrawal, whose send count says it went before.
// The new fitting stays live and the nation hears nothing, until the next
// run's withdrawal withdraws it; the nation hears that once.
TEST_F(ElderlyFittingCasesTest, AWithdrawalSentAgainAloneLeavesTheLiveFittingUntilItsOwnWithdrawalComes)
{
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    Clock::setFixed(at(13));
    deleteAtUnit(kA);
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("2")));
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kFirst})}));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    deleteAtUnit(kA);

    Clock::setFixed(at(14));
    importAtOffice(sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 13)));
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit), liveRow(Fitting{kFirst})}));
    EXPECT_EQ(passOn(), "");

    Clock::setFixed(at(15));
    importAtOffice(sendAtUnit(QStringLiteral("4")));
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit), withdrawnRow(Fitting{kSecond}, byUnit)}));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kSecond})}));
    EXPECT_EQ(passOn(), "");
}

// A is fitted, withdrawn and fitted again with the very same values; the
// new fitting is corrected, then corrected back and deleted on a later
// day. Its withdrawal carries the values of the fitting withdrawn before
// it, but the day its row was deleted is another: it withdraws the live
// fitting, and the nation hears that once.
TEST_F(ElderlyFittingCasesTest, AWithdrawalOfARowDeletedAnotherDayIsNotTheWithdrawnFittingsThoughItCarriesItsValues)
{
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    Clock::setFixed(at(13));
    deleteAtUnit(kA);
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("2")));
    Clock::setFixed(at(14));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    importAtOffice(sendAtUnit(QStringLiteral("3")));
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kSecond})}));

    Clock::setFixed(at(15));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kFirst; });
    deleteAtUnit(kA);
    importAtOffice(sendAtUnit(QStringLiteral("4")));
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit), withdrawnRow(Fitting{kFirst}, byUnit)}));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst})}));
    EXPECT_EQ(passOn(), "");
}

class ElderlyFirstWithdrawalTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<bool> {};

// A is fitted, withdrawn and fitted again with the very same values, the
// day sent again (the first withdrawal goes again, its count showing it
// went before), then the second fitting withdrawn and a third fitted, the
// day sent again once more, and the third withdrawn in a run whose period
// is typed as the one before, all on one day. The second withdrawal's
// count shows it goes for the first time: it is no copy of the first one,
// though it carries its values and the same send day, also where it comes
// before the file that tells the two apart. The typed period puts the last
// withdrawal before the day sent again once more, whose live line stands
// last: either order ends so.
TEST_P(ElderlyFirstWithdrawalTest, IsNoCopyOfAWithdrawalSentBeforeWithItsValues)
{
    const bool refitLast = GetParam();
    Clock::setFixed(at(13, 9));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    deleteAtUnit(kA);
    fitAtUnit(kA, kFirst);
    const Mailed refitted = sendAtUnit(QStringLiteral("2"));
    deleteAtUnit(kA);
    fitAtUnit(kA, kFirst);
    const Mailed dayAgain = sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 13));
    const Mailed second = sendAtUnit(QStringLiteral("4"));
    const Mailed dayAgainLater = sendAtUnit(QStringLiteral("5"), QDate(2026, 12, 13));
    deleteAtUnit(kA);
    const Mailed typed = sendAtUnit(QStringLiteral("4"));

    const QList<Mailed> files = refitLast ? QList<Mailed>{fitted, dayAgain, second, dayAgainLater, refitted, typed}
                                          : QList<Mailed>{fitted, refitted, dayAgain, second, dayAgainLater, typed};
    for (const Mailed& file : files)
        importAtOffice(asNamedNow(file));
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit), withdrawnRow(Fitting{kFirst}, byUnit),
                                    withdrawnRow(Fitting{kFirst}, byUnit), liveRow(Fitting{kFirst})}));
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ElderlyFirstWithdrawalTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "RefitLast" : "AsSent");
                         });

class ElderlyToldLineOnANewRowTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<bool> {};

// A's fitting goes to the nation; the unit empties its export folder,
// withdraws the fitting, then sends the day again: the withdrawal's file is
// set aside as "_1", which the names place before the fitting's own file.
// The fitting's line is its row's first send and the withdrawal says its
// row went that day, so the fitting's file went first, whatever the names
// say: whichever of the two later files comes first, the office ends with
// the fitting withdrawn, and the nation is told the withdrawal once.
TEST_P(ElderlyToldLineOnANewRowTest, TheNationHearsNothingMoreOfTheLineItHolds)
{
    const bool dayAgainFirst = GetParam();
    fitAndPassOn(kA, kFirst);
    emptyExportFolderAtUnit();
    Clock::setFixed(at(12, 11));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 12));
    ASSERT_TRUE(asNamedNow(withdrawal).name.endsWith(QStringLiteral("_1F2")));

    for (const Mailed& file : dayAgainFirst ? QList<Mailed>{dayAgain, asNamedNow(withdrawal)}
                                            : QList<Mailed>{asNamedNow(withdrawal), dayAgain})
        importAtOffice(file);
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit)}));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst})}));
    EXPECT_EQ(passOn(), "");
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ElderlyToldLineOnANewRowTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "DayAgainFirst" : "AsSent");
                         });

// A's fitting and its withdrawal go on the 13th. On the 14th the unit sends
// the 13th again, empties its export folder, sends the 14th again (the
// withdrawal once more, now saying its row went on the 14th) and fits B:
// the last two files share the 14th's name, the earlier set aside as "_1",
// which the names place before the 13th sent again. A row's sent days
// never fall, so the withdrawal that says its row went on the 13th went
// first: in every arrival order A ends as one withdrawn fitting, told to
// the nation once, and B live.
class ElderlyDaySentAgainAfterEmptiedFolderTest : public ElderlyFittingCasesTest,
                                                  public ::testing::WithParamInterface<int> {};

TEST_P(ElderlyDaySentAgainAfterEmptiedFolderTest, TheWithdrawalsCopiesAreOneFittings)
{
    Clock::setFixed(at(13, 9));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    Clock::setFixed(at(14, 9));
    const Mailed thirteenthAgain = sendAtUnit(QStringLiteral("2"), QDate(2026, 12, 13));
    emptyExportFolderAtUnit();
    const Mailed fourteenthAgain = sendAtUnit(QStringLiteral("2"), QDate(2026, 12, 14));
    fitAtUnit(kB, kSecond);
    const Mailed fittedB = sendAtUnit(QStringLiteral("3"));
    ASSERT_TRUE(asNamedNow(fourteenthAgain).name.endsWith(QStringLiteral("_1F2")));
    ASSERT_EQ(asNamedNow(fittedB).name, thirteenthAgain.name);

    // The three later files in the GetParam()-th of their six orders.
    QList<Mailed> later{thirteenthAgain, asNamedNow(fourteenthAgain), asNamedNow(fittedB)};
    const auto byBytes = [](const Mailed& a, const Mailed& b) { return a.bytes < b.bytes; };
    std::sort(later.begin(), later.end(), byBytes);
    for (int k = 0; k < GetParam(); ++k)
        std::next_permutation(later.begin(), later.end(), byBytes);
    for (const Mailed& file : QList<Mailed>{fitted, withdrawal} + later)
        importAtOffice(file);
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit)}));
    EXPECT_EQ(officeRows(kB), rows({liveRow(Fitting{kSecond})}));
    EXPECT_EQ(passOn(), lines({told(kB, true, Fitting{kSecond})}));
}

INSTANTIATE_TEST_SUITE_P(ArrivalOrders, ElderlyDaySentAgainAfterEmptiedFolderTest, ::testing::Range(0, 6));

// A and B fitted and sent; the unit empties its export folder and sends
// the day again (its period typed as the first's), corrects A and runs
// again: the day sent again is set aside as "_1", which the names place
// before the first run. The first run's lines alone say no row of them
// went earlier that day, so it was the day's first: whichever of the two
// later files comes first, each elder ends as one fitting, A as corrected,
// or as the office withdrew it.
class ElderlyFirstRunOfTheDayTest : public ElderlyFittingCasesTest,
                                    public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(ElderlyFirstRunOfTheDayTest, IsTheFileWhoseLinesSayNoRowWentThatDay)
{
    const auto [officeWithdraws, correctionFirst] = GetParam();
    Clock::setFixed(at(15, 9));
    fitAtUnit(kA, kFirst);
    fitAtUnit(kB, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    if (officeWithdraws)
        withdrawAtOffice(kA);
    emptyExportFolderAtUnit();
    const Mailed dayAgain = sendAtUnit(QStringLiteral("1"), QDate(2026, 12, 15));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    const Mailed corrected = sendAtUnit(QStringLiteral("3"));
    ASSERT_TRUE(asNamedNow(dayAgain).name.endsWith(QStringLiteral("_1F2")));

    for (const Mailed& file : correctionFirst ? QList<Mailed>{corrected, asNamedNow(dayAgain)}
                                              : QList<Mailed>{asNamedNow(dayAgain), corrected})
        importAtOffice(file);
    EXPECT_EQ(officeRows(kA), officeWithdraws ? rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("officer1"))})
                                              : rows({liveRow(Fitting{kSecond})}));
    EXPECT_EQ(officeRows(kB), rows({liveRow(Fitting{kFirst})}));
}

INSTANTIATE_TEST_SUITE_P(OfficeAndArrival, ElderlyFirstRunOfTheDayTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

// A fitted and sent; deleted, fitted again with the same values and sent
// in a run the office never gets; that one deleted too, the day sent again
// (the first withdrawal once more) and A fitted a third time. The last run
// withdraws the second fitting, whose withdrawal goes for the first time:
// it is no copy of the first fitting's withdrawal, which went before, so
// the second fitting is a row of its own, withdrawn.
TEST_F(ElderlyFittingCasesTest, AWithdrawalSentForTheFirstTimeIsNoCopyOfOneThatWentBefore)
{
    Clock::setFixed(at(12, 10));
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    deleteAtUnit(kA);
    fitAtUnit(kA, kFirst);
    sendAtUnit(QStringLiteral("2")); // lost in the mail
    deleteAtUnit(kA);
    const Mailed dayAgain = sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 12));
    fitAtUnit(kA, kSecond);
    const Mailed refitted = sendAtUnit(QStringLiteral("4"));

    importAtOffice(asNamedNow(dayAgain));
    importAtOffice(asNamedNow(refitted));
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit), withdrawnRow(Fitting{kFirst}, byUnit),
                                    liveRow(Fitting{kSecond})}));
}

// One morning: A fitted, run; deleted by mistake, run; fitted again with
// the very same values, the first period typed again, run; B fitted, run.
// The third run's bytes are the first's, but the folder named them "_1"
// and "_3": a file is set aside once, so they are two runs, and the later
// one carries A's live fitting. Whatever order the four files come in, the
// office ends with A's first fitting withdrawn and its second live, or
// lists A's lines where it took the wrong one for a repeat.
class ElderlyRunOfEqualBytesTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ElderlyRunOfEqualBytesTest, IsTakenWhereItsNameIsAnotherFilesAndKeepsTheFittingItCarries)
{
    Clock::setFixed(at(12, 9));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    fitAtUnit(kA, kFirst);
    const Mailed fittedAgain = sendAtUnit(QStringLiteral("1"));
    ASSERT_EQ(fittedAgain.bytes, fitted.bytes);
    fitAtUnit(kB, kSecond);
    const Mailed fittedB = sendAtUnit(QStringLiteral("3"));

    // Each earlier run set aside in turn, the last under the day's name.
    const QString stem = fittedB.name.chopped(2);
    const QList<Mailed> files{{stem + QStringLiteral("_1F2"), fitted.bytes},
                              {stem + QStringLiteral("_2F2"), withdrawal.bytes},
                              {stem + QStringLiteral("_3F2"), fittedAgain.bytes},
                              fittedB};
    for (const Mailed& file : files)
        ASSERT_EQ(asNamedNow(file).bytes, file.bytes) << file.name.toStdString();
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("ExportDenture/") + files[2].name)));
    std::array<int, 4> order{0, 1, 2, 3};
    for (int k = 0; k < GetParam(); ++k)
        std::next_permutation(order.begin(), order.end());
    QStringList notes;
    QStringList refused;
    for (const int i : order) {
        try {
            notes << importAtOffice(files[i]).refusedNotes;
        } catch (const ImportError& e) {
            refused << e.message();
        }
    }
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();
    expectRowsOrListed(kA, rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1")), liveRow(Fitting{kFirst})}),
                       notes);
    EXPECT_EQ(officeRows(kB), rows({liveRow(Fitting{kSecond})}));
}

INSTANTIATE_TEST_SUITE_P(ArrivalOrders, ElderlyRunOfEqualBytesTest, ::testing::Range(0, 24));

// B fitted and sent; the unit empties its export folder, sends everything
// anew under the first period typed again, sends the day again, deletes
// B, runs, fits B again with the same values and runs under that period
// typed again. The first file and the one sent anew share a period, and
// only their names ("_1" against the day's name) order them, which an
// emptied folder makes no proof: in the order of sending the office ends
// with B's two fittings, or lists B's lines.
TEST_F(ElderlyFittingCasesTest, FilesThatOnlyTheirNamesOrderUnderOnePeriodAreAGuessTheOfficeIsToldOf)
{
    Clock::setFixed(at(13, 10));
    fitAtUnit(kB, kFirst);
    const Mailed first = sendAtUnit(QStringLiteral("1"));
    emptyExportFolderAtUnit();
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    const Mailed anew = sendAtUnit(QStringLiteral("1"));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 13));
    deleteAtUnit(kB);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("6"));
    const QList<Mailed> mailed{first, asNamedNow(anew), asNamedNow(dayAgain), withdrawal};
    fitAtUnit(kB, kFirst);
    const Mailed refit = sendAtUnit(QStringLiteral("6"));
    ASSERT_TRUE(mailed[1].name.endsWith(QStringLiteral("_1F2")));

    QStringList notes;
    for (const Mailed& file : mailed + QList<Mailed>{refit})
        notes << importAtOffice(file).refusedNotes;
    expectRowsOrListed(kB, rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1")), liveRow(Fitting{kFirst})}),
                       notes);
}

// Three runs of one day, the second's period typed as the first's: A
// fitted, corrected and deleted, fitted anew. The unit empties its export
// folder, deletes the new fitting, sends the day again under the third's
// period and runs once more. The day sent again is named "_1" again,
// before the second run's "_2", though its period says after: the second
// run's withdrawal goes for the first time and the day sent again's copy
// of it went before, so the second run came first. A ends as its two
// fittings, withdrawn, whatever order the files come in.
class ElderlyCountsAgainstNamesTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ElderlyCountsAgainstNamesTest, AFirstWithdrawalWentBeforeItsCopy)
{
    Clock::setFixed(at(14, 11));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    deleteAtUnit(kA);
    const Mailed withdrawn = sendAtUnit(QStringLiteral("1"));
    fitAtUnit(kA, kFirst);
    const Mailed refitted = sendAtUnit(QStringLiteral("3"));
    QList<Mailed> files{asNamedNow(fitted), asNamedNow(withdrawn), asNamedNow(refitted)};
    emptyExportFolderAtUnit();
    deleteAtUnit(kA);
    const Mailed dayAgain = sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 14));
    const Mailed last = sendAtUnit(QStringLiteral("5"));
    files << asNamedNow(dayAgain) << asNamedNow(last);
    ASSERT_TRUE(files[3].name.endsWith(QStringLiteral("_1F2")));
    ASSERT_TRUE(files[1].name.endsWith(QStringLiteral("_2F2")));

    // As sent, or the day sent again moved to the GetParam()-th place.
    files.move(3, GetParam());
    for (const Mailed& file : files)
        importAtOffice(file);
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kSecond}, byUnit), withdrawnRow(Fitting{kFirst}, byUnit)}));
}

INSTANTIATE_TEST_SUITE_P(DayAgainPlaces, ElderlyCountsAgainstNamesTest, ::testing::Range(0, 5));

// B fitted and sent; deleted and fitted again with the same values, sent
// under the next period. The unit empties its export folder, corrects the
// new fitting and deletes it, sends everything anew, sends the day again,
// fits A, and then sends everything anew once more, each under that period
// typed again. The first
// reset's run is named "_1", before the second run's day's name, though
// its period says after: its copy of the first withdrawal says it went
// before, so the second run came first. The last run's copy of that
// withdrawal stands in the office's kept lines for the same row sent
// again; the "_1" run's copy stays a line of its own, so its count still
// orders its run. B ends as its two fittings, withdrawn.
TEST_F(ElderlyFittingCasesTest, AWithdrawalsCopyStillOrdersItsRunOnceALaterCopyOfItCame)
{
    Clock::setFixed(at(14, 9));
    fitAtUnit(kB, kFirst);
    const Mailed first = sendAtUnit(QStringLiteral("1"));
    deleteAtUnit(kB);
    fitAtUnit(kB, kFirst);
    const Mailed second = sendAtUnit(QStringLiteral("2"));
    const QList<Mailed> early{asNamedNow(first), asNamedNow(second)};
    emptyExportFolderAtUnit();
    correctAtUnit(kB, [](DentureCase& c) { c.disease = kSecond; });
    deleteAtUnit(kB);
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    const Mailed anew = sendAtUnit(QStringLiteral("3"));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 14));
    fitAtUnit(kA, kFirst);
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    const Mailed anewAgain = sendAtUnit(QStringLiteral("3"));
    const QList<Mailed> late{asNamedNow(anew), asNamedNow(dayAgain), anewAgain};
    ASSERT_TRUE(late[0].name.endsWith(QStringLiteral("_1F2")));
    for (const Mailed& file : early + late)
        importAtOffice(file);
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kB), rows({withdrawnRow(Fitting{kFirst}, byUnit), withdrawnRow(Fitting{kSecond}, byUnit)}));
}

// The unit withdraws A's fitting one day and fits A anew the next, with
// other days; the new fitting's file comes first. Its row is sent for the
// first time, so it is no correction of the fitting sent before: that one
// stands withdrawn, its withdrawal on its way, and the office corrects the
// new one. When the withdrawal comes, it is the first fitting's; the new
// one keeps its own days and the office's correction, made on it.
TEST_F(ElderlyFittingCasesTest, ALateWithdrawalPartsTheRowsAndTheOfficesCorrectionStaysWithTheFittingItWasMadeOn)
{
    fitAndPassOn(kA, kFirst);
    Clock::setFixed(at(13));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    Clock::setFixed(at(14));
    fitAtUnit(kA, kSecond, [](DentureCase& c) {
        c.impressionDate = QDate(2026, 12, 13);
        c.insertDate = QDate(2026, 12, 14);
    });
    const Mailed refit = sendAtUnit(QStringLiteral("3"));
    const Fitting second{kSecond, QStringLiteral("ทพ.สมชาย"), QStringLiteral("2026-12-13"), QStringLiteral("2026-12-14")};

    Clock::setFixed(at(15));
    importAtOffice(refit);
    ASSERT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, QString()), liveRow(second)}));
    const QString byOffice = QStringLiteral("ความดันโลหิตสูง");
    correctAtOffice(kA, byOffice);
    importAtOffice(withdrawal);
    Fitting corrected = second;
    corrected.disease = byOffice;
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1")), liveRow(corrected)}));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst}), told(kA, true, corrected)}));
    EXPECT_EQ(passOn(), "");
}

// The same, but the office withdraws what it took for the fitting's
// correction: that withdrawal is the new fitting's. The first fitting,
// which the nation holds, is withdrawn by the unit and the nation hears
// it; of the new fitting, which it never held, the nation hears nothing.
TEST_F(ElderlyFittingCasesTest, TheOfficesWithdrawalOfTheNewFittingStaysWithItWhenTheLateWithdrawalComes)
{
    fitAndPassOn(kA, kFirst);
    Clock::setFixed(at(13));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    Clock::setFixed(at(14));
    fitAtUnit(kA, kSecond);
    const Mailed refit = sendAtUnit(QStringLiteral("3"));

    Clock::setFixed(at(15));
    importAtOffice(refit);
    withdrawAtOffice(kA);
    importAtOffice(withdrawal);
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1")),
                                    withdrawnRow(Fitting{kSecond}, QStringLiteral("officer1"))}));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst})}));
    EXPECT_EQ(passOn(), "");
}

// A row an earlier build stored keeps no lines: it stands for a line of its
// own, of the values it holds. Where the office corrected it, it holds the
// office's values in the columns the office changed, so the unit's
// withdrawal sent again (a past day sent again) carries other values there;
// it is still that fitting's withdrawal, not a fitting of its own.
TEST_F(ElderlyFittingCasesTest, AWithdrawalSentAgainIsOfTheEarlierBuildsRowTheOfficeCorrected)
{
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    const QString byOffice = QStringLiteral("ความดันโลหิตสูง");
    correctAtOffice(kA, byOffice);
    Clock::setFixed(at(13));
    deleteAtUnit(kA);
    importAtOffice(sendAtUnit(QStringLiteral("2")));
    const std::string withdrawn = rows({withdrawnRow(Fitting{byOffice}, QStringLiteral("nurse1"))});
    ASSERT_EQ(officeRows(kA), withdrawn);
    // The office's folder as an earlier build that kept no lines left it.
    asOffice();
    Db::exec(controlDb(), QStringLiteral("DELETE FROM FittingReceived"));

    Clock::setFixed(at(14));
    importAtOffice(sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 13)));
    EXPECT_EQ(officeRows(kA), withdrawn);
}

// The same withdrawal sent again, mailed after the unit's next fitting of
// A: whichever line of the unit's comes first, the row holds the unit's
// values of it where that line holds them outside the columns the office
// changed; the new fitting's line does not, so the withdrawal that comes
// after it is still the earlier build's row's.
TEST_F(ElderlyFittingCasesTest, AWithdrawalSentAgainAfterTheNextFittingsFileIsOfTheEarlierBuildsRowTheOfficeCorrected)
{
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    const QString byOffice = QStringLiteral("ความดันโลหิตสูง");
    correctAtOffice(kA, byOffice);
    Clock::setFixed(at(13));
    deleteAtUnit(kA);
    importAtOffice(sendAtUnit(QStringLiteral("2")));
    // The office's folder as an earlier build that kept no lines left it.
    asOffice();
    Db::exec(controlDb(), QStringLiteral("DELETE FROM FittingReceived"));

    Clock::setFixed(at(14));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 13));
    Clock::setFixed(at(15));
    fitAtUnit(kA, kSecond);
    importAtOffice(sendAtUnit(QStringLiteral("4")));
    importAtOffice(dayAgain);
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{byOffice}, QStringLiteral("nurse1")), liveRow(Fitting{kSecond})}));
}

// B is fitted, withdrawn and fitted again with the very same values; the
// unit sends everything anew twice, so the withdrawals come again and
// again, and at last re-fits B with other values. However the files come,
// each copy of a line is kept as it came: a copy that repeats its line
// when it comes may be what withdraws the re-entered fitting once an
// earlier file arrives.
TEST_F(ElderlyFittingCasesTest, EveryCopyOfALineIsKeptSoThatALateFileFindsTheFittingsItWithdrew)
{
    const auto send = [&](int day, const QString& period) {
        Clock::setFixed(at(day));
        return sendAtUnit(period);
    };
    fitAtUnit(kB, kFirst);
    const Mailed fitted = send(12, QStringLiteral("1"));
    Clock::setFixed(at(13));
    deleteAtUnit(kB);
    fitAtUnit(kB, kFirst);
    const Mailed reentered = send(13, QStringLiteral("2"));
    Clock::setFixed(at(14));
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    deleteAtUnit(kB);
    const Mailed anew = send(14, QStringLiteral("3"));
    Clock::setFixed(at(15));
    fitAtUnit(kB, kSecond);
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    const Mailed anewAgain = send(15, QStringLiteral("4"));
    Clock::setFixed(at(16));
    deleteAtUnit(kB);
    fitAtUnit(kB, kSecond);
    const Mailed refit = send(16, QStringLiteral("5"));

    Clock::setFixed(at(17));
    for (const Mailed& file : {refit, fitted, anew, anewAgain, reentered})
        importAtOffice(file);
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kB), rows({withdrawnRow(Fitting{kFirst}, byUnit), withdrawnRow(Fitting{kFirst}, byUnit),
                                    withdrawnRow(Fitting{kSecond}, byUnit), liveRow(Fitting{kSecond})}));
}

// The day before sent again, day after day (each send marks the rows sent
// that day): the same unit rows sent again, of which the office keeps no
// more lines, and the rows stay as they were.
TEST_F(ElderlyFittingCasesTest, ADaySentAgainDayAfterDayKeepsNoMoreLines)
{
    fitAtUnit(kA, kFirst);
    fitAtUnit(kB, kSecond);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    const auto keptLines = [this] {
        asOffice();
        return Db::scalar(controlDb(), QStringLiteral("SELECT count(*) FROM FittingReceived"))->toLongLong();
    };
    const qint64 kept = keptLines();
    for (int day = 13; day <= 20; ++day) {
        Clock::setFixed(at(day));
        importAtOffice(sendAtUnit(QString::number(day - 11), QDate(2026, 12, day - 1)));
        EXPECT_EQ(keptLines(), kept) << day;
    }
    EXPECT_EQ(officeRows(kA), rows({liveRow(Fitting{kFirst})}));
    EXPECT_EQ(officeRows(kB), rows({liveRow(Fitting{kSecond})}));
}

class ElderlyRowBackAsToldTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<bool> {};

// The nation holds A's fitting. The unit sends everything anew (period 3),
// then corrects the fitting and sends it with period 2 typed. The files
// order the correction first, so A's row ends as the nation holds it,
// whichever file comes first; the nation hears nothing more of it.
TEST_P(ElderlyRowBackAsToldTest, ARowBackAtTheLineTheNationWasToldIsNotPassedOnAgain)
{
    const bool correctionFirst = GetParam();
    fitAndPassOn(kA, kFirst);
    Clock::setFixed(at(12, 11));
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    const Mailed anew = sendAtUnit(QStringLiteral("3"));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    const Mailed corrected = sendAtUnit(QStringLiteral("2"));

    importAtOffice(correctionFirst ? corrected : anew);
    importAtOffice(correctionFirst ? anew : corrected);
    EXPECT_EQ(officeRows(kA), rows({liveRow(Fitting{kFirst})}));
    EXPECT_EQ(passOn(), "");
}

// The same with the office's correction of A's disease made before the
// nation heard A: the nation holds the corrected row, so a row back at the
// line it was told is passed on as it was, the correction kept, whichever
// file comes first.
TEST_P(ElderlyRowBackAsToldTest, ARowTheOfficeCorrectedBeforeTheNationHeardItIsNotPassedOnAgain)
{
    const bool correctionFirst = GetParam();
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    const QString byOffice = QStringLiteral("ความดันโลหิตสูง");
    correctAtOffice(kA, byOffice);
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{byOffice})}));
    Clock::setFixed(at(12, 11));
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    const Mailed anew = sendAtUnit(QStringLiteral("3"));
    correctAtUnit(kA, [](DentureCase& c) {
        c.dentistInsertName = QStringLiteral("ทพญ.วันดี");
        c.dentistInsertCode = QStringLiteral("65432");
    });
    const Mailed corrected = sendAtUnit(QStringLiteral("2"));

    importAtOffice(correctionFirst ? corrected : anew);
    importAtOffice(correctionFirst ? anew : corrected);
    EXPECT_EQ(officeRows(kA), rows({liveRow(Fitting{byOffice})}));
    EXPECT_EQ(passOn(), "");
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ElderlyRowBackAsToldTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "CorrectionFirst" : "AsSent");
                         });

// The nation holds A's first fitting, then its correction of the 14th. The
// unit sends the 14th again (period 5), corrects the disease and runs with
// period 4 typed: the day's two files come the other way round, and the
// period puts the correction before the day sent again. A's row takes the
// correction, then the values the nation holds again: it is passed on as it
// was, and the nation hears nothing.
TEST_F(ElderlyFittingCasesTest, ARowBackAtTheLineOfTheLastNationalRunIsNotPassedOnAgain)
{
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kFirst})}));

    Clock::setFixed(at(14, 9));
    const auto otherDentist = [](DentureCase& c) {
        c.dentistInsertName = QStringLiteral("ทพญ.วันดี");
        c.dentistInsertCode = QStringLiteral("65432");
    };
    correctAtUnit(kA, otherDentist);
    importAtOffice(sendAtUnit(QStringLiteral("3")));
    const Fitting toldLast{kFirst, QStringLiteral("ทพญ.วันดี")};
    EXPECT_EQ(passOn(), lines({told(kA, true, toldLast)}));

    Clock::setFixed(at(14, 10));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("5"), QDate(2026, 12, 14));
    Clock::setFixed(at(14, 11));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    const Mailed typedLower = sendAtUnit(QStringLiteral("4"));
    Clock::setFixed(at(15));
    importAtOffice(typedLower);
    importAtOffice(dayAgain);
    EXPECT_EQ(officeRows(kA), rows({liveRow(toldLast)}));
    EXPECT_EQ(passOn(), "");
}

// A fitted and sent, that run's file lost. The unit sends the day again
// (period 4), corrects A's disease and runs with period 3 typed. Both
// lines say their row went that day and the names tell nothing, so only
// the periods order the two files, and the typed one puts the correction
// first. Whichever file comes first, the officer is told which day's
// files to ask for again.
class ElderlyTypedPeriodAloneTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ElderlyTypedPeriodAloneTest, FilesOnlyATypedPeriodOrdersAreListedWhereTheOtherWayEndsOtherwise)
{
    const bool typedFirst = GetParam();
    Clock::setFixed(at(13, 9));
    fitAtUnit(kA, kFirst);
    sendAtUnit(QStringLiteral("3"));
    Clock::setFixed(at(13, 10));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("4"), QDate(2026, 12, 13));
    Clock::setFixed(at(13, 11));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    const Mailed typed = sendAtUnit(QStringLiteral("3"));
    Clock::setFixed(at(15));
    QStringList notes;
    for (const Mailed& file : typedFirst ? QList<Mailed>{typed, dayAgain} : QList<Mailed>{dayAgain, typed})
        notes << importAtOffice(asNamedNow(file)).refusedNotes;
    const QString guess =
        importNote(kA.name, ImportReason::Unordered, {}, QStringLiteral("วันที่ 13 ธันวาคม 2569 (แฟ้มงวดที่ 3, 4)"));
    EXPECT_TRUE(notes.contains(guess)) << notes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ElderlyTypedPeriodAloneTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("TheTypedRunFirst") : std::string("TheDaySentAgainFirst");
                         });

// The nation holds A's fitting as the office corrected its disease. The
// unit withdraws it and fits A again with the same values, withdraws that
// too, and fits a third time with another disease. The third fitting's file
// comes first: it differs from the row only in the office's column, so the
// row stays as the nation holds it. The other two files then part the
// fittings: the nation hears the corrected fitting withdrawn and the third.
TEST_F(ElderlyFittingCasesTest, ALineThatDiffersOnlyInTheOfficesColumnLeavesWhatTheNationHoldsOnTheToldFitting)
{
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    const QString byOffice = QStringLiteral("ความดันโลหิตสูง");
    correctAtOffice(kA, byOffice);
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{byOffice})}));

    Clock::setFixed(at(13, 9));
    deleteAtUnit(kA);
    fitAtUnit(kA, kFirst);
    const Mailed again = sendAtUnit(QStringLiteral("3"));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("4"));
    fitAtUnit(kA, kFirst);
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    const Mailed third = sendAtUnit(QStringLiteral("5"));
    importAtOffice(asNamedNow(third));
    importAtOffice(asNamedNow(again));
    importAtOffice(asNamedNow(withdrawal));
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{byOffice}, QStringLiteral("nurse1")),
                                    withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1")), liveRow(Fitting{kSecond})}));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{byOffice}), told(kA, true, Fitting{kSecond})}));
    EXPECT_EQ(passOn(), "");
}

// One day's files: A corrected (set aside "_1"), everything sent anew
// ("_2"), the day sent again with period 2 typed ("_3"), then A corrected
// again, its run typed period 2 too (the day's name). The day's name stands
// after "_1" and before the anew file by its period, which stands before
// the day sent again. The day sent again makes a copy of the anew file's
// line, of the same day: the anew file's line is kept all the same, so the
// anew file still orders the day's name before the day sent again, and
// whichever of the two comes first, nothing rests on arrival. But three
// runs of the day carry period 2, so the periods prove nothing: the day's
// name, in truth the last run, stands before the anew file only by a typed
// period, and the office is told (the unit holds the third disease).
class ElderlyCopyOfTheSameDayTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ElderlyCopyOfTheSameDayTest, ACopyOfTheSameDayLeavesTheFilesItOrderedOrdered)
{
    const bool dayAgainFirst = GetParam();
    Clock::setFixed(at(12));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    Clock::setFixed(at(13, 9));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    const Mailed corrected = sendAtUnit(QStringLiteral("2"));
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    const Mailed anew = sendAtUnit(QStringLiteral("3"));
    Clock::setFixed(at(13, 10));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("2"), QDate(2026, 12, 13));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kThird; });
    const Mailed last = sendAtUnit(QStringLiteral("2"));

    importAtOffice(fitted);
    for (const Mailed& file : {corrected, anew})
        importAtOffice(asNamedNow(file));
    QStringList notes;
    for (const Mailed& file : dayAgainFirst ? QList<Mailed>{dayAgain, last} : QList<Mailed>{last, dayAgain})
        notes << importAtOffice(asNamedNow(file)).refusedNotes;
    EXPECT_TRUE(notes.join(QLatin1Char('\n')).contains(QStringLiteral("แฟ้มบอกไม่ได้ว่าข้อมูลใดใหม่กว่า")))
        << notes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(officeRows(kA), rows({liveRow(Fitting{kSecond})}));
}

INSTANTIATE_TEST_SUITE_P(Arrival, ElderlyCopyOfTheSameDayTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("DayAgainFirst") : std::string("DayNameFirst");
                         });

// A fitted and sent (period 1), everything sent anew and sent again
// (period 2); the office takes both and withdraws A. The unit empties its
// folder, deletes A, fits A again with the very same values and sends it
// with period 2 typed; the next run sets that file aside "_1". Its name
// puts it before the first file, its period after: only arrival orders
// the two. The other way gives the office's withdrawal to the fitting the
// unit deleted, so the office is told, though the office's withdrawal is
// written on the row's line only once the row's fitting changes.
TEST_F(ElderlyFittingCasesTest, AGuessThatMovesOnlyTheOfficesWithdrawalIsListedBeforeTheWithdrawalIsWrittenOnALine)
{
    Clock::setFixed(at(14, 9));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    const Mailed anew = sendAtUnit(QStringLiteral("2"));
    importAtOffice(fitted);
    importAtOffice(anew);
    withdrawAtOffice(kA);

    Clock::setFixed(at(14, 10));
    for (const QString& name : QDir(path(QStringLiteral("ExportDenture"))).entryList(QDir::Files))
        ASSERT_TRUE(QFile::remove(path(QStringLiteral("ExportDenture/") + name)));
    deleteAtUnit(kA);
    fitAtUnit(kA, kFirst);
    const Mailed refit = sendAtUnit(QStringLiteral("2"));
    fitAtUnit(kB, kFirst);
    sendAtUnit(QStringLiteral("3"));
    const Mailed late = asNamedNow(refit);
    ASSERT_TRUE(late.name.endsWith(QStringLiteral("_1F2"))) << late.name.toStdString();

    const QString notes = importAtOffice(late).refusedNotes.join(QLatin1Char('\n'));
    EXPECT_TRUE(notes.contains(kA.name + QStringLiteral(" (แฟ้มบอกไม่ได้ว่าข้อมูลใดใหม่กว่า"))) << notes.toStdString();
}

// One day's files: A withdrawn and fitted again with the very same values
// ("_1"), the day sent again ("_2"); everything sent anew and the day sent
// again ("_3"), its live line the row's first send since; the next run
// (the day's name) sends the withdrawal it had sent once more, alone. That
// withdrawal is the withdrawn fitting's copy: had the re-entry been deleted
// too, the run would carry a second withdrawal. The re-entry deleted later
// is withdrawn.
TEST_F(ElderlyFittingCasesTest, TheRunAfterEverythingWasSentAnewRepeatsTheWithdrawalItSentBefore)
{
    Clock::setFixed(at(12));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    Clock::setFixed(at(13, 9));
    deleteAtUnit(kA);
    fitAtUnit(kA, kFirst);
    const QDate day(2026, 12, 13);
    std::vector<Mailed> files{sendAtUnit(QStringLiteral("2")), sendAtUnit(QStringLiteral("3"), day)};
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    files.push_back(sendAtUnit(QStringLiteral("4"), day));
    files.push_back(sendAtUnit(QStringLiteral("5")));

    importAtOffice(fitted);
    for (const Mailed& file : files)
        importAtOffice(asNamedNow(file));
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit), liveRow(Fitting{kFirst})}));

    Clock::setFixed(at(14));
    deleteAtUnit(kA);
    importAtOffice(sendAtUnit(QStringLiteral("6")));
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit), withdrawnRow(Fitting{kFirst}, byUnit)}));
}

// B is fitted; everything is sent anew twice on the first day. Next day B is
// withdrawn and fitted again with the very same values twice over runs and
// days sent again; everything is sent anew and the day sent again
// three times, the last typed with the period of the one before; the next
// run sends both withdrawals once more. That run's file coming before the
// last day sent again, the office keeps one of its withdrawals as a copy
// of a withdrawal before it, which the later file parts into a line of its
// own: the copy keeps what its send count said (not sent since everything
// was sent anew), so it stays a withdrawn fitting's and B stays live.
TEST_F(ElderlyFittingCasesTest, AKeptCopyPartedIntoALineOfItsOwnKeepsWhatItsSendCountSaid)
{
    Clock::setFixed(at(12, 9));
    fitAtUnit(kB, kFirst);
    const QDate first(2026, 12, 12);
    std::vector<Mailed> files{sendAtUnit(QStringLiteral("1"))};
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    files.push_back(sendAtUnit(QStringLiteral("2")));
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    files.push_back(sendAtUnit(QStringLiteral("3"), first));
    Clock::setFixed(at(13, 9));
    const QDate second(2026, 12, 13);
    deleteAtUnit(kB);
    fitAtUnit(kB, kFirst);
    // Never sent: the delete removes it.
    asUnit();
    EXPECT_FALSE(DentureRecords().remove(kB.pid, DentureRecords::current()).sent);
    fitAtUnit(kB, kFirst);
    files.push_back(sendAtUnit(QStringLiteral("4")));
    deleteAtUnit(kB);
    fitAtUnit(kB, kFirst);
    files.push_back(sendAtUnit(QStringLiteral("5"), second));
    files.push_back(sendAtUnit(QStringLiteral("4")));
    Clock::setFixed(at(13, 10));
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    for (const char* period : {"8", "9", "9"})
        files.push_back(sendAtUnit(QLatin1String(period), second));
    files.push_back(sendAtUnit(QStringLiteral("11")));

    std::swap(files[files.size() - 2], files.back());
    for (const Mailed& file : files)
        importAtOffice(asNamedNow(file));
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kB), rows({withdrawnRow(Fitting{kFirst}, byUnit), withdrawnRow(Fitting{kFirst}, byUnit),
                                    liveRow(Fitting{kFirst})}));
}

// B is fitted, withdrawn and fitted again with the very same values (file
// 2), then withdrawn again and everything sent anew, its run typed period 2
// too (file 3): the two withdrawals of file 3 are two rows of one file,
// never one row sent twice. File 3 coming first, file 2 after it rests on
// arrival: the office keeps both withdrawals, so B either ends with both
// fittings withdrawn or is listed as a guess.
TEST_F(ElderlyFittingCasesTest, TwoWithdrawalsOfOneFileAreTwoRowsEvenWithTheSameValues)
{
    fitAtUnit(kB, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    Clock::setFixed(at(12, 11));
    deleteAtUnit(kB);
    fitAtUnit(kB, kFirst);
    const Mailed reentered = sendAtUnit(QStringLiteral("2"));
    Clock::setFixed(at(12, 12));
    deleteAtUnit(kB);
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    const Mailed anew = sendAtUnit(QStringLiteral("2"));

    importAtOffice(fitted);
    importAtOffice(anew);
    const ImportOutcome late = importAtOffice(reentered);
    const QString byUnit = QStringLiteral("nurse1");
    const std::string bothWithdrawn =
        rows({withdrawnRow(Fitting{kFirst}, byUnit), withdrawnRow(Fitting{kFirst}, byUnit)});
    if (officeRows(kB) != bothWithdrawn) {
        EXPECT_TRUE(late.refusedNotes.join(QLatin1Char('\n')).contains(QStringLiteral("แฟ้มบอกไม่ได้ว่าข้อมูลใดใหม่กว่า")))
            << officeRows(kB) << "\n"
            << late.refusedNotes.join(QLatin1Char('\n')).toStdString();
    }
}

// A row an earlier build stored holds its values in no line the office
// kept. A late line that parts its lines from the row's fitting leaves the
// row to be built again from its fitting's lines: the row's own values
// are the first of them, and the days it holds (impression, insertion)
// stay.
TEST_F(ElderlyFittingCasesTest, AnEarlierBuildsRowKeepsItsValuesWhenALateLinePartsItsLines)
{
    Clock::setFixed(at(13, 9));
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    deleteAtUnit(kA);
    importAtOffice(sendAtUnit(QStringLiteral("2")));
    fitAtUnit(kA, kFirst);
    const Mailed dayAgain = sendAtUnit(QStringLiteral("2"), QDate(2026, 12, 13));
    const Mailed reentered = sendAtUnit(QStringLiteral("4"));
    // The office's folder as an earlier build that kept no lines left it.
    asOffice();
    Db::exec(controlDb(), QStringLiteral("DELETE FROM FittingReceived"));
    deleteAtUnit(kA);
    fitAtUnit(kA, kFirst);
    const Mailed again = sendAtUnit(QStringLiteral("5"));

    for (const Mailed& file : {asNamedNow(dayAgain), again, reentered})
        importAtOffice(file);
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit), withdrawnRow(Fitting{kFirst}, byUnit),
                                    liveRow(Fitting{kFirst})}));
}

// The unit's period counter goes round from 99 to 10. A is fitted and
// withdrawn on the 12th, then fitted anew with the same values. On the
// 13th the 12th is sent again (period 99), mailed under the day's name as
// written; the day's later runs set it aside and number 10 to 12: the new
// fitting's first send, the 13th sent again, which carries the first
// fitting's withdrawal once more, now saying it went that day, and the new
// fitting's withdrawal with a correction it never sent. Name and period
// put the run of period 99 after them all; the first fitting's withdrawal
// in it says it went on the 12th, so it went before the copy that says
// the 13th, and so before the runs after that copy. The office, taking
// the files as they were sent, ends with the unit's two fittings.
TEST_F(ElderlyFittingCasesTest, ARunTheLinesProveEarlierStandsBeforeTheRunsItsNameAndPeriodPutFirst)
{
    Clock::setFixed(at(12, 9));
    fitAtUnit(kA, kFirst);
    const Mailed first = sendAtUnit(QStringLiteral("96"));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("98"));
    Clock::setFixed(at(12, 10));
    fitAtUnit(kA, kFirst);
    Clock::setFixed(at(13, 9));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("99"), QDate(2026, 12, 12));
    Clock::setFixed(at(13, 10));
    const Mailed refit = sendAtUnit(QStringLiteral("10"));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kThird; });
    deleteAtUnit(kA);
    const Mailed thirteenthAgain = sendAtUnit(QStringLiteral("11"), QDate(2026, 12, 13));
    const Mailed refitWithdrawn = sendAtUnit(QStringLiteral("12"));
    for (const Mailed& file : {asNamedNow(first), asNamedNow(withdrawal), dayAgain, asNamedNow(refit),
                               asNamedNow(thirteenthAgain), asNamedNow(refitWithdrawn)})
        importAtOffice(file);
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit), withdrawnRow(Fitting{kThird}, byUnit)}));
}

// The nation holds A's fitting, a row an earlier build stored. The unit
// withdraws it and fits A anew, then corrects the new fitting; the
// correction's file comes first, and the office takes it for a correction
// of the only live row it holds. The new fitting's first send then shows
// that row withdrawn by then, and the correction the new fitting's: the
// row is built back to the values the earlier build stored, and the
// nation hears it withdrawn with the values it holds, whether the
// withdrawal's own file comes after or is lost.
TEST_F(ElderlyFittingCasesTest, AnEarlierBuildsRowWrittenOverByAnotherFittingsCorrectionGetsItsValuesBack)
{
    fitAndPassOn(kA, kFirst);
    // The office's folder as an earlier build that kept no lines left it.
    asOffice();
    Db::exec(controlDb(), QStringLiteral("DELETE FROM FittingReceived"));

    Clock::setFixed(at(14));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("1"));
    Clock::setFixed(at(15));
    fitAtUnit(kA, kSecond);
    const Mailed refit = sendAtUnit(QStringLiteral("1"));
    Clock::setFixed(at(16));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kThird; });
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    importAtOffice(refit);
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst}), told(kA, true, Fitting{kThird})}));

    importAtOffice(withdrawal);
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit), liveRow(Fitting{kThird})}));
    EXPECT_EQ(passOn(), "");
}

// The nation holds A's second fitting; the unit withdraws it and fits A
// again with the very same values, an hour later. The withdrawal's file,
// set aside as "_1", comes after the new fitting's. The new fitting's row
// is sent for the first time, so it is no line of the row sent on the 14th:
// the unit had withdrawn that one, and the nation hears both at once. The
// late withdrawal is the withdrawn row's and tells nothing more.
TEST_F(ElderlyFittingCasesTest, ALateFileThatPartsARowsLinesLeavesTheRowToTheFittingThatBeganIt)
{
    fitAndPassOn(kA, kFirst);
    Clock::setFixed(at(14));
    deleteAtUnit(kA);
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("2")));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst}), told(kA, true, Fitting{kFirst})}));

    Clock::setFixed(at(16));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("3"));
    Clock::setFixed(at(16, 11));
    fitAtUnit(kA, kFirst);
    const Mailed refit = sendAtUnit(QStringLiteral("4"));
    const Mailed late = asNamedNow(withdrawal);
    ASSERT_TRUE(late.name.endsWith(QStringLiteral("_1F2"))) << late.name.toStdString();
    importAtOffice(asNamedNow(refit));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst}), told(kA, true, Fitting{kFirst})}));
    importAtOffice(late);
    const QString byUnit = QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, byUnit), withdrawnRow(Fitting{kFirst}, byUnit),
                                    liveRow(Fitting{kFirst})}));
    EXPECT_EQ(passOn(), "");
}

// A is fitted and corrected the same day (the first run set aside "_1");
// the office takes both and the nation the corrected fitting. The unit
// deletes A and sends the withdrawal with period 1 typed, set aside "_3"
// by B's next run: its period puts it before the correction, so A's row
// parts into a withdrawn first fitting and the corrected one, which is
// built again from its own line, the line the nation holds. The nation
// hears nothing: the withdrawn fitting is not the one it holds.
TEST_F(ElderlyFittingCasesTest, ARowBuiltAgainAtTheLineTheNationHoldsIsNotPassedOnAgain)
{
    Clock::setFixed(at(12, 9));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    Clock::setFixed(at(12, 10));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    const Mailed corrected = sendAtUnit(QStringLiteral("2"));
    importAtOffice(asNamedNow(fitted));
    importAtOffice(corrected);
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kSecond})}));

    Clock::setFixed(at(12, 11));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("1"));
    fitAtUnit(kB, kThird);
    sendAtUnit(QStringLiteral("4"));
    const Mailed late = asNamedNow(withdrawal);
    ASSERT_TRUE(late.name.endsWith(QStringLiteral("_3F2"))) << late.name.toStdString();
    importAtOffice(late);
    EXPECT_EQ(officeRows(kA),
              rows({withdrawnRow(Fitting{kSecond}, QStringLiteral("nurse1")), liveRow(Fitting{kSecond})}));
    EXPECT_EQ(passOn(), "");
}

// The nation held A's fitting, which the office then corrected, when the
// office's folder came from a build that kept no record of it, its
// national files lost: the start cannot tell, and the row waits
// undecided. A's next files come: a correction the same day, sent again
// corrected, then A withdrawn and fitted again with those values, that
// run's period typed lower. The periods put the last correction after the
// new fitting's first send, so the row's line goes to the new fitting and
// the old one takes a row of its own. The nation may hold the old one: its
// withdrawal goes with it, just before the new one.
TEST_F(ElderlyFittingCasesTest, AFittingTheStartCouldNotTellOfStaysUndecidedOnWhicheverRowItTakes)
{
    fitAndPassOn(kA, kFirst);
    // The office corrects the fitting after passing it on: marked "0", it
    // may or may not be what the nation holds.
    correctAtOffice(kA, [](DentureCase& c) { c.moo = QStringLiteral("5"); });
    // The office's folder as f169f8d left it (no record of what the nation
    // holds, no kept lines), its national files lost; this build starts.
    asOffice();
    for (const char* change : {"DROP INDEX GeneralHistoryInsert_Undecided",
                               "ALTER TABLE GeneralHistoryInsert DROP COLUMN NationalHeld", "DROP TABLE FittingReceived",
                               "DROP TABLE StartupRepair"})
        Db::exec(controlDb(), QLatin1String(change));
    ASSERT_TRUE(QDir(exchange::ElderlyExport::historyFolder()).removeRecursively());
    Db::closeAll();
    Startup::Main({}, settleNationalHoldingsAtStart);
    asOffice();
    ASSERT_EQ(Db::scalar(controlDb(), QStringLiteral("SELECT NationalHeld FROM GeneralHistoryInsert"))->toString(), "U");
    ASSERT_TRUE(QDir().mkpath(exchange::ElderlyExport::historyFolder()));

    Clock::setFixed(at(14, 8));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    Clock::setFixed(at(14, 9));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kThird; });
    importAtOffice(sendAtUnit(QStringLiteral("3")));
    Clock::setFixed(at(14, 10));
    deleteAtUnit(kA);
    fitAtUnit(kA, kThird);
    importAtOffice(sendAtUnit(QStringLiteral("2")));

    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kThird}, QStringLiteral("nurse1")), liveRow(Fitting{kThird})}));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kThird}), told(kA, true, Fitting{kThird})}));
}

// A is fitted and sent; the day is sent again, then A's withdrawal. The
// office gets the withdrawal first, then the two copies of the live line,
// and moves to the last release, which keeps its lines without text,
// period or sent day, and back. Nothing then puts the day's copy before the
// withdrawal, and a copy without text can make no row: it stays its
// line's, and A has one row, withdrawn, whatever comes next.
TEST_F(ElderlyFittingCasesTest, ACopyTheLastReleaseKeptWithoutTextMakesNoFittingOfItsOwn)
{
    Clock::setFixed(at(12, 9));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    Clock::setFixed(at(12, 10));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("1"), QDate(2026, 12, 12));
    Clock::setFixed(at(12, 11));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("3"));
    for (const Mailed& file : {withdrawal, fitted, dayAgain})
        importAtOffice(asNamedNow(file));
    const std::string withdrawnOnly = rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1"))});
    ASSERT_EQ(officeRows(kA), withdrawnOnly);

    // The lines as the last release keeps them, in the order they came.
    asOffice();
    Db::exec(controlDb(), QStringLiteral("CREATE TABLE FittingLines (Counter INTEGER PRIMARY KEY AUTOINCREMENT, PID TEXT, "
                                         "FittingRow INTEGER, Version TEXT, Live INTEGER, ValuesKey TEXT)"));
    Db::exec(controlDb(), QStringLiteral("INSERT INTO FittingLines (PID, FittingRow, Version, Live, ValuesKey) "
                                         "SELECT PID, FittingRow, Version, Live, ValuesKey FROM ("
                                         "SELECT PID, FittingRow, Version, Live, ValuesKey, Arrival a, Place p, Counter c, 0 r "
                                         "FROM FittingReceived UNION ALL SELECT PID, FittingRow, RepeatVersion, Live, "
                                         "ValuesKey, RepeatArrival, RepeatPlace, Counter, 1 FROM FittingReceived "
                                         "WHERE RepeatVersion IS NOT NULL) ORDER BY a, p, c, r"));
    Db::exec(controlDb(), QStringLiteral("DELETE FROM FittingReceived"));
    Db::exec(controlDb(), QStringLiteral("DELETE FROM StartupRepair WHERE Name = 'MoveEarlierFittingLines'"));
    Db::closeAll();
    EXPECT_EQ(Startup::Main({}, settleNationalHoldingsAtStart), QStringList{});
    asOffice();
    ASSERT_FALSE(Db::tableExists(controlDb(), QStringLiteral("FittingLines")));

    // Everything sent anew: the withdrawal goes again, twice.
    Clock::setFixed(at(12, 12));
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    importAtOffice(sendAtUnit(QStringLiteral("5")));
    EXPECT_EQ(officeRows(kA), withdrawnOnly);
    importAtOffice(sendAtUnit(QStringLiteral("6"), QDate(2026, 12, 12)));
    EXPECT_EQ(officeRows(kA), withdrawnOnly);
    EXPECT_EQ(passOn(), "");
}

// The office corrects A's disease; the unit's correction of the dentist
// comes next and the nation hears the row as it stands, the office's
// disease with the unit's dentist. The unit's withdrawal, sent with period
// 1 typed, comes late and stands before that correction: the first fitting,
// whose line the office corrected, is withdrawn and keeps the office's
// correction, and the corrected fitting is the unit's own. The nation holds
// it with the office's disease, which it no longer carries: it hears the
// fitting again as the office holds it now, once.
TEST_F(ElderlyFittingCasesTest, ACorrectionThatLeavesTheRowTheNationWasToldOfPassesTheRowOnAgain)
{
    Clock::setFixed(at(12, 9));
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    const QString byOffice = QStringLiteral("ความดันโลหิตสูง");
    correctAtOffice(kA, byOffice);
    Clock::setFixed(at(12, 10));
    const auto otherDentist = [](DentureCase& c) {
        c.dentistInsertName = QStringLiteral("ทพญ.วันดี");
        c.dentistInsertCode = QStringLiteral("65432");
    };
    correctAtUnit(kA, otherDentist);
    importAtOffice(sendAtUnit(QStringLiteral("2")));
    const QString dentist = QStringLiteral("ทพญ.วันดี");
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{byOffice, dentist})}));

    Clock::setFixed(at(12, 11));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kThird; });
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("1"));
    fitAtUnit(kB, kFirst);
    sendAtUnit(QStringLiteral("4"));
    const Mailed late = asNamedNow(withdrawal);
    ASSERT_TRUE(late.name.endsWith(QStringLiteral("_3F2"))) << late.name.toStdString();
    importAtOffice(late);
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{byOffice, dentist}, QStringLiteral("nurse1")),
                                    liveRow(Fitting{kFirst, dentist})}));
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kFirst, dentist})}));
    EXPECT_EQ(passOn(), "");
}

class ElderlyLastSentVersionTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<bool> {};

// B fitted and sent on the 12th, deleted and sent that day again; on the
// 13th the unit sends the 12th again, the withdrawal with it. The
// withdrawn row holds the version of the 13th's file, the last that carried
// its fitting, whichever of the two withdrawals came first: a folder that
// keeps no lines orders the row by that version alone.
TEST_P(ElderlyLastSentVersionTest, AWithdrawnRowHoldsTheVersionOfTheLastFileThatCarriedIt)
{
    const bool copyFirst = GetParam();
    Clock::setFixed(at(12, 9));
    fitAtUnit(kB, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    Clock::setFixed(at(12, 10));
    deleteAtUnit(kB);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    Clock::setFixed(at(13));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 12));

    importAtOffice(asNamedNow(fitted));
    importAtOffice(copyFirst ? dayAgain : asNamedNow(withdrawal));
    importAtOffice(copyFirst ? asNamedNow(withdrawal) : dayAgain);
    EXPECT_EQ(officeRows(kB), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1"))}));
    asOffice();
    const QString version =
        Db::scalar(controlDb(), QStringLiteral("SELECT ImportVersion FROM GeneralHistoryInsert WHERE PID = ?"), {kB.pid})
            ->toString();
    EXPECT_TRUE(version.startsWith(QStringLiteral("20261213-"))) << version.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ElderlyLastSentVersionTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "CopyFirst" : "AsSent");
                         });

struct LostDayCase {
    const char* name;
    bool sameValues;   // the unit fits A anew with the very values of the first fitting
    bool dayAgainFirst; // the day sent again reaches the office before the re-fit's file
};

void PrintTo(const LostDayCase& c, std::ostream* os)
{
    *os << c.name;
}

class ElderlyLostDayBesideRefitTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<LostDayCase> {};

// A's fitting is withdrawn on the 13th, whose file is lost, and A is fitted
// anew on the 14th; the unit sends the 13th again on the 15th. The
// withdrawal sent again says its row was sent on the 12th, and the new
// fitting's row was first sent on the 14th: it cannot be that row, so the
// new fitting stays live whichever file comes first.
TEST_P(ElderlyLostDayBesideRefitTest, TheNewFittingStaysLiveWhicheverFileComesFirst)
{
    const LostDayCase& c = GetParam();
    fitAndPassOn(kA, kFirst);
    Clock::setFixed(at(13));
    deleteAtUnit(kA);
    sendAtUnit(QStringLiteral("2")); // lost on its way
    Clock::setFixed(at(14));
    const QString refitWith = c.sameValues ? kFirst : kSecond;
    fitAtUnit(kA, refitWith);
    const Mailed refit = sendAtUnit(QStringLiteral("3"));
    Clock::setFixed(at(15));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("4"), QDate(2026, 12, 13));

    importAtOffice(c.dayAgainFirst ? dayAgain : refit);
    const ImportOutcome last = importAtOffice(c.dayAgainFirst ? refit : dayAgain);
    EXPECT_EQ(last.refusedNotes, QStringList{});
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1")), liveRow(Fitting{refitWith})}));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst}), told(kA, true, Fitting{refitWith})}));
    EXPECT_EQ(passOn(), "");
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ElderlyLostDayBesideRefitTest,
                         ::testing::Values(LostDayCase{"OtherValuesRefitFirst", false, false},
                                           LostDayCase{"OtherValuesDayAgainFirst", false, true},
                                           LostDayCase{"SameValuesRefitFirst", true, false},
                                           LostDayCase{"SameValuesDayAgainFirst", true, true}),
                         [](const ::testing::TestParamInfo<LostDayCase>& info) { return std::string(info.param.name); });

class ElderlyRefitBeforeWithdrawalTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<bool> {};

// A withdrawn on the 13th and fitted anew on the 14th; the 14th's file
// reaches the office first and the office passes its fittings on before
// the 13th's comes. The new fitting's row was never sent before, so it is
// no correction of the fitting the nation holds: the unit holds one live
// fitting, so it had withdrawn that one. The nation hears the withdrawal
// before the new fitting, and nothing more when the late file comes.
TEST_P(ElderlyRefitBeforeWithdrawalTest, TheNationHearsTheWithdrawalBeforeTheNewFitting)
{
    const bool sameValues = GetParam();
    const QString refitWith = sameValues ? kFirst : kSecond;
    fitAndPassOn(kA, kFirst);
    Clock::setFixed(at(13));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    Clock::setFixed(at(14));
    fitAtUnit(kA, refitWith);
    const Mailed refit = sendAtUnit(QStringLiteral("3"));

    Clock::setFixed(at(15));
    importAtOffice(refit);
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst}), told(kA, true, Fitting{refitWith})}));
    const ImportOutcome late = importAtOffice(withdrawal);
    EXPECT_EQ(late.refusedNotes, QStringList{});
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1")), liveRow(Fitting{refitWith})}));
    EXPECT_EQ(passOn(), "");
}

INSTANTIATE_TEST_SUITE_P(Refits, ElderlyRefitBeforeWithdrawalTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SameValues" : "OtherValues");
                         });

struct TypedPeriodCase {
    const char* name;
    bool fittedThatDay;  // A was fitted in the day's first run (else corrected, fitted the day before)
    bool asSent;         // the two runs reach the office in the order they were sent
};

void PrintTo(const TypedPeriodCase& c, std::ostream* os)
{
    *os << c.name;
}

class ElderlyTypedPeriodTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<TypedPeriodCase> {};

// Two runs of the 13th, each mailed under the day's name as written; the
// second's period is typed lower than the first's. The second withdraws A
// and fits A anew. Where the lines' marks say which run went first (the
// first carries A's row sent on the 12th, the second a row sent on the
// 13th), the period orders nothing; where only arrival can tell, the
// office lists the elder. The new fitting is never lost silently.
TEST_P(ElderlyTypedPeriodTest, APeriodTypedLowerNeverOutweighsTheLinesOwnMarks)
{
    const TypedPeriodCase& c = GetParam();
    const auto otherDentist = [](DentureCase& d) {
        d.dentistInsertName = QStringLiteral("ทพญ.วันดี");
        d.dentistInsertCode = QStringLiteral("65432");
    };
    Fitting first{kFirst};
    if (!c.fittedThatDay) {
        fitAndPassOn(kA, kFirst);
        Clock::setFixed(at(13, 9));
        correctAtUnit(kA, otherDentist);
        first.dentist = QStringLiteral("ทพญ.วันดี");
    } else {
        Clock::setFixed(at(13, 9));
        fitAtUnit(kA, kFirst);
    }
    const Mailed morning = sendAtUnit(QStringLiteral("5"));
    Clock::setFixed(at(13, 11));
    deleteAtUnit(kA);
    fitAtUnit(kA, kSecond);
    const Mailed noon = sendAtUnit(QStringLiteral("3"));
    ASSERT_EQ(morning.name, noon.name);

    Clock::setFixed(at(14));
    importAtOffice(c.asSent ? morning : noon);
    const QString notes = importAtOffice(c.asSent ? noon : morning).refusedNotes.join(QLatin1Char('\n'));
    const std::string ended = officeRows(kA);
    const std::string asMade = rows({withdrawnRow(first, QStringLiteral("nurse1")), liveRow(Fitting{kSecond})});
    if (ended != asMade) {
        EXPECT_TRUE(notes.contains(kA.name + QStringLiteral(" (แฟ้มบอกไม่ได้ว่าข้อมูลใดใหม่กว่า"))) << ended << "\n"
                                                                                              << notes.toStdString();
    }
    if (c.asSent || !c.fittedThatDay) {
        EXPECT_EQ(ended, asMade) << notes.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ElderlyTypedPeriodTest,
                         ::testing::Values(TypedPeriodCase{"CorrectedAsSent", false, true},
                                           TypedPeriodCase{"CorrectedOtherWay", false, false},
                                           TypedPeriodCase{"FittedAsSent", true, true},
                                           TypedPeriodCase{"FittedOtherWay", true, false}),
                         [](const ::testing::TestParamInfo<TypedPeriodCase>& info) { return std::string(info.param.name); });

// The office corrects the village number and the budget of A's fitting,
// which signs the row; the unit then corrects the disease. The unit's
// version is taken around the office's two columns, and the import names
// those two, not the signature the correction left (ผู้แก้ไขข้อมูล).
TEST_F(ElderlyFittingCasesTest, AMergeNamesOnlyTheColumnsTheOfficeCorrected)
{
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    correctAtOffice(kA, [](DentureCase& c) {
        c.moo = QStringLiteral("7");
        c.budget = QStringLiteral("High cost");
    });
    EXPECT_EQ(Db::scalar(controlDb(), QStringLiteral("SELECT OfficeEditFields FROM GeneralHistoryInsert"))->toString(),
              QStringLiteral("Moo,Budget"));

    Clock::setFixed(at(13));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    const ImportOutcome out = importAtOffice(sendAtUnit(QStringLiteral("2")));
    EXPECT_EQ(out.merged, 1);
    EXPECT_EQ(out.refusedNotes,
              QStringList{importNote(kA.name, ImportReason::FieldsKept, QStringLiteral("หมู่ที่, แหล่งงบประมาณ"))});
    const QSqlRecord row = Db::rows(controlDb(), QStringLiteral("SELECT * FROM GeneralHistoryInsert")).value(0);
    EXPECT_EQ(row.value("Moo").toString(), QStringLiteral("7"));
    EXPECT_EQ(row.value("Budget").toString(), QStringLiteral("High cost"));
    EXPECT_EQ(row.value("Disease").toString(), kSecond);
    EXPECT_EQ(row.value("EditPerson").toString(), QStringLiteral("officer1"));
}

// The office withdrew A's fitting, which an older unit program sent: its
// line does not say it went for the first time. The unit withdraws it too
// and re-fits A the day the fitting went, and the re-fit's file comes
// first. Sent for the first time that day, the re-fit may be the withdrawn
// row's first send, so it waits for the file that withdraws the fitting
// before it: the import says so and what to do, and counts it apart from
// the lines refused. The import that brings that file takes the re-fit in
// and names it. The older program's file carries no period the office
// reads, so which of the day's files went first is a guess, listed too.
TEST_F(ElderlyFittingCasesTest, ARefitWaitsForTheWithdrawalsFileAndIsListedWhenALaterImportTakesIt)
{
    fitAtUnit(kA, kFirst);
    importAtOffice(inOlderLayout(sendAtUnit(QStringLiteral("1"))));
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kFirst})}));
    withdrawAtOffice(kA);
    Clock::setFixed(at(12, 14));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    Clock::setFixed(at(12, 15));
    fitAtUnit(kA, kSecond);
    const Mailed refit = sendAtUnit(QStringLiteral("3"));

    Clock::setFixed(at(15));
    const ImportOutcome first = importAtOffice(refit);
    EXPECT_EQ(first.waiting, 1);
    EXPECT_EQ(first.kept + first.refused + first.added + first.rewritten + first.merged, 0);
    // The older layout's file carries no period the office reads: the
    // note asks for the whole day.
    const QString guess = importNote(kA.name, ImportReason::Unordered, {}, QStringLiteral("วันที่ 12 ธันวาคม 2569"));
    EXPECT_EQ(first.refusedNotes, QStringList({ImportMessages::waitingNote(kA.name), guess}));
    EXPECT_TRUE(first.summary.contains(QStringLiteral("รอแฟ้มข้อมูลที่ยังไม่ได้นำเข้า 1")))
        << first.summary.toStdString();
    EXPECT_FALSE(first.summary.contains(QStringLiteral("คงข้อมูลที่ สสจ."))) << first.summary.toStdString();
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("officer1"))}));

    const ImportOutcome second = importAtOffice(withdrawal);
    EXPECT_EQ(second.refusedNotes, QStringList({importNote(kA.name, ImportReason::OfficeWithdrew), guess,
                                                ImportMessages::takenAfterWaitNote(kA.name)}));
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("officer1")), liveRow(Fitting{kSecond})}));
}

// The same with the unit's program of today, the re-fit sent in a run of
// its own (another period, or a later day), with other values or the
// withdrawn fitting's own: only the run that first sends a row carries its
// first send, so the re-fit is another row, and the unit holds one live
// fitting, so every row of the elder sent before was withdrawn by then. It
// is taken at once (told where only periods order it against the fitting's
// run of that day), and the withdrawal's file, come later, changes nothing.
struct RefitRun {
    const char* name;
    int day;
    bool sameValues;
    const char* period = "3"; // the re-fit's run's
};

class ElderlyRefitOwnRunTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<RefitRun> {};

TEST_P(ElderlyRefitOwnRunTest, ARefitSentInARunOfItsOwnIsTakenBeforeTheWithdrawalsFile)
{
    const RefitRun& c = GetParam();
    const QString refitted = c.sameValues ? kFirst : kSecond;
    fitAndPassOn(kA, kFirst);
    withdrawAtOffice(kA);
    Clock::setFixed(at(c.day, 14));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    Clock::setFixed(at(c.day == 12 ? 12 : c.day + 1, 15));
    fitAtUnit(kA, refitted);
    const Mailed refit = sendAtUnit(QLatin1String(c.period));

    Clock::setFixed(at(16));
    const ImportOutcome first = importAtOffice(refit);
    EXPECT_EQ(first.waiting, 0);
    EXPECT_EQ(first.added, 1);
    // Two runs under one stamp, or the fitting's run of the day and the
    // re-fit's ordered by their periods alone (either way a withdrawal is
    // still to come): which went first is a guess, and listed.
    const bool oneStamp = QLatin1String(c.period) == QLatin1String("1");
    const QString runs = oneStamp ? QStringLiteral("วันที่ 12 ธันวาคม 2569 (แฟ้มงวดที่ 1)")
                                  : QStringLiteral("วันที่ 12 ธันวาคม 2569 (แฟ้มงวดที่ 1, 3)");
    EXPECT_EQ(first.refusedNotes,
              c.day == 12 ? QStringList{importNote(kA.name, ImportReason::Unordered, {}, runs)} : QStringList());
    const std::string both =
        rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("officer1")), liveRow(Fitting{refitted})});
    EXPECT_EQ(officeRows(kA), both);
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst}), told(kA, true, Fitting{refitted})}));

    // The withdrawal's file stands after the re-fit's only by a period the
    // re-fit's run typed again: no period of that day is proof, so that is
    // told too.
    const ImportOutcome second = importAtOffice(withdrawal);
    QStringList secondNotes{importNote(kA.name, ImportReason::OfficeWithdrew)};
    if (oneStamp)
        secondNotes << importNote(kA.name, ImportReason::Unordered, {},
                                  QStringLiteral("วันที่ 12 ธันวาคม 2569 (แฟ้มงวดที่ 1, 2)"));
    EXPECT_EQ(second.refusedNotes, secondNotes) << second.refusedNotes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(officeRows(kA), both);
    EXPECT_EQ(passOn(), "");
}

const RefitRun kRefitRuns[] = {
    {"TheSameDay", 12, false},
    {"TheSameDayWithTheWithdrawnValues", 12, true},
    // The nurse typed the period of the fitting's run again: the periods
    // put the re-fit before the withdrawal, which still withdraws the
    // fitting whose values it carries and whose withdrawal had not come.
    // The re-fit's file carries the fitting's stamp, and its line differs:
    // no copy of that run, so a row of its own.
    {"TheSameDayWithTheFittingsPeriodTyped", 12, false, "1"},
    {"ALaterDay", 13, false},
};

INSTANTIATE_TEST_SUITE_P(Runs, ElderlyRefitOwnRunTest, ::testing::ValuesIn(kRefitRuns),
                         [](const ::testing::TestParamInfo<RefitRun>& info) { return std::string(info.param.name); });

// The office never got A's first file of the day and holds A's fitting
// from the day sent again, whose line says its row went that day; the
// nation holds it. The unit deletes it and fits A again with the very same
// values, and its next run of that day carries the withdrawal and then the
// new fitting's first send. That first send is no proof that the run went
// before the day sent again: the row withdrawn beside it went that day. The
// nation hears the withdrawal and the new fitting.
TEST_F(ElderlyFittingCasesTest, ADaySentAgainsFittingIsTheOneTheNextRunWithdrawsThoughTheRefitHasItsValues)
{
    Clock::setFixed(at(14, 9));
    fitAtUnit(kA, kFirst);
    sendAtUnit(QStringLiteral("1")); // lost in the mail
    importAtOffice(sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 14)));
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kFirst})}));
    deleteAtUnit(kA);
    fitAtUnit(kA, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("5")));
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1")), liveRow(Fitting{kFirst})}));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst}), told(kA, true, Fitting{kFirst})}));
}

// B's fitting goes to the office in a day sent again; the unit corrects
// its dentist and runs, sends everything anew and runs, empties its export
// folder, corrects the disease and runs (the folder names that run "_1",
// before the day's name) and runs once more. Only the names put the
// correction before the two runs its period says it followed, and the
// lines prove neither way: the office follows the names, and lists B's
// line, as the periods' way ends otherwise.
TEST_F(ElderlyFittingCasesTest, ARunOnlyItsNameOrdersAgainstItsPeriodIsAGuessWhereThePeriodsWayEndsOtherwise)
{
    Clock::setFixed(at(12, 9));
    fitAtUnit(kA, kFirst);
    const Mailed first = sendAtUnit(QStringLiteral("1"));
    fitAtUnit(kB, kFirst);
    sendAtUnit(QStringLiteral("2")); // lost in the mail
    const Mailed dayAgain = sendAtUnit(QStringLiteral("3"), QDate(2026, 12, 12));
    importAtOffice(asNamedNow(first));
    importAtOffice(asNamedNow(dayAgain));
    EXPECT_EQ(passOn(), lines({told(kA, true, Fitting{kFirst}), told(kB, true, Fitting{kFirst})}));
    const QString otherDentist = QStringLiteral("ทพญ.วันดี");
    correctAtUnit(kB, [&](DentureCase& c) { c.dentistInsertName = otherDentist; });
    const Mailed dentist = sendAtUnit(QStringLiteral("4"));
    asUnit();
    ExportResets::resetElderlyExportMarks(controlDb());
    const Mailed anew = sendAtUnit(QStringLiteral("5"));
    const QList<Mailed> beforeEmptied{asNamedNow(dentist), asNamedNow(anew)};
    emptyExportFolderAtUnit();
    correctAtUnit(kB, [](DentureCase& c) { c.disease = kSecond; });
    const Mailed disease = sendAtUnit(QStringLiteral("6"));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kThird; });
    const Mailed last = sendAtUnit(QStringLiteral("7"));
    const QList<Mailed> files = beforeEmptied + QList<Mailed>{asNamedNow(disease), asNamedNow(last)};
    ASSERT_TRUE(files[2].name.endsWith(QStringLiteral("_1F2")));

    QStringList notes;
    for (const Mailed& file : files)
        notes << importAtOffice(file).refusedNotes;
    expectRowsOrListed(kB, rows({liveRow(Fitting{kSecond, otherDentist})}), notes);
}

// The office withdraws B's fitting from the day's first run. The unit
// deletes it, empties its export folder and runs, fits B again with the
// very same values, sends the day again twice, runs, and sends the day
// again once more (its files "_1" to "_4", and the day's name). The first
// run's fitting goes for the first time; the "_1" run's withdrawal says its
// row went that day. The runs with a live line that came later by both
// name and period cannot have sent that row, so the first run went before
// the "_1" run whatever their names say: the new fitting is live, the
// office's withdrawal stays on the first, and the nation hears the new one.
TEST_F(ElderlyFittingCasesTest, ALaterRunsLiveLineLeavesTheDaysFirstSendProvingItsFileFirst)
{
    Clock::setFixed(at(14, 9));
    fitAtUnit(kB, kFirst);
    importAtOffice(sendAtUnit(QStringLiteral("1")));
    withdrawAtOffice(kB);
    deleteAtUnit(kB);
    emptyExportFolderAtUnit();
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    fitAtUnit(kB, kFirst);
    const Mailed dayAgain = sendAtUnit(QStringLiteral("2"), QDate(2026, 12, 14));
    const Mailed dayAgainTwice = sendAtUnit(QStringLiteral("4"), QDate(2026, 12, 14));
    const Mailed refit = sendAtUnit(QStringLiteral("5"));
    const Mailed dayAgainLast = sendAtUnit(QStringLiteral("6"), QDate(2026, 12, 14));
    const QList<Mailed> files{asNamedNow(dayAgain), asNamedNow(dayAgainTwice), asNamedNow(refit),
                              asNamedNow(dayAgainLast), asNamedNow(withdrawal)};
    ASSERT_TRUE(files[4].name.endsWith(QStringLiteral("_1F2")));
    for (const Mailed& file : files)
        importAtOffice(file);
    EXPECT_EQ(officeRows(kB), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("officer1")), liveRow(Fitting{kFirst})}));
    EXPECT_EQ(passOn(), lines({told(kB, true, Fitting{kFirst})}));
}

// The unit deletes A's fitting and fits A anew; that run's file is lost.
// It deletes the new fitting, and that withdrawal goes alone, for the
// first time, with values the office never saw: the office takes it for
// the fitting's, corrected before its delete. The day sent again carries
// both withdrawals, the first fitting's before the new one's, as the unit
// made the rows: the later withdrawal is a fitting of its own, and the
// first fitting keeps what the office did to it.
class ElderlyLostRefitTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ElderlyLostRefitTest, ItsWithdrawalIsPartedFromTheFirstFittingByTheDaySentAgain)
{
    const bool officeWithdrew = GetParam();
    fitAndPassOn(kA, kFirst);
    Clock::setFixed(at(13, 9));
    deleteAtUnit(kA);
    fitAtUnit(kA, kSecond);
    sendAtUnit(QStringLiteral("2")); // lost in the mail
    Clock::setFixed(at(13, 11));
    deleteAtUnit(kA);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("3"));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("4"), QDate(2026, 12, 13));

    Clock::setFixed(at(14));
    if (officeWithdrew)
        withdrawAtOffice(kA);
    importAtOffice(withdrawal);
    importAtOffice(dayAgain);
    const QString first = officeWithdrew ? QStringLiteral("officer1") : QStringLiteral("nurse1");
    EXPECT_EQ(officeRows(kA), rows({withdrawnRow(Fitting{kFirst}, first),
                                    withdrawnRow(Fitting{kSecond}, QStringLiteral("nurse1"))}));
    EXPECT_EQ(passOn(), lines({told(kA, false, Fitting{kFirst})}));
    EXPECT_EQ(passOn(), "");
}

INSTANTIATE_TEST_SUITE_P(OfficeWithdrew, ElderlyLostRefitTest, ::testing::Bool());

// B fitted and sent under a period typed high, mailed at once; corrected
// and sent under a lower period, the same name. Names tell nothing, and the
// periods put the correction first; the lines say the fitting's run went
// first (its line is the row's first send, the other's says its row went
// that day), but a file of the day the office never got may have sent that
// row. Either way rests on a guess: the office lists B where the other way
// ends otherwise, in whichever order the files come.
class ElderlyPeriodsOnlyTest : public ElderlyFittingCasesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ElderlyPeriodsOnlyTest, FilesOnlyTheirPeriodsOrderAreAGuessWhereTheReverseEndsOtherwise)
{
    const bool asSent = GetParam();
    Clock::setFixed(at(12, 9));
    fitAtUnit(kB, kFirst);
    const Mailed fitted = asNamedNow(sendAtUnit(QStringLiteral("5")));
    emptyExportFolderAtUnit();
    correctAtUnit(kB, [](DentureCase& c) { c.disease = kSecond; });
    const Mailed corrected = sendAtUnit(QStringLiteral("3"));
    ASSERT_EQ(fitted.name, corrected.name);
    QStringList notes = importAtOffice(asSent ? fitted : corrected).refusedNotes;
    notes << importAtOffice(asSent ? corrected : fitted).refusedNotes;
    expectRowsOrListed(kB, rows({liveRow(Fitting{kSecond})}), notes);
}

INSTANTIATE_TEST_SUITE_P(AsSent, ElderlyPeriodsOnlyTest, ::testing::Bool());

// A fitted and sent; the day sent again under a period typed higher; A
// corrected twice, each run numbered by a counter put back below it. The
// unit's folder names the runs "_1" to "_3" and the day's name: the names
// put the day sent again before the first correction, the periods after
// the second, and the periods put the first correction before the second:
// the files go round. The day sent again comes last. The periods break the
// circle, but a period is typed, so the office lists A where breaking it
// the other way ends otherwise.
TEST_F(ElderlyFittingCasesTest, FilesThatGoRoundAreAGuessWhereBreakingTheCircleAgainstThePeriodsEndsOtherwise)
{
    Clock::setFixed(at(14, 9));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    const Mailed dayAgain = sendAtUnit(QStringLiteral("4"), QDate(2026, 12, 14));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kSecond; });
    const Mailed second = sendAtUnit(QStringLiteral("2"));
    correctAtUnit(kA, [](DentureCase& c) { c.disease = kThird; });
    const Mailed third = sendAtUnit(QStringLiteral("3"));
    const QList<Mailed> files{asNamedNow(fitted), asNamedNow(second), asNamedNow(third), asNamedNow(dayAgain)};
    ASSERT_TRUE(files[3].name.endsWith(QStringLiteral("_2F2")));
    ASSERT_TRUE(files[1].name.endsWith(QStringLiteral("_3F2")));
    QStringList notes;
    for (const Mailed& file : files)
        notes << importAtOffice(file).refusedNotes;
    expectRowsOrListed(kA, rows({liveRow(Fitting{kThird})}), notes);
}

// A fitted and sent under a period typed 2; deleted and sent under the
// counter's own 2; entered again with the deleted fitting's values, its
// house number corrected, and sent under a period typed 1; the three
// mailed under the day's name. Two runs carry one period, so no period of
// the day is proof: the order of the first two rests on arrival, and the
// re-fit's run stands first only by its typed period. Where the office
// ends otherwise, the note asks for every run the guesses touch, the
// re-fit's period 1 with the others.
TEST_F(ElderlyFittingCasesTest, ANoteAsksForEveryRunTheGuessesOfADayTouch)
{
    Clock::setFixed(at(12, 9));
    fitAtUnit(kA, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("2"));
    deleteAtUnit(kA);
    Clock::setFixed(at(12, 10));
    const Mailed withdrawal = sendAtUnit(QStringLiteral("2"));
    fitAtUnit(kA, kFirst);
    correctAtUnit(kA, [](DentureCase& c) { c.addressNo = QStringLiteral("3/4"); });
    const Mailed refit = sendAtUnit(QStringLiteral("1"));
    QStringList notes;
    for (const Mailed& file : {fitted, refit, withdrawal})
        notes << importAtOffice(file).refusedNotes;
    expectRowsOrListed(kA, rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1")), liveRow(Fitting{kFirst})}),
                       notes, QStringLiteral("วันที่ 12 ธันวาคม 2569 (แฟ้มงวดที่ 1, 2)"));
}

// B fitted and sent; deleted, entered again with the same values and sent;
// the next day corrected, deleted and sent. The office passes the first
// file on, then gets the last before the second: the last's withdrawal
// first takes the fitting the nation holds, and the second gives that
// fitting a row of its own. The row that now holds what the nation holds
// is marked passed on and changed since, as the first fitting's own row
// was: a start that cannot read the national files goes by that mark, and
// an unmarked row would say the nation never held the fitting.
TEST_F(ElderlyFittingCasesTest, ARowGivenAFittingTheNationHoldsIsMarkedPassedOn)
{
    Clock::setFixed(at(13, 9));
    fitAtUnit(kB, kFirst);
    const Mailed fitted = sendAtUnit(QStringLiteral("1"));
    deleteAtUnit(kB);
    fitAtUnit(kB, kFirst);
    const Mailed refit = sendAtUnit(QStringLiteral("2"));
    Clock::setFixed(at(14, 9));
    correctAtUnit(kB, [](DentureCase& c) { c.disease = kSecond; });
    deleteAtUnit(kB);
    const Mailed withdrawal = sendAtUnit(QStringLiteral("3"));

    Clock::setFixed(at(15));
    importAtOffice(fitted);
    EXPECT_EQ(passOn(), lines({told(kB, true, Fitting{kFirst})}));
    importAtOffice(withdrawal);
    importAtOffice(refit);
    EXPECT_EQ(officeRows(kB), rows({withdrawnRow(Fitting{kFirst}, QStringLiteral("nurse1")),
                                    withdrawnRow(Fitting{kSecond}, QStringLiteral("nurse1"))}));
    asOffice();
    const auto marks = Db::rows(controlDb(), QStringLiteral("SELECT Disease, FlagEdit, NationalHeld FROM "
                                                            "GeneralHistoryInsert WHERE PID = ? AND NationalHeld IS NOT NULL"),
                                {kB.pid});
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].value(0).toString(), kFirst);
    EXPECT_EQ(marks[0].value(1).toString(), StoredMarks::FlagEdit::pending());
    EXPECT_EQ(passOn(), lines({told(kB, false, Fitting{kFirst})}));
}
