#pragma once
#include "shell/ProgramState.h"

#include <QDialog>
#include <QVector>

#include <memory>

namespace Ui {
class frmInitialSetup;
}

// The installation set-up: the province, the unit (or the provincial
// office, behind its access code), the computer number and the person
// responsible, written into the one row of InitialSetup. Modal at the
// first start, modeless from the menu.
class frmInitialSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmInitialSetup(QWidget* parent = nullptr);
    ~frmInitialSetup() override;

    // Escape closes the whole window also inside the main window.
    void reject() override;

public slots:
    void cmdSearch_Click();
    void cmdRecord_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void FillProvinceCombo();
    void FillCupCombo();
    void ApplyInstallation();
    void cmbCUP_LostFocus();
    void txtArtNo_KeyPress(const QString& typed, int key);
    void closeWindow();

    std::unique_ptr<Ui::frmInitialSetup> ui;
    QString SelectedProvinceCode;
    bool m_closing = false;
    // This window's own copies of the codes behind its two lists, so that
    // another window refilling the shared lists cannot change what is saved.
    QVector<ServicePointEntry> m_provinceCodes;
    QVector<ServicePointEntry> m_cupCodes;
};
