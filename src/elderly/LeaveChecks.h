#pragma once
#include <QHash>
#include <QObject>

#include <functional>

class QWidget;

// Runs a field's check when the focus really leaves the field, as the
// users' "lost focus" means it:
// - not when a message box, another window or a popup takes activation,
//   so that no check cascades from the message of another;
// - not for a field that the focus only passed through: a check that puts
//   the focus back into its own field while the focus is on its way to the
//   next one makes that next field lose a focus it never received, and its
//   check must not run (two refusing fields would throw the focus back and
//   forth);
// - not while another check is running, in this watcher or another;
// - not for a field hidden with its window as the window closes.
// Its owner deletes it first when destroyed, so that no check runs on
// fields being destroyed.
// A real leaving is handed to the field itself before its check runs and
// goes no further: event filters installed on the field earlier do not see
// it.
class LeaveChecks : public QObject {
public:
    explicit LeaveChecks(QObject* parent = nullptr);

    void watch(QWidget* field, std::function<void()> check);

    // For a field whose check refused its value and gave it the focus
    // back: when a tab page turning away (the way the field was left) hides
    // it, its page comes back with the focus in it once the turn is over.
    static void keepInView(QWidget* field);

    // While one exists, the focus moves without running any check: for a
    // move that passes through fields on its way (a turning tab page).
    class Paused {
    public:
        Paused() { ++s_checking; }
        ~Paused() { --s_checking; }
        Paused(const Paused&) = delete;
        Paused& operator=(const Paused&) = delete;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, std::function<void()>> m_checks;
    // The watched field that received the focus and has not left it.
    QObject* m_focused = nullptr;
    // Checks running now, in any watcher, and pauses.
    static int s_checking;
};
