/*
 * Runs the window that shows a unit's audit summary, with captions, tables and legend taken from
 * the Kind given by the derived window. Loading fills the unit list and leaves it unselected. The
 * check button, or Enter in the list, clears the old figures, asks AuditSummaryFigures for the
 * chosen unit and puts the months into the grid and the totals into the boxes. A refusal, a
 * database error or an empty result ends the check early with a message.
 */
#include "review/AuditSummaryWindow.h"
#include "ui_AuditSummaryWindow.h"

#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "review/CheckWindowSupport.h"
#include "shell/SharedRoutines.h"
#include "shell/UnitPicker.h"

#include <QKeyEvent>

using namespace review;

AuditSummaryWindow::AuditSummaryWindow(const Kind& kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_figures(kind.tables)
    , ui(std::make_unique<Ui::AuditSummaryWindow>())
{
    ui->setupUi(this);
    setWindowTitle(m_kind.caption);
    ui->Label2_1->setText(m_kind.legend);
    ui->cmbCUP->setEditable(false);
    ui->cmbCUP->installEventFilter(this);
    connect(ui->cmdCheck, &QPushButton::clicked, this, &AuditSummaryWindow::cmdCheck_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &AuditSummaryWindow::cmdExit_Click);
    // Runs last because it fills the list and grid that setupUi creates.
    Form_Load();
}

// Defined here, where the generated Ui class is complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
AuditSummaryWindow::~AuditSummaryWindow() = default;

QSize AuditSummaryWindow::sizeHint() const
{
    return {700, 560};
}

void AuditSummaryWindow::Form_Load()
{
    // The codes are looked up later by the list's index, so the list and m_cupCodes must keep the
    // same order and length.
    m_cupCodes = UnitPicker::fill(ui->cmbCUP, ProvinceCode);
    ui->cmbCUP->setCurrentIndex(-1);
    layOutGrid();
}

bool AuditSummaryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the unit list shows the unit's summary.
    if (watched == ui->cmbCUP && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdCheck_Click();
            // Returning true ends the key press here, so the list does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AuditSummaryWindow::layOutGrid()
{
    ui->MSFlexGridSummary->setColumns({
        {QStringLiteral("เดือน"), 900, {}},
        {QStringLiteral("ปี"), 700, {}},
        {m_kind.caseHeader, m_kind.caseWidth, {}},
        {QStringLiteral("จำนวนข้อมูลที่ผ่านการตรวจสอบ"), 2300, {}},
        {QStringLiteral("ร้อยละความถูกต้อง"), 1700, {}},
    });
}

void AuditSummaryWindow::clearFigures()
{
    for (QLineEdit* box : {ui->txtTotalCase, ui->txtTotalPass, ui->txtNoPass, ui->txtPercent, ui->txtDistribute})
        box->clear();
}

void AuditSummaryWindow::cmdCheck_Click()
{
    const int unit = ui->cmbCUP->currentIndex();
    // The index is -1 until a unit is chosen; the upper bound protects the look-up in m_cupCodes
    // below.
    if (unit < 0 || unit >= m_cupCodes.size()) {
        refuse(QStringLiteral("กรุณาเลือก CUP ที่ต้องการข้อมูล         "), QStringLiteral("สรุปผลการตรวจสอบ"));
        return;
    }
    // Another unit's figures never stay beside this one's months.
    layOutGrid();
    clearFigures();
    AuditSummary summary;
    try {
        summary = m_figures.of(m_cupCodes.at(unit).CupCode);
    } catch (const Db::Error& e) {
        // The boxes were emptied before the query, so after an error they stay blank instead of
        // showing the previous unit.
        reportDatabaseError(e.message());
        return;
    }
    if (!summary.found) {
        reportNothingFound(QStringLiteral("ไม่พบข้อมูลการเคลือบหลุมร่องฟันในช่วงเวลาที่ท่านต้องการ     "));
        return;
    }
    QList<QVariantList> rows;
    for (const QStringList& month : summary.months) {
        QVariantList row;
        // Starts at 1 because cell 0 is the month's running number, which has no column in
        // layOutGrid. The other five cells match its five columns in order.
        for (int c = 1; c < month.size(); ++c)
            row.append(month.at(c));
        rows.append(row);
    }
    ui->MSFlexGridSummary->showRows(std::move(rows));
    ui->txtTotalCase->setText(summary.totalCase);
    ui->txtTotalPass->setText(summary.totalPass);
    ui->txtNoPass->setText(summary.noPass);
    ui->txtPercent->setText(summary.percent);
    ui->txtDistribute->setText(summary.distribute);
}

void AuditSummaryWindow::cmdExit_Click()
{
    unloadWindow(this);
}
