// A school year in which a unit sends several times: the first send, a
// correction of a pupil after its send and a second one in the same minute
// (the unit sets the earlier files aside), and in January a grade-3
// re-examination with more corrections. The office receives every file
// under the name it had when mailed, imports each mailing as its file
// dialog lists it, corrects and withdraws pupils, closes its months and
// sends to the nation. Whichever order the mailings arrive in, it ends
// with the newest version of every pupil, its own corrected field and
// withdrawal kept, each change sent on once and each pupil counted once.
#include "SchoolYearFixture.h"

#include "exchange/ImportDecision.h"
#include "exchange/NationalExportList.h"
#include "review/RegisterReviewWindows.h"
#include "viviroz/VivirozDeletion.h"
#include "shell/RegisterShellWindows.h"

using namespace SchoolYear;

namespace {

const QDateTime kMorning(QDate(2026, 12, 12), QTime(9, 30));
const QDateTime kAfternoon(QDate(2026, 12, 12), QTime(14, 5));
const QDateTime kJanuary(QDate(2027, 1, 11), QTime(10, 0));
const QString kJanuaryName = QStringLiteral("มกราคม");
const QString kNextYear = QStringLiteral("2570");

// Sealed on 16.
const Pupil kSealed{validPid(QStringLiteral("110170013101")), QStringLiteral("เด็กชายก้อง ใจดี"), QStringLiteral("7"),
                    QStringLiteral("4/3/2562"), QStringLiteral(">>0ab000" "00000" "0>>" ">>0000a0" "0000" "00>"), {16}};
// Corrected by the unit after its send, three times, and by the office.
const Pupil kChanged{validPid(QStringLiteral("110170013102")), QStringLiteral("เด็กหญิงสมศรี มีสุข"),
                       QStringLiteral("7"), QStringLiteral("4/3/2562"),
                       QStringLiteral(">>0ab000" "00000" "6>>" ">>1000a1" "1000" "00>"), {}};
// Re-examined in grade 3 in January.
const Pupil kRegraded{validPid(QStringLiteral("110170013103")), QStringLiteral("เด็กหญิงมาลี ศรีสุข"),
                      QStringLiteral("7"), QStringLiteral("4/3/2562"),
                      QStringLiteral(">>1a0000" "0a000" "1>>" ">>0000a0" "0000" "10>"), {}};
const QString kGradeThreeChart = QStringLiteral(">>1a0100" "0a000" "1>>" ">>0100a0" "0000" "11>");
// Withdrawn by the office; the unit corrects it later all the same.
const Pupil kWithdrawn{validPid(QStringLiteral("110170013104")), QStringLiteral("เด็กชายมานะ ขยัน"), QStringLiteral("7"),
                       QStringLiteral("4/3/2562"),
                       QStringLiteral(">>0ab000" "00000" "0>>" ">>0000a0" "0000" "00>"), {}};

// The order the office imports the unit's mailings after the first.
enum class Arrival { AsMailed, NewestFirst };

} // namespace

class SchoolYearMailedFilesTest : public SchoolYearFixture, public ::testing::WithParamInterface<Arrival> {
protected:
    void SetUp() override
    {
        SchoolYearFixture::SetUp();
        registerShellWindows();
        registerReviewWindows();
    }

    // The unit's four mailings of the year (the installation of the unit is
    // left on return).
    struct Year {
        Mailing first, correction, sameMinute, january;
    };
    void unitsYear(Year& y)
    {
        Clock::setFixed(kMorning);
        asUnit();
        for (const Pupil* p : {&kSealed, &kChanged, &kRegraded, &kWithdrawn}) {
            examineAtUnit(*p);
            ASSERT_FALSE(HasFatalFailure());
        }
        sealAtUnit(kSealed.pid, {16});
        ASSERT_FALSE(HasFatalFailure());
        y.first = exportAndMail();
        leaveInstallation();

        // The afternoon: a correction sent, then another in the same minute.
        Clock::setFixed(kAfternoon);
        asUnit();
        correctAtUnit(kChanged.pid, QStringLiteral("14/7"), true, 15, QStringLiteral("b"));
        ASSERT_FALSE(HasFatalFailure());
        y.correction = exportAndMail();
        correctAtUnit(kChanged.pid, QStringLiteral("14/8"));
        ASSERT_FALSE(HasFatalFailure());
        y.sameMinute = exportAndMail();
        leaveInstallation();

        Clock::setFixed(kJanuary);
        asUnit();
        reexamineAtUnit(kRegraded.pid, kGradeThreeChart);
        ASSERT_FALSE(HasFatalFailure());
        correctAtUnit(kChanged.pid, QStringLiteral("14/9"));
        ASSERT_FALSE(HasFatalFailure());
        correctAtUnit(kWithdrawn.pid, QStringLiteral("77"));
        ASSERT_FALSE(HasFatalFailure());
        y.january = exportAndMail();
        leaveInstallation();
    }

    static QStringList namesOf(const Mailing& m)
    {
        QStringList out;
        for (const Mailed& f : m)
            out << f.name;
        return out;
    }

    // The office's correction of a tooth of a pupil's chart.
    void correctToothAtOffice(const QString& pid, int number, const QString& code)
    {
        frmEditDataUpdate* w = correctionOf(pid);
        ASSERT_NE(w, nullptr);
        press(w, QStringLiteral("cmdTurn"));
        tooth(w, number)->setFocus(Qt::MouseFocusReason);
        type(code);
        boxes().clear();
        press(w, QStringLiteral("cmdEdit"));
        ASSERT_EQ(boxes().prompts(), QStringList{kCorrected});
    }
    void withdrawAtOffice(const QString& pid)
    {
        frmEditDataUpdate* w = correctionOf(pid);
        ASSERT_NE(w, nullptr);
        boxes().clear();
        boxes().queue(Msg::Yes);
        press(w, QStringLiteral("cmdDelete"));
        ASSERT_FALSE(boxes().prompts().isEmpty());
        EXPECT_EQ(boxes().prompts().first(), VivirozDeletion::question(dashed(pid), false));
        // The delete closes the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the office holds of each pupil, in citizen-ID order.
    Rows pupils() const
    {
        return table(QStringLiteral("SELECT PID, SchoolClass, PatientGender, P_Address, FlagDelete FROM GeneralHistory "
                                    "ORDER BY PID"));
    }
    Rows charts() const
    {
        return table(QStringLiteral("SELECT PID, SchoolClass, [14], [15], [36], FlagDelete FROM ToothExamination "
                                    "ORDER BY PID, SchoolClass"));
    }
    Rows figures() const
    {
        return table(QStringLiteral("SELECT Month, Year, TotalPrimary1, TotalPrimary3, TotalViviroz FROM ProjectSummary "
                                    "ORDER BY rowid"));
    }
    int pendingForNation() const
    {
        const exchange::NationalSelection next = exchange::nationalSelection(ProjectYear, std::nullopt);
        return value(QStringLiteral("SELECT count(*) FROM GeneralHistory WHERE ") + next.where, next.params).toInt();
    }
    // Each national record line of the files sent, as "kind PID field...".
    QStringList sentLines(const QStringList& files, const QString& pid) const
    {
        QStringList out;
        for (const QString& name : files)
            for (const QStringList& r : recordsOf(name))
                if (r.value(0) == pid)
                    out << name.right(2) + QLatin1Char(' ') + r.join(QLatin1Char('@'));
        return out;
    }
    // The import window's lists, one file's a line, as a failure shows them.
    static std::string shown(const QStringList& lists)
    {
        return lists.join(QStringLiteral("|")).replace(QLatin1Char('\n'), QLatin1Char(';')).toStdString();
    }
    // A line of the import window's list.
    static QString note(const Pupil& p, exchange::ImportReason reason, const QString& detail = QString())
    {
        return exchange::importNote(p.name, reason, detail) + QLatin1Char('\n');
    }
};

TEST_P(SchoolYearMailedFilesTest, TheOfficeEndsWithEachPupilsNewestVersionSentOnceAndCountedOnce)
{
    Year y;
    unitsYear(y);
    ASSERT_FALSE(HasFatalFailure());
    // The same-minute run set the correction's files aside at the unit;
    // they were mailed under the name as written, which the next mailing
    // carries again.
    ASSERT_EQ(namesOf(y.first).size(), 3) << namesOf(y.first).join(' ').toStdString();
    ASSERT_FALSE(y.correction.isEmpty());
    ASSERT_EQ(namesOf(y.sameMinute).value(0), namesOf(y.correction).value(0));
    ASSERT_TRUE(QFile::exists(QDir(unitFolder()).filePath(QStringLiteral("Export/") + y.correction[0].name.chopped(2)
                                                           + QStringLiteral("_1D1"))));
    ASSERT_FALSE(y.january.isEmpty());

    // ------------------------------------------------------------ December at the office
    Clock::setFixed(kMorning.addSecs(30 * 60));
    asOffice();
    importMailed(y.first);
    EXPECT_EQ(pupils(), (Rows{{kSealed.pid, "1", "M", "12", "1"},
                              {kChanged.pid, "1", "M", "12", "1"},
                              {kRegraded.pid, "1", "M", "12", "1"},
                              {kWithdrawn.pid, "1", "M", "12", "1"}}));
    correctToothAtOffice(kChanged.pid, 14, QStringLiteral("1"));
    ASSERT_FALSE(HasFatalFailure());
    withdrawAtOffice(kWithdrawn.pid);
    ASSERT_FALSE(HasFatalFailure());
    // Three grade-1 pupils and the sealed tooth; not the withdrawn one.
    closeMonth(kDecember, kYear, closed(3, 1));
    const QStringList december = sendToNation(QStringLiteral("1"));
    ASSERT_EQ(december.size(), 3) << december.join(' ').toStdString();
    for (const Pupil* p : {&kSealed, &kChanged, &kRegraded})
        EXPECT_EQ(sentLines(december, p->pid).size(), p == &kSealed ? 3 : 2) << p->pid.toStdString();
    EXPECT_TRUE(sentLines(december, kWithdrawn.pid).isEmpty());
    EXPECT_EQ(pendingForNation(), 0);
    leaveInstallation();

    // ------------------------------------------------------------ the later mailings
    // What the import window lists for each file (a file whose lines were
    // all simply taken lists none).
    // The kept field as the correction window names it.
    const QString kept14 = note(kChanged, exchange::ImportReason::FieldsKept, QStringLiteral("ฟันซี่ 14"));
    const QString regradedNote = note(kRegraded, exchange::ImportReason::LaterGrade);
    const QString withdrawn = note(kWithdrawn, exchange::ImportReason::OfficeWithdrew);
    const QString same = note(kChanged, exchange::ImportReason::Duplicate);
    if (GetParam() == Arrival::AsMailed) {
        Clock::setFixed(kAfternoon.addSecs(30 * 60));
        asOffice();
        listings.clear();
        importMailed(y.correction);
        // Under one name and minute: the files cannot tell which is newer,
        // so the later import is taken and the window says so.
        importMailed(y.sameMinute);
        leaveInstallation();
        Clock::setFixed(kJanuary.addSecs(30 * 60));
        asOffice();
        importMailed(y.january);
        // A chart that differs from the office's only in the office's own
        // tooth changes nothing: a duplicate, not sent on again.
        EXPECT_EQ(shown(listings), shown({QString(), kept14, note(kChanged, exchange::ImportReason::Unordered), same,
                                          regradedNote + withdrawn, same + withdrawn}));
    } else {
        // All arrive in January and are taken newest first: the older
        // lines are refused as older, the same minute's files included.
        Clock::setFixed(kJanuary.addSecs(30 * 60));
        asOffice();
        listings.clear();
        importMailed(y.january);
        importMailed(y.sameMinute);
        importMailed(y.correction);
        const QString older = note(kChanged, exchange::ImportReason::Older);
        EXPECT_EQ(shown(listings), shown({regradedNote + withdrawn, kept14 + withdrawn, older, same, older, same}));
    }

    // ------------------------------------------------------------ the year's end
    const Rows newest{{kSealed.pid, "1", "M", "12", "1"},
                      {kChanged.pid, "1", "F", "14/9", "1"},
                      {kRegraded.pid, "3", "M", "12", "1"},
                      {kWithdrawn.pid, "1", "M", "12", "0"}};
    EXPECT_EQ(pupils(), newest);
    // The office's tooth 14 and the unit's tooth 15 of one chart.
    const Rows newestCharts = charts();
    EXPECT_EQ(newestCharts.value(1).mid(0, 4), (QStringList{kChanged.pid, "1", "1", "B"}));
    EXPECT_EQ(newestCharts.size(), 5);
    EXPECT_EQ(newestCharts.value(4).value(5), QStringLiteral("0"));

    // January's closing counts the re-examined pupil once; December keeps
    // its figures whatever was rewritten since.
    closeMonth(kJanuaryName, kNextYear, closed(1, 0, -1, -1, kJanuaryName, kNextYear));
    EXPECT_EQ(figures(), (Rows{{kDecember, kYear, "3", "0", "1"}, {kJanuaryName, kNextYear, "0", "1", "0"}}));

    // The nation receives each change once: the corrected pupil's newest
    // version and the re-examination; not the withdrawn pupil.
    const QStringList january = sendToNation(QStringLiteral("2"));
    ASSERT_EQ(january.size(), 2) << january.join(' ').toStdString();
    EXPECT_TRUE(sentLines(january, kSealed.pid).isEmpty());
    EXPECT_TRUE(sentLines(january, kWithdrawn.pid).isEmpty());
    const QStringList corrected = sentLines(january, kChanged.pid);
    ASSERT_EQ(corrected.size(), 2) << corrected.join('\n').toStdString();
    const QStringList general = corrected[0].mid(3).split(QLatin1Char('@'));
    EXPECT_EQ(general.value(5), QStringLiteral("F"));
    EXPECT_EQ(general.value(10), QStringLiteral("14/9"));
    const QStringList chart = corrected[1].mid(3).split(QLatin1Char('@'));
    EXPECT_EQ(chart.mid(8, 2), (QStringList{"B", "1"}));
    const QStringList regraded = sentLines(january, kRegraded.pid);
    ASSERT_EQ(regraded.size(), 2) << regraded.join('\n').toStdString();
    EXPECT_EQ(regraded[0].mid(3).split(QLatin1Char('@')).value(8), QStringLiteral("3"));
    EXPECT_EQ(pendingForNation(), 0);

    // ------------------------------------------------------------ every file again
    // Each refused whole, whatever order: nothing changes, nothing waits.
    for (const Mailing* m : {&y.first, &y.correction, &y.sameMinute, &y.january})
        EXPECT_EQ(refusedMailed(*m).size(), m->size());
    for (const Mailing* m : {&y.january, &y.sameMinute, &y.correction, &y.first})
        EXPECT_EQ(refusedMailed(*m).size(), m->size());
    EXPECT_EQ(pupils(), newest);
    EXPECT_EQ(charts(), newestCharts);
    EXPECT_EQ(figures(), (Rows{{kDecember, kYear, "3", "0", "1"}, {kJanuaryName, kNextYear, "0", "1", "0"}}));
    EXPECT_EQ(pendingForNation(), 0);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, SchoolYearMailedFilesTest, ::testing::Values(Arrival::AsMailed, Arrival::NewestFirst),
                         [](const ::testing::TestParamInfo<Arrival>& info) {
                             return info.param == Arrival::AsMailed ? std::string("AsMailed")
                                                                    : std::string("NewestFirst");
                         });
