#include "exchange/NationalF2History.h"

#include "exchange/ElderlyExport.h"

#include "platform/Cp874.h"
#include "platform/Database.h"

#include <QSqlQuery>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <optional>
#include <tuple>
#include <vector>

namespace exchange {
namespace {

// One national F2 file and where it stands in the order of sending.
struct SentFile {
    QString runDay; // yyyyMMdd of its header
    int place = 0;  // "_n" of a file set aside; after every n, the name as written
    QString name;
};

// The file's run day and place; nullopt where it is no national F2 file.
std::optional<SentFile> sentFile(const QDir& folder, const QString& name)
{
    static const QRegularExpression setAside(QStringLiteral("_(\\d+)F2$"));
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const FileKind& kind = elderlyKindF2Office();
    const QByteArray header = file.readLine(4096).trimmed();
    const QByteArray tag = kind.headerTag.toLatin1();
    if (!header.startsWith(kind.headerKind.toLatin1()) || !header.endsWith(tag) || header.size() < tag.size() + 8)
        return std::nullopt;
    SentFile sent;
    sent.runDay = QString::fromLatin1(header.mid(header.size() - tag.size() - 8, 8));
    const auto n = setAside.match(name);
    sent.place = n.hasMatch() ? n.captured(1).toInt() : INT_MAX;
    sent.name = name;
    return sent;
}

} // namespace

QHash<QString, NationalLine> lastNationalLines(const QString& historyFolder, const QSet<QString>& pids)
{
    QHash<QString, NationalLine> last;
    if (pids.isEmpty())
        return last;
    const QDir folder(historyFolder);
    std::vector<SentFile> files;
    for (const QString& name : folder.entryList({QStringLiteral("Denture*F2")}, QDir::Files))
        if (auto sent = sentFile(folder, name))
            files.push_back(std::move(*sent));
    std::sort(files.begin(), files.end(), [](const SentFile& a, const SentFile& b) {
        return std::tie(a.runDay, a.place, a.name) < std::tie(b.runDay, b.place, b.name);
    });

    // A record line of the office's layout: its pieces between "@", the
    // last one empty.
    const FileKind& kind = elderlyKindF2Office();
    const qsizetype pieces = kind.fields.size() + 1;
    qsizetype flagDeleteAt = 0;
    while (kind.fields.at(flagDeleteAt).column != QLatin1String("FlagDelete"))
        ++flagDeleteAt;
    for (const SentFile& sent : files) {
        QFile file(folder.filePath(sent.name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the header
        while (!file.atEnd()) {
            const QByteArray line = file.readLine();
            const qsizetype idEnd = line.indexOf('@');
            if (idEnd < 0)
                continue;
            const QString pid = cp874::decode(line.left(idEnd));
            if (!pids.contains(pid))
                continue;
            const QList<QByteArray> values = line.trimmed().split('@');
            if (values.size() != pieces)
                continue;
            last.insert(pid, values.at(flagDeleteAt).trimmed() == "1" ? NationalLine::Live : NationalLine::Withdrawn);
        }
    }
    return last;
}

namespace {

struct Fitting {
    qint64 rowid = 0;
    QString mark; // FlagEdit, trimmed
};

struct Elder {
    QVector<Fitting> live;
    QVector<Fitting> withdrawn;
};

bool passedOn(const Fitting& f)
{
    return f.mark == QLatin1String("1") || f.mark == QLatin1String("5");
}

// Of the withdrawn rows whose mark is one of those given, the last.
qint64 lastWithdrawn(const Elder& e, std::initializer_list<const char*> marks)
{
    qint64 last = 0;
    for (const Fitting& f : e.withdrawn)
        for (const char* m : marks)
            if (f.mark == QLatin1String(m))
                last = std::max(last, f.rowid);
    return last;
}

// Of an elder without a fitting marked passed on, the withdrawn row the
// nation still holds live (0: none), by the nation's last line of the elder.
qint64 withdrawalToTell(const Elder& e, NationalLine line)
{
    switch (line) {
    case NationalLine::Live:
        // Marked passed on, else left unmarked by an earlier import, else
        // kept "5" by an earlier build's withdrawal here.
        for (auto marks : {std::initializer_list<const char*>{"0", "1"}, {""}, {"5"}})
            if (const qint64 row = lastWithdrawn(e, marks))
                return row;
        return 0;
    case NationalLine::Withdrawn:
        return 0;
    case NationalLine::None:
        // A run's own mark: an earlier correction's "0" was left on rows
        // never passed on too.
        return lastWithdrawn(e, {"1"});
    }
    return 0;
}

QString idList(const QVector<qint64>& ids)
{
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

bool settleNationalHoldings(const QSqlDatabase& control, const QString& historyFolder)
{
    if (Db::exists(control, QStringLiteral("SELECT 1 FROM pragma_table_info('GeneralHistoryInsert') "
                                           "WHERE name = 'NationalHeld' COLLATE NOCASE")))
        return false;
    Db::Transaction transaction(control);
    Db::exec(control, QStringLiteral("ALTER TABLE GeneralHistoryInsert ADD COLUMN NationalHeld TEXT"));

    QHash<QString, Elder> elders;
    QSqlQuery q = Db::exec(control, QStringLiteral("SELECT rowid, PID, FlagDelete, trim(ifnull(FlagEdit, '')) "
                                                   "FROM GeneralHistoryInsert ORDER BY rowid"));
    while (q.next()) {
        Elder& elder = elders[q.value(1).toString()];
        const Fitting f{q.value(0).toLongLong(), q.value(3).toString()};
        (q.value(2).toString() == QLatin1String("1") ? elder.live : elder.withdrawn).append(f);
    }
    // The files are asked only of elders whose marks cannot tell.
    QSet<QString> asked;
    for (auto it = elders.cbegin(); it != elders.cend(); ++it)
        if (std::none_of(it->live.cbegin(), it->live.cend(), passedOn))
            asked.insert(it.key());
    const QHash<QString, NationalLine> national = lastNationalLines(historyFolder, asked);

    QVector<qint64> heldLive;
    QVector<qint64> heldWithdrawn;
    for (auto it = elders.cbegin(); it != elders.cend(); ++it) {
        const Elder& elder = it.value();
        qint64 toTell = 0;
        if (!asked.contains(it.key())) {
            for (const Fitting& f : elder.live)
                if (passedOn(f))
                    heldLive << f.rowid;
        } else {
            const NationalLine line = national.value(it.key(), NationalLine::None);
            toTell = withdrawalToTell(elder, line);
            // Without a withdrawal to tell, the nation's live line is the
            // live fitting's.
            if (line == NationalLine::Live && !toTell)
                for (const Fitting& f : elder.live)
                    heldLive << f.rowid;
        }
        if (toTell)
            heldLive << toTell;
        // Passed on, withdrawn and told.
        for (const Fitting& f : elder.withdrawn)
            if (f.mark == QLatin1String("5") && f.rowid != toTell)
                heldWithdrawn << f.rowid;
    }
    const QString set = QStringLiteral("UPDATE GeneralHistoryInsert SET NationalHeld = ? "
                                       "WHERE rowid IN (SELECT value FROM json_each(?))");
    Db::exec(control, set, {QStringLiteral("1"), idList(heldLive)});
    Db::exec(control, set, {QStringLiteral("0"), idList(heldWithdrawn)});
    transaction.commit();
    return true;
}

} // namespace exchange
