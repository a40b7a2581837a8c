#include "platform/Database.h"
#include "platform/SqliteNative.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QUrl>

namespace Db {
namespace {

QString canonicalKey(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

QHash<QString, QString>& openConnections() // file -> connection name
{
    static QHash<QString, QString> m;
    return m;
}

// SQLite's result code behind a Qt error (0 when there is none).
int codeOf(const QSqlError& e)
{
    return e.nativeErrorCode().toInt();
}

// The same for the driver's own BEGIN and COMMIT, whose errors carry
// SQLite's text but not its code: the connection's handle still holds it
// (a full disk at the commit is SQLITE_FULL there). Read before anything
// else runs on the connection.
int codeOf(const QSqlDatabase& db, const QSqlError& e)
{
    if (const int code = codeOf(e))
        return code;
    return lastResultCode(db);
}

QString describe(const QSqlError& e)
{
    QString s = e.databaseText();
    if (s.isEmpty())
        s = e.text();
    return s;
}

// Page cache and file mapping of each connection.
constexpr qint64 kCacheKb = 64 * 1024;
constexpr qint64 kMappedBytes = qint64(1) << 30;
// SQLite's own default: enough for a pass that reads each page once.
constexpr qint64 kLeanCacheKb = 2000;

QString resolve(const QString& connectionStringOrPath)
{
    if (connectionStringOrPath.contains(QLatin1Char('=')))
        return dataSource(connectionStringOrPath);
    return connectionStringOrPath;
}

// The settings every connection opens with.
void useWindowsSettings(const QSqlDatabase& db)
{
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA cache_size=-%1").arg(kCacheKb));
    pragma.exec(QStringLiteral("PRAGMA mmap_size=%1").arg(kMappedBytes));
}

} // namespace

Error::Error(const QString& message, int code)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_code(code & 0xFF)
{
}

Fault faultOf(const Error& e)
{
    return e.diskFull() ? Fault::DiskFull : e.readOnly() ? Fault::ReadOnly : e.busy() ? Fault::Busy : Fault::Other;
}

QString faultInUserWords(Fault fault, const QString& stopped, const QString& nothingDone, const QString& again)
{
    QString why;
    QString toDo;
    switch (fault) {
    case Fault::DiskFull:
        why = QStringLiteral("พื้นที่ว่างบนดิสก์ไม่พอ (ดิสก์เต็ม)");
        toDo = QStringLiteral("กรุณาลบหรือย้ายแฟ้มที่ไม่ใช้แล้วออกจากดิสก์ที่เก็บโปรแกรมให้มีที่ว่างเพียงพอ");
        break;
    case Fault::ReadOnly:
        why = QStringLiteral("ฐานข้อมูลของโปรแกรมหรือโฟลเดอร์ที่เก็บฐานข้อมูลถูกตั้งให้อ่านได้อย่างเดียว");
        toDo = QStringLiteral("กรุณาให้ผู้ดูแลเครื่องยกเลิกการตั้งค่าอ่านอย่างเดียว");
        break;
    case Fault::FolderReadOnly:
        why = QStringLiteral("โฟลเดอร์นี้ถูกตั้งให้อ่านได้อย่างเดียว หรือดิสก์หรือแฟลชไดรฟ์ที่เก็บโฟลเดอร์ถูกป้องกันการเขียน");
        toDo = QStringLiteral("กรุณายกเลิกการตั้งค่าอ่านอย่างเดียวของโฟลเดอร์นี้ (หรือให้ผู้ดูแลเครื่องยกเลิกให้) "
                              "หรือปลดการป้องกันการเขียนของดิสก์หรือแฟลชไดรฟ์");
        break;
    case Fault::Busy:
        why = QStringLiteral("โปรแกรมอื่นกำลังใช้ฐานข้อมูลของโปรแกรมนี้อยู่ ระบบรอแล้ว %1 วินาที ฐานข้อมูลก็ยังไม่ว่าง")
                  .arg(kBusyTimeoutMs / 1000);
        toDo = QStringLiteral("กรุณาปิดโปรแกรมอื่นที่เปิดฐานข้อมูลนี้อยู่ (เช่น โปรแกรมเปิดดูหรือแก้ไขฐานข้อมูล "
                              "หรือโปรแกรมสำรองแฟ้ม) รอสักครู่");
        break;
    case Fault::Other:
        return {};
    }
    const QString crLf = QStringLiteral("\r\n");
    return stopped + QStringLiteral(" เนื่องจาก") + why + crLf + nothingDone + crLf + toDo + QStringLiteral(" แล้วจึง")
        + again;
}

QString faultInUserWords(const Error& e, const QString& stopped, const QString& nothingDone, const QString& again)
{
    return faultInUserWords(faultOf(e), stopped, nothingDone, again);
}

QString dataSource(const QString& connectionString)
{
    const auto parts = connectionString.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return {};
}

QSqlDatabase connection(const QString& connectionStringOrPath)
{
    const QString path = resolve(connectionStringOrPath);
    if (path.isEmpty())
        throw Error(QStringLiteral("ไม่ได้ระบุแฟ้มฐานข้อมูล"));
    const QString key = canonicalKey(path);
    auto& open = openConnections();
    if (auto it = open.find(key); it != open.end()) {
        QSqlDatabase db = QSqlDatabase::database(it.value(), false);
        if (db.isOpen())
            return db;
    }
    if (!QFileInfo(key).isFile())
        throw Error(QStringLiteral("ไม่พบแฟ้มฐานข้อมูล %1").arg(QDir::toNativeSeparators(key)));

    const QString name = QStringLiteral("db:") + key;
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // mode=rw: a missing file is an error, never a new empty database.
    QUrl url = QUrl::fromLocalFile(key);
    url.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    setUpSqliteLibrary();
    if (!db.open())
        throw Error(QStringLiteral("ไม่สามารถเปิดฐานข้อมูล %1 ได้: %2")
                        .arg(QDir::toNativeSeparators(key), describe(db.lastError())));
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // A province's year outgrows SQLite's own 2 MB page cache many times:
    // the review windows' queries then read the same index pages from the
    // file again and again, and grow far faster than their rows. Pages are
    // read where the file is mapped, without a copy, and up to 64 MB of
    // them (and of a print's sort) are kept per file; the cache takes
    // memory only as it fills. The mapping needs no care on compaction:
    // the connection is closed before a file is replaced, and a file
    // renamed over a mapped one leaves the mapping on the old file.
    useWindowsSettings(db);
    // A file that is not a database opens without error; the first read fails.
    if (!pragma.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString why = describe(pragma.lastError());
        pragma = QSqlQuery();
        db.close();
        throw Error(QStringLiteral("ไม่สามารถเปิดฐานข้อมูล %1 ได้: %2").arg(QDir::toNativeSeparators(key), why));
    }
    if (!registerThaiCollation(db)) {
        pragma = QSqlQuery();
        db.close();
        throw Error(QStringLiteral("ไม่สามารถเปิดฐานข้อมูล %1 ได้: ตั้งลำดับอักษรไทยไม่ได้").arg(QDir::toNativeSeparators(key)));
    }
    open.insert(key, name);
    return db;
}

void readWholeFileLean(const QSqlDatabase& db)
{
    // A mapping made before is given up at once; the cache keeps only what
    // it holds within the new size.
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA mmap_size=0"));
    pragma.exec(QStringLiteral("PRAGMA cache_size=-%1").arg(kLeanCacheKb));
}

LeanWhileAlive::LeanWhileAlive(const QSqlDatabase& db)
    : m_db(db)
{
    readWholeFileLean(m_db);
}

LeanWhileAlive::~LeanWhileAlive()
{
    if (m_db.isOpen())
        useWindowsSettings(m_db);
}

void close(const QString& connectionStringOrPath)
{
    const QString key = canonicalKey(resolve(connectionStringOrPath));
    auto& open = openConnections();
    auto it = open.find(key);
    if (it == open.end())
        return;
    const QString name = it.value();
    open.erase(it);
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void closeAll()
{
    const auto keys = openConnections().keys();
    for (const QString& key : keys)
        close(key);
}

QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Error(QStringLiteral("คำสั่งฐานข้อมูลผิดพลาด: %1").arg(describe(q.lastError())), codeOf(q.lastError()));
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec())
        throw Error(QStringLiteral("คำสั่งฐานข้อมูลผิดพลาด: %1").arg(describe(q.lastError())), codeOf(q.lastError()));
    return q;
}

bool tryExec(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    try {
        exec(db, sql, params);
        return true;
    } catch (const Error&) {
        return false;
    }
}

std::optional<QVariant> scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = exec(db, sql, params);
    if (!q.next())
        return std::nullopt;
    return q.value(0);
}

QList<QSqlRecord> rows(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = exec(db, sql, params);
    QList<QSqlRecord> out;
    while (q.next())
        out.append(q.record());
    return out;
}

bool exists(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = exec(db, sql, params);
    return q.next();
}

bool tableExists(const QSqlDatabase& db, const QString& table)
{
    return exists(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"),
                  {table});
}

QString bracketed(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

bool columnExists(const QSqlDatabase& db, const QString& table, const QString& column)
{
    return exists(db, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                  {table, column});
}

Transaction::Transaction(const QSqlDatabase& db, Begin begin)
    : m_db(db)
{
    if (begin == Begin::Deferred) {
        if (!m_db.transaction())
            throw Error(QStringLiteral("ไม่สามารถเริ่มรายการบันทึกได้: %1").arg(describe(m_db.lastError())),
                        codeOf(m_db, m_db.lastError()));
        return;
    }
    // The driver's commit and rollback end it as they end their own.
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw Error(QStringLiteral("ไม่สามารถเริ่มรายการบันทึกได้: %1").arg(describe(q.lastError())),
                    codeOf(q.lastError()));
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit()) {
        const QString why = describe(m_db.lastError());
        const int code = codeOf(m_db, m_db.lastError());
        m_db.rollback();
        m_done = true;
        throw Error(QStringLiteral("ไม่สามารถบันทึกข้อมูลได้: %1").arg(why), code);
    }
    m_done = true;
}

} // namespace Db
