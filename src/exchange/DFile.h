#pragma once
#include "platform/StagedFileLog.h"
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Db {
class NativeStatement;
class Transaction;
} // namespace Db

// The unit files that carry one installation's records to the next level
// (school programme D1 to D4; the elderly programme's F-files share the
// layout): one header line, one "@"-terminated record line per row, one
// trailer line, code page 874, CR LF after every line.
namespace exchange {

// A failure of an export, with its Thai description.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A run that must not start (a missing folder, a file name already used);
// nothing was written or marked.
class ExportRefused : public ExportError {
public:
    using ExportError::ExportError;
};

// Why an export run did not complete: a refusal (said as a warning) or a
// failure (said as an error), with its Thai description.
struct ExportFailure {
    bool refused = false;
    QString message;
};

// Runs one export run; every failure it throws comes back as its
// description, so that each export window says them alike: a full disk, a
// read-only database and another program's lock in the user's words, with
// what to do (Db::faultInUserWords).
std::optional<ExportFailure> runExport(const std::function<void()>& run);

// How one field of a record line is written.
enum class FieldKind {
    Value,       // text as stored, a number as its decimal text
    Date,        // Thai short date, with the time of day only where one is held
    YesNo,       // "True" / "False" (Null too is False)
    ExportDay,   // the day of the run
    ExportStamp, // year, month, day and period number
    Empty,       // a field the layout leaves empty whatever the row holds
};

struct FieldDef {
    QString column; // empty for ExportDay and ExportStamp
    FieldKind kind = FieldKind::Value;
    // Leading and trailing blanks removed from this field's value, also
    // where the kind keeps them in its other fields.
    bool trim = false;
};

// One kind of file: its name suffix, header, trailer and record fields.
struct FileKind {
    QString prefix;       // "Viviroz"
    QString suffix;       // "D1": the last characters of the file name
    QString headerKind;   // first characters of the header
    QString headerTag;    // last characters of the header
    QString trailerWords; // trailer: words + count + unit
    QString trailerUnit;
    bool trimValues = false; // leading and trailing blanks removed from every value
    bool keepTabs = false;   // a TAB in a value stays (otherwise left out)
    bool nameHasTime = true; // hour and minute in the file name
    QVector<FieldDef> fields;

    // The table columns of the record, in line order (no ExportDay/Stamp).
    QStringList columns() const;
};

// The installation row (first row of InitialSetup).
struct Installation {
    QString cupCode;
    QString provinceCode;
    QString cupName;
    QString provinceName;
    QString userName;
    QString computerNumber;

    // Throws ExportError when the row is missing.
    static Installation read(const QSqlDatabase& db);
};

// prefix, unit code, province code, computer number, year, month, day,
// hour, minute (no leading zeros; hour and minute only where the kind's
// names have them) and suffix, joined.
QString exportFileName(const FileKind& kind, const Installation& inst, int year, const QDateTime& moment);

// kind, the installation's values between "||" (each without "|"), today
// as yyyyMMdd (Christian era) and the tag.
QString headerLine(const FileKind& kind, const Installation& inst, const QDate& today);

QString trailerLine(const FileKind& kind, qint64 count);

// The text of one stored value in a record line.
QString valueText(const QVariant& value, FieldKind kind, bool trimBlanks);

// The name an earlier file of the same name keeps when a later run's file
// takes its name: "_1" (or the first number free in the folder) inserted
// before the kind, the last suffixLength characters.
QString keptFileName(const QString& folder, const QString& fileName, int suffixLength);

// Leading and trailing blanks (spaces only) removed.
QString trimBlanks(const QString& text);

// An earlier file that a run's file of the same name moved aside.
using KeptFile = StagedFileLog::KeptFile;

// The lines a run's closing message adds for the earlier files it moved
// aside, each with the name it keeps, so that nobody leaves their records
// behind; empty when it moved none. Starts with a line break.
QString keptFilesNote(const QList<KeptFile>& kept);

// Builds record lines from the columns of a query whose first column is
// the rowid and whose next columns are FileKind::columns() in order.
class RecordLineBuilder {
public:
    RecordLineBuilder(const FileKind& kind, QString exportDay, QString exportStamp);
    QString line(const QVector<QVariant>& columnValues) const;

    // The same record as it reaches the file through writeRecord(line()):
    // code page 874, CR LF pairs and TABs removed, no line end; appended to
    // out. The values are those of the current row of a query whose
    // columns from firstColumn on are FileKind::columns() in order. Plain
    // values (ASCII and Thai text, whole numbers, stored dates) go straight
    // from SQLite's bytes to the file's; any other takes the way of line().
    void appendEncoded(QByteArray& out, const Db::NativeStatement& row, int firstColumn) const;

private:
    const FileKind& m_kind;
    QString m_exportDay;
    QString m_exportStamp;
    QByteArray m_encodedDay;
    QByteArray m_encodedStamp;
};

// The files of one export run, whatever the run writes (D-files, F-files)
// and however many. Each file is written under its final name with ".part"
// added, in the export folder and in the history folder, and is put on disk
// when complete. commit() then commits the run's marks together with a
// record of its files (StagedFileLog), and only after that gives every file
// its final name. So a run finishes or vanishes as a whole: killed or
// without power before the commit, it leaves ".part" files and unmarked
// rows, and its ".part" files are removed; after the commit, its files take
// their final names at the next start or before the next run (begin()). No
// file looks sent while its rows are unmarked, and no marked row lacks its
// file.
//
// A run that ends without commit() takes back every file it made.
class DFileRun {
public:
    // What a file name already present in a folder does to the run.
    enum class SameName {
        Refuse,      // the run is refused (ExportRefused)
        KeepEarlier, // at the commit the earlier file moves to keptFileName()
    };
    // Where tests stop a run inside commit().
    struct Hooks {
        // Every file complete and on disk, earlier files moved aside;
        // nothing committed.
        std::function<void()> beforeCommit;
        // Marks and record committed: before each copy (export, then
        // history copy of each file) takes its final name, with the number
        // of copies named so far.
        std::function<void(int named)> beforeRename;
    };
    // db: the database whose rows the run marks (its record goes there).
    DFileRun(QSqlDatabase db, QString exportFolder, QString historyFolder, SameName sameName = SameName::Refuse,
             int kindLength = 2);
    // Removes every file of the run unless the run was committed.
    ~DFileRun();
    DFileRun(const DFileRun&) = delete;
    DFileRun& operator=(const DFileRun&) = delete;

    QString exportFolder() const { return m_exportFolder; }
    QString historyFolder() const { return m_historyFolder; }

    // Refuses a missing folder (ExportRefused); finishes the runs whose
    // marks were committed but whose files kept their ".part" names (a
    // file that cannot take its name refuses the run, saying why); then
    // removes what runs cut short before their commit left in both folders.
    void begin();

    // Moves earlier files aside (KeepEarlier) or refuses a name taken
    // meanwhile, records the files and commits the transaction, then gives
    // every file its final name in both folders and makes the names
    // durable. Throws on any failure; before the commit the destructor then
    // removes the files and the transaction rolls back; after it, the files
    // stay for the next start or run to name.
    void commit(Db::Transaction& transaction, const Hooks& hooks = {});

    // The names of the files made so far, in order.
    QStringList fileNames() const;
    // The earlier files the commit moved aside, export folder first, after
    // those of an earlier run that begin() finished (a run whose commit a
    // crash parted from its renames) or cleared away (a run a crash ended
    // before its commit, after it had moved them aside).
    QList<KeptFile> keptFiles() const;

private:
    friend class DFileWriter;
    struct File;
    File& add(const QString& fileName);
    void prepareNames();
    void publish(const Hooks& hooks);
    void discard();

    QSqlDatabase m_db;
    QString m_exportFolder;
    QString m_historyFolder;
    SameName m_sameName;
    int m_kindLength;
    std::vector<std::unique_ptr<File>> m_files;
    // Earlier files moved aside before the commit: their final path, then
    // the path they were moved to; put back when the run does not commit.
    std::vector<std::pair<QString, QString>> m_kept;
    QList<KeptFile> m_keptByEarlierRun;
    bool m_committed = false;
};

// Writes one file of a run. A name already present in either folder is
// refused, so that an earlier file (whose rows are marked as sent) is never
// replaced; the file takes that name only when its run commits.
class DFileWriter {
public:
    explicit DFileWriter(DFileRun& run);
    DFileWriter(const DFileWriter&) = delete;
    DFileWriter& operator=(const DFileWriter&) = delete;

    void create(const QString& fileName);
    // A header or trailer line, written as built.
    void writeLine(const QString& text);
    // A record line: CR LF pairs and TABs removed first.
    void writeRecord(QString line);
    // The record of the current row of a query (RecordLineBuilder).
    void writeRecord(const RecordLineBuilder& builder, const Db::NativeStatement& row, int firstColumn);
    // The file is complete: written out and on disk, with its history copy.
    void finish();

    QString fileName() const { return m_fileName; }

    // Whether a file of that name may be written now (final names only: a
    // ".part" file is what a run cut short left).
    static bool nameInUse(const QString& exportFolder, const QString& historyFolder, const QString& fileName);
    // Thai refusals, shared by every export.
    static QString nameInUseMessage(const QString& fileName);
    static QString missingFolderMessage(const QString& folder);
    static void checkFolders(const QString& exportFolder, const QString& historyFolder);

private:
    void put(const QString& text);
    void endLine();
    void flushBuffer();

    DFileRun& m_run;
    DFileRun::File* m_file = nullptr;
    QString m_fileName;
    QByteArray m_buffer;
};

} // namespace exchange
