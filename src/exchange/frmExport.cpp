/*
 * Shows the pending rows in a grid and starts the school export, with the work around both done by
 * a shared ExportWindowCore. The core holds the chosen past day: FillExportGrid reads its rows by
 * that day, and picking another day fills the grid again. The period number is proposed only after
 * a list was found, and the export press hands the same core to pressSchoolExport.
 */
#include "exchange/frmExport.h"
#include "ui_frmExport.h"

#include "exchange/ExportList.h"
#include "exchange/NumberedListGrid.h"
#include "exchange/PeriodBox.h"
#include "exchange/SchoolExportPress.h"
#include "exchange/frmExportDate.h"
#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QHeaderView>

frmExport::frmExport(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmExport>())
{
    ui->setupUi(this);
    // Built after setupUi because it is handed pointers to the form's widgets, and before open(),
    // which needs it to fill the grid.
    m_core = std::make_unique<exchange::ExportWindowCore>(exchange::ExportWindowCore::Controls{
        this, ui->txtDue, ui->DTPickerPayDate, ui->lblWarning,
        {ui->cmdExportGeneralHistory, ui->cmdExportHistory, ui->cmdPatientHistoryExit}});
    exchange::preparePeriodBox(ui->txtDue);
    ui->MSFlexGridAll->verticalHeader()->hide();

    connect(ui->cmdExportHistory, &QPushButton::clicked, this, &frmExport::cmdExportHistory_Click);
    connect(ui->cmdPatientHistoryExit, &QPushButton::clicked, this, &frmExport::cmdPatientHistoryExit_Click);
    connect(ui->cmdExportGeneralHistory, &QPushButton::clicked, this, &frmExport::cmdExportGeneralHistory_Click);

    m_core->open([this] { FillExportGrid(); });
}

frmExport::~frmExport() = default;

void frmExport::FillExportGrid()
{
    QTableWidget* grid = ui->MSFlexGridAll;
    exchange::layOutNumberedGrid(grid,
                                 {QStringLiteral("PID"), QStringLiteral("วันที่ตรวจ"), QStringLiteral("ชื่อนักเรียน"),
                                  QStringLiteral("โรงเรียน"), QStringLiteral("#16"), QStringLiteral("#26"),
                                  QStringLiteral("#36"), QStringLiteral("#46"), QStringLiteral("#17"),
                                  QStringLiteral("#27"), QStringLiteral("#37"), QStringLiteral("#47")},
                                 {1500, 1600, 1400, 1600, 500, 500, 500, 500, 500, 500, 500, 500});
    // The whole citizen ID must show; the given width assumed a smaller font.
    const int idWidth = grid->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) + 12;
    // Only ever widens: with digits that take 110 pixels in all the floor is 122, and a column
    // already at 130 stays at 130.
    grid->setColumnWidth(2, qMax(grid->columnWidth(2), idWidth));

    QVector<QStringList> rows;
    // The callback fills rows by reference and returns their count; a false result leaves the grid
    // laid out but without these rows, and no period is proposed.
    const bool found = m_core->readList(
        [&] {
            rows = exchange::pendingGeneralHistory(Db::connection(SystemConfigConnection), ProjectYear,
                                                   m_core->chosenDate());
            return rows.size();
        },
        exchange::nothingToExportMessage());
    if (!found)
        return;
    m_core->proposePeriod([this] { exchange::drawPeriodNumber(ui->txtDue); });
    CenterForm(this);
    exchange::fillNumberedGrid(grid, rows);
}

void frmExport::cmdExportHistory_Click()
{
    // The grid is filled again only when the picker reports a choice; otherwise the present list
    // stays.
    if (m_core->pickPastExport<frmExportDate>(QStringLiteral("1")))
        FillExportGrid();
}

void frmExport::cmdExportGeneralHistory_Click()
{
    exchange::pressSchoolExport<exchange::SchoolExport>(*m_core, exchange::SchoolExportOptions{});
}
