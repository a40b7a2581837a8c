#include "exchange/FittingChoice.h"

#include <algorithm>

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
        const bool older = versionOrder(l.version, line.version) < 0;
        // An earlier line the files put before the withdrawal, whose values
        // it carries: the fitting it withdraws had them then.
        const bool matches =
            &l != newest && older && l.live && !l.valuesKey.isEmpty() && l.valuesKey == line.valuesKey;
        matchesEarlier = matchesEarlier || matches;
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
    const auto repeats = [&line](const FittingRow& r) {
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
            return {FittingChoice::Kind::NewFitting, -1, false, QString()};
        return withdrawalOfLiveRow(line, rows, live, versionOrder);
    }
    if (live >= 0) {
        // Unordered against the live fitting and naming another: one of the
        // two is withdrawn by a line still to come; both stay meanwhile.
        const FittingRow& r = rows[size_t(live)];
        if (r.otherFitting && versionOrder(line.version, r.version) == 0)
            return {FittingChoice::Kind::NewFitting, -1, true, QString()};
        return {FittingChoice::Kind::Row, live, false, QString()};
    }
    const int withdrawn = lastWithdrawnRow(rows, versionOrder);
    if (withdrawn < 0 || line.fileWithdrewEarlier)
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
