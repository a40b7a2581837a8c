#include "viviroz/VivirozDeletion.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"

namespace {

struct TableSql {
    VivirozDeletion::Table table;
    const char* lookUp;
    const char* remove;
};

const TableSql kTables[] = {
    {VivirozDeletion::Table::GeneralHistory, "SELECT 1 FROM GeneralHistory WHERE PID = ? AND FlagDelete = '1'",
     "DELETE FROM GeneralHistory WHERE PID = ?"},
    {VivirozDeletion::Table::ToothExamination, "SELECT 1 FROM ToothExamination WHERE PID = ? AND FlagDelete = '1'",
     "DELETE FROM ToothExamination WHERE PID = ?"},
    {VivirozDeletion::Table::Sealing, "SELECT 1 FROM VivirozHistory WHERE PatientPID = ? AND FlagDelete = '1'",
     "DELETE FROM VivirozHistory WHERE PatientPID = ?"},
    {VivirozDeletion::Table::Services, "SELECT 1 FROM Filling_History WHERE PID = ?", "DELETE FROM Filling_History WHERE PID = ?"},
};

} // namespace

VivirozDeletion::VivirozDeletion() = default;

VivirozDeletion::VivirozDeletion(const QSqlDatabase& db)
    : m_db(db)
{
}

QSqlDatabase VivirozDeletion::connection() const
{
    return m_db ? *m_db : Db::connection(SystemConfigConnection);
}

QList<VivirozDeletion::Table> VivirozDeletion::tablesFound(const QString& pid) const
{
    const QSqlDatabase db = connection();
    QList<Table> out;
    for (const TableSql& t : kTables)
        if (Db::exists(db, QLatin1String(t.lookUp), {pid}))
            out.append(t.table);
    return out;
}

void VivirozDeletion::deleteChild(const QString& pid, const QList<Table>& tables) const
{
    const QSqlDatabase db = connection();
    Db::Transaction tx(db);
    for (const TableSql& t : kTables)
        if (tables.contains(t.table))
            Db::exec(db, QLatin1String(t.remove), {pid});
    tx.commit();
}

QString VivirozDeletion::label(Table table)
{
    switch (table) {
    case Table::GeneralHistory:
        return QStringLiteral("ลบข้อมูล 'ประวัติทั่วไป' ของนักเรียนหมายเลขบัตรประชาชน ");
    case Table::ToothExamination:
        return QStringLiteral("ลบข้อมูล 'การตรวจฟัน' ของนักเรียนหมายเลขบัตรประชาชน ");
    case Table::Sealing:
        return QStringLiteral("ลบข้อมูล 'การเคลือบหลุมร่องฟัน' ของนักเรียนหมายเลขบัตรประชาชน ");
    case Table::Services:
        return QStringLiteral("ลบข้อมูล 'การให้บริการ' ของนักเรียนหมายเลขบัตรประชาชน ");
    }
    return QString();
}
