/*
 * Compares each unit's sealing results with its target and shows the totals below. The window
 * loads its figures while it is being constructed and again after the target window frmGoal
 * closes, since targets may have changed there. ShowTargetSummary does the whole rebuild: it lays
 * out the grid, runs both queries, fills and colours the rows, then writes the total boxes.
 */
#include "review/frmTarget.h"
#include "ui_frmTarget.h"

#include "platform/Database.h"
#include "review/CheckWindowSupport.h"
#include "review/TargetSummary.h"
#include "shell/ProgramState.h"
#include "shell/ReviewGrid.h"
#include "shell/SharedRoutines.h"
#include "shell/WindowRegistry.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QPalette>

using namespace review;

namespace {

const QColor kGridGreen(0, 255, 0);
const QColor kFixedOrange(255, 128, 0);
const QColor kLightGreen(128, 255, 128);

} // namespace

// These texts only explain the figures, which come from targetCells() and targetTotals(). By the
// stated formulas, 480 teeth against a target of 600 are 480 x 100 / 600 = 80 percent, and 480
// teeth in 200 children are 2.40 teeth per child.
QStringList frmTarget::notes()
{
    const QString indent(18, QLatin1Char(' '));
    return {QStringLiteral("หมายเหตุ:  ผลงานคำนวณจาก (จำนวนซี่ที่ทำการเคลือบหลุมร่องฟัน x 100)/เป้าหมาย"),
            indent + QStringLiteral("การกระจาย คำนวณจาก จำนวนซี่ที่ทำการเคลือบหลุมร่องฟัน/จำนวนนักเรียนที่ได้รับการเคลือบหลุมร่องฟัน"),
            indent + QStringLiteral("ซึ่งการกระจายที่ตรงตามเป้าหมายที่สุดคือ 2.40 ซี่ต่อคน")};
}

QString frmTarget::noteBoxText()
{
    return QStringLiteral("หมายเหตุ:\n"
                          "  โปรแกรมจะสรุปผลงานการเคลือบหลุมร่องฟัน\n"
                          "  ก็ต่อเมื่อมีการบันทึกเป้าหมายราย CUP ให้\n"
                          "  เรียบร้อยก่อน โดยเข้าไปที่เมนู สสจ->\n"
                          "  บันทึกผลงานราย CUP\n");
}

frmTarget::frmTarget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmTarget>())
{
    ui->setupUi(this);
    // The constructor takes entries 0 to 2, so notes() must keep returning at least three lines.
    const QStringList texts = notes();
    ui->Label1_0->setText(texts.at(0));
    ui->Label1_1->setText(texts.at(1));
    ui->Label1_2->setText(texts.at(2));
    ui->Text1->setPlainText(noteBoxText());
    // The grid's own colours: green cells, orange fixed cells.
    ReviewGrid* grid = ui->MSFlexGridSummary;
    QPalette palette = grid->palette();
    // Base is the palette role for the background of item views. The palette is changed as a copy
    // and set back, so the grid's other colours stay as they were.
    palette.setColor(QPalette::Base, kGridGreen);
    grid->setPalette(palette);
    // The same orange as kFixedOrange, written out for the style sheet; change both together.
    grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(255, 128, 0); }"));
    setTabOrder(ui->cmdGoal, grid);
    setTabOrder(grid, ui->cmdExit);
    ui->cmdGoal->setFocus();
    connect(ui->cmdGoal, &QPushButton::clicked, this, &frmTarget::cmdGoal_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmTarget::cmdExit_Click);
    // Comes last because it already queries the database and fills the widgets prepared above. A
    // database error can therefore be reported before the window is shown.
    Form_Load();
}

frmTarget::~frmTarget() = default;

QSize frmTarget::sizeHint() const
{
    return {1000, 560};
}

void frmTarget::Form_Load()
{
    CenterForm(this);
    ShowTargetSummary();
}

void frmTarget::layOutGrid()
{
    ui->MSFlexGridSummary->setColumns({
        {QStringLiteral("รหัส"), 900, {}},
        {QStringLiteral("CUP"), 2000, {}},
        {QStringLiteral("ราย"), 700, {}},
        {QStringLiteral("ซี่"), 700, {}},
        {QStringLiteral("เป้าหมาย"), 800, {}},
        {QStringLiteral("ผลงาน(%)"), 900, {}},
        {QStringLiteral("การกระจาย(ซี่/คน)"), 1400, {}},
    });
    // Room for every column without scrolling.
    ReviewGrid* grid = ui->MSFlexGridSummary;
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grid->Cols(); ++c)
        width += grid->columnWidth(c);
    grid->setMinimumWidth(width);
}

void frmTarget::ShowTargetSummary()
{
    ReviewGrid* grid = ui->MSFlexGridSummary;
    layOutGrid();
    QList<TargetRow> rows;
    // Kept optional so that a missing overall target is passed to targetTotals() as missing, not
    // as 0.
    std::optional<qint64> allTarget;
    try {
        // Both queries finish before anything is displayed, so a failure in the second does not
        // leave rows without matching totals.
        rows = targetRows(ProjectYear);
        allTarget = allTargets();
    } catch (const Db::Error& e) {
        // Nothing half-shown: the totals are emptied with the grid.
        for (QLineEdit* box : {ui->txtTotalGoal, ui->txtResult, ui->txtPercent, ui->txtTargetAll, ui->txtPercentAll})
            box->clear();
        reportDatabaseError(e.message());
        return;
    }
    // There is no return here: the empty list goes on to the grid and the totals, so figures from
    // an earlier load are replaced.
    if (rows.isEmpty())
        reportNothingFound(QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในฐานข้อมูล     "));
    QList<QVariantList> cells;
    cells.reserve(rows.size());
    for (const TargetRow& row : rows) {
        // Code and name fill the first two columns; targetCells() has to supply the rest in the
        // order set by layOutGrid().
        QVariantList values{row.code, row.name};
        for (const QString& cell : targetCells(row))
            values << cell;
        cells << values;
    }
    grid->showRows(std::move(cells));
    // Taken from this window's palette, because the grid's own Base was set to green.
    const QColor window = palette().color(QPalette::Window);
    // Colouring follows showRows() because it works on the rows created there. Row 0 is left out,
    // and column 0 gets the orange of the header.
    for (int r = 1; r < grid->Rows(); ++r) {
        grid->setCellColours(r, 0, QColor(), kFixedOrange);
        for (int c = 1; c <= 6; ++c)
            grid->setCellColours(r, c, QColor(), window);
        grid->setCellColours(r, 7, QColor(), kLightGreen);
        grid->setCellColours(r, 8, QColor(), kGridGreen);
    }
    const TargetTotals totals = targetTotals(rows, allTarget);
    ui->txtTotalGoal->setText(totals.totalGoal);
    ui->txtResult->setText(totals.result);
    ui->txtPercent->setText(totals.percent);
    ui->txtTargetAll->setText(totals.targetAll);
    ui->txtPercentAll->setText(totals.percentAll);
}

void frmTarget::cmdGoal_Click()
{
    WindowRegistry& registry = WindowRegistry::instance();
    // The menu's target window is already open: bring it up and rebuild
    // when it closes, as after the modal one.
    if (QWidget* open = registry.find(QStringLiteral("frmGoal"))) {
        // Without UniqueConnection, each further click while the target window is open would add a
        // connection, and closing it would rebuild the summary several times.
        connect(open, &QObject::destroyed, this, &frmTarget::goalClosed, Qt::UniqueConnection);
        registry.open(QStringLiteral("frmGoal"));
        return;
    }
    // The modal call returns once the target window has closed, so the rebuild below reads the
    // targets as saved.
    registry.open(QStringLiteral("frmGoal"), WindowRegistry::Show::Modal);
    // A window that was hidden in the meantime is not rebuilt.
    if (!isHidden())
        ShowTargetSummary();
}

// Reached through the destroyed signal. Qt drops the connection if this window is destroyed first,
// so the slot is not called on a dead object.
void frmTarget::goalClosed()
{
    ShowTargetSummary();
}

void frmTarget::cmdExit_Click()
{
    unloadWindow(this);
}
