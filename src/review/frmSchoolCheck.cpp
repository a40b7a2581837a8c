/*
 * Shows one unit's school-by-school summary for the programme year. The constructor lays out the
 * grid and fills the unit list, keeping the codes in m_cupCodes at the same positions. A search
 * checks the selection, queries the summary by unit code and ProjectYear, and turns the result
 * into grid rows.
 */
#include "review/frmSchoolCheck.h"
#include "ui_frmSchoolCheck.h"

#include "platform/Database.h"
#include "review/CheckWindowSupport.h"
#include "review/SchoolSummary.h"
#include "shell/EnterMovesFocus.h"
#include "shell/SharedRoutines.h"
#include "shell/UnitPicker.h"

#include <QMdiSubWindow>
#include <QScrollBar>

using namespace review;

frmSchoolCheck::frmSchoolCheck(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmSchoolCheck>())
{
    ui->setupUi(this);
    enterMovesFocus(ui->cmbCUP);
    setTabOrder(ui->cmbCUP, ui->cmdSearch);
    setTabOrder(ui->cmdSearch, ui->cmdExit);
    setTabOrder(ui->cmdExit, ui->MSFlexGridRandom);
    connect(ui->cmdSearch, &QPushButton::clicked, this, &frmSchoolCheck::cmdSearch_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmSchoolCheck::cmdExit_Click);
    Form_Load();
}

frmSchoolCheck::~frmSchoolCheck() = default;

QSize frmSchoolCheck::sizeHint() const
{
    return {760, 560};
}

QString frmSchoolCheck::yearNote(const QString& projectYear)
{
    return QStringLiteral("หมายเหตุ: ระบบจะแสดงเฉพาะข้อมูลในปีงบประมาณ ") + projectYear + QStringLiteral(" เท่านั้น");
}

void frmSchoolCheck::Form_Load()
{
    ui->lblProjectYear->setText(yearNote(ProjectYear));
    layOutGrid();
    FillCupCombo();
}

void frmSchoolCheck::FillCupCombo()
{
    m_cupCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    ui->cmbCUP->setCurrentIndex(-1);
    // The box accepts typed text, so the edit field is emptied along with the selection.
    ui->cmbCUP->setEditText(QString());
}

void frmSchoolCheck::layOutGrid()
{
    // The order must match the cells that schoolCells() returns, as they are placed by position.
    ui->MSFlexGridRandom->setColumns({
        {QStringLiteral("โรงเรียน"), 2000, {}},
        {QStringLiteral("ตรวจ ป.1"), 1400, {}},
        {QStringLiteral("ตรวจ ป.3"), 1400, {}},
        {QStringLiteral("ตรวจ ป.6"), 1400, {}},
        {QStringLiteral("Viviroz คน"), 1400, {}},
        {QStringLiteral("Viviroz ซี่"), 1400, {}},
    });
    // Room for every column without scrolling.
    ReviewGrid* grid = ui->MSFlexGridRandom;
    // Both frame edges, the scroll bar and the columns are added up. With a frame of 1, a bar of
    // 16 and columns totalling 600, the minimum is 2 + 16 + 600 = 618.
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grid->Cols(); ++c)
        width += grid->columnWidth(c);
    grid->setMinimumWidth(width);
}

void frmSchoolCheck::cmdSearch_Click()
{
    const int unit = UnitPicker::listIndex(ui->cmbCUP);
    // An index of -1 means no listed unit; the upper bound keeps the later at() within the codes.
    if (unit < 0 || unit >= m_cupCodes.size()) {
        refuse(QStringLiteral("กรุณาเลือกโรงเรียนที่ต้องการสืบค้นข้อมูล            "));
        return;
    }
    ShowSchoolSummary();
}

void frmSchoolCheck::ShowSchoolSummary()
{
    // Done before the query, so it also happens when an error or an empty result returns ahead of
    // showRows().
    layOutGrid();
    const int unit = UnitPicker::listIndex(ui->cmbCUP);
    // Checked again because this method indexes m_cupCodes itself and does not rely on its caller.
    if (unit < 0 || unit >= m_cupCodes.size())
        return;
    QList<SchoolRow> schools;
    try {
        schools = schoolSummary(m_cupCodes.at(unit).CupCode, ProjectYear);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
        return;
    }
    // An empty result is not an error and gets its own message; the grid receives no rows.
    if (schools.isEmpty()) {
        reportNothingFound(QStringLiteral("ไม่พบข้อมูลการส่งออก     "));
        return;
    }
    QList<QVariantList> rows;
    rows.reserve(schools.size());
    for (const SchoolRow& school : schools) {
        QVariantList row;
        for (const QString& cell : schoolCells(school))
            row << cell;
        rows << row;
    }
    ui->MSFlexGridRandom->showRows(std::move(rows));
}

void frmSchoolCheck::cmdExit_Click()
{
    unloadWindow(this);
}
