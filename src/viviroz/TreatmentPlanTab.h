#pragma once
#include "viviroz/VivirozFormState.h"

#include <QWidget>

#include <map>
#include <optional>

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

    // The window was cleared: no child's plan is on the tab any more.
    void formCleared();
    // The ID whose stored plan the tab shows, if any.
    std::optional<QString> shownPid() const { return m_shownPid; }

public slots:
    void MaskEdBoxPIDD_Enter();
    void MaskEdBoxPIDD_LostFocus();
    void cmdShowHistory_Click();
    void cmdSaveOther_Click();
    void cmdHistoryDelete_Click(int tooth);
    void cmdHistoryExtractiionDelete_Click(int tooth);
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
    QString boxId() const;
    // Back to the state the window opened with, before another child's plan
    // is shown.
    void resetShownPlan();
    void deleteTooth(int tooth, bool filling);

    VivirozWindowHost* m_host;
    std::optional<QString> m_shownPid;
};
