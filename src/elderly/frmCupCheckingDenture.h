#pragma once
#include "elderly/PatientListWindow.h"
#include "shell/ProgramState.h"

#include <QVector>

#include <memory>

namespace Ui {
class frmCupCheckingDenture;
}

// The provincial office's look at one unit's elderly records: those it
// examined in active screening and the dentures it fitted, in a month or a
// range of months, each list with its printout.
class frmCupCheckingDenture : public PatientListWindow {
    Q_OBJECT
public:
    explicit frmCupCheckingDenture(QWidget* parent = nullptr);
    ~frmCupCheckingDenture() override;

    // The unit of the last Check that passed (the lists and printouts read it).
    const QString& selectedCupCode() const { return SelectedCupCode; }

protected:
    void Form_Load() override;
    bool takeUnit() override;
    std::optional<QString> unitFilter() const override;
    QString printedUnitName() const override;

private:
    void FillCupCombo();

    std::unique_ptr<Ui::frmCupCheckingDenture> ui;
    // The codes behind cmbCUP as filled at load: another window refilling
    // the program-wide list meanwhile does not change them.
    QVector<ServicePointEntry> m_cupCodes;
    QString SelectedCupCode;
    QString m_selectedCupName;
};
