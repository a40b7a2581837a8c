#pragma once
#include <QPointer>
#include <QWidget>

#include <memory>

class Cmdlg;
class QMenu;

namespace Ui {
class frmCmdlg;
}

namespace exchange {
class ImportReader;
}

// The provincial office's import window: the user picks one unit file and
// imports it with the reader of its kind (the last two characters of its
// name); the files imported since the window opened are listed.
class frmCmdlg : public QWidget {
    Q_OBJECT
public:
    explicit frmCmdlg(QWidget* parent = nullptr);
    ~frmCmdlg() override;

    // The file dialog, created on first use.
    Cmdlg& dialog();
    QMenu* popupMenu() const { return m_popup; }
    // The description of the dialog's filter entry that lists both kinds.
    static QString bothKindsFilter();

public slots:
    void cmdShowOpen_Click();
    void cmdImport_Click();
    void cmdExit_Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void ClearFileName();
    void setRunning(bool running);
    void runReader(const exchange::ImportReader& reader);
    void showError(const QString& description);

    std::unique_ptr<Ui::frmCmdlg> ui;
    std::unique_ptr<Cmdlg> m_cmdlg;
    QMenu* m_popup = nullptr;
    bool m_running = false;
    QPointer<QWidget> m_focusBeforeRun;
};
