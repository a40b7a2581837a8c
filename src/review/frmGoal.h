#pragma once
#include "shell/ProgramState.h"

#include <QDialog>
#include <QVector>

#include <memory>

namespace Ui {
class frmGoal;
}

// The provincial office's entry of each unit's target in sealed teeth. It
// stands free: modeless from the menu, modal from the results window.
class frmGoal : public QDialog {
    Q_OBJECT
public:
    explicit frmGoal(QWidget* parent = nullptr);
    ~frmGoal() override;

    // The refusal of a target that is not a whole number of at least 0.
    static QString badTargetMessage();

public slots:
    void cmbCUP_LostFocus();
    void txtGoal_LostFocus();
    void cmdRecord_Click();
    void cmdEdit_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void FillCupCombo();
    void ClearGoal();
    bool cmbCUP_KeyPress(int key);
    bool txtGoal_KeyPress(int key);
    // Record state ("บันทึก" shown over "แก้ไข") or edit state.
    void showRecord(bool record);
    bool recordShown() const;
    // Writes the typed target for the chosen unit; false when nothing was
    // written (no unit, a refused target, a database error).
    enum class Saved { Nothing, Added, Changed };
    Saved save();
    void setGoalText(const QString& text, bool zeroShownEmpty);

    std::unique_ptr<Ui::frmGoal> ui;
    // The codes behind cmbCUP, as filled at load.
    QVector<ServicePointEntry> m_cupCodes;
    // The box shows a target of 0 as empty; it still holds 0 until edited.
    bool m_zeroShownEmpty = false;
    // The box holds the target the last look-up showed, untouched since.
    bool m_fromLookup = false;
};
