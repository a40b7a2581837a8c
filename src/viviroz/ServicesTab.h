#pragma once
#include "viviroz/VivirozFormState.h"

#include <QWidget>

#include <map>

class QCheckBox;
namespace Ui {
class ServicesTab;
}

// Tab 4 of the sealant window: the services given under the plan. Its
// per-tooth boxes are indexed by ten times the tooth number.
class ServicesTab : public QWidget {
    Q_OBJECT
public:
    explicit ServicesTab(VivirozWindowHost* host, QWidget* parent = nullptr);
    ~ServicesTab() override;

    Ui::ServicesTab* ui;
    std::map<int, QCheckBox*> chkFilling;    // 110 to 480, 510 to 850
    std::map<int, QCheckBox*> chkExtraction;
    std::map<int, QCheckBox*> chkPulp;       // 510 to 850

public slots:
    void S_MaskEdBoxPID_Enter();
    void S_MaskEdBoxPID_LostFocus();
    void S_cmdShowHistory_Click();
    void S_cmdSaveOther_Click();
    void chkFilling_Click(int index);
    void chkExtraction_Click(int index);
    void S_chkCompleteCase_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTeeth();

    VivirozWindowHost* m_host;
};
