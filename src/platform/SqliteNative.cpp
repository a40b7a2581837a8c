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

} // namespace Db

namespace Db {

NativeStatement::NativeStatement(const QSqlDatabase& db, const QString& sql)
    : m_db(nativeHandle(db))
    , m_sql(sql)
{
    if (!m_db)
        throw Error(QStringLiteral("ฐานข้อมูลยังไม่ได้เปิด"));
    const QByteArray text = sql.toUtf8();
    check(sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr), "prepare");
}

NativeStatement::~NativeStatement()
{
    sqlite3_finalize(m_stmt);
}

int NativeStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

void NativeStatement::check(int rc, const char* what) const
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return;
    throw Error(QStringLiteral("คำสั่งฐานข้อมูลผิดพลาด (%1): %2\r\n%3")
                    .arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(m_db)), m_sql));
}

void NativeStatement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index), "bind");
}

void NativeStatement::bindText(int index, QStringView text)
{
    if (index < 1 || index > parameterCount()) {
        check(SQLITE_RANGE, "bind");
        return;
    }
    if (m_text.size() < size_t(index))
        m_text.resize(size_t(parameterCount()));
    QByteArray& buffer = m_text[size_t(index - 1)];
    // UTF-8 by hand into the kept buffer (toUtf8() would allocate anew).
    buffer.resize(text.size() * 3);
    char* out = buffer.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1].unicode() >= 0xDC00
            && text[i + 1].unicode() <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1].unicode() - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone half of a pair
        }
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    const int bytes = int(out - buffer.constData());
    // An empty text still binds '' (never Null): the pointer is never null.
    check(sqlite3_bind_text(m_stmt, index, buffer.constData() ? buffer.constData() : "", bytes, SQLITE_STATIC),
          "bind");
}

void NativeStatement::bindInt(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value), "bind");
}

bool NativeStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    check(rc, "step");
    return rc == SQLITE_ROW;
}

void NativeStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

qint64 NativeStatement::columnInt(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

bool NativeStatement::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

} // namespace Db
