#pragma once
#include "viviroz/VivirozFormState.h"

#include <QWidget>

#include <map>

class QCheckBox;
class QPushButton;
namespace Ui {
class SealantTab;
}

// What the sealant tab needs of the examination tab and the window around it.
class SealantWindowHost {
public:
    virtual ~SealantWindowHost() = default;
    // Whether a molar is marked to be sealed on the examination chart.
    virtual bool molarMarked(int molar) const = 0;
    // The chart's tick that a molar is sealed.
    virtual void showSealedMark(int molar, bool shown) = 0;
    // The first molars' marking boxes of the examination tab.
    virtual void enableFirstMolarMarks(bool enabled) = 0;
    // The general-history save button.
    virtual void enableGeneralSave(bool enabled) = 0;
    // After a sealing was saved and the window cleared: the save button
    // shown, the first tab and the ID box ready for the next child, the
    // grade-3 re-examination over.
    virtual void sealantSaveDone() = 0;
};

// Tab 2 of the sealant window: the sealing of molars, dentist and clinic.
class SealantTab : public QWidget {
    Q_OBJECT
public:
    SealantTab(VivirozWindowHost* host, SealantWindowHost* window, QWidget* parent = nullptr);
    ~SealantTab() override;

    Ui::SealantTab* ui;
    // Indexed by molar number 16, 26, 36, 46, 17, 27, 37, 47.
    std::map<int, QCheckBox*> chkToothPass;
    std::map<int, QPushButton*> cmdRepair;

    // Resets the choices, the dentist, the clinic code and the total.
    void ClearTreatment();
    // Refill the clinic and dentist boxes from their kept lists.
    void LoadClinicList();
    void LoadDentistList();

public slots:
    void chkVivirozDetail_Click();
    void chkToothPass_Click(int molar);
    void cmdRepair_Click(int molar);
    void cmdVivirozSave_Click();
    void cmbClinicName_Change();
    void cmbClinicName_KeyPress();
    void cmbClinicName_LostFocus();
    void txtClinicNo_KeyPress();
    void txtPermitNo_KeyPress();
    void txtPermitNo_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The opening once the box is ticked.
    void openEntry();
    void fillDefaults();
    // The molar boxes take a tick only while a child's entry is open.
    void enableMolarChoice(bool enabled);
    // The second molars' frame carries the caption when it stands alone.
    void captionMolarFrames();

    VivirozWindowHost* m_host;
    SealantWindowHost* m_window;
    QObject* m_focused = nullptr;
    // The child whose entry was last opened: the molars ticked were checked
    // against that child's chart, so they are saved for that child only.
    QString m_openedFor;
};
