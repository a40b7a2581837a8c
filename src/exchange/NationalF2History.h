#pragma once
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

// What the nation holds of each fitting is the office's own record: the
// column NationalHeld of GeneralHistoryInsert, written by the national F2
// run that sends the row. A folder made by an earlier build lacks it; its
// rows are settled once, from their marks and the national F2 files the
// history folder then holds. After that the folder is an archive no send
// reads.
namespace exchange {

enum class NationalLine { None, Live, Withdrawn };

// The last line of each ID asked for, across the national F2 files of the
// folder (the office's layout, header "F2...InsertHistory"), in the order
// they were sent: by the run day of their headers, and within a day the
// files set aside under "_1", "_2" before the one under the name as
// written. A line is live where its FlagDelete is "1". An ID no file names
// is left out. A file that cannot be read is left out.
QHash<QString, NationalLine> lastNationalLines(const QString& historyFolder, const QSet<QString>& pids);

// Where GeneralHistoryInsert lacks NationalHeld, adds it and settles every
// row, in one transaction: a fitting passed on ("1", "5") is held live;
// of an elder without one, whose last national line is live, the row
// withdrawn last of those the office marked passed on ("0", "1"), else of
// those an earlier import left unmarked, else of those an earlier build's
// withdrawal left "5", is held live, so that its withdrawal goes once;
// where no national file names the elder, the one
// withdrawn last that a run marked passed on ("1"); a live row the nation
// holds otherwise is held live. False where the column was there already.
// Throws Db::Error.
bool settleNationalHoldings(const QSqlDatabase& control, const QString& historyFolder);

} // namespace exchange
