/*
 * Resets export marks at the press of a button and then tells the user how to send the data again.
 * Each programme's handler runs its reset on its own connection; a database error is shown and
 * ends the handler, otherwise showDone closes with a shared text and the programme's own line. The
 * result of each message box goes into the program-wide MsgResult.
 */
#include "exchange/frmNewExport.h"
#include "ui_frmNewExport.h"

#include "exchange/ExportList.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/ExportResets.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QMdiSubWindow>

frmNewExport::frmNewExport(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmNewExport>())
{
    ui->setupUi(this);
    // The elderly programme's button stays hidden for the window's life.
    ui->cmdNewDentureExport->hide();
    connect(ui->cmdNewVivirozExport, &QPushButton::clicked, this, &frmNewExport::cmdNewVivirozExport_Click);
    connect(ui->cmdNewDentureExport, &QPushButton::clicked, this, &frmNewExport::cmdNewDentureExport_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmNewExport::cmdExit_Click);
    Form_Load();
}

frmNewExport::~frmNewExport() = default;

void frmNewExport::Form_Load()
{
    CenterForm(this);
}

void frmNewExport::cmdNewVivirozExport_Click()
{
    // An announcement with OK alone, not a question: the reset follows however the box is closed.
    MsgResult = QString::number(Msg::box(QStringLiteral("ระบบจะปรับข้อมูลเพื่อส่งออก เฉพาะปีข้อมูลในปีงบประมาณ ")
                                             + ProjectYear + QStringLiteral(" เท่านั้น       "),
                                         Msg::OKOnly | Msg::Information, QStringLiteral("Information")));
    try {
        exchange::resetSchoolExportMarks(Db::connection(SystemConfigConnection), ProjectYear);
    } catch (const Db::Error& e) {
        // The return keeps the "done" message from following a failed reset. Exceptions other than
        // Db::Error are not handled here and go up to Application::notify, which reports them.
        showError(e.message());
        return;
    }
    showDone(QStringLiteral("     เมื่อได้แฟ้มส่งออก (D1, D2, D3 ให้ส่งไปยัง สสจ เพื่อนำเข้าฐานของ สสจ ต่อไป          "));
}

void frmNewExport::cmdNewDentureExport_Click()
{
    try {
        // Unlike the school reset, this one is given no programme year, and it works on the
        // control connection.
        ExportResets::resetElderlyExportMarks(Db::connection(SystemControlConnection));
    } catch (const Db::Error& e) {
        showError(e.message());
        return;
    }
    showDone(QStringLiteral("     เมื่อได้แฟ้มส่งออก (F1, F2, F3 ให้ส่งไปยัง สสจ เพื่อนำเข้าฐานของ สสจ ต่อไป          "));
}

void frmNewExport::showError(const QString& description)
{
    MsgResult = QString::number(
        Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n") + description, Msg::OKOnly | Msg::Critical));
}

void frmNewExport::showDone(const QString& filesLine)
{
    const QString crlf = QStringLiteral("\r\n");
    // The caller's line comes last, so the text above it has to fit both programmes.
    MsgResult = QString::number(
        Msg::box(QStringLiteral("ปรับปรุงฐานข้อมูลเรียบร้อยแล้ว        ") + crlf
                     + QStringLiteral("     หากต้องการส่งออกข้อมูลทั้งหมดใหม่ กรุณาไปที่เมนู ส่งออก และทำการส่งออกตามปกติ ")
                     + crlf + filesLine,
                 Msg::OKOnly | Msg::Information));
}

void frmNewExport::cmdExit_Click()
{
    unloadWindow(this);
}
