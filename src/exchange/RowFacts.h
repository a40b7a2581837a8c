#pragma once
#include "exchange/FittingReplay.h"

#include <QString>
#include <QStringList>

// Facts every line of a unit's fitting row obeys, whatever order the office
// receives the unit's files in. The replay asks them before it gives a line
// to a fitting: a fitting a fact rules out is no row of the line, however
// alike their values are. Each fact is stated once, here.
namespace exchange {

// The file a line came in: an import, or a row an earlier build stored
// (each a file of its own).
struct ReplayFile {
    qint64 arrival = -1;
    qint64 place = 0;
    bool operator<(const ReplayFile& o) const { return arrival != o.arrival ? arrival < o.arrival : place < o.place; }
    bool operator==(const ReplayFile& o) const { return arrival == o.arrival && place == o.place; }
    bool operator!=(const ReplayFile& o) const { return !(*this == o); }
};

ReplayFile replayFileOf(const ReplayLine& l);

// The run day a line's file carries (yyyyMMdd; empty: none known).
QStringView runDayOf(const ReplayLine& l);

// The day a withdrawal says its row was deleted (yyyyMMdd; empty: none
// readable).
QString deletedDayOf(const ReplayLine& l);

// What the lines a fitting took so far show of its unit row.
struct RowSeen {
    QString firstDay;     // the earliest run day of a file that carried it (empty: none known)
    QString firstSentOn;  // the run day of its first send, where a line shows it
    bool firstSendSeen = false; // a line sent for the first time came
    QString firstSendVersion;   // that line's file's version, and its period: its run's stamp
    int firstSendPeriod = -1;
    QString firstSendValues;    // the values that line carried
    QString sentSince;    // the latest day a line of it says the row was sent before
    QStringList deleteDays; // the days its withdrawals say the row was deleted
    QString latestLiveDay; // the latest run day of a file that carried it live
    QString earliestDeleteDay; // the earliest readable of those delete days (yyyyMMdd)
    ReplayFile lastFile;  // the latest file that carried it
    bool officeWithdrawn = false; // it began as an earlier build's row the office withdrew
    bool withdrawalWent = false;  // a unit's withdrawal of it came whose send count is known
    QString firstWithdrawalDay;   // the run day of its withdrawal whose send count says it went first
    int lines = 0;        // the lines it took that were no repeat of the line before

    // The row as it stands once it took the line.
    void take(const ReplayLine& l, bool repeats = false);
};

using RowFact = bool (*)(const ReplayLine& line, const RowSeen& row);

// The facts, each a one-line statement and the check of it.
struct RowFactEntry {
    const char* name;
    const char* statement;
    RowFact allows;
};

// A unit's file carries each of its rows once.
bool oneLinePerFile(const ReplayLine& line, const RowSeen& row);
// A row's sent days never fall: a line says its row went on a day no earlier
// than the row's first send and every day a line of it said before.
bool sentDaysRise(const ReplayLine& line, const RowSeen& row);
// A row is deleted once: its withdrawals say one delete day.
bool deletedOnce(const ReplayLine& line, const RowSeen& row);
// A deleted row is written only as its withdrawal: no file of a run day
// after the row's delete day carries it live.
bool noLiveAfterDelete(const ReplayLine& line, const RowSeen& row);
// A line sent for the first time is its row's first line: no row that went
// before (on an earlier day, or carrying a sent day) is its row, and no row
// the office withdrew before lines were kept.
bool firstSendOpensRow(const ReplayLine& line, const RowSeen& row);
// A row's first send comes in one run: the run marks the row sent, and a
// day sent again carries that day as its sent day, so only that run's file,
// under any name (a copy keeps its stamp), carries it. No row first sent in
// a run of another run day or period is the row of a line sent for the
// first time (where either stamp is not known, nothing is ruled out).
bool firstSendInItsRun(const ReplayLine& line, const RowSeen& row);

// A row's withdrawal goes for the first time once, before any copy of it:
// one whose send count says it goes first is no row whose withdrawal came.
bool withdrawalFirstOnce(const ReplayLine& line, const RowSeen& row);

// A copy of a row's withdrawal goes after its first send, so it carries
// that send's run day or a later one as the day its withdrawal went.
bool copyAfterFirstWithdrawal(const ReplayLine& line, const RowSeen& row);
const std::vector<RowFactEntry>& rowFacts();

// Whether every fact allows the line to be a line of the row.
bool mayBeLineOf(const ReplayLine& line, const RowSeen& row);

} // namespace exchange
