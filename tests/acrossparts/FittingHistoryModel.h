#pragma once
// What the generated fitting histories are made of, apart from the program:
// the files a unit sent (each record line with the unit's row it came
// from) and the office's actions between imports; the office as the unit's
// fittings make it (one fitting per unit row, its last sent values, the
// office's own changes kept); and the order an import gives an elder's
// files, against the order of sending. A fitting is known by the unit's
// row, never by a value: two fittings may carry equal values.
#include "exchange/ImportFileName.h"
#include "platform/Cp874.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace fittingmodel {

// The columns a history changes, by the office's column names, and their
// places in an F2 line (a unit's or an office's).
inline const QList<std::pair<QString, int>>& comparedPlaces()
{
    static const QList<std::pair<QString, int>> p{
        {QStringLiteral("AddressNo"), 7},          {QStringLiteral("Disease"), 6},
        {QStringLiteral("Moo"), 8},                {QStringLiteral("Insert"), 5},
        {QStringLiteral("DentistInsertCode"), 31}, {QStringLiteral("InsertDate"), 30},
    };
    return p;
}

inline const QStringList& comparedColumns()
{
    static const QStringList c = [] {
        QStringList out;
        for (const auto& p : comparedPlaces())
            out << p.first;
        return out;
    }();
    return c;
}

// A day as "yyyy-MM-dd", from a line's "d/M/yyyy" (Buddhist era) or a
// stored "yyyy-MM-dd...", so that a line and a row compare.
inline QString dayOf(const QString& text)
{
    if (text.size() >= 10 && text.at(4) == QLatin1Char('-'))
        return text.left(10);
    const QStringList parts = text.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('/'));
    if (parts.size() != 3)
        return text;
    const QDate d(parts[2].toInt() - 543, parts[1].toInt(), parts[0].toInt());
    return d.isValid() ? d.toString(Qt::ISODate) : text;
}

inline QString comparable(const QString& column, const QString& value)
{
    return column == QLatin1String("InsertDate") ? dayOf(value) : value;
}

// An F2 line (a unit's 52 places or an office's 54) as the model reads it.
struct FittingLine {
    QStringList fields;
    QString pid() const { return fields.value(0); }
    bool live() const { return fields.value(39) == QLatin1String("1"); }
    QString value(const QString& column) const
    {
        for (const auto& p : comparedPlaces())
            if (p.first == column)
                return comparable(column, fields.value(p.second));
        return {};
    }
    QString values() const
    {
        QStringList out;
        for (const QString& c : comparedColumns())
            out << value(c);
        return out.join(QLatin1Char('|'));
    }
    // A unit's export stamp: its day and the period number typed.
    QString stamp() const { return fields.value(50); }
};

inline QString valuesText(const QMap<QString, QString>& values)
{
    QStringList out;
    for (const QString& column : comparedColumns())
        out << values.value(column);
    return out.join(QLatin1Char('|'));
}

inline QStringList fileLines(const QByteArray& bytes)
{
    return cp874::decode(bytes).split(QStringLiteral("\r\n"));
}

inline QList<FittingLine> fittingLines(const QByteArray& bytes)
{
    QList<FittingLine> out;
    for (const QString& line : fileLines(bytes)) {
        const QStringList pieces = line.split(QLatin1Char('@'));
        if (pieces.size() == 52 || pieces.size() == 54)
            out.append({pieces});
    }
    return out;
}

// A file as the office receives it: the name it had when the unit mailed
// it, its bytes, which of the unit's runs wrote it (the order of sending)
// and the unit's row each record line came from.
struct SentFile {
    QString name;
    QByteArray bytes;
    int run = 0;
    QString how; // "F2 run", "day sent again", "mailed again", ...
    QDateTime at;
    QList<qint64> rows;
    // What the import orders it by, read once (fill()).
    QString version;
    QString stampDay;
    int period = 0;
    QSet<QString> pids;
    void fill()
    {
        version = exchange::importFileVersion(fileLines(bytes).value(0), name);
        const QList<FittingLine> lines = fittingLines(bytes);
        stampDay = lines.value(0).stamp().left(8);
        period = lines.value(0).stamp().mid(8).toInt();
        for (const FittingLine& l : lines)
            pids.insert(l.pid());
    }
    bool names(const QString& pid) const { return pids.contains(pid); }
};

enum class OfficeDoes { Correct, Withdraw, NationalRun, JoinFrom05bada9, JoinFromB82fd28, JoinFromF169f8d };

// An office action, after the files mailed before it were imported: a
// correction or withdrawal of the fitting the office holds live for the
// elder, a national F2 run, or the office's folder taken back to what an
// earlier build would hold and started with this build (as if it had run
// that build until now): 05bada9, b82fd28 (which kept the received lines
// in tables of its own) or f169f8d (which kept no record of what the
// nation holds of each fitting), the office's national files lost or not.
struct OfficeAction {
    OfficeDoes does = OfficeDoes::NationalRun;
    QString pid;
    QString column; // a correction's column and value
    QString value;
    QDateTime at;
    int filesBefore = 0; // the files mailed before it
    bool nationalFilesGone = false; // a join: the national F2 files sent so far are lost
    QSet<qint64> unitWithdrawn;      // the unit's rows it had withdrawn by then
};

struct History {
    quint64 seed = 0;
    QStringList steps;            // the unit's and office's actions, as told
    QList<SentFile> files;        // in the order mailed
    QList<OfficeAction> actions;  // in time order
    QDateTime end;                // when the last files are imported
    // The unit's rows at the end, everything sent: row -> pid, live and values.
    struct UnitRow {
        QString pid;
        bool live = false;
        QString values;
        bool sent = false;
    };
    QMap<qint64, UnitRow> unitRows;
};

// The office as the unit's fittings make it, the files taken in the order
// of sending: one fitting per unit row the office received a line of, the
// unit's last sent values but the columns the office corrected, withdrawn
// where the unit or the office withdrew it.
class Truth {
public:
    struct Fitting {
        QString pid;
        QMap<QString, QString> values;
        bool unitLive = false;
        bool officeWithdrew = false;
        QSet<QString> officeColumns;
        QMap<QString, QString> atWithdrawal; // the values when the office withdrew it
        QSet<QString> lineValues;            // every values text its lines carried
        bool live() const { return unitLive && !officeWithdrew; }
        // As the office holds it: a fitting it withdrew keeps the values it
        // had then.
        QString heldValues() const { return valuesText(officeWithdrew ? atWithdrawal : values); }
        QString shown() const { return (live() ? QStringLiteral("live ") : QStringLiteral("withdrawn ")) + valuesText(values); }
    };

    void file(const SentFile& f)
    {
        // A run mailed again brings nothing new.
        if (m_runs.contains(f.run))
            return;
        m_runs.insert(f.run);
        const QList<FittingLine> lines = fittingLines(f.bytes);
        for (int i = 0; i < lines.size() && i < f.rows.size(); ++i) {
            Fitting& t = m_fittings[f.rows[i]];
            t.pid = lines[i].pid();
            for (const QString& column : comparedColumns())
                if (!t.officeColumns.contains(column))
                    t.values[column] = lines[i].value(column);
            t.unitLive = lines[i].live();
            t.lineValues.insert(lines[i].values());
        }
    }
    std::optional<qint64> officeLive(const QString& pid) const
    {
        for (auto it = m_fittings.cbegin(); it != m_fittings.cend(); ++it)
            if (it->pid == pid && it->live())
                return it.key();
        return std::nullopt;
    }
    void office(const OfficeAction& a)
    {
        if (a.does != OfficeDoes::Correct && a.does != OfficeDoes::Withdraw)
            return;
        const auto row = officeLive(a.pid);
        if (!row)
            return;
        Fitting& f = m_fittings[*row];
        if (a.does == OfficeDoes::Withdraw) {
            f.officeWithdrew = true;
            f.atWithdrawal = f.values;
        } else {
            f.officeColumns.insert(a.column);
            f.values[a.column] = a.value;
        }
    }
    const QMap<qint64, Fitting>& fittings() const { return m_fittings; }
    // An elder's fittings as compared with the office's rows: sorted.
    // frozen: a fitting the office withdrew with the values it had then
    // (what an office that takes nothing more of it would hold).
    QStringList rowsOf(const QString& pid, bool frozen = false) const
    {
        QStringList out;
        for (const Fitting& f : m_fittings)
            if (f.pid == pid)
                out << (frozen && f.officeWithdrew ? QStringLiteral("withdrawn ") + valuesText(f.atWithdrawal) : f.shown());
        out.sort();
        return out;
    }

    // The truth before each office action (index k: after the files
    // mailed before action k, before it acts) and at the end (the last
    // index).
    static QList<Truth> ofEveryAction(const History& h)
    {
        QList<Truth> out;
        Truth t;
        int next = 0;
        const auto upTo = [&](int end) {
            QList<SentFile> part = h.files.mid(next, end - next);
            std::stable_sort(part.begin(), part.end(), [](const SentFile& a, const SentFile& b) { return a.run < b.run; });
            for (const SentFile& f : part)
                t.file(f);
            next = end;
        };
        for (const OfficeAction& a : h.actions) {
            upTo(a.filesBefore);
            out << t;
            t.office(a);
        }
        upTo(int(h.files.size()));
        out << t;
        return out;
    }

private:
    QMap<qint64, Fitting> m_fittings;
    QSet<int> m_runs;
};

// Whether two values texts are equal but in the columns given (the ones
// the office corrects, which any fitting of the elder may carry).
inline bool sameValuesBut(const QString& a, const QString& b, const QSet<QString>& columns)
{
    const QStringList x = a.split(QLatin1Char('|'));
    const QStringList y = b.split(QLatin1Char('|'));
    if (x.size() != y.size())
        return false;
    for (int i = 0; i < x.size(); ++i)
        if (x[i] != y[i] && !columns.contains(comparedColumns().value(i)))
            return false;
    return true;
}

// What the nation should hear in a national run, per fitting: the nation
// holds each fitting it was told live with the values it was told; a
// fitting it holds that the office no longer holds live is told withdrawn
// once, with the fitting's values as the office holds them; a live fitting
// is told when the nation does not hold it with its latest values. A
// fitting withdrawn before any run told it is never told.
struct NationalLine {
    QString pid;
    qint64 row = 0; // the unit's row: the fitting
    bool live = false;
    QString values;
};

class NationModel {
public:
    QList<NationalLine> run(const Truth& t)
    {
        QList<NationalLine> out;
        for (auto it = t.fittings().cbegin(); it != t.fittings().cend(); ++it) {
            const qint64 row = it.key();
            if (it->live()) {
                const QString values = it->heldValues();
                if (!m_held.contains(row) || m_held.value(row) != values) {
                    out.append({it->pid, row, true, values});
                    m_held[row] = values;
                }
            } else if (m_held.contains(row)) {
                out.append({it->pid, row, false, it->heldValues()});
                m_held.remove(row);
            }
        }
        return out;
    }
    const QMap<qint64, QString>& held() const { return m_held; }
    // A fitting the nation rightly holds nothing of: not told live, or
    // told withdrawn before the office received the withdrawal.
    void forget(qint64 row) { m_held.remove(row); }

private:
    QMap<qint64, QString> m_held; // row -> the values the nation holds live
};

// An arrival order: for each stretch between two office actions, the
// indexes (into History::files) in the order they are imported.
using Arrival = QList<QList<int>>;

inline Arrival sendingOrder(const History& h)
{
    Arrival a;
    int next = 0;
    const auto stretch = [&](int end) {
        QList<int> part;
        for (int i = next; i < end; ++i)
            part << i;
        std::stable_sort(part.begin(), part.end(), [&](int x, int y) { return h.files[x].run < h.files[y].run; });
        a << part;
        next = end;
    };
    for (const OfficeAction& act : h.actions)
        stretch(act.filesBefore);
    stretch(int(h.files.size()));
    return a;
}

// How two files' versions ("yyyyMMdd-HHmm-nnnn-stem") order them, read
// here rather than by the import, so that a fault in the import's reading
// shows: the run day; the run's time where both carry one; of one name,
// the set-aside places ("9999": the name as written, which stands after its
// first set-aside file "0001" and against no other).
inline int versionOrder(const QString& a, const QString& b)
{
    const QStringList x = a.split(QLatin1Char('-'));
    const QStringList y = b.split(QLatin1Char('-'));
    if (x.size() != 4 || y.size() != 4)
        return 0;
    if (x[0] != y[0])
        return x[0] < y[0] ? -1 : 1;
    if (x[1] != QLatin1String("0000") && y[1] != QLatin1String("0000") && x[1] != y[1])
        return x[1] < y[1] ? -1 : 1;
    if (x[3] != y[3] || x[2] == y[2])
        return 0;
    const QString plain = QStringLiteral("9999");
    const QString first = QStringLiteral("0001");
    if (x[2] != plain && y[2] != plain)
        return x[2] < y[2] ? -1 : 1;
    if ((x[2] == plain && y[2] == first) || (x[2] == first && y[2] == plain))
        return x[2] == plain ? 1 : -1;
    return 0;
}

// How the import orders two of an elder's files by what they carry: the
// files' versions, then, for files of one day the names cannot order, the
// period numbers of their export stamps where they differ. <0, >0, or 0
// where only arrival can order them.
// Whether a file is the other unit's, which fits an elder the unit withdrew.
inline bool ofAnotherUnit(const SentFile& f)
{
    return f.how.startsWith(QLatin1String("another unit"));
}

inline int evidenceOrder(const SentFile& a, const SentFile& b)
{
    // Two units' files: the import takes whichever's fitting came first,
    // and lists the other unit's lines it keeps out.
    if (ofAnotherUnit(a) != ofAnotherUnit(b))
        return 0;
    const int byVersion = versionOrder(a.version, b.version);
    if (byVersion != 0)
        return byVersion;
    if (a.stampDay == b.stampDay && a.period != b.period)
        return a.period < b.period ? -1 : 1;
    return 0;
}

// An elder's files as an arrival order brings them, each run once (its
// first copy; a copy mailed again adds nothing).
struct ElderFile {
    int file = 0;
    int place = 0; // in the arrival, over all stretches
};

inline QList<ElderFile> elderFiles(const History& h, const Arrival& arrival, const QString& pid)
{
    QList<ElderFile> out;
    QSet<int> runs;
    int place = 0;
    for (const QList<int>& part : arrival)
        for (int index : part) {
            ++place;
            const SentFile& f = h.files[index];
            if (runs.contains(f.run) || !f.names(pid))
                continue;
            runs.insert(f.run);
            out.append({index, place});
        }
    return out;
}

// The import's own order of an elder's files, as pairs: for every two of
// its runs, whether the earlier run is taken first, and whether that rests
// on arrival.
struct ImportOrder {
    QMap<std::pair<int, int>, bool> earlierFirst; // (run, later run) -> taken in that order
    QSet<std::pair<int, int>> byArrival;          // the pairs only arrival orders
    bool contradictsSending() const
    {
        for (auto it = earlierFirst.cbegin(); it != earlierFirst.cend(); ++it)
            if (!*it && !byArrival.contains(it.key()))
                return true;
        return false;
    }
    bool sameAsSending() const
    {
        for (bool first : earlierFirst)
            if (!first)
                return false;
        return true;
    }
    bool operator==(const ImportOrder& o) const { return earlierFirst == o.earlierFirst; }
};

inline ImportOrder importOrder(const History& h, const Arrival& arrival, const QString& pid)
{
    ImportOrder out;
    const QList<ElderFile> files = elderFiles(h, arrival, pid);
    for (const ElderFile& x : files)
        for (const ElderFile& y : files) {
            const SentFile& a = h.files[x.file];
            const SentFile& b = h.files[y.file];
            if (a.run >= b.run)
                continue;
            const int evidence = evidenceOrder(a, b);
            const std::pair<int, int> key{a.run, b.run};
            out.earlierFirst[key] = evidence != 0 ? evidence < 0 : x.place < y.place;
            if (evidence == 0)
                out.byArrival.insert(key);
        }
    return out;
}

// The orders tried: the order of sending; every order of each day's files
// within a stretch (the others as sent), up to dayOrders of them each;
// random orders of whole stretches.
inline QList<Arrival> arrivalOrders(const History& h, int randomOrders, int dayOrders, std::mt19937_64& rng)
{
    const Arrival sent = sendingOrder(h);
    QList<Arrival> out;
    QSet<QString> seen;
    const auto add = [&](const Arrival& a) {
        QString key;
        for (const QList<int>& part : a) {
            for (int i : part)
                key += QString::number(i) + QLatin1Char(',');
            key += QLatin1Char('|');
        }
        if (!seen.contains(key)) {
            seen.insert(key);
            out << a;
        }
    };
    add(sent);
    for (int s = 0; s < sent.size(); ++s) {
        QMap<QDate, QList<int>> days; // places within the stretch
        for (int p = 0; p < sent[s].size(); ++p)
            days[h.files[sent[s][p]].at.date()] << p;
        for (const QList<int>& places : days) {
            if (places.size() < 2)
                continue;
            std::vector<int> files;
            for (int p : places)
                files.push_back(sent[s][p]);
            std::sort(files.begin(), files.end());
            int tried = 0;
            do {
                Arrival a = sent;
                for (int k = 0; k < places.size(); ++k)
                    a[s][places[k]] = files[size_t(k)];
                add(a);
            } while (++tried < dayOrders && std::next_permutation(files.begin(), files.end()));
        }
    }
    for (int r = 0; r < randomOrders; ++r) {
        Arrival a = sent;
        for (QList<int>& part : a)
            std::shuffle(part.begin(), part.end(), rng);
        add(a);
    }
    return out;
}

} // namespace fittingmodel
