#pragma once
#include "exchange/ExportDatePicker.h"

#include <memory>

namespace Ui {
class frmExportDate;
}

// The modal export-date picker of the unit and elderly exports: lists the
// days of past exports (ExportDate) of the table that ExportHistoryMode
// names; a click on a day hands it back, as its long date text, in
// ServicePointName.
class frmExportDate : public ExportDatePicker {
    Q_OBJECT
public:
    explicit frmExportDate(QWidget* parent = nullptr);
    ~frmExportDate() override;

private:
    std::unique_ptr<Ui::frmExportDate> ui;
};
