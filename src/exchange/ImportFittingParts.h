#pragma once
// What the steps of ImportLinePass for an elder's fittings share: the
// replay of the elder's lines, and how a kept copy of a line becomes a
// line of its own.
#include "exchange/ImportLinePass.h"

#include "exchange/FittingReplay.h"

namespace exchange {

// The replay of one elder's lines: what was replayed, and which received
// line each replayed line is (a line repeated later stands twice).
struct ImportLinePass::Replayed {
    std::vector<ReplayLine> lines;
    std::vector<size_t> entryOf;
    std::vector<bool> isRepeat; // the line's later repeat, not the line itself
    // Per line: the office's correction (1) and what the nation was told
    // (2) recorded on it, which follow its fitting.
    std::vector<int> marks;
    FittingReplay replay;
    bool guessed = false;
};

// A kept copy as a line of its own, of no row until a replay gives it one
// (the line's text read already).
inline ReceivedLine ownLineOfCopy(const ReceivedLine& line)
{
    ReceivedLine own = line;
    own.at = line.repeat;
    own.repeated = false;
    own.row = 0;
    own.held = false;
    own.nation.clear();
    own.office = false;
    return own;
}

// Whether the live copy a line keeps stays a line of its own when a later
// copy of that run day takes its place: any file of the day says its row
// went that day, so a later file of the day can still come between the
// two and part the later copy from the line, and the copy before it then
// stands for the line's fitting. A copy of another day says the day the
// copy before it went, and the copies of the days a day is sent again stay
// one. So does a withdrawal's copy whose send count says it went before:
// its file stands after the file that sent the withdrawal first, which a
// later copy in its place would no longer show.
inline bool keepsCopyBeside(const ReceivedLine& line, const ReplayLine& later)
{
    const ReplayLine& kept = line.repeat;
    if (!line.hasLine || !line.repeated || kept.version.size() < 8
        || QStringView(kept.version).left(8) != QStringView(later.version).left(8))
        return false;
    const bool countedAgain = kept.send == ReplayLine::Send::Again || kept.send == ReplayLine::Send::AfterReset;
    return kept.live ? later.live : !later.live && countedAgain;
}

} // namespace exchange
