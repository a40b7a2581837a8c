#include "shell/frmDateAdjust.h"
#include "ui_frmDateAdjust.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/DatabaseRepair.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QMdiSubWindow>

frmDateAdjust::frmDateAdjust(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmDateAdjust>())
{
    ui->setupUi(this);
    connect(ui->cmdAdjust, &QPushButton::clicked, this, &frmDateAdjust::cmdAdjust_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmDateAdjust::cmdExit_Click);
}

frmDateAdjust::~frmDateAdjust() = default;

void frmDateAdjust::Form_Load()
{
    CenterForm(this);
}

void frmDateAdjust::cmdAdjust_Click()
{
    DatabaseRepair::adjustExamDates(Db::connection(SystemConfigConnection));
    MsgResult = QString::number(Msg::box(QStringLiteral("ปรับวันที่ในฐานข้อมูลเรียบร้อยแล้ว           "),
                                         Msg::OKOnly | Msg::Information, QStringLiteral("Information")));
}

void frmDateAdjust::cmdExit_Click()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}
