#include "exchange/RowFacts.h"

#include "exchange/ImportConverters.h"

#include <algorithm>

namespace exchange {

ReplayFile replayFileOf(const ReplayLine& l)
{
    return {l.arrival, l.arrival == 0 ? l.place : 0};
}

namespace {

QStringView runDayOfVersion(QStringView version)
{
    if (version.size() < 8)
        return {};
    const QStringView day = version.left(8);
    for (const QChar c : day)
        if (!c.isDigit())
            return {};
    return day;
}

} // namespace

QStringView runDayOf(const ReplayLine& l)
{
    return runDayOfVersion(l.version);
}

QString deletedDayOf(const ReplayLine& l)
{
    QString day;
    if (l.deletedOn.isEmpty() || !parseThaiDateToStorage(l.deletedOn, day))
        return {};
    return day.left(10).remove(u'-');
}

namespace {

// A unit's withdrawal whose send count it carries itself (a kept copy
// keeps none).
bool countKnown(const ReplayLine& l)
{
    return l.arrival != 0 && !l.sameRowSentAgain && l.send != ReplayLine::Send::Unknown;
}

} // namespace

void RowSeen::take(const ReplayLine& l, bool repeats)
{
    const QStringView day = runDayOf(l);
    if (!day.isEmpty() && (firstDay.isEmpty() || day < QStringView(firstDay)))
        firstDay = day.toString();
    if (l.firstSend && !day.isEmpty() && (firstSentOn.isEmpty() || day < QStringView(firstSentOn)))
        firstSentOn = day.toString();
    if (l.firstSend && l.live && !firstSendSeen) {
        firstSendSeen = true;
        firstSendVersion = l.version;
        firstSendPeriod = l.period;
        firstSendValues = l.valuesKey;
    }
    if (l.sentBefore > sentSince)
        sentSince = l.sentBefore;
    if (!l.live && !l.deletedOn.isEmpty() && !deleteDays.contains(l.deletedOn))
        deleteDays << l.deletedOn;
    // An earlier build's row stands live as the office kept it, whatever
    // file last wrote it: only a unit's line shows a run sent it live.
    if (l.live && !l.ownFitting && day > QStringView(latestLiveDay))
        latestLiveDay = day.toString();
    if (!l.live) {
        const QString deleted = deletedDayOf(l);
        if (!deleted.isEmpty() && (earliestDeleteDay.isEmpty() || deleted < earliestDeleteDay))
            earliestDeleteDay = deleted;
    }
    withdrawalWent = withdrawalWent || (!l.live && countKnown(l));
    if (!l.live && countKnown(l) && l.send == ReplayLine::Send::First && !day.isEmpty())
        firstWithdrawalDay = day.toString();
    lastFile = replayFileOf(l);
    if (!repeats)
        ++lines;
}

bool oneLinePerFile(const ReplayLine& line, const RowSeen& row)
{
    return line.arrival == 0 || row.lastFile != replayFileOf(line);
}

bool sentDaysRise(const ReplayLine& line, const RowSeen& row)
{
    if (line.sentBefore.isEmpty())
        return true;
    return line.sentBefore >= row.sentSince && line.sentBefore >= row.firstSentOn;
}

bool deletedOnce(const ReplayLine& line, const RowSeen& row)
{
    if (line.live || line.deletedOn.isEmpty())
        return true;
    return std::all_of(row.deleteDays.begin(), row.deleteDays.end(),
                       [&](const QString& day) { return day == line.deletedOn; });
}

bool noLiveAfterDelete(const ReplayLine& line, const RowSeen& row)
{
    if (!line.live) {
        const QString deleted = deletedDayOf(line);
        return deleted.isEmpty() || row.latestLiveDay <= deleted;
    }
    const QStringView day = line.ownFitting ? QStringView() : runDayOf(line);
    return day.isEmpty() || row.earliestDeleteDay.isEmpty() || day <= QStringView(row.earliestDeleteDay);
}

bool firstSendOpensRow(const ReplayLine& line, const RowSeen& row)
{
    const QStringView day = runDayOf(line);
    // A withdrawal is of a row sent before: one that claims no send says
    // nothing of its row.
    if (line.firstSend && line.live) {
        if (row.officeWithdrawn || !row.sentSince.isEmpty())
            return false;
        // A row whose files carry no day says nothing of when it went.
        return row.firstDay.isEmpty() || day == QStringView(row.firstDay);
    }
    // An older layout's empty sent day says nothing of itself; but the
    // unit withdrew a row the office withdrew on an earlier day before it
    // made another, so a live line that claims no send is that other's.
    const bool earlierOfficeRow = row.officeWithdrawn && row.lines == 1 && !row.firstDay.isEmpty() && !day.isEmpty()
        && QStringView(row.firstDay) < day;
    return !(line.live && line.arrival != 0 && line.sentBefore.isEmpty() && earlierOfficeRow);
}

bool firstSendInItsRun(const ReplayLine& line, const RowSeen& row)
{
    if (!line.firstSend || !line.live || !row.firstSendSeen)
        return true;
    // A copy of the run carries its lines as they were.
    if (line.valuesKey != row.firstSendValues)
        return false;
    if (line.period < 0 || row.firstSendPeriod < 0)
        return true;
    const QStringView day = runDayOf(line);
    const QStringView rowDay = runDayOfVersion(row.firstSendVersion);
    return day.isEmpty() || rowDay.isEmpty() || (day == rowDay && line.period == row.firstSendPeriod);
}

bool withdrawalFirstOnce(const ReplayLine& line, const RowSeen& row)
{
    return line.live || !countKnown(line) || line.send != ReplayLine::Send::First || !row.withdrawalWent;
}

bool copyAfterFirstWithdrawal(const ReplayLine& line, const RowSeen& row)
{
    if (line.live || !countKnown(line) || line.send != ReplayLine::Send::Again || line.sentBefore.isEmpty())
        return true;
    return row.firstWithdrawalDay.isEmpty() || line.sentBefore >= row.firstWithdrawalDay;
}

const std::vector<RowFactEntry>& rowFacts()
{
    static const std::vector<RowFactEntry> facts = {
        {"oneLinePerFile", "a unit's file carries each of its rows once", oneLinePerFile},
        {"sentDaysRise", "a row's sent days never fall below its first send's day or a sent day before",
         sentDaysRise},
        {"deletedOnce", "a row is deleted once: its withdrawals say one delete day", deletedOnce},
        {"noLiveAfterDelete", "a deleted row goes only as its withdrawal: never live from a later day's run",
         noLiveAfterDelete},
        {"firstSendOpensRow", "a line sent for the first time is its row's first line", firstSendOpensRow},
        {"firstSendInItsRun", "a row's first send comes in one run: the run marks it sent", firstSendInItsRun},
        {"withdrawalFirstOnce", "a row's withdrawal goes for the first time once, before any copy of it",
         withdrawalFirstOnce},
        {"copyAfterFirstWithdrawal", "a copy of a row's withdrawal says it went no earlier than its first send",
         copyAfterFirstWithdrawal},
    };
    return facts;
}

bool mayBeLineOf(const ReplayLine& line, const RowSeen& row)
{
    for (const RowFactEntry& fact : rowFacts())
        if (!fact.allows(line, row))
            return false;
    return true;
}

} // namespace exchange
