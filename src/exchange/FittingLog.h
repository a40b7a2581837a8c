#pragma once
#include "exchange/FittingReplay.h"
#include "platform/SqliteNative.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

// Every F2 line the office received of each elder (FittingReceived): the
// line itself, where it stands in the order of the unit's lines, and the
// row of the fitting it belongs to. An elder's rows are derived from these.
// Written in the import's transaction, with the rows.
namespace exchange {

struct ImportLayout;

// Whether two received lines carry the same record marks: the values,
// trimmed, of the columns named in marks, as the layout of each line's
// number of pieces places them (a line of no layout's count carries
// none). A row that holds one line holds the other.
bool sameRecordMarks(QStringView a, QStringView b, const QVector<ImportLayout>& layouts, const QStringList& marks);

struct ReceivedLine {
    qint64 counter = 0;  // its key among the elder's lines
    qint64 row = 0;      // the fitting's row (GeneralHistoryInsert's rowid)
    bool held = false;   // the line whose values its row holds
    bool storedHeld = false; // as stored: a row's held line is its latest stored as held
    ReplayLine at;       // where it stands
    // The latest later copy of it from the same unit's row sent again (its
    // send day is the day of the copy before): it stands there too, so
    // that a line between the two cannot end the fitting. Any other copy
    // is a line of its own.
    bool repeated = false;
    ReplayLine repeat;
    int pieces = 0;      // its layout, by its number of fields
    bool hasLine = false; // false: a row an earlier build stored is the line
    QString line;        // as received, read when asked for (FittingLog::text)
    QString nation;      // what the nation held of its fitting while its row held it
    bool office = false; // its row held it when the office corrected the row
    // The nation was told its row with the office's correction in it (the
    // row stood passed on, corrected, when the nation's mark was taken):
    // stored as Office 2.
    bool officeTold = false;
};

class FittingLog {
public:
    explicit FittingLog(const QSqlDatabase& db);

    // The lines received of an elder, in the order received; a
    // withdrawal's text with it.
    std::vector<ReceivedLine> linesOf(const QString& pid);
    // Stores a new line; sets its counter.
    void insert(const QString& pid, ReceivedLine& line);
    // The arrival of an import that brings lines now: after every import
    // whose lines are kept, copies too.
    qint64 nextArrival();
    // Stores what changed of the elder's first count lines (changed: per
    // line; before: the lines as linesOf gave them): a line's row, held, its later repeat,
    // whether a live line follows in its file, the nation's mark, the values
    // an earlier build's row stands for. A row's
    // held line is its latest line stored as held, so that a line that only
    // gave its row up to a line stored after it needs no write.
    void write(const QString& pid, std::vector<ReceivedLine>& lines, size_t count, const std::vector<bool>& changed,
               const std::vector<ReceivedLine>& before);
    // The line as received, read the first time it is asked for: most
    // replays need none of the texts.
    const QString& text(const QString& pid, ReceivedLine& line);

private:
    void update(const QString& pid, const ReceivedLine& line);

    QSqlDatabase m_db;
    std::unique_ptr<Db::NativeStatement> m_read;
    std::unique_ptr<Db::NativeStatement> m_insert;
    std::unique_ptr<Db::NativeStatement> m_update;
    std::unique_ptr<Db::NativeStatement> m_text;
    // Where the table ends, read once: the last counter and the latest
    // import's arrival.
    void readEnds();
    // Keeps the latest arrival stored (FittingArrival), never lower.
    void keepArrival(qint64 arrival);
    // A text most of an elder's lines share (the version of the file each
    // came in, the day it says its row went, the nation's mark), as read
    // last in that column of the lines' read: one read again is not built
    // again.
    QString sharedText(int column);
    struct LastText {
        bool known = false;
        QByteArray utf8;
        QString text;
    };
    std::vector<LastText> m_lastTexts; // by column
    qint64 m_next = 0;
    qint64 m_nextArrival = 0;
    qint64 m_lastArrival = 0;    // the highest arrival the table holds
    bool m_arrivalKept = false;  // FittingArrival holds it
    bool m_arrivalKeptHere = false; // the file has FittingArrival
};

} // namespace exchange
