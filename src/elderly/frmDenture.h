#pragma once
#include "elderly/DentureRecords.h"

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
    // The citizen ID of the person in hand, 13 characters without dashes.
    QString currentPid() const { return CurrentPID; }

public slots:
    void MaskEdBoxID_KeyPress();
    void txtDentureNeed_1_Enter();
    void txtDentureHistory_LostFocus(int index);
    void txtDentureNeed_LostFocus(int index);
    void txtAge_LostFocus();
    void txtExamName_LostFocus();
    void txtArt_LostFocus();
    void MaskEdBoxID_LostFocus();
    void cmdSave_Click();
    void cmdEdit_Click();
    virtual void cmdDelete_Click();
    void cmdNext_Click();
    void cmdExit_Click();

protected:
    // A window of the same pages whose records are written with other
    // store options (the provincial office's correction window).
    frmDenture(DentureRecords::Options storeOptions, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // What differs in a window built on this one.
    // Run first when a looked-up record is shown.
    virtual void recordLoading() {}
    // Whether the loader shows the receipt-letter number and date.
    virtual bool showsReceiptLetter() const { return true; }

    DentureRecords records() const { return DentureRecords(m_storeOptions); }
    // A message box whose answer is kept as the last answer.
    static int say(const QString& prompt, int flags, const QString& title);
    QString idFromBox() const;
    static bool isThirteenDigits(const QString& id);
    void showChangedIdRefusal();
    void showDatabaseError(const QString& what, const QString& detail);
    void setServiceUnitEnabled(bool enabled);

    std::unique_ptr<Ui::frmDenture> ui;
    QString CurrentPID;

private:
    void Form_Load();
    void setUpTabOrder();
    void setUpEnterMoves();
    void setUpLeaveChecks();
    // The code check of a status or need box; false when it refused.
    bool checkDentureCode(QLineEdit* box);

    // The look-up of Enter and of leaving the ID box.
    void lookUp();
    void clearIdBox();
    // Shows the save button for a new person, or the correction button
    // for a looked-up one; the two share one place.
    void showStoredPerson(bool stored);
    bool storedPersonShown() const;
    // Refusals of the save, in order; true when the entries may be stored.
    bool saveChecksPass();
    bool dateQuestionsPass();
    bool refuse(const QString& message, int icon, int tab, QWidget* focus);

    // The record routines as this window runs them.
    DentureCase gatherCase() const;
    DentureChart gatherChart() const;
    void LoadDentureRecord(const DentureCase& stored);
    void LoadToothExamination(const DentureChart& chart);
    void ClearForm();
    void clearForNextPerson();

    // An inserted fitting's budget source as the looked-up record showed
    // it, at the office: the correction does not ask for it then.
    bool budgetAsShown() const;

    DentureRecords::Options m_storeOptions;
    bool m_lookingUp = false;
    DentureToothGrid* m_grid = nullptr;
    DentureKindRules* m_kindRules = nullptr;
    LeaveChecks* m_leaving = nullptr;
    std::array<QLineEdit*, 2> txtDentureHistory{};
    std::array<QLineEdit*, 2> txtDentureNeed{};
    std::array<QCheckBox*, 4> chkDentureType{};
    std::array<QCheckBox*, 4> chkToothPass{};
    bool m_opened = false;
    // The looked-up record as the window showed it, before any change.
    std::optional<DentureRecords::Shown> m_shown;
};
