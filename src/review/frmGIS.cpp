/*
 * Lets the user pick a month and a year and then starts one run of the indicator analysis on the
 * system configuration connection. The click handler tests both boxes, runs the work under a busy
 * window and ends with a message of success or failure. The choice is read at the press, so
 * nothing is kept between two runs except the last message's answer in the program-wide MsgResult.
 */
#include "review/frmGIS.h"
#include "ui_frmGIS.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "review/BusyWindow.h"
#include "review/GisIndicators.h"
#include "shell/EnterMovesFocus.h"
#include "shell/PeriodChoice.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"


using namespace review;

frmGIS::frmGIS(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmGIS>())
{
    ui->setupUi(this);
    m_period = std::make_unique<PeriodChoice>(PeriodChoice::Controls{ui->cmbStartMonth1, ui->cmbStartYear1});
    enterMovesFocus(ui->cmbStartMonth1);
    enterMovesFocus(ui->cmbStartYear1);
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmGIS::cmdCheck_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmGIS::cmdExit_Click);
    CenterForm(this);
}

frmGIS::~frmGIS() = default;

void frmGIS::cmdCheck_Click()
{
    const QString warning = QStringLiteral("คำเตือน");
    // An empty month box has index -1, which the call below would turn into month 0.
    if (ui->cmbStartMonth1->currentText().isEmpty()) {
        MsgResult = QString::number(Msg::box(QStringLiteral("กรุณาเลือกเดือนที่ต้องการตรวจสอบข้อมูล     "),
                                             Msg::OKOnly | Msg::Information, warning));
        return;
    }
    if (ui->cmbStartYear1->currentText().isEmpty()) {
        MsgResult = QString::number(Msg::box(QStringLiteral("กรุณาเลือกปีที่ต้องการตรวจสอบข้อมูล     "),
                                             Msg::OKOnly | Msg::Information, warning));
        return;
    }
    try {
        // The busy window lives as long as the try block, so it is gone before either closing
        // message appears.
        BusyWindow busy(this);
        // The month is the list position plus one: the first item gives 1, the twelfth 12.
        GisIndicators::run(Db::connection(SystemConfigConnection), ui->cmbStartMonth1->currentIndex() + 1,
                           ui->cmbStartYear1->currentText());
    } catch (const Db::Error& e) {
        MsgResult = QString::number(Msg::box(QStringLiteral("วิเคราะห์ข้อมูลไม่สำเร็จ ข้อมูลไม่มีการเปลี่ยนแปลง\r\n") + e.message(),
                                             Msg::OKOnly | Msg::Critical, warning));
        return;
    }
    MsgResult = QString::number(Msg::box(QStringLiteral("วิเคราะห์ข้อมูลเรียบร้อยแล้ว        "), Msg::OKOnly | Msg::Information,
                                         QStringLiteral("ผลการวิเคราะห์")));
}

void frmGIS::cmdExit_Click()
{
    unloadWindow(this);
}
