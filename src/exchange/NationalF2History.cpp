#include "exchange/NationalF2History.h"

#include "exchange/ElderlyExport.h"

#include "platform/Cp874.h"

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

} // namespace exchange
