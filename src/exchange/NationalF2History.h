#pragma once
#include "exchange/NationalF2Files.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What the nation holds of each fitting is the office's own record: the
// column NationalHeld of GeneralHistoryInsert, written by the national F2
// run that sends the row. An earlier build kept no such record: its rows
// are settled once, from their marks and the national F2 files the
// history folder then holds, and StartupRepair records that this was
// done. Where those files cannot tell (the folder missing, a file cut
// short or another office's, a withdrawn fitting marked "0" that no file
// names), the elder's rows are left undecided ("U"), the national F2 sends
// nothing of the elder, and a later start or send settles them once the
// files are back. After that the folder is an archive no send reads.
namespace exchange {

struct NationalSettling {
    qint64 undecided = 0; // elders whose rows wait for the files
    QString notice;       // what the user is told (Thai); empty when none waits
};

// Adds the column where it is missing; the first time (nothing recorded
// in StartupRepair, or the column missing), settles the rows of every
// elder none of whose rows holds a record yet and records it; later,
// settles the undecided rows the files now tell.
// All in one transaction. officeCode: the set-up's own code
// (installationCode); at a unit (a code without "X") the nation holds
// nothing and only the record is written; with none (not set up yet)
// only the column is added. Throws Db::Error.
NationalSettling settleNationalHoldings(const QSqlDatabase& control, const QString& historyFolder,
                                        const QString& officeCode);

// Cup_Code of the set-up's row (InitialSetup), which every header it
// writes carries; empty when there is none.
QString installationCode(const QSqlDatabase& config);

// The start's settling, on the program's databases and history folder:
// what the user is told (Thai), a failure included; empty when nothing
// waits.
QStringList settleNationalHoldingsAtStart();

// A condition on GeneralHistoryInsert that leaves out every row of an
// elder whose rows are undecided, so that no withdrawal goes twice or is
// lost, and no new fitting goes before the withdrawal of the old one.
const QString& settledEldersOnly();

} // namespace exchange
