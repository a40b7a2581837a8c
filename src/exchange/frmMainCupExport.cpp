/*
 * Lists the pupils waiting for the national school export and starts that export, with an
 * ExportWindowCore keeping the run state and the chosen day. Both lists go the same way: the
 * columns are set, readList runs a query that fills the row keys and returns their number, and the
 * grid takes the keys only if readList reports success. Picking a past send makes the pupil list
 * read again for that day.
 */
#include "exchange/frmMainCupExport.h"
#include "ui_frmMainCupExport.h"

#include "exchange/NationalExport.h"
#include "exchange/NationalExportList.h"
#include "exchange/PeriodBox.h"
#include "exchange/SchoolExportPress.h"
#include "exchange/frmMainExportDate.h"
#include "exchange/frmShowAllExport.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

frmMainCupExport::frmMainCupExport(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmMainCupExport>())
{
    ui->setupUi(this);
    // The core is given pointers to the form's controls, so it can be made only after setupUi has
    // created them.
    m_core = std::make_unique<exchange::ExportWindowCore>(exchange::ExportWindowCore::Controls{
        this, ui->txtDue, ui->DTPickerPayDate, ui->lblWarning,
        {ui->cmdExportGeneralHistory, ui->cmdExportHistory, ui->cmdChecking, ui->cmdPatientHistoryExit}});
    exchange::preparePeriodBox(ui->txtDue);
    // Headings only until a list fills it.
    ui->MSFlexGridAll->setColumns(exchange::pendingPupilColumns());

    connect(ui->cmdExportHistory, &QPushButton::clicked, this, &frmMainCupExport::cmdExportHistory_Click);
    connect(ui->cmdChecking, &QPushButton::clicked, this, &frmMainCupExport::cmdChecking_Click);
    connect(ui->cmdPatientHistoryExit, &QPushButton::clicked, this, &frmMainCupExport::cmdPatientHistoryExit_Click);
    connect(ui->cmdExportGeneralHistory, &QPushButton::clicked, this,
            &frmMainCupExport::cmdExportGeneralHistory_Click);

    m_core->open([this] { ListPendingRecords(); });
}

frmMainCupExport::~frmMainCupExport() = default;

frmMainCupExport* frmMainCupExport::afterPendingDialog()
{
    txtClass answer;
    {
        // The inner block destroys the dialog before the main window is built. The answer is
        // declared outside it, as the dialog writes through the pointer and the text is read
        // afterwards.
        frmShowAllExport dialog;
        dialog.ServicePointCode = &answer;
        dialog.exec();
    }
    if (answer.txt == QLatin1String("1"))
        return nullptr;
    // Made without a parent, so whoever calls this has to take the window over.
    return new frmMainCupExport;
}

void frmMainCupExport::ListPendingRecords()
{
    ReviewGrid* grid = ui->MSFlexGridAll;
    grid->setColumns(exchange::pendingPupilColumns());
    ReviewKeys keys;
    const bool found = m_core->readList(
        [&] {
            keys = exchange::pendingPupils(SystemConfigConnection, ProjectYear, m_core->chosenDate());
            return keys.rowids.size();
        },
        exchange::nothingToExportMessage());
    if (!found)
        return;
    // A period number is proposed only once there are rows to send.
    m_core->proposePeriod([this] { exchange::drawPeriodNumber(ui->txtDue); });
    CenterForm(this);
    grid->showKeys(SystemConfigConnection, std::move(keys));
}

void frmMainCupExport::cmdExportHistory_Click()
{
    if (m_core->pickPastExport<frmMainExportDate>(QStringLiteral("1")))
        ListPendingRecords();
}

void frmMainCupExport::cmdChecking_Click()
{
    // The check list uses the same grid as the pupils, so it is not loaded while an export runs.
    if (!m_core->isRunning())
        ListCheckRecords();
}

void frmMainCupExport::ListCheckRecords()
{
    ReviewGrid* grid = ui->MSFlexGridAll;
    grid->setColumns(exchange::checkExaminationColumns());
    ReviewKeys keys;
    const bool found = m_core->readList(
        [&] {
            // No day is passed: a past send chosen for the pupil list does not narrow this one.
            keys = exchange::checkExaminations(SystemConfigConnection, ProjectYear);
            return keys.rowids.size();
        },
        QStringLiteral("ไม่พบข้อมูลที่ท่านต้องการ     "));
    if (!found)
        return;
    CenterForm(this);
    grid->showKeys(SystemConfigConnection, std::move(keys));
}

void frmMainCupExport::cmdExportGeneralHistory_Click()
{
    exchange::NationalExportOptions options;
    options.cupCode = CupCode;
    exchange::pressSchoolExport<exchange::NationalExport>(*m_core, std::move(options));
}
