#pragma once
// A record a unit sends three times, each send a later version: as A,
// corrected to B, and back to A. Whatever order the office imports the
// three sends in (a late mail among them), it ends with A of the third
// send's version, and each import names what it made of the record's line.
#include "exchange/UnitFileImport.h"

#include <string>

namespace correctedback {

struct Order {
    int sends[3];         // the sends in the order imported: 0 A, 1 B, 2 A again
    const char* taken[3]; // what each import made of the record's line
};

inline const Order kOrders[] = {
    {{0, 1, 2}, {"added", "rewritten", "rewritten"}},
    // The late mail: A again repeats the row, and B is older than it.
    {{0, 2, 1}, {"added", "duplicate", "older"}},
    {{1, 0, 2}, {"added", "older", "rewritten"}},
    {{1, 2, 0}, {"added", "rewritten", "duplicate"}},
    {{2, 0, 1}, {"added", "duplicate", "older"}},
    {{2, 1, 0}, {"added", "older", "duplicate"}},
};

// What an import made of its file's lines: "added", or each kind with its
// count where there are more ("" where it was refused otherwise).
inline std::string takenAs(const exchange::ImportOutcome& o)
{
    const std::pair<qint64, const char*> kinds[] = {
        {o.added, "added"}, {o.rewritten, "rewritten"}, {o.merged, "merged"},      {o.kept, "kept"},
        {o.duplicate, "duplicate"}, {o.older, "older"}, {o.sameFile, "same file"}};
    std::string out;
    for (const auto& [count, what] : kinds)
        if (count > 0)
            out += (out.empty() ? "" : ", ") + std::string(what) + (count == 1 ? "" : " x" + std::to_string(count));
    return out;
}

} // namespace correctedback
