#include "elderly/DentureKindRules.h"

#include <QCheckBox>

namespace {
constexpr int CD = 0;
constexpr int SD = 1;
constexpr int TP16 = 2;
constexpr int TPUnder16 = 3;
} // namespace

DentureKindRules::DentureKindRules(const Row& kinds, const Row& claims, QObject* parent)
    : QObject(parent)
    , m_kinds(kinds)
    , m_claims(claims)
{
    // toggled, not clicked: a value set by code runs the rules too.
    for (int i = 0; i < 4; ++i) {
        connect(m_kinds[i], &QCheckBox::toggled, this, [this, i] { chkDentureType_Click(i); });
        connect(m_claims[i], &QCheckBox::toggled, this, [this, i] { chkToothPass_Click(i); });
    }
}

void DentureKindRules::chkDentureType_Click(int index)
{
    applyBoxRules(m_kinds, index);
    // Ticking the claim box runs the claim row's rules through its own
    // change of value; a claim already ticked changes nothing.
    if (m_kinds[index]->isChecked())
        m_claims[index]->setChecked(true);
}

void DentureKindRules::chkToothPass_Click(int index)
{
    applyBoxRules(m_claims, index);
}

void DentureKindRules::applyBoxRules(const Row& row, int index)
{
    // Every untick below that changes a value runs these rules again for
    // that box before the next statement; no step is ever skipped.
    const bool cdTicked = row[CD]->isChecked();
    for (int i : {SD, TP16, TPUnder16})
        row[i]->setEnabled(!cdTicked);

    if (index != CD)
        row[CD]->setEnabled(!row[index]->isChecked());

    if (row[SD]->isChecked() && (row[TP16]->isChecked() || row[TPUnder16]->isChecked()))
        row[CD]->setEnabled(false);

    for (int i : {SD, TP16, TPUnder16}) {
        if (row[i]->isChecked()) {
            row[CD]->setChecked(false);
            row[CD]->setEnabled(false);
        }
    }

    if (row[TP16]->isChecked() && row[TPUnder16]->isChecked()) {
        row[SD]->setChecked(false);
        row[SD]->setEnabled(false);
    }
}
