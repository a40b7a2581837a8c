#pragma once
#include "exchange/ImportLineReader.h"
#include "exchange/UnitFileImport.h"
#include "platform/Database.h"

#include "exchange/ImportDecision.h"
#include "exchange/ImportFileName.h"

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <set>
#include <utility>

// What the office's import of a unit file tells the user, in Thai: the
// summary of a file taken, the refusal of a file that is not what it
// claims (each naming the file and saying that nothing of it was stored
// and that it stays where it was), and the faults around the archive copy.
namespace exchange::ImportMessages {

// The summary message's text: the heading, the total, the lines taken
// (new, rewritten and merged, the count the import log keeps as taken)
// with their parts where any rewrote a held row, the refused line with
// its reasons; the lines kept as the office has them; the elderly kinds'
// footnote on duplicates only when there are any.
QString summaryText(const ImportReaderInfo& info, const ImportOutcome& counts);
// The same where every refused line is a duplicate.
QString summaryText(const ImportReaderInfo& info, qint64 added, qint64 refused, qint64 rewritten = 0, qint64 kept = 0,
                    qint64 merged = 0);
// The caption above the import window's list: the reader's for lines
// not taken; one that names lines taken with a note where it has any.
QString listCaption(const ImportReaderInfo& info, const ImportOutcome& counts);
// The refused list's note of a record kept as the office has it.
QString keptNote(const QString& note);
// The list's note of a fitting's line kept until a file not imported yet
// comes: a re-fit the unit sent while the file that withdraws the fitting
// before it (which the office withdrew) has not come.
QString waitingNote(const QString& who);
// The list's note of such a line that this import took at last.
QString takenAfterWaitNote(const QString& who);
// The runs a guess note asks the unit to send again: each run day as a
// Thai date, with the periods of its files ("วันที่ 12 ธันวาคม 2569
// (แฟ้มงวดที่ 2, 3)"); a day without periods is named whole.
QString runsToSendAgain(const std::map<QDate, std::set<int>>& periodsOfDay);
// The list's note of a line of a record a person holds many of (a plan
// item), named by its line and by the fields it is known by: each given
// column's caption and value, in the order given.
QString itemNote(const ImportReaderInfo& info, qint64 line, const QString& who, ImportReason reason,
                 const QString& detail, const QList<std::pair<QString, QString>>& given);
QString copyMessageText(const QString& copyPath);

// The file's first line is a record or the trailer: no header names the
// run day that orders its lines against those held.
QString noHeaderMessage(const QString& fileName);
// The file ends before its header line does (an empty file too), or the
// header does not carry its run day.
QString cutHeaderMessage(const QString& fileName);
// The header line is of another kind of file than the name's (its tag
// is that kind's): the file is to be imported as a file of that kind.
QString otherKindHeaderMessage(const QString& fileName, const QString& nameKind, const QString& headerKind);
// The header's run day ("yyyyMMdd") cannot order the file's lines against
// those held: it is after the office's today, or the file's name carries
// another day. Names the day as a Thai date and as the header writes it.
QString runDayMessage(const QString& fileName, const QString& runDay, RunDayFault fault, const QDate& today);
QString otherLineEndsMessage(const QString& fileName);
QString tooLongLineMessage(const QString& fileName, qint64 line);
// A file saved as UTF-8 (with or without a byte-order mark), or as
// UTF-16: not in the code page the program's files are in.
QString utf8Message(const QString& fileName);
QString utf16Message(const QString& fileName);
// A NUL byte past the file's start: damaged, or of another coding.
QString nulByteMessage(const QString& fileName);
// The one of the two that a file's start shows (not CodePage874).
QString otherCodingMessage(const QString& fileName, ImportLineReader::Coding coding);
QString noTrailerMessage(const QString& fileName);
QString trailerCountMessage(const QString& fileName, qint64 stated, qint64 read);

QString missingArchiveFolderMessage(const QString& folder);
QString cannotOpenMessage(const QString& path, const QString& archiveFolder);
// The archive copy could not be made before the commit: a full disk and a
// read-only folder with what to do, others with the system's words.
QString archiveCopyMessage(const QString& fileName, const QString& archiveFolder, Db::Fault fault,
                           const QString& systemWords = QString());
// A database fault that stopped the import before its commit: a full
// disk, a read-only database and another program's lock in the user's
// words (Db::faultInUserWords), others with the database's own.
QString databaseFaultMessage(const QString& fileName, const Db::Error& e);
// A file chosen again whose earlier import had committed but not yet
// moved it: nothing is imported twice. when: the log's day and totals.
QString importedBeforeMessage(const QString& fileName, const QString& copyPath, const QString& when);
// The import stands, but its file could not be removed from where it was.
QString sourceStayedMessage(const QString& fileName, const QString& sourcePath);
QString importedNotArchivedMessage(const QString& fileName, const QString& why);

} // namespace exchange::ImportMessages
