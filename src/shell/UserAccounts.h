#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The users of BasicData and their enciphered passwords, without windows.
// Database errors are not caught (Db::Error).
namespace UserAccounts {

struct User {
    qint64 rowid = 0;
    QVariant UserName;
    QVariant UserID;
    QVariant UserRight;
    QVariant AdminRight;
    QVariant StockRight;
    QVariant Password; // enciphered; may be Null
};

// Every user name, ascending (the login's list).
QStringList namesByName();
// Every user name in table order (the change of password's list).
QStringList namesInTableOrder();

// The first row of that name (names compare without regard to case).
std::optional<User> findByName(const QString& name);

// The first row with this name and this enciphered password.
std::optional<User> findByNameAndCipher(const QString& name, const QString& cipher);

void setPassword(qint64 rowid, const QString& cipher);

enum class LoginResult {
    Accepted,
    WrongPassword,
    NoSuchUser,
};
// Checks a typed password against the stored one. A Null stored password
// is never accepted.
LoginResult checkLogin(const QString& name, const QString& typedPassword, User* user = nullptr);

// Whether an administrator other than the row rowid can log in. A login
// needs a name, a password that is not Null, and the first row of that
// name (the login takes the first). With rowDeleted the row is counted as
// gone, so that a later row of its name would be the first.
bool otherAdministratorCanLogIn(qint64 rowid, bool rowDeleted);

QString administratorRight(); // "ผู้ดูแลระบบ"
QString userRight();          // "ผู้ใช้"

} // namespace UserAccounts
