#include "platform/SqliteNative.h"

#include "platform/Database.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace Db {
namespace {

const QCollator& thaiCollator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Thai, QLocale::Thailand));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

bool startsWithThai(const QString& s)
{
    return !s.isEmpty() && s.at(0).unicode() >= 0x0E00 && s.at(0).unicode() <= 0x0E7F;
}

int thaiCompareCallback(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const QString left = QString::fromUtf8(static_cast<const char*>(a), lengthA);
    const QString right = QString::fromUtf8(static_cast<const char*>(b), lengthB);
    return compareThai(left, right);
}

} // namespace

sqlite3* nativeHandle(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

int compareThai(const QString& a, const QString& b)
{
    // Digits and Latin names come before Thai ones, as on a Thai desktop.
    const bool thaiA = startsWithThai(a);
    if (thaiA != startsWithThai(b))
        return thaiA ? 1 : -1;
    const int byCollator = thaiCollator().compare(a, b);
    if (byCollator != 0)
        return byCollator < 0 ? -1 : 1;
    // Names the collator holds equal (case, ignorable marks) still need one
    // fixed order, or a list would come out differently from run to run.
    const int byCase = a.compare(b, Qt::CaseInsensitive);
    if (byCase != 0)
        return byCase < 0 ? -1 : 1;
    const int exact = a.compare(b);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

bool registerThaiCollation(const QSqlDatabase& db)
{
    sqlite3* handle = nativeHandle(db);
    if (!handle)
        return false;
    return sqlite3_create_collation_v2(handle, "THAI", SQLITE_UTF8, nullptr, thaiCompareCallback, nullptr)
           == SQLITE_OK;
}

NativeQuery::NativeQuery(const QSqlDatabase& db, const QString& sql)
    : m_db(nativeHandle(db))
{
    if (!m_db)
        throw Error(QStringLiteral("ฐานข้อมูลยังไม่ได้เปิด"));
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail("prepare");
}

NativeQuery::~NativeQuery()
{
    sqlite3_finalize(m_stmt);
}

void NativeQuery::fail(const char* what) const
{
    throw Error(QStringLiteral("คำสั่งฐานข้อมูลผิดพลาด (%1): %2")
                    .arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(m_db))));
}

void NativeQuery::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

void NativeQuery::bind(int position, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt, position, value) != SQLITE_OK)
        fail("bind");
}

void NativeQuery::bind(int position, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail("bind");
}

bool NativeQuery::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail("step");
}

void NativeQuery::run()
{
    int rc;
    do {
        rc = sqlite3_step(m_stmt);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE)
        fail("step");
    sqlite3_reset(m_stmt);
}

int NativeQuery::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

NativeQuery::Type NativeQuery::type(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return Type::Integer;
    case SQLITE_FLOAT:
        return Type::Float;
    case SQLITE_TEXT:
        return Type::Text;
    case SQLITE_BLOB:
        return Type::Blob;
    default:
        return Type::Null;
    }
}

qint64 NativeQuery::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QByteArrayView NativeQuery::utf8(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

QVariant NativeQuery::value(int column) const
{
    // The same conversions as Qt's SQLite driver, so that a value reads
    // alike either way.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(m_stmt, column)),
                       sqlite3_column_bytes16(m_stmt, column) / int(sizeof(QChar)));
    }
}

} // namespace Db
