#pragma once
// What the generated fitting histories are made of, apart from the program:
// the files a unit sent and the office's actions between imports, the F2
// lines read back, the office as an import in the order of sending must
// leave it (the unit's lines of each fitting replayed in that order, the
// office's own changes kept), and the arrival orders tried. A fitting is
// known by its fitting dentist's code, which the generator makes unique.
#include "exchange/ImportFileName.h"
#include "platform/Cp874.h"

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

// An F2 line (a unit's 52 places or an office's 54) as the model reads it.
struct FittingLine {
    QStringList fields;
    QString pid() const { return fields.value(0); }
    QString fitting() const { return fields.value(31); }
    bool live() const { return fields.value(39) == QLatin1String("1"); }
    // The values the histories change, by the office's column names.
    QString value(const QString& column) const
    {
        static const QMap<QString, int> places{{QStringLiteral("AddressNo"), 7}, {QStringLiteral("Disease"), 6},
                                               {QStringLiteral("Moo"), 8}, {QStringLiteral("Insert"), 5}};
        return fields.value(places.value(column));
    }
};

// The columns a history changes, compared at the office (the fitting
// dentist's code, which never changes, tells the fittings apart).
inline const QStringList& comparedColumns()
{
    static const QStringList c{QStringLiteral("AddressNo"), QStringLiteral("Disease"), QStringLiteral("Moo"),
                               QStringLiteral("Insert")};
    return c;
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
// it, its bytes, and which of the unit's runs wrote it (the order of
// sending).
struct SentFile {
    QString name;
    QByteArray bytes;
    int run = 0;
    QString how; // "F2 run", "day sent again", ...
    QDateTime at;
    QString version() const { return exchange::importFileVersion(fileLines(bytes).value(0), name); }
};

enum class OfficeDoes { Correct, Withdraw, NationalRun };

// An office action, after the files mailed before it were imported: it
// targets the fitting the elder holds live by the unit's lines so far.
struct OfficeAction {
    OfficeDoes does = OfficeDoes::NationalRun;
    QString pid;
    QString fitting;
    QString column; // a correction's column and value
    QString value;
    QDateTime at;
    int filesBefore = 0; // the files mailed before it
};

struct History {
    quint64 seed = 0;
    QStringList steps;            // the unit's and office's actions, as told
    QList<SentFile> files;        // in the order mailed
    QList<OfficeAction> actions;  // in time order
    QDateTime end;                // when the last files are imported
    // The unit's rows at the end, everything sent: fitting -> the values
    // and "live"/"withdrawn".
    QMap<QString, QStringList> unitRows;
    QMap<QString, QString> pidOfFitting;
};

// The office as an import of every line in the order of sending leaves it:
// one row per fitting, the unit's last line of it, the office's corrected
// columns and its withdrawal kept.
class SendingOrderReplay {
public:
    struct Fitting {
        QString pid;
        QMap<QString, QString> values;
        bool live = false;
        bool officeWithdrew = false;
        QSet<QString> officeColumns;
    };

    void line(const FittingLine& l)
    {
        Fitting& f = m_fittings[l.fitting()];
        f.pid = l.pid();
        if (f.officeWithdrew)
            return;
        for (const QString& column : comparedColumns())
            if (!f.officeColumns.contains(column))
                f.values[column] = l.value(column);
        f.live = l.live();
    }
    void file(const SentFile& file)
    {
        for (const FittingLine& l : fittingLines(file.bytes))
            line(l);
    }
    void office(const OfficeAction& a)
    {
        if (a.does == OfficeDoes::NationalRun || !m_fittings.contains(a.fitting))
            return;
        Fitting& f = m_fittings[a.fitting];
        if (a.does == OfficeDoes::Withdraw) {
            f.officeWithdrew = true;
            f.live = false;
        } else {
            f.officeColumns.insert(a.column);
            f.values[a.column] = a.value;
        }
    }
    std::optional<QString> liveFitting(const QString& pid) const
    {
        for (auto it = m_fittings.cbegin(); it != m_fittings.cend(); ++it)
            if (it->pid == pid && it->live)
                return it.key();
        return std::nullopt;
    }
    const QMap<QString, Fitting>& fittings() const { return m_fittings; }

    // Every file of a history and its office actions, in the order of
    // sending between the actions.
    static SendingOrderReplay of(const History& h)
    {
        SendingOrderReplay r;
        int next = 0;
        const auto upTo = [&](int end) {
            QList<SentFile> part = h.files.mid(next, end - next);
            std::sort(part.begin(), part.end(), [](const SentFile& a, const SentFile& b) { return a.run < b.run; });
            for (const SentFile& f : part)
                r.file(f);
            next = end;
        };
        for (const OfficeAction& a : h.actions) {
            upTo(a.filesBefore);
            r.office(a);
        }
        upTo(int(h.files.size()));
        return r;
    }

private:
    QMap<QString, Fitting> m_fittings;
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
        std::sort(part.begin(), part.end(), [&](int x, int y) { return h.files[x].run < h.files[y].run; });
        a << part;
        next = end;
    };
    for (const OfficeAction& act : h.actions)
        stretch(act.filesBefore);
    stretch(int(h.files.size()));
    return a;
}

// Whether the import can tell the order of sending of every two files that
// arrive the other way round.
inline bool filesCanBeOrdered(const History& h, const Arrival& arrival)
{
    for (const QList<int>& part : arrival)
        for (int i = 0; i < part.size(); ++i)
            for (int j = i + 1; j < part.size(); ++j) {
                const SentFile& first = h.files[part[i]];
                const SentFile& second = h.files[part[j]];
                if (first.run > second.run && exchange::compareImportVersions(second.version(), first.version()) >= 0)
                    return false;
            }
    return true;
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
