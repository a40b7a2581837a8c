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

public slots:
    // Examinations (F1), fittings (F2) and tooth charts (F3), each in its
    // own transaction; a kind that fails is said and the next one runs.
    void cmdExportGeneralHistory_Click();

protected:
    void fillLists() override;
    // A chosen day changes the examination list only.
    void fillHistoryList() override { ShowExamList(); }
    void ShowCheckList() override;
    void ShowExamList();
    void ShowFittingList();
    void ExportFittingFile();
    void ExportToothExamFile();

private:
    using OfficeRun = exchange::ElderlyExportResult (exchange::ElderlyExport::*)(const exchange::ElderlyExportOptions&,
                                                                                 const QString&);
    // One kind; a failure is said and the press goes on.
    void runOfficeKind(OfficeRun run);
    std::unique_ptr<Ui::frmMainDentureExport> ui;
};
