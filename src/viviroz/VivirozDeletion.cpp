/*
 * Finds a child's rows in the school-programme tables and then removes or withdraws them. One list
 * of statements, kTables, drives both the look-up and the clearing, and the scope held by the
 * object decides which tables take part and whether rows vanish or are only marked. The result of
 * tablesFound is what deleteChild expects as its table list, and passedOn supplies the flag that
 * changes the wording of question. The connection is resolved anew in each operation, and the
 * clearing itself runs in a single transaction.
 */
#include "viviroz/VivirozDeletion.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "shell/StoredMarks.h"

// The SQL text here reads live rows as FlagDelete = '1' (StoredMarks::FlagDelete::live).

namespace {

// One table's statements. Each takes the child's ID as its single bound value, and `remove` must
// end inside its WHERE clause, because deleteChild may append a further AND condition to it.
struct TableSql {
    VivirozDeletion::Table table;
    const char* lookUp;
    const char* remove;
};

// The order here is the order of look-up and clearing, whatever the order of the list handed to
// deleteChild. The services look-up has no FlagDelete condition, so any row there counts as found.
const TableSql kTables[] = {
    {VivirozDeletion::Table::GeneralHistory, "SELECT 1 FROM GeneralHistory WHERE PID = ? AND FlagDelete = '1'",
     "DELETE FROM GeneralHistory WHERE PID = ?"},
    {VivirozDeletion::Table::ToothExamination, "SELECT 1 FROM ToothExamination WHERE PID = ? AND FlagDelete = '1'",
     "DELETE FROM ToothExamination WHERE PID = ?"},
    {VivirozDeletion::Table::Sealing, "SELECT 1 FROM VivirozHistory WHERE PatientPID = ? AND FlagDelete = '1'",
     "DELETE FROM VivirozHistory WHERE PatientPID = ?"},
    {VivirozDeletion::Table::Services, "SELECT 1 FROM Filling_History WHERE PID = ?", "DELETE FROM Filling_History WHERE PID = ?"},
};

// The office's withdrawal keeps the rows (FlagDelete '0'), so that a unit's
// re-send of the same examination finds the pupil withdrawn; "FlagDelete"
// joins the columns the office changed.
const char* const kWithdrawSet =
    "SET FlagDelete = ?, OfficeEditDate = ?, OfficeEditFields = CASE "
    "WHEN OfficeEditFields IS NULL OR OfficeEditFields = '' THEN 'FlagDelete' "
    "WHEN ',' || OfficeEditFields || ',' LIKE '%,FlagDelete,%' THEN OfficeEditFields "
    "ELSE OfficeEditFields || ',FlagDelete' END ";

// Builds the update that marks a table's live rows as withdrawn. Its placeholders are, in order,
// the new mark, the date and the child's ID. The shared SET text ends in a blank so that WHERE can
// follow directly. An OfficeEditFields of "School" becomes "School,FlagDelete", while one that
// already lists FlagDelete as a whole entry stays unchanged.
QString withdrawal(VivirozDeletion::Table table)
{
    switch (table) {
    case VivirozDeletion::Table::GeneralHistory:
        return QStringLiteral("UPDATE GeneralHistory %1WHERE PID = ? AND FlagDelete = '1'").arg(QLatin1String(kWithdrawSet));
    case VivirozDeletion::Table::ToothExamination:
        return QStringLiteral("UPDATE ToothExamination %1WHERE PID = ? AND FlagDelete = '1'").arg(QLatin1String(kWithdrawSet));
    case VivirozDeletion::Table::Sealing:
        return QStringLiteral("UPDATE VivirozHistory %1WHERE PatientPID = ? AND FlagDelete = '1'")
            .arg(QLatin1String(kWithdrawSet));
    case VivirozDeletion::Table::Services:
        // Services have no withdrawal statement. The office's scope leaves that table out, so
        // deleteChild never asks for one under it.
        break;
    }
    return QString();
}

} // namespace

VivirozDeletion::Scope VivirozDeletion::Scope::sealantWindow()
{
    // With liveRowsOnly false the delete also takes withdrawn rows of a table. The look-up still
    // needs a live row in the first three tables, so a table holding nothing but withdrawn rows is
    // not reported by tablesFound.
    return {{Table::GeneralHistory, Table::ToothExamination, Table::Sealing, Table::Services}, false};
}

VivirozDeletion::Scope VivirozDeletion::Scope::provincialOffice()
{
    // Because `withdraws` is set, deleteChild takes the update path and does not consult
    // liveRowsOnly; the restriction to live rows then comes from the update's own WHERE clause.
    return {{Table::GeneralHistory, Table::ToothExamination, Table::Sealing}, true, true};
}

VivirozDeletion::VivirozDeletion() = default;

// Without a database given, m_db stays empty and the program's shared connection is used.
VivirozDeletion::VivirozDeletion(const Scope& scope)
    : m_scope(scope)
{
}

VivirozDeletion::VivirozDeletion(const QSqlDatabase& db, const Scope& scope)
    : m_db(db)
    , m_scope(scope)
{
}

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
    // A table outside the scope is skipped before its query runs.
    for (const TableSql& t : kTables)
        if (m_scope.tables.contains(t.table) && Db::exists(db, QLatin1String(t.lookUp), {pid}))
            out.append(t.table);
    return out;
}

void VivirozDeletion::deleteChild(const QString& pid, const QList<Table>& tables) const
{
    const QSqlDatabase db = connection();
    Db::Transaction tx(db);
    const QString today = ThaiDate::toStorage(Clock::today());
    for (const TableSql& t : kTables) {
        // A table must be both asked for and in the scope. Services passed in under the office's
        // scope are therefore ignored, not deleted.
        if (!tables.contains(t.table) || !m_scope.tables.contains(t.table))
            continue;
        // The bound values follow the placeholder order of withdrawal(). A row already withdrawn
        // no longer matches the live condition, so a repeated call leaves its first OfficeEditDate
        // alone.
        if (m_scope.withdraws)
            Db::exec(db, withdrawal(t.table), {StoredMarks::FlagDelete::withdrawn(), today, pid});
        else
            Db::exec(db,
                     QLatin1String(t.remove)
                         + (m_scope.liveRowsOnly ? QStringLiteral(" AND FlagDelete = '1'") : QString()),
                     {pid});
    }
    tx.commit();
}

bool VivirozDeletion::passedOn(const QString& pid) const
{
    if (!m_scope.withdraws)
        return false;
    // The national send marks a row with its count ("1", "2", ...).
    const QSqlDatabase db = connection();
    // Appended to each look-up below. A live row with FlagEdit "2" counts as sent; one that is
    // blank, pending or NULL does not, since a comparison with NULL is never true in SQL. One such
    // row in one of the three tables is enough.
    const QString sent = QStringLiteral(" AND FlagDelete = %1 AND FlagEdit <> '' AND FlagEdit <> %2")
                             .arg(StoredMarks::sql(StoredMarks::FlagDelete::live()),
                                  StoredMarks::sql(StoredMarks::FlagEdit::pending()));
    return Db::exists(db, QStringLiteral("SELECT 1 FROM GeneralHistory WHERE PID = ?") + sent, {pid})
        || Db::exists(db, QStringLiteral("SELECT 1 FROM ToothExamination WHERE PID = ?") + sent, {pid})
        || Db::exists(db, QStringLiteral("SELECT 1 FROM VivirozHistory WHERE PatientPID = ?") + sent, {pid});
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

QString VivirozDeletion::question(const QString& shownId, bool passedOn)
{
    const QString crlf = QStringLiteral("\r\n");
    // The inner call leaves passedOn at its default of false, so it returns the plain question and
    // the recursion stops after one step.
    if (passedOn)
        return question(shownId) + crlf + crlf
            + QStringLiteral(" ข้อมูลของนักเรียนรายนี้ได้ส่งออกให้ระดับประเทศแล้ว การลบที่ สสจ. จะไม่ยกเลิกข้อมูลที่ระดับประเทศ ") + crlf
            + QStringLiteral("                  ข้อมูลดังกล่าวจะยังคงอยู่ที่ระดับประเทศ  ");
    return QStringLiteral("ท่านต้องการลบข้อมูลนักเรียนหมายเลขบัตรประชาชน = ") + shownId + QStringLiteral(" ใช่หรือไม่ ") + crlf
        + QStringLiteral("              กด Yes หากต้องการลบ    ") + crlf
        + QStringLiteral("              กด No หากไม่ต้องการลบ ") + crlf + crlf
        + QStringLiteral(" หมายเหตุ: โปรดตรวจสอบให้แน่ใจว่าต้องการลบข้อมูลหมายเลขบัตรประชาชน ") + shownId + crlf
        + QStringLiteral("                  ระบบจะทำการลบทั้งข้อมูลประวัติทั่วไป ข้อมูลการตรวจฟันและข้อมูลการเคลือบหลุมร่องฟัน ") + crlf
        + QStringLiteral("                  โดยที่ไม่สามารถกู้คืนได้  ");
}
