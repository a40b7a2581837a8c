/*
 * Shows a unit's own general histories, tooth examinations and sealant records of a chosen period
 * in three grids and previews a print of each. cmdCheck_Click has choicesPass test the period,
 * sort and class options, then fills the grids in turn and reveals the print buttons once all
 * three fills succeeded. The prints do not read the grids; they pass the current options to
 * unitCheckPrint. m_period wraps the month and year controls, and each step asks it for the period
 * anew.
 */
#include "review/frmChecking.h"
#include "ui_frmChecking.h"

#include "platform/Database.h"
#include "review/CheckPrints.h"
#include "review/CheckQueries.h"
#include "review/CheckWindowSupport.h"
#include "shell/PeriodChoice.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QMdiSubWindow>

using namespace review;

namespace {

const QString kNoGeneral = QStringLiteral("ไม่พบข้อมูลประวัติทั่วไปในช่วงเวลาที่ท่านต้องการ     ");
const QString kNoExam = QStringLiteral("ไม่พบข้อมูลการตรวจฟันในช่วงเวลาที่ท่านต้องการ     ");
const QString kNoSealant = QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในช่วงเวลาที่ท่านต้องการ     ");
const QString kCheckTitle = QStringLiteral("ตรวจสอบข้อมูล");

} // namespace

QString frmChecking::helpText()
{
    return QStringLiteral("\n"
                          "  เพิ่มเติมการคัดครองชั้นเรียนให้ โดยสามารถเลือกชั้นเรียนที่ต้องการ\n"
                          "  ได้จากเงื่อนไขด้านขวามือ ระบบจะแสดงรายชื่อนักเรียนตามช้นเรียน\n"
                          "  ที่เลือก แต่จะแสดงเฉพาะประวัติทั่วไปเท่านั้น ส่วนข้อมูลการตรวจฟัน\n"
                          "  และข้อมูลการเคลือบหลุมร่องฟัน จะแสดงข้อมูลทั้งหมดในฐานข้อมูล\n"
                          "  ที่ตรงกับช่วงเวลาที่เลือก\n");
}

frmChecking::frmChecking(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmChecking>())
{
    ui->setupUi(this);
    ui->txtHelp->setPlainText(helpText());
    ui->txtHelp->setHidden(true);
    // Has to follow setupUi, which creates the controls handed over here. The tests, the grid
    // fills and the prints all read the period through this object.
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{
        ui->cmbStartMonth, ui->cmbStartYear, ui->chkDuration, ui->fraToTime, ui->cmbFininshMonth, ui->cmbFinishYear});
    for (QComboBox* box : {ui->cmbStartMonth, ui->cmbStartYear, ui->cmbFininshMonth, ui->cmbFinishYear})
        preparePeriodCombo(box);
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmChecking::cmdCheck_Click);
    connect(ui->cmdGeneralPrint, &QPushButton::clicked, this, &frmChecking::cmdGeneralPrint_Click);
    connect(ui->cmdExamPrint, &QPushButton::clicked, this, &frmChecking::cmdExamPrint_Click);
    connect(ui->cmdVivirozPrint, &QPushButton::clicked, this, &frmChecking::cmdVivirozPrint_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmChecking::cmdExit_Click);
    connect(ui->chkHelp, &QCheckBox::toggled, this, &frmChecking::chkHelp_Click);
    Form_Load();
}

frmChecking::~frmChecking() = default;

// Room for the grids: the main window places its children at this size.
QSize frmChecking::sizeHint() const
{
    return {1000, 620};
}

void frmChecking::Form_Load()
{
    ui->SSTabShow->setCurrentIndex(0);
    // The buttons appear after the first check that runs through and stay visible from then on.
    for (QWidget* print : {ui->cmdGeneralPrint, ui->cmdExamPrint, ui->cmdVivirozPrint})
        print->setHidden(true);
    layOutGrids();
}

void frmChecking::layOutGrids()
{
    // Sets up the grids before the first check. The Show methods make the same calls again, so a
    // change to the columns has to be made in both places.
    ui->MSFlexGridShow->setColumns(generalHistoryColumns(true, unitIdMask()));
    ui->MSFlexGridExam->setColumns(toothExaminationColumns(unitIdMask()));
    ui->MSFlexGridViviroz->setColumns(sealantColumns(1400, unitIdMask()));
}

void frmChecking::chkHelp_Click()
{
    ui->txtHelp->setHidden(!ui->chkHelp->isChecked());
}

// Turns the class option into the value handed to the queries: optClass_0 gives "1", optClass_1
// "3" and optClass_3 "6". optClass_2 has no branch and ends in the empty string. So does a window
// with no option set, which is why choicesPass asks classChosen first.
QString frmChecking::chosenClass() const
{
    if (ui->optClass_0->isChecked())
        return QStringLiteral("1");
    if (ui->optClass_1->isChecked())
        return QStringLiteral("3");
    if (ui->optClass_3->isChecked())
        return QStringLiteral("6");
    return QString(); // "ทุกชั้น": every class
}

bool frmChecking::classChosen() const
{
    return ui->optClass_0->isChecked() || ui->optClass_1->isChecked() || ui->optClass_2->isChecked()
        || ui->optClass_3->isChecked();
}

// The tests stop at the first failure, so the user gets one message at a time: period first, then
// equal ends, sort order and class.
bool frmChecking::choicesPass()
{
    // The four messages stand in the order start month, start year, finish month, finish year. An
    // empty result means that no choice is missing.
    const QString missing = m_period->missingChoice(
        {QStringLiteral("กรุณาเลือกเดือนที่ต้องการตรวจสอบข้อมูล      "),
         QStringLiteral("กรุณาเลือกปีที่ต้องการตรวจสอบข้อมูล      "),
         QStringLiteral("กรุณาเลือกเดือนสิ้นสุดที่ต้องการตรวจสอบข้อมูล        "),
         QStringLiteral("กรุณาเลือกปีสิ้นสุดที่ต้องการตรวจสอบข้อมูล        ")});
    if (!missing.isEmpty()) {
        refuse(missing);
        return false;
    }
    if (m_period->finishEqualsStart()) {
        refuse(QStringLiteral("ท่านเลือกเวลาตั้งต้นและเวลาสิ้นสุดเหมือนกัน กรุณาเลือกใหม่อีกครั้ง      "));
        return false;
    }
    // The queries look at optSort_1 alone. Without this test, a sort order not yet chosen would
    // pass as that of optSort_0.
    if (!ui->optSort_0->isChecked() && !ui->optSort_1->isChecked()) {
        refuse(QStringLiteral("กรุณาเลือกการเรียงลำดับข้อมูล (เรียงตามหมายเลขบัตรประชาชน หรือเรียงตามชื่อโรงเรียน)       "),
               kCheckTitle);
        return false;
    }
    if (!classChosen()) {
        refuse(QStringLiteral("กรุณาเลือกชั้นเรียนที่ต้องการข้อมูล      "), kCheckTitle);
        return false;
    }
    return true;
}

void frmChecking::cmdCheck_Click()
{
    if (!choicesPass())
        return;
    // A database error stops the check where it happened.
    if (!ShowGeneralHistory() || !ShowToothExamination() || !ShowVivirozHistory())
        return;
    // Reached only when all three fills returned true. An empty result counts as success, so the
    // buttons also appear when no records were found. After an error the remaining fills are
    // skipped and their grids keep what they held.
    for (QWidget* print : {ui->cmdGeneralPrint, ui->cmdExamPrint, ui->cmdVivirozPrint})
        print->setHidden(false);
}

bool frmChecking::ShowGeneralHistory()
{
    ui->MSFlexGridShow->setColumns(generalHistoryColumns(true, unitIdMask()));
    try {
        // The braces hold the class and whether optSort_1 is set: optClass_1 with optSort_1 gives
        // {"3", true}, optClass_2 with optSort_0 gives {"", false}.
        showOrReport(ui->MSFlexGridShow,
                     unitGeneralHistory(m_period->period(), {chosenClass(), ui->optSort_1->isChecked()}), kNoGeneral);
    } catch (const Db::Error& e) {
        // The error is reported here, and the false only stops cmdCheck_Click, which shows no
        // message of its own.
        reportDatabaseError(e.message());
        return false;
    }
    return true;
}

bool frmChecking::ShowToothExamination()
{
    ui->MSFlexGridExam->setColumns(toothExaminationColumns(unitIdMask()));
    try {
        // The class and sort choices are passed on just as for the general histories.
        showOrReport(ui->MSFlexGridExam,
                     unitToothExamination(m_period->period(), {chosenClass(), ui->optSort_1->isChecked()}), kNoExam);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
        return false;
    }
    return true;
}

bool frmChecking::ShowVivirozHistory()
{
    // The arguments must agree with those in layOutGrids, or the grid's layout would change at the
    // first check.
    ui->MSFlexGridViviroz->setColumns(sealantColumns(1400, unitIdMask()));
    try {
        showOrReport(ui->MSFlexGridViviroz,
                     unitSealant(m_period->period(), {chosenClass(), ui->optSort_1->isChecked()}), kNoSealant);
    } catch (const Db::Error& e) {
        reportDatabaseError(e.message());
        return false;
    }
    return true;
}

void frmChecking::cmdGeneralPrint_Click()
{
    print(CheckPrint::General);
}

void frmChecking::cmdExamPrint_Click()
{
    print(CheckPrint::ToothExam);
}

void frmChecking::cmdVivirozPrint_Click()
{
    print(CheckPrint::Sealant);
}

void frmChecking::print(CheckPrint which)
{
    // The options may have changed since the check, so they are tested again before use. Unlike
    // the queries for the grids, the print is also given ProjectYear.
    if (!choicesPass())
        return;
    previewPrint(unitCheckPrint(which, m_period->period(), {chosenClass(), ui->optSort_1->isChecked()}, ProjectYear),
                 caseCaption(), this);
}

void frmChecking::cmdExit_Click()
{
    unloadWindow(this);
}
