#pragma once
#include <QDate>
#include <QSqlDatabase>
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
    std::optional<QDate> chosenExportDate() const { return m_chosenDate; }

public slots:
    void cmdExportHistory_Click();
    void cmdPatientHistoryExit_Click();
    void cmdExportGeneralHistory_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void FillExportGrid();
    void NextDueNumber();
    void setRunning(bool running);
    void closeWindow();
    void showError(const QString& description);

    std::unique_ptr<Ui::frmExport> ui;
    std::optional<QDate> m_chosenDate;
    QSqlDatabase m_conn; // handed to the date picker, which does not use it
    bool m_running = false;
};
