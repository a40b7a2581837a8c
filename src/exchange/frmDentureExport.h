#pragma once
#include "exchange/ElderlyExportWindow.h"

#include <memory>

namespace Ui {
class frmDentureExport;
}

// The unit's window that sends its denture fittings (F2) and tooth charts
// (F3) to the provincial office.
class frmDentureExport : public ElderlyExportWindow {
    Q_OBJECT
public:
    explicit frmDentureExport(QWidget* parent = nullptr);
    ~frmDentureExport() override;

protected:
    void fillLists() override;
    void fillHistoryList() override;
    void ShowCheckList() override;
    void ShowFittingList();

private:
    std::unique_ptr<Ui::frmDentureExport> ui;
};
