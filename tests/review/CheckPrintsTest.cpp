/*
 * Drives the print buttons of the unit and office check windows and compares what each print would
 * preview with expected rows in their expected order. A hook on the preview window stores each
 * title and report in m_shown; print clicks a button, drains that list and has listed shorten the
 * rows to keys such as 01/36. A window must be set up, opened and checked before its prints can be
 * pressed, which the two checked...Window helpers do. Message boxes and previews pile up until
 * they are taken, so each step takes its own before the next one starts.
 */
#include "CheckWindowFixture.h"
#include "PdfText.h"

#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "review/frmChecking.h"
#include "review/frmCupChecking.h"
#include "shell/LargeBuffer.h"
#include "shell/frmReportS.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>

#include <functional>

namespace {

// Title of the boxes that refuse a period. A missing sort or class is refused under another title,
// kept in the refusal test.
const QString kWarn = QStringLiteral("คำเตือน");
// The same title is expected over all three reports, so print tells them apart by the name of
// their definition.
const QString kCaption = QStringLiteral("รายละเอียดราย Case");

// One print and the rows it must list. Months are combo indexes counted from 0 and years are
// Buddhist, 543 ahead: month 4 of 2554 is May 2011. The office test fills schoolClass and sort
// with 0 and does not read them.
struct Case {
    const char* button;
    int schoolClass; // optClass index (unit window)
    int sort;        // optSort index (unit window)
    int month;       // start month index
    const char* year;
    int finishMonth; // -1: a single month
    // Null for a single month; choose reads it only when finishMonth is 0 or more.
    const char* finishYear;
    // Keys in the form listed builds. The lists are compared element by element, so the order is
    // tested along with the content.
    QStringList listed;
};

} // namespace

class CheckPrintsTest : public CheckWindowFixture {
protected:
    void SetUp() override
    {
        CheckWindowFixture::SetUp();
        seed();
        // Town pupil with a higher ID than the temple pupils, in June.
        exam("1000000000006", "10701", "2011-06-01");
        sealed("1000000000006", "10701", "2011-06-01", "26", "1");
        // Ends of a December range and of a leap February.
        pupil("1000000000010", "10701", "2010-12-31", kTown, "1");
        // One day past pupil 10, so a range of November to December 2553 must list 10 and leave
        // out 11, while January to February 2554 takes 11 in.
        pupil("1000000000011", "10701", "2011-01-01", kTown, "1");
        // Pupils 12 and 13 stand on either side of the end of February 2012. A range ending in
        // that month must reach the 29th to list 12 and stop there to leave out 13.
        pupil("1000000000012", "10701", "2012-02-29", kTemple, "3");
        pupil("1000000000013", "10701", "2012-03-01", kTemple, "3");
        exam("1000000000012", "10701", "2012-02-29");
        exam("1000000000013", "10701", "2012-03-01");
        // The sealed teeth repeat the year's end for the third report: 10/16 is listed for
        // November to December 2553 and 11/16 is not.
        sealed("1000000000010", "10701", "2010-12-31", "16", "1");
        sealed("1000000000011", "10701", "2011-01-01", "16", "1");
        // Set once the data is in place. The shared pointer kept here lets a test read or render
        // the report without depending on the preview window staying open.
        frmReportS::setShowHook([this](frmReportS& preview) {
            m_shown.append({preview.windowTitle(), preview.Report});
        });
    }
    void TearDown() override
    {
        // The hook belongs to the class, not to one window, and its lambda holds this fixture.
        // Left in place, it would be called for a later preview after the fixture is gone.
        frmReportS::setShowHook({});
        CheckWindowFixture::TearDown();
    }

    struct Shown {
        QString caption;
        std::shared_ptr<Rpt::Report> report;
    };
    // Returns the previews since the last call and forgets them, so an empty result means that the
    // step just taken opened none.
    QList<Shown> takeShown()
    {
        QList<Shown> out = m_shown;
        m_shown.clear();
        return out;
    }

    void setYear(QWidget* w, const char* combo, const char* year)
    {
        auto* box = child<QComboBox>(w, combo);
        // The year is looked up by its text. A year that the box does not offer gives index -1,
        // which leaves nothing selected.
        box->setCurrentIndex(box->findText(QLatin1String(year)));
    }
    // Sets the whole period, so a case does not depend on the one before it. A finishMonth of 0 or
    // more makes it a range and needs finishYear; -1 makes it a single month. finishName must be
    // the exact object name of the finish month box.
    void choose(QWidget* w, const char* finishName, int month, const char* year, int finishMonth = -1,
                const char* finishYear = nullptr)
    {
        pick(w, "cmbStartMonth", month);
        setYear(w, "cmbStartYear", year);
        child<QCheckBox>(w, "chkDuration")->setChecked(finishMonth >= 0);
        if (finishMonth >= 0) {
            pick(w, finishName, finishMonth);
            setYear(w, "cmbFinishYear", finishYear);
        } else {
            // A single month empties both finish boxes, or the end of an earlier range would still
            // stand in them.
            for (const char* name : {finishName, "cmbFinishYear"}) {
                pick(w, name, -1);
                // An editable box can hold typed text that matches no item, so the text is cleared
                // as well as the index.
                child<QComboBox>(w, name)->setEditText(QString());
            }
        }
    }

    // Each listed row as the last two digits of its ID, with the date of a
    // tooth examination or the number of a sealed tooth.
    static QStringList listed(const Rpt::Report& report)
    {
        QStringList keys;
        const QString name = report.definition().name;
        for (int r = 0; r < report.rowCount(); ++r) {
            // The reports do not share one field for the ID: when PID gives no text, PatientPID is
            // read instead.
            QString pid = report.value(r, QStringLiteral("PID")).toString();
            if (pid.isEmpty())
                pid = report.value(r, QStringLiteral("PatientPID")).toString();
            // ID 1000000000003 becomes 03, then 03@2011-05-04 for an examination or 03/16 for a
            // tooth. A pupil added to the data needs an ending of its own, or two pupils would
            // look the same in the lists.
            QString key = pid.right(2);
            if (name == QLatin1String("ToothExam"))
                key += QLatin1Char('@') + report.value(r, QStringLiteral("ExamDate")).toString();
            if (name == QLatin1String("Viviroz"))
                key += QLatin1Char('/') + report.value(r, QStringLiteral("ToothNumber")).toString();
            keys << key;
        }
        return keys;
    }

    // Presses a print and returns what its one preview listed.
    QStringList print(QWidget* w, const char* button, const char* report)
    {
        // Boxes left over from an earlier step would be counted against this print, so callers
        // take them first.
        click(w, button);
        EXPECT_TRUE(takeBoxes().isEmpty()) << button;
        const QList<Shown> shown = takeShown();
        // The function returns a value, so the fatal ASSERT macros cannot be used in it. The
        // failure is recorded and an empty list returned before shown[0] is touched.
        if (shown.size() != 1) {
            ADD_FAILURE() << button << ": " << shown.size() << " previews";
            return {};
        }
        EXPECT_EQ(shown[0].caption, kCaption);
        EXPECT_EQ(shown[0].report->definition().name, QLatin1String(report));
        return listed(*shown[0].report);
    }
    // Gives the definition name expected for a button. Names other than the first two fall through
    // to Viviroz, so a further print would need a branch of its own.
    static const char* reportOf(const char* button)
    {
        const QString b = QLatin1String(button);
        return b == QLatin1String("cmdGeneralPrint") ? "General"
             : b == QLatin1String("cmdExamPrint")    ? "ToothExam"
                                                      : "Viviroz";
    }

    // Opens the unit window on May 2554 with sort 0 and class 2 and runs the check, after which
    // the prints must be showing. Sort and class are ticked first because a fresh window has
    // neither set and the check asks for both.
    QWidget* checkedUnitWindow()
    {
        setUpInstallation();
        QWidget* w = open("frmChecking");
        choose(w, "cmbFininshMonth", 4, "2554");
        child<QRadioButton>(w, "optSort_0")->setChecked(true);
        child<QRadioButton>(w, "optClass_2")->setChecked(true);
        click(w, "cmdCheck");
        // The check's own boxes are dropped here so that they do not turn up in the first
        // takeBoxes of a test.
        takeBoxes();
        EXPECT_TRUE(printsShown(w));
        return w;
    }
    // The office counterpart: a unit is picked in place of sort and class, and the check fixes
    // that unit for the prints that follow.
    QWidget* checkedOfficeWindow()
    {
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        QWidget* w = open("frmCupChecking");
        pick(w, "cmbCUP", 0); // 10701
        choose(w, "cmbFininshMonth", 4, "2554");
        click(w, "cmdCheck");
        takeBoxes();
        EXPECT_TRUE(printsShown(w));
        return w;
    }

    QList<Shown> m_shown;
};

TEST_F(CheckPrintsTest, UnitWindowPrintsListTheirRowsInTheirOrder)
{
    QWidget* w = checkedUnitWindow();
    // The grid lists the May pupil of programme year 2553; no print does.
    EXPECT_EQ(grid(w, "MSFlexGridShow")->Rows(), 5);

    // Class 2 takes in the pupils that the others divide: of the sealed teeth of May 2554, class 0
    // lists pupil 03, class 1 pupil 01 and class 3 pupil 02. Pupils 02 and 03 tie on school, so
    // the month by school puts 03 first, as recorded, while the range puts 02 first, by ID.
    const Case cases[] = {
        // General history: by ID; by school alone for a month (ties in
        // record order), by school then ID for a range.
        {"cmdGeneralPrint", 2, 0, 4, "2554", -1, nullptr, {"01", "02", "03"}},
        {"cmdGeneralPrint", 2, 1, 4, "2554", -1, nullptr, {"01", "03", "02"}},
        {"cmdGeneralPrint", 2, 0, 3, "2554", 5, "2554", {"01", "02", "03", "06", "07"}},
        {"cmdGeneralPrint", 2, 1, 3, "2554", 5, "2554", {"01", "06", "07", "02", "03"}},
        {"cmdGeneralPrint", 0, 0, 4, "2554", -1, nullptr, {"03"}},
        {"cmdGeneralPrint", 3, 0, 4, "2554", -1, nullptr, {"02"}},
        // Range ends: 31 December, 28 February, 29 February of a leap year.
        {"cmdGeneralPrint", 2, 0, 10, "2553", 11, "2553", {"10"}},
        {"cmdGeneralPrint", 2, 0, 0, "2554", 1, "2554", {"08", "11"}},
        {"cmdGeneralPrint", 2, 0, 0, "2555", 1, "2555", {"12"}},
        // Tooth examinations of the pupils whose general history is in the
        // period, class and programme year, whatever their own date.
        {"cmdExamPrint", 2, 0, 4, "2554", -1, nullptr,
         {"01@2011-05-31", "02@2011-05-15", "03@2011-05-04", "03@2013-06-10"}},
        {"cmdExamPrint", 2, 1, 3, "2554", 5, "2554",
         {"01@2011-05-31", "06@2011-06-01", "02@2011-05-15", "03@2011-05-04", "03@2013-06-10"}},
        {"cmdExamPrint", 2, 0, 3, "2554", 5, "2554",
         {"01@2011-05-31", "02@2011-05-15", "03@2011-05-04", "03@2013-06-10", "06@2011-06-01"}},
        {"cmdExamPrint", 0, 0, 4, "2554", -1, nullptr, {"03@2011-05-04", "03@2013-06-10"}},
        {"cmdExamPrint", 3, 1, 4, "2554", -1, nullptr, {"02@2011-05-15"}},
        {"cmdExamPrint", 2, 0, 0, "2555", 1, "2555", {"12@2012-02-29"}},
        // Sealed teeth of pupils with a general history of the programme
        // year; the tooth row's own year is not asked.
        {"cmdVivirozPrint", 2, 0, 4, "2554", -1, nullptr, {"01/36", "01/16", "02/46", "03/16", "03/26"}},
        {"cmdVivirozPrint", 2, 1, 3, "2554", 5, "2554", {"01/36", "01/16", "06/26", "02/46", "03/16", "03/26"}},
        {"cmdVivirozPrint", 2, 0, 3, "2554", 5, "2554", {"01/36", "01/16", "02/46", "03/16", "03/26", "06/26"}},
        {"cmdVivirozPrint", 0, 0, 4, "2554", -1, nullptr, {"03/16", "03/26"}},
        {"cmdVivirozPrint", 1, 1, 4, "2554", -1, nullptr, {"01/36", "01/16"}},
        {"cmdVivirozPrint", 1, 0, 3, "2554", 5, "2554", {"01/36", "01/16"}},
        {"cmdVivirozPrint", 3, 0, 4, "2554", -1, nullptr, {"02/46"}},
        {"cmdVivirozPrint", 2, 0, 10, "2553", 11, "2553", {"10/16"}},
    };
    // One window serves all the cases, so each sets class, sort and period anew. Expectations here
    // do not stop the loop, and the trailing text names the case that failed.
    for (const Case& c : cases) {
        // Index 2 gives the object name optClass_2. The temporary byte array lives to the end of
        // the statement, so the pointer passed to child stays valid.
        child<QRadioButton>(w, (QByteArray("optClass_") + QByteArray::number(c.schoolClass)).constData())
            ->setChecked(true);
        child<QRadioButton>(w, (QByteArray("optSort_") + QByteArray::number(c.sort)).constData())->setChecked(true);
        choose(w, "cmbFininshMonth", c.month, c.year, c.finishMonth, c.finishYear);
        EXPECT_EQ(print(w, c.button, reportOf(c.button)), c.listed)
            << c.button << " class " << c.schoolClass << " sort " << c.sort << " from " << c.month << "/" << c.year
            << " to " << c.finishMonth;
    }
}

TEST_F(CheckPrintsTest, OfficeWindowPrintsListTheUnitsRowsInTheirOrder)
{
    QWidget* w = checkedOfficeWindow();
    // The examinations show the two orders: May alone runs 31, 20, 4 May, giving 01, 04, 03, while
    // April to June runs by ID, giving 01, 03, 04, 06. Pupil 02 is absent because that record
    // belongs to unit 10702.
    const Case cases[] = {
        // A month: newest first, ties in record order; a range: by ID.
        {"cmdGeneralPrint", 0, 0, 4, "2554", -1, nullptr, {"01", "03"}},
        {"cmdGeneralPrint", 0, 0, 3, "2554", 5, "2554", {"01", "03", "06", "07"}},
        {"cmdGeneralPrint", 0, 0, 10, "2553", 11, "2553", {"10"}},
        {"cmdGeneralPrint", 0, 0, 0, "2555", 1, "2555", {"12"}},
        // Tooth examinations of every programme year (04 is of 2553).
        {"cmdExamPrint", 0, 0, 4, "2554", -1, nullptr, {"01@2011-05-31", "04@2011-05-20", "03@2011-05-04"}},
        {"cmdExamPrint", 0, 0, 3, "2554", 5, "2554",
         {"01@2011-05-31", "03@2011-05-04", "04@2011-05-20", "06@2011-06-01"}},
        {"cmdExamPrint", 0, 0, 0, "2555", 1, "2555", {"12@2012-02-29"}},
        // Sealed teeth of the unit and programme year, with or without a
        // general history.
        {"cmdVivirozPrint", 0, 0, 4, "2554", -1, nullptr, {"01/36", "99/16", "03/16", "03/26"}},
        {"cmdVivirozPrint", 0, 0, 3, "2554", 5, "2554", {"01/36", "03/16", "03/26", "06/26", "99/16"}},
        {"cmdVivirozPrint", 0, 0, 10, "2553", 11, "2553", {"10/16"}},
    };
    for (const Case& c : cases) {
        // Only the period changes between cases; the unit stays the one checked when the window
        // was made ready.
        choose(w, "cmbFininshMonth", c.month, c.year, c.finishMonth, c.finishYear);
        EXPECT_EQ(print(w, c.button, reportOf(c.button)), c.listed)
            << c.button << " from " << c.month << "/" << c.year << " to " << c.finishMonth;
    }
}

TEST_F(CheckPrintsTest, OfficePrintsKeepTheUnitOfTheLastCheck)
{
    QWidget* w = checkedOfficeWindow();
    pick(w, "cmbCUP", 1); // 10702, not checked yet
    // 01 and 03 are the rows of 10701. Had the print followed the box, it would have listed 02,
    // the pupil of 10702.
    EXPECT_EQ(print(w, "cmdGeneralPrint", "General"), (QStringList{"01", "03"}));
    // Without a unit chosen the prints still work on the checked one.
    pick(w, "cmbCUP", -1);
    EXPECT_EQ(print(w, "cmdVivirozPrint", "Viviroz"), (QStringList{"01/36", "99/16", "03/16", "03/26"}));

    // A check refused for its period still takes the unit.
    pick(w, "cmbCUP", 1);
    // An empty start year makes the check refuse, which shows that the unit is taken even when no
    // search follows.
    type(w, "cmbStartYear", QString());
    click(w, "cmdCheck");
    // The trailing spaces are part of the message, and the comparison is exact.
    EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("กรุณาเลือกปีเริ่มต้นก่อนสืบค้นข้อมูล            "), kWarn}}));
    EXPECT_EQ(qobject_cast<frmCupChecking*>(w)->checkCupCode(), QStringLiteral("10702"));
    // The prints test the period too, so the year is put back before they are pressed.
    setYear(w, "cmbStartYear", "2554");
    EXPECT_EQ(print(w, "cmdGeneralPrint", "General"), (QStringList{"02"}));
    EXPECT_EQ(print(w, "cmdExamPrint", "ToothExam"), (QStringList{"02@2011-05-15"}));
}

TEST_F(CheckPrintsTest, PrintsRefuseAChoiceEmptiedSinceTheCheck)
{
    const QString check = QStringLiteral("ตรวจสอบข้อมูล");
    {
        QWidget* w = checkedUnitWindow();
        struct Step {
            std::function<void()> change;
            const char* button;
            QString prompt;
            QString title;
        };
        // The steps build on each other and must keep their order: each change mends what the step
        // before complained of and leaves the next gap. The start month is emptied, then the start
        // year mistyped, then the finish month and the finish year are found missing. The last
        // step completes May 2554 at both ends, which is refused as the same time twice.
        const Step steps[] = {
            {[&] { type(w, "cmbStartMonth", QString()); }, "cmdGeneralPrint",
             QStringLiteral("กรุณาเลือกเดือนที่ต้องการตรวจสอบข้อมูล      "), kWarn},
            {[&] { pick(w, "cmbStartMonth", 4); type(w, "cmbStartYear", QStringLiteral("25x4")); }, "cmdExamPrint",
             QStringLiteral("กรุณาเลือกปีที่ต้องการตรวจสอบข้อมูล      "), kWarn},
            {[&] { setYear(w, "cmbStartYear", "2554"); child<QCheckBox>(w, "chkDuration")->setChecked(true); },
             "cmdVivirozPrint", QStringLiteral("กรุณาเลือกเดือนสิ้นสุดที่ต้องการตรวจสอบข้อมูล        "), kWarn},
            {[&] { type(w, "cmbFininshMonth", QStringLiteral("พฤษภาคม")); }, "cmdGeneralPrint",
             QStringLiteral("กรุณาเลือกปีสิ้นสุดที่ต้องการตรวจสอบข้อมูล        "), kWarn},
            {[&] { setYear(w, "cmbFinishYear", "2554"); }, "cmdExamPrint",
             QStringLiteral("ท่านเลือกเวลาตั้งต้นและเวลาสิ้นสุดเหมือนกัน กรุณาเลือกใหม่อีกครั้ง      "), kWarn},
        };
        for (const Step& step : steps) {
            step.change();
            click(w, step.button);
            EXPECT_EQ(takeBoxes(), (Boxes{{step.prompt, step.title}})) << step.prompt.toStdString();
            EXPECT_TRUE(takeShown().isEmpty()) << step.button;
        }
        // The options of the checked window are already ticked, so it is closed to get one where
        // they are not.
        WindowRegistry::instance().closeAll();
        // A fresh window's options are unset; the prints test them as the
        // check does (the buttons are hidden, the handlers are the same).
        auto* fresh = qobject_cast<frmChecking*>(open("frmChecking"));
        // A complete period comes first; otherwise its refusal could hide the one for the options.
        choose(fresh, "cmbFininshMonth", 4, "2554");
        fresh->cmdVivirozPrint_Click();
        EXPECT_EQ(takeBoxes(),
                  (Boxes{{QStringLiteral("กรุณาเลือกการเรียงลำดับข้อมูล (เรียงตามหมายเลขบัตรประชาชน หรือเรียงตามชื่อโรงเรียน)       "),
                          check}}));
        // With a sort chosen the complaint moves on to the class, so the sort is tested before the
        // class.
        child<QRadioButton>(fresh, "optSort_1")->setChecked(true);
        fresh->cmdGeneralPrint_Click();
        EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("กรุณาเลือกชั้นเรียนที่ต้องการข้อมูล      "), check}}));
        EXPECT_TRUE(takeShown().isEmpty());
    }
    // The unit window is closed before the helper below sets up a different installation.
    WindowRegistry::instance().closeAll();
    {
        QWidget* w = checkedOfficeWindow();
        // The name is cut short and matches no month, so it counts as no month chosen.
        type(w, "cmbStartMonth", QStringLiteral("พฤษภา"));
        click(w, "cmdVivirozPrint");
        EXPECT_EQ(takeBoxes(), (Boxes{{QStringLiteral("กรุณาเลือกเดือนเริ่มต้นก่อนสืบค้นข้อมูล            "), kWarn}}));
        pick(w, "cmbStartMonth", 4);
        child<QCheckBox>(w, "chkDuration")->setChecked(true);
        // The finish month is given but its year is still empty, so the year is what the print
        // must ask for.
        pick(w, "cmbFininshMonth", 4);
        click(w, "cmdGeneralPrint");
        EXPECT_EQ(takeBoxes(),
                  (Boxes{{QStringLiteral("กรุณาเลือกปีสิ้นสุดที่ต้องการตรวจสอบข้อมูล        "), kWarn}}));
        EXPECT_TRUE(takeShown().isEmpty());
        // Unticked, the finish boxes are no matter.
        setYear(w, "cmbFinishYear", "2554");
        // Start and finish now both say May 2554. Unticked, the print ignores the finish and lists
        // the single month.
        child<QCheckBox>(w, "chkDuration")->setChecked(false);
        EXPECT_EQ(print(w, "cmdGeneralPrint", "General"), (QStringList{"01", "03"}));
    }
}

TEST_F(CheckPrintsTest, AnEmptyPeriodOpensAnEmptyReportWithoutAMessage)
{
    QWidget* w = checkedOfficeWindow();
    // January 2017, a month without records. print also checks that no box appears and that one
    // preview opens, so an empty list here means an empty report and not a missing one.
    choose(w, "cmbFininshMonth", 0, "2560");
    for (const char* button : {"cmdGeneralPrint", "cmdExamPrint", "cmdVivirozPrint"})
        EXPECT_EQ(print(w, button, reportOf(button)), QStringList()) << button;
}

TEST_F(CheckPrintsTest, AReportThatCannotBeReadIsReportedAndNotPreviewed)
{
    QWidget* w = checkedUnitWindow();
    // Only the General definition goes, and only after the check. The sealant print below still
    // finds its own definition and fails on its rows instead.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("reports/General.json"))));
    click(w, "cmdGeneralPrint");
    const Boxes shown = takeBoxes();
    ASSERT_EQ(shown.size(), 1);
    // Only the heading is fixed; the reason after it is left open.
    EXPECT_TRUE(shown[0].first.startsWith(QStringLiteral("ไม่สามารถพิมพ์รายงานได้\r\n")));
    EXPECT_TRUE(takeShown().isEmpty());

    // Its rows are first read as the preview opens: told as the print's.
    sql(QStringLiteral("ALTER TABLE VivirozHistory RENAME TO VivirozHistoryGone"));
    // The table was renamed after the check had succeeded, so the print is the first to miss it.
    click(w, "cmdVivirozPrint");
    const Boxes gone = takeBoxes();
    ASSERT_EQ(gone.size(), 1);
    EXPECT_TRUE(gone[0].first.startsWith(QStringLiteral("ไม่สามารถพิมพ์รายงานได้\r\n"))) << gone[0].first.toStdString();
    EXPECT_TRUE(takeShown().isEmpty());
}

TEST_F(CheckPrintsTest, EachDefinitionRendersItsThaiTextToPdf)
{
    QWidget* w = checkedUnitWindow();
    struct Expect {
        const char* button;
        QStringList texts;
    };
    // Dates are expected in the Buddhist era without leading zeros: 2011-05-31 prints as 31/5/2554
    // and 2013-06-10 as 10/6/2556.
    const Expect expected[] = {
        {"cmdGeneralPrint",
         {"ข้อมูลประวัติทั่วไป", "เลขบัตรประชาชน", "ชื่อ - สกุล", "โรงเรียน", "ด.ช. ทดสอบ", "วัดเกาะ", "เทศบาล",
          "31/5/2554", "รวม (ราย)", "1000000000003"}},
        {"cmdExamPrint", {"ข้อมูลการตรวจฟัน", "เลขบัตรประชาชน", "วันที่ตรวจ", "48", "10702", "4/5/2554", "10/6/2556"}},
        {"cmdVivirozPrint",
         {"ข้อมูลการเคลือบหลุมร่องฟัน", "วันที่เคลือบ", "ทันตแพทย์", "ทพ.สมชาย", "ด.ช. ทดสอบ", "รวม (ซี่)"}},
    };
    for (const Expect& e : expected) {
        click(w, e.button);
        const QList<Shown> shown = takeShown();
        ASSERT_EQ(shown.size(), 1);
        const QString file = path(QLatin1String(e.button) + QStringLiteral(".pdf"));
        QString error;
        // Fatal, since without a written file there is no text to look through.
        ASSERT_TRUE(Rpt::Renderer::writePdf(*shown[0].report, file, &error)) << error.toStdString();
        // The page text and the expected text both pass through baseLetters, so they are compared
        // in the same reduced form.
        const QString text = baseLetters(pdfText(file));
        for (const QString& t : e.texts)
            EXPECT_TRUE(text.contains(baseLetters(t))) << e.button << ": " << t.toStdString();
    }
}

TEST_F(CheckPrintsTest, KeysThatCannotBeHeldAreToldInThaiAndTheWindowGoesOn)
{
    QWidget* w = checkedUnitWindow();
    // Makes large buffers fail for as long as it lives. The setting is shared by the whole
    // process, so the destructor lifts it on any way out of the block, and later tests are not
    // left short of memory.
    struct Short {
        Short() { LargeBuffer::failFrom(1); }
        ~Short() { LargeBuffer::failFrom(0); }
    };
    // Told as the window's own failure, not as an error no handler caught,
    // whose box warns of data lost: nothing typed is lost by a print or a
    // check.
    const auto toldShort = [&](const char* what) -> QString {
        const Boxes shown = takeBoxes();
        EXPECT_EQ(shown.size(), 1) << what;
        EXPECT_TRUE(takeShown().isEmpty()) << what;
        // The size check above does not stop the function, so an empty list must be caught before
        // shown[0] is read.
        if (shown.isEmpty())
            return QString();
        EXPECT_TRUE(shown[0].first.contains(LargeBuffer::shortOfMemoryText())) << what;
        EXPECT_FALSE(shown[0].first.contains(QStringLiteral("ไม่ถูกบันทึก"))) << what;
        EXPECT_NE(shown[0].second, QStringLiteral("ข้อผิดพลาด")) << what;
        return shown[0].first;
    };
    {
        // Made only after the window has passed its check with memory to spare, and confined to
        // this block so that memory is back for the last steps.
        const Short memoryShort;
        // Every print, by ID and by school: told under the print's heading,
        // nothing previewed.
        for (const char* sort : {"optSort_0", "optSort_1"}) {
            child<QRadioButton>(w, sort)->setChecked(true);
            for (const char* button : {"cmdGeneralPrint", "cmdExamPrint", "cmdVivirozPrint"}) {
                click(w, button);
                // Compared in full: the heading of the print, a line break and the shortage text,
                // with nothing after it.
                EXPECT_EQ(toldShort(button),
                          QStringLiteral("ไม่สามารถพิมพ์รายงานได้\r\n") + LargeBuffer::shortOfMemoryText())
                    << sort << " " << button;
            }
        }
        // The check: told once, the grids left empty.
        click(w, "cmdCheck");
        // The returned text is not compared, as the check does not use the heading of the prints;
        // the tests inside toldShort still apply.
        toldShort("cmdCheck");
        EXPECT_EQ(grid(w, "MSFlexGridShow")->Rows(), 1);
    }
    // With the memory back the same window checks and prints.
    child<QRadioButton>(w, "optSort_0")->setChecked(true);
    // The failed check emptied the grid down to its 1 remaining row, so a count of 5 shows that
    // the rows were read again and not left over.
    click(w, "cmdCheck");
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_EQ(grid(w, "MSFlexGridShow")->Rows(), 5);
    EXPECT_FALSE(print(w, "cmdVivirozPrint", "Viviroz").isEmpty());
}
