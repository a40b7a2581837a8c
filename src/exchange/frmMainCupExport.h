#pragma once
#include "exchange/ExportWindowCore.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class frmMainCupExport;
}

// The provincial office's export to the national level: lists the pupils
// the next send takes (or those of a past send's day), draws the period
// number, shows the check list of tooth examinations, and sends the D1 to
// D3 files.
class frmMainCupExport : public QWidget {
    Q_OBJECT
public:
    explicit frmMainCupExport(QWidget* parent = nullptr);
    ~frmMainCupExport() override;

    // What the menu opens: the pending-records dialog first, per unit;
    // the window only when the user goes on there ("ยกเลิกการส่งออก"
    // opens nothing and gives null).
    static frmMainCupExport* afterPendingDialog();

    // The day of a past send to send again, or none for rows not yet sent.
    std::optional<QDate> chosenExportDate() const { return m_core->chosenDate(); }

public slots:
    void cmdExportHistory_Click();
    void cmdChecking_Click();
    void cmdPatientHistoryExit_Click() { m_core->close(); }
    void cmdExportGeneralHistory_Click();

private:
    void ListPendingRecords();
    void ListCheckRecords();

    std::unique_ptr<Ui::frmMainCupExport> ui;
    std::unique_ptr<exchange::ExportWindowCore> m_core;
};
