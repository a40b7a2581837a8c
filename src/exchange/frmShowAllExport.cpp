/*
 * Shows how many D1, D2 and D3 rows each unit still has to send, and lets the user go on or
 * cancel. The table is filled once, during construction, so a message about a failed or empty read
 * appears before the dialog itself. Cancelling is reported through ServicePointCode, which the
 * caller sets between construction and exec.
 */
#include "exchange/frmShowAllExport.h"
#include "ui_frmShowAllExport.h"

#include "exchange/NationalExportList.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QHeaderView>

frmShowAllExport::frmShowAllExport(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmShowAllExport>())
{
    ui->setupUi(this);
    ui->MSFlexGridRandom->verticalHeader()->hide();
    connect(ui->cmdRecord, &QPushButton::clicked, this, &frmShowAllExport::cmdRecord_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmShowAllExport::cmdExit_Click);
    Form_Load();
    ui->cmdRecord->setFocus();
}

frmShowAllExport::~frmShowAllExport() = default;

void frmShowAllExport::Form_Load()
{
    CenterForm(this);
    ListCupPendingCounts();
}

void frmShowAllExport::ListCupPendingCounts()
{
    QTableWidget* grid = ui->MSFlexGridRandom;
    grid->setColumnCount(6);
    // Rows are cleared first, so a failed or empty read leaves the headings alone.
    grid->setRowCount(0);
    grid->setHorizontalHeaderLabels({QString(), QStringLiteral("ลำดับ"), QStringLiteral("ชื่อ CUP"),
                                     QStringLiteral("จำนวนข้อมูลประวัติทั่วไป(D1)"),
                                     QStringLiteral("จำนวนข้อมูลการตรวจฟัน(D2)"),
                                     QStringLiteral("จำนวนข้อมูลการ Viviroz (D3)")});
    const int widths[] = {100, 500, 1700, 2500, 2500, 2500};
    // Given in twips for a smaller font: a larger one widens them alike.
    const double scale = std::max(1.0, grid->fontMetrics().horizontalAdvance(QLatin1Char('0')) / 6.0);
    // Fifteen twips make a pixel, and adding 0.5 rounds to the nearest one. At scale 1 a width of
    // 2500 gives 167 pixels; with a digit 9 pixels wide the scale is 1.5 and 1700 gives 170.
    for (int c = 0; c < 6; ++c)
        grid->setColumnWidth(c, int(widths[c] / 15.0 * scale + 0.5));

    QVector<exchange::CupPendingCount> counts;
    // Caught here because an exception leaving the constructor would also end afterPendingDialog,
    // and the main window would not open.
    try {
        counts = exchange::cupPendingCounts(Db::connection(SystemConfigConnection));
    } catch (const Db::Error& e) {
        MsgResult = QString::number(
            Msg::box(QStringLiteral("มีข้อผิดพลาดเกิดขึ้น\r\n") + e.message(), Msg::OKOnly | Msg::Critical));
        return;
    }
    if (counts.isEmpty()) {
        MsgResult = QString::number(Msg::box(QStringLiteral("ไม่พบข้อมูลการส่งออก     "),
                                             Msg::OKOnly | Msg::Information, QStringLiteral("ไม่พบข้อมูล")));
        return;
    }
    grid->setRowCount(counts.size());
    for (int r = 0; r < counts.size(); ++r) {
        const exchange::CupPendingCount& c = counts.at(r);
        const QString cells[] = {QString::number(r + 1), c.cupName, QString::number(c.generalHistory),
                                 QString::number(c.toothExamination), QString::number(c.viviroz)};
        // The five cells go to columns 1 to 5; column 0 has an empty heading and gets no item. The
        // grid owns the items it is given.
        for (int i = 0; i < 5; ++i)
            grid->setItem(r, i + 1, new QTableWidgetItem(cells[i]));
    }
}

void frmShowAllExport::cmdRecord_Click()
{
    accept();
}

void frmShowAllExport::cmdExit_Click()
{
    // Without a pointer, cancelling shows only in the dialog's result code. Escape calls reject
    // directly and leaves the answer unset, which afterPendingDialog takes as going on.
    if (ServicePointCode)
        ServicePointCode->txt = QStringLiteral("1");
    reject();
}
