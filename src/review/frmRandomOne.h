#pragma once
#include "review/RetentionDraw.h"
#include "shell/ProgramState.h"
#include "shell/RandomDraw.h"

#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class PeriodChoice;

namespace Ui {
class frmRandomOne;
}

// The provincial office's draw of a retention-audit sample: a share of the
// children a unit sealed on a first molar in a month, each with a flag per
// first molar, stored once per unit and month and printed from the stored
// rows.
class frmRandomOne : public QWidget {
    Q_OBJECT
public:
    explicit frmRandomOne(QWidget* parent = nullptr);
    ~frmRandomOne() override;

    QSize sizeHint() const override;

    // Tests script the uniform numbers; by default every fresh draw takes a
    // generator seeded afresh.
    using SourceFactory = std::function<RandomDraw::Source()>;
    static void setSourceFactory(SourceFactory factory);

    const review::RetentionDraw& draw() const { return m_draw; }

public slots:
    void cmdCheck_Click();
    void cmdRandomSave_Click();
    void cmdRandom_Click();
    void cmdExit_Click();

private:
    void Form_Load();
    void FillCupCombo();
    void RandomSample();
    void layOutGrid();
    void showListed();
    // The children left out of the month's population, said beside its count.
    void showLeftOut();
    // Save follows the grid: nothing cleared or refused can be saved.
    void clearGrid();

    std::unique_ptr<Ui::frmRandomOne> ui;
    std::unique_ptr<PeriodChoice> m_period;
    QVector<ServicePointEntry> m_cupCodes;
    // The unit of the last request that named one; the month and year join
    // it once they are checked.
    review::DrawKey m_request;
    review::RetentionDraw m_draw;
};
