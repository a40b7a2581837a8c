#pragma once
#include "exchange/ElderlyExportWindow.h"

#include <memory>

namespace Ui {
class frmElderExamExport;
}

// The unit's window that sends its elders' oral examinations (F1) to the
// provincial office.
class frmElderExamExport : public ElderlyExportWindow {
    Q_OBJECT
public:
    explicit frmElderExamExport(QWidget* parent = nullptr);
    ~frmElderExamExport() override;

public slots:
    void cmdExportGeneralHistory_Click();

protected:
    void fillLists() override { ShowExamList(); }
    void fillHistoryList() override { ShowExamList(); }
    void ShowCheckList() override;
    void ShowExamList();

private:
    std::unique_ptr<Ui::frmElderExamExport> ui;
};
