#pragma once
#include "exchange/ExportWindowCore.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class frmExport;
}

// The unit's export window of the school programme: lists what the next
// export sends, proposes its period number, picks a past export day to
// send again, and runs the export into the D1 to D4 files.
class frmExport : public QWidget {
    Q_OBJECT
public:
    explicit frmExport(QWidget* parent = nullptr);
    ~frmExport() override;

    // The day of a past export to send again, or none for new rows.
    std::optional<QDate> chosenExportDate() const { return m_core->chosenDate(); }

public slots:
    void cmdExportHistory_Click();
    void cmdPatientHistoryExit_Click() { m_core->close(); }
    void cmdExportGeneralHistory_Click();

private:
    void FillExportGrid();

    std::unique_ptr<Ui::frmExport> ui;
    std::unique_ptr<exchange::ExportWindowCore> m_core;
};
