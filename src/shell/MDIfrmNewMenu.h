#pragma once
#include <QMainWindow>

class QMdiArea;

// The main window: a multiple-document frame whose menu dispatches every
// command of the system.
class MDIfrmNewMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIfrmNewMenu(QWidget* parent = nullptr);

    // The load: decides whether the program runs on. False ends the program.
    bool MDIForm_Load();

    QMdiArea* mdiArea() const { return m_area; }

private:
    QMdiArea* m_area;
};
