/*
 * Runs the two elderly lists from choosing a period to grid and printout. A derived window hands
 * its widgets to setUpControls, which must run before a slot does, since the slots use those
 * pointers and m_period unchecked. Check validates the period, lets the derived window take its
 * unit, then fills both grids from row keys. Printing validates the period again and reads its
 * rows from the database, not from the grid. Message answers end up in the global MsgResult.
 */
#include "elderly/PatientListWindow.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/PeriodChoice.h"
#include "shell/ProgramState.h"
#include "shell/ReportFiles.h"
#include "shell/ReviewGrid.h"
#include "shell/SharedRoutines.h"
#include "shell/frmReportS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

using PatientLists::List;

namespace {

const QString kWarningTitle = QStringLiteral("คำเตือน");
const QString kStartMonth = QStringLiteral("กรุณาเลือกเดือนเริ่มต้นที่ต้องการทราบข้อมูล       ");
const QString kStartYear = QStringLiteral("กรุณาเลือกปีเริ่มต้นที่ต้องการทราบข้อมูล       ");
const QString kFinishMonth = QStringLiteral("กรุณาเลือกเดือนสิ้นสุดที่ต้องการทราบข้อมูล       ");
const QString kFinishYear = QStringLiteral("กรุณาเลือกปีสิ้นสุดต้องการทราบข้อมูล       ");
const QString kSameTime = QStringLiteral("ท่านเลือกเวลาตั้งต้นและเวลาสิ้นสุดเหมือนกัน กรุณาเลือกใหม่อีกครั้ง      ");
const QString kNoScreening = QStringLiteral("ไม่พบข้อมูลการตรวจเชิงรุกในช่วงเวลาที่ท่านต้องการ     ");
const QString kNoFitting = QStringLiteral("ไม่พบข้อมูลการใส่ฟันในช่วงเวลาที่ท่านต้องการ     ");
const QString kPreviewCaption = QStringLiteral("รายละเอียดราย Case");

void keepAnswer(int answer)
{
    MsgResult = QString::number(answer);
}

// The detail, here the text of the caught error, goes on a line of its own below the Thai
// sentence.
void reportFailure(const QString& text, const QString& detail)
{
    keepAnswer(Msg::box(text + QStringLiteral("\r\n") + detail, Msg::OKOnly | Msg::Critical, kWarningTitle));
}

} // namespace

PatientListWindow::PatientListWindow(QWidget* parent)
    : QWidget(parent)
{
}

// Defined here and not in the header, because the unique_ptr needs the complete PeriodChoice to
// delete it and the header only declares that class.
PatientListWindow::~PatientListWindow() = default;

// Room for the grids: the main window places its children at this size.
QSize PatientListWindow::sizeHint() const
{
    // The office's fitting grid has wider columns.
    return {m_office ? 1010 : 940, 660};
}

// The office flag has to be stored before the fitting columns are built from it. Form_Load comes
// last because it uses the stored controls; it is virtual, so when this runs inside a derived
// constructor, the override of that class is the one called, but none of a class derived further.
void PatientListWindow::setUpControls(const Controls& controls, bool office)
{
    m_c = controls;
    m_office = office;
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{m_c.cmbStartMonth, m_c.cmbStartYear,
                                                                     m_c.chkDuration, m_c.fraToTime,
                                                                     m_c.cmbFininshMonth, m_c.cmbFinishYear});
    for (QComboBox* box : {m_c.cmbStartMonth, m_c.cmbStartYear, m_c.cmbFininshMonth, m_c.cmbFinishYear}) {
        // A typed text is read, never added to the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        enterMovesFocus(box);
    }
    enterMovesFocus(m_c.chkDuration);
    connect(m_c.cmdCheck, &QPushButton::clicked, this, &PatientListWindow::cmdCheck_Click);
    connect(m_c.cmdExit, &QPushButton::clicked, this, &PatientListWindow::cmdExit_Click);
    connect(m_c.cmdGeneralPrint, &QPushButton::clicked, this, &PatientListWindow::cmdGeneralPrint_Click);
    connect(m_c.cmdExamPrint, &QPushButton::clicked, this, &PatientListWindow::cmdExamPrint_Click);
    m_c.MSFlexGridShow->setColumns(PatientLists::screeningColumns());
    m_c.MSFlexGridShowInsert->setColumns(PatientLists::fittingColumns(m_office));
    Form_Load();
}

void PatientListWindow::Form_Load()
{
    m_c.SSTabShow->setCurrentIndex(0);
    m_c.cmdGeneralPrint->setHidden(true);
    m_c.cmdExamPrint->setHidden(true);
}

void PatientListWindow::refuse(const QString& text)
{
    keepAnswer(Msg::box(text, Msg::OKOnly | Msg::Information, kWarningTitle));
}

// The default heading is the global CupName; a window that lists another unit overrides this
// together with unitFilter, or heading and rows would disagree.
QString PatientListWindow::printedUnitName() const
{
    return CupName;
}

void PatientListWindow::chkDuration_Click()
{
    m_period->chkDuration_Click();
}

// The four messages go in box order: start month, start year, finish month, finish year. An empty
// answer means nothing is missing; otherwise the text returned is shown as it is.
bool PatientListWindow::periodChecksPass()
{
    // A typed text that is no month of the list, or no whole number for a
    // year, counts as no choice.
    const QString missing = m_period->missingChoice({kStartMonth, kStartYear, kFinishMonth, kFinishYear});
    if (!missing.isEmpty()) {
        refuse(missing);
        return false;
    }
    // The hidden finish boxes keep their last choice: a single month equal
    // to it is refused too.
    if (m_period->finishEqualsStart()) {
        refuse(kSameTime);
        return false;
    }
    return true;
}

// takeUnit is asked only after the period has passed, so one click shows no unit refusal on top of
// a period refusal. The two lists are independent: when the first finds nothing or fails, the
// second is still read, and the user may see two messages.
void PatientListWindow::cmdCheck_Click()
{
    if (!periodChecksPass() || !takeUnit())
        return;
    ShowScreening();
    ShowInsertion();
}

// The print button appears whatever showList met, an empty list or a read failure included; print
// does its own reading.
void PatientListWindow::ShowScreening()
{
    showList(List::Screening, m_c.MSFlexGridShow, kNoScreening);
    m_c.cmdGeneralPrint->setHidden(false);
}

void PatientListWindow::ShowInsertion()
{
    showList(List::Fitting, m_c.MSFlexGridShowInsert, kNoFitting);
    m_c.cmdExamPrint->setHidden(false);
}

// The grid is emptied before the read, so that a failure or an empty result does not leave rows of
// the previous period standing under the new choice.
void PatientListWindow::showList(List list, ReviewGrid* grid, const QString& nothingFound)
{
    grid->clearRows();
    ReviewKeys keys;
    try {
        keys = PatientLists::keys(list, m_period->period(), unitFilter());
    } catch (const Db::Error& e) {
        reportFailure(QStringLiteral("มีข้อผิดพลาดเกิดขึ้นขณะอ่านข้อมูล"), e.message());
        return;
    }
    if (keys.rowids.isEmpty()) {
        keepAnswer(Msg::box(nothingFound, Msg::OKOnly | Msg::Information, QStringLiteral("ไม่พบข้อมูล")));
        return;
    }
    grid->showKeys(SystemControlConnection, std::move(keys));
}

void PatientListWindow::cmdGeneralPrint_Click()
{
    print(List::Screening, QStringLiteral("GeneralPrint"));
}

void PatientListWindow::cmdExamPrint_Click()
{
    print(List::Fitting, QStringLiteral("GeneralInsertPrint"));
}

// Needs no filled grid. takeUnit is not called here, so the unit is whatever unitFilter returns at
// this moment, while the period is read afresh from the boxes.
void PatientListWindow::print(List list, const QString& reportName)
{
    // The boxes as they stand now, checked as Check checks them.
    if (!periodChecksPass())
        return;
    // Read once, so that the rows and the period in the heading come from the same choice.
    const Period period = m_period->period();
    std::shared_ptr<Rpt::Report> report;
    try {
        report = ReportFiles::open(reportName);
    } catch (const Rpt::Error& e) {
        reportFailure(QStringLiteral("ไม่สามารถเปิดแบบรายงานได้"), e.message());
        return;
    }
    // printSource delivers only the fields it is asked for, so the fields the report groups by are
    // collected along with the printed columns. A field used for both is asked for once.
    QStringList fields;
    for (const Rpt::Column& column : report->definition().columns)
        fields << column.field;
    for (const Rpt::Group& group : report->definition().groups)
        fields << group.field;
    fields.removeDuplicates();
    try {
        report->setSource(PatientLists::printSource(list, period, unitFilter(), fields));
    } catch (const Db::Error& e) {
        reportFailure(QStringLiteral("มีข้อผิดพลาดเกิดขึ้นขณะอ่านข้อมูล"), e.message());
        return;
    }
    // Parameter 1 is the period text and parameter 2 the unit name; the report layouts have to use
    // them in these positions.
    report->setParameter(1, PatientLists::periodText(period));
    report->setParameter(2, printedUnitName());
    frmReportS::preview(report, kPreviewCaption, this);
}

void PatientListWindow::cmdExit_Click()
{
    unloadWindow(this);
}
