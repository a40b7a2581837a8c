/*
 * Builds the date picker's form and hands listDays a query for the national send days, which reads
 * ExportHistoryMode when it runs.
 */
#include "exchange/frmMainExportDate.h"
#include "ui_frmMainExportDate.h"

#include "exchange/ExportDays.h"
#include "shell/ProgramState.h"

frmMainExportDate::frmMainExportDate(QWidget* parent)
    : ExportDatePicker(parent)
    , ui(std::make_unique<Ui::frmMainExportDate>())
{
    ui->setupUi(this);
    listDays(ui->MSFlexGridAll, [] { return exchange::nationalExportDays(ExportHistoryMode.toString()); });
}

frmMainExportDate::~frmMainExportDate() = default;
