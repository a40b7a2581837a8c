#pragma once
#include "exchange/ElderlyExportWindow.h"

#include <memory>

namespace Ui {
class frmMainDentureExport;
}

// The provincial office's window that passes examinations, fittings and
// tooth charts on to the national department.
class frmMainDentureExport : public ElderlyExportWindow {
    Q_OBJECT
public:
    explicit frmMainDentureExport(QWidget* parent = nullptr);
    ~frmMainDentureExport() override;

protected:
    void fillLists() override;
    void fillHistoryList() override;
    void ShowCheckList() override;
    void ShowExamList();
    void ShowFittingList();

private:
    std::unique_ptr<Ui::frmMainDentureExport> ui;
};
