#include "shell/DatabaseRepair.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/DatabaseFiles.h"
#include "shell/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DatabaseRepair {
namespace {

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

// What no backup may be, whichever way it was named.
QString checkTarget(const QString& name, const QString& database)
{
    const QString target = samePathKey(resolve(name));
    if (target == samePathKey(database) || target == samePathKey(resolve(workFileName())))
        return QStringLiteral("ชื่อไฟล์สำรองข้อมูลซ้ำกับไฟล์ฐานข้อมูลของโปรแกรม กรุณาใช้ชื่ออื่น");
    if (QFileInfo(target).isDir())
        return QStringLiteral("ชื่อไฟล์สำรองข้อมูลเป็นชื่อ Folder กรุณาใช้ชื่ออื่น");
    return {};
}

} // namespace

QString checkBackupName(const QString& typed, const QString& database)
{
    if (typed.trimmed().isEmpty())
        return QStringLiteral("กรุณากรอกชื่อไฟล์สำรองข้อมูล");
    const QString problem = checkTarget(typed.trimmed(), database);
    if (!problem.isEmpty())
        return problem;
    const QFileInfo target(resolve(typed.trimmed()));
    if (target.exists() || target.isSymLink())
        return QStringLiteral("มีไฟล์ชื่อ %1 อยู่แล้ว โปรแกรมจะไม่เขียนทับไฟล์เดิม กรุณาใช้ชื่ออื่น").arg(typed.trimmed());
    return {};
}

Outcome compact(const QString& database, const QString& backup, BackupName kind, const Progress& progress)
{
    auto step = [&](int percent) {
        if (progress)
            progress(percent);
    };
    auto failed = [&](const QString& why) {
        Db::closeAll();
        return Outcome{false, why};
    };

    const QString problem = kind == BackupName::Typed ? checkBackupName(backup, database) : checkTarget(backup, database);
    if (!problem.isEmpty())
        return failed(problem);
    const QString backupPath = resolve(kind == BackupName::Typed ? backup.trimmed() : backup);
    const QString workFile = resolve(workFileName());

    Db::closeAll();
    step(30);
    if (!DatabaseFiles::copyClosed(database, backupPath))
        return failed(QStringLiteral("ไม่สามารถสำรองข้อมูลไปยังไฟล์ %1 ได้").arg(QDir::toNativeSeparators(backupPath)));
    const bool backupSound = DatabaseFiles::sameContent(database, backupPath);
    Db::close(backupPath);
    Db::close(database);
    if (!backupSound)
        return failed(QStringLiteral("ไฟล์สำรองข้อมูล %1 ไม่สมบูรณ์").arg(QDir::toNativeSeparators(backupPath)));

    step(50);
    QString why;
    if (!DatabaseFiles::compactInPlace(database, workFile, &why))
        return failed(why);
    step(80);
    QFile::remove(workFile);
    step(90);
    try {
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
    QSqlQuery q = Db::exec(db,
        QStringLiteral("UPDATE ToothExamination SET ExamDate = "
                       "(SELECT g.ExamDate FROM GeneralHistory g WHERE ") + differs +
        QStringLiteral(" ORDER BY g.rowid DESC LIMIT 1) "
                       "WHERE EXISTS (SELECT 1 FROM GeneralHistory g WHERE ") + differs + QStringLiteral(")"));
    return q.numRowsAffected();
}

} // namespace DatabaseRepair
