#include "exchange/LiveLinesReplay.h"

#include <algorithm>

namespace exchange {

std::optional<FittingReplay> replayLiveLines(const std::vector<ReplayLine>& lines)
{
    if (lines.empty())
        return std::nullopt;
    for (const ReplayLine& l : lines)
        if (!l.live || l.ownFitting || l.withdrawnByOffice || l.arrival == 0)
            return std::nullopt;
    // A line of each file (an import), in the files' order: each two must
    // be ordered by their versions or periods.
    std::vector<size_t> files;
    for (size_t i = 0; i < lines.size(); ++i)
        if (std::none_of(files.begin(), files.end(), [&](size_t f) { return lines[f].arrival == lines[i].arrival; }))
            files.push_back(i);
    for (size_t i = 1; i < files.size(); ++i)
        for (size_t j = i; j > 0 && compareReplayFiles(lines[files[j]], lines[files[j - 1]]) < 0; --j)
            std::swap(files[j], files[j - 1]);
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t j = i + 1; j < files.size(); ++j)
            if (compareReplayFiles(lines[files[i]], lines[files[j]]) >= 0)
                return std::nullopt;
    const auto fileRank = [&](size_t line) {
        size_t k = 0;
        while (lines[files[k]].arrival != lines[line].arrival)
            ++k;
        return k;
    };
    FittingReplay r;
    const size_t n = lines.size();
    r.order.resize(n);
    std::vector<size_t> rankOfFile(n);
    for (size_t i = 0; i < n; ++i) {
        r.order[i] = i;
        rankOfFile[i] = fileRank(i);
    }
    const auto before = [&](size_t a, size_t b) {
        return rankOfFile[a] != rankOfFile[b] ? rankOfFile[a] < rankOfFile[b] : lines[a].place < lines[b].place;
    };
    std::sort(r.order.begin(), r.order.end(), before);
    // Two lines of one place in one file: their order is no order.
    for (size_t i = 1; i < n; ++i)
        if (!before(r.order[i - 1], r.order[i]))
            return std::nullopt;
    r.rank.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        r.rank[r.order[i]] = i;
    // One fitting: the first line begins it, each later line corrects it,
    // or repeats its line before it where it carries the same values.
    r.fittingOf.assign(n, 0);
    r.repeats.assign(n, false);
    r.repeatOf.assign(n, 0);
    r.fittings.push_back({{r.order.front()}, true});
    ReplayFitting& fitting = r.fittings.front();
    for (size_t i = 1; i < n; ++i) {
        const size_t line = r.order[i];
        if (lines[fitting.last()].valuesKey == lines[line].valuesKey) {
            r.repeats[line] = true;
            r.repeatOf[line] = fitting.last();
        } else {
            fitting.lines.push_back(line);
        }
    }
    return r;
}

} // namespace exchange
