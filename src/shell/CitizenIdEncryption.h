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
// naming what is missing. A file made without EncryptDetail.K_DecryptDate
// gets the column (its runs count as not undone).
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

enum class DecryptCheck {
    Allowed,
    NotEnciphered, // no recorded run is left to undo: the IDs are plain
    WrongKey,      // not the key of the latest run not yet undone
};
// Whether the IDs may be restored with this key. Deciphering plain IDs, or
// with another key, would scramble them.
DecryptCheck checkDecrypt(const QString& key);

// Restores every RulePID with the key and marks the run undone on the given
// date, in one transaction, after checking again. Returns the number of
// rows; throws Db::Error (also when the check refuses).
int decrypt(const QString& key, const QDate& date);

// The administrators' names, in the order of the user table.
QStringList administrators(const QSqlDatabase& mainDb);

} // namespace CitizenIdEncryption
