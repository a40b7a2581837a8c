#pragma once
#include "review/DrawWindow.h"
#include "review/RetentionDraw.h"
#include "shell/ProgramState.h"

#include <QVector>

#include <memory>

namespace Ui {
class frmRandomOne;
}

// The provincial office's draw of a retention-audit sample: a share of the
// children a unit sealed on a first molar in a month, each with a flag per
// first molar, stored once per unit and month and printed from the stored
// rows.
class frmRandomOne : public DrawWindow {
    Q_OBJECT
public:
    explicit frmRandomOne(QWidget* parent = nullptr);
    ~frmRandomOne() override;

    QSize sizeHint() const override;

    const review::RetentionDraw& draw() const { return m_draw; }

protected:
    bool choosePlace(review::DrawKey& key) override;
    void layOutGrid() override;
    void showListed() override;
    // The warning names the children left out, when there are any.
    void reportNoPopulation() override;

private:
    void Form_Load();
    void FillCupCombo();
    // The children left out of the month's population, said beside its count.
    void showLeftOut();

    std::unique_ptr<Ui::frmRandomOne> ui;
    QVector<ServicePointEntry> m_cupCodes;
    review::RetentionDraw m_draw;
};
