#pragma once
#include <QWidget>

#include <memory>

namespace Ui {
class frmNewExport;
}

// Sets the school programme's export marks of the programme year back to
// "not sent", so that the next export sends every record again. The
// elderly programme's button is there but never shown.
class frmNewExport : public QWidget {
    Q_OBJECT
public:
    explicit frmNewExport(QWidget* parent = nullptr);
    ~frmNewExport() override;

public slots:
    void cmdNewVivirozExport_Click();
    void cmdNewDentureExport_Click();
    void cmdExit_Click();

private:
    void Form_Load();
    // The closing message, with the line of the programme's files.
    void showDone(const QString& filesLine);
    void showError(const QString& description);

    std::unique_ptr<Ui::frmNewExport> ui;
};
