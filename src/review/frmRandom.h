#pragma once
#include "review/RandomAudit.h"
#include "shell/ProgramState.h"
#include "shell/RandomDraw.h"

#include <QList>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class PeriodChoice;

namespace Ui {
class frmRandom;
}

// The provincial office's draw of an audit sample of one unit's sealed
// teeth in a month: draws a percentage of them at random, stores the draw
// once (the audit list, its monthly header and the drawn rows) and prints it.
class frmRandom : public QWidget {
    Q_OBJECT
public:
    explicit frmRandom(QWidget* parent = nullptr);
    ~frmRandom() override;

    QSize sizeHint() const override;

    // Tests script the uniform numbers; by default every fresh draw takes a
    // generator seeded afresh.
    using SourceFactory = std::function<RandomDraw::Source()>;
    static void setSourceFactory(SourceFactory factory);

    // The last draw: its unit and month, its drawn positions (ascending) and
    // the rows shown.
    const review::DrawKey& drawKey() const { return m_key; }
    const std::vector<std::int64_t>& ListRandom() const { return m_positions; }
    int DrawnCount() const { return int(m_drawn.size()); }

public slots:
    void cmdCheck_Click();
    void cmdRandomSave_Click();
    void cmdRandom_Click();
    void cmdExit_Click();
    void chkDuration_Click();

private:
    void Form_Load();
    void FillCupCombo();
    void RandomSample();
    void layOutGrid();
    void showTeeth(const QList<review::SealedTooth>& teeth);
    void forgetDraw();

    std::unique_ptr<Ui::frmRandom> ui;
    std::unique_ptr<PeriodChoice> m_period;
    QVector<ServicePointEntry> m_cupCodes;
    // Everything later steps need is kept from the draw itself, so that
    // changing the boxes afterwards cannot store it under another month or
    // unit.
    review::DrawKey m_key;
    std::vector<std::int64_t> m_positions;
    QList<review::SealedTooth> m_drawn;
};
