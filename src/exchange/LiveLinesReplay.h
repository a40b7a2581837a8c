#pragma once
#include "exchange/FittingReplay.h"

#include <optional>
#include <vector>

// An elder whose every line is a unit's live line holds one fitting: each
// line corrects it, and the newest version wins. Replaying such lines needs
// none of the withdrawals' rules, only the order of their files; most
// elders are such, and the import replays every elder it receives a line of.
namespace exchange {

// The replay of lines all live, as replayFittings gives it. None where a
// line is a withdrawal or a row an earlier build stored, or where two of
// the files cannot be ordered by what they carry (arrival would decide):
// those are replayed in full.
std::optional<FittingReplay> replayLiveLines(const std::vector<ReplayLine>& lines);
// The same into a replay whose memory the next elder's replay takes over
// (false: none; out is then to be replayed in full).
bool replayLiveLines(const std::vector<ReplayLine>& lines, FittingReplay& out);

} // namespace exchange
