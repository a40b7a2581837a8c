/*
 * Clears the export marks of two databases with UPDATE statements that have no WHERE clause, each
 * reset holding its statements in one Db::Transaction whose commit comes last, so a further
 * statement belongs before that commit.
 */
#include "shell/ExportResets.h"

#include "platform/Database.h"

namespace ExportResets {

void resetSchool(const QSqlDatabase& db)
{
    Db::Transaction tx(db);
    Db::exec(db, QStringLiteral("UPDATE GeneralHistory SET ExportFlag = 0"));
    Db::exec(db, QStringLiteral("UPDATE ToothExamination SET ExportFlag = 0"));
    Db::exec(db, QStringLiteral("UPDATE VivirozHistory SET ExportFlag = 0"));
    tx.commit();
}

void resetElderlyExportMarks(const QSqlDatabase& control)
{
    // The elderly tables come with the elderly programme; an older file may
    // not have them yet.
    for (const char* table : {"GeneralHistory", "GeneralHistoryInsert", "ToothExamination"})
        if (!Db::tableExists(control, QLatin1String(table)))
            throw Db::Error(QStringLiteral("ไม่พบตาราง %1 ในฐานข้อมูลฟันเทียม (SystemControl)").arg(QLatin1String(table)));
    // Opened only after the table check has passed, so a refusal for a missing table comes before
    // the first UPDATE has run.
    Db::Transaction tx(control);
    Db::exec(control, QStringLiteral("UPDATE GeneralHistory SET ExportFlag = 0"));
    Db::exec(control, QStringLiteral("UPDATE GeneralHistoryInsert SET ExportFlag = 0"));
    Db::exec(control, QStringLiteral("UPDATE GeneralHistoryInsert SET EditPerson = '0'"));
    Db::exec(control, QStringLiteral("UPDATE ToothExamination SET ExportFlag = 0"));
    tx.commit();
}

QString doneMessage()
{
    return QStringLiteral("ปรับปรุงเพื่อส่งออกใหม่เรียบร้อยแล้ว        ");
}

} // namespace ExportResets
