#pragma once
#include "exchange/ImportConverters.h"
#include "platform/Database.h"
#include "platform/FolderNames.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>
#include <stdexcept>

// The provincial office's import of one unit file: read it line by line,
// skip header and trailer, cut each record, add the records whose key is
// not held yet and refuse the others, log the file in ImportSummary and
// move it into an archive folder. A file is imported whole or not at all.
namespace exchange {

// A failure that stops an import, with its Thai description. Nothing of
// the file is stored or logged then, and the file stays where it was.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// One column filled from one field of the line.
struct ImportColumn {
    QString column;
    int field = 0;
    ColumnType type = ColumnType::Text;
    // An empty field leaves the column alone: a new row gets the column's
    // default, a rewritten row keeps its value.
    bool onlyWhenNotEmpty = false;
    // What the field must hold besides what its type takes.
    FieldCheck check = FieldCheck::ByType;
    // The window saves nothing without it: an empty field refuses the line.
    bool required = false;
    // The most characters (digits of a number) its box takes; 0: the
    // longest text a column holds (a number: any).
    int maxLength = 0;
};

// A field the layout stores nowhere whose value is still known (the export
// day, a field the writer leaves empty): checked like a stored one.
struct UnstoredField {
    int field = 0;
    FieldCheck check = FieldCheck::Empty;
    QString name; // shown when it does not fit
};

// Who writes a layout, as a file's header names its writer: a unit by its
// code, a provincial office by its province code and "X".
enum class LayoutWriter : quint8 { Any, Unit, Office };

// One form of record line a reader accepts: the number of fields from
// those it reads up to those its writer writes, and where each goes.
struct ImportLayout {
    int minFields = 0;
    int maxFields = 0;
    QVector<ImportColumn> columns;
    // Checked where the line has them.
    QVector<UnstoredField> unstored{};
    LayoutWriter writer = LayoutWriter::Any;
};

// What tells the readers apart (the rest is this procedure).
struct ImportReaderInfo {
    enum class SkipRule { D, F };         // D: "D"/"ส"; F: "F"/"ส่งข้อ"
    enum class Target { SystemConfig, SystemControl };
    enum class OnError { Stop, PassOver }; // a value that cannot be stored
    // A record whose key is held: refused (Refuse), or rewritten by the
    // same unit's later version of it (Rewrite; RewriteHigherGrade also
    // takes a later grade's examination as a new one). What each line
    // comes to is decided by decideImport; these say what it looks at.
    enum class OnHeld { Refuse, Rewrite, RewriteHigherGrade };

    SkipRule skipRule = SkipRule::D;
    Target target = Target::SystemConfig;
    OnError onError = OnError::Stop;
    OnHeld onHeld = OnHeld::Refuse;
    // Rewrite: of several rows of one key the one whose column holds "1"
    // (the live one) is rewritten, else the first; empty: the first. A
    // live line after the unit's withdrawal of the record is a new record
    // beside the withdrawn row (decideImport).
    QString liveColumn;
    // The record's unit, in the table and in every layout (Rewrite: the
    // held row's; a child table's line: compared with its person's).
    QString unitColumn;
    // Rewrite: the column that holds the version of the file a row was
    // last written from (importFileVersion).
    QString versionColumn = QStringLiteral("ImportVersion");
    // Rewrite: conditions on a held row that make it the provincial
    // office's: withdrawn there (it stays withdrawn), or corrected there
    // (its changed columns, listed in OfficeEditFields, keep the office's
    // values; a row an earlier build corrected, whose columns are not
    // known, is kept whole). Each also tells an earlier build's marks from
    // those a unit's own file brought.
    QString officeWithdrawn;
    QString officeCorrected;
    // Several records: what the nation holds of a row, its send mark, and
    // whether the office corrected it (three columns), read with the row.
    QString nationFacts;
    // Rewrite: what a rewritten row gets besides the file's values (a SET
    // list), so that the office's next closing and its sends take it again.
    QString reopen;
    // RewriteHigherGrade: what a later grade's examination sets besides
    // (the office's marks of the earlier examination go).
    QString newExamination;
    // Rewrite: columns a send changes by itself (the send marks), left
    // out when a line is compared with its row.
    QStringList notCompared{QStringLiteral("ExportFlag"), QStringLiteral("ExportDate")};
    // Kinds with a live column whose person holds several records: the
    // columns besides the send marks that tell nothing of which record a
    // line is (the live mark and who withdrew or changed it).
    QStringList recordMarks;
    // ...and the columns that name the record itself (a fitting's dentist
    // and day), which a correction seldom changes.
    QStringList recordIdentity;
    // The import window's note of a line names the person by the reader's
    // refusedNote; where this statement is set, by the name it finds for
    // the citizen ID (bound first), else by the citizen ID.
    QString nameOfPid;
    // RewriteHigherGrade: the column of the grade, in the table and in
    // every layout.
    QString gradeColumn;
    // The records are charts of one grade each, the pupil's grade coming
    // from the general history of the same examination day (a unit's D1
    // line of the same send): a chart is held only when one of the same
    // grade is. Without that history yet, a chart of the same day is held;
    // a new one is stored without a grade until its D1 line comes.
    bool chartOfGrade = false;
    // Rows of this table for the line's pupil and examination day that
    // hold no grade take the line's grade (the charts a D2 file brought
    // before its D1 file).
    QString gradesChartsOf;
    // The column of a record's own day (an examination's): a line whose
    // day falls in another programme year than the held row's is another
    // year's record.
    QString dayColumn;
    // A line of a child table is decided with its person: this statement
    // gives the persons from the line's first key value on (see
    // HeldPersons).
    QString personOf;
    QString table;
    QStringList keyColumns;      // the look-up; each must be a column of every layout
    // Further look-up columns compared only where the line's field is not
    // empty: an empty field matches whatever the held row has there.
    QStringList keyColumnsWhenGiven;
    QString yearColumn;          // gets the programme year; empty for none
    QString importType;          // ImportSummary.ImportType
    // A file whose bytes equal an earlier import's is taken where the two
    // names cannot be one file's (oneFileCouldBear): a unit writes one
    // run's bytes again when a record entered again with equal values goes
    // under a period typed again. Elsewhere such a file is refused whole.
    bool equalRunOfAnotherNameTaken = false;
    QString archiveFolder;       // under the program folder
    QString heading;             // summary, first line
    int b1 = 0, b2 = 0, b3 = 0;  // blanks before the summary's count lines
    QString refusedLabel;
    // The refused line counts the duplicates only (the other refusals have
    // lines of their own); else every line not taken.
    bool refusedLabelCountsDuplicates = false;
    QString unitWord;
    QString errorCaption;        // the caption above the list of lines not taken
    // Who the list names ("ชื่อนักเรียน"), for its caption when it also
    // holds lines taken with a note.
    QString listSubject;
    // The trailer line: these words, the number of records, " ราย".
    QString trailerWords = QStringLiteral("ส่งข้อมูลรวมทั้งสิ้น ");
};

class ImportReader {
public:
    virtual ~ImportReader() = default;
    virtual const ImportReaderInfo& info() const = 0;
    virtual const QVector<ImportLayout>& layouts() const = 0;
    // Cuts a record line into its fields (fields is emptied first).
    virtual void cut(QStringView line, QVector<QString>& fields) const;
    // Who a line is, for the import window's list: the name, else the
    // citizen ID.
    virtual QString refusedNote(const QVector<QString>& fields) const;
};

struct ImportRequest {
    QString path;          // the chosen file
    QString fileName;      // its name as shown
    QString programFolder; // holds the archive folders
    QString programmeYear;
    QDate today;
    // Called every so often while lines are read (the window repaints).
    std::function<void()> tick;
};

struct ImportOutcome {
    qint64 added = 0;
    // Not taken, the sum of the six reasons below.
    qint64 refused = 0;
    qint64 duplicate = 0;       // the record as held already
    qint64 older = 0;           // an earlier version than the one held
    qint64 otherUnitOrYear = 0; // held as another unit's or another programme year's
    qint64 sameFile = 0;        // a second line of the record in this file
    qint64 malformed = 0;       // a damaged line: its values do not fit its layout
    qint64 notStored = 0;       // the database would not look the line up or store it
    qint64 rewritten = 0; // held rows the file's later version replaced
    qint64 merged = 0;    // held rows that took the later version but kept the office's changed fields
    qint64 kept = 0;      // held rows kept as the provincial office withdrew or corrected them
    // Lines kept, not taken yet, until a file not imported yet comes (a
    // re-fit whose earlier fitting's withdrawal is in it): not refused, and
    // a later import that takes one lists it.
    qint64 waiting = 0;
    // Lines taken and listed with a note (a later grade, versions the files
    // cannot order, fields the office changed).
    qint64 takenWithNote = 0;
    QString summary{};   // empty when the file held no record
    // Every line not simply added or rewritten, and every later grade's
    // examination: who, and what became of it.
    QStringList refusedNotes{};
    bool fFile = false;
    QString errorCaption{};
    QString archivedPath{};
    QString copyMessage{};
    bool sourceRemoved = false;
    // The imported file could not be removed from where it was (a
    // read-only folder or stick): what to do, else empty.
    QString sourceStayedMessage{};
};

struct ArchiveFinishReport;

class UnitFileImport {
public:
    UnitFileImport(const ImportReader& reader, QSqlDatabase systemConfig, QSqlDatabase systemControl);

    // The whole import of one file; throws ImportError.
    ImportOutcome run(const ImportRequest& request);

    // How the archive copy is made under its temporary name (tests make
    // it fail). The default puts the copy on disk before it returns.
    struct CopyResult {
        bool done = false;
        // Why not: a fault the user can put right, else the system's words.
        Db::Fault fault = Db::Fault::Other;
        QString systemWords;
    };
    using FileCopier = std::function<CopyResult(const QString& from, const QString& to)>;
    void setCopier(FileCopier copier) { m_copier = std::move(copier); }
    // Tests stop here: the archive copy is made under its temporary name
    // and the rows, the log row and the copy's record are not committed
    // yet (beforeCommit), or committed while the copy still has its
    // temporary name (afterCommit).
    void setBeforeCommit(std::function<void()> hook) { m_beforeCommit = std::move(hook); }
    void setAfterCommit(std::function<void()> hook) { m_afterCommit = std::move(hook); }

    // The look-up statement of a reader: every row of the key, through its
    // index; where the reader rewrites held rows, with the facts the
    // decision needs and the layout's columns.
    static QString lookupSql(const ImportReaderInfo& info, const ImportLayout* layout = nullptr);
    // The look-up's columns and then the key's, of the rows of any of that
    // many keys (a reader of one key column).
    static QString batchLookupSql(const ImportReaderInfo& info, const ImportLayout& layout, int keys);
    static QString insertSql(const ImportReaderInfo& info, const ImportLayout& layout);
    // Rewrite: the row of the rowid bound last gets the layout's columns
    // but the key it was found by (rewriteKeeps; a new examination: and the
    // reader's newExamination).
    static QString rewriteSql(const ImportReaderInfo& info, const ImportLayout& layout, bool newExamination = false);
    // Whether a rewrite leaves the column as the row holds it: a key column
    // the row was found by. The rewrite's statement and its bindings both
    // ask this, so that they agree on the columns set.
    static bool rewriteKeeps(const ImportReaderInfo& info, const QString& column);
    // The name the archive copy gets: the file's own, or with "(2)",
    // "(3)"... before its kind when that name is taken (archiveCopyName).
    static QString archiveName(const QString& folder, const QString& fileName);

private:
    // The columns a rewriting reader's look-up returns (layout: and its own).
    static QString heldColumnsSql(const ImportReaderInfo& info, const ImportLayout* layout);
    // The archive copy of the file at hand, under its temporary name
    // until the import commits.
    struct StagedCopy {
        QString stagedPath;
        QString archiveFile; // under the program folder
        QVariant record;     // its row in ImportArchiveCopy
        bool committed = false;
        void discardUncommitted();
    };

    std::optional<ImportOutcome> finishEarlierImports(const ImportRequest& request, const QString& sourceFile,
                                                      ArchiveFinishReport& finishing);
    void refuseBytesImportedBefore(const ImportRequest& request, const QString& sourceFile,
                                   const QString& archiveFolder, const ArchiveFinishReport& finishing);
    StagedCopy importInOneTransaction(QFile& file, const ImportRequest& request, const QString& archiveFolder,
                                      const QString& sourceFile, ImportOutcome& out);
    void readRecords(QFile& file, const ImportRequest& request, const QSqlDatabase& target, ImportOutcome& out);
    void logImport(const QSqlDatabase& target, const QString& schema, const ImportRequest& request,
                   const ImportOutcome& out);
    void stageArchiveCopy(const ImportRequest& request, const QString& archiveFolder, const QString& sourceFile,
                          const QSqlDatabase& target, const QString& schema, StagedCopy& copy);
    void finishArchiveCopy(const ImportRequest& request, const QString& sourceFile, const StagedCopy& copy,
                           ImportOutcome& out);

    const ImportReader& m_reader;
    QSqlDatabase m_config;
    QSqlDatabase m_control;
    FileCopier m_copier;
    std::function<void()> m_beforeCommit;
    std::function<void()> m_afterCommit;
};

// The count a trailer line states ("ส่งข้อมูลรวมทั้งสิ้น 12 ราย" with those
// words gives 12), or -1 when the line is no such trailer.
qint64 trailerCount(QStringView line, const QString& words);

// What finishing the archive copies of committed imports came to.
struct ArchiveFinishReport {
    struct Finished {
        QString archivePath;  // the copy under its final name (empty: gone)
        QString sourceFile;   // the imported file as its import recorded it
        bool sourceRemoved = false; // no longer there
    };
    struct Stuck {
        QString sourceFile;
        QString why;          // Thai: the copy and why it keeps its temporary name
    };
    QVector<Finished> finished;
    QVector<Stuck> stuck;
    // Each archive folder's entries once its leftovers went, by its path.
    QHash<QString, QVector<FolderEntry>> entries;
};

// Finishes the archive copies of imports that were committed while their
// copy still had its temporary name (the program ended in between): the
// copy takes its name and the imported file, when it is still there and
// the same, is removed. Then removes the temporary copies of imports that
// never committed, whose files stay where they were. Runs at every start
// and before every import; returns the copies finished, and tells in
// report which ones and which could not take their names.
int finishImportArchives(const QString& programFolder, const QSqlDatabase& systemConfig,
                         ArchiveFinishReport* report = nullptr);

// The sending unit's code in the import log: the five characters ending
// at the twelfth of the file's name (after "Viviroz" or "Denture"); of a
// shorter name its last five, or all of it.
QString importLogUnitCode(const QString& fileName);

// The layout a line of that many fields is read with, or -1: a line no
// layout allows has lost fields or gained one and is refused.
int layoutForFieldCount(const QVector<ImportLayout>& layouts, qsizetype fieldCount);

// The rule of the skip: header, trailer or a line of blanks only.
bool isSkippedLine(ImportReaderInfo::SkipRule rule, QStringView line);

} // namespace exchange
