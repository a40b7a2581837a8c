/*
 * Lists past export days in the picker's grid, reading ExportHistoryMode when the list is queried
 * to select which days appear.
 */
#include "exchange/frmExportDate.h"
#include "ui_frmExportDate.h"

#include "exchange/ExportDays.h"
#include "shell/ProgramState.h"

frmExportDate::frmExportDate(QWidget* parent)
    : ExportDatePicker(parent)
    , ui(std::make_unique<Ui::frmExportDate>())
{
    ui->setupUi(this);
    listDays(ui->MSFlexGridAll, [] { return exchange::exportDays(ExportHistoryMode.toString()); });
}

frmExportDate::~frmExportDate() = default;
