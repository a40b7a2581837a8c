#include "review/frmSchoolCheck.h"
#include "ui_frmSchoolCheck.h"

#include "platform/Database.h"
#include "review/CheckWindowSupport.h"
#include "review/SchoolSummary.h"
#include "shell/EnterMovesFocus.h"
#include "shell/PeriodChoice.h"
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
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{
        ui->cmbStartMonth, ui->cmbStartYear, ui->chkDuration, ui->fraToTime, ui->cmbFininshMonth, ui->cmbFinishYear});
    for (QComboBox* box : {ui->cmbFininshMonth, ui->cmbFinishYear})
        preparePeriodCombo(box);
    for (QWidget* field : {static_cast<QWidget*>(ui->cmbCUP), static_cast<QWidget*>(ui->cmbStartMonth),
                           static_cast<QWidget*>(ui->cmbStartYear)})
        enterMovesFocus(field);
    // This window works on one month: the range box never shows.
    ui->chkDuration->setHidden(true);
    ui->fraToTime->setHidden(true);
    setTabOrder(ui->cmbCUP, ui->cmbStartMonth);
    setTabOrder(ui->cmbStartMonth, ui->cmbStartYear);
    setTabOrder(ui->cmbStartYear, ui->cmdSearch);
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

void frmSchoolCheck::Form_Load()
{
    layOutGrid();
    FillCupCombo();
}

void frmSchoolCheck::FillCupCombo()
{
    m_cupCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    ui->cmbCUP->setCurrentIndex(-1);
    ui->cmbCUP->setEditText(QString());
}

void frmSchoolCheck::layOutGrid()
{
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
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grid->Cols(); ++c)
        width += grid->columnWidth(c);
    grid->setMinimumWidth(width);
}

void frmSchoolCheck::cmdSearch_Click()
{
    const int unit = UnitPicker::listIndex(ui->cmbCUP);
    if (unit < 0 || unit >= m_cupCodes.size()) {
        refuse(QStringLiteral("กรุณาเลือกโรงเรียนที่ต้องการสืบค้นข้อมูล            "));
        return;
    }
    if (m_period->startMonth() == 0) {
        refuse(QStringLiteral("กรุณาเลือกเดือนเริ่มต้นก่อนสืบค้นข้อมูล            "));
        return;
    }
    if (m_period->startYear() == 0) {
        refuse(QStringLiteral("กรุณาเลือกปีเริ่มต้นก่อนสืบค้นข้อมูล            "));
        return;
    }
    ShowSchoolSummary();
}

void frmSchoolCheck::ShowSchoolSummary()
{
    layOutGrid();
    const int unit = UnitPicker::listIndex(ui->cmbCUP);
    if (unit < 0 || unit >= m_cupCodes.size())
        return;
    // The counts cover the whole programme year; the month chosen does not
    // narrow them.
    QList<SchoolRow> schools;
    try {
        schools = schoolSummary(m_cupCodes.at(unit).CupCode, ProjectYear);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
        return;
    }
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
