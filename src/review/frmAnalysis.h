#pragma once
#include "review/ExamIndicators.h"
#include "shell/ProgramState.h"

#include <QVector>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QButtonGroup;
class QLineEdit;

namespace Ui {
class frmAnalysis;
}

// The examination indicators of a group of pupils: a unit looks at its own
// pupils or one of its schools, a provincial office at the province, one
// unit or one school; then a grade. Stores nothing.
class frmAnalysis : public QWidget {
    Q_OBJECT
public:
    explicit frmAnalysis(QWidget* parent = nullptr);
    ~frmAnalysis() override;

public slots:
    void optcup_Click();
    void optProvCheck_Click();
    void cmdCheck_Click();
    void cmdExit_Click();

private:
    void Form_Load();
    void FillCupSchoolCombo();
    void FillAllSchoolCombo();
    void FillCupCombo();

    // The chosen scope, or nothing (with the refusal shown).
    std::optional<ExamIndicators::Scope> chosenScope();
    std::optional<ExamIndicators::Grade> chosenGrade() const;
    void warn(const QString& text);
    // Another choice: the figures shown are no longer those of the choice.
    void clearFigures();

    std::unique_ptr<Ui::frmAnalysis> ui;
    QButtonGroup* m_scopes = nullptr;
    std::array<QLineEdit*, 15> m_boxes{};
    // The codes behind cmbCUP's items as this window filled them; another
    // window may refill the program-wide list meanwhile.
    QVector<ServicePointEntry> m_unitCodes;
};
