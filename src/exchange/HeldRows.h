#pragma once
#include "exchange/HeldValues.h"
#include "platform/SqliteNative.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace exchange {

// The texts of the facts a look-up read last, by the fact's column: the
// rows of one file mostly hold the same unit, year and version, and a text
// read again is the one already built.
class HeldFactTexts {
public:
    // The fact's text as it reads (Null: a null text), trimmed where asked
    // (a column is asked for alike every time).
    QString text(const Db::NativeStatement& st, int column, bool trimmed);

private:
    struct Last {
        bool known = false;
        QByteArray utf8;
        QString text;
    };
    std::vector<Last> m_last; // by column
};

// The held row of a line's record that the import decides about.
struct HeldRow {
    // The columns a look-up returns before the layout's own.
    static constexpr int kFacts = 13;

    qint64 rowid = 0;
    bool live = false;
    bool withdrawn = false;
    bool corrected = false;
    QString grade;
    QString officeFields;
    QString unit;
    QString year;
    QString version;
    QString day; // the examination day the row holds
    // Where the reader reads them: what the nation holds of the row (null:
    // nothing), its send mark, and whether the office corrected it.
    QString nationHeld;
    QString editFlag;
    bool officeEdited = false;
    // Whether the line holds what the row holds, where that was found as
    // the row was read; the layout's columns are then not kept.
    enum class Likeness { Unknown, Same, Different } likeness = Likeness::Unknown;
    HeldValues values; // the layout's columns, where the likeness is unknown

    // Of a record's rows the line decides about the live one, else the one
    // stored first: whether a row of that liveness and rowid comes before
    // this one.
    bool isBehind(bool otherLive, qint64 otherRowid) const
    {
        return live != otherLive ? otherLive : otherRowid < rowid;
    }
    // The facts of the row a look-up's step reached (the columns before
    // the layout's); texts (where given): those read again, as before.
    void readFacts(const Db::NativeStatement& st, HeldFactTexts* texts = nullptr);
    // The line's likeness to that row, as far as it was found; where it is
    // unknown, the row's layout columns (that many) are kept to compare the
    // line with when it is decided.
    void settle(const Db::NativeStatement& st, int columns, Likeness found);
};

// Rows marked by their rowids: a bit each, where rowids are small enough
// (a table's are numbered from 1), else in a set.
class RowMarks {
public:
    void mark(qint64 rowid);
    void unmark(qint64 rowid);
    bool marked(qint64 rowid) const;

private:
    static constexpr qint64 kBitRows = qint64(1) << 26;
    std::vector<quint64> m_bits;
    QSet<qint64> m_others;
};

// The held rows of many records, looked up by one statement for a run of a
// file's lines: a statement run per line costs more than its seek (every
// text it returns is copied into memory SQLite frees when the run ends).
// A record is asked for by the text of its one key column, where that text
// is digits only: digits compare alike with and without case, so that the
// statement's answer is the one a look-up of that key alone would give.
class HeldRowBatch {
public:
    // How many keys one statement asks for.
    static constexpr int kKeys = 64;

    // sql: the look-up's columns, then the key column, of the rows whose
    // key is one of the kKeys parameters (Null: none). everyRow: every row
    // of a key is kept (a person of several records).
    HeldRowBatch(const QSqlDatabase& db, const QString& sql, int columns, bool everyRow = false);

    static bool canAsk(QStringView key);

    // Forgets the answers; the asking starts again.
    void clear();
    // Asks for a key's rows: its place among the answers (-1: asked
    // already, or the batch is full; a line of that key looks it up alone,
    // after the lines before it have written theirs).
    int ask(QStringView key);
    int asked() const { return int(m_keys.size()); }
    // Compares the line of the key asked at a place with its row as the
    // step reached it, the row's facts read: same, different, or unknown
    // (the row's columns are then kept, for the line to be compared with).
    using Comparer = std::function<HeldRow::Likeness(int asked, const HeldRow& row, const Db::NativeStatement& st)>;
    // The rows of every key asked. Throws Db::Error where the database
    // refused them (the statement is then reset).
    void read(const Comparer& compare);
    // The row a line of the key asked at that place decides about (null:
    // none held).
    const HeldRow* rowOf(int asked) const;
    // Every row of the key asked at that place (everyRow), in no order,
    // handed over: the batch keeps none of them. Each row's likeness is
    // the line's, where found; its columns are kept where it is unknown.
    void takeRowsOf(int asked, std::vector<HeldRow>& into);

    Db::NativeStatement& statement() { return m_lookup; }

private:
    Db::NativeStatement m_lookup;
    const int m_columns;
    std::vector<QString> m_keys;
    QSet<QString> m_asked; // m_keys, to find a key asked again
    // One row per key asked, in the order asked; m_held says which hold one.
    std::vector<HeldRow> m_rows;
    std::vector<char> m_held;
    const bool m_everyRow;
    std::vector<std::vector<HeldRow>> m_everyRows; // per key asked, where everyRow
    HeldFactTexts m_texts;
};

} // namespace exchange
