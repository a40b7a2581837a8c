#pragma once
#include "viviroz/VivirozFormState.h"

#include <QWidget>

#include <map>

class QCheckBox;
class QPushButton;
namespace Ui {
class SealantTab;
}

// Tab 2 of the sealant window: the sealing of molars, dentist and clinic.
class SealantTab : public QWidget {
    Q_OBJECT
public:
    explicit SealantTab(VivirozWindowHost* host, QWidget* parent = nullptr);
    ~SealantTab() override;

    Ui::SealantTab* ui;
    // Indexed by molar number 16, 26, 36, 46, 17, 27, 37, 47.
    std::map<int, QCheckBox*> chkToothPass;
    std::map<int, QPushButton*> cmdRepair;

    // Resets the choices, the dentist, the clinic code and the total.
    void ClearTreatment();

public slots:
    void chkVivirozDetail_Click();

private:
    VivirozWindowHost* m_host;
};
