/*
 * Gives the elderly export windows their common behaviour: finding the controls by name, filling
 * the lists, running one kind of export and telling the user how it went. setUpControls() creates
 * the core that nearly all other methods work through, so it comes before Form_Load(), the lists
 * and the runs. The day chosen in the core feeds both the lists and the export options. A run goes
 * from exportOptions() through runKind() to a fresh exporter, and its failure comes back as a
 * value that the core shows.
 */
#include "exchange/ElderlyExportWindow.h"

#include "exchange/DFile.h"
#include "exchange/ElderlyExport.h"
#include "exchange/ExportList.h"
#include "exchange/NumberedListGrid.h"
#include "exchange/frmExportDate.h"
#include "platform/BuddhistDateEdit.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>

using exchange::ExportWindowCore;

// Keeps the names alone. The controls come from the derived window's layout, which does not exist
// yet at this point, so the core is left empty until setUpControls().
ElderlyExportWindow::ElderlyExportWindow(QWidget* parent, QString historyMode, QString counterColumn,
                                         QString counterDateColumn)
    : QWidget(parent)
    , m_historyMode(std::move(historyMode))
    , m_counterColumn(std::move(counterColumn))
    , m_counterDateColumn(std::move(counterDateColumn))
{
}

ElderlyExportWindow::~ElderlyExportWindow() = default;

// Call it after the derived window has created its controls. findChild returns null for a name
// that is not there, and the validator and the connections below use the pointers unchecked.
void ElderlyExportWindow::setUpControls()
{
    m_txtDue = findChild<QLineEdit*>(QStringLiteral("txtDue"));
    auto* cmdExportHistory = findChild<QPushButton*>(QStringLiteral("cmdExportHistory"));
    auto* cmdChecking = findChild<QPushButton*>(QStringLiteral("cmdChecking"));
    auto* cmdPatientHistoryExit = findChild<QPushButton*>(QStringLiteral("cmdPatientHistoryExit"));
    // The values are matched by position, so their order here must follow that of
    // ExportWindowCore::Controls.
    m_core = std::make_unique<ExportWindowCore>(ExportWindowCore::Controls{
        this, m_txtDue, findChild<BuddhistDateEdit*>(QStringLiteral("DTPickerPayDate")),
        findChild<QLabel*>(QStringLiteral("lblWarning")),
        {findChild<QPushButton*>(QStringLiteral("cmdExportGeneralHistory")), cmdExportHistory, cmdChecking,
         cmdPatientHistoryExit}});

    // Two characters typed; a longer proposed period number is still shown
    // and taken whole (a length limit would cut it).
    m_txtDue->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{0,2}$")), m_txtDue));
    connect(cmdPatientHistoryExit, &QPushButton::clicked, this, &ElderlyExportWindow::cmdPatientHistoryExit_Click);
    connect(cmdExportHistory, &QPushButton::clicked, this, &ElderlyExportWindow::cmdExportHistory_Click);
    connect(cmdChecking, &QPushButton::clicked, this, &ElderlyExportWindow::cmdChecking_Click);
}

void ElderlyExportWindow::Form_Load()
{
    // fillLists() is pure virtual here, so Form_Load() may run from the derived class's
    // constructor or later, but not from this class's constructor.
    m_core->open([this] { fillLists(); });
}

void ElderlyExportWindow::cmdExportHistory_Click()
{
    // When the picker reports no choice, the list on screen stays as it was.
    if (m_core->pickPastExport<frmExportDate>(m_historyMode))
        fillHistoryList();
}

namespace {

// Builds a new exporter for each call. It holds connection handles and folder paths, so nothing
// carries over from the folder check to a run, and the QSqlDatabase copies still refer to the same
// open connections.
exchange::ElderlyExport exporter()
{
    return exchange::ElderlyExport(Db::connection(SystemConfigConnection), Db::connection(SystemControlConnection),
                                   exchange::ElderlyExport::exportFolder(), exchange::ElderlyExport::historyFolder());
}

QSqlDatabase control()
{
    return Db::connection(SystemControlConnection);
}

} // namespace

// checkCanStart() throws when it refuses. runExport turns that into a returned failure, so the
// caller gets a plain false after the message was shown.
bool ElderlyExportWindow::foldersReady()
{
    const auto failure = exchange::runExport([] { exporter().checkCanStart(); });
    if (failure)
        m_core->sayFailure(*failure);
    return !failure;
}

// rowsFound and runHooks stay unset; a window that needs rowsFound adds it to the returned options
// before the run. An empty chosenDate means the rows still waiting.
exchange::ElderlyExportOptions ElderlyExportWindow::exportOptions()
{
    exchange::ElderlyExportOptions o;
    o.period = m_core->period();
    o.exportDate = m_core->exportDate();
    o.chosenDate = m_core->chosenDate();
    o.progress = [] { ExportWindowCore::repaintDuringRun(); };
    return o;
}

bool ElderlyExportWindow::runKind(const KindRun& run, const exchange::ElderlyExportOptions& options)
{
    exchange::ElderlyExportResult result;
    // Cleared before the run so that a failed one leaves zero and not the count of the run before.
    // m_exportCountText, in contrast, changes only when a file was written.
    m_exportCount = 0;
    const auto failure = exchange::runExport([&] {
        exchange::ElderlyExport e = exporter();
        result = run(e, options);
    });
    if (failure) {
        m_core->sayFailure(*failure);
        return false;
    }
    m_exportCount = double(result.count);
    // What the run could not send yet, and what the user can do about it.
    if (!result.notice.isEmpty())
        Msg::box(result.notice, Msg::OKOnly | Msg::Exclamation, QStringLiteral("คำเตือน"));
    // An empty file name means nothing was selected. That still counts as a completed run, so the
    // method returns true without a closing message.
    if (!result.fileName.isEmpty()) {
        m_exportCountText = result.countText;
        ExportWindowCore::remember(
            Msg::box(result.message, Msg::OKOnly | Msg::Information, QStringLiteral("ส่งออกข้อมูล")));
    }
    return true;
}

bool ElderlyExportWindow::runKindAlone(const KindRun& run, const exchange::ElderlyExportOptions& options)
{
    // runKind() reports an export failure by its result, so the commands are enabled again after a
    // refusal as well as after a success. For several kinds in a row, setRunning() can be held
    // around the runKind() calls instead.
    setRunning(true);
    const bool done = runKind(run, options);
    setRunning(false);
    return done;
}

bool ElderlyExportWindow::showList(QTableWidget* grid, const QStringList& headers, const QList<int>& twips,
                                   const std::function<Rows()>& read, const QString& emptyMessage,
                                   bool proposePeriod)
{
    // Laid out before the read, so an empty result does not leave the rows of an earlier list
    // standing under the message.
    exchange::layOutNumberedGrid(grid, headers, twips);
    Rows rows;
    // The callback hands back the number of rows, from which readList tells whether there is
    // anything to show, while the rows themselves go into the local variable for the grid.
    if (!m_core->readList(
            [&] {
                rows = read();
                return rows.size();
            },
            emptyMessage))
        return false;
    // Asked for after rows were found, because NextDueNumber() books a number in the counter and
    // an empty list should not take one.
    if (proposePeriod)
        m_core->proposePeriod([this] { NextDueNumber(); });
    CenterForm(this);
    exchange::fillNumberedGrid(grid, rows);
    return true;
}

// Headers and widths are paired by position, and the cells from elderExamList must come in the
// same order. The chosen day is read when the query runs.
void ElderlyExportWindow::showExamList(QTableWidget* grid, exchange::ElderlySide side)
{
    showList(grid, {QStringLiteral("PID"), QStringLiteral("วันที่ตรวจ"), QStringLiteral("ชื่อผู้สูงอายุ")},
             {1800, 1600, 2000}, [this, side] { return exchange::elderExamList(control(), side, chosenExportDate()); },
             QStringLiteral("ไม่พบข้อมูลการตรวจฟัน(เชิงรุก)ที่จะต้องทำการส่งออก     "), true);
}

void ElderlyExportWindow::showFittingList(QTableWidget* grid, exchange::ElderlySide side)
{
    showList(grid,
             {QStringLiteral("PID"), QStringLiteral("วันที่ใส่ฟัน"), QStringLiteral("ชื่อผู้ป่วย"),
              QStringLiteral("ชนิดฟันเทียม")},
             {1500, 1600, 2000, 1600},
             [this, side] { return exchange::elderFittingList(control(), side, chosenExportDate()); },
             QStringLiteral("ไม่พบข้อมูลการใส่ฟันที่จะต้องทำการส่งออก     "), true);
}

// Passes false for the period number, so looking at the check list books nothing and leaves txtDue
// alone.
void ElderlyExportWindow::showExamCheckList(QTableWidget* grid, exchange::ElderlySide side)
{
    // What the next press sends (the day chosen included).
    showList(grid, {QStringLiteral("PID"), QStringLiteral("วันที่ตรวจ"), QStringLiteral("ชื่อผู้สูงอายุ")},
             {1500, 1400, 2000}, [this, side] { return exchange::elderExamCheck(control(), side, chosenExportDate()); },
             QStringLiteral("ไม่พบข้อมูลที่ท่านต้องการ     "), false);
}

void ElderlyExportWindow::NextDueNumber()
{
    try {
        // bookNext finishes before setText is called, so a throw leaves the box unchanged. setText
        // does not consult the validator, which is why a number longer than two characters can
        // appear.
        m_txtDue->setText(exchange::PeriodCounter::bookNext(Db::connection(SystemConfigConnection), Clock::today(),
                                                            m_counterColumn, m_counterDateColumn));
    } catch (const exchange::ExportError& e) {
        m_core->showError(e.message());
    } catch (const Db::Error& e) {
        m_core->showError(e.message());
    }
}

// Changes the kept text in place, so exportCountText() returns the blanked form from then on. A
// second call changes nothing, as the text no longer starts with a zero.
void ElderlyExportWindow::BlankLeadingZeros()
{
    m_exportCountText = exchange::blankLeadingZeros(m_exportCountText);
}
