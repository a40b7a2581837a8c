#pragma once
#include "exchange/DFile.h"
#include "platform/Database.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// The frame that every export run (a unit's school export, an office's
// national send, the elderly F-files) shares: the staged files of DFileRun,
// one transaction for the marks of all its files, and the rows each file
// took, so that exactly those are marked.
namespace exchange {

// The rows of one table that a file takes, in table order; `where` binds
// `params` in order.
struct RowSelection {
    QString table;
    QString where;
    QVariantList params;
    // Read in the table's own order, no index: a selection that takes most
    // of a table, often all of it, is faster so than fetched row by row.
    bool wholeTable = false;
    // Rows of the selection that go before the rest (each part in the
    // table's order); empty: none.
    QString first{};

    // "<table> WHERE (<where>)", with NOT INDEXED where wholeTable says so.
    QString from() const;
    // Whether a row is of the part that goes first: an expression that is
    // never Null (empty `first`: none is).
    QString goesFirst() const;
    // The order a run writes the selection in, for a list that shows it so:
    // the part that goes first, then the rest, each in the table's order.
    QString order() const;
    // How many rows the selection holds. Throws Db::Error.
    qint64 count(const QSqlDatabase& db) const;
};

// One export run. Nothing of it stays unless commit() is reached: the
// transaction rolls back and the run's files are removed.
class ExportRun {
public:
    // db: the database whose rows the run marks.
    ExportRun(QSqlDatabase db, QString exportFolder, QString historyFolder,
              DFileRun::SameName sameName = DFileRun::SameName::Refuse);
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // Finishes what earlier runs left (DFileRun::begin): their files may
    // take names this run checks.
    void begin();
    // Opens the transaction that holds the marks, after waiting up to the
    // busy timeout for another program's write to end.
    void open();
    // Commits the marks with a record of the files, then names the files.
    void commit(const DFileRun::Hooks& hooks);

    QSqlDatabase db() const { return m_db; }
    // The earlier files of the same names that the commit moved aside.
    QList<KeptFile> keptFiles() const { return m_files.keptFiles(); }

    // The folder of that name in the program folder.
    static QString programSubfolder(const QString& name);

private:
    friend class ExportRunFile;
    QSqlDatabase m_db;
    DFileRun m_files;
    std::optional<Db::Transaction> m_transaction;
};

// One file of an export run: its header line, a record line for each
// selected row, its closing lines; the rows written are then marked.
class ExportRunFile {
public:
    // Creates the file under its final name (staged) with its header line.
    ExportRunFile(ExportRun& run, const QString& fileName, const QString& header);

    // Writes a record line for each selected row and remembers the row;
    // calls every100 (where given) with the count after each hundredth.
    // Returns the number of rows written.
    qint64 writeRows(const RowSelection& rows, const FileKind& kind, const QString& exportDay, const QString& stamp,
                     const std::function<void(qint64 written)>& every100 = {});

    // Marks the rows written: "UPDATE <table> SET <set> WHERE (<condition>)
    // AND <written>", the condition left out where empty; `params` bind in
    // order. May be called more than once.
    void mark(const QString& set, const QVariantList& params, const QString& condition = QString());

    // Writes the closing lines and completes the file; the written rows are
    // forgotten.
    void finish(const QStringList& closingLines);

    QString fileName() const { return m_writer.fileName(); }

private:
    QSqlDatabase m_db;
    DFileWriter m_writer;
    QString m_table;
};

} // namespace exchange
