/*
 * Keeps the BasicData user rows in memory with a movable position, and writes additions, changes
 * and deletions back to the table. load() must run first to fill the list; current() then gives
 * the row that save and delete act on. While m_adding is set, save() inserts a row instead of
 * changing the current one, and moving the position drops that pending row. Saving and deleting
 * both refuse to remove the last administrator.
 */
#include "shell/BasicDataRowSet.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"

namespace {

QSqlDatabase db()
{
    return Db::connection(SystemConfigConnection);
}

// userOf() reads these columns by number, so a change in their order must be made in both places.
const char* const selectUsers = "SELECT rowid, UserName, UserID, UserRight, AdminRight, StockRight, Password "
                                "FROM BasicData ";

UserAccounts::User userOf(const QSqlRecord& r)
{
    return UserAccounts::User{r.value(0).toLongLong(), r.value(1), r.value(2), r.value(3),
                              r.value(4), r.value(5), r.value(6)};
}

} // namespace

void BasicDataRowSet::load()
{
    m_rows.clear();
    for (const auto& r : Db::rows(db(), QLatin1String(selectUsers) + QStringLiteral("ORDER BY rowid")))
        m_rows.append(userOf(r));
    m_adding = false;
    m_position = m_rows.isEmpty() ? -1 : 0;
}

// The pointer refers into m_rows and must not be kept across a load, save or delete.
const UserAccounts::User* BasicDataRowSet::current() const
{
    if (m_position < 0 || m_position >= count())
        return nullptr;
    return &m_rows.at(m_position);
}

void BasicDataRowSet::moveFirst()
{
    m_adding = false;
    m_position = m_rows.isEmpty() ? -1 : 0;
}

void BasicDataRowSet::movePrevious()
{
    m_adding = false;
    if (m_position >= 0)
        --m_position;
}

// Stops one past the last row: with 3 rows the position goes from 2 to 3 and stays there, where
// current() is null.
void BasicDataRowSet::moveNext()
{
    m_adding = false;
    if (m_position < count())
        ++m_position;
}

// The position is left alone, so cancelNew() returns to the row shown before.
void BasicDataRowSet::addNew()
{
    m_adding = true;
}

// Reads the row back so that memory holds what the table stored. If the row no longer exists, the
// old copy stays.
void BasicDataRowSet::reloadRow(int index)
{
    const auto rows = Db::rows(db(), QLatin1String(selectUsers) + QStringLiteral("WHERE rowid = ?"),
                               {m_rows.at(index).rowid});
    if (!rows.isEmpty())
        m_rows[index] = userOf(rows.first());
}

BasicDataRowSet::SaveResult BasicDataRowSet::save(const Values& v)
{
    if (!m_adding && !current())
        return SaveResult::NoCurrentRow;
    QSqlDatabase database = db();
    Db::Transaction tx(database);
    // A new row has no rowid yet; -1 matches no automatically assigned one, so the name is
    // compared with all stored users.
    const qint64 self = m_adding ? -1 : current()->rowid;
    if (Db::exists(database, QStringLiteral("SELECT 1 FROM BasicData WHERE UserName = ? AND rowid <> ?"),
                   {v.name, self}))
        return SaveResult::DuplicateName;
    // Applies only when an existing row is given the plain user right. Whether it is an
    // administrator now is asked of the table, not of the copy in memory.
    if (!m_adding && v.rightIndex == 0 && !UserAccounts::otherAdministratorCanLogIn(self, false)
        && Db::exists(database, QStringLiteral("SELECT 1 FROM BasicData WHERE rowid = ? AND AdminRight <> 0"), {self}))
        return SaveResult::LastAdministrator;

    QStringList columns{QStringLiteral("UserName"), QStringLiteral("UserID")};
    QVariantList params{v.name, v.licence};
    // With -1 both right columns are left out, so an update keeps the stored rights.
    if (v.rightIndex == 1 || v.rightIndex == 0) {
        columns << QStringLiteral("UserRight") << QStringLiteral("AdminRight");
        params << (v.rightIndex == 1 ? UserAccounts::administratorRight() : UserAccounts::userRight())
               << (v.rightIndex == 1 ? 1 : 0);
    }
    columns << QStringLiteral("Password");
    params << v.cipher;

    if (m_adding) {
        QStringList marks;
        // One mark per column: an administrator has five columns and five values, a row with
        // rightIndex -1 has three.
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        Db::exec(database,
                 QStringLiteral("INSERT INTO BasicData (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")),
                                                                             marks.join(QStringLiteral(", "))),
                 params);
        // SQLite keeps this value per connection, so it must be read on the one that did the
        // insert.
        const auto rowid = Db::scalar(database, QStringLiteral("SELECT last_insert_rowid()"));
        tx.commit();
        // Only the rowid is set here; reloadRow() below fills in the rest.
        UserAccounts::User user;
        user.rowid = rowid ? rowid->toLongLong() : 0;
        m_rows.append(user);
        m_position = count() - 1;
        m_adding = false;
    } else {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        // Added last because the WHERE mark follows those of the SET list.
        params << self;
        Db::exec(database,
                 QStringLiteral("UPDATE BasicData SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))),
                 params);
        tx.commit();
    }
    reloadRow(m_position);
    return SaveResult::Saved;
}

BasicDataRowSet::DeleteResult BasicDataRowSet::canDelete() const
{
    if (m_adding)
        return DeleteResult::AddingNewRow;
    const UserAccounts::User* user = current();
    if (!user)
        return DeleteResult::NoCurrentRow;
    if (user->AdminRight.toInt() != 0 && !UserAccounts::otherAdministratorCanLogIn(user->rowid, true))
        return DeleteResult::LastAdministrator;
    return DeleteResult::Deleted;
}

BasicDataRowSet::DeleteResult BasicDataRowSet::deleteCurrent()
{
    const DeleteResult allowed = canDelete();
    if (allowed != DeleteResult::Deleted)
        return allowed;
    Db::exec(db(), QStringLiteral("DELETE FROM BasicData WHERE rowid = ?"), {current()->rowid});
    m_rows.removeAt(m_position);
    // Deleting index 2 of 5 leaves the position at 1, and moveNext() then shows the former index
    // 3, now at 2. Deleting the first row leaves -1.
    --m_position;
    return DeleteResult::Deleted;
}
