#pragma once
#include "shell/ProgramState.h"

#include <QVector>
#include <QWidget>

#include <memory>

namespace Ui {
class frmSchoolCheck;
}

// One unit's pupils examined per grade and pupils and teeth sealed in the
// programme year, school by school. The counts are the whole programme
// year's: the window says so and asks for no month, which would not narrow
// them.
class frmSchoolCheck : public QWidget {
    Q_OBJECT
public:
    explicit frmSchoolCheck(QWidget* parent = nullptr);
    ~frmSchoolCheck() override;

    QSize sizeHint() const override;

    // The note naming the programme year counted.
    static QString yearNote(const QString& projectYear);

public slots:
    void cmdSearch_Click();
    void cmdExit_Click();

private:
    void Form_Load();
    void FillCupCombo();
    void layOutGrid();
    void ShowSchoolSummary();

    std::unique_ptr<Ui::frmSchoolCheck> ui;
    // The codes behind cmbCUP, as filled at load.
    QVector<ServicePointEntry> m_cupCodes;
};
