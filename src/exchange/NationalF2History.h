#pragma once
#include "exchange/NationalF2Files.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What the nation holds of each fitting is the office's own record: the
// column NationalHeld of GeneralHistoryInsert, written by the national F2
// run that sends the row. The build before kept that record too, and its
// folder keeps what it decided; an earlier build kept none: its rows are
// settled once, from their marks and the national F2 files the history
// folder then holds, and StartupRepair records that this was done. A
// withdrawn fitting those files cannot tell of (the folder missing, a file
// cut short or another office's, a fitting marked "0" that no file names)
// is left undecided ("U"): its withdrawal waits until the files are back
// or the officer decides, while the elder's live fitting goes as it is,
// the waiting withdrawal told just before it. After that the folder is an
// archive no send reads.
namespace exchange {

struct NationalSettling {
    qint64 undecided = 0; // elders whose withdrawals wait for the files
    QString notice;       // what the user is told (Thai); empty when none waits
};

// How the officer settles the withdrawals the files cannot tell of.
enum class NationalDecision {
    Held,      // the nation holds them live: each goes once with the next send
    NeverHeld, // the nation never had them: none goes
};

// Where the column is missing (an earlier build's folder), adds it and
// settles the rows of every elder; where it is there but nothing is
// recorded in StartupRepair (the build before's folder, which settled its
// rows itself), records it and keeps every row as it is; later, settles
// the undecided rows the files now tell. All in one transaction.
// officeCode: the set-up's own code (installationCode); at a unit (a code
// without "X") the nation holds nothing and only the record is written;
// with none (not set up yet) only the column is added. Throws Db::Error.
NationalSettling settleNationalHoldings(const QSqlDatabase& control, const QString& historyFolder,
                                        const QString& officeCode);

// Cup_Code of the set-up's row (InitialSetup), which every header it
// writes carries; empty when there is none.
QString installationCode(const QSqlDatabase& config);

// The start's settling, on the program's databases and history folder:
// what the user is told (Thai), a failure included; empty when nothing
// waits.
QStringList settleNationalHoldingsAtStart();

// Whether any fitting waits undecided; one look through the index of
// those rows, so that every start and send can ask.
bool anyUndecided(const QSqlDatabase& control);

// Settles every undecided fitting as the officer decided; returns how many
// elders it settled. Throws Db::Error.
qint64 decideUndecided(const QSqlDatabase& control, NationalDecision decision);

// The start's notice, and the export window's question, on top of the
// settling's notice: how the officer ends the wait without the files.
QString startNotice(const QString& notice);
QString decisionQuestion(const QString& notice);

// A condition on GeneralHistoryInsert: the undecided withdrawn fittings of
// an elder one of whose rows `going` selects. A live fitting never waits
// on another fitting's doubt: where it goes, the nation may hold the
// withdrawn one live, and its withdrawal goes first (rows are written in
// their order), so that the nation never takes the new fitting for a
// correction of the old one.
QString undecidedWithdrawalsBefore(const QString& going);

} // namespace exchange
