#pragma once
#include "viviroz/VivirozFormState.h"

#include <QWidget>

#include <map>
#include <optional>
#include <set>

class QCheckBox;
class TreatmentPlanTab;
namespace Ui {
class ServicesTab;
}

// Tab 4 of the sealant window: the services given under the plan and the
// completion of the case. Its per-tooth boxes are indexed by ten times the
// tooth number.
class ServicesTab : public QWidget {
    Q_OBJECT
public:
    explicit ServicesTab(VivirozWindowHost* host, QWidget* parent = nullptr);
    ~ServicesTab() override;

    // The plan tab whose select-all boxes and date the services share.
    void setPlanTab(TreatmentPlanTab* plan) { m_plan = plan; }
    // The window was cleared: no child's services are on the tab any more.
    void formCleared();
    // The ID whose services the tab shows, if any.
    std::optional<QString> shownPid() const { return m_shownPid; }

    Ui::ServicesTab* ui;
    std::map<int, QCheckBox*> chkFilling;    // 110 to 480, 510 to 850
    std::map<int, QCheckBox*> chkExtraction;
    std::map<int, QCheckBox*> chkPulp;       // 510 to 850

public slots:
    void S_MaskEdBoxPID_Enter();
    void S_MaskEdBoxPID_LostFocus();
    void S_cmdShowHistory_Click();
    void S_cmdSaveOther_Click();
    void cmdCompleteCase_Click();
    void chkFilling_Click(int index);
    void chkExtraction_Click(int index);
    // The pre-check, on the user's own tick of S_chkCompleteCase.
    void S_chkCompleteCase_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTeeth();
    // The display of the services of the ID in the box; whether a child's
    // services are shown.
    bool showServices();
    void focusFirstDue();
    QString boxId() const;
    // Back to the state the window opened with.
    void resetShownServices();
    // The child whose services are shown, or nothing (after a message)
    // when none are or the ID box names another child.
    std::optional<QString> shownChild() const;
    // A planned item still to give: shown, not ticked, and not one the
    // display found given.
    bool missing(QCheckBox* box) const;
    // The first planned filling in check order not yet given, or 0.
    int firstMissing(const std::map<int, QCheckBox*>& boxes) const;

    VivirozWindowHost* m_host;
    TreatmentPlanTab* m_plan = nullptr;
    std::optional<QString> m_shownPid;
    // The boxes the display ticked and locked because their item was given.
    std::set<QCheckBox*> m_given;
};
