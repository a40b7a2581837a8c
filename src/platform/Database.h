#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QList>

#include <optional>
#include <stdexcept>

// Database access: one SQLite connection per file for the whole program,
// opened on first use, never creating a missing file (a missing database is
// an error, not an empty new one); every value bound, never pasted.
namespace Db {

class Error : public std::runtime_error {
public:
    // code: SQLite's primary result code where SQLite refused (0: none).
    explicit Error(const QString& message, int code = 0);
    QString message() const { return m_message; }
    int code() const { return m_code; }
    // The disk (or the database's size limit) has no room for the write.
    bool diskFull() const { return m_code == 13; }
    // The database file or its folder cannot be written.
    bool readOnly() const { return m_code == 8; }
    // Faults of the disk rather than of the statement or its values.
    bool diskFault() const { return diskFull() || readOnly() || m_code == 10 || m_code == 14; }
    // Another connection (another program) holds the lock the write needs,
    // still after the connection's busy timeout.
    bool busy() const { return m_code == 5 || m_code == 6; }

private:
    QString m_message;
    int m_code = 0;
};

// The faults the user can put right: a full disk, a read-only database,
// another program's lock; besides, for a file the program writes into a
// folder, a read-only or write-protected folder (FolderReadOnly). Any
// other is a fault of a statement or its values, which has no words of
// the user's and keeps the database's own.
enum class Fault { Other, DiskFull, ReadOnly, Busy, FolderReadOnly };
Fault faultOf(const Error& e);

// Such a fault told to the user: `stopped` (what could not be done)
// because of what, then `nothingDone` (what was left as it was), then what
// to do before `again`. Empty for Fault::Other. The one wording of these
// faults for every window.
QString faultInUserWords(Fault fault, const QString& stopped, const QString& nothingDone, const QString& again);
QString faultInUserWords(const Error& e, const QString& stopped, const QString& nothingDone, const QString& again);

// How long a write waits for another program's lock before it gives up.
constexpr int kBusyTimeoutMs = 5000;

// The file named by a connection text's "Data Source=". The program-wide
// connection values are kept as such texts, so this finds their file.
QString dataSource(const QString& connectionString);

// The program's connection to the file of a connection text (or a plain
// path). Throws Error when the file is missing or cannot be opened.
QSqlDatabase connection(const QString& connectionStringOrPath);

// Sets an open connection to read through SQLite's small default cache and
// no file mapping, until it is closed: for a pass over a whole file (a
// compaction, its check), whose pages are read once, so that the process
// does not grow by the file's size while it runs. The windows' connections
// keep the mapping and the larger cache that their repeated reads need.
void readWholeFileLean(const QSqlDatabase& db);

// The same for a pass within a connection that stays open (indexes built
// over whole tables at a start): lean while the object lives, the
// connection's own settings again after it.
class LeanWhileAlive {
public:
    explicit LeanWhileAlive(const QSqlDatabase& db);
    ~LeanWhileAlive();
    LeanWhileAlive(const LeanWhileAlive&) = delete;
    LeanWhileAlive& operator=(const LeanWhileAlive&) = delete;

private:
    QSqlDatabase m_db;
};

// Closes the program's connection to one file (before a copy or compaction).
void close(const QString& connectionStringOrPath);
void closeAll();

// Runs one statement with bound values; throws Error on failure.
QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
// Same, reporting failure by return value instead (for statements whose
// failure is expected and ignored, such as schema upgrades).
bool tryExec(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

// The first column of the first row, or nullopt without rows.
std::optional<QVariant> scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
QList<QSqlRecord> rows(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
bool exists(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

bool tableExists(const QSqlDatabase& db, const QString& table);
bool columnExists(const QSqlDatabase& db, const QString& table, const QString& column);
// A table's or column's name as a statement names it: in brackets, so that
// names such as "Insert" or "11C" read as names.
QString bracketed(const QString& name);

// One transaction; rolls back unless commit() was reached. Never keep one
// open across a modal message box.
class Transaction {
public:
    // Deferred: the write lock is taken at the first write. Immediate: at
    // the start, waiting for another program's lock up to the busy timeout;
    // a deferred transaction that has read cannot wait once it writes, so
    // a long write (an import, an export run) starts immediate.
    enum class Begin { Deferred, Immediate };
    explicit Transaction(const QSqlDatabase& db, Begin begin = Begin::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

} // namespace Db
