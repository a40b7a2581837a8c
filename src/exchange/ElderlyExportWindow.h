#pragma once
#include "exchange/ElderlyExportLists.h"
#include "exchange/ExportWindowCore.h"

#include <QDate>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace exchange {
class ElderlyExport;
struct ElderlyExportOptions;
struct ElderlyExportResult;
} // namespace exchange

class QLineEdit;
class QTableWidget;

// What the three elderly export windows share on top of the export-window
// core: the window's own period counter, the lists of examinations and
// fittings on either side (unit or office), the run of one file kind with
// its count and message, and the buttons every one of them has. Each
// window lays out its own controls (.ui) under the shared names, then
// calls setUpControls() and Form_Load().
class ElderlyExportWindow : public QWidget {
    Q_OBJECT
public:
    ~ElderlyExportWindow() override;

    // The day of a past export to send again, or none for new rows.
    std::optional<QDate> chosenExportDate() const { return m_core->chosenDate(); }
    // The count the last run wrote, as "000000000000.00".
    QString exportCountText() const { return m_exportCountText; }
    // Chooses the day of a past export to send again (the history button).
    void chooseExportDate(const QDate& day) { m_core->choose(day); }

public slots:
    void cmdPatientHistoryExit_Click() { m_core->close(); }
    // Picks the day of a past export; the window lists and sends it.
    void cmdExportHistory_Click();
    void cmdChecking_Click() { ShowCheckList(); }

protected:
    // `historyMode` is the picker's mode for this window; the counter
    // columns name its period counter in MaxNumber.
    ElderlyExportWindow(QWidget* parent, QString historyMode, QString counterColumn, QString counterDateColumn);

    void setUpControls();
    // Opening: no day chosen, centred, the lists, today in the date box,
    // no picker mode.
    void Form_Load();
    // The window's lists (filled when it opens).
    virtual void fillLists() = 0;
    // The list filled again after a past export day was picked.
    virtual void fillHistoryList() = 0;
    virtual void ShowCheckList() = 0;

    // The lists of examinations and fittings waiting on `side` (or those
    // of the chosen day), and the examinations the next press sends.
    void showExamList(QTableWidget* grid, exchange::ElderlySide side);
    void showFittingList(QTableWidget* grid, exchange::ElderlySide side);
    void showExamCheckList(QTableWidget* grid, exchange::ElderlySide side);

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

    // An empty period box is refused with its warning and gets the focus;
    // a blank is a period number as typed.
    bool periodGiven() { return m_core->periodGiven(); }
    // A missing export folder is refused with its warning.
    bool foldersReady();
    // The run's values from the window's controls and chosen day.
    exchange::ElderlyExportOptions exportOptions();
    using KindRun = std::function<exchange::ElderlyExportResult(exchange::ElderlyExport&,
                                                                const exchange::ElderlyExportOptions&)>;
    // One kind's run: the count kept and its message said once committed,
    // or its refusal or failure said. False when it did not complete.
    bool runKind(const KindRun& run, const exchange::ElderlyExportOptions& options);
    // The same with the window's commands disabled while it runs.
    bool runKindAlone(const KindRun& run, const exchange::ElderlyExportOptions& options);

    void setRunning(bool running) { m_core->setRunning(running); }
    bool isRunning() const { return m_core->isRunning(); }
    void closeWindow() { m_core->close(); }
    void forgetChosenDate() { m_core->forgetChosenDate(); }
    void repaintDuringRun() { exchange::ExportWindowCore::repaintDuringRun(); }

private:
    std::unique_ptr<exchange::ExportWindowCore> m_core;
    QLineEdit* m_txtDue = nullptr;
    const QString m_historyMode;
    const QString m_counterColumn;
    const QString m_counterDateColumn;
    double m_exportCount = 0;
    QString m_exportCountText;
};
