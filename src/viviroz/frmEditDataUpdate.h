#pragma once
#include "viviroz/ExaminationChart.h"
#include "viviroz/ExaminationEntry.h"
#include "viviroz/ExaminationFields.h"

#include <QSqlRecord>
#include <QWidget>

#include <map>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class frmEditDataUpdate;
}

// The provincial office's correction window: finds a pupil that a unit
// sent by citizen ID and shows the stored history, sealing state and chart,
// or enters a pupil that is missing. Grades 1 and 3, first molars only.
class frmEditDataUpdate : public QWidget, public ExaminationChartControls {
    Q_OBJECT
public:
    explicit frmEditDataUpdate(QWidget* parent = nullptr);
    ~frmEditDataUpdate() override;

    // The pupil in hand, 13 digits without dashes; empty when none.
    const QString& currentPid() const { return m_currentPid; }
    // The code the loader put into a first molar's box (16, 26, 36, 46).
    QString loadedCode(int molar) const;
    // The pupil and grade whose chart was loaded last; empty when the
    // pupil shown had no chart of the grade.
    const QString& loadedChartPid() const { return m_loadedPid; }
    const QString& loadedChartClass() const { return m_loadedClass; }

    // What the general-history and examination tabs hold now.
    ExaminationEntry gatherEntry() const;

    // The sealant panel's arrays, indexed by molar number.
    std::map<int, QCheckBox*> chkToothPass;
    std::map<int, QPushButton*> cmdRepair;

public slots:
    void MaskEdBoxID_KeyPress();
    void MaskEdBoxID_LostFocus();
    void cmdSave_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdNext_Click();
    void ClearTreatment();
    void chkVivirozDetail_Click();
    void MaskEdBoxVivirozPID_KeyPress();
    void chkToothPass_Click(int molar);
    void cmdRepair_Click(int molar);
    void cmdVivirozSave_Click();
    void txtPermitNo_LostFocus();
    void cmdExit_Click();
    void cmdTurn_Click();
    void txtToothNumber_LostFocus(int tooth);
    void chkTooth_Click(int molar);
    void chkNewViviroz_Click();
    void txtAge_LostFocus();
    void txtClass_LostFocus();
    void DTPickerExamDate_LostFocus();
    void txtPermanentFilling_LostFocus();
    void txtPermanentExtraction_LostFocus();
    void cmbSchool_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void buildChart();
    void buildMolars();
    void setupFieldHandlers();
    void FindPatient();
    void ShowPatient(const QSqlRecord& generalHistory);
    void ClearForm();
    // The loaded pupil's ID back in the box, its tab in front.
    void restoreLoadedId();
    void connectSealantPanel();
    // What the loader fills, as a fresh window has it.
    void resetForAnotherPupil(const QString& provinceName);
    void showDatabaseError(const QString& what, const QString& detail);

    Ui::frmEditDataUpdate* ui;
    QString m_currentPid;
    std::map<int, QString> m_loadedCode;
    // The pupil whose stored rows the controls last received.
    QString m_heldPid;
    // The pupil and grade the loaded codes and chart came from.
    QString m_loadedPid;
    QString m_loadedClass;
    // The rowid of the chart loaded last; null when none was.
    QVariant m_loadedChartRow;
    // The pupil as the loader showed it, before the user changed anything,
    // and whose it is: a correction writes only what differs from it.
    std::optional<ExaminationEntry> m_shownEntry;
    QString m_shownEntryPid;
    ExaminationFields m_fields;
    ExaminationChart m_chart{*this};
    // The pupil the sealant panel was opened for: the only one it claims for.
    QString m_panelPid;
    bool m_shown = false;
};
