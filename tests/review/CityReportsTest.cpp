// The city's sealant window: its period closing and its two reports.
#include "ProgramFolderFixture.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/report/ReportRenderer.h"
#include "review/RegisterReviewWindows.h"
#include "review/frmBkkReport.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"
#include "shell/frmAbout.h"
#include "shell/frmReportS.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace
// with QString and not move into the anonymous one below. With it, a failed EXPECT_EQ shows the
// text itself.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kCaption = QStringLiteral("รายงานการจ่ายชดเชยการเคลือบหลุมร่องฟัน กทม.");
// The trailing blanks belong to the expected text, because the prompts are compared exactly.
const QString kClosed = QStringLiteral("ปรับปรุงฐานข้อมูลเรียบร้อยแล้ว        ");

// Gives each test its own window under a fixed clock and records every report the window shows.
// Tests fill the tables with sealing() and pupil(), work the window through choose() and press(),
// then look at the database, the recorded message boxes or the recorded reports.
class CityReportsTest : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // The installation puts the two report files in the program folder.
        for (const char* file : {"Bangkok_Summary_Report.rpt", "Bangkok_Detail_Report.rpt"})
            QFile::copy(QStringLiteral(SEALANT_SOURCE_DIR "/reports/") + QLatin1String(file), path(QLatin1String(file)));
        // The year 2011 is 2554 in the Buddhist calendar (+543), so 2555 is the last year the
        // window offers. The time of day matters too: the closing test expects exactly 2011-07-01
        // 14:05:09 as its stamp.
        Clock::setFixed(QDateTime(QDate(2011, 7, 1), QTime(14, 5, 9)));
        // The hook captures this fixture, so TearDown has to replace it before the fixture goes.
        // Otherwise the next report shown would write into destroyed lists.
        frmReportS::setShowHook([this](frmReportS& w) {
            shown.append(w.Report);
            captions.append(w.windowTitle());
            zooms.append(w.CRViewer91()->zoomMode());
        });
        window = std::make_unique<frmBkkReport>();
    }
    void TearDown() override
    {
        // The window goes first, while the registry, the fixed clock and the base fixture's
        // program folder are still there.
        window.reset();
        frmReportS::setShowHook({});
        WindowRegistry::instance().clear();
        Clock::reset();
        ProgramFolderFixture::TearDown();
    }
    // With the defaults the row is an open, live sealing: no flag, no period, live "1" and code
    // "1". A live of "0" marks a withdrawn row and a code of "3" a withdrawn sealing, two separate
    // reasons for a report to leave it out.
    void sealing(const QString& pid, const QString& cup, const QString& tooth, const QString& date,
                 const QVariant& flag = {}, const QVariant& period = {}, const QString& live = QStringLiteral("1"),
                 const QString& code = QStringLiteral("1"))
    {
        // ReportDate follows the flag: NULL for an open row, 2011-01-31 for one that is already
        // closed. That date differs from the fixed clock, so a wrongly renewed stamp would show.
        sql(QStringLiteral("INSERT INTO VivirozHistory (PatientPID, Cup_Code, ToothNumber, VivirozDate, VivirozHistory, "
                           "FlagDelete, ReportFlag, ReportPeriod, ReportDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {pid, cup, tooth, date, code, live, flag, period, flag.isNull() ? QVariant() : QVariant("2011-01-31")});
    }
    void pupil(const QString& pid, const QString& cup, const QString& name, const QString& school)
    {
        sql(QStringLiteral("INSERT INTO GeneralHistory (PID, Cup_Code, PatientName, School, SchoolClass, ExamDate, "
                           "FlagDelete) VALUES (?, ?, ?, ?, '1', '2011-06-01', '1')"),
            {pid, cup, name, school});
    }
    // Looks the child up by object name and type, and gives null when there is none. Renaming a
    // control in the window therefore breaks the tests that use it.
    template <typename T = QPushButton>
    T* control(const char* name) const
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    // A text that is not in the list gives index -1, which clears the selection. An empty QString
    // thus means "nothing chosen", and a month must be spelled exactly as the window spells it.
    void choose(const QString& month, const QString& year, const QString& period)
    {
        auto* m = control<QComboBox>("cmbStartMonth");
        auto* y = control<QComboBox>("cmbStartYear");
        m->setCurrentIndex(m->findText(month));
        y->setCurrentIndex(y->findText(year));
        control<QLineEdit>("txtPeriod")->setText(period);
    }
    void press(const char* button) { QTest::mouseClick(control(button), Qt::LeftButton); }
    // One "flag/period/date" text per row in order of insertion, so indexes follow the sealing()
    // calls. NULL reads as empty: an open row gives "//", a closed one for example
    // "1/07/2011-01-31".
    QStringList stamps() const
    {
        QStringList out;
        for (const QSqlRecord& r : Db::rows(mainDb(), QStringLiteral("SELECT ReportFlag, ReportPeriod, ReportDate "
                                                                      "FROM VivirozHistory ORDER BY rowid")))
            out << QStringLiteral("%1/%2/%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
        return out;
    }
    // Renders the report and reads it back with the pdftotext tool, which must be installed. If
    // the tool cannot start, the wait fails and the text is empty. Each call overwrites the same
    // city.pdf.
    QString pdfText(Rpt::Report& report)
    {
        const QString file = path(QStringLiteral("city.pdf"));
        QString error;
        EXPECT_TRUE(Rpt::Renderer::writePdf(report, file, &error)) << error.toStdString();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    std::unique_ptr<frmBkkReport> window;
    // The three lists grow together in the hook, so one index means the same report in all of
    // them. The shared pointer lets a test examine a report whatever happens to its viewer.
    QList<std::shared_ptr<Rpt::Report>> shown;
    QStringList captions;
    QList<QPrintPreviewWidget::ZoomMode> zooms;
};

} // namespace

// Month and year stay unchosen throughout, so the closing must get by with the period alone.
TEST_F(CityReportsTest, ClosingStampsEveryUnmarkedSealingWithThePeriodAndTheMoment)
{
    sealing("1000000000001", "10701", "16", "2011-06-02");
    sealing("1000000000001", "10701", "26", "2011-06-02", {}, {}, "0");  // withdrawn: stamped too
    sealing("1000000000002", "10801", "36", "2011-06-03", "1", "07");    // closed before
    // The third text is "1/07/2011-01-31", which has to survive both closings below.
    const QStringList before = stamps();

    // Blanks are refused by the closing.
    choose(QString(), QString(), QStringLiteral("  "));
    press("cmdAdjust");
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("กรุณาใส่เลขงวดก่อน       ")});
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("คำเตือน"));
    EXPECT_EQ(stamps(), before);

    boxes().clear();
    // The apostrophe would end a quoted SQL text if the period were pasted into the statement. It
    // must arrive in the column unchanged.
    control<QLineEdit>("txtPeriod")->setText(QStringLiteral("1'"));
    press("cmdAdjust");
    EXPECT_EQ(boxes().prompts(), QStringList{kClosed});
    EXPECT_EQ(boxes().calls().last().title, QStringLiteral("Update"));
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    EXPECT_EQ(stamps(), (QStringList{QStringLiteral("1/1'/2011-07-01 14:05:09"), QStringLiteral("1/1'/2011-07-01 14:05:09"),
                                     before.at(2)}));

    // Nothing open: the same message, nothing changed.
    boxes().clear();
    // Taken after the first closing, when no row is open any more. Period 2 must not replace the
    // period 1' already written.
    const QStringList once = stamps();
    control<QLineEdit>("txtPeriod")->setText(QStringLiteral("2"));
    press("cmdAdjust");
    EXPECT_EQ(boxes().prompts(), QStringList{kClosed});
    EXPECT_EQ(stamps(), once);
    EXPECT_EQ(control<QLineEdit>("txtPeriod")->maxLength(), 2);
}

// The checks run in the order month, year, period and stop at the first failure. Each press
// therefore adds one prompt, and three presses with one more field filled each time give the three
// texts in that order.
TEST_F(CityReportsTest, PrintsCheckMonthYearAndAnUntrimmedPeriod)
{
    const QString month = QStringLiteral("กรุณาเลือกเดือนที่ต้องการออกรายงาน       ");
    const QString year = QStringLiteral("กรุณาเลือกปีที่ต้องการออกรายงาน       ");
    const QString period = QStringLiteral("กรุณาใส่งวดการออกรายงาน     ");
    for (const char* button : {"cmdReport", "cmdDetail"}) {
        boxes().clear();
        choose(QString(), QString(), QString());
        press(button);
        choose(QStringLiteral("มกราคม"), QString(), QString());
        press(button);
        choose(QStringLiteral("มกราคม"), QStringLiteral("2554"), QString());
        press(button);
        EXPECT_EQ(boxes().prompts(), (QStringList{month, year, period})) << button;
        EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Information);
    }
    // A refused print must not get as far as showing a report.
    EXPECT_TRUE(shown.isEmpty());
    // Blanks pass the prints' check and go to the report as they are.
    // The year list ends the year after the clock's (2554 + 1).
    choose(QStringLiteral("กรกฏาคม"), QStringLiteral("2555"), QStringLiteral(" "));
    press("cmdReport");
    press("cmdDetail");
    ASSERT_EQ(shown.size(), 2);
    // Both buttons hand over the same parameters by position: 1 is the period, 2 the month and 3
    // the year.
    for (int i : {0, 1}) {
        EXPECT_EQ(captions.at(i), kCaption);
        EXPECT_EQ(zooms.at(i), QPrintPreviewWidget::FitToWidth); // no zoom of its own
        EXPECT_EQ(shown[i]->parameter(1), QVariant(QStringLiteral(" ")));
        EXPECT_EQ(shown[i]->parameter(2), QVariant(QStringLiteral("กรกฏาคม")));
        EXPECT_EQ(shown[i]->parameter(3), QVariant(QStringLiteral("2555")));
    }
    EXPECT_EQ(shown[0]->definition().name, QStringLiteral("Bangkok_Summary_Report"));
    EXPECT_EQ(shown[1]->definition().name, QStringLiteral("Bangkok_Detail_Report"));
}

// Of the six sealings three qualify for period 3: teeth 16 and 26 of the first pupil at 10701, and
// tooth 16 of the second at 10702. The others each fail for one reason only, so a lost condition
// changes the counts.
TEST_F(CityReportsTest, ReportsListTheLiveSealingsOfTheirPeriodOnly)
{
    pupil("1000000000001", "10701", QStringLiteral("ด.ช. สมชาย ใจดี"), QStringLiteral("โรงเรียนวัดใหม่"));
    pupil("1000000000002", "10702", QStringLiteral("ด.ญ. สมศรี รักเรียน"), QStringLiteral("โรงเรียนบ้านนา"));
    sealing("1000000000001", "10701", "16", "2011-06-02", "1", "3");
    sealing("1000000000001", "10701", "26", "2011-06-09", "1", "3");
    sealing("1000000000001", "10701", "36", "2011-06-09", "1", "3", "0");      // withdrawn row
    sealing("1000000000001", "10701", "46", "2011-06-09", "1", "3", "1", "3"); // withdrawn sealing
    sealing("1000000000002", "10702", "16", "2011-06-05", "1", "3");
    sealing("1000000000003", "10702", "26", "2011-06-05", "1", "4");           // another period
    choose(QStringLiteral("มิถุนายน"), QStringLiteral("2554"), QStringLiteral("3"));
    press("cmdReport");
    press("cmdDetail");
    ASSERT_EQ(shown.size(), 2);

    // Units in Thai order of their names: เขาพนม before บ้านนาเดิม.
    Rpt::Report& summary = *shown[0];
    ASSERT_EQ(summary.rowCount(), 2);
    // The vowel เ is written first, but the name sorts under its consonant ข, which comes before
    // บ. Plain code point order would put บ (U+0E1A) before เ (U+0E40) and swap the two rows.
    EXPECT_EQ(summary.value(0, QStringLiteral("Cup_Name")).toString(), QStringLiteral("โรงพยาบาลเขาพนม"));
    EXPECT_EQ(summary.value(1, QStringLiteral("Cup_Code")).toString(), QStringLiteral("10701"));
    EXPECT_EQ(summary.value(1, QStringLiteral("Children")).toInt(), 1);
    EXPECT_EQ(summary.value(1, QStringLiteral("Teeth")).toInt(), 2);
    // One tooth at 10702 and two at 10701 make 3.
    EXPECT_DOUBLE_EQ(summary.total(QStringLiteral("Teeth")), 3);
    const QString summaryText = pdfText(summary);
    EXPECT_TRUE(summaryText.contains(QStringLiteral("มิถุนายน"))) << summaryText.toStdString();

    Rpt::Report& detail = *shown[1];
    // One row per pupil here, with the units in the same order as in the summary, so the pupil of
    // 10702 comes first.
    ASSERT_EQ(detail.rowCount(), 2);
    EXPECT_EQ(detail.value(0, QStringLiteral("PatientPID")).toString(), QStringLiteral("1000000000002"));
    EXPECT_EQ(detail.value(1, QStringLiteral("PatientName")).toString(), QStringLiteral("ด.ช. สมชาย ใจดี"));
    EXPECT_EQ(detail.value(1, QStringLiteral("School")).toString(), QStringLiteral("โรงเรียนวัดใหม่"));
    // Teeth 36 and 46 carry the same date as 26 but are withdrawn, so they must not appear in this
    // list.
    EXPECT_EQ(detail.value(1, QStringLiteral("Teeth")).toString(), QStringLiteral("16 26"));
    EXPECT_EQ(detail.value(1, QStringLiteral("FirstDate")).toString(), QStringLiteral("2011-06-02"));
    EXPECT_EQ(detail.value(1, QStringLiteral("LastDate")).toString(), QStringLiteral("2011-06-09"));
    const QString detailText = pdfText(detail);
    EXPECT_TRUE(detailText.contains(QStringLiteral("1000000000002"))) << detailText.toStdString();
    EXPECT_FALSE(detailText.contains(QStringLiteral("1000000000003")));
    // The stored 2011-06-09 is printed as day/month/year without leading zeros and with the
    // Buddhist year, 2011 + 543 = 2554.
    EXPECT_TRUE(detailText.contains(QStringLiteral("9/6/2554")));
}

TEST_F(CityReportsTest, AMissingReportFileIsSaid)
{
    // The window already exists when the file goes, and the choices below are all valid, so the
    // one prompt expected is about the file.
    QFile::remove(path(QStringLiteral("Bangkok_Detail_Report.rpt")));
    choose(QStringLiteral("มกราคม"), QStringLiteral("2554"), QStringLiteral("1"));
    press("cmdDetail");
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("ไม่พบแฟ้มรายงาน Bangkok_Detail_Report.rpt ในโฟลเดอร์ของโปรแกรม")});
    EXPECT_EQ(boxes().calls().last().flags, Msg::OKOnly | Msg::Critical);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(CityReportsTest, AboutBoxPictureOpensTheWindow)
{
    // Drops whatever is registered beforehand, so that find() below can only return the window the
    // click has opened.
    WindowRegistry::instance().clear();
    registerReviewWindows();
    frmAbout about;
    about.show();
    QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("Picture3")), Qt::LeftButton);
    QWidget* city = WindowRegistry::instance().find(QStringLiteral("frmBkkReport"));
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->windowTitle(), QStringLiteral("รายงาน Viviroz (กทม.)"));
    EXPECT_TRUE(city->findChild<QComboBox*>(QStringLiteral("cmbStartMonth"))->currentText().isEmpty());
    QTest::mouseClick(city->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
    // No event loop runs in the test, so a deferred deletion would stay queued. It is delivered by
    // hand here, and city must not be used after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmBkkReport")), nullptr);
}
