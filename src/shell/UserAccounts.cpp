/*
 * Reads and updates the BasicData table over the SystemConfigConnection connection. Both
 * single-user lookups go through firstUser, which settles duplicate names by the lowest rowid.
 * checkLogin builds on findByName and compares in clear text after deciphering, while
 * otherAdministratorCanLogIn repeats the same first-row rule in SQL, so a change to how a login
 * picks its row must be made in both.
 */
#include "shell/UserAccounts.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

namespace UserAccounts {
namespace {

QSqlDatabase db()
{
    return Db::connection(SystemConfigConnection);
}

QStringList names(const QString& sql)
{
    QStringList list;
    for (const auto& r : Db::rows(db(), sql))
        list.append(r.value(0).toString());
    return list;
}

// The condition becomes part of the SQL text, so callers pass fixed text with ? marks and bind the
// values in the same order.
std::optional<User> firstUser(const QString& where, const QVariantList& params)
{
    const auto rows = Db::rows(db(),
                               QStringLiteral("SELECT rowid, UserName, UserID, UserRight, AdminRight, StockRight, "
                                              "Password FROM BasicData WHERE ")
                                   + where + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                               params);
    if (rows.isEmpty())
        return std::nullopt;
    const auto& r = rows.first();
    // Filled by position: the SELECT's column order must follow the order of User's fields.
    return User{r.value(0).toLongLong(), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5), r.value(6)};
}

} // namespace

QStringList namesByName()
{
    return names(QStringLiteral("SELECT UserName FROM BasicData ORDER BY UserName COLLATE THAI, rowid"));
}

QStringList namesInTableOrder()
{
    return names(QStringLiteral("SELECT UserName FROM BasicData ORDER BY rowid"));
}

std::optional<User> findByName(const QString& name)
{
    return firstUser(QStringLiteral("UserName = ?"), {name});
}

std::optional<User> findByNameAndCipher(const QString& name, const QString& cipher)
{
    return firstUser(QStringLiteral("Password = ? AND UserName = ?"), {cipher, name});
}

void setPassword(qint64 rowid, const QString& cipher)
{
    Db::exec(db(), QStringLiteral("UPDATE BasicData SET Password = ? WHERE rowid = ?"), {cipher, rowid});
}

LoginResult checkLogin(const QString& name, const QString& typedPassword, User* user)
{
    const auto row = findByName(name);
    if (!row)
        return LoginResult::NoSuchUser;
    // Filled before the password is checked, so the caller gets the row with WrongPassword as
    // well; with NoSuchUser it stays untouched.
    if (user)
        *user = *row;
    if (row->Password.isNull())
        return LoginResult::WrongPassword;
    const QString clear = DecryptText(row->Password.toString(), passwordKey());
    return clear == typedPassword ? LoginResult::Accepted : LoginResult::WrongPassword;
}

bool otherAdministratorCanLogIn(qint64 rowid, bool rowDeleted)
{
    // Say rows 3 and 7 share a name, both are administrators with passwords, and rowid is 3. With
    // rowDeleted false, row 3 still stands before row 7 and the answer is false; with true, the
    // last condition skips row 3, row 7 becomes the first of its name, and the answer is true.
    return Db::exists(db(),
                      QStringLiteral("SELECT 1 FROM BasicData AS a WHERE a.AdminRight <> 0 AND a.rowid <> ? "
                                     "AND a.Password IS NOT NULL AND COALESCE(a.UserName, '') <> '' "
                                     "AND NOT EXISTS (SELECT 1 FROM BasicData AS b WHERE b.UserName = a.UserName "
                                     "AND b.rowid < a.rowid AND b.rowid <> ?)"),
                      {rowid, rowDeleted ? rowid : qint64(-1)});
}

QString administratorRight()
{
    return QStringLiteral("ผู้ดูแลระบบ");
}

QString userRight()
{
    return QStringLiteral("ผู้ใช้");
}

} // namespace UserAccounts
