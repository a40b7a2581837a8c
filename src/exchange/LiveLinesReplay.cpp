#include "exchange/LiveLinesReplay.h"

#include "exchange/RowFacts.h"

#include <QVarLengthArray>

#include <algorithm>

namespace exchange {

bool replayLiveLines(const std::vector<ReplayLine>& lines, FittingReplay& r)
{
    if (lines.empty())
        return false;
    for (const ReplayLine& l : lines)
        if (!l.live || l.ownFitting || l.withdrawnByOffice || l.arrival == 0)
            return false;
    const size_t n = lines.size();
    // A line of each file (an import), in the files' order: each two must
    // be ordered by their versions or periods. The working lists stand on
    // the stack for the handful of lines an elder has.
    QVarLengthArray<size_t, 16> files(static_cast<qsizetype>(n));
    size_t fileCount = 0;
    for (size_t i = 0; i < n; ++i) {
        bool known = false;
        for (size_t f = 0; f < fileCount && !known; ++f)
            known = lines[files[f]].arrival == lines[i].arrival;
        if (!known)
            files[fileCount++] = i;
    }
    // Each two files compared once: the comparison says the other way round
    // of two files as the opposite (it is antisymmetric), and reading a
    // file's version is most of a replay of live lines.
    QVarLengthArray<signed char, 64> order(static_cast<qsizetype>(fileCount * fileCount));
    for (size_t i = 0; i < fileCount; ++i)
        for (size_t j = i + 1; j < fileCount; ++j) {
            const int c = compareFilesOfLines(lines, files[i], files[j]);
            order[i * fileCount + j] = static_cast<signed char>(c);
            order[j * fileCount + i] = static_cast<signed char>(-c);
        }
    // By the files' places as found (sorted holds those places).
    QVarLengthArray<size_t, 16> sorted(static_cast<qsizetype>(fileCount));
    for (size_t i = 0; i < fileCount; ++i)
        sorted[i] = i;
    const auto cmp = [&](size_t a, size_t b) { return int(order[a * fileCount + b]); };
    for (size_t i = 1; i < fileCount; ++i)
        for (size_t j = i; j > 0 && cmp(sorted[j], sorted[j - 1]) < 0; --j)
            std::swap(sorted[j], sorted[j - 1]);
    for (size_t i = 0; i < fileCount; ++i)
        for (size_t j = i + 1; j < fileCount; ++j)
            if (cmp(sorted[i], sorted[j]) >= 0)
                return false;
    QVarLengthArray<size_t, 16> rankOfFile(static_cast<qsizetype>(n));
    for (size_t i = 0; i < n; ++i) {
        size_t k = 0;
        while (lines[files[sorted[k]]].arrival != lines[i].arrival)
            ++k;
        rankOfFile[i] = k;
    }
    r.order.resize(n);
    for (size_t i = 0; i < n; ++i)
        r.order[i] = i;
    const auto before = [&](size_t a, size_t b) {
        return rankOfFile[a] != rankOfFile[b] ? rankOfFile[a] < rankOfFile[b] : lines[a].place < lines[b].place;
    };
    std::sort(r.order.begin(), r.order.end(), before);
    // Two lines of one place in one file: their order is no order.
    for (size_t i = 1; i < n; ++i)
        if (!before(r.order[i - 1], r.order[i]))
            return false;
    r.rank.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        r.rank[r.order[i]] = i;
    // One fitting, unless a fact parts a line from the row the lines before
    // it show (a later row's first send: the unit had withdrawn the row).
    RowSeen row;
    row.take(lines[r.order.front()]);
    for (size_t i = 1; i < n; ++i) {
        if (!mayBeLineOf(lines[r.order[i]], row))
            return false;
        row.take(lines[r.order[i]]);
    }
    // The first line begins it, each later line corrects it, or repeats its
    // line before it where it carries the same values.
    r.fittingOf.assign(n, 0);
    r.repeats.assign(n, false);
    r.repeatOf.assign(n, 0);
    r.fittings.resize(1);
    ReplayFitting& fitting = r.fittings.front();
    fitting.lines.assign(1, r.order.front());
    fitting.live = true;
    for (size_t i = 1; i < n; ++i) {
        const size_t line = r.order[i];
        if (lines[fitting.last()].valuesKey == lines[line].valuesKey) {
            r.repeats[line] = true;
            r.repeatOf[line] = fitting.last();
        } else {
            fitting.lines.push_back(line);
        }
    }
    return true;
}

std::optional<FittingReplay> replayLiveLines(const std::vector<ReplayLine>& lines)
{
    FittingReplay r;
    if (!replayLiveLines(lines, r))
        return std::nullopt;
    return r;
}

} // namespace exchange
