/*
 * Compacts the main database after taking a backup, and aligns examination dates with the general
 * history. compact runs in a fixed order: the backup name is checked, the connections are closed,
 * the database is copied, the copy is compared with it, and only then does DatabaseFiles replace
 * the database with its compacted form. Problems come back as Thai text, empty meaning none, and
 * compact hands them on in its Outcome.
 */
#include "shell/DatabaseRepair.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/DatabaseFiles.h"
#include "shell/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace DatabaseRepair {
namespace {

// Makes paths comparable as text by turning relative ones into absolute ones; symbolic links are
// not followed.
QString samePathKey(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

QString autoBackupName(const QDateTime& now)
{
    return QStringLiteral("VivirozDatabackup") + ThaiDate::stamp(now, QStringLiteral("dd-MM-yyyy_HH-mm-ss"), true);
}

QString workFileName()
{
    return QStringLiteral("temp.mdb");
}

QString resolve(const QString& name)
{
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    return ProgramState::path(name);
}

namespace {

// Also resolves "." and "..", so that "Backup/.." compares equal to the program folder.
QString cleanFolder(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// What no backup may be, whichever way it was named.
QString checkTarget(const QString& name, const QString& database)
{
    const QString target = samePathKey(resolve(name));
    // A backup with the work file's name would be lost, because compactInPlace deletes that file
    // before it starts; one with the database's own name would be no second copy.
    if (target == samePathKey(database) || target == samePathKey(resolve(workFileName()))
        || target == samePathKey(database + QStringLiteral("1")))
        return QStringLiteral("ชื่อไฟล์สำรองข้อมูลซ้ำกับไฟล์ฐานข้อมูลของโปรแกรม กรุณาใช้ชื่ออื่น");
    // For automatic names this is the only test for a folder; typed names meet it before the wider
    // test for anything existing, and so get the more exact message.
    if (QFileInfo(target).isDir())
        return QStringLiteral("ชื่อไฟล์สำรองข้อมูลเป็นชื่อ Folder กรุณาใช้ชื่ออื่น");
    return {};
}

// SQLite treats a file of the database's name with one of these endings as
// its own: it plays a journal back into the database, or deletes it.
bool endsLikeASideFile(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("(-journal|-wal|-shm|-mj[0-9a-f]{8})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

// The unit files are told apart by the last two characters of their names.
bool endsLikeADataFile(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("(D[1-4]|F[1-3])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

} // namespace

// Runs from the form of the name to the state of the disk, and the first problem found is the one
// reported.
QString checkBackupName(const QString& typed, const QString& database)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return QStringLiteral("กรุณากรอกชื่อไฟล์สำรองข้อมูล");
    // A plain name in the program folder or in Backup only: elsewhere a copy
    // of the database could pass for a file that another step sends or reads.
    const QFileInfo target(resolve(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))));
    // "Backup\copy1.mdb" has had its backslash turned into a slash by now, so the folder is Backup
    // and the file name copy1.mdb.
    const QString folder = cleanFolder(target.absolutePath());
    const QString fileName = target.fileName();
    // A name that ends in a slash has an empty file name and is refused here too.
    if ((folder != cleanFolder(ProgramState::programFolder())
         && folder != cleanFolder(ProgramState::path(QStringLiteral("Backup"))))
        || fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QStringLiteral("ไฟล์สำรองข้อมูลต้องอยู่ในโฟลเดอร์ของโปรแกรมหรือในโฟลเดอร์ Backup เท่านั้น "
                              "กรุณากรอกเพียงชื่อไฟล์ หรือ Backup\\ตามด้วยชื่อไฟล์ (%1)")
            .arg(name);
    if (endsLikeASideFile(fileName))
        return QStringLiteral("ชื่อ %1 ลงท้ายเหมือนไฟล์ประกอบของฐานข้อมูล (-journal, -wal, -shm) "
                              "ซึ่งโปรแกรมฐานข้อมูลจะลบหรือนำไปใช้กับฐานข้อมูล กรุณาใช้ชื่ออื่น")
            .arg(name);
    if (endsLikeADataFile(fileName))
        return QStringLiteral("ชื่อ %1 ลงท้ายเหมือนแฟ้มข้อมูลส่งออก (D1-D4, F1-F3) กรุณาใช้ชื่ออื่น").arg(name);
    const QString problem = checkTarget(target.filePath(), database);
    if (!problem.isEmpty())
        return problem;
    // exists follows a symbolic link and is false when its target is gone, so links are tested
    // separately.
    if (target.exists() || target.isSymLink())
        return QStringLiteral("มีไฟล์ชื่อ %1 อยู่แล้ว โปรแกรมจะไม่เขียนทับไฟล์เดิม กรุณาใช้ชื่ออื่น").arg(name);
    return {};
}

Outcome compact(const QString& database, const QString& backup, BackupName kind, const Progress& progress)
{
    // Progress may be left out, and calling an empty std::function would throw.
    auto step = [&](int percent) {
        if (progress)
            progress(percent);
    };
    auto failed = [&](const QString& why) {
        Db::closeAll();
        return Outcome{false, why};
    };

    // An automatic name skips the folder, ending and existence tests and only has to pass
    // checkTarget.
    const QString problem = kind == BackupName::Typed ? checkBackupName(backup, database) : checkTarget(backup, database);
    if (!problem.isEmpty())
        return failed(problem);
    // Must trim and convert slashes just as checkBackupName does, or the path written would not be
    // the path checked.
    const QString backupPath =
        resolve(kind == BackupName::Typed ? backup.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/')) : backup);
    const QString workFile = resolve(workFileName());

    // copyClosed closes only its source, so the program's other connections are closed here before
    // the file is copied.
    Db::closeAll();
    step(30);
    if (!DatabaseFiles::copyClosed(database, backupPath))
        return failed(QStringLiteral("ไม่สามารถสำรองข้อมูลไปยังไฟล์ %1 ได้").arg(QDir::toNativeSeparators(backupPath)));
    // Stays false when either file cannot be opened, so that case ends in the same message as a
    // failed comparison.
    bool backupSound = false;
    try {
        // Both are read whole once and closed: no mapping, a small cache.
        Db::readWholeFileLean(Db::connection(database));
        Db::readWholeFileLean(Db::connection(backupPath));
        backupSound = DatabaseFiles::sameContent(database, backupPath);
    } catch (const Db::Error&) {
    }
    // Closed whether or not the comparison succeeded, which also ends the lean reading set on
    // these two connections.
    Db::close(backupPath);
    Db::close(database);
    // Compaction is not begun without a sound backup, so the database is still untouched here.
    if (!backupSound)
        return failed(QStringLiteral("ไฟล์สำรองข้อมูล %1 ไม่สมบูรณ์").arg(QDir::toNativeSeparators(backupPath)));

    step(50);
    QString why;
    if (!DatabaseFiles::compactInPlace(database, workFile, &why))
        return failed(why);
    step(80);
    // After a successful compaction the work file has already been renamed over the database, so
    // there is normally nothing left to remove and the result is ignored.
    QFile::remove(workFile);
    step(90);
    try {
        // Opened now so that a database that cannot be opened is reported by this call and not at
        // its next use.
        Db::connection(database);
    } catch (const Db::Error& e) {
        return failed(e.message());
    }
    step(99);
    return {true, {}};
}

int adjustExamDates(const QSqlDatabase& db)
{
    // The pupil's general-history date wins; with several general-history
    // rows of one pupil the most recent row decides. Empty dates are left.
    static const QString differs = QStringLiteral(
        "g.PID = ToothExamination.PID AND g.ExamDate <> ToothExamination.ExamDate "
        "AND g.ExamDate <> '' AND ToothExamination.ExamDate <> ''");
    // The condition is needed twice: in the subquery it picks the date, and in EXISTS it limits
    // the rows touched. Without EXISTS, an examination with no differing history date would get
    // null. Null dates are left alone as well, since a comparison with null is not true.
    QSqlQuery q = Db::exec(db,
        QStringLiteral("UPDATE ToothExamination SET ExamDate = "
                       "(SELECT g.ExamDate FROM GeneralHistory g WHERE ") + differs +
        QStringLiteral(" ORDER BY g.rowid DESC LIMIT 1) "
                       "WHERE EXISTS (SELECT 1 FROM GeneralHistory g WHERE ") + differs + QStringLiteral(")"));
    return q.numRowsAffected();
}

} // namespace DatabaseRepair
