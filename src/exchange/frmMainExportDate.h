#pragma once
#include "exchange/ExportDatePicker.h"

#include <memory>

namespace Ui {
class frmMainExportDate;
}

// The provincial office's export-date picker: lists the days of the office's
// sends to the national level (EditDate) of the table that
// ExportHistoryMode names ("1" to "3"); answers as frmExportDate does.
class frmMainExportDate : public ExportDatePicker {
    Q_OBJECT
public:
    explicit frmMainExportDate(QWidget* parent = nullptr);
    ~frmMainExportDate() override;

private:
    std::unique_ptr<Ui::frmMainExportDate> ui;
};
