/*
 * Closes a reporting period and previews two reports of it. cmdAdjust_Click hands the typed period
 * and the current time to CityReports::close. cmdReport_Click and cmdDetail_Click differ in the
 * report file alone and share printReport, which checks month, year and period in turn, asks
 * CityReports::print for the report and opens the preview. The answers of the message boxes end up
 * in MsgResult.
 */
#include "review/frmBkkReport.h"
#include "ui_frmBkkReport.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "review/CityReports.h"
#include "shell/EnterMovesFocus.h"
#include "shell/PeriodChoice.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "shell/frmReportS.h"

using namespace review;

namespace {

const QString kWarning = QStringLiteral("คำเตือน");

void answer(int code)
{
    MsgResult = QString::number(code);
}

} // namespace

frmBkkReport::frmBkkReport(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmBkkReport>())
{
    ui->setupUi(this);
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{ui->cmbStartMonth, ui->cmbStartYear});
    for (QWidget* field : {static_cast<QWidget*>(ui->cmbStartMonth), static_cast<QWidget*>(ui->cmbStartYear),
                           static_cast<QWidget*>(ui->txtPeriod)})
        enterMovesFocus(field);
    connect(ui->cmdAdjust, &QPushButton::clicked, this, &frmBkkReport::cmdAdjust_Click);
    connect(ui->cmdReport, &QPushButton::clicked, this, &frmBkkReport::cmdReport_Click);
    connect(ui->cmdDetail, &QPushButton::clicked, this, &frmBkkReport::cmdDetail_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmBkkReport::cmdExit_Click);
    CenterForm(this);
}

// Defined where Ui::frmBkkReport and PeriodChoice are full types, as the unique_ptr members need
// them for deletion.
frmBkkReport::~frmBkkReport() = default;

void frmBkkReport::cmdAdjust_Click()
{
    const QString period = ui->txtPeriod->text();
    // The trimmed text serves the blank check alone; close gets the period as typed, outer blanks
    // included.
    if (period.trimmed().isEmpty()) {
        answer(Msg::box(QStringLiteral("กรุณาใส่เลขงวดก่อน       "), Msg::OKOnly | Msg::Critical, kWarning));
        return;
    }
    try {
        // The message in the catch block tells the user that nothing was changed, so close must
        // leave the data untouched whenever it throws.
        CityReports::close(Db::connection(SystemConfigConnection), period, Clock::now());
    } catch (const Db::Error& e) {
        answer(Msg::box(QStringLiteral("ปิดงวดการออกรายงานไม่สำเร็จ ข้อมูลไม่มีการเปลี่ยนแปลง\r\n") + e.message(),
                        Msg::OKOnly | Msg::Critical, kWarning));
        return;
    }
    answer(Msg::box(QStringLiteral("ปรับปรุงฐานข้อมูลเรียบร้อยแล้ว        "), Msg::OKOnly | Msg::Information,
                    QStringLiteral("Update")));
}

void frmBkkReport::cmdReport_Click()
{
    printReport(CityReports::summaryFile());
}

void frmBkkReport::cmdDetail_Click()
{
    printReport(CityReports::detailFile());
}

void frmBkkReport::printReport(const QString& file)
{
    // Month and year go into the report as the texts shown in the lists, so they are tested as
    // texts and not through m_period.
    if (ui->cmbStartMonth->currentText().isEmpty()) {
        answer(Msg::box(QStringLiteral("กรุณาเลือกเดือนที่ต้องการออกรายงาน       "), Msg::OKOnly | Msg::Information, kWarning));
        return;
    }
    if (ui->cmbStartYear->currentText().isEmpty()) {
        answer(Msg::box(QStringLiteral("กรุณาเลือกปีที่ต้องการออกรายงาน       "), Msg::OKOnly | Msg::Information, kWarning));
        return;
    }
    // Not trimmed: a period of blanks is printed as it stands.
    if (ui->txtPeriod->text().isEmpty()) {
        answer(Msg::box(QStringLiteral("กรุณาใส่งวดการออกรายงาน     "), Msg::OKOnly | Msg::Information, kWarning));
        return;
    }
    const ReportPrint p = CityReports::print(file, ui->txtPeriod->text(), ui->cmbStartMonth->currentText(),
                                             ui->cmbStartYear->currentText());
    // A null report means a refusal, and p.refusal then holds the reason to show.
    if (!p.report) {
        answer(Msg::box(p.refusal, Msg::OKOnly | Msg::Critical, kWarning));
        return;
    }
    frmReportS::preview(p.report, p.caption, this, std::nullopt);
}

void frmBkkReport::cmdExit_Click()
{
    unloadWindow(this);
}
