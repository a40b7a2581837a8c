#include "exchange/NationalF2Files.h"

#include "exchange/ElderlyExport.h"

#include "platform/Cp874.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <tuple>
#include <vector>

namespace exchange {
namespace {

// One of the office's whole files, where it stands in the order of
// sending, and the last line of each ID asked for that it holds.
struct SentFile {
    QString runDay; // yyyyMMdd of its header
    int place = 0;  // "_n" of a file set aside; after every n, the name as written
    QString name;
    QHash<QString, NationalLine> last;
};

enum class Reading { NotNational, Cut, Foreign, Whole };

// Where FlagDelete stands in a record line of the office's layout, and how
// many pieces a line split at "@" gives (the last one empty).
struct LineShape {
    qsizetype pieces = 0;
    qsizetype flagDeleteAt = 0;
};

const LineShape& officeLine()
{
    static const LineShape shape = [] {
        const FileKind& kind = elderlyKindF2Office();
        LineShape s;
        s.pieces = kind.fields.size() + 1;
        while (kind.fields.at(s.flagDeleteAt).column != QLatin1String("FlagDelete"))
            ++s.flagDeleteAt;
        return s;
    }();
    return shape;
}

bool endsLine(const QByteArray& line)
{
    return line.endsWith('\n');
}

// "ส่งข้อมูลทั้งสิ้น n ราย": a file written to its end closes with it.
bool isTrailer(const QByteArray& line)
{
    static const QRegularExpression trailer = [] {
        const FileKind& kind = elderlyKindF2Office();
        return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(kind.trailerWords)
                                  + QStringLiteral("\\d+") + QRegularExpression::escape(kind.trailerUnit)
                                  + QStringLiteral("$"));
    }();
    return trailer.match(cp874::decode(line.trimmed())).hasMatch();
}

QString comparableCode(QString code)
{
    // The header leaves "|" out of every value.
    return code.remove(QLatin1Char('|')).trimmed().toUpper();
}

// Reads one file: its header, whose office it is, whether it is whole, and
// the last line of each ID asked for.
Reading readFile(const QString& path, const QString& officeCode, const QSet<QString>& pids, SentFile& sent,
                 QString& foreignCode)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Reading::Cut;
    const QByteArray first = file.readLine();
    if (!endsLine(first))
        return Reading::Cut;
    const FileKind& kind = elderlyKindF2Office();
    const QByteArray header = first.trimmed();
    const QByteArray tag = kind.headerTag.toLatin1();
    if (!header.startsWith(kind.headerKind.toLatin1()) || !header.endsWith(tag) || header.size() < tag.size() + 8)
        return Reading::NotNational;
    const qsizetype codeEnd = header.indexOf("||");
    const QString code = cp874::decode(header.mid(kind.headerKind.size(), codeEnd - kind.headerKind.size()));
    if (codeEnd < 0 || comparableCode(code) != comparableCode(officeCode)) {
        foreignCode = code.trimmed();
        return Reading::Foreign;
    }
    sent.runDay = QString::fromLatin1(header.mid(header.size() - tag.size() - 8, 8));

    const LineShape& shape = officeLine();
    QByteArray line;
    while (!file.atEnd()) {
        line = file.readLine();
        const qsizetype idEnd = line.indexOf('@');
        if (idEnd < 0)
            continue;
        const QString pid = cp874::decode(line.left(idEnd));
        if (!pids.contains(pid))
            continue;
        const QList<QByteArray> values = line.trimmed().split('@');
        if (values.size() != shape.pieces)
            continue;
        sent.last.insert(pid, values.at(shape.flagDeleteAt).trimmed() == "1" ? NationalLine::Live
                                                                             : NationalLine::Withdrawn);
    }
    // Cut short: the trailer missing, or the file ends inside a line.
    if (file.error() != QFileDevice::NoError || !endsLine(line) || !isTrailer(line))
        return Reading::Cut;
    return Reading::Whole;
}

} // namespace

NationalFiles readNationalFiles(const QString& historyFolder, const QString& officeCode, const QSet<QString>& pids)
{
    NationalFiles found;
    const QDir folder(historyFolder);
    found.folderFound = !historyFolder.isEmpty() && folder.exists();
    if (!found.folderFound)
        return found;
    static const QRegularExpression setAside(QStringLiteral("_(\\d+)F2$"));
    std::vector<SentFile> whole;
    for (const QString& name : folder.entryList({QStringLiteral("Denture*F2")}, QDir::Files, QDir::Name)) {
        SentFile sent;
        QString foreignCode;
        switch (readFile(folder.filePath(name), officeCode, pids, sent, foreignCode)) {
        case Reading::NotNational:
            break;
        case Reading::Cut:
            found.cut << name;
            break;
        case Reading::Foreign:
            found.foreign.append({name, foreignCode});
            break;
        case Reading::Whole: {
            const auto n = setAside.match(name);
            sent.place = n.hasMatch() ? n.captured(1).toInt() : INT_MAX;
            sent.name = name;
            found.own << name;
            found.ownDays.insert(sent.runDay);
            whole.push_back(std::move(sent));
            break;
        }
        }
    }
    std::sort(whole.begin(), whole.end(), [](const SentFile& a, const SentFile& b) {
        return std::tie(a.runDay, a.place, a.name) < std::tie(b.runDay, b.place, b.name);
    });
    for (const SentFile& sent : whole)
        for (auto it = sent.last.cbegin(); it != sent.last.cend(); ++it)
            found.last.insert(it.key(), it.value());
    return found;
}

} // namespace exchange
