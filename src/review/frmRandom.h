#pragma once
#include "review/DrawWindow.h"
#include "review/SealedToothDraw.h"
#include "shell/ProgramState.h"

#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

namespace Ui {
class frmRandom;
}

// The provincial office's draw of an audit sample of one unit's sealed
// teeth in a month: draws a percentage of them at random, stores the draw
// once (the audit list, its monthly header and the drawn rows) and prints it.
class frmRandom : public DrawWindow {
    Q_OBJECT
public:
    explicit frmRandom(QWidget* parent = nullptr);
    ~frmRandom() override;

    // The last draw's positions (ascending) and the rows it listed.
    const std::vector<std::int64_t>& ListRandom() const { return m_draw.positions(); }
    int DrawnCount() const { return int(m_draw.listed().size()); }

protected:
    bool choosePlace(review::DrawKey& key) override;
    void layOutGrid() override;
    void showListed() override;

private:
    void Form_Load();
    void FillCupCombo();

    std::unique_ptr<Ui::frmRandom> ui;
    QVector<ServicePointEntry> m_cupCodes;
    review::SealedToothDraw m_draw{review::SealedToothDraw::Scope::Unit};
};
