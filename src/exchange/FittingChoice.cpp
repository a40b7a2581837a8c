#include "exchange/FittingChoice.h"

#include <algorithm>
#include <cstdlib>

namespace exchange {
namespace {

// The line received last among those the files put latest.
const FittingLine* newestLine(const std::vector<FittingLine>& lines, const VersionOrder& versionOrder)
{
    const FittingLine* newest = nullptr;
    for (const FittingLine& l : lines)
        if (!newest || versionOrder(l.version, newest->version) >= 0)
            newest = &l;
    return newest;
}

int unitLiveRow(const std::vector<FittingRow>& rows, const VersionOrder& versionOrder)
{
    int live = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (unitHoldsLive(rows, i, versionOrder) && (live < 0 || rows[i].rowid > rows[size_t(live)].rowid))
            live = int(i);
    return live;
}

// Of the fittings the unit withdrew, the one withdrawn last.
int lastWithdrawnRow(const std::vector<FittingRow>& rows, const VersionOrder& versionOrder)
{
    int last = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (unitHoldsLive(rows, i, versionOrder))
            continue;
        if (last < 0) {
            last = int(i);
            continue;
        }
        const int order = versionOrder(rows[i].version, rows[size_t(last)].version);
        if (order > 0 || (order == 0 && rows[i].rowid > rows[size_t(last)].rowid))
            last = int(i);
    }
    return last;
}

// A withdrawal decided against the unit's live row: where the row's later
// lines came after the withdrawal (or, where the files cannot tell, the
// withdrawal carries the values of one of the row's earlier lines, which
// a correction would have replaced), those lines are a later fitting.
FittingChoice withdrawalOfLiveRow(const FittingLineFacts& line, const std::vector<FittingRow>& rows, int live,
                                  const VersionOrder& versionOrder)
{
    const FittingRow& r = rows[size_t(live)];
    const int order = versionOrder(line.version, r.version);
    FittingChoice row{FittingChoice::Kind::Row, live, false, QString()};
    if (order > 0)
        return row;
    const FittingLine* kept = nullptr;
    bool matchesEarlier = false;
    const FittingLine* newest = newestLine(r.lines, versionOrder);
    for (const FittingLine& l : r.lines) {
        const int lineOrder = versionOrder(l.version, line.version);
        const bool older = lineOrder < 0;
        // An earlier line whose values the withdrawal carries: the fitting
        // it withdraws had them then. Where the withdrawal is older than
        // the row, such a line the files cannot order against it came
        // before it too, as a unit never brings a withdrawn fitting back.
        const bool carried = &l != newest && l.live && !l.valuesKey.isEmpty() && l.valuesKey == line.valuesKey;
        const bool matches = carried && (older || (order < 0 && lineOrder == 0));
        matchesEarlier = matchesEarlier || (carried && older);
        if ((older || matches) && (!kept || versionOrder(l.version, kept->version) >= 0))
            kept = &l;
    }
    if (order < 0) {
        // Nothing known of the row before: decided by its version.
        if (r.lines.empty())
            return row;
        // Every line of the row is later: its fitting came after this one,
        // which the office never held live.
        if (!kept)
            return {FittingChoice::Kind::NewFitting, -1, false, QString()};
        return {FittingChoice::Kind::Split, live, false, kept->version};
    }
    // The files cannot order the withdrawal against the row's last line:
    // where it carries an earlier line's values or names another fitting,
    // the row's last line is taken for a later fitting (and listed).
    if (matchesEarlier || r.otherFitting) {
        if (kept)
            return {FittingChoice::Kind::Split, live, true, kept->version};
        if (r.otherFitting && !r.lines.empty())
            return {FittingChoice::Kind::NewFitting, -1, true, QString()};
    }
    return row;
}

// A withdrawal that finds no live row, carrying the values of a live line
// of a row the unit withdrew since with other values: a fitting is
// withdrawn once, so that withdrawal is of a later fitting, moved to a row
// of its own, and this one withdraws the row's earlier fitting.
FittingChoice withdrawalOfWithdrawnRow(const FittingLineFacts& line, const std::vector<FittingRow>& rows,
                                       const VersionOrder& versionOrder)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const FittingRow& r = rows[i];
        const FittingLine* newest = newestLine(r.lines, versionOrder);
        if (r.officeWithdrew || !newest || newest->live || versionOrder(newest->version, line.version) < 0)
            continue;
        const FittingLine* kept = nullptr;
        bool carried = false;
        for (const FittingLine& l : r.lines) {
            if (&l == newest)
                continue;
            const int order = versionOrder(l.version, line.version);
            const bool carries = l.live && !l.valuesKey.isEmpty() && l.valuesKey == line.valuesKey && order <= 0;
            carried = carried || carries;
            if ((order < 0 || carries) && (!kept || versionOrder(l.version, kept->version) >= 0))
                kept = &l;
        }
        if (carried && kept)
            return {FittingChoice::Kind::Split, int(i), false, kept->version};
    }
    return {FittingChoice::Kind::NewFitting, -1, false, QString()};
}

// Of the rows another file withdrew after the line (or, unless
// strictlyLater, in a file the files cannot order against it), the one
// withdrawn first. A unit holds one live fitting at a time: a live line
// before a fitting's withdrawal is of that fitting or of an earlier one.
// A row with a withdrawal before the line, or by the line's own file, is
// none of them; where the files cannot order the two, neither is a row
// that names another fitting than the line.
int laterWithdrawnFitting(const FittingLineFacts& line, const std::vector<FittingRow>& rows,
                          const VersionOrder& versionOrder, bool strictlyLater)
{
    int found = -1;
    const FittingLine* foundLine = nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        const FittingLine* newest = newestLine(rows[i].lines, versionOrder);
        if (!newest || newest->live || rows[i].withdrawnByThisFile || (!strictlyLater && rows[i].otherFitting))
            continue;
        const FittingLine* first = nullptr;
        bool after = false;
        bool before = false;
        for (const FittingLine& l : rows[i].lines) {
            if (l.live)
                continue;
            const int order = versionOrder(l.version, line.version);
            before = before || order < 0;
            after = after || order > 0;
            if (!first || versionOrder(l.version, first->version) < 0)
                first = &l;
        }
        if (before || (strictlyLater && !after))
            continue;
        if (!foundLine || versionOrder(first->version, foundLine->version) < 0) {
            found = int(i);
            foundLine = first;
        }
    }
    return found;
}

} // namespace

bool unitHoldsLive(const std::vector<FittingRow>& rows, size_t i, const VersionOrder& versionOrder)
{
    const FittingRow& r = rows[i];
    if (const FittingLine* newest = newestLine(r.lines, versionOrder))
        return newest->live;
    if (r.live)
        return true;
    if (!r.officeWithdrew)
        return false;
    // A unit fits anew only after withdrawing: a row beside a later one was
    // withdrawn by the unit too.
    for (const FittingRow& other : rows)
        if (other.rowid > r.rowid)
            return false;
    return true;
}

FittingChoice chooseFitting(const FittingLineFacts& line, const std::vector<FittingRow>& rows,
                            const VersionOrder& versionOrder)
{
    // The fitting whose values the line carries, of the line's liveness
    // where there are two.
    // A line the row received already counts too: the office may hold
    // other values (its own correction kept, a withdrawal it kept out).
    // A live line after this file's withdrawal of a fitting is none of
    // that fitting's, whatever values it repeats.
    const auto repeats = [&line](const FittingRow& r) {
        if (line.live && r.withdrawnByThisFile)
            return false;
        return r.sameValues || std::any_of(r.lines.begin(), r.lines.end(), [&line](const FittingLine& l) {
                   return l.live == line.live && !l.valuesKey.isEmpty() && l.valuesKey == line.valuesKey;
               });
    };
    int same = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!repeats(rows[i]))
            continue;
        if (same < 0 || unitHoldsLive(rows, i, versionOrder) == line.live)
            same = int(i);
    }
    if (same >= 0) {
        if (line.live && !unitHoldsLive(rows, size_t(same), versionOrder))
            return {FittingChoice::Kind::RepeatsWithdrawn, same, false, QString()};
        return {FittingChoice::Kind::Row, same, false, QString()};
    }
    const int live = unitLiveRow(rows, versionOrder);
    if (!line.live) {
        if (live < 0)
            return withdrawalOfWithdrawnRow(line, rows, versionOrder);
        return withdrawalOfLiveRow(line, rows, live, versionOrder);
    }
    if (live >= 0) {
        // The live fitting came after every withdrawal: a line before one
        // is of a withdrawn fitting.
        const int before = laterWithdrawnFitting(line, rows, versionOrder, true);
        if (before >= 0)
            return {FittingChoice::Kind::Row, before, false, QString(), true};
        // Unordered against the live fitting (or ordered only by one day's
        // set-aside numbering) and naming another: one of the two is
        // withdrawn by a line still to come; both stay meanwhile. Where a
        // fitting's withdrawal the files cannot order against the line
        // stands beside, the line is taken for that fitting's: the fewest
        // fittings that explain the lines (and listed).
        const FittingRow& r = rows[size_t(live)];
        const int order = versionOrder(line.version, r.version);
        if (r.otherFitting && (order == 0 || std::abs(order) == 2)) {
            const int withdrawn = laterWithdrawnFitting(line, rows, versionOrder, false);
            if (withdrawn >= 0)
                return {FittingChoice::Kind::RepeatsWithdrawn, withdrawn, true, QString()};
            return {FittingChoice::Kind::NewFitting, -1, true, QString()};
        }
        return {FittingChoice::Kind::Row, live, false, QString()};
    }
    // A live line after this file's withdrawal of the elder's fitting is a
    // new fitting, unless another file withdrew a fitting after it (or in
    // an order the files cannot tell): that fitting, which the office holds
    // withdrawn already, is the line's, and the line never revives it.
    if (line.fileWithdrewEarlier) {
        const int later = laterWithdrawnFitting(line, rows, versionOrder, false);
        if (later < 0)
            return {FittingChoice::Kind::NewFitting, -1, false, QString()};
        const bool after = std::any_of(rows[size_t(later)].lines.begin(), rows[size_t(later)].lines.end(),
                                       [&](const FittingLine& l) { return !l.live && versionOrder(l.version, line.version) > 0; });
        if (after)
            return {FittingChoice::Kind::Row, later, false, QString(), true};
        return {FittingChoice::Kind::RepeatsWithdrawn, later, true, QString()};
    }
    // A line before a fitting's withdrawal is of a withdrawn fitting; one
    // the files cannot order against a withdrawal of its fitting, too.
    const int before = laterWithdrawnFitting(line, rows, versionOrder, true);
    if (before >= 0)
        return {FittingChoice::Kind::Row, before, false, QString(), true};
    const int unordered = laterWithdrawnFitting(line, rows, versionOrder, false);
    if (unordered >= 0)
        return {FittingChoice::Kind::RepeatsWithdrawn, unordered, true, QString()};
    const int withdrawn = lastWithdrawnRow(rows, versionOrder);
    if (withdrawn < 0)
        return {FittingChoice::Kind::NewFitting, -1, false, QString()};
    // A new fitting only after the unit's withdrawal; an older line is of
    // a withdrawn fitting.
    const FittingRow& w = rows[size_t(withdrawn)];
    const int order = versionOrder(line.version, w.version);
    bool beforeALineOfIt = order < 0;
    for (const FittingLine& l : w.lines)
        beforeALineOfIt = beforeALineOfIt || versionOrder(line.version, l.version) < 0;
    if (beforeALineOfIt)
        return {FittingChoice::Kind::Row, withdrawn, false, QString(), true};
    // Unordered against the withdrawal and naming the same fitting: an
    // earlier line of the withdrawn fitting, which it never brings back.
    if (order == 0 && !w.otherFitting)
        return {FittingChoice::Kind::RepeatsWithdrawn, withdrawn, true, QString()};
    return {FittingChoice::Kind::NewFitting, -1, order == 0, QString()};
}

bool staysWithWithdrawal(const FittingLine& l, const FittingLineFacts& withdrawal, const VersionOrder& versionOrder)
{
    return versionOrder(l.version, withdrawal.version) < 0
        || (!l.valuesKey.isEmpty() && l.valuesKey == withdrawal.valuesKey);
}

} // namespace exchange
