// A pupil the unit sends on three days: as examined, with the house number
// corrected, and corrected back. The office imports the three sends in
// every order, a late mail among them, and ends with the pupil as last
// sent; a send that repeats the held pupil moves its version on without
// making it due to the nation again.
#include "CorrectedBackSends.h"
#include "SchoolYearFixture.h"

#include "exchange/ImportReaders.h"

using namespace SchoolYear;

namespace {

const Pupil kPupil{validPid(QStringLiteral("110170013201")), QStringLiteral("เด็กหญิงสมศรี มีสุข"), QStringLiteral("7"),
                   QStringLiteral("4/3/2562"), QStringLiteral(">>0ab000" "00000" "6>>" ">>1000a1" "1000" "00>"), {}};
const QString kAddresses[] = {QStringLiteral("12"), QStringLiteral("14/7"), QStringLiteral("12")};

} // namespace

class SchoolCorrectedBackTest : public SchoolYearFixture {
protected:
    // The unit's three sends, a day apart.
    QList<Mailing> sendThreeDays()
    {
        QList<Mailing> sends;
        for (int day = 0; day < 3; ++day) {
            Clock::setFixed(kToday.addDays(day));
            asUnit();
            if (day == 0)
                examineAtUnit(kPupil);
            else
                correctAtUnit(kPupil.pid, kAddresses[day]);
            if (HasFatalFailure())
                return {};
            sends << exportAndMail();
            leaveInstallation();
        }
        return sends;
    }

    // A mailing's files through the import of the office in use, by name;
    // returns what the D1 file made of the pupil's line.
    std::string importAtThisOffice(Mailing mailing)
    {
        std::sort(mailing.begin(), mailing.end(), [](const Mailed& a, const Mailed& b) { return a.name < b.name; });
        std::string taken;
        for (const Mailed& file : mailing) {
            const QString target = QDir(ProgramState::programFolder()).filePath(QStringLiteral("Import/") + file.name);
            QFile f(target);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << target.toStdString();
            f.write(file.bytes);
            f.close();
            const std::unique_ptr<exchange::ImportReader> reader = exchange::readerForFileName(file.name);
            EXPECT_TRUE(reader) << file.name.toStdString();
            if (!reader)
                continue;
            exchange::ImportRequest r;
            r.path = target;
            r.fileName = file.name;
            r.programFolder = ProgramState::programFolder();
            r.programmeYear = ProjectYear;
            r.today = Clock::today();
            const exchange::ImportOutcome out = exchange::UnitFileImport(*reader, mainDb(), controlDb()).run(r);
            if (file.name.endsWith(QLatin1String("D1")))
                taken = correctedback::takenAs(out);
        }
        return taken;
    }
};

TEST_F(SchoolCorrectedBackTest, TheOfficeEndsWithThePupilAsLastSentWhateverOrderTheSendsArriveIn)
{
    const QList<Mailing> sends = sendThreeDays();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(sends.size(), 3);
    const QString lastDay = kToday.addDays(2).toString(QStringLiteral("yyyyMMdd"));
    Clock::setFixed(kToday.addDays(3));
    for (const correctedback::Order& order : correctedback::kOrders) {
        SCOPED_TRACE(testing::Message() << "sends " << order.sends[0] << order.sends[1] << order.sends[2]);
        // Each order at an office of its own.
        QTemporaryDir office;
        prepareProgramFolder(office.path());
        QDir(office.path()).mkpath(QStringLiteral("Import"));
        useInstallation(office.path(), kOffice, kProvince, QStringLiteral("office1"));
        for (int i = 0; i < 3; ++i) {
            const std::string taken = importAtThisOffice(sends[order.sends[i]]);
            EXPECT_EQ(taken, order.taken[i]) << "import " << i + 1;
            // Passed on to the nation after each import: only a line taken
            // makes the pupil due again.
            const bool stillPassedOn = value(QStringLiteral("SELECT FlagEdit FROM GeneralHistory")).toString() == "1";
            EXPECT_EQ(stillPassedOn, taken == "duplicate" || taken == "older") << "import " << i + 1;
            sql(QStringLiteral("UPDATE GeneralHistory SET FlagEdit = '1'"));
        }
        EXPECT_EQ(value(QStringLiteral("SELECT P_Address FROM GeneralHistory")).toString(), kAddresses[2]);
        EXPECT_TRUE(value(QStringLiteral("SELECT ImportVersion FROM GeneralHistory")).toString().startsWith(lastDay));
        useProgramFolder(folder());
    }
}
