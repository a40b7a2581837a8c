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

public slots:
    void cmdExportGeneralHistory_Click();

protected:
    void fillLists() override { ShowFittingList(); }
    void fillHistoryList() override { ShowFittingList(); }
    // The tooth charts the next press sends (the day chosen included).
    void ShowCheckList() override;
    void ShowFittingList();
    // The fittings (F2), then the tooth charts (F3); each is committed
    // before the next starts, and a failure stops the press there.
    void ExportFittingFile();
    void ExportToothExamFile();

private:
    std::unique_ptr<Ui::frmDentureExport> ui;
};
