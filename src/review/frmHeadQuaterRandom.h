#pragma once
#include "review/DrawWindow.h"
#include "review/SealedToothDraw.h"

#include <QStringList>

#include <memory>

namespace Ui {
class frmHeadQuaterRandom;
}

// The provincial office's draw of a whole province's sealed teeth in a
// month: counts them, draws a percentage at random, stores the draw once
// under the province's four-digit code in the sealed-tooth audit tables
// and prints it.
class frmHeadQuaterRandom : public DrawWindow {
    Q_OBJECT
public:
    explicit frmHeadQuaterRandom(QWidget* parent = nullptr);
    ~frmHeadQuaterRandom() override;

    // The province codes behind the list, and the rows the last draw listed.
    const QStringList& CupCodes() const { return m_provinceCodes; }
    int RandomCount() const { return int(m_draw.listed().size()); }

protected:
    bool choosePlace(review::DrawKey& key) override;
    void layOutGrid() override;
    void showListed() override;

private:
    void Form_Load();
    void FillProvinceCombo();

    std::unique_ptr<Ui::frmHeadQuaterRandom> ui;
    QStringList m_provinceCodes;
    // Lists names with their prefix and phones masked: the save stores
    // exactly these.
    review::SealedToothDraw m_draw{review::SealedToothDraw::Scope::Province};
};
