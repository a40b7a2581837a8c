#pragma once
#include "exchange/FittingLog.h"
#include "exchange/HeldPersons.h"
#include "exchange/HeldRows.h"
#include "exchange/ImportDecision.h"
#include "exchange/ImportLineCheck.h"
#include "exchange/TextlessRowValues.h"
#include "exchange/UnitFileImport.h"
#include "platform/SqliteNative.h"

#include <QHash>
#include <QIODevice>
#include <QVariant>

#include <memory>
#include <set>
#include <vector>

// The record lines of one unit file, each taken in its steps: cut, check,
// look up the held row, decide, write, count. One pass lives inside the
// import's transaction; its statements are prepared once per file.
namespace exchange {

// Binds a converted value as its column stores it.
void bindImportValue(Db::NativeStatement& st, int index, const ImportValue& v);
// Binds a column's default (Null, a whole number or a text).
void bindVariant(Db::NativeStatement& st, int index, const QVariant& v);

// A line not taken, counted under its reason.
void countRefusal(ImportOutcome& out, ImportReason reason);

class ImportLinePass {
public:
    ImportLinePass(const ImportReader& reader, const QSqlDatabase& target, const ImportRequest& request,
                   ImportOutcome& out);
    ImportLinePass(const ImportLinePass&) = delete;
    ImportLinePass& operator=(const ImportLinePass&) = delete;

    // The file's header line: its version, and the writer whose layouts its
    // lines are read with.
    void setHeader(const QString& headerLine, const QString& version)
    {
        m_fileVersion = version;
        m_fileLayout.setHeader(headerLine);
    }
    // One record line, found at that line of the file. Lines whose held
    // rows are looked up together are decided when the run is full, or at
    // finish(); each in its turn, as one at a time.
    void take(const QString& line, qint64 lineNumber);
    // Decides the lines taken and not yet decided.
    void finish();
    // The whole file, before its lines are taken: kinds whose person holds
    // several records read where each person's last live line stands.
    void readLiveLines(QIODevice& device);

private:
    // Where the columns the steps read stand in each layout (-1: none).
    struct Places {
        std::vector<int> key;
        // Per column: 1 where it is one of the key columns a rewrite keeps.
        std::vector<char> keptKey;
        int pid = -1;
        int day = -1;
        int grade = -1;
        int unit = -1;
        int yearDay = -1;
        int live = -1;
        // Of a kept line: its send day and count, its editor, and the
        // field of its export stamp.
        int sentDay = -1;
        int sendCount = -1;
        int editor = -1;
        int stampField = -1;
    };

    // A line cut and checked, waiting for its turn.
    struct Waiting {
        QVector<QString> fields;
        std::vector<ImportValue> values;
        LineFault fault;
        int layout = -1;
        qint64 number = 0;
        int asked = -1; // its key's place in the batch (-1: looked up alone)
        QString raw;    // the line as read (kinds whose lines are kept)
    };

    void askHeldRow(Waiting& w);
    HeldRow::Likeness likeness(int layout, const QVector<QString>& fields, const std::vector<ImportValue>& values,
                               const HeldRow& row, const Db::NativeStatement& st) const;
    void decide(Waiting& w);
    void decideLookedUp();
    bool lookUp(int asked);
    bool lookUpAlone();
    void gatherFacts(HeldFacts& held, LineFacts& line);
    void checkPerson(HeldFacts& held);
    void write(const ImportVerdict& verdict);
    void takeDuplicate(const ImportVerdict& verdict);
    void countWritten(const ImportVerdict& verdict, const QStringList& keptFields);
    QStringList keptFields(const ImportVerdict& verdict) const;
    void gradeChartsOfPupil();
    bool lineIsLive() const;
    QString lineKey() const;

    // Kinds whose person holds several records (a re-fitted elder's
    // fittings): the person's rows derived from every line received.
    struct Replayed;
    void decideFitting();
    bool refusedAgainstPerson();
    void keepOut(const QString& pid);
    ReceivedLine lineAtHand(const QString& pid);
    QString lineUnit() const;
    static bool sameUnitCode(QStringView a, QStringView b);
    QString unitOfKeptLine(const QString& pid, ReceivedLine& line);
    std::vector<ReceivedLine> linesOfUnit(const QString& pid, std::vector<ReceivedLine>& all, const QString& unit,
                                          bool withKeptOut);
    bool elderHasLiveFitting(const QString& pid);
    void letInKeptLines(const QString& pid);
    bool standsLive(const std::vector<ReceivedLine>& lines) const;
    void sortPersonRows();
    void readDeleteDays(std::vector<ReceivedLine>& lines) const;
    void forgetGoneRows(std::vector<ReceivedLine>& lines, std::vector<bool>& changed) const;
    void addLinesOfEarlierRows(std::vector<ReceivedLine>& lines, std::vector<bool>& changed, const QString& pid,
                               const ReceivedLine* fresh);
    void decideFittingOfUnit(const QString& pid, std::vector<ReceivedLine>& lines);
    void settleFittings(std::vector<ReceivedLine>& lines, std::vector<bool>& changed,
                        const std::vector<ReceivedLine>& before, size_t freshEntry, const QString& pid);
    int marksOn(const std::vector<ReceivedLine>& lines, size_t i) const;
    void replayInto(const std::vector<ReceivedLine>& lines, Replayed& r) const;
    Replayed replayOf(const std::vector<ReceivedLine>& lines) const;
    size_t partCopiesOfOtherFittings(Replayed& r, std::vector<ReceivedLine>& lines, std::vector<bool>& changed,
                                     size_t freshEntry, const QString& pid);
    bool restsOnArrival(const Replayed& r, const std::vector<ReceivedLine>& lines, size_t freshEntry,
                        std::set<qint64>& files) const;
    struct Replayed;
    bool arrivalDecides(const Replayed& r, const std::vector<ReplayLine>& earlier, const std::vector<int>& earlierMarks,
                        qint64 hand, std::set<qint64>& files) const;
    size_t sentAgainOf(const Replayed& r, const std::vector<ReceivedLine>& lines, size_t fresh) const;
    bool keptCopySpans(const Replayed& r, const std::vector<ReceivedLine>& lines, size_t fresh) const;
    static size_t replayedLineOf(const Replayed& r, size_t entry);
    void reconcileFittings(const Replayed& r, std::vector<ReceivedLine>& lines, std::vector<bool>& changed,
                           size_t fresh, const QString& pid);
    // The steps of reconcileFittings, on its working notes.
    struct Reconciling;
    const HeldRow* personRow(qint64 id) const;
    void noteRowsBefore(Reconciling& s) const;
    void chooseKeptRows(Reconciling& s) const;
    void captureNationOfChangingRows(Reconciling& s);
    void findLineAtHand(Reconciling& s) const;
    void decideRepeatAtHand(Reconciling& s);
    bool rebuildPartedRow(Reconciling& s, size_t f, qint64 row, const HeldRow* held);
    void writeFittingRow(Reconciling& s, size_t f);
    void giveLinesTheirRow(Reconciling& s, size_t f, qint64 row, size_t heldThen);
    void noteTakenAfterWaiting(Reconciling& s);
    void countLineBeforeLater(Reconciling& s);
    void moveOfficeCorrections(Reconciling& s);
    void dropRowsNoFittingKeeps(Reconciling& s);
    void setRowsLiveAsFittings(Reconciling& s);
    void carryNationMark(Reconciling& s, size_t f);
    void decideFreshLine(const Replayed& r, const HeldRow* row, bool rebuilt);
    bool writeFittingFrom(ReceivedLine& line, const HeldRow* row);
    TextlessRowValues& textlessValues();
    static QStringList officeColumnsOf(const HeldRow& row);
    qint64 lastInsertedRow();
    QString captureNation(std::vector<ReceivedLine>& lines, std::vector<bool>& changed, const HeldRow& row,
                          bool* waiting = nullptr);
    void setNation(qint64 row, const QString& nation);
    void passOnAsTold(const Replayed& r, std::vector<ReceivedLine>& lines, size_t f, qint64 row, const QString& mark);
    void moveRowVersion(qint64 row, const QString& version);
    void resetRow(qint64 row);
    void runOnRow(std::unique_ptr<Db::NativeStatement>& st, const char* sql, qint64 row);
    bool sameMarks(ReceivedLine& a, ReceivedLine& b);
    void moveOfficeCorrection(qint64 from, qint64 to, bool whole);
    bool lineOfRowsUnit(const HeldRow& row) const;
    QString fittingValuesKey() const;
    QString rowValuesKey(const HeldRow& row) const;
    void readHeldValues(HeldRow& row);
    bool sameOutsideOfficeColumns(const HeldRow& row) const;
    qint64 arrival();
    bool isRecordMark(const QString& column) const;
    const std::vector<char>& markColumns() const;

    void bindLookup(Db::NativeStatement& lookup);
    Db::NativeStatement& lookupStatement();
    HeldRowBatch* batch();
    Db::NativeStatement& writeStatement(bool newExamination);
    QString textAt(int column) const;
    QString who();
    void note(ImportReason reason, const QString& detail = QString());
    static bool waitsForFile(const ReplayLine& line, const HeldRow* row);
    void noteWaiting();
    void noteTakenAfterWait();
    void noteRefused();
    bool comparedAway(int layout, const QVector<QString>& fields, int column) const;

    const ImportReader& m_reader;
    const ImportReaderInfo& m_info;
    const QVector<ImportLayout>& m_layouts;
    QSqlDatabase m_target;
    const ImportRequest& m_request;
    ImportOutcome& m_out;
    const QString m_unitCode;
    const bool m_rewrite;
    const HeldPolicy m_policy;
    QString m_fileVersion;

    // A file is one writer's: one layout for all its lines.
    FileLayoutChoice m_fileLayout;
    std::vector<Places> m_places;
    int m_pidField = 0;
    // Each layout's column defaults, for an empty field of a new row.
    std::vector<std::vector<QVariant>> m_defaults;
    // Statements, per layout where the layout's columns take part.
    std::vector<std::unique_ptr<Db::NativeStatement>> m_lookups;
    std::unique_ptr<Db::NativeStatement> m_refuseLookup;
    std::vector<std::unique_ptr<Db::NativeStatement>> m_inserts;
    std::vector<std::unique_ptr<Db::NativeStatement>> m_rewrites;
    std::vector<std::unique_ptr<Db::NativeStatement>> m_freshRewrites;
    std::unique_ptr<Db::NativeStatement> m_moveVersion;
    std::unique_ptr<Db::NativeStatement> m_nameOfPid;
    std::unique_ptr<Db::NativeStatement> m_gradeCharts;
    std::unique_ptr<HeldPersons> m_persons;
    // Per layout, where the held rows of a run of lines are looked up at once.
    std::vector<std::unique_ptr<HeldRowBatch>> m_batches;
    std::vector<Waiting> m_waiting;
    size_t m_waitingCount = 0;

    // Rows this file wrote: added ones have a rowid above the last held
    // before the import; rewritten ones, and those a duplicate line
    // repeated, are marked.
    qint64 m_lastRowidBefore = 0;
    RowMarks m_rowsOfThisFile;
    mutable std::vector<std::vector<char>> m_markColumns; // per layout: the column is a mark
    std::vector<std::vector<char>> m_notCompared; // per layout: the column is never compared
    QVector<qint64> m_damagedLines;

    // Of a person with several records: every row of the line's key, and
    // the lines received of the person.
    const bool m_severalRecords;
    std::vector<HeldRow> m_personRows;
    std::unique_ptr<FittingLog> m_fittingLog;
    std::unique_ptr<Db::NativeStatement> m_lastInsert;
    std::unique_ptr<Db::NativeStatement> m_writeNation;
    std::unique_ptr<Db::NativeStatement> m_passOnAsTold;
    std::unique_ptr<Db::NativeStatement> m_dropRow;
    std::unique_ptr<TextlessRowValues> m_textless;
    std::unique_ptr<Db::NativeStatement> m_setLive;
    std::unique_ptr<Db::NativeStatement> m_liveFitting;
    // The replay of the elder at hand, kept so the next elder's reuses its
    // memory (deleted where a replay is whole).
    struct DeleteReplayed {
        void operator()(Replayed* r) const;
    };
    std::unique_ptr<Replayed, DeleteReplayed> m_replayed;
    qint64 m_arrival = 0;
    QHash<QString, qint64> m_lastLiveLine; // per person: the file's last live line
    // Writes that follow from what a line showed of other lines, not the
    // line's own: not counted.
    bool m_silent = false;
    // Of the line at hand, where its fittings rest on a guess: the runs
    // whose order was guessed, as the note names them.
    QString m_guessedRuns;

    // The line at hand.
    int m_layout = -1;
    qint64 m_lineNumber = 0;
    QVector<QString> m_fields;
    QString m_raw;
    std::vector<ImportValue> m_values;
    QString m_grade;
    bool m_held = false;
    const HeldRow* m_heldRow = nullptr;
    HeldRow m_ownRow; // a row looked up alone
    QStringList m_officeFields;
    HeldPerson m_person;
};

} // namespace exchange
