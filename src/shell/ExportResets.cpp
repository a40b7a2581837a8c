#include "shell/ExportResets.h"

#include "platform/Database.h"

namespace ExportResets {

void resetElderlyExportMarks(const QSqlDatabase& control)
{
    Db::Transaction tx(control);
    Db::exec(control, QStringLiteral("UPDATE GeneralHistory SET ExportFlag = 0"));
    Db::exec(control, QStringLiteral("UPDATE GeneralHistoryInsert SET ExportFlag = 0"));
    Db::exec(control, QStringLiteral("UPDATE GeneralHistoryInsert SET EditPerson = '0'"));
    Db::exec(control, QStringLiteral("UPDATE ToothExamination SET ExportFlag = 0"));
    tx.commit();
}

} // namespace ExportResets
