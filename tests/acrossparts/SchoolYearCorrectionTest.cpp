// A pupil corrected at the unit after the office closed the month that
// counted her and passed her on: the correction reaches the office and the
// nation, while the closed month keeps counting her once, with the clock in
// the current year.
#include "SchoolYearFixture.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportMessages.h"
#include "platform/MessageBox.h"
#include "review/RegisterReviewWindows.h"
#include "shell/RegisterShellWindows.h"

using namespace SchoolYear;

namespace {

// Grade 1: 16 ticked at the examination and sealed.
const Pupil kPupil{validPid(QStringLiteral("110170012428")), QStringLiteral("เด็กหญิงแก้ว ใจดี"), QStringLiteral("7"),
                   QStringLiteral("4/3/2562"),
                   QStringLiteral(">>0ab000" "00000" "0>>" ">>0000a0" "0000" "00>"), {16}};
// The date of kToday, which the closing stamps on the rows. The afternoon's clock change stays
// within the same day.
const QString kClosingDay = QStringLiteral("2026-12-12");
// Must differ from the parent's name that examineAtUnit() types, or the checks could not tell the
// corrected record from the first.
const QString kCorrectedParent = QStringLiteral("นางมาลัย ใจดี");
const QString kAgain = QStringLiteral("มีข้อมูลเดิมอยู่แล้ว ท่านต้องการบันทึกซ้ำใช่หรือไม่      ");

// Picks the first file whose name ends in the given kind, such as "D1", with case respected. When
// there is none it returns an empty string, which callers must test before using the name.
QString ofKind(const QStringList& files, const char* kind)
{
    for (const QString& name : files)
        if (name.endsWith(QLatin1String(kind)))
            return name;
    return QString();
}

} // namespace

class SchoolYearCorrectionTest : public SchoolYearFixture {
protected:
    void SetUp() override
    {
        // Has to run before the two registrations, since it empties the window registry.
        SchoolYearFixture::SetUp();
        registerShellWindows();
        registerReviewWindows();
    }

    // The nurse calls the pupil up and corrects the parent's name.
    void correctParentAtUnit(const QString& parent)
    {
        auto* w = open<frmViviroz>("frmViviroz");
        ASSERT_NE(w, nullptr);
        boxes().clear();
        typeId(w, QStringLiteral("MaskEdBoxID"), kPupil.pid);
        ASSERT_EQ(boxes().prompts().size(), 1);
        // Only the beginning is compared, because the notice for a grade-1 pupil goes on to point
        // at the grade-3 button.
        ASSERT_TRUE(boxes().last().startsWith(kOnFile.arg(dashed(kPupil.pid)))) << boxes().last().toStdString();
        auto* box = c<QLineEdit>(w, QStringLiteral("txtParentName"));
        box->setFocus(Qt::MouseFocusReason);
        // Selects the old name so that the typed one replaces it instead of being added to it.
        box->selectAll();
        type(parent);
        boxes().clear();
        press(w, QStringLiteral("cmdEdit"));
        ASSERT_EQ(boxes().prompts(), QStringList{kCorrected});
    }

    // Lists each row as table name, ReportFlag and ReportDate, without folding duplicates, so a
    // second row for the pupil in one of the tables would show.
    Rows closedRows() const
    {
        Rows out;
        for (const char* t : {"GeneralHistory", "ToothExamination", "VivirozHistory"})
            for (QStringList r : table(QStringLiteral("SELECT ReportFlag, ReportDate FROM %1").arg(QLatin1String(t))))
                out << (QStringList{QLatin1String(t)} + r);
        return out;
    }
};

// The order matters: the pupil must be closed and sent to the nation before the unit corrects her,
// so that the correction meets a row already stamped and already passed on.
TEST_F(SchoolYearCorrectionTest, AUnitsCorrectionAfterTheClosingReachesTheNationAndTheMonthCountsThePupilOnce)
{
    const exchange::ImportReaderInfo& d1 = exchange::ImportD1File().info();

    // ------------------------------------------------------------ December: examined, sealed, sent
    examineAtUnit(kPupil);
    ASSERT_FALSE(HasFatalFailure());
    sealAtUnit(kPupil.pid, {16});
    ASSERT_FALSE(HasFatalFailure());
    const QStringList december = exportAtUnit();
    ASSERT_EQ(december.size(), 3) << december.join(' ').toStdString();
    leaveInstallation();

    asOffice();
    importAtOffice(december);
    closeMonth(kDecember, kYear, closed(1, 1));
    // The state after the first closing, compared again once the correction is imported to show
    // that the stamps survive it.
    const Rows closedInDecember{{"GeneralHistory", "1", kClosingDay},
                                {"ToothExamination", "1", kClosingDay},
                                {"VivirozHistory", "1", kClosingDay}};
    EXPECT_EQ(closedRows(), closedInDecember);
    const QStringList firstSend = sendToNation(QStringLiteral("1"));
    ASSERT_FALSE(ofKind(firstSend, "D1").isEmpty()) << firstSend.join(' ').toStdString();
    // The national send sets FlagEdit to 1. The corrected import below clears it to Null, and the
    // second send sets it again.
    EXPECT_EQ(table(QStringLiteral("SELECT FlagEdit FROM GeneralHistory")), (Rows{{"1"}}));
    leaveInstallation();

    // ------------------------------------------------------------ that afternoon: the unit corrects the parent
    Clock::setFixed(kToday.addSecs(4 * 3600));
    asUnit();
    correctParentAtUnit(kCorrectedParent);
    ASSERT_FALSE(HasFatalFailure());
    // Runs the unit's export again and keeps only names not in december, so the D1 found next can
    // only come from the correction.
    const QStringList corrected = newExports(december);
    const QString correctedD1 = ofKind(corrected, "D1");
    ASSERT_FALSE(correctedD1.isEmpty()) << corrected.join(' ').toStdString();
    leaveInstallation();

    // ------------------------------------------------------------ the office takes it; December stays closed
    asOffice();
    // The 1 stands in the third count, not the first as for new pupils: the record on file is
    // updated and none is added.
    EXPECT_EQ(importAtOffice({correctedD1}), QStringList{exchange::ImportMessages::summaryText(d1, 0, 0, 1, 0)});
    // The import replaces the parent's name and clears FlagEdit, but leaves ReportFlag and
    // ReportDate alone. Losing the stamp would reopen the row, and the next closing would count
    // the pupil twice.
    EXPECT_EQ(table(QStringLiteral("SELECT ParentName, FlagEdit, ReportFlag, ReportDate FROM GeneralHistory")),
              (Rows{{kCorrectedParent, "<null>", "1", kClosingDay}}));
    EXPECT_EQ(closedRows(), closedInDecember);

    // December closed again: nothing new to count, its figures stay.
    inPaymentWindow([&](QWidget* pay) {
        chooseMonth(pay);
        boxes().clear();
        boxes().queue(Msg::Yes);
        press(pay, QStringLiteral("cmdAdjust"));
        // Nothing is open, so this run counts 0 pupils and 0 teeth, and the month's totals stay at
        // 1 and 1.
        EXPECT_EQ(boxes().prompts(), (QStringList{kAgain, closed(0, 0, 1, 1)}));
    });
    EXPECT_EQ(table(QStringLiteral("SELECT Month, Year, TotalPrimary1, TotalPrimary3, TotalViviroz FROM ProjectSummary")),
              (Rows{{kDecember, kYear, "1", "0", "1"}}));
    EXPECT_EQ(table(QStringLiteral("SELECT Cup_Code, TotalCase, TotalTeeth FROM VivirozPayDetail")),
              (Rows{{kUnit, "1", "1"}}));

    // The nation gets the correction, once.
    const QStringList secondSend = sendToNation(QStringLiteral("2"));
    const QString passedD1 = ofKind(secondSend, "D1");
    ASSERT_FALSE(passedD1.isEmpty()) << secondSend.join(' ').toStdString();
    const QList<QStringList> general = recordsOf(passedD1);
    // One record means the corrected pupil is passed on once, not once for each version. The size
    // is checked fatally because general[0] is read next.
    ASSERT_EQ(general.size(), 1);
    EXPECT_EQ(general[0].value(0), kPupil.pid);
    EXPECT_TRUE(general[0].contains(kCorrectedParent));
    // The second send marks the row as passed on again and keeps its closing date.
    EXPECT_EQ(table(QStringLiteral("SELECT FlagEdit, ReportDate FROM GeneralHistory")), (Rows{{"1", kClosingDay}}));
}
