#pragma once
#include <QDate>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

class BuddhistDateEdit;
class ExportDatePicker;
class QLabel;
class QLineEdit;
class QWidget;

namespace exchange {

struct ExportFailure;

// What every export window does alike around its lists and its run, held
// beside the window rather than above it: the chosen day of a past export,
// the period box and export date, the warning label, the guard while a run
// goes on (commands disabled, closing refused), the history button's
// picker and message, the reading of a list, and the messages of a run
// that did not complete. The window keeps its lists and its run.
class ExportWindowCore : public QObject {
public:
    struct Controls {
        QWidget* window = nullptr;
        QLineEdit* txtDue = nullptr;
        BuddhistDateEdit* DTPickerPayDate = nullptr;
        QLabel* lblWarning = nullptr;
        QList<QWidget*> commands; // disabled, with the two boxes, while a run goes on
    };

    // Hides the warning label (keeping its room), lets Enter move on from
    // the period box and the date box, and watches the window's closing.
    explicit ExportWindowCore(const Controls& controls);

    // The day of a past export to send again, or none for new rows.
    std::optional<QDate> chosenDate() const { return m_chosenDate; }
    void choose(const QDate& day) { m_chosenDate = day; }
    void forgetChosenDate() { m_chosenDate.reset(); }

    // Opening: no day chosen, centred, `fillLists`, today in the date box,
    // no picker mode. Chosen again from the menu while it is open (and no
    // run goes on), the window runs `fillLists` again, so that it lists
    // what waits now; the period, the dates and the chosen day stay as
    // the user left them.
    void open(const std::function<void()>& fillLists);

    // A list that found rows proposes the next period number through
    // `draw`; listed again from the menu, a period already in the box
    // stays and no number is drawn.
    void proposePeriod(const std::function<void()>& draw);

    // The history button: ExportHistoryMode set to `mode`, the picker
    // shown; a picked day becomes the chosen day and is announced. False
    // when a run goes on or nothing was picked: nothing changes then.
    template <class Picker>
    bool pickPastExport(const QString& mode)
    {
        if (!beginPick(mode))
            return false;
        Picker picker(m_controls.window);
        return takePick(picker);
    }

    // Reads one list through `read`, which keeps the rows and returns
    // their count. A failed read is said as an error and an empty list with
    // `emptyMessage`; both give false.
    bool readList(const std::function<qsizetype()>& read, const QString& emptyMessage);

    QString period() const;
    QDate exportDate() const;
    // An empty period box is refused with its warning and gets the focus.
    bool periodGiven();

    // The run's commands: setRunning(true) disables them and refuses
    // closing until setRunning(false), which also hides the warning label
    // again with its first text, however the run ended.
    bool isRunning() const { return m_running; }
    void setRunning(bool running);
    // One run between setRunning(true) and (false); a failure is said.
    // True when the run completed.
    bool run(const std::function<void()>& run);
    // The warning label shown at once, before the run's long work.
    void showWarning();
    // Progress written into the warning label and painted.
    void sayProgress(const QString& text);
    // Paints the window during a run; no click or key may start anything
    // while the run's transaction is open.
    static void repaintDuringRun();

    void sayFailure(const ExportFailure& failure);
    void showError(const QString& description);
    // The close button: the window unloaded, unless a run goes on.
    void close();

    // Keeps a message box's answer where the program keeps the last one.
    static void remember(int answer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool beginPick(const QString& mode);
    bool takePick(ExportDatePicker& picker);

    void listAgain();

    Controls m_controls;
    std::function<void()> m_fillLists;
    bool m_listingAgain = false;
    std::optional<QDate> m_chosenDate;
    QSqlDatabase m_conn; // handed to the date picker, which does not use it
    bool m_running = false;
    QString m_warningCaption;
};

} // namespace exchange
