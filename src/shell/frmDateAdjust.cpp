/*
 * Offers one button that brings the examination dates in the main database into agreement through
 * DatabaseRepair, and sizes its explanatory text to fit; the opener calls Form_Load() to centre
 * the window.
 */
#include "shell/frmDateAdjust.h"
#include "ui_frmDateAdjust.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/DatabaseRepair.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QMdiSubWindow>
#include <QPlainTextEdit>

frmDateAdjust::frmDateAdjust(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmDateAdjust>())
{
    ui->setupUi(this);
    // The explanation is read whole: the box takes the size of its lines,
    // in whatever font the desktop gives it.
    QPlainTextEdit* text = ui->Text1;
    const QFontMetrics metrics(text->font());
    // Empty lines stay in the list, so they count towards the height.
    const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    // Both sides of margin and frame, plus 4 pixels to spare: a margin of 4 and a frame of 1 give
    // 2 * (4 + 1) + 4 = 14.
    const int margins = 2 * (int(text->document()->documentMargin()) + text->frameWidth()) + 4;
    text->setMinimumSize(width + margins, int(lines.size()) * metrics.lineSpacing() + margins);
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
    // Shown only after the adjustment has returned.
    MsgResult = QString::number(Msg::box(QStringLiteral("ปรับวันที่ในฐานข้อมูลเรียบร้อยแล้ว           "),
                                         Msg::OKOnly | Msg::Information, QStringLiteral("Information")));
}

void frmDateAdjust::cmdExit_Click()
{
    unloadWindow(this);
}
