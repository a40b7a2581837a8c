#pragma once
#include <QWidget>

#include <array>
#include <memory>

class DentureKindRules;
class DentureToothGrid;
class LeaveChecks;
class QCheckBox;
class QLineEdit;

namespace Ui {
class frmDenture;
}

// The unit's denture window: one elderly person's general history,
// denture status and need, tooth chart, plan and the fitting service with
// its claim.
class frmDenture : public QWidget {
    Q_OBJECT
public:
    explicit frmDenture(QWidget* parent = nullptr);
    ~frmDenture() override;

    DentureToothGrid* toothGrid() const { return m_grid; }

public slots:
    void MaskEdBoxID_KeyPress();
    void txtDentureNeed_1_Enter();
    void txtDentureHistory_LostFocus(int index);
    void txtDentureNeed_LostFocus(int index);
    void txtAge_LostFocus();
    void txtExamName_LostFocus();
    void txtArt_LostFocus();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void setUpTabOrder();
    void setUpEnterMoves();
    void setUpLeaveChecks();
    // The code check of a status or need box; false when it refused.
    bool checkDentureCode(QLineEdit* box);

    std::unique_ptr<Ui::frmDenture> ui;
    DentureToothGrid* m_grid = nullptr;
    DentureKindRules* m_kindRules = nullptr;
    LeaveChecks* m_leaving = nullptr;
    std::array<QLineEdit*, 2> txtDentureHistory{};
    std::array<QLineEdit*, 2> txtDentureNeed{};
    std::array<QCheckBox*, 4> chkDentureType{};
    std::array<QCheckBox*, 4> chkToothPass{};
    bool m_opened = false;
};
