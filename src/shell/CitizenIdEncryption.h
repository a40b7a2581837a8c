#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The work of the encryption window on "EncryptData.mdb" in the program
// folder: the citizen IDs of EncryptData.RulePID enciphered in place with a
// key the administrator types, and one EncryptDetail row per run.
namespace CitizenIdEncryption {

QString fileName();
// Enciphers the typed key before it is stored with the run.
QString fixedKey();

// Opens the file and checks its tables; throws Db::Error with a Thai message
// naming what is missing.
QSqlDatabase open();

struct Run {
    QString key; // exactly as typed, blanks included
    QString station;
    QString bookNo;
    QDate sendDate;
    QDate encryptDate;
    QString encrypter;
};

// Enciphers every RulePID and records the run, all in one transaction.
// Returns the number of rows enciphered; throws Db::Error.
int encrypt(const Run& run);

// Whether a key is the one of the last recorded run (true when no run was
// recorded, so that older files can still be restored).
bool isLastKey(const QString& key);

// Restores every RulePID with the key, in one transaction. Returns the
// number of rows; throws Db::Error.
int decrypt(const QString& key);

// The administrators' names, in the order of the user table.
QStringList administrators(const QSqlDatabase& mainDb);

} // namespace CitizenIdEncryption
