/*
 * Shows and prints two counts for a month or a range of months: work per examiner on the left, per
 * dentist on the right. A check tests the choice, then fills the left grid and after it the right
 * one. The order matters, because the examiner step stores the period's dates and the dentist step
 * reads them back for a range. The prints make the same test but take the period from the boxes at
 * the press, so they need no check beforehand.
 */
#include "review/frmOperate.h"
#include "ui_frmOperate.h"

#include "platform/Database.h"
#include "review/CheckWindowSupport.h"
#include "review/WorkResults.h"
#include "shell/EnterMovesFocus.h"
#include "shell/PeriodChoice.h"
#include "shell/ProgramState.h"
#include "shell/ReviewGrid.h"
#include "shell/SharedRoutines.h"

#include <QHeaderView>

using namespace review;

namespace {

const QColor kOrange(255, 128, 0);
const QColor kLightGreen(128, 255, 128);
const QString kNoWork = QStringLiteral("ไม่พบผลการปฏิบัติงานในช่วงเวลาที่ท่านต้องการ     ");

// Builds the header's style from the colour's parts; kOrange gives rgb(255, 128, 0). The same
// colour later goes to the first column through showCounts, so that header and names match.
QString fixedCellStyle(const QColor& colour)
{
    return QStringLiteral("QHeaderView::section { background-color: rgb(%1, %2, %3); }")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

// Turns the counts into rows of name and number, in the order of the query's result. The number is
// passed as text.
QList<QVariantList> gridRows(const QList<WorkCount>& counts)
{
    QList<QVariantList> rows;
    rows.reserve(counts.size());
    for (const WorkCount& c : counts)
        rows.append({c.name, QString::number(c.total)});
    return rows;
}

} // namespace

QString frmOperate::helpText()
{
    return QStringLiteral("ใช้สำหรับตรวจสอบผลการปฎิบัติงานของเจ้าหน้าที่\n"
                          "โดยแสดงผลใน 2 ตาราง\n"
                          "\n"
                          "ตารางซ้ายมือ(สีส้ม) จะแสดงจำนวนนักเรียนที่ทำการตรวจฟัน\n"
                          "ตารางขวามือ(สีเขียว)แสดงจำนวนซี่ฟันที่ทำการเคลือบหลุมร่องฟัน\n"
                          "\n"
                          "โดยเลือกเดือนที่ต้องการ หรือเลือกช่วงเวลาที่ต้องการตรวจสอบข้อมูล\n"
                          "ระบบจะนำชื่อผู้ปฎิบัติงานที่มีการบันทึกในฐานข้อมูลมาแสดง\n"
                          "หมายเหตุ: กรณีที่มีการเขียนชื่อไม่เหมือนกัน เช่น สมศรี และ สมศี\n"
                          "              ระบบจะถือว่าเป็นคนละคนกัน\n");
}

frmOperate::frmOperate(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmOperate>())
{
    ui->setupUi(this);
    ui->txtHelp->setPlainText(helpText());
    // The help starts hidden and follows chkHelp from its first toggle on.
    ui->txtHelp->setHidden(true);
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{
        ui->cmbStartMonth, ui->cmbStartYear, ui->chkDuration, ui->fraToTime, ui->cmbFinishMonth, ui->cmbFinishYear});
    for (QComboBox* box : {ui->cmbStartMonth, ui->cmbStartYear})
        enterMovesFocus(box);
    // The finish boxes accept typed text, unlike the start boxes, so they are prepared
    // differently.
    for (QComboBox* box : {ui->cmbFinishMonth, ui->cmbFinishYear})
        preparePeriodCombo(box);
    // The fixed cells: orange on the left, light green on the right.
    ui->MSFlexGridShowAll->horizontalHeader()->setStyleSheet(fixedCellStyle(kOrange));
    ui->MSFlexGridViviroz->horizontalHeader()->setStyleSheet(fixedCellStyle(kLightGreen));
    layOutGrid(ui->MSFlexGridShowAll, QStringLiteral("จำนวนราย"));
    layOutGrid(ui->MSFlexGridViviroz, QStringLiteral("จำนวนซี่"));
    setTabChain({ui->cmbStartMonth, ui->cmbStartYear, ui->chkDuration, ui->cmbFinishMonth, ui->cmbFinishYear,
                 ui->cmdCheck, ui->cmdPrintD1, ui->cmdPrintD3, ui->cmdExit, ui->chkHelp, ui->MSFlexGridShowAll,
                 ui->MSFlexGridViviroz});
    ui->cmbStartMonth->setFocus();
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmOperate::cmdCheck_Click);
    connect(ui->cmdPrintD1, &QPushButton::clicked, this, &frmOperate::cmdPrintD1_Click);
    connect(ui->cmdPrintD3, &QPushButton::clicked, this, &frmOperate::cmdPrintD3_Click);
    connect(ui->chkHelp, &QCheckBox::toggled, this, &frmOperate::chkHelp_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmOperate::cmdExit_Click);
}

frmOperate::~frmOperate() = default;

QSize frmOperate::sizeHint() const
{
    return {860, 560};
}

// Passes the click on to PeriodChoice, which was given the check box and the frame of the finish
// boxes in the constructor.
void frmOperate::chkDuration_Click()
{
    m_period->chkDuration_Click();
}

void frmOperate::chkHelp_Click()
{
    ui->txtHelp->setHidden(!ui->chkHelp->isChecked());
}

// Refuses with the message of the missing part and returns false; the four texts must stay in the
// order start month, start year, finish month, finish year.
bool frmOperate::choicePasses()
{
    // The start boxes are lists; a typed finish month that is no item, or a
    // finish year that is no number, is no choice.
    const QString missing = m_period->missingChoice(
        {QStringLiteral("กรุณาเลือกเดือนเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "),
         QStringLiteral("กรุณาเลือกปีเริ่มต้นที่ต้องการตรวจสอบข้อมูล        "),
         QStringLiteral("กรุณาเลือกเดือนสิ้นสุดที่ต้องการตรวจสอบข้อมูล        "),
         QStringLiteral("กรุณาเลือกปีสิ้นสุดที่ต้องการตรวจสอบข้อมูล        ")});
    if (!missing.isEmpty()) {
        refuse(missing);
        return false;
    }
    return true;
}

// Outside range mode m_periodEnd is not touched: it may be null or still hold the last day of an
// earlier range, so it has meaning only together with a range.
void frmOperate::storePeriod()
{
    const Period chosen = m_period->period();
    m_periodStart = chosen.first;
    if (chosen.range)
        m_periodEnd = chosen.last;
}

void frmOperate::cmdCheck_Click()
{
    if (!choicePasses())
        return;
    // A failure or an empty result here does not stop the dentist summary, so one check can bring
    // up two messages.
    ShowExaminerSummary();
    ShowDentistSummary();
}

void frmOperate::layOutGrid(ReviewGrid* grid, const QString& countHeader)
{
    grid->setColumns({{QStringLiteral("ชื่อผู้ตรวจ"), 2000, {}}, {countHeader, 1000, {}}});
}

void frmOperate::showCounts(ReviewGrid* grid, const QList<QVariantList>& rows, const QColor& fixed)
{
    grid->showRows(rows);
    // Starts at row 1 to leave out the header in row 0, and colours just the name column. The
    // invalid QColor() carries no colour of its own.
    for (int r = 1; r < grid->Rows(); ++r)
        grid->setCellColours(r, 0, QColor(), fixed);
}

void frmOperate::ShowExaminerSummary()
{
    layOutGrid(ui->MSFlexGridShowAll, QStringLiteral("จำนวนราย"));
    // Stored before the query, so that ShowDentistSummary finds the dates even when this method
    // returns early.
    storePeriod();
    QList<WorkCount> counts;
    try {
        counts = examinerCounts(m_period->period());
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
        return;
    }
    // No counts is not an error: the user is told so and the grid gets no rows from this check.
    if (counts.isEmpty()) {
        reportNothingFound(kNoWork);
        return;
    }
    showCounts(ui->MSFlexGridShowAll, gridRows(counts), kOrange);
}

void frmOperate::ShowDentistSummary()
{
    layOutGrid(ui->MSFlexGridViviroz, QStringLiteral("จำนวนซี่"));
    // A range is the one the examiner summary stored; a month is read from
    // the boxes again.
    Period period = m_period->period();
    // The stored dates replace the ones just read, so both grids cover the same range. A single
    // month must not use them, because m_periodEnd may be left over from an earlier range.
    if (period.range) {
        period.first = m_periodStart;
        period.last = m_periodEnd;
    }
    QList<WorkCount> counts;
    try {
        counts = dentistCounts(period);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
        return;
    }
    if (counts.isEmpty()) {
        reportNothingFound(kNoWork);
        return;
    }
    showCounts(ui->MSFlexGridViviroz, gridRows(counts), kLightGreen);
}

// Gives four values in a fixed order in both modes. Without a range the last two are empty
// strings, so the positions do not shift; with one they carry their lead-in words before the
// finish month and year.
QVariantList frmOperate::printParameters() const
{
    const bool range = m_period->isRange();
    return {ui->cmbStartMonth->currentText(), ui->cmbStartYear->currentText(),
            range ? QStringLiteral("ถึงเดือน ") + ui->cmbFinishMonth->currentText().trimmed() : QString(),
            range ? QStringLiteral("ปี ") + ui->cmbFinishYear->currentText().trimmed() : QString()};
}

void frmOperate::cmdPrintD1_Click()
{
    // The boxes may have changed since the last check, so the choice is tested again before it is
    // printed.
    if (!choicePasses())
        return;
    storePeriod();
    previewPrint(examinerPrint(m_period->period(), ProjectYear), QStringLiteral("รายงานสรุปผลการปฎิบัติงาน"), this,
                 printParameters());
}

// Takes the same steps as cmdPrintD1_Click with the dentists' print; title and parameters are the
// same.
void frmOperate::cmdPrintD3_Click()
{
    if (!choicePasses())
        return;
    storePeriod();
    previewPrint(dentistPrint(m_period->period(), ProjectYear), QStringLiteral("รายงานสรุปผลการปฎิบัติงาน"), this,
                 printParameters());
}

void frmOperate::cmdExit_Click()
{
    unloadWindow(this);
}
