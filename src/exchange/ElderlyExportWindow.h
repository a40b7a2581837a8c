#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace exchange {
class ElderlyExport;
struct ElderlyExportOptions;
struct ElderlyExportResult;
struct ExportFailure;
} // namespace exchange

class BuddhistDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// What the three elderly export windows share: the period box, the export
// date, the chosen past export day, the state while a run goes on, and the
// close button. Each window lays out its own controls (.ui) under the
// shared names and then calls setUpControls() and Form_Load().
class ElderlyExportWindow : public QWidget {
    Q_OBJECT
public:
    // The day of a past export to send again, or none for new rows.
    std::optional<QDate> chosenExportDate() const { return m_chosenDate; }
    // The count the last run wrote, as "000000000000.00".
    QString exportCountText() const { return m_exportCountText; }
    // Chooses the day of a past export to send again (the history button).
    void chooseExportDate(const QDate& day) { m_chosenDate = day; }

public slots:
    void cmdPatientHistoryExit_Click();
    // Picks the day of a past export; the window lists and sends it.
    void cmdExportHistory_Click();
    void cmdChecking_Click() { ShowCheckList(); }

protected:
    explicit ElderlyExportWindow(QWidget* parent);

    void setUpControls();
    // Opening: no day chosen, centred, the lists, today in the date box,
    // no picker mode.
    void Form_Load();
    // The window's lists (filled when it opens).
    virtual void fillLists() {}
    // The list filled again after a past export day was picked.
    virtual void fillHistoryList() {}
    virtual void ShowCheckList() {}

    using Rows = QVector<QStringList>;
    // One list: the grid laid out afresh (column 0 empty, 1 the running
    // number, then `headers`), the rows read; none: `emptyMessage`, nothing
    // more; some: the next period number, the window centred, the rows.
    // Returns whether rows were shown.
    bool showList(QTableWidget* grid, const QStringList& headers, const QList<int>& twips,
                  const std::function<Rows()>& read, const QString& emptyMessage, bool proposePeriod);
    // Books the next period number of the window's counter into txtDue;
    // a refused counter is reported and leaves the box as it was.
    void NextDueNumber();
    // The leading zeros of the count text as blanks.
    void BlankLeadingZeros();

    QString m_historyMode;     // the picker's mode for this window
    QString m_counterColumn;   // the window's period counter in MaxNumber
    QString m_counterDateColumn;

    // An empty period box is refused with its warning and gets the focus;
    // a blank is a period number as typed.
    bool periodGiven();
    // A missing export folder is refused with its warning.
    bool foldersReady();
    // The run's values from the window's controls and chosen day.
    exchange::ElderlyExportOptions exportOptions();
    using KindRun = std::function<exchange::ElderlyExportResult(exchange::ElderlyExport&,
                                                                const exchange::ElderlyExportOptions&)>;
    // One kind's run: the count kept and its message said once committed,
    // or its refusal or failure said. False when it did not complete.
    bool runKind(const KindRun& run, const exchange::ElderlyExportOptions& options);
    void sayFailure(const exchange::ExportFailure& failure);

    void closeEvent(QCloseEvent* event) override;
    void setRunning(bool running);
    bool isRunning() const { return m_running; }
    void closeWindow();
    void showError(const QString& description);
    // Paints the window during a run; no click or key may start anything
    // while the run's transaction is open.
    void repaintDuringRun();
    static void remember(int answer);

    QLineEdit* txtDue = nullptr;
    BuddhistDateEdit* DTPickerPayDate = nullptr;
    QLabel* lblWarning = nullptr;
    QPushButton* cmdExportGeneralHistory = nullptr;
    QPushButton* cmdExportHistory = nullptr;
    QPushButton* cmdChecking = nullptr;
    QPushButton* cmdPatientHistoryExit = nullptr;

    std::optional<QDate> m_chosenDate;
    QSqlDatabase conn; // handed to the date picker, which does not use it
    double m_exportCount = 0;
    QString m_exportCountText;

private:
    bool m_running = false;
};
