#include "shell/EarlierFittingLines.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/SqliteNative.h"
#include "shell/StoredMarks.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>

#include <algorithm>
#include <vector>

namespace EarlierFittingLines {
namespace {

struct EarlierLine {
    qint64 counter = 0;
    QString pid;
    qint64 row = 0;
    QString version;
    bool live = false;
    QString valuesKey; // null: the row an even earlier build stored stands for it
    bool heldBack = false; // the office's correction held some of its values back
    // As it is to be kept.
    bool keep = true;
    bool held = false;
    bool nation = false;
    bool office = false;
    // The latest later copy of it the row received (a file sent again):
    // kept as its repeat, not as a line of its own.
    const EarlierLine* repeat = nullptr;
};

struct HeldRowFacts {
    QString pid;
    QString version;
    QString nationHeld;
    bool waiting = false;   // changed since the nation was last told
    bool corrected = false; // the office corrected it
    bool keptHere = false;  // this build keeps lines of it already
};

QHash<qint64, HeldRowFacts> rowsOfEarlierLines(const QSqlDatabase& db)
{
    QHash<qint64, HeldRowFacts> rows;
    const QString sent = StoredMarks::sql(StoredMarks::FlagEdit::sent());
    const QString done = StoredMarks::sql(StoredMarks::FlagEdit::done());
    for (const QSqlRecord& r :
         Db::rows(db, QStringLiteral("SELECT rowid, PID, ImportVersion, NationalHeld, coalesce(FlagEdit, '') NOT IN (%1, %2), "
                                     "OfficeEditDate IS NOT NULL, EXISTS (SELECT 1 FROM FittingReceived f WHERE f.PID = "
                                     "g.PID AND f.FittingRow = g.rowid) FROM GeneralHistoryInsert g WHERE rowid IN "
                                     "(SELECT FittingRow FROM FittingLines)")
                          .arg(sent, done))) {
        HeldRowFacts& f = rows[r.value(0).toLongLong()];
        f.pid = r.value(1).toString();
        f.version = r.value(2).toString();
        f.nationHeld = r.value(3).toString();
        f.waiting = r.value(4).toBool();
        f.corrected = r.value(5).toBool();
        f.keptHere = r.value(6).toBool();
    }
    return rows;
}

std::vector<EarlierLine> earlierLines(const QSqlDatabase& db)
{
    QSet<qint64> heldBack;
    if (Db::tableExists(db, QStringLiteral("FittingLineValues")))
        for (const QSqlRecord& r : Db::rows(db, QStringLiteral("SELECT DISTINCT Counter FROM FittingLineValues")))
            heldBack.insert(r.value(0).toLongLong());
    std::vector<EarlierLine> lines;
    for (const QSqlRecord& r : Db::rows(db, QStringLiteral("SELECT Counter, PID, FittingRow, Version, Live, ValuesKey "
                                                          "FROM FittingLines ORDER BY Counter"))) {
        EarlierLine l;
        l.counter = r.value(0).toLongLong();
        l.pid = r.value(1).toString();
        l.row = r.value(2).toLongLong();
        l.version = r.value(3).toString();
        l.live = r.value(4).toLongLong() != 0;
        l.valuesKey = r.value(5).isNull() ? QString() : r.value(5).toString();
        l.heldBack = heldBack.contains(l.counter);
        lines.push_back(std::move(l));
    }
    return lines;
}

// A line that says of its row just what the row's line before it said
// (as live, the same values) came in a file that sent the row again: it
// is that line's copy, which this build keeps as the line's repeat, so
// that the replay knows both for one fitting's and never parts them by a
// line of another fitting that came between the two files.
void foldCopies(const std::vector<EarlierLine*>& kept)
{
    EarlierLine* first = nullptr;
    for (EarlierLine* l : kept) {
        const bool copy = first && !l->valuesKey.isNull() && l->live == first->live && l->valuesKey == first->valuesKey;
        if (!copy) {
            first = l;
            continue;
        }
        first->repeat = l;
        first->held = first->held || l->held;
        first->nation = first->nation || l->nation;
        first->office = first->office || l->office;
        l->keep = false;
    }
}

// One row's earlier lines, in the order kept: which stay, which one the
// row holds, and where what the office did and the nation was told sit.
void settleRowLines(const HeldRowFacts& row, std::vector<EarlierLine*>& lines)
{
    for (EarlierLine* l : lines)
        // A stand-in for what the row held before lines were kept: the
        // row itself stands for it where this build keeps its lines, or
        // where nothing came after it (the import then makes that line).
        if (l->valuesKey.isNull() && (row.keptHere || lines.size() == 1))
            l->keep = false;
    std::vector<EarlierLine*> kept;
    for (EarlierLine* l : lines)
        if (l->keep)
            kept.push_back(l);
    if (kept.empty())
        return;
    // The row holds the latest line of its version; where the row holds
    // lines of this build too, only a line of the row's version is newer.
    auto held = std::find_if(kept.rbegin(), kept.rend(), [&](const EarlierLine* l) { return l->version == row.version; });
    if (held == kept.rend() && !row.keptHere)
        held = kept.rbegin();
    if (held == kept.rend())
        return;
    EarlierLine* heldLine = *held;
    heldLine->held = true;
    const auto before = std::find(kept.begin(), kept.end(), heldLine);
    // The nation was told a live line the row held before the lines that
    // changed it since (the latest of those: a closer guess the lines do
    // not allow). A row passed on as it stands holds what the nation holds.
    if (row.nationHeld == StoredMarks::NationalHeld::live() && row.waiting)
        for (auto it = std::make_reverse_iterator(before); it != kept.rend(); ++it)
            if ((*it)->live && ((*it)->valuesKey != heldLine->valuesKey || !heldLine->live)) {
                (*it)->nation = true;
                break;
            }
    // The office corrected the row while it held the line before the first
    // one whose values its correction held back.
    if (row.corrected) {
        const auto first = std::find_if(kept.begin(), kept.end(), [](const EarlierLine* l) { return l->heldBack; });
        if (first != kept.begin() && first != kept.end())
            (*(first - 1))->office = true;
    }
    foldCopies(kept);
}

void insertLines(const QSqlDatabase& db, const std::vector<EarlierLine>& lines)
{
    Db::NativeStatement insert(db, QStringLiteral("INSERT INTO FittingReceived (PID, FittingRow, Held, Arrival, Place, "
                                                  "Version, Period, Live, LiveLater, ValuesKey, Pieces, Line, Nation, "
                                                  "Office, SentAnew, RepeatArrival, RepeatPlace, RepeatVersion, "
                                                  "RepeatPeriod, RepeatLiveLater, RepeatSentAnew) VALUES (?, ?, ?, 0, ?, "
                                                  "?, -1, ?, 0, ?, ?, NULL, ?, ?, 0, ?, ?, ?, ?, ?, ?)"));
    // Each line a file of its own received before any this build took,
    // in the order kept; below the places of rows that stand for a line.
    const qint64 last = lines.empty() ? 0 : lines.back().counter;
    for (const EarlierLine& l : lines) {
        if (!l.keep)
            continue;
        insert.bindText(1, l.pid);
        insert.bindInt(2, l.row);
        insert.bindInt(3, l.held ? 1 : 0);
        insert.bindInt(4, l.counter - last - 1);
        insert.bindText(5, l.version);
        insert.bindInt(6, l.live ? 1 : 0);
        if (l.valuesKey.isNull())
            insert.bindNull(7);
        else
            insert.bindText(7, l.valuesKey);
        insert.bindInt(8, l.valuesKey.isNull() ? 0 : kTextlessPieces);
        if (l.nation)
            insert.bindText(9, StoredMarks::NationalHeld::live());
        else
            insert.bindNull(9);
        insert.bindInt(10, l.office ? 1 : 0);
        if (l.repeat) {
            insert.bindInt(11, 0);
            insert.bindInt(12, l.repeat->counter - last - 1);
            insert.bindText(13, l.repeat->version);
            insert.bindInt(14, -1);
            insert.bindInt(15, 0);
            insert.bindInt(16, 0);
        } else {
            for (int i = 11; i <= 16; ++i)
                insert.bindNull(i);
        }
        insert.step();
        insert.reset();
    }
}

// The nation was told of a row that waits since an older build changed it
// the line the row held before: the latest this build stored as the row's,
// where no line of the row says what the nation holds. `rows` selects the
// rows (g) that changed.
void markToldBeforeChange(const QSqlDatabase& control, const QString& rows, const QVariantList& params = {})
{
    Db::exec(control,
             QStringLiteral("UPDATE FittingReceived SET Nation = %1 WHERE Counter IN (SELECT (SELECT max(f.Counter) FROM "
                            "FittingReceived f WHERE f.PID = g.PID AND f.FittingRow = g.rowid AND f.Held <> 0 AND f.Live "
                            "<> 0) FROM GeneralHistoryInsert g WHERE (%2) AND g.NationalHeld = %1 AND "
                            "coalesce(g.FlagEdit, '') NOT IN (%3, %4) AND NOT EXISTS (SELECT 1 FROM FittingReceived f "
                            "WHERE f.PID = g.PID AND f.FittingRow = g.rowid AND f.Nation IS NOT NULL))")
                 .arg(StoredMarks::sql(StoredMarks::NationalHeld::live()), rows,
                      StoredMarks::sql(StoredMarks::FlagEdit::sent()), StoredMarks::sql(StoredMarks::FlagEdit::done())),
             params);
}

// Rows an older build wrote that no line stands for at their version.
void keepRowsChangedElsewhere(const QSqlDatabase& control)
{
    const QString changed = QStringLiteral(
        "g.ImportVersion IS NOT NULL AND EXISTS (SELECT 1 FROM FittingReceived f WHERE f.PID = g.PID AND f.FittingRow = "
        "g.rowid) AND NOT EXISTS (SELECT 1 FROM FittingReceived f WHERE f.PID = g.PID AND f.FittingRow = g.rowid AND "
        "(f.Version = g.ImportVersion OR f.RepeatVersion = g.ImportVersion))");
    markToldBeforeChange(control, changed);
    // Live as the unit holds it: the office's own withdrawal is no line of
    // the unit's. Placed after the rows that stand for their own line.
    Db::exec(control,
             QStringLiteral("INSERT INTO FittingReceived (PID, FittingRow, Held, Arrival, Place, Version, Period, Live, "
                            "LiveLater, ValuesKey, Pieces, Line, SentAnew) SELECT g.PID, g.rowid, 1, 0, "
                            "1099511627776 + g.rowid, g.ImportVersion, -1, g.FlagDelete = '1' OR (OfficeEditDate IS "
                            "NOT NULL AND ',' || replace(ifnull(OfficeEditFields, ''), ' ', '') || ',' LIKE "
                            "'%,FlagDelete,%'), 0, NULL, ?, NULL, 0 FROM GeneralHistoryInsert g WHERE %1 ORDER BY g.rowid")
                 .arg(changed),
             {kTextlessPieces});
}

} // namespace

bool move(const QSqlDatabase& control)
{
    try {
        if (!Db::tableExists(control, QStringLiteral("FittingLines"))
            || !Db::tableExists(control, QStringLiteral("FittingReceived")))
            return false;
        Db::Transaction tx(control, Db::Transaction::Begin::Immediate);
        const QHash<qint64, HeldRowFacts> rows = rowsOfEarlierLines(control);
        std::vector<EarlierLine> lines = earlierLines(control);
        QHash<qint64, std::vector<EarlierLine*>> byRow;
        for (EarlierLine& l : lines) {
            const auto row = rows.constFind(l.row);
            // A line of a row gone, or of another elder's, tells nothing.
            l.keep = row != rows.constEnd() && row->pid == l.pid;
            if (l.keep)
                byRow[l.row].push_back(&l);
        }
        for (auto it = byRow.begin(); it != byRow.end(); ++it)
            settleRowLines(rows.value(it.key()), it.value());
        // A row this build kept lines of that the older build changed since.
        for (auto it = byRow.cbegin(); it != byRow.cend(); ++it)
            if (rows.value(it.key()).keptHere
                && std::any_of(it.value().begin(), it.value().end(), [](const EarlierLine* l) { return l->held; }))
                markToldBeforeChange(control, QStringLiteral("g.rowid = ?"), {it.key()});
        insertLines(control, lines);
        keepRowsChangedElsewhere(control);
        Db::exec(control, QStringLiteral("DROP TABLE IF EXISTS FittingLineValues"));
        Db::exec(control, QStringLiteral("DROP TABLE FittingLines"));
        Db::exec(control, QStringLiteral("INSERT OR REPLACE INTO StartupRepair (Name, RunDate) VALUES (?, ?)"),
                 {QLatin1String(kRepair), Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        tx.commit();
        return true;
    } catch (const Db::Error&) {
        // Rolled back whole: the next start tries again.
        return false;
    }
}

} // namespace EarlierFittingLines
