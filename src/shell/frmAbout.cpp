/*
 * Shows the program's version and credits, and opens other windows from it. The constructor builds
 * the labels and the drawn picture; the two buttons answer through signals, while the picture and
 * lblProvincePay answer through eventFilter, which passes left clicks to their handlers.
 * StartSysInfo finds the system information tool through GetKeyValue's registry reads and starts
 * it. PrintTotalPayReport stands apart from these and previews a report over VivirozPayDetail.
 */
#include "shell/frmAbout.h"
#include "ui_frmAbout.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/SystemTool.h"
#include "shell/ProgramState.h"
#include "shell/ReportFiles.h"
#include "shell/SharedRoutines.h"
#include "shell/WindowRegistry.h"
#include "shell/frmReportS.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kValueBuffer = 1024;

// The box's picture: a molar with a sealant shine, drawn rather than shipped.
QPixmap toothPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(QColor(225, 240, 255));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shape is laid out on a 100 by 100 grid and scaled: at size 120, s is 1.2 and the
    // starting point (22, 30) lands at (26.4, 36).
    const double s = size / 100.0;
    QPainterPath tooth;
    // The curves run clockwise from the upper left and end at the starting point, so the outline
    // is closed. Left and right mirror each other about x = 50; a moved point needs its partner
    // moved too.
    tooth.moveTo(22 * s, 30 * s);
    tooth.cubicTo(20 * s, 10 * s, 42 * s, 12 * s, 50 * s, 20 * s);
    tooth.cubicTo(58 * s, 12 * s, 80 * s, 10 * s, 78 * s, 30 * s);
    tooth.cubicTo(77 * s, 50 * s, 72 * s, 60 * s, 68 * s, 88 * s);
    tooth.cubicTo(64 * s, 94 * s, 58 * s, 88 * s, 56 * s, 70 * s);
    tooth.cubicTo(54 * s, 60 * s, 46 * s, 60 * s, 44 * s, 70 * s);
    tooth.cubicTo(42 * s, 88 * s, 36 * s, 94 * s, 32 * s, 88 * s);
    tooth.cubicTo(28 * s, 60 * s, 23 * s, 50 * s, 22 * s, 30 * s);
    p.setPen(QPen(QColor(90, 110, 140), 2 * s));
    p.setBrush(Qt::white);
    p.drawPath(tooth);
    // Without a pen the shine gets no outline, and its alpha of 160 lets the white tooth show
    // through.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 190, 255, 160));
    p.drawEllipse(QRectF(32 * s, 22 * s, 36 * s, 10 * s));
    return pixmap;
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmAbout>())
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("เกี่ยวกับโปรแกรม Viviroz ") + versionText());
    ui->lblVersion->setText(QStringLiteral("Version: ") + versionText());
    ui->Picture3->setPixmap(toothPicture(120));

    const QStringList description = {
        QStringLiteral("ผู้พัฒนาโปรแกรม"),
        QStringLiteral("คณะทำงานพัฒนาโปรแกรม Viviroz"),
        QStringLiteral("งานทันตสาธารณสุข"),
        QStringLiteral("โครงการบริการทันตกรรมสาธารณะ"),
        QStringLiteral("ติดต่อผู้ดูแลระบบของหน่วยบริการ"),
    };
    auto* layout = ui->descriptionLayout;
    // The index also picks the place in lblDescription, so that array must have room for each line
    // of the list.
    for (int i = 0; i < description.size(); ++i) {
        // Frame1 owns the label; lblDescription only points to it.
        auto* label = new QLabel(description.at(i), ui->Frame1);
        label->setObjectName(QStringLiteral("lblDescription_%1").arg(i));
        if (i == 0)
            label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        layout->addWidget(label);
        lblDescription[i] = label;
    }

    ui->Picture3->installEventFilter(this);
    ui->lblProvincePay->installEventFilter(this);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(ui->cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

// Defined here because unique_ptr needs the complete Ui::frmAbout to delete it, and only this file
// includes the generated header.
frmAbout::~frmAbout() = default;

QString frmAbout::versionText()
{
    return QStringLiteral("4.50");
}

void frmAbout::Form_Load()
{
    CenterForm(this);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release of the left button; true stops the event there, and everything else goes
    // on to QWidget.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui->lblProvincePay) {
            lblProvincePay_Click();
            return true;
        }
        if (watched == ui->Picture3) {
            Picture3_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmAbout::cmdOK_Click()
{
    unloadWindow(this);
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::lblProvincePay_Click()
{
    // Modal by its registration; nothing opens until that window exists.
    WindowRegistry::instance().open(QStringLiteral("frmReport"));
}

void frmAbout::Picture3_Click()
{
    WindowRegistry::instance().open(QStringLiteral("frmBkkReport"));
}

// A missing value empties KeyVal and gives false. Text is returned without its terminator, and a
// number as decimal digits, so a stored 0x10 comes back as "16".
bool frmAbout::GetKeyValue(quintptr KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal)
{
    const auto value = Registry::read(KeyRoot, KeyName, SubKeyRef);
    if (!value) {
        KeyVal.clear();
        return false;
    }
    if (value->type == Registry::REG_SZ) {
        // The length is checked before the terminator is cut, so the terminator counts: 1023
        // characters and a terminator fit, 1024 and a terminator do not.
        QString text = value->data.toString();
        // A value that does not fit the buffer cannot be read.
        if (text.size() > kValueBuffer) {
            KeyVal.clear();
            return false;
        }
        if (text.endsWith(QChar(0)))
            text.chop(1);
        KeyVal = text;
    } else if (value->type == Registry::REG_DWORD) {
        KeyVal = QString::number(value->data.toUInt());
    }
    return true;
}

void frmAbout::StartSysInfo()
{
    QString path;
    // This PATH value is used as the program's full path, so it is started as it stands.
    bool found = GetKeyValue(Registry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                             QStringLiteral("PATH"), path);
    // Asked only when the first key gave nothing. This value names a folder, so the program's file
    // name is added and the file must exist before found is set.
    if (!found && GetKeyValue(Registry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                              QStringLiteral("MSINFO"), path)) {
        const QString tool = QDir(path).filePath(QStringLiteral("MSINFO32.EXE"));
        if (QFileInfo::exists(tool)) {
            path = tool;
            found = true;
        }
    }
    // start() runs only with a path that was found; a failed search and a failed start end in the
    // same message.
    if (!found || !SystemTool::start(path))
        Msg::box(QStringLiteral(" ขออภัย ขณะนี้ไม่สามารถรายงานข้อมูลระบบได้  "), Msg::OKOnly);
}

void frmAbout::PrintTotalPayReport()
{
    // Each step goes on when the one before failed: the preview opens in
    // any case, with whatever the report could be given.
    std::shared_ptr<Rpt::Report> report;
    try {
        report = ReportFiles::open(QStringLiteral("GlobalTotalPay"));
    } catch (const Rpt::Error&) {
    }
    // The pointer is still null when open threw Rpt::Error, so the data source is set only on a
    // report that exists.
    if (report) {
        try {
            report->setDataSource(Db::connection(SystemConfigConnection), QStringLiteral("Select * From VivirozPayDetail"));
        } catch (const Db::Error&) {
        }
    }
    // The report may be null here, or have no data source when the database step threw Db::Error;
    // preview has to cope with both.
    frmReportS::preview(report, QStringLiteral("รายละเอียดราย Case"), this);
}
