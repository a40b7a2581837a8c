/*
 * Writes down in ExportRunFile which files a run is about to name, and settles that list later.
 * record() adds one row per final path and forget() deletes a run's range of rows;
 * finishRecorded() reads the rows back through recorded(), publishes what is still staged, syncs
 * the folders and only then deletes the rows. finishOrRemoveUnfinished() must call it before it
 * collects the staging paths, because the rows left over are what keeps removeLeftovers() away
 * from a committed file. Folders are stored relative to databaseFolder(), so writing and reading
 * must both go through it.
 */
#include "platform/StagedFileLog.h"

#include "platform/Database.h"
#include "platform/StagedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QUrl>

#include <algorithm>

namespace StagedFileLog {
namespace {

const QString kTable = QStringLiteral("ExportRunFile");

// The folder of the database file (the program folder).
QDir databaseFolder(const QSqlDatabase& db)
{
    // The name may be a plain path or a file: URL. A path such as "C:/data/x.db" parses as a URL
    // with the scheme "c", which is not a local file, so it is used as it stands.
    const QString name = db.databaseName();
    const QUrl url(name);
    const QString file = url.isLocalFile() ? url.toLocalFile() : name;
    return QDir(QFileInfo(file).canonicalPath());
}

// A folder as the record keeps it: without links, relative to base.
QString folderText(const QDir& base, const QString& folder)
{
    // Links are resolved as in databaseFolder(), so that both ends of the relative path are
    // spelled alike. canonicalFilePath() is empty for a folder that does not exist, hence the
    // fallback. With the base /opt/app, /opt/app/Export becomes "Export" and /opt/out becomes
    // "../out".
    const QString real = QFileInfo(folder).canonicalFilePath();
    return base.relativeFilePath(real.isEmpty() ? QFileInfo(folder).absoluteFilePath() : real);
}

const QString kKeptColumn = QStringLiteral("KeptName");

struct Recorded {
    qint64 id;
    QString finalPath;
    QString keptName;
};

QList<Recorded> recorded(const QSqlDatabase& db)
{
    QList<Recorded> out;
    if (!Db::tableExists(db, kTable))
        return out;
    const QDir base = databaseFolder(db);
    // A record of an earlier build has no kept names.
    const QString kept = Db::columnExists(db, kTable, kKeptColumn) ? kKeptColumn : QStringLiteral("NULL");
    // cleanPath() folds the stored parts into one plain path: base /opt/app, folder "../out" and
    // file a.txt give /opt/out/a.txt. The staging paths built from it are later compared as
    // strings with canonical paths, so a ".." left inside would hide a match. A NULL kept name
    // reads as an empty string, which means none.
    for (const QSqlRecord& r : Db::rows(
             db, QStringLiteral("SELECT ID, Folder, FileName, %1 FROM ExportRunFile ORDER BY ID").arg(kept)))
        out.append({r.value(0).toLongLong(),
                    QDir::cleanPath(QDir(base.filePath(r.value(1).toString())).filePath(r.value(2).toString())),
                    r.value(3).toString()});
    return out;
}

} // namespace

QString noteOfKeptFiles(const QList<KeptFile>& kept)
{
    if (kept.isEmpty())
        return QString();
    // One line per earlier name and kept name, with the folders it holds.
    QList<std::pair<KeptFile, QStringList>> lines;
    // The same pair of names in two folders makes one line that lists both folders, and a repeated
    // folder is listed once.
    for (const KeptFile& k : kept) {
        auto same = std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.first.name == k.name && line.first.keptName == k.keptName;
        });
        if (same == lines.end())
            lines.append({k, {k.folder}});
        else if (!same->second.contains(k.folder))
            same->second.append(k.folder);
    }
    const QString crLf = QStringLiteral("\r\n");
    QString note = crLf + QStringLiteral("แฟ้มชื่อเดียวกันที่ส่งออกไว้ก่อนหน้านี้ ได้เปลี่ยนชื่อเพื่อเก็บไว้ดังนี้");
    for (const auto& [k, folders] : lines)
        note += crLf + QStringLiteral("- แฟ้ม %1 เปลี่ยนชื่อเป็น %2 (โฟลเดอร์ %3)")
                           .arg(k.name, k.keptName, folders.join(QStringLiteral(" และ ")));
    return note + crLf
        + QStringLiteral("ข้อมูลในแฟ้มที่เปลี่ยนชื่อบันทึกว่าส่งออกแล้ว หากยังไม่ได้ส่งแฟ้มนั้น กรุณาส่งแฟ้มนั้นไปด้วย");
}

std::pair<qint64, qint64> record(const QSqlDatabase& db, const QStringList& finalPaths,
                                 const QHash<QString, QString>& keptNames)
{
    const QDir base = databaseFolder(db);
    // An empty range, last below first, which forget() ignores. The first insert sets both ends
    // and later ones move only the last: ids 7, 8 and 9 give {7, 9}. Since forget() deletes
    // everything between the ends, no other row may be inserted in the middle.
    std::pair<qint64, qint64> ids{0, -1};
    for (const QString& path : finalPaths) {
        const QFileInfo info(path);
        const QString kept = keptNames.value(path);
        // The column only where a name is kept: a record of none fits a
        // table of an earlier build too.
        const QSqlQuery q = kept.isEmpty()
            ? Db::exec(db, QStringLiteral("INSERT INTO ExportRunFile (Folder, FileName) VALUES (?, ?)"),
                       {folderText(base, info.absolutePath()), info.fileName()})
            : Db::exec(db, QStringLiteral("INSERT INTO ExportRunFile (Folder, FileName, KeptName) VALUES (?, ?, ?)"),
                       {folderText(base, info.absolutePath()), info.fileName(), kept});
        const qint64 id = q.lastInsertId().toLongLong();
        if (ids.second < ids.first)
            ids.first = id;
        ids.second = id;
    }
    return ids;
}

void forget(const QSqlDatabase& db, std::pair<qint64, qint64> ids)
{
    if (ids.second >= ids.first)
        Db::tryExec(db, QStringLiteral("DELETE FROM ExportRunFile WHERE ID BETWEEN ? AND ?"), {ids.first, ids.second});
}

QStringList finishRecorded(const QSqlDatabase& db, QList<KeptFile>* kept)
{
    const QList<Recorded> files = recorded(db);
    if (files.isEmpty())
        return {};
    QStringList failures;
    QList<qint64> done;
    QList<KeptFile> keptHere;
    QSet<QString> folders;
    for (const Recorded& f : files) {
        // exists() follows links and is false for a link whose target is gone, so isSymLink() is
        // asked as well.
        const QString staging = f.finalPath + StagedFile::suffix();
        // No ".part" file: it has its name already (or was taken away by hand).
        if (QFileInfo::exists(staging) || QFileInfo(staging).isSymLink()) {
            QString why;
            if (!StagedFile::publishStaged(f.finalPath, &why)) {
                // The usual cause, in the user's words.
                if (QFileInfo::exists(f.finalPath))
                    why = QStringLiteral("มีแฟ้มอื่นใช้ชื่อนี้อยู่แล้ว");
                failures.append(QStringLiteral("ไม่สามารถตั้งชื่อแฟ้ม %1 ที่ส่งออกไว้แล้วได้: %2")
                                    .arg(QDir::toNativeSeparators(f.finalPath), why));
                // Leaving the id out of done keeps the row, so a later call tries this file again.
                continue;
            }
            // A set, so that a folder that received many files is synced once.
            folders.insert(QFileInfo(f.finalPath).absolutePath());
        }
        // Also reached when there was no ".part" file: nothing is left to rename, so the row can
        // go.
        done.append(f.id);
        if (!f.keptName.isEmpty()) {
            const QFileInfo info(f.finalPath);
            keptHere.append({info.dir().dirName(), info.fileName(), f.keptName});
        }
    }
    // The names must be on disk before their records go: a record gone with
    // its file still under ".part" would make that file a leftover.
    for (const QString& folder : folders)
        if (!StagedFile::syncFolder(folder))
            return failures << QStringLiteral("ไม่สามารถบันทึกโฟลเดอร์ %1 ลงดิสก์ได้").arg(QDir::toNativeSeparators(folder));
    // Reached only when every sync succeeded; a failed one returns above with all rows in place
    // and kept untouched.
    Db::Transaction tx(db);
    for (const qint64 id : done)
        Db::exec(db, QStringLiteral("DELETE FROM ExportRunFile WHERE ID = ?"), {id});
    tx.commit();
    // Filled after the commit, so an exception from the deletes reports no kept files.
    if (kept)
        *kept << keptHere;
    return failures;
}

QSet<QString> recordedStagingPaths(const QSqlDatabase& db)
{
    QSet<QString> out;
    for (const Recorded& f : recorded(db))
        out.insert(f.finalPath + StagedFile::suffix());
    return out;
}

KeptFile setAsideByUnfinishedRun(const QString& finalPath)
{
    const QFileInfo info(finalPath);
    // A name in use, even by a dangling link, means that no earlier file is missing from it.
    if (info.exists() || info.isSymLink())
        return {};
    const QString name = info.fileName();
    const QDir dir = info.dir();
    static const QRegularExpression number(QStringLiteral("_\\d+"));
    QFileInfo latest;
    for (const QFileInfo& candidate : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString other = candidate.fileName();
        // A match needs at least two more characters than the name, "_" and one digit. Staged
        // files are never the earlier file.
        if (other.size() <= name.size() + 1 || other.endsWith(StagedFile::suffix()))
            continue;
        // The number may stand anywhere, so each "_" with digits is taken out in turn. For the
        // name A_12.txt and the candidate A_12_3.txt, removing "_12" gives A_3.txt, which fails,
        // and removing "_3" gives A_12.txt, which matches.
        for (auto it = number.globalMatch(other); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (QString(other).remove(m.capturedStart(), m.capturedLength()) != name)
                continue;
            // The rename of a move aside marks the file's change time.
            if (!latest.exists() || candidate.metadataChangeTime() > latest.metadataChangeTime()
                || (candidate.metadataChangeTime() == latest.metadataChangeTime()
                    && candidate.lastModified() > latest.lastModified()))
                latest = candidate;
            break;
        }
    }
    if (!latest.exists())
        return {};
    return {dir.dirName(), name, latest.fileName()};
}

QStringList finishOrRemoveUnfinished(const QSqlDatabase& db, const QStringList& folders, QList<KeptFile>* kept,
                                     QList<KeptFile>* setAside)
{
    const QStringList failures = finishRecorded(db, kept);
    // Read after finishRecorded(), so it holds just the files that could not take their names.
    const QSet<QString> keep = recordedStagingPaths(db);
    for (const QString& folder : folders) {
        if (setAside) {
            const QDir dir(folder);
            for (const QString& staged : dir.entryList({QLatin1Char('*') + StagedFile::suffix()},
                                                       QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive)) {
                const QString path = dir.filePath(staged);
                if (keep.contains(QFileInfo(path).canonicalFilePath()))
                    continue;
                // This has to come before removeLeftovers(): the ".part" file is what tells which
                // name was to be taken, and it is about to go. "a.txt.part" is looked up as
                // "a.txt".
                const KeptFile aside = setAsideByUnfinishedRun(path.chopped(StagedFile::suffix().size()));
                if (!aside.keptName.isEmpty())
                    setAside->append(aside);
            }
        }
        StagedFile::removeLeftovers(folder, keep);
    }
    return failures;
}

} // namespace StagedFileLog
