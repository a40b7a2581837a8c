#include "shell/CitizenIdEncryption.h"

#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QFileInfo>

namespace CitizenIdEncryption {
namespace {

int recipher(const QString& key, bool forward, const std::function<void(const QSqlDatabase&)>& more = {})
{
    const QSqlDatabase db = open();
    Db::Transaction tx(db);
    const auto ids = Db::rows(db, QStringLiteral("SELECT rowid, RulePID FROM EncryptData ORDER BY rowid"));
    for (const auto& row : ids) {
        const QVariant id = row.value(1);
        if (id.isNull())
            continue;
        const QString text = id.toString();
        Db::exec(db, QStringLiteral("UPDATE EncryptData SET RulePID = ? WHERE rowid = ?"),
                 {forward ? EncryptText(text, key) : DecryptText(text, key), row.value(0)});
    }
    if (more)
        more(db);
    tx.commit();
    return int(ids.size());
}

} // namespace

QString fileName()
{
    return QStringLiteral("EncryptData.mdb");
}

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
    return db;
}

int encrypt(const Run& run)
{
    return recipher(run.key, true, [&](const QSqlDatabase& db) {
        Db::exec(db,
                 QStringLiteral("INSERT INTO EncryptDetail (K_Decode, K_Station, K_BookNo, K_SendDate, K_EncryptDate, "
                                "K_Encrypter) VALUES (?, ?, ?, ?, ?, ?)"),
                 {EncryptText(run.key, fixedKey()), run.station, run.bookNo, ThaiDate::toStorage(run.sendDate),
                  ThaiDate::toStorage(run.encryptDate), run.encrypter});
    });
}

bool isLastKey(const QString& key)
{
    const QSqlDatabase db = open();
    const auto last = Db::scalar(db, QStringLiteral("SELECT K_Decode FROM EncryptDetail ORDER BY rowid DESC LIMIT 1"));
    if (!last || last->isNull())
        return true;
    // The cipher upper-cases its key, so keys that differ in case work alike.
    return DecryptText(last->toString(), fixedKey()).toUpper() == key.toUpper();
}

int decrypt(const QString& key)
{
    return recipher(key, false);
}

QStringList administrators(const QSqlDatabase& mainDb)
{
    QStringList names;
    for (const auto& row : Db::rows(mainDb, QStringLiteral("SELECT UserName FROM BasicData WHERE AdminRight <> 0 ORDER BY rowid")))
        names.append(row.value(0).toString());
    return names;
}

} // namespace CitizenIdEncryption
