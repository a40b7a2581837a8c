/*
 * Enciphers the IDs in RulePID with a typed key, deciphers them again, and keeps a row in
 * EncryptDetail for each run so that a decrypt can be matched to it. encrypt and decrypt follow
 * the same path: open checks the file, a transaction starts, recipher rewrites the IDs,
 * EncryptDetail is written, and the commit comes last. Runs can lie on top of each other, because
 * encrypt works on whatever RulePID holds at the time; decrypt therefore takes back the latest
 * open run first.
 */
#include "shell/CitizenIdEncryption.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QFileInfo>

namespace CitizenIdEncryption {
namespace {

// Every RulePID enciphered or deciphered in place; the caller holds the
// transaction.
int recipher(const QSqlDatabase& db, const QString& key, bool forward)
{
    const auto ids = Db::rows(db, QStringLiteral("SELECT rowid, RulePID FROM EncryptData ORDER BY rowid"));
    for (const auto& row : ids) {
        const QVariant id = row.value(1);
        if (id.isNull())
            continue;
        const QString text = id.toString();
        Db::exec(db, QStringLiteral("UPDATE EncryptData SET RulePID = ? WHERE rowid = ?"),
                 {forward ? EncryptText(text, key) : DecryptText(text, key), row.value(0)});
    }
    return int(ids.size());
}

struct Undo {
    // This default is what check returns when no open run is found, so decrypt never reads run in
    // that case.
    DecryptCheck result = DecryptCheck::NotEnciphered;
    qint64 run = 0; // the run a decrypt undoes
};

Undo check(const QSqlDatabase& db, const QString& key)
{
    // A null K_DecryptDate marks a run as open. With runs 1, 2 and 3, of which 3 has a date, run 2
    // is picked.
    const auto rows = Db::rows(db, QStringLiteral("SELECT rowid, K_Decode FROM EncryptDetail "
                                                  "WHERE K_DecryptDate IS NULL ORDER BY rowid DESC LIMIT 1"));
    if (rows.isEmpty())
        return {};
    const QSqlRecord& last = rows.first();
    // The cipher upper-cases its key, so keys that differ in case work alike.
    const bool same = DecryptText(last.value(1).toString(), fixedKey()).toUpper() == key.toUpper();
    return {same ? DecryptCheck::Allowed : DecryptCheck::WrongKey, last.value(0).toLongLong()};
}

} // namespace

QString fileName()
{
    return QStringLiteral("EncryptData.mdb");
}

// encrypt enciphers the run's key with this text and check deciphers K_Decode with it, so both
// must use the same one.
QString fixedKey()
{
    return QStringLiteral("ฟันดีมีสุข");
}

QSqlDatabase open()
{
    const QString path = ProgramState::path(fileName());
    if (!QFileInfo(path).isFile())
        throw Db::Error(QStringLiteral("ไม่พบไฟล์ %1 ใน Folder ของโปรแกรม").arg(fileName()));
    const QSqlDatabase db = Db::connection(path);
    for (const char* table : {"EncryptData", "EncryptDetail"})
        if (!Db::tableExists(db, QLatin1String(table)))
            throw Db::Error(QStringLiteral("ไม่พบตาราง %1 ในไฟล์ %2").arg(QLatin1String(table), fileName()));
    if (!Db::columnExists(db, QStringLiteral("EncryptData"), QStringLiteral("RulePID")))
        throw Db::Error(QStringLiteral("ตาราง EncryptData ในไฟล์ %1 ไม่มี Field RulePID").arg(fileName()));
    // The added column is null in existing rows, which is the condition check searches for.
    if (!Db::columnExists(db, QStringLiteral("EncryptDetail"), QStringLiteral("K_DecryptDate")))
        Db::exec(db, QStringLiteral("ALTER TABLE EncryptDetail ADD COLUMN K_DecryptDate TEXT"));
    return db;
}

int encrypt(const Run& run)
{
    const QSqlDatabase db = open();
    Db::Transaction tx(db);
    const int rows = recipher(db, run.key, true);
    // K_DecryptDate is left out of the column list and so stays null, which makes this the run the
    // next decrypt undoes.
    Db::exec(db,
             QStringLiteral("INSERT INTO EncryptDetail (K_Decode, K_Station, K_BookNo, K_SendDate, K_EncryptDate, "
                            "K_Encrypter) VALUES (?, ?, ?, ?, ?, ?)"),
             {EncryptText(run.key, fixedKey()), run.station, run.bookNo, ThaiDate::toStorage(run.sendDate),
              ThaiDate::toStorage(run.encryptDate), run.encrypter});
    tx.commit();
    return rows;
}

DecryptCheck checkDecrypt(const QString& key)
{
    return check(open(), key).result;
}

int decrypt(const QString& key, const QDate& date)
{
    const QSqlDatabase db = open();
    Db::Transaction tx(db);
    // Checked again inside the transaction, so that the key is compared with the run that is
    // marked below.
    const Undo undo = check(db, key);
    if (undo.result == DecryptCheck::NotEnciphered)
        throw Db::Error(QStringLiteral("ข้อมูลยังไม่ได้เข้ารหัส"));
    if (undo.result == DecryptCheck::WrongKey)
        throw Db::Error(QStringLiteral("รหัสไม่ตรงกับรหัสที่ใช้ในการเข้ารหัสครั้งล่าสุด"));
    const int rows = recipher(db, key, false);
    Db::exec(db, QStringLiteral("UPDATE EncryptDetail SET K_DecryptDate = ? WHERE rowid = ?"),
             {ThaiDate::toStorage(date), undo.run});
    tx.commit();
    return rows;
}

QStringList administrators(const QSqlDatabase& mainDb)
{
    // The condition leaves out users whose AdminRight is null as well as those with zero.
    QStringList names;
    for (const auto& row : Db::rows(mainDb, QStringLiteral("SELECT UserName FROM BasicData WHERE AdminRight <> 0 ORDER BY rowid")))
        names.append(row.value(0).toString());
    return names;
}

} // namespace CitizenIdEncryption
