// The elderly lists over a province's year, and four times that: 50,000
// screenings and 20,000 fittings of 20 units from October 2553 to September
// 2554, then 200,000 and 80,000. Times, in frmPatientList with the whole
// year chosen, Check to each grid's first screen and the scroll to its last
// row, then each printout's rows and the press to its preview's first page
// shown, with the memory it adds, and the count of its remaining pages; the
// same for one unit in frmCupCheckingDenture; then the peak memory. Last,
// each figure's growth from the first size to four times it.
// Usage: PatientListBench [screenings] [fittings] [once]
#include "support/GrowthFigures.h"
#include "support/ProcessMeter.h"
#include "support/ElderlyGenerator.h"
#include "support/PupilGenerator.h"

#include "elderly/PatientLists.h"
#include "elderly/frmCupCheckingDenture.h"
#include "elderly/frmPatientList.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"
#include "shell/ReportFiles.h"
#include "shell/ReviewGrid.h"
#include "shell/frmReportS.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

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

void chooseYear(QWidget* w)
{
    child<QComboBox>(w, "cmbStartMonth")->setCurrentIndex(9); // ตุลาคม
    child<QComboBox>(w, "cmbStartYear")->setCurrentIndex(5);  // 2553
    child<QCheckBox>(w, "chkDuration")->setChecked(true);
    child<QComboBox>(w, "cmbFininshMonth")->setCurrentIndex(8); // กันยายน
    child<QComboBox>(w, "cmbFinishYear")->setCurrentIndex(6);   // 2554
}

void paint(ReviewGrid* grid)
{
    grid->viewport()->grab();
}

// The figures of one size, in the order measured, for the growth at the end.
// Check, then each grid's first screen and last row; then each printout.
void measure(QWidget* w, const char* title, const std::optional<QString>& unit)
{
    auto* tabs = child<QTabWidget>(w, "SSTabShow");
    auto* screening = child<ReviewGrid>(w, "MSFlexGridShow");
    auto* fitting = child<ReviewGrid>(w, "MSFlexGridShowInsert");
    QElapsedTimer clock;
    clock.start();
    child<QPushButton>(w, "cmdCheck")->click();
    const double checked = clock.nsecsElapsed() / 1e6;
    paint(screening);
    const double screeningFirst = clock.nsecsElapsed() / 1e6;
    const double screeningLast = timed([&] {
        screening->scrollToBottom();
        paint(screening);
    });
    const double fittingFirst = timed([&] {
        tabs->setCurrentIndex(1);
        paint(fitting);
    });
    const double fittingLast = timed([&] {
        fitting->scrollToBottom();
        paint(fitting);
    });
    std::printf("%s\n  Check (both lists read):          %8.1f ms\n", title, checked);
    const QByteArray window = unit ? "frmCupCheckingDenture" : "frmPatientList";
    GrowthFigures::note(window + " Check", checked);
    GrowthFigures::note(window + " screening first screen", screeningFirst);
    GrowthFigures::note(window + " fitting first screen", fittingFirst);
    std::printf("  screening %6d rows: Check to first screen %7.1f ms, scroll to last row %6.1f ms\n",
                screening->Rows() - 1, screeningFirst, screeningLast);
    std::printf("  fitting   %6d rows: tab to first screen   %7.1f ms, scroll to last row %6.1f ms "
                "(Check to first screen %.1f ms)\n",
                fitting->Rows() - 1, fittingFirst, fittingLast, checked + fittingFirst);

    const Period year = Period::between(10, 2010, 9, 2011);
    for (const auto& [list, report, button] :
         {std::tuple{PatientLists::List::Screening, "GeneralPrint", "cmdGeneralPrint"},
          std::tuple{PatientLists::List::Fitting, "GeneralInsertPrint", "cmdExamPrint"}}) {
        const auto definition = ReportFiles::open(QLatin1String(report));
        QStringList fields;
        for (const Rpt::Column& c : definition->definition().columns)
            fields << c.field;
        int pages = 0;
        int shownPages = 0;
        double firstPage = 0;
        double counting = 0;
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
        });
        const long base = resetPeakKb();
        sincePress.start();
        child<QPushButton>(w, button)->click();
        frmReportS::setShowHook({});
        const double pressMb = (peakKb() - base) / 1024.0;
        // The rows into their source alone, after the press so that what it freed does not
        // hide what the press adds.
        int rows = 0;
        const long readBase = resetPeakKb();
        const double read = timed([&] { rows = PatientLists::printSource(list, year, unit, fields)->count(); });
        std::printf("  printout %-18s press to first page shown %8.1f ms (%d pages counted then), the rest "
                    "counted in %7.1f ms (%d pages), +%.1f MB; %d rows read in %7.1f ms, +%.1f MB\n",
                    report, firstPage, shownPages, counting, pages, pressMb, rows, read,
                    (peakKb() - readBase) / 1024.0);
        const QByteArray name = QByteArray(unit ? "frmCupCheckingDenture " : "frmPatientList ") + report;
        GrowthFigures::note(name + " press to first page shown", firstPage);
        GrowthFigures::note(name + " all pages counted", counting);
        GrowthFigures::note(name + " rows read", read);
    }
}

void measureAt(int screenings, int fittings)
{
    ElderlySet set;
    set.screenings = screenings;
    set.fittings = fittings;

    QTemporaryDir dir;
    for (const char* db : {"SystemConfig", "SystemControl"})
        QFile::copy(QStringLiteral(SEALANT_SHIPPED_DIR "/") + QLatin1String(db), dir.filePath(QLatin1String(db)));
    ProgramState::setProgramFolder(dir.path());
    ProgramState::setConnectionStrings();
    ProvinceCode = QStringLiteral("9900");
    CupName = QStringLiteral("สำนักงานสาธารณสุขจังหวัดทดสอบ");
    QDir(dir.path()).mkpath(QStringLiteral("reports"));
    for (const char* report : {"GeneralPrint.json", "GeneralInsertPrint.json"})
        QFile::copy(QStringLiteral(SEALANT_SOURCE_DIR "/reports/") + QLatin1String(report),
                    dir.filePath(QStringLiteral("reports/") + QLatin1String(report)));
    PupilSet units;
    units.units = set.units;
    const double gen = timed([&] {
        addBenchUnits(Db::connection(SystemConfigConnection), units);
        generateElderly(Db::connection(SystemControlConnection), set);
    });
    Db::closeAll();
    std::printf("\n%d screenings and %d fittings over %d units (generated in %.0f ms)\n", set.screenings,
                set.fittings, set.units, gen);
    {
        frmPatientList window;
        window.resize(1000, 700);
        window.show();
        chooseYear(&window);
        measure(&window, "frmPatientList, October 2553 to September 2554", std::nullopt);
    }
    {
        frmCupCheckingDenture window;
        window.resize(1000, 700);
        window.show();
        child<QComboBox>(&window, "cmbCUP")->setCurrentIndex(0);
        chooseYear(&window);
        measure(&window, qPrintable(QStringLiteral("frmCupCheckingDenture, unit %1, the same year").arg(benchUnitCode(units, 0))),
                benchUnitCode(units, 0));
    }
    std::printf("peak memory %.1f MB\n", peakKb() / 1024.0);
    Db::closeAll();
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Msg::setResponder([](const Msg::Call& call) {
        std::printf("  message: %s\n", qPrintable(call.prompt));
        return int(Msg::OK);
    });
    const int screenings = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
    const int fittings = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20000;
    const bool once = argc > 3 && QByteArray(argv[3]) == "once";
    GrowthFigures::runAtOneAndFour([&](int factor) { measureAt(screenings * factor, fittings * factor); }, once, "rows");
    return 0;
}
