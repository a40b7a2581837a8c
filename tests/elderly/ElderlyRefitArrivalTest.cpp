// A re-fitted elder's files reaching the office late, twice, on one day or
// after the office acted. Each journey starts from a fitting the unit sent
// and the office passed on to the nation; the unit then holds one withdrawn
// and one live fitting. Whatever the order of arrival, the office keeps one
// row per fitting the unit sent, as an import in the order of sending would
// leave it, and the nation hears each withdrawal and each new fitting once.
#include "ElderlyJourneyFixture.h"

using namespace elderlyjourney;

namespace {

// What tells one of the elder's fittings from another: whether the denture
// is in, the house number it was recorded with, and who fitted it.
struct Fitting {
    bool inserted;
    QString address;
    QString dentist;
};

// The fitting the journeys start from (not inserted, as the shared start
// fits it), the unit's re-fit, and a third by another dentist.
const Fitting kFirst{false, QStringLiteral("12/3"), QStringLiteral("ทพ.สมชาย")};
const Fitting kSecond{true, QStringLiteral("45/6"), QStringLiteral("ทพ.สมชาย")};
const Fitting kThird{true, QStringLiteral("78/9"), QStringLiteral("ทพญ.วันดี")};

const QString kUnitUser = QStringLiteral("nurse1");
const QString kOfficeUser = QStringLiteral("officer1");

// An office row as officeFittings() shows it: FlagDelete, Insert, house
// number and who withdrew it.
QString liveRow(const Fitting& f)
{
    return QStringLiteral("1:%1:%2:").arg(f.inserted ? QStringLiteral("9") : QString(), f.address);
}
QString withdrawnRow(const Fitting& f, const QString& by)
{
    return QStringLiteral("0:%1:%2:%3").arg(f.inserted ? QStringLiteral("9") : QString(), f.address, by);
}
// A national F2 line as nationalF2() shows it: FlagDelete and house number.
QString toldLive(const Fitting& f)
{
    return QStringLiteral("1:") + f.address;
}
QString toldWithdrawn(const Fitting& f)
{
    return QStringLiteral("0:") + f.address;
}

} // namespace

class ElderlyRefitArrivalTest : public ElderlyJourneyFixture {
protected:
    // At the unit: A fitted anew with the denture window, after the
    // fitting held was withdrawn there.
    void fitAnew(const Fitting& f, const QDate& treatmentDay = QDate())
    {
        backToUnit();
        Address address;
        address.number = f.address;
        fit(kPidA, kNameA, f.inserted, address, true, f.dentist, treatmentDay);
    }
    // At the unit: A's live fitting withdrawn, and A fitted anew.
    void refit(const Fitting& f)
    {
        backToUnit();
        deleteFitting("keyDenture", "frmDenture", kPidA);
        fitAnew(f);
    }
    void sendFittings(const QString& period) { exportWith("keyDentureExport", "frmDentureExport", period); }
    // At the unit, the day after the first fitting: A's fitting withdrawn
    // and sent (period "2"), then, `later` seconds on, A fitted anew with
    // `f` and sent (period "3").
    void withdrawThenFitAnew(const Fitting& f, qint64 later, const QDate& treatmentDay = QDate())
    {
        Clock::setFixed(kNow.addDays(1));
        backToUnit();
        deleteFitting("keyDenture", "frmDenture", kPidA);
        sendFittings(QStringLiteral("2"));
        Clock::setFixed(kNow.addDays(1).addSecs(later));
        fitAnew(f, treatmentDay);
        sendFittings(QStringLiteral("3"));
    }
    // A fitted with `f` at the unit, sent (period 1), imported by the
    // office and, where asked, passed on to the nation.
    void fitAndPassOn(const Fitting& f, bool passOn = true, const QDate& treatmentDay = QDate())
    {
        Address address;
        address.number = f.address;
        fit(kPidA, kNameA, f.inserted, address, false, f.dentist, treatmentDay);
        sendFittings(QStringLiteral("1"));
        becomeOffice();
        import(unitF2("2"));
        if (passOn) {
            EXPECT_EQ(nationalF2(QStringLiteral("1")), told({toldLive(f)}));
        }
    }
    // A unit's F2 of the 12 December stem's day `day` ("3": the 13th),
    // under its set-aside number where given.
    static QString unitF2(const QString& day, const QString& setAside = QString())
    {
        const QString number = setAside.isEmpty() ? QString() : QStringLiteral("_") + setAside;
        return kUnitStem + day + number + QStringLiteral("F2");
    }
    QString unitFile(const QString& name) const { return path(QStringLiteral("ExportDenture/") + name); }

    // The office's rows of A's fittings, one entry per row in whatever
    // order they were written: "FlagDelete:Insert:AddressNo:DeletePerson".
    std::string officeFittings() const
    {
        QStringList out;
        for (const QSqlRecord& r :
             Db::rows(controlDb(), QStringLiteral("SELECT FlagDelete || ':' || ifnull([Insert], '') || ':' || AddressNo "
                                                  "|| ':' || ifnull(DeletePerson, '') AS Fitting "
                                                  "FROM GeneralHistoryInsert WHERE PID = ?"),
                      {kPidA}))
            out << r.value(0).toString();
        return rows(out);
    }
    // The office's national F2 of a period, line by line in file order:
    // "FlagDelete:AddressNo".
    std::string nationalF2(const QString& period)
    {
        QStringList out;
        for (const QStringList& line : nationalRun(period).value(QStringLiteral("F2")))
            out << line.value(39) + QLatin1Char(':') + line.value(7);
        return told(out);
    }
    // National lines expected, in file order.
    static std::string told(const QStringList& lines) { return lines.join(QStringLiteral(" | ")).toStdString(); }
    // Office rows in one order, whatever order they were written in.
    static std::string rows(QStringList written)
    {
        std::sort(written.begin(), written.end());
        return written.join(QStringLiteral(" | ")).toStdString();
    }
    static QString note(const QString& who, exchange::ImportReason reason)
    {
        return exchange::importNote(who, reason) + QLatin1Char('\n');
    }
};

// The unit withdraws the fitting one day and fits A anew the next; the
// office gets the later day's file first. The withdrawal carries the
// values of the fitting it withdrew, so it lands on that fitting, beside
// the new one, and the nation hears it.
TEST_F(ElderlyRefitArrivalTest,
       TheNewFittingsFileImportedBeforeTheWithdrawalsLeavesBothFittingsAndTheNationHearsTheWithdrawalThenTheNewFitting)
{
    fitAndPassOnToTheNation();
    withdrawThenFitAnew(kSecond, 24 * 3600);
    ASSERT_EQ(records(unitFile(unitF2("3"))).size(), 1);
    ASSERT_EQ(records(unitFile(unitF2("4"))).size(), 1);

    becomeOffice();
    import(unitF2("4"));
    import(unitF2("3"));
    EXPECT_EQ(officeFittings(), rows({withdrawnRow(kFirst, kUnitUser), liveRow(kSecond)}));
    EXPECT_EQ(nationalF2(QStringLiteral("2")), told({toldWithdrawn(kFirst), toldLive(kSecond)}));
    EXPECT_EQ(nationalF2(QStringLiteral("3")), "");
}

// The office corrected the first fitting before the unit withdrew it and
// fitted A anew; the new fitting's file comes first. Sent for the first
// time on a later day, the new fitting is a row of its own and shows the
// corrected one withdrawn. When the withdrawal comes, the correction stays
// with the fitting it was made on, and the new fitting is the unit's as sent.
TEST_F(ElderlyRefitArrivalTest, TheOfficesCorrectionStaysWithTheFittingItCorrectedWhenTheNewFittingsFileCameFirst)
{
    fitAndPassOnToTheNation();
    import(kUnitStem + QStringLiteral("2F3"));
    correctFittingAtOffice(kPidA, QStringLiteral("12/4"));
    const Fitting corrected{kFirst.inserted, QStringLiteral("12/4"), kFirst.dentist};
    withdrawThenFitAnew(kSecond, 24 * 3600);

    becomeOffice();
    import(unitF2("4"));
    ASSERT_EQ(officeFittings(), rows({QStringLiteral("0::12/4:"), liveRow(kSecond)}))
        << "the new fitting, sent for the first time a day after the corrected one went, shows that one withdrawn";
    import(unitF2("3"));
    EXPECT_EQ(officeFittings(), rows({withdrawnRow(corrected, kUnitUser), liveRow(kSecond)}));
    const QList<QSqlRecord> marks =
        Db::rows(controlDb(), QStringLiteral("SELECT ifnull(OfficeEditFields, ''), OfficeEditDate IS NULL "
                                             "FROM GeneralHistoryInsert WHERE PID = ? AND FlagDelete = '1'"),
                 {kPidA});
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.at(0).value(0).toString(), QString()) << "the new fitting is the unit's as sent";
    EXPECT_EQ(marks.at(0).value(1).toInt(), 1);
    EXPECT_EQ(nationalF2(QStringLiteral("2")), told({toldWithdrawn(corrected), toldLive(kSecond)}));
    EXPECT_EQ(nationalF2(QStringLiteral("3")), "");
}

// The same on one day: the withdrawal's run is set aside as "_1" when the
// new fitting's run takes the day's name, and the file dialog lists the
// new fitting's file first.
TEST_F(ElderlyRefitArrivalTest, OnOneDayTheNewFittingBeforeTheSetAsideWithdrawalKeepsBothFittings)
{
    fitAndPassOnToTheNation();
    withdrawThenFitAnew(kSecond, 3600);
    const QString fitted = unitF2("3");
    const QString withdrawn = unitF2("3", QStringLiteral("1"));
    ASSERT_EQ(records(unitFile(withdrawn)).size(), 1);
    ASSERT_EQ(records(unitFile(withdrawn)).at(0).value(39), QStringLiteral("0"));
    ASSERT_EQ(records(unitFile(fitted)).size(), 1);
    ASSERT_EQ(records(unitFile(fitted)).at(0).value(39), QStringLiteral("1"));

    becomeOffice();
    ASSERT_EQ(listedOrder({withdrawn, fitted}), (QStringList{fitted, withdrawn}));
    import(fitted);
    import(withdrawn);
    EXPECT_EQ(officeFittings(), rows({withdrawnRow(kFirst, kUnitUser), liveRow(kSecond)}));
    EXPECT_EQ(nationalF2(QStringLiteral("2")), told({toldWithdrawn(kFirst), toldLive(kSecond)}));
    EXPECT_EQ(nationalF2(QStringLiteral("3")), "");
}

// The same files in the order they were made: the withdrawal, then the
// new fitting. The dentist is the same and the first fitting had no
// insertion day: the names tell the order (the day's second run sets the
// first aside as "_1").
TEST_F(ElderlyRefitArrivalTest, OnOneDayTheSetAsideWithdrawalBeforeTheNewFittingKeepsBothFittings)
{
    fitAndPassOnToTheNation();
    withdrawThenFitAnew(kSecond, 3600);

    becomeOffice();
    import(unitF2("3", QStringLiteral("1")));
    import(unitF2("3"));
    EXPECT_EQ(officeFittings(), rows({withdrawnRow(kFirst, kUnitUser), liveRow(kSecond)}));
    EXPECT_EQ(nationalF2(QStringLiteral("2")), told({toldWithdrawn(kFirst), toldLive(kSecond)}));
}

// After a re-fit reached the office and the nation, and the office
// corrected the new fitting, the unit marks everything unsent
// ("ส่งออกข้อมูลใหม่ทั้งหมด") and sends: the withdrawn fitting and the live
// one again, each as the office holds it already.
TEST_F(ElderlyRefitArrivalTest, SendingEverythingAgainAfterARefitChangesNothingAtTheOfficeOrTheNation)
{
    fitAndPassOnToTheNation();
    Clock::setFixed(kNow.addDays(1));
    refit(kSecond);
    sendFittings(QStringLiteral("2"));
    becomeOffice();
    import(unitF2("3"));
    import(kUnitStem + QStringLiteral("3F3"));
    EXPECT_EQ(nationalF2(QStringLiteral("2")), told({toldWithdrawn(kFirst), toldLive(kSecond)}));
    // The office corrects the new fitting's house number and passes it on.
    correctFittingAtOffice(kPidA, QStringLiteral("45/7"));
    const Fitting corrected{kSecond.inserted, QStringLiteral("45/7"), kSecond.dentist};
    EXPECT_EQ(nationalF2(QStringLiteral("3")), told({toldLive(corrected)}));
    const auto held = [this] {
        QStringList out;
        for (const QSqlRecord& r :
             Db::rows(controlDb(), QStringLiteral("SELECT FlagDelete, ifnull([Insert], ''), AddressNo, ifnull(DeletePerson, ''), "
                                                  "ifnull(EditPerson, ''), ifnull(FlagEdit, ''), "
                                                  "ifnull(OfficeEditFields, ''), ifnull(NationalHeld, '') "
                                                  "FROM GeneralHistoryInsert WHERE PID = ?"),
                      {kPidA})) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return rows(out);
    };
    const std::string before = held();
    ASSERT_EQ(officeFittings(), rows({withdrawnRow(kFirst, kUnitUser), liveRow(corrected)}));

    // ---- The unit's reset, then its denture export: both fittings go.
    Clock::setFixed(kNow.addDays(2));
    backToUnit();
    QWidget* reset = open("keyReExport", "frmNewExport");
    ASSERT_NE(reset, nullptr);
    boxes().clear();
    // The window keeps the elderly programme's button hidden: its
    // handler is run as the button would run it.
    c<QPushButton>(reset, QStringLiteral("cmdNewDentureExport"))->click();
    ASSERT_EQ(boxes().calls().size(), 1);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ปรับปรุงฐานข้อมูลเรียบร้อยแล้ว"))) << boxes().last().toStdString();
    sendFittings(QStringLiteral("4"));
    const QList<QStringList> again = records(unitFile(unitF2("4")));
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again.at(0).value(39) + again.at(1).value(39), QStringLiteral("01"));

    // ---- The office: every row as it was, the office's correction kept;
    // the nation hears nothing.
    becomeOffice();
    import(unitF2("4"));
    import(kUnitStem + QStringLiteral("4F3"));
    EXPECT_EQ(held(), before);
    EXPECT_EQ(officeFittings(), rows({withdrawnRow(kFirst, kUnitUser), liveRow(corrected)}));
    const auto national = nationalRun(QStringLiteral("4"));
    EXPECT_TRUE(national.value(QStringLiteral("F2")).isEmpty());
    EXPECT_EQ(national.keys().join(QLatin1Char(' ')).toStdString(), "")
        << "the chart, sent again unchanged, goes nowhere either";
}

// The office withdraws the new fitting; the unit, unaware, corrects that
// fitting and sends it. The office's withdrawal stands, the import window
// names the elder as kept, and the nation is not given the fitting back.
TEST_F(ElderlyRefitArrivalTest, TheOfficesWithdrawalOfTheNewFittingStandsAgainstTheUnitsLaterCorrection)
{
    fitAndPassOnToTheNation();
    Clock::setFixed(kNow.addDays(1));
    refit(kSecond);
    sendFittings(QStringLiteral("2"));
    becomeOffice();
    import(unitF2("3"));
    EXPECT_EQ(nationalF2(QStringLiteral("2")), told({toldWithdrawn(kFirst), toldLive(kSecond)}));
    withdrawAtOffice(kPidA);
    EXPECT_EQ(officeFittings(), rows({withdrawnRow(kFirst, kUnitUser), withdrawnRow(kSecond, kOfficeUser)}));
    EXPECT_EQ(nationalF2(QStringLiteral("3")), told({toldWithdrawn(kSecond)}));

    Clock::setFixed(kNow.addDays(2));
    backToUnit();
    correctFitting(kPidA, QStringLiteral("99/1"));
    sendFittings(QStringLiteral("3"));
    ASSERT_EQ(records(unitFile(unitF2("4"))).size(), 1);

    becomeOffice();
    listings.clear();
    import(unitF2("4"));
    EXPECT_EQ(officeFittings(), rows({withdrawnRow(kFirst, kUnitUser), withdrawnRow(kSecond, kOfficeUser)}));
    EXPECT_EQ(listings.join(QString()).toStdString(), note(kNameA, exchange::ImportReason::OfficeWithdrew).toStdString());
    EXPECT_EQ(nationalF2(QStringLiteral("4")), "");
}

// The unit sends its day again, then withdraws the fitting the same day
// and sends the withdrawal; both files carry the day's name as mailed,
// and the withdrawal's comes first. The re-sent line is the withdrawn
// fitting's earlier version: it never makes that fitting live again, and
// since the files cannot tell which came later, the import window says so.
TEST_F(ElderlyRefitArrivalTest, ADaySentAgainThenTheFittingWithdrawnTheSameDayNeverRevivesTheFitting)
{
    fitAndPassOnToTheNation();
    Clock::setFixed(kNow.addDays(1));
    backToUnit();
    sendAgainAtUnit(QStringLiteral("2"));
    const QString f2 = unitF2("3");
    const Mailed resent{f2, readAll(unitFile(f2))};
    ASSERT_EQ(records(unitFile(f2)).size(), 1);
    ASSERT_EQ(records(unitFile(f2)).at(0).value(39), QStringLiteral("1"));
    Clock::setFixed(kNow.addDays(1).addSecs(3600));
    backToUnit();
    deleteFitting("keyDenture", "frmDenture", kPidA);
    sendFittings(QStringLiteral("3"));
    const Mailed withdrawal{f2, readAll(unitFile(f2))};
    ASSERT_EQ(records(unitFile(f2)).size(), 1);
    ASSERT_EQ(records(unitFile(f2)).at(0).value(39), QStringLiteral("0"));

    becomeOffice();
    listings.clear();
    for (const Mailed& file : {withdrawal, resent}) {
        receive(file);
        importChosen(f2);
    }
    EXPECT_EQ(officeFittings(), rows({withdrawnRow(kFirst, kUnitUser)}));
    ASSERT_EQ(listings.size(), 2);
    EXPECT_TRUE(listings.at(1).contains(kNameA)) << listings.at(1).toStdString();
    EXPECT_EQ(nationalF2(QStringLiteral("2")), told({toldWithdrawn(kFirst)}));
    EXPECT_EQ(nationalF2(QStringLiteral("3")), "");
}

// Three fittings of one elder: the office withdraws the first or the
// second (the parameter), the unit withdraws the other, and fits a third
// another day, by another dentist. The third arrives either way; each
// withdrawal stands as whoever made it, and reaches the nation once.
class ElderlyThirdFittingTest : public ElderlyRefitArrivalTest, public ::testing::WithParamInterface<bool> {
protected:
    bool officeWithdrewTheFirst() const { return GetParam(); }
};

TEST_P(ElderlyThirdFittingTest, AThirdFittingArrivesWhicheverOfTheEarlierTwoTheOfficeWithdrew)
{
    const bool first = officeWithdrewTheFirst();
    fitAndPassOnToTheNation();
    if (first) {
        withdrawAtOffice(kPidA);
        EXPECT_EQ(nationalF2(QStringLiteral("2")), told({toldWithdrawn(kFirst)}));
    }

    // ---- The unit withdraws the first fitting and fits A anew.
    Clock::setFixed(kNow.addDays(1));
    refit(kSecond);
    sendFittings(QStringLiteral("2"));
    becomeOffice();
    import(unitF2("3"));
    EXPECT_EQ(nationalF2(QStringLiteral("3")),
              told(first ? QStringList{toldLive(kSecond)} : QStringList{toldWithdrawn(kFirst), toldLive(kSecond)}));
    if (!first) {
        withdrawAtOffice(kPidA);
        EXPECT_EQ(nationalF2(QStringLiteral("4")), told({toldWithdrawn(kSecond)}));
    }

    // ---- The next day the unit withdraws the second fitting; the day
    // after, it fits A a third time.
    Clock::setFixed(kNow.addDays(2));
    backToUnit();
    deleteFitting("keyDenture", "frmDenture", kPidA);
    sendFittings(QStringLiteral("3"));
    Clock::setFixed(kNow.addDays(3));
    fitAnew(kThird);
    sendFittings(QStringLiteral("4"));
    ASSERT_EQ(records(unitFile(unitF2("4"))).size(), 1);
    ASSERT_EQ(records(unitFile(unitF2("5"))).size(), 1);

    becomeOffice();
    import(unitF2("4"));
    import(unitF2("5"));
    EXPECT_EQ(officeFittings(), rows({withdrawnRow(kFirst, first ? kOfficeUser : kUnitUser),
                                      withdrawnRow(kSecond, first ? kUnitUser : kOfficeUser), liveRow(kThird)}));
    EXPECT_EQ(nationalF2(QStringLiteral("5")),
              told(first ? QStringList{toldWithdrawn(kSecond), toldLive(kThird)} : QStringList{toldLive(kThird)}));
    EXPECT_EQ(nationalF2(QStringLiteral("6")), "");
}

INSTANTIATE_TEST_SUITE_P(Withdrawals, ElderlyThirdFittingTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OfficeWithdrewTheFirst")
                                               : std::string("OfficeWithdrewTheSecond");
                         });

namespace {

// How the two runs of a same-day re-fit reach the office.
enum class SameDayMailing {
    BothUnderTheDaysName,   // each mailed as soon as it was written
    FirstAsSecondSetAside,  // the withdrawal's run mailed after the re-fit's set it aside as "_2"
    FirstAsFirstSetAside,   // the day's first runs: the withdrawal's set aside as "_1"
};

struct SameDayRefit {
    const char* name;
    SameDayMailing mailing;
    bool inOrder;          // the withdrawal's file imported first
    bool sameValues;       // the fitting made anew with the withdrawn one's values
    bool inserted = false; // both dentures in, on the same insertion day
};

void PrintTo(const SameDayRefit& c, std::ostream* os)
{
    *os << c.name;
}

// The fitting made anew: the same dentist, impression day and (no)
// insertion day as the first, another house number.
const Fitting kSameDays{false, QStringLiteral("45/6"), QStringLiteral("ทพ.สมชาย")};
// The same with both dentures in, inserted the same day.
const Fitting kFirstInserted{true, QStringLiteral("12/3"), QStringLiteral("ทพ.สมชาย")};
const Fitting kSameDaysInserted{true, QStringLiteral("45/6"), QStringLiteral("ทพ.สมชาย")};

const SameDayRefit kSameDayRefits[] = {
    {"BothUnderTheDaysNameInOrder", SameDayMailing::BothUnderTheDaysName, true, false},
    {"BothUnderTheDaysNameRefitFirst", SameDayMailing::BothUnderTheDaysName, false, false},
    {"FirstAsSecondSetAsideInOrder", SameDayMailing::FirstAsSecondSetAside, true, false},
    {"FirstAsSecondSetAsideRefitFirst", SameDayMailing::FirstAsSecondSetAside, false, false},
    {"FirstAsFirstSetAsideInOrder", SameDayMailing::FirstAsFirstSetAside, true, false},
    {"FirstAsFirstSetAsideRefitFirst", SameDayMailing::FirstAsFirstSetAside, false, false},
    {"SameValuesBothUnderTheDaysNameInOrder", SameDayMailing::BothUnderTheDaysName, true, true},
    {"SameValuesBothUnderTheDaysNameRefitFirst", SameDayMailing::BothUnderTheDaysName, false, true},
    {"SameValuesFirstAsFirstSetAsideRefitFirst", SameDayMailing::FirstAsFirstSetAside, false, true},
    {"InsertedBothUnderTheDaysNameInOrder", SameDayMailing::BothUnderTheDaysName, true, false, true},
    {"InsertedFirstAsSecondSetAsideRefitFirst", SameDayMailing::FirstAsSecondSetAside, false, false, true},
    {"InsertedSameValuesFirstAsFirstSetAsideInOrder", SameDayMailing::FirstAsFirstSetAside, true, true, true},
};

} // namespace

class ElderlySameDayRefitTest : public ElderlyRefitArrivalTest, public ::testing::WithParamInterface<SameDayRefit> {};

// A nurse deletes A's sent fitting and fits A anew the same day, with the
// same dentist and days; two F2 runs an hour apart (periods 2 and 3). The
// names or the period numbers order the two files, whichever comes first:
// the office ends with the withdrawn fitting and the new one, and the
// nation hears the withdrawal, then the new fitting.
TEST_P(ElderlySameDayRefitTest, TheNewFittingArrivesWhicheverFileComesFirst)
{
    const SameDayRefit& c = GetParam();
    const Fitting first = c.inserted ? kFirstInserted : kFirst;
    const Fitting anew = c.sameValues ? first : c.inserted ? kSameDaysInserted : kSameDays;
    // Equal values: typed again as it was, the day of treatment included.
    const QDate treated = c.sameValues ? kInsertDay : QDate();
    fitAndPassOn(first, true, treated);
    Mailed withdrawal;
    Mailed refitted;
    if (c.mailing == SameDayMailing::FirstAsFirstSetAside) {
        // The next day's first two runs.
        withdrawThenFitAnew(anew, 3600, treated);
        withdrawal = {unitF2("3", QStringLiteral("1")), readAll(unitFile(unitF2("3", QStringLiteral("1"))))};
        refitted = {unitF2("3"), readAll(unitFile(unitF2("3")))};
    } else {
        // The day of the first fitting's run: the withdrawal's run sets
        // that aside as "_1", the re-fit's sets the withdrawal's aside as "_2".
        Clock::setFixed(kNow.addSecs(3600));
        backToUnit();
        deleteFitting("keyDenture", "frmDenture", kPidA);
        sendFittings(QStringLiteral("2"));
        const QByteArray withdrawn = readAll(unitFile(unitF2("2")));
        Clock::setFixed(kNow.addSecs(2 * 3600));
        fitAnew(anew, treated);
        sendFittings(QStringLiteral("3"));
        ASSERT_EQ(readAll(unitFile(unitF2("2", QStringLiteral("2")))), withdrawn);
        withdrawal = {c.mailing == SameDayMailing::BothUnderTheDaysName ? unitF2("2") : unitF2("2", QStringLiteral("2")),
                      withdrawn};
        refitted = {unitF2("2"), readAll(unitFile(unitF2("2")))};
    }
    ASSERT_EQ(records(unitFile(refitted.name)).size(), 1);
    ASSERT_EQ(records(unitFile(refitted.name)).at(0).value(39), QStringLiteral("1"));

    becomeOffice();
    listings.clear();
    for (const Mailed& file : c.inOrder ? QList<Mailed>{withdrawal, refitted} : QList<Mailed>{refitted, withdrawal}) {
        receive(file);
        importChosen(file.name);
    }
    EXPECT_EQ(officeFittings(), rows({withdrawnRow(first, kUnitUser), liveRow(anew)}));
    // Nothing rests on arrival: the new fitting's first send came in
    // another run than the held one's, so it is a row of its own at once,
    // even with the held one's values and come first. Come first on the
    // first fitting's day, its file stands against that day's first run by
    // their periods alone (either way a withdrawal is still to come), so
    // the office is told until the withdrawal's file settles it; in order,
    // nothing is listed.
    const bool periodsAlone = !c.inOrder && c.mailing != SameDayMailing::FirstAsFirstSetAside;
    const QString listed = listings.join(QString());
    EXPECT_EQ(listed.count(QStringLiteral("แฟ้มบอกไม่ได้ว่าข้อมูลใดใหม่กว่า")), periodsAlone ? 1 : 0) << listed.toStdString();
    EXPECT_EQ(listed.isEmpty(), !periodsAlone) << listed.toStdString();
    if (periodsAlone) {
        EXPECT_TRUE(listed.contains(QStringLiteral("(แฟ้มงวดที่ 1, 3)"))) << listed.toStdString();
    }
    EXPECT_EQ(nationalF2(QStringLiteral("2")), told({toldWithdrawn(first), toldLive(anew)}));
    EXPECT_EQ(nationalF2(QStringLiteral("3")), "");
}

INSTANTIATE_TEST_SUITE_P(Mailings, ElderlySameDayRefitTest, ::testing::ValuesIn(kSameDayRefits),
                         [](const ::testing::TestParamInfo<SameDayRefit>& info) { return std::string(info.param.name); });

struct Reentry {
    bool reentryFirst;   // the re-entry's file imported before the withdrawal's
    bool inserted;       // the denture in, the insertion day recorded
    bool passedOn = true; // the office passed the first fitting on before the files came
};

void PrintTo(const Reentry& c, std::ostream* os)
{
    *os << (c.reentryFirst ? "re-entry first" : "in order") << (c.inserted ? ", inserted" : "")
        << (c.passedOn ? "" : ", never passed on");
}

class ElderlyReentryTest : public ElderlyRefitArrivalTest, public ::testing::WithParamInterface<Reentry> {};

// A wrong delete undone: the unit withdraws A's fitting one day and enters
// it again with the very same values the next (its day of treatment too,
// so the line is the withdrawn fitting's, value for value); later it withdraws that
// fitting too. Whichever of the first two files comes first, the re-entry
// is a fitting of its own, which the nation hears of after the
// withdrawal; its own withdrawal reaches the office and the nation too.
TEST_P(ElderlyReentryTest, AFittingEnteredAgainWithTheSameValuesIsAFittingOfItsOwn)
{
    const bool reentryFirst = GetParam().reentryFirst;
    const Fitting first = GetParam().inserted ? kFirstInserted : kFirst;
    const bool passedOn = GetParam().passedOn;
    // Typed again as it was, the day of treatment included.
    fitAndPassOn(first, passedOn, kInsertDay);
    Clock::setFixed(kNow.addDays(1));
    backToUnit();
    deleteFitting("keyDenture", "frmDenture", kPidA);
    sendFittings(QStringLiteral("2"));
    Clock::setFixed(kNow.addDays(2));
    fitAnew(first, kInsertDay);
    sendFittings(QStringLiteral("3"));
    ASSERT_EQ(records(unitFile(unitF2("3"))).size(), 1);
    ASSERT_EQ(records(unitFile(unitF2("4"))).size(), 1);

    becomeOffice();
    listings.clear();
    for (const QString& day : reentryFirst ? QStringList{QStringLiteral("4"), QStringLiteral("3")}
                                           : QStringList{QStringLiteral("3"), QStringLiteral("4")})
        import(unitF2(day));
    EXPECT_EQ(officeFittings(), rows({withdrawnRow(first, kUnitUser), liveRow(first)}));
    // The re-entry, come first, is sent for the first time a day after the
    // held fitting went: a row of its own, nothing to list.
    EXPECT_EQ(listings.join(QString()).toStdString(), "");
    // The nation hears the withdrawal only of a fitting it held.
    EXPECT_EQ(nationalF2(QStringLiteral("2")),
              told(passedOn ? QStringList{toldWithdrawn(first), toldLive(first)} : QStringList{toldLive(first)}));

    // ---- The re-entry withdrawn in its turn.
    Clock::setFixed(kNow.addDays(3));
    backToUnit();
    deleteFitting("keyDenture", "frmDenture", kPidA);
    sendFittings(QStringLiteral("4"));
    ASSERT_EQ(records(unitFile(unitF2("5"))).size(), 1);
    becomeOffice();
    listings.clear();
    import(unitF2("5"));
    EXPECT_EQ(officeFittings(), rows({withdrawnRow(first, kUnitUser), withdrawnRow(first, kUnitUser)}));
    EXPECT_EQ(listings.join(QString()).toStdString(), "");
    EXPECT_EQ(nationalF2(QStringLiteral("3")), told({toldWithdrawn(first)}));
    EXPECT_EQ(nationalF2(QStringLiteral("4")), "");
}

INSTANTIATE_TEST_SUITE_P(Arrival, ElderlyReentryTest,
                         ::testing::Values(Reentry{false, false}, Reentry{true, false}, Reentry{false, true},
                                           Reentry{true, true}, Reentry{false, false, false},
                                           Reentry{true, true, false}),
                         [](const ::testing::TestParamInfo<Reentry>& info) {
                             return std::string(info.param.reentryFirst ? "ReentryFirst" : "InOrder")
                                 + (info.param.inserted ? "Inserted" : "") + (info.param.passedOn ? "" : "NeverPassedOn");
                         });
