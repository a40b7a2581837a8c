#pragma once
#include "viviroz/ExaminationChart.h"
#include "viviroz/ExaminationEntry.h"
#include "viviroz/ExaminationFields.h"
#include "viviroz/SealantTab.h"
#include "viviroz/VivirozFormState.h"

#include <QSqlRecord>
#include <QWidget>

#include <map>

class QCheckBox;
class QLabel;
class QLineEdit;
class QKeyEvent;
class ServicesTab;
class TreatmentPlanTab;
namespace Ui {
class frmViviroz;
}

// The sealant window: a schoolchild's general history, examination chart,
// sealants, treatment plan and services, one child at a time.
class frmViviroz : public QWidget,
                   public ExaminationChartControls,
                   public VivirozWindowHost,
                   public SealantWindowHost {
    Q_OBJECT
public:
    explicit frmViviroz(QWidget* parent = nullptr);
    ~frmViviroz() override;

    const VivirozFormState& state() const { return m_state; }
    SealantTab* sealantTab() const { return m_sealant; }
    TreatmentPlanTab* planTab() const { return m_plan; }
    ServicesTab* servicesTab() const { return m_services; }

    // VivirozWindowHost
    VivirozFormState& formState() override { return m_state; }
    void setGeneralIdText(const QString& idMaskText) override;
    void FindPatient() override;
    void ClearForm() override;
    void selectTab(int index) override;
    QString schoolClassText() const override;
    void showHint() override;
    void ShowPatient(const QSqlRecord& generalHistory) override;
    void ClearTreatment() override;

    // SealantWindowHost
    bool molarMarked(int molar) const override;
    void showSealedMark(int molar, bool shown) override;
    void enableFirstMolarMarks(bool enabled) override;
    void enableGeneralSave(bool enabled) override;
    void sealantSaveDone() override;

    // What the general-history and examination tabs hold now.
    ExaminationEntry gatherEntry() const;

public slots:
    void cmdNext_Click();
    void cmdExit_Click();
    void SSTabViviroz_Click();
    void MaskEdBoxID_KeyPress();
    void MaskEdBoxID_LostFocus();
    void MaskEdBoxPhoneNumber_KeyPress();
    void MaskEdBoxTel_KeyPress();
    void txtAge_LostFocus();
    void txtClass_LostFocus();
    void DTPickerExamDate_LostFocus();
    void txtPermanentFilling_LostFocus();
    void txtPermanentExtraction_LostFocus();
    void cmbSchool_LostFocus();
    void cmdTurn_Click();
    void txtToothNumber_LostFocus(int tooth);
    void chkTooth_Click(int molar);
    void chkNewViviroz_Click();
    void chkOHI_Click();
    void cmdChange_Click();
    void cmdSave_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void buildChart();
    void buildMolarMarks();
    void setupFieldHandlers();
    void ResetExamChart();
    void clearChildControls();
    void resetForAnotherChild(const QString& provinceName);
    void LoadSchoolList();
    void setFrameForGradeSix(bool six);
    // After a refused save: the field to correct takes the focus.
    void focusProblemField(const EntryProblem& problem);
    // Puts the loaded child's ID back into the ID box and shows tab 0.
    void restoreLoadedId();
    void closeWindow();

    Ui::frmViviroz* ui;
    SealantTab* m_sealant;
    TreatmentPlanTab* m_plan;
    ServicesTab* m_services;
    VivirozFormState m_state;
    ExaminationFields m_fields;
    ExaminationChart m_chart{*this};
    std::map<QObject*, int> m_layoutOf;
    // The grade box's text when the user entered it.
    QString m_gradeOnEntry;
    // The child whose stored rows the controls last received.
    QString m_heldPid;
    // The child whose examination the first molars' loaded codes came from.
    QString m_loadedPid;
    // The child switched to the grade-3 re-examination: only that child's
    // row may take the switched form's name, school and address.
    QString m_reexamPid;
};
