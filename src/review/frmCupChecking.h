#pragma once
#include "shell/ProgramState.h"

#include <QVector>
#include <QWidget>

#include <memory>

class PeriodChoice;
namespace review {
enum class CheckPrint;
}

namespace Ui {
class frmCupChecking;
}

// The provincial office's check of one unit: its general histories, tooth
// examinations and sealed teeth of a month or a range of months, its totals
// of the programme year, and a summary of every unit of the province.
class frmCupChecking : public QWidget {
    Q_OBJECT
public:
    explicit frmCupChecking(QWidget* parent = nullptr);
    ~frmCupChecking() override;

    QSize sizeHint() const override;

    // The unit of the last check that got past the unit test (the prints
    // read it).
    const QString& checkCupCode() const { return CheckCupCode; }

public slots:
    void cmdCheck_Click();
    void cmdCheckAll_Click();
    void cmdGeneralPrint_Click();
    void cmdExamPrint_Click();
    void cmdVivirozPrint_Click();
    void cmdTarget_Click();
    void cmdExit_Click();
    void chkDuration_Click();

private:
    void Form_Load();
    void FillCupCombo();
    void layOutGrids();
    // The check's tests of the period, with their messages; the prints
    // make them too, on the choice as it stands at the press.
    bool periodPasses();
    void print(review::CheckPrint which);
    void ShowGeneralHistory();
    void ShowToothExamination();
    void ShowVivirozHistory();
    void ShowCupTotals();
    void ShowAllCupSummary();

    std::unique_ptr<Ui::frmCupChecking> ui;
    std::unique_ptr<PeriodChoice> m_period;
    // The codes behind cmbCUP, as filled at load (another window refilling
    // the program-wide list does not change them).
    QVector<ServicePointEntry> m_cupCodes;
    QString CheckCupCode;
};
