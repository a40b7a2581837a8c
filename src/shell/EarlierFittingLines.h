#pragma once
#include <QSqlDatabase>

// The F2 lines an earlier build kept of the office's elders in tables of
// its own (FittingLines, with the values the office's correction held back
// in FittingLineValues): their row, their file's version, whether live,
// and a digest of their values, no text. The start moves them into the
// office's own kept lines (FittingReceived) so that the next import
// replays them as lines it had received itself, and drops those tables,
// in one transaction.
namespace EarlierFittingLines {

// Pieces of a kept line an earlier build stored without its text: a line
// of the unit's like any other, its values known by their digest only (a
// row an earlier build stored that stands for its own line keeps 0).
constexpr int kTextlessPieces = -1;

// The repair StartupRepair records, with the day of the last move.
inline constexpr char kRepair[] = "MoveEarlierFittingLines";

// Moves the lines, if the tables are there: they are only where that
// build made the file or ran on it since this build's last start. A row it
// wrote after this build last saw it that no moved line stands for (its
// version is that of none of its kept lines) gets a line of its own at its
// version, which the row holds, so that the next import builds on the row
// as it is and never writes the line it held before over it. True when
// this call moved them; a failure leaves the file as it was, for the next
// start.
bool move(const QSqlDatabase& control);

} // namespace EarlierFittingLines
