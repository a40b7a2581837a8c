#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the elderly tooth chart that need no window: its three rows
// of 32 boxes (root, crown, periodontal), the order the boxes follow one
// another, the codes each row takes and the extracted-tooth fill.
namespace DentureToothCodes {

enum class Row { Root = 0, Crown = 1, Perio = 2 };

constexpr Row allRows[] = {Row::Root, Row::Crown, Row::Perio};

// The array name of a row's boxes ("txtToothNumber", "txtCrownNumber",
// "txtPerio"); a box's objectName is this, "_" and its tooth number.
QString arrayName(Row row);

// The 32 teeth in the order a row is typed: across the upper jaw from left
// to right (18..11, 21..28), then back across the lower jaw (38..31,
// 41..48).
const QList<int>& gridOrder();
// The screen columns of the upper and lower rows, left to right.
const QList<int>& upperColumns();
const QList<int>& lowerColumns();

// Where the focus goes from a box: another box, the field after the grid,
// or nowhere (it stays).
struct Step {
    enum Kind { Box, AfterGrid, Stay } kind = Stay;
    Row row = Row::Root;
    int tooth = 0;
};
// Enter moves on from every box; a typed code moves on likewise, except in
// the last periodontal box, where the focus stays.
Step next(Row row, int tooth, bool byEnter);

// How many characters a box holds: the root boxes of the first molars two
// (such a text, as a record may bring it, is refused as no code when the box
// is left), all others one. Typing puts at most one character into any box.
int maxLength(Row row, int tooth);

// Whether a text, as it stands (no trimming, case counts), is a code of the
// row.
bool accepts(Row row, const QString& code);
QString refusalMessage(Row row);

// The legend: tab caption and one line per code, in the order shown.
QString legendCaption(Row row);
QStringList legendLines(Row row);

// A root box holding exactly this code marks an extracted tooth: its crown
// becomes "5" and its periodontal box "X".
bool isExtractedRoot(const QString& rootCode);
QString extractedCrownCode();
QString extractedPerioCode();

} // namespace DentureToothCodes
