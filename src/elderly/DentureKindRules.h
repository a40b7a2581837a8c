#pragma once
#include <QObject>

#include <array>

class QCheckBox;

// The rules of the two rows of denture kinds, index 0 "CD", 1 "SD",
// 2 "TP>=16 ซี่", 3 "TP<16 ซี่": the kinds to be made (chkDentureType) and
// the kinds claimed (chkToothPass).
//
// In each row CD excludes the three others, and TP>=16 ticked together with
// TP<16 excludes SD; a ticked kind to be made ticks the claimed kind of the
// same index. The rules run on every change of a box's value, by the user
// or by code (a loaded record, the clearing), and an untick they make runs
// them again for that box, inside the running rules, so that the ticked
// and enabled states come out the same whichever way a row was filled.
// The claim row never changes the row of kinds to be made.
class DentureKindRules : public QObject {
public:
    using Row = std::array<QCheckBox*, 4>;

    DentureKindRules(const Row& kinds, const Row& claims, QObject* parent = nullptr);

    // The handlers of the two rows, run on every change of value.
    void chkDentureType_Click(int index);
    void chkToothPass_Click(int index);

private:
    static void applyBoxRules(const Row& row, int index);

    Row m_kinds;
    Row m_claims;
};
