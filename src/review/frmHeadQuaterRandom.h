#pragma once
#include "review/RandomAudit.h"
#include "shell/RandomDraw.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PeriodChoice;

namespace Ui {
class frmHeadQuaterRandom;
}

// The provincial office's draw of a whole province's sealed teeth in a
// month: counts them, draws a percentage at random, stores the draw once
// under the province's four-digit code in the sealed-tooth audit tables
// and prints it.
class frmHeadQuaterRandom : public QWidget {
    Q_OBJECT
public:
    explicit frmHeadQuaterRandom(QWidget* parent = nullptr);
    ~frmHeadQuaterRandom() override;

    QSize sizeHint() const override;

    // Tests script the uniform numbers; by default every draw takes a
    // generator seeded afresh.
    using SourceFactory = std::function<RandomDraw::Source()>;
    static void setSourceFactory(SourceFactory factory);

    // The last draw request: province, month, and the rows listed.
    const review::DrawKey& drawKey() const { return m_key; }
    const QStringList& CupCodes() const { return m_provinceCodes; }
    int RandomCount() const { return int(m_shown.size()); }

public slots:
    void cmdCheck_Click();
    void cmdRandomSave_Click();
    void cmdRandom_Click();
    void cmdExit_Click();
    void chkDuration_Click();

private:
    void Form_Load();
    void FillProvinceCombo();
    void RandomSample();
    void layOutGrid();
    void showRows(const QList<review::SealedTooth>& rows);
    void forgetDraw();

    std::unique_ptr<Ui::frmHeadQuaterRandom> ui;
    std::unique_ptr<PeriodChoice> m_period;
    QStringList m_provinceCodes;
    review::DrawKey m_key;
    // The rows as listed (names with their prefix, phones masked): the save
    // stores exactly these.
    QList<review::SealedTooth> m_shown;
};
