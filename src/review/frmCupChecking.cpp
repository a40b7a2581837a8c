/*
 * Lets an office look into the records of a chosen unit: three grids for a period, three totals
 * for the year, and a separate summary of all units. cmdCheck_Click stores the unit's code in
 * CheckCupCode, which the grid fills and the prints then use, while the period is read from
 * m_period each time it is needed. The fills report their own errors and return nothing, so one
 * failing does not hold up the others. The summary depends on ProvinceCode and ProjectYear alone
 * and needs neither unit nor period.
 */
#include "review/frmCupChecking.h"
#include "ui_frmCupChecking.h"

#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "review/CheckPrints.h"
#include "review/CheckQueries.h"
#include "review/CheckWindowSupport.h"
#include "shell/EnterMovesFocus.h"
#include "shell/PeriodChoice.h"
#include "shell/SharedRoutines.h"
#include "shell/UnitPicker.h"
#include "shell/WindowRegistry.h"

#include <QMdiSubWindow>

using namespace review;

namespace {

const QString kNoGeneral = QStringLiteral("ไม่พบข้อมูลประวัติทั่วไปในช่วงเวลาที่ท่านต้องการ     ");
const QString kNoExam = QStringLiteral("ไม่พบข้อมูลการตรวจฟันในช่วงเวลาที่ท่านต้องการ     ");
const QString kNoSealant = QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในช่วงเวลาที่ท่านต้องการ     ");

} // namespace

frmCupChecking::frmCupChecking(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmCupChecking>())
{
    ui->setupUi(this);
    // Needs the controls made by setupUi, and must exist before a check or print asks for the
    // period.
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{
        ui->cmbStartMonth, ui->cmbStartYear, ui->chkDuration, ui->fraToTime, ui->cmbFininshMonth, ui->cmbFinishYear});
    for (QComboBox* box : {ui->cmbStartMonth, ui->cmbStartYear, ui->cmbFininshMonth, ui->cmbFinishYear})
        preparePeriodCombo(box);
    enterMovesFocus(ui->cmbCUP);
    // From the unit through the period to the buttons.
    setTabChain({ui->cmbCUP, ui->cmbStartMonth, ui->cmbStartYear, ui->chkDuration, ui->cmbFininshMonth,
                 ui->cmbFinishYear, ui->cmdCheck, ui->cmdCheckAll, ui->cmdExit});
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmCupChecking::cmdCheck_Click);
    connect(ui->cmdCheckAll, &QPushButton::clicked, this, &frmCupChecking::cmdCheckAll_Click);
    connect(ui->cmdGeneralPrint, &QPushButton::clicked, this, &frmCupChecking::cmdGeneralPrint_Click);
    connect(ui->cmdExamPrint, &QPushButton::clicked, this, &frmCupChecking::cmdExamPrint_Click);
    connect(ui->cmdVivirozPrint, &QPushButton::clicked, this, &frmCupChecking::cmdVivirozPrint_Click);
    connect(ui->cmdTarget, &QPushButton::clicked, this, &frmCupChecking::cmdTarget_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmCupChecking::cmdExit_Click);
    Form_Load();
}

frmCupChecking::~frmCupChecking() = default;

// Room for the grids: the main window places its children at this size.
QSize frmCupChecking::sizeHint() const
{
    return {1000, 620};
}

void frmCupChecking::Form_Load()
{
    ui->SSTabShow->setCurrentIndex(0);
    // The prints need the code that a check puts into CheckCupCode, so their buttons stay hidden
    // until one has run.
    for (QWidget* print : {ui->cmdGeneralPrint, ui->cmdExamPrint, ui->cmdVivirozPrint})
        print->setHidden(true);
    layOutGrids();
    FillCupCombo();
}

void frmCupChecking::FillCupCombo()
{
    // The entries have to match the combo's rows one for one, because the combo's index is used to
    // pick the code from m_cupCodes.
    m_cupCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    ui->cmbCUP->setCurrentIndex(-1);
}

void frmCupChecking::layOutGrids()
{
    // These calls are repeated with the same arguments in the Show methods. Change both together,
    // or a grid will look different after the first check.
    ui->MSFlexGridShow->setColumns(generalHistoryColumns(false, officeIdMask()));
    ui->MSFlexGridExam->setColumns(toothExaminationColumns(officeIdMask()));
    ui->MSFlexGridViviroz->setColumns(sealantColumns(1800, officeIdMask()));
}

void frmCupChecking::chkDuration_Click()
{
    m_period->chkDuration_Click();
}

void frmCupChecking::cmdCheck_Click()
{
    // The rows go before the choices are tested, so a refused check leaves empty grids instead of
    // records that do not fit the choices. The totals and the summary grid are not touched.
    ui->MSFlexGridExam->clearRows();
    ui->MSFlexGridViviroz->clearRows();
    ui->MSFlexGridShow->clearRows();
    const int unit = ui->cmbCUP->currentIndex();
    // Covers both an empty choice, where the index is -1, and an index beyond the stored codes,
    // which at() does not allow.
    if (unit < 0 || unit >= m_cupCodes.size()) {
        refuse(QStringLiteral("กรุณาเลือก CUP ที่ต้องการตรวจสอบข้อมูล            "));
        return;
    }
    // Stored before the period is tested, so a check refused for its period has already changed
    // the unit that the prints use.
    CheckCupCode = m_cupCodes.at(unit).CupCode;
    if (!periodPasses())
        return;
    // Each grid and the totals stand alone: a failure in one is reported
    // and the check goes on with the next.
    ShowGeneralHistory();
    ShowToothExamination();
    ShowVivirozHistory();
    ShowCupTotals();
    // Reached even when a fill failed or found nothing. The prints get their data through
    // officeCheckPrint and do not depend on the grids.
    for (QWidget* print : {ui->cmdGeneralPrint, ui->cmdExamPrint, ui->cmdVivirozPrint})
        print->setHidden(false);
}

bool frmCupChecking::periodPasses()
{
    // The messages stand in the order start month, start year, finish month, finish year; an empty
    // result means the choice is complete.
    const QString missing = m_period->missingChoice(
        {QStringLiteral("กรุณาเลือกเดือนเริ่มต้นก่อนสืบค้นข้อมูล            "),
         QStringLiteral("กรุณาเลือกปีเริ่มต้นก่อนสืบค้นข้อมูล            "),
         QStringLiteral("กรุณาเลือกเดือนสิ้นสุดที่ต้องการตรวจสอบข้อมูล        "),
         QStringLiteral("กรุณาเลือกปีสิ้นสุดที่ต้องการตรวจสอบข้อมูล        ")});
    if (!missing.isEmpty()) {
        refuse(missing);
        return false;
    }
    // The ends are compared only for a range. For a single month, a finish left in the boxes that
    // equals the start must not refuse the period.
    if (m_period->isRange()) {
        if (m_period->finishEqualsStart()) {
            refuse(QStringLiteral("ท่านเลือกเวลาตั้งต้นและเวลาสิ้นสุดเหมือนกัน กรุณาเลือกใหม่อีกครั้ง      "));
            return false;
        }
    }
    return true;
}

void frmCupChecking::ShowGeneralHistory()
{
    ui->MSFlexGridShow->setColumns(generalHistoryColumns(false, officeIdMask()));
    try {
        // Only unit and period limit this query; the tooth examinations and the sealant records
        // are also given ProjectYear.
        showOrReport(ui->MSFlexGridShow, officeGeneralHistory(CheckCupCode, m_period->period()), kNoGeneral);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
    }
}

void frmCupChecking::ShowToothExamination()
{
    ui->MSFlexGridExam->setColumns(toothExaminationColumns(officeIdMask()));
    try {
        showOrReport(ui->MSFlexGridExam, officeToothExamination(CheckCupCode, m_period->period(), ProjectYear),
                     kNoExam);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
    }
}

void frmCupChecking::ShowVivirozHistory()
{
    ui->MSFlexGridViviroz->setColumns(sealantColumns(1800, officeIdMask()));
    try {
        showOrReport(ui->MSFlexGridViviroz, officeSealant(CheckCupCode, m_period->period(), ProjectYear), kNoSealant);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
    }
}

// The totals count by unit and ProjectYear and leave out the period, so choosing other months does
// not change them. The code is looked up from the combo again, which during a check gives the same
// unit as CheckCupCode.
void frmCupChecking::ShowCupTotals()
{
    const int unit = ui->cmbCUP->currentIndex();
    if (unit < 0 || unit >= m_cupCodes.size())
        return;
    const QString code = m_cupCodes.at(unit).CupCode;
    // Groups the digits in threes, so that 12345 reads 12,345.
    const auto shown = [](qint64 n) { return NumberFormat::format(double(n), QStringLiteral("###,###")); };
    // The boxes are written one after another. If the second count throws, the first box already
    // has its new value and the other two keep their old ones.
    try {
        ui->txtTotalCase->setText(shown(countExamined(code, ProjectYear)));
        ui->txtTotalViviroz->setText(shown(countSealed(code, ProjectYear, QStringLiteral("1"))));
        ui->txtReViviroz->setText(shown(countSealed(code, ProjectYear, QStringLiteral("2"))));
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
    }
}

void frmCupChecking::cmdCheckAll_Click()
{
    ShowAllCupSummary();
}

void frmCupChecking::ShowAllCupSummary()
{
    ReviewGrid* grid = ui->MSFlexGridAll;
    // Tab indexes start at 0, so this is the fourth tab. It comes to the front before the query,
    // so a message about an error or an empty result appears over the summary.
    ui->SSTabShow->setCurrentIndex(3);
    // The eight columns must stand in the order of the cells from summaryCells, since the rows are
    // filled by position.
    grid->setColumns({
        {QStringLiteral("รหัส CUP"), 1000, {}},
        {QStringLiteral("CUP"), 1800, {}},
        {QStringLiteral("ตรวจ ป.1"), 1200, {}},
        {QStringLiteral("ตรวจ ป.3"), 1200, {}},
        {QStringLiteral("ตรวจ ป.6"), 1200, {}},
        {QStringLiteral("Viviroz (คน)"), 1400, {}},
        {QStringLiteral("Viviroz (ซี่)"), 1400, {}},
        {QStringLiteral("เฉลี่ย (ซี่/คน)"), 1400, {}},
    });
    QList<CupSummary> units;
    try {
        units = allCupSummary(ProvinceCode, ProjectYear);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
        return;
    }
    if (units.isEmpty()) {
        reportNothingFound(QStringLiteral("ไม่พบข้อมูลในช่วงเวลาที่ท่านต้องการ     "));
        return;
    }
    QList<QVariantList> rows;
    rows.reserve(units.size());
    for (const CupSummary& unit : units) {
        QVariantList row;
        // The grid takes rows of QVariant, so the text cells are converted one by one, keeping
        // their order.
        for (const QString& cell : summaryCells(unit))
            row << cell;
        rows << row;
    }
    // The rows are moved into the call, so rows must not be read after this point.
    grid->showRows(std::move(rows));
}

void frmCupChecking::cmdGeneralPrint_Click()
{
    print(CheckPrint::General);
}

void frmCupChecking::cmdExamPrint_Click()
{
    print(CheckPrint::ToothExam);
}

void frmCupChecking::cmdVivirozPrint_Click()
{
    print(CheckPrint::Sealant);
}

// The unit is the one of the last check, whatever the combo shows now.
void frmCupChecking::print(CheckPrint which)
{
    // The period may have changed since the check and is tested again. After a check of one unit
    // for May, choosing another unit and June prints the first unit for June.
    if (!periodPasses())
        return;
    previewPrint(officeCheckPrint(which, CheckCupCode, m_period->period(), ProjectYear), caseCaption(), this);
}

void frmCupChecking::cmdTarget_Click()
{
    // The window is found by this name, which has to be the one known to the registry.
    WindowRegistry::instance().open(QStringLiteral("frmTarget"));
}

void frmCupChecking::cmdExit_Click()
{
    unloadWindow(this);
}
