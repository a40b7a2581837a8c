#pragma once
#include "shell/ProgramState.h"

#include <QVector>
#include <QWidget>

#include <memory>

class PeriodChoice;

namespace Ui {
class frmSchoolCheck;
}

// One unit's pupils examined per grade and pupils and teeth sealed in the
// programme year, school by school.
class frmSchoolCheck : public QWidget {
    Q_OBJECT
public:
    explicit frmSchoolCheck(QWidget* parent = nullptr);
    ~frmSchoolCheck() override;

    QSize sizeHint() const override;

public slots:
    void cmdSearch_Click();
    void cmdExit_Click();

private:
    void Form_Load();
    void FillCupCombo();
    void layOutGrid();
    void ShowSchoolSummary();

    std::unique_ptr<Ui::frmSchoolCheck> ui;
    std::unique_ptr<PeriodChoice> m_period;
    // The codes behind cmbCUP, as filled at load.
    QVector<ServicePointEntry> m_cupCodes;
};
