/*
 * Runs the buttons of the payment window. The report buttons check the chosen month and year,
 * obtain a ReportPrint and hand it to preview(), which shows either the report or the reason for
 * its absence. Closing a period, the national results and the two resets write to the database,
 * and their errors end in failed(). Message boxes pass their result through answer() into the
 * shared MsgResult, which cmdAdjust_Click reads back to decide whether to go on.
 */
#include "review/frmReport.h"
#include "ui_frmReport.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "review/BusyWindow.h"
#include "review/NationalResults.h"
#include "review/PaymentReports.h"
#include "review/ReportingPeriod.h"
#include "shell/ExportResets.h"
#include "shell/EnterMovesFocus.h"
#include "shell/PeriodChoice.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"
#include "shell/WindowRegistry.h"
#include "shell/frmReportS.h"


using namespace review;

namespace {

const QString kWarning = QStringLiteral("คำเตือน");

// Stores the button code as decimal text in the shared MsgResult. A Yes, code 6, becomes "6", the
// form that cmdAdjust_Click compares with. A later box overwrites it, so it has to be read
// straight after the question.
void answer(int code)
{
    MsgResult = QString::number(code);
}

// A run that failed changed nothing: its transaction was rolled back.
void failed(const QString& what, const Db::Error& e)
{
    answer(Msg::box(what + QStringLiteral(" ข้อมูลไม่มีการเปลี่ยนแปลง\r\n") + e.message(),
                    Msg::OKOnly | Msg::Critical, kWarning));
}

} // namespace

frmReport::frmReport(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmReport>())
{
    ui->setupUi(this);
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{ui->cmbStartMonth, ui->cmbStartYear});
    enterMovesFocus(ui->cmbStartMonth);
    enterMovesFocus(ui->cmbStartYear);
    enterMovesFocus(ui->txtPeriod);
    connect(ui->cmdReport, &QPushButton::clicked, this, &frmReport::cmdReport_Click);
    connect(ui->cmdByClinic, &QPushButton::clicked, this, &frmReport::cmdByClinic_Click);
    connect(ui->cmdLetter, &QPushButton::clicked, this, &frmReport::cmdLetter_Click);
    connect(ui->cmdRandom, &QPushButton::clicked, this, &frmReport::cmdRandom_Click);
    connect(ui->cmdSummaryReport, &QPushButton::clicked, this, &frmReport::cmdSummaryReport_Click);
    connect(ui->cmdAdjust, &QPushButton::clicked, this, &frmReport::cmdAdjust_Click);
    connect(ui->cmdSummary, &QPushButton::clicked, this, &frmReport::cmdSummary_Click);
    connect(ui->cmdReExport, &QPushButton::clicked, this, &frmReport::cmdReExport_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &frmReport::Command2_Click);
    connect(ui->cmdCalculate, &QPushButton::clicked, this, &frmReport::cmdCalculate_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmReport::cmdExit_Click);
    Form_Load();
}

// Defined here because the header only forward-declares Ui::frmReport and PeriodChoice, and
// unique_ptr needs the complete types to delete them.
frmReport::~frmReport() = default;

void frmReport::Form_Load()
{
    CenterForm(this);
}

QString frmReport::monthText() const
{
    return ui->cmbStartMonth->currentText();
}

QString frmReport::yearText() const
{
    return ui->cmbStartYear->currentText();
}

// The month is checked first, so with both lists empty the user sees only the month message and
// meets the year message on the next try.
bool frmReport::periodChosen()
{
    if (monthText().isEmpty()) {
        answer(Msg::box(QStringLiteral("กรุณาเลือกเดือนที่ต้องการออกรายงาน       "), Msg::OKOnly | Msg::Information, kWarning));
        return false;
    }
    if (yearText().isEmpty()) {
        answer(Msg::box(QStringLiteral("กรุณาเลือกปีที่ต้องการออกรายงาน       "), Msg::OKOnly | Msg::Information, kWarning));
        return false;
    }
    return true;
}

// An empty report pointer marks a refusal, whose text is then shown instead. Database errors
// caught by the callers are put into the same refusal field, so they take this path too.
void frmReport::preview(const ReportPrint& print)
{
    if (!print.report) {
        answer(Msg::box(print.refusal, Msg::OKOnly | Msg::Critical, kWarning));
        return;
    }
    frmReportS::preview(print.report, print.caption, this);
}

void frmReport::cmdReport_Click()
{
    // Shown before the period check, so it appears on each click: the results must be summarised
    // and the period closed before a final report, or the totals may disagree.
    answer(Msg::box(QStringLiteral("อย่าลืม สรุปผลงานและปิดงวดการออกรายงาน ก่อนออกรายงานจริงทุกครั้ง มิฉะนั้นยอดอาจไม่ตรงกัน       "),
                    Msg::OKOnly | Msg::Information, kWarning));
    if (!periodChosen())
        return;
    ReportPrint print;
    try {
        print = PaymentReports::province(Db::connection(SystemConfigConnection), monthText(), yearText());
    } catch (const Db::Error& e) {
        // When province() throws, print was never assigned, so the error text is the only thing
        // filled in.
        print.refusal = e.message();
    }
    preview(print);
}

void frmReport::cmdByClinic_Click()
{
    if (!periodChosen())
        return;
    ReportPrint print;
    try {
        print = PaymentReports::byUnit(Db::connection(SystemConfigConnection), monthText(), yearText());
    } catch (const Db::Error& e) {
        print.refusal = e.message();
    }
    preview(print);
}

void frmReport::cmdLetter_Click()
{
    if (periodChosen())
        preview(PaymentReports::byCase(monthText(), yearText()));
}

void frmReport::cmdRandom_Click()
{
    if (periodChosen())
        preview(PaymentReports::denture(monthText(), yearText()));
}

void frmReport::cmdSummaryReport_Click()
{
    if (!periodChosen())
        return;
    const ReportPrint print = PaymentReports::progress(monthText(), yearText());
    // The warning comes before the modal preview; afterwards it would reach the user only once the
    // preview was closed. Without a report there are no figures to qualify, and only the refusal
    // is shown.
    if (print.report)
        sayMissingTargets();
    preview(print);
}

void frmReport::sayMissingTargets()
{
    QStringList lines;
    try {
        lines = NationalResults::missingTargets(Db::connection(SystemConfigConnection));
    } catch (const Db::Error&) {
        return; // the report's own refusal names the missing table
    }
    if (!lines.isEmpty())
        answer(Msg::box(NationalResults::missingTargetsMessage(lines), Msg::OKOnly | Msg::Exclamation, kWarning));
}

void frmReport::cmdAdjust_Click()
{
    if (!periodChosen())
        return;
    // Read once, so that the check, the closing and the final message all name the same period.
    const QString month = monthText();
    const QString year = yearText();
    try {
        const QSqlDatabase db = Db::connection(SystemConfigConnection);
        // Asked before anything is written: no transaction waits on the box.
        // No is the default: an Enter pressed by habit must not close the
        // period a second time.
        if (ReportingPeriod::exists(db, month, year)) {
            answer(Msg::box(QStringLiteral("มีข้อมูลเดิมอยู่แล้ว ท่านต้องการบันทึกซ้ำใช่หรือไม่      "),
                            Msg::YesNo | Msg::Information | Msg::DefaultButton2, kWarning));
            // Only Yes goes on to write; any other answer leaves the earlier closing as it is.
            if (MsgResult != QLatin1String("6"))
                return;
        }
        // Declared outside the block because the message below still needs it after the busy
        // window has gone.
        ReportingPeriod::Closing closing;
        {
            // The inner block removes the busy window before the result box opens. If close()
            // throws, unwinding removes it before failed() shows its message.
            BusyWindow busy(this);
            closing = ReportingPeriod::close(db, month, year, Clock::today());
        }
        answer(Msg::box(ReportingPeriod::closedMessage(month, year, closing), Msg::OKOnly | Msg::Information,
                        QStringLiteral("ปิดงวดการออกรายงาน")));
    } catch (const Db::Error& e) {
        // An error from the exists() check arrives here as well as one from the closing itself.
        failed(QStringLiteral("ปิดงวดการออกรายงานไม่สำเร็จ"), e);
    }
}

void frmReport::cmdSummary_Click()
{
    // This box has only an OK button: it informs and does not ask, so the run starts as soon as it
    // is dismissed.
    answer(Msg::box(QStringLiteral("ก่อนกดปุ่มนี้ โปรดระลึกว่าเมื่อกดแล้วจะมีการปรับยอด และจะเป็นยอดในปัจจุบัน ไม่สามารถ Roll Back ได้      "),
                    Msg::OKOnly | Msg::Information, kWarning));
    NationalResults::Outcome outcome;
    try {
        // Lives only as long as the try block, so it is gone before either the success or the
        // failure message appears.
        BusyWindow busy(this);
        outcome = NationalResults::run(Db::connection(SystemConfigConnection));
    } catch (const Db::Error& e) {
        failed(QStringLiteral("สรุปผลงานรายจังหวัดไม่สำเร็จ"), e);
        return;
    }
    const QString title = QStringLiteral("รายงานผล");
    answer(Msg::box(QStringLiteral("ปรับปรุงข้อมูลในฐานข้อมูลเรียบร้อยแล้ว           "), Msg::OKOnly | Msg::Information, title));
    // Skipped provinces do not make the run fail, so they are listed separately; the success
    // message alone would suggest that their totals had been adjusted.
    if (!outcome.skipped.isEmpty())
        answer(Msg::box(QStringLiteral("จังหวัดต่อไปนี้ไม่มีแถวในตาราง TargetByDetail จึงไม่ได้ปรับยอด:\r\n")
                            + outcome.skipped.join(QStringLiteral("\r\n")),
                        Msg::OKOnly | Msg::Exclamation, title));
    // Handles its own database errors, so it cannot turn a finished run into a reported failure.
    sayMissingTargets();
}

void frmReport::cmdReExport_Click()
{
    try {
        ExportResets::resetSchool(Db::connection(SystemConfigConnection));
    } catch (const Db::Error& e) {
        failed(QStringLiteral("ปรับฐานข้อมูลเพื่อส่งออกใหม่ไม่สำเร็จ"), e);
        return;
    }
    answer(Msg::box(ExportResets::doneMessage(), Msg::OKOnly | Msg::Information));
}

void frmReport::Command2_Click()
{
    try {
        // This reset works on SystemControlConnection, whereas the school reset above uses
        // SystemConfigConnection.
        ExportResets::resetElderlyExportMarks(Db::connection(SystemControlConnection));
    } catch (const Db::Error& e) {
        failed(QStringLiteral("ปรับฐานข้อมูลฟันเทียมเพื่อส่งออกใหม่ไม่สำเร็จ"), e);
        return;
    }
    answer(Msg::box(ExportResets::doneMessage(), Msg::OKOnly | Msg::Information));
}

void frmReport::cmdCalculate_Click()
{
    // Opened by its registered name, so this window does not depend on the other one's class.
    WindowRegistry::instance().open(QStringLiteral("frmGIS"));
}

void frmReport::cmdExit_Click()
{
    unloadWindow(this);
}
