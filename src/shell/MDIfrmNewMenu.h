#pragma once
#include <QMainWindow>

#include <functional>

class QLabel;
class QMdiArea;
class QMenu;

// The main window: a multiple-document frame whose menu dispatches every
// command of the system. Its load decides whether the program runs at all;
// closing it makes the rows recorded during the run live.
class MDIfrmNewMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIfrmNewMenu(QWidget* parent = nullptr);
    ~MDIfrmNewMenu() override;

    // The open main window, or null.
    static MDIfrmNewMenu* instance();

    // The load: first-time set-up or login, then the installation values.
    // False ends the program (the caller returns from main).
    bool MDIForm_Load();

    QMdiArea* mdiArea() const { return m_area; }

    // Status-bar panels 1 (insert state), 2 (today) and 3 (set by windows).
    void setStatusPanel(int panel, const QString& text);
    QString statusPanel(int panel) const;

    // What "end the program at once" does; by default it leaves the event
    // loop. Tests install their own.
    using EndProgram = std::function<void()>;
    static void setEndProgramHandler(EndProgram handler);
    static void resetEndProgramHandler();

public slots:
    // The command dispatcher: one handler for every menu key.
    void xMenu1_ItemClick(const QString& key);
    void Label1_Click();
    // The live-row fix-up.
    void MDIForm_Unload();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildStatusBar();
    void administratorGate(const QString& window);
    // Shows the login modally; the result is in LoginStatus.
    void runLogin();
    void endProgram();

    QMdiArea* m_area;
    QLabel* m_version = nullptr;
    QLabel* m_panels[3] = {nullptr, nullptr, nullptr};
    // From the showing until the window manager has framed the window: the
    // frame, title bar included, is kept on the screen.
    bool m_placing = false;
};

// Sets a panel of the main window's status bar (3: the text panel that the
// user-administration and change-of-password windows set), when the main
// window exists.
void setMainStatusPanel(int panel, const QString& text);
// Sets the main window's caption, when it exists.
void setMainCaption(const QString& caption);
