// A province's year in the review windows, and four times that: 100,000
// pupils over 20 units and 200 schools, each with a general history, a tooth
// examination and three sealed teeth spread over the programme year (October
// 2553 to September 2554); then 400,000 pupils alike. At each size: times,
// from the press, each grid's first screen and its scroll to the last row, in
// frmChecking (whole year, every class, by school) and frmCupChecking (the
// largest unit), each grid's key query alone (median of three runs, wall and
// processor), and the all-unit summary; the results against targets (every
// unit with a target) and the per-school search of the largest unit; the
// audit draw of frmRandom (10 % and 100 %, press to grid shown, and the save
// of the whole month) on the busiest month of the largest unit; the
// cross-checks of general histories against tooth examinations of the
// largest unit (one in twenty of its pupils made to lack one side) in both
// windows, and the deletion of the unmatched rows; then the peak memory.
// The press of frmChecking, each key query and each print's preview also
// count the page faults they took: memory asked of the system afresh, a
// figure other work on the machine does not stretch.
// Then the heaviest print, frmChecking's sealant print of the whole year for
// every class (by school, by ID): the press to the report ready, the report
// to a PDF, the press to the preview shown with its first page drawn, the
// count of the remaining pages and the leaf to the last page, each with the
// peak memory it adds; beside it the same preview with the keys sorted whole
// before the first page (the way of a print whose keys no index streams);
// and frmOperate's check of the whole year. Last, each
// figure's growth from the first size to four times it.
// Usage: ReviewBench [pupils] [prints|windows] [once] [nopdf] [noprintindexes] [pragma ...]
//   pupils  the first size (100000); the second is four times it
//   prints  the print figures only, on a fresh heap, so that their memory
//           figures stand alone; windows: the windows without the prints
//   once    the first size only; nopdf: no PDF of the print (minutes at
//           four times a province)
//   pragma  PRAGMA statements run on the connection after it opens (to try
//           another page cache: "cache_size=-65536")
//   noprintindexes  the file without the index that streams the
//           sealant print by school, to compare the windows' figures without it
//           (with "windows": the streamed print needs it)
#include "support/GrowthFigures.h"
#include "support/ProcessMeter.h"
#include "support/PupilGenerator.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "review/CheckPrints.h"
#include "review/CheckQueries.h"
#include "review/frmCheckDataD1D2.h"
#include "review/frmChecking.h"
#include "review/frmCompareData.h"
#include "review/frmCupChecking.h"
#include "review/frmOperate.h"
#include "review/frmRandom.h"
#include "review/frmSchoolCheck.h"
#include "review/frmTarget.h"
#include "shell/ProgramState.h"
#include "shell/ReviewGrid.h"
#include "shell/UnitPicker.h"
#include "shell/frmReportS.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <ctime>

#include <sys/resource.h>
#include <utility>
#include <memory>

namespace {

template <typename T>
T* child(QWidget* w, const char* name)
{
    // A control renamed or removed stops the bench with its name rather
    // than a crash somewhere later.
    T* found = w->findChild<T*>(QLatin1String(name));
    if (!found) {
        std::fprintf(stderr, "no control %s in %s\n", name, qPrintable(w->objectName()));
        std::exit(2);
    }
    return found;
}

void choosePeriod(QWidget* w, const char* finishName)
{
    child<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(9); // ตุลาคม
    child<QComboBox>(w, "cmbStartYear")->setCurrentIndex(5);  // 2553
    child<QCheckBox>(w, "chkDuration")->setChecked(true);
    child<QComboBox>(w, finishName)->setCurrentIndex(8);      // กันยายน
    child<QComboBox>(w, "cmbFinishYear")->setCurrentIndex(6); // 2554
}

// Paints what the grid shows now, as the screen would.
void paint(ReviewGrid* grid)
{
    grid->viewport()->grab();
}

struct GridTimes {
    double firstScreen;
    double lastRow;
    int rows;
};

// One grid as the press fills it: its key query, the model, the first
// screen; then the scroll to its last row.
template <typename Load>
GridTimes timeGrid(ReviewGrid* grid, QTabWidget* tabs, int page, Load&& load)
{
    tabs->setCurrentIndex(page);
    GridTimes t{};
    t.firstScreen = timed([&] {
        grid->showKeys(SystemConfigConnection, load());
        paint(grid);
    });
    t.lastRow = timed([&] {
        grid->scrollToBottom();
        paint(grid);
    });
    t.rows = grid->Rows() - 1;
    return t;
}


// The figures of one size, in the order measured, for the growth at the end.
void report(const char* name, const GridTimes& t)
{
    std::printf("  %-34s %7d rows  first screen %7.1f ms  last row %6.1f ms\n", name, t.rows, t.firstScreen,
                t.lastRow);
    GrowthFigures::note(QByteArray(name) + " first screen", t.firstScreen);
}

// Page faults of the process so far: a load-independent measure of the
// memory a step asks of the system afresh.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A grid's key query alone, three times: the medians of wall and processor
// time, steadier than one run on a machine shared with other work.
void keyQuery(const char* name, const ReviewKeyQuery& query)
{
    std::vector<double> wall, cpu, faults;
    int rows = 0;
    for (int i = 0; i < 3; ++i) {
        const long before = minorFaults();
        const Took t = took([&] { rows = int(query.load().rowids.size()); });
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
        faults.push_back(double(minorFaults() - before));
    }
    std::printf("  key query %-32s %7d rows  median %7.1f ms (cpu %7.1f, %6.0f page faults)\n", name, rows,
                median(wall), median(cpu), median(faults));
    GrowthFigures::note(QByteArray("key query ") + name, median(wall));
    GrowthFigures::note(QByteArray("key query ") + name + " (cpu)", median(cpu));
}

int sayMessage(const Msg::Call& call)
{
    std::printf("  message: %s\n", qPrintable(call.prompt));
    return int(Msg::OK);
}

struct Options {
    bool printsOnly = false;
    bool windowsOnly = false;
    bool pdf = true;
    bool printIndexes = true;
    QStringList pragmas;
};

// Every figure of one size, in its own program folder.
void measure(int pupils, const Options& options)
{
    PupilSet set;
    set.pupils = pupils;
    set.units = 20;
    set.schools = 200;
    set.firstDay = QDate(2010, 10, 1);
    set.days = 365;

    QTemporaryDir dir;
    QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/SystemConfig"), dir.filePath(QStringLiteral("SystemConfig")));
    // The report definitions, as the installation places them.
    const QDir reports(QStringLiteral(SEALANT_SOURCE_DIR "/reports"));
    QDir(dir.path()).mkpath(QStringLiteral("reports"));
    for (const QString& file : reports.entryList(QDir::Files))
        QFile::copy(reports.filePath(file), dir.filePath(QStringLiteral("reports/") + file));
    ProgramState::setProgramFolder(dir.path());
    ProgramState::setConnectionStrings();
    ProvinceCode = QStringLiteral("9900");
    ProjectYear = set.years;
    Msg::setResponder(sayMessage);
    if (!options.printIndexes)
        for (const char* index : {"GeneralHistory_SchoolName"})
            Db::exec(Db::connection(SystemConfigConnection), QStringLiteral("DROP INDEX IF EXISTS ") + QLatin1String(index));
    const double gen = timed([&] { generatePupils(Db::connection(SystemConfigConnection), set); });
    // A fresh connection, as the program has after its start-up, with what
    // the page cache was left holding by the generation dropped.
    Db::closeAll();
    Db::connection(SystemConfigConnection);
    for (const QString& pragma : options.pragmas)
        Db::exec(Db::connection(SystemConfigConnection), QStringLiteral("PRAGMA ") + pragma);
    std::printf("\npupils %d over %d units and %d schools (generated in %.0f ms, file %.0f MB)%s%s\n", set.pupils,
                set.units, set.schools, gen, QFileInfo(dir.filePath(QStringLiteral("SystemConfig"))).size() / 1048576.0,
                options.pragmas.isEmpty() ? "" : ", PRAGMA ", qPrintable(options.pragmas.join(QStringLiteral("; "))));

    const Period year = Period::between(10, 2010, 9, 2011);
    if (!options.printsOnly) {
        {
            frmChecking window;
            window.resize(1100, 700);
            window.show();
            choosePeriod(&window, "cmbFininshMonth");
            child<QRadioButton>(&window, "optClass_2")->setChecked(true);
            child<QRadioButton>(&window, "optSort_1")->setChecked(true);
            // The user sees the window before pressing: its first paint is
            // not part of the press.
            window.grab();
            const long faults = minorFaults();
            const Took pressed = took([&] {
                child<QPushButton>(&window, "cmdCheck")->click();
                paint(child<ReviewGrid>(&window, "MSFlexGridShow"));
            });
            const double press = pressed.wall;
            std::printf("frmChecking, whole year, every class, by school: press to first screen %.1f ms "
                        "(cpu %.1f, %ld page faults)\n",
                        press, pressed.cpu, minorFaults() - faults);
            GrowthFigures::note("frmChecking press to first screen", press);
            auto* tabs = child<QTabWidget>(&window, "SSTabShow");
            const review::ClassAndOrder all{QString(), true};
            report("frmChecking general history", timeGrid(child<ReviewGrid>(&window, "MSFlexGridShow"), tabs, 0,
                                               [&] { return review::unitGeneralHistory(year, all).load(); }));
            report("frmChecking tooth examination", timeGrid(child<ReviewGrid>(&window, "MSFlexGridExam"), tabs, 1,
                                                 [&] { return review::unitToothExamination(year, all).load(); }));
            report("frmChecking sealed teeth", timeGrid(child<ReviewGrid>(&window, "MSFlexGridViviroz"), tabs, 2,
                                            [&] { return review::unitSealant(year, all).load(); }));
            keyQuery("frmChecking general history", review::unitGeneralHistory(year, all));
            keyQuery("frmChecking tooth examination", review::unitToothExamination(year, all));
            keyQuery("frmChecking sealed teeth", review::unitSealant(year, all));
        }
        {
            frmCupChecking window;
            window.resize(1100, 700);
            window.show();
            // Every unit has the same number of pupils: the first is as large as any.
            const QString unit = benchUnitCode(set, 0);
            child<QComboBox>(&window, "cmbCUP")->setCurrentIndex(0);
            choosePeriod(&window, "cmbFininshMonth");
            const double press = timed([&] {
                child<QPushButton>(&window, "cmdCheck")->click();
                paint(child<ReviewGrid>(&window, "MSFlexGridShow"));
            });
            std::printf("frmCupChecking, unit %s, whole year: press to first screen and totals %.1f ms\n",
                        qPrintable(unit), press);
            GrowthFigures::note("frmCupChecking press to first screen", press);
            auto* tabs = child<QTabWidget>(&window, "SSTabShow");
            report("frmCupChecking general history", timeGrid(child<ReviewGrid>(&window, "MSFlexGridShow"), tabs, 0,
                                               [&] { return review::officeGeneralHistory(unit, year).load(); }));
            report("frmCupChecking tooth examination", timeGrid(child<ReviewGrid>(&window, "MSFlexGridExam"), tabs, 1, [&] {
                       return review::officeToothExamination(unit, year, ProjectYear).load();
                   }));
            report("frmCupChecking sealed teeth", timeGrid(child<ReviewGrid>(&window, "MSFlexGridViviroz"), tabs, 2,
                                            [&] { return review::officeSealant(unit, year, ProjectYear).load(); }));
            keyQuery("frmCupChecking general history", review::officeGeneralHistory(unit, year));
            keyQuery("frmCupChecking tooth examination", review::officeToothExamination(unit, year, ProjectYear));
            keyQuery("frmCupChecking sealed teeth", review::officeSealant(unit, year, ProjectYear));
            const double summary = timed([&] {
                child<QPushButton>(&window, "cmdCheckAll")->click();
                paint(child<ReviewGrid>(&window, "MSFlexGridAll"));
            });
            std::printf("  all-unit summary (%d units):        %7.1f ms\n",
                        child<ReviewGrid>(&window, "MSFlexGridAll")->Rows() - 1, summary);
            GrowthFigures::note("frmCupChecking all-unit summary", summary);
        }
        {
            for (int u = 0; u < set.units; ++u)
                Db::exec(Db::connection(SystemConfigConnection),
                         QStringLiteral("INSERT INTO CupTarget (Cup_Code, Cup_Name, TargetDate, Target) "
                                        "VALUES (?, 'x', '2011-05-01', ?)"),
                         {benchUnitCode(set, u), set.pupils / 5});
            std::unique_ptr<frmTarget> window;
            const double load = timed([&] {
                window = std::make_unique<frmTarget>();
                window->resize(900, 560);
                window->show();
                paint(child<ReviewGrid>(window.get(), "MSFlexGridSummary"));
            });
            std::printf("frmTarget, %d units with targets: load to first screen %.1f ms\n",
                        child<ReviewGrid>(window.get(), "MSFlexGridSummary")->Rows() - 1, load);
            GrowthFigures::note("frmTarget load to first screen", load);
        }
        {
            frmSchoolCheck window;
            window.resize(760, 560);
            window.show();
            child<QComboBox>(&window, "cmbCUP")->setCurrentIndex(0);
            const double press = timed([&] {
                child<QPushButton>(&window, "cmdSearch")->click();
                paint(child<ReviewGrid>(&window, "MSFlexGridRandom"));
            });
            std::printf("frmSchoolCheck, unit %s: press to first screen %.1f ms (%d schools)\n",
                        qPrintable(benchUnitCode(set, 0)), press, child<ReviewGrid>(&window, "MSFlexGridRandom")->Rows() - 1);
            GrowthFigures::note("frmSchoolCheck press to first screen", press);
        }
        {
            // The unit and month with the most live sealed teeth.
            const auto busiest = Db::rows(Db::connection(SystemConfigConnection),
                                          QStringLiteral("SELECT Cup_Code, substr(VivirozDate, 1, 7) AS m, count(*) AS n "
                                                         "FROM Random WHERE FlagDelete = '1' GROUP BY 1, 2 "
                                                         "ORDER BY n DESC LIMIT 1"));
            if (!busiest.isEmpty()) {
                const QString unit = busiest.first().value(0).toString();
                const QDate month = QDate::fromString(busiest.first().value(1).toString() + QStringLiteral("-01"),
                                                      QStringLiteral("yyyy-MM-dd"));
                frmRandom window;
                window.resize(1100, 700);
                window.show();
                auto* units = child<QComboBox>(&window, "cmbCUP");
                for (int i = 0; i < units->count(); ++i)
                    if (UnitPicker::codeAt(i) == unit)
                        units->setCurrentIndex(i);
                child<QComboBox>(&window, "cmbStartMonth")->setCurrentIndex(month.month() - 1);
                auto* years = child<QComboBox>(&window, "cmbStartYear");
                years->setCurrentIndex(years->findText(QString::number(month.year() + 543)));
                for (const char* percent : {"10", "100"}) {
                    child<QLineEdit>(&window, "txtPercent")->setText(QLatin1String(percent));
                    const double press = timed([&] {
                        child<QPushButton>(&window, "cmdCheck")->click();
                        paint(child<ReviewGrid>(&window, "MSFlexGridRandom"));
                    });
                    std::printf("frmRandom, unit %s, %s, %s %%: %d of %s teeth drawn, press to grid %.1f ms\n",
                                qPrintable(unit), qPrintable(month.toString(QStringLiteral("yyyy-MM"))), percent,
                                window.DrawnCount(), qPrintable(child<QLineEdit>(&window, "txtTotalTeeth")->text()),
                                press);
                    GrowthFigures::note(QByteArray("frmRandom ") + percent + " % press to grid", press);
                }
                const double save = timed([&] { child<QPushButton>(&window, "cmdRandomSave")->click(); });
                std::printf("  save of the 100 %% draw:             %7.1f ms\n", save);
                GrowthFigures::note("frmRandom save of the 100 % draw", save);
            }
        }
        {
            // One pupil in twenty of the largest unit loses his tooth
            // examination, another his general history.
            const QString unit = benchUnitCode(set, 0);
            const QSqlDatabase db = Db::connection(SystemConfigConnection);
            Db::exec(db, QStringLiteral("DELETE FROM ToothExamination WHERE Cup_Code = ? AND (rowid / 20) % 20 = 0"), {unit});
            Db::exec(db, QStringLiteral("DELETE FROM GeneralHistory WHERE Cup_Code = ? AND (rowid / 20) % 20 = 10"), {unit});
            {
                frmCompareData window;
                window.show();
                auto* provinces = child<QComboBox>(&window, "Combo2");
                provinces->setCurrentIndex(provinces->findText(QStringLiteral("จังหวัดทดสอบ")));
                window.Combo2_Click();
                child<QComboBox>(&window, "Combo1")->setCurrentIndex(0);
                const double press = timed([&] { child<QPushButton>(&window, "cmdCheck")->click(); });
                std::printf("frmCompareData, unit %s: %d and %d unmatched, press to lists %.1f ms\n", qPrintable(unit),
                            child<QListWidget>(&window, "List1")->count(), child<QListWidget>(&window, "List2")->count(),
                            press);
                GrowthFigures::note("frmCompareData press to lists", press);
            }
            frmCheckDataD1D2 window;
            window.show();
            child<QComboBox>(&window, "cmbCUP")->setCurrentIndex(0);
            const double press = timed([&] { child<QPushButton>(&window, "Command1")->click(); });
            std::printf("frmCheckDataD1D2, unit %s: %d and %d unmatched, press to lists %.1f ms\n", qPrintable(unit),
                        child<QListWidget>(&window, "List1")->count(), child<QListWidget>(&window, "List2")->count(),
                        press);
            GrowthFigures::note("frmCheckDataD1D2 press to lists", press);
            Msg::setResponder([](const Msg::Call&) { return int(Msg::Yes); });
            const double removal = timed([&] { child<QPushButton>(&window, "cmdDelete")->click(); });
            std::printf("  deletion of the unmatched rows:      %7.1f ms\n", removal);
            GrowthFigures::note("frmCheckDataD1D2 deletion", removal);
            Msg::setResponder(sayMessage);
        }
        std::printf("peak memory %.1f MB\n", peakKb() / 1024.0);
    }
    if (options.windowsOnly) {
        Db::closeAll();
        return;
    }
    {
        frmChecking window;
        window.resize(1100, 700);
        window.show();
        choosePeriod(&window, "cmbFininshMonth");
        child<QRadioButton>(&window, "optClass_2")->setChecked(true);
        std::printf("frmChecking's sealant print, whole year, every class:\n");
        for (const bool bySchool : {true, false}) {
            child<QRadioButton>(&window, bySchool ? "optSort_1" : "optSort_0")->setChecked(true);
            const review::PrintQuery print = review::unitCheckPrint(review::CheckPrint::Sealant, year,
                                                                    review::ClassAndOrder{QString(), bySchool},
                                                                    ProjectYear);
            long base = resetPeakKb();
            std::shared_ptr<Rpt::Report> report;
            const Took ready = took([&] { report = review::fillReport(print); });
            const long readyKb = peakKb() - base;
            const QString pdf = dir.filePath(QStringLiteral("Viviroz.pdf"));
            base = resetPeakKb();
            int pages = 0;
            const Took written = took([&] {
                if (options.pdf && !Rpt::Renderer::writePdf(*report, pdf))
                    std::printf("  PDF failed\n");
            });
            const long pdfKb = peakKb() - base;
            std::printf("  %-10s %7d rows  report ready %8.1f ms (cpu %8.1f, +%6.1f MB)  "
                        "PDF %9.1f ms (cpu %9.1f, +%6.1f MB, %.1f MB file)\n",
                        bySchool ? "by school" : "by ID", report->rowCount(), ready.wall, ready.cpu,
                        readyKb / 1024.0, written.wall, written.cpu, pdfKb / 1024.0, QFile(pdf).size() / 1048576.0);
            const QByteArray sort = bySchool ? "by school" : "by ID";
            GrowthFigures::note("sealant print " + sort + " report ready", ready.wall);
            if (options.pdf)
                GrowthFigures::note("sealant print " + sort + " PDF (cpu)", written.cpu);
            report.reset();
            QFile::remove(pdf);
            // The press itself, up to the preview shown with its first page
            // drawn on the screen; then the user leafs to the last page.
            double firstPage = 0;
            double counting = 0;
            double lastPage = 0;
            int shownPages = 0;
            QElapsedTimer sincePress;
            frmReportS::setShowHook([&](frmReportS& preview) {
                preview.resize(900, 700);
                preview.show();
                preview.CRViewer91()->viewport()->grab();
                firstPage = sincePress.nsecsElapsed() / 1e6;
                shownPages = preview.pageCount();
                // The rest are counted while the user reads the first.
                counting = timed([&] { preview.countAllPages(); });
                pages = preview.pageCount();
                lastPage = timed([&] {
                    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
                    QApplication::sendEvent(preview.CRViewer91(), &end);
                    preview.CRViewer91()->viewport()->grab();
                });
            });
            base = resetPeakKb();
            const long faults = minorFaults();
            sincePress.start();
            const Took press = took([&] { window.cmdVivirozPrint_Click(); });
            const long pressKb = peakKb() - base;
            frmReportS::setShowHook({});
            std::printf("  %-10s press to first page shown %9.1f ms (%d pages counted then), the rest counted in "
                        "%8.1f ms, to the last page %7.1f ms more (whole preview cpu %9.1f, +%6.1f MB, %d pages, "
                        "%ld page faults)\n",
                        "", firstPage, shownPages, counting, lastPage, press.cpu, pressKb / 1024.0, pages,
                        minorFaults() - faults);
            GrowthFigures::note("sealant print " + sort + " press to first page shown", firstPage);
            GrowthFigures::note("sealant print " + sort + " all pages counted", counting);
            // Then the same preview with the print's keys sorted whole
            // before its first page, as a print without an index to stream
            // them does. It goes second, so that the press above runs as an
            // earlier build's bench runs its own: after the report alone,
            // not after a whole preview's memory was taken and given back.
            {
                review::PrintQuery sorted = print;
                sorted.streamSql.clear();
                sorted.namesSql.clear();
                frmReportS whole;
                whole.resize(900, 700);
                const double wholeFirst = timed([&] {
                    whole.Report = review::fillReport(sorted);
                    whole.ViewReport();
                });
                const double wholeRest = timed([&] { whole.countAllPages(); });
                std::printf("  %-10s keys sorted whole: first page laid out %9.1f ms, the rest counted in %8.1f ms "
                            "(%d pages)\n",
                            "", wholeFirst, wholeRest, whole.pageCount());
                GrowthFigures::note("sealant print " + sort + " keys sorted whole: first page laid out", wholeFirst);
                GrowthFigures::note("sealant print " + sort + " keys sorted whole: all pages counted", wholeRest);
            }
        }
    }
    {
        frmOperate window;
        window.resize(860, 560);
        window.show();
        choosePeriod(&window, "cmbFinishMonth");
        const long base = resetPeakKb();
        const Took press = took([&] {
            child<QPushButton>(&window, "cmdCheck")->click();
            paint(child<ReviewGrid>(&window, "MSFlexGridShowAll"));
            paint(child<ReviewGrid>(&window, "MSFlexGridViviroz"));
        });
        std::printf("frmOperate, whole year: press to both grids %.1f ms (cpu %.1f, +%.1f MB; %d examiners, "
                    "%d dentists)\n",
                    press.wall, press.cpu, (peakKb() - base) / 1024.0, child<ReviewGrid>(&window, "MSFlexGridShowAll")->Rows() - 1,
                    child<ReviewGrid>(&window, "MSFlexGridViviroz")->Rows() - 1);
        GrowthFigures::note("frmOperate press to both grids (cpu)", press.cpu);
    }
    Db::closeAll();
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pupils = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    Options options;
    bool once = false;
    for (int i = 2; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "prints")
            options.printsOnly = true;
        else if (arg == "windows")
            options.windowsOnly = true;
        else if (arg == "nopdf")
            options.pdf = false;
        else if (arg == "once")
            once = true;
        else if (arg == "noprintindexes")
            options.printIndexes = false;
        else
            options.pragmas << QString::fromLocal8Bit(arg);
    }
    GrowthFigures::runAtOneAndFour([&](int factor) { measure(pupils * factor, options); }, once, "pupils");
    return 0;
}
