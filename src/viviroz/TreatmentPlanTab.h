#pragma once
#include "viviroz/VivirozFormState.h"

#include <QWidget>

#include <map>

class QCheckBox;
class QPushButton;
namespace Ui {
class TreatmentPlanTab;
}

// Tab 3 of the sealant window: the child's treatment plan. The window
// clears its boxes between children and its ID box hands the child to the
// window's look-up.
class TreatmentPlanTab : public QWidget {
    Q_OBJECT
public:
    explicit TreatmentPlanTab(VivirozWindowHost* host, QWidget* parent = nullptr);
    ~TreatmentPlanTab() override;

    Ui::TreatmentPlanTab* ui;
    // Indexed by tooth number (permanent 11-48, primary 51-85).
    std::map<int, QCheckBox*> chkFilling;
    std::map<int, QCheckBox*> chkExtraction;
    std::map<int, QCheckBox*> chkPulp;            // primary teeth only
    std::map<int, QPushButton*> cmdHistoryDelete;
    std::map<int, QPushButton*> cmdHistoryExtractiionDelete;
    std::map<int, QPushButton*> cmdHistoryPulpDelete; // primary teeth only

public slots:
    void MaskEdBoxPIDD_Enter();
    void MaskEdBoxPIDD_LostFocus();
    void cmdShowHistory_Click();
    void cmdSaveOther_Click();
    void chkFilling_Click(int index);
    void chkExtraction_Click(int index);
    void chkCompleteCase_Click();
    void CheckFillAll_Click();
    void CheckExtractAll_Click();
    void chkPulpAll_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTeeth();

    VivirozWindowHost* m_host;
};
