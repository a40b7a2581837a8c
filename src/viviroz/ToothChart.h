#pragma once
#include <QList>
#include <QString>

// The rules of the 32-box examination chart that need no window.
namespace ToothChart {

// The order the boxes follow one another (also their tab order):
// clockwise around the chart as the user faces it.
const QList<int>& chartOrder();
// The box after a tooth in chart order, or 0 after the last (48).
int nextTooth(int tooth);

// The teeth the save stores, in the order of the stored columns.
const QList<int>& storedOrder();
// The order the save tests for blank boxes (third molars may stay blank).
const QList<int>& requiredOrder();

// The eight molars that can be sealed, first molars first.
const QList<int>& sealableMolars();
bool isFirstMolar(int tooth);

// Positions that a primary tooth can take (11-16, 21-26, 31-36, 41-46).
bool takesPrimaryCodes(int tooth);
// Whether a code (already in capitals, trimmed) is accepted at a position.
bool accepts(int tooth, const QString& code);
// The wrong-code warning of a position.
QString wrongCodeMessage(int tooth);

// The messages of the first-molar guard: a sealed molar keeps its code,
// and a code that no longer allows sealing withdraws the molar's mark.
// The sealed-molar notice says the code was put back and nothing stored
// changed; `offerReexam` adds the way to record a grade-3 examination (the
// sealant window's button).
QString sealedMolarMessage(int tooth, bool offerReexam);
QString withdrawnMarkMessage();
// A molar whose code does not allow sealing cannot be chosen.
QString cannotSealMessage();
// Codes that allow sealing a molar.
bool allowsSealing(const QString& code);

// When the guard withdraws a molar's mark as its box is left, always only
// when the code now shown does not allow sealing: the sealant window when
// a 0 or 6 was loaded; the correction window also when the molar is marked
// whatever code was loaded (a mark on a molar loaded as 1 has nothing to
// stand on), and never for an unmarked molar loaded with another code.
enum class MarkGuard { LoadedZeroOrSix, LoadedZeroOrSixOrMarked };
bool guardWithdrawsMark(MarkGuard rule, const QString& loaded, const QString& now, bool marked);

// The plan and services tabs' teeth: permanent 18..11, 28..21, 38..31,
// 48..41, then primary 55..51, 65..61, 75..71, 85..81.
const QList<int>& planTeeth();
bool isPrimary(int tooth);

} // namespace ToothChart
