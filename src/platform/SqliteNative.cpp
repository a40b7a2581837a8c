#include "platform/SqliteNative.h"

#include "platform/Database.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>
#include <memory>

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
    // A sort by unit or school meets the same name again and again: equal
    // bytes are equal names, without decoding or collating them.
    if (lengthA == lengthB && std::memcmp(a, b, size_t(lengthA)) == 0)
        return 0;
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

int lastResultCode(const QSqlDatabase& db)
{
    sqlite3* handle = nativeHandle(db);
    return handle ? sqlite3_errcode(handle) : 0;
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

bool setUpSqliteLibrary()
{
    static const bool setUp = sqlite3_config(SQLITE_CONFIG_MULTITHREAD) == SQLITE_OK
        && sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    return setUp;
}

bool registerThaiCollation(const QSqlDatabase& db)
{
    sqlite3* handle = nativeHandle(db);
    if (!handle)
        return false;
    return sqlite3_create_collation_v2(handle, "THAI", SQLITE_UTF8, nullptr, thaiCompareCallback, nullptr)
           == SQLITE_OK;
}

bool NativeRow::isNull(int column) const
{
    return sqlite3_column_type(static_cast<sqlite3_stmt*>(m_statement), column) == SQLITE_NULL;
}

qint64 NativeRow::integer(int column) const
{
    return sqlite3_column_int64(static_cast<sqlite3_stmt*>(m_statement), column);
}

QByteArrayView NativeRow::utf8(int column) const
{
    auto* statement = static_cast<sqlite3_stmt*>(m_statement);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QByteArrayView(text, text ? sqlite3_column_bytes(statement, column) : 0);
}

void eachRow(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
             const std::function<void(const NativeRow&)>& row)
{
    sqlite3* handle = nativeHandle(db);
    if (!handle)
        throw Error(QStringLiteral("ไม่ได้เปิดฐานข้อมูล"));
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        throw Error(message);
    }
    // Finalized on every way out, the error path included.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(statement, sqlite3_finalize);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params.at(i);
        int rc = SQLITE_OK;
        if (value.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                   || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Bool) {
            rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        } else if (value.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
        } else {
            const QByteArray bound = value.toString().toUtf8();
            rc = sqlite3_bind_text(statement, i + 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw Error(QString::fromUtf8(sqlite3_errmsg(handle)));
    }
    const NativeRow current(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        row(current);
    if (rc != SQLITE_DONE)
        throw Error(QString::fromUtf8(sqlite3_errmsg(handle)), rc);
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

static_assert(SQLITE_OK == 0 && SQLITE_ROW == 100 && SQLITE_DONE == 101, "the codes the inline check lets pass");

void NativeStatement::fail(int rc, const char* what) const
{
    throw Error(QStringLiteral("คำสั่งฐานข้อมูลผิดพลาด (%1): %2\r\n%3")
                    .arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(m_db)), m_sql),
                rc);
}

NativeStatement::Bound* NativeStatement::boundFirst(int index)
{
    // The records stand one per parameter once the first value is bound.
    const int count = parameterCount();
    if (index < 1 || index > count)
        return nullptr;
    m_bound.resize(size_t(count));
    m_text.resize(size_t(count));
    return &m_bound[size_t(index - 1)];
}

namespace {

// Most values are a few characters: compared here, without a call.
bool sameUnits(const char16_t* a, const char16_t* b, size_t n)
{
    if (n > 16)
        return std::memcmp(a, b, n * sizeof(char16_t)) == 0;
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

void NativeStatement::bindNull(int index)
{
    Bound* b = bound(index);
    if (b && b->kind == Bound::Kind::Null)
        return;
    if (b)
        b->kind = Bound::Kind::Unknown;
    check(sqlite3_bind_null(m_stmt, index), "bind");
    if (b)
        b->kind = Bound::Kind::Null;
}

void NativeStatement::bindText(int index, QStringView text)
{
    Bound* b = bound(index);
    if (!b) {
        check(SQLITE_RANGE, "bind");
        return;
    }
    // The same text again: SQLite still reads it from the buffer, which
    // holds it unchanged.
    if (b->kind == Bound::Kind::Text && b->text.size() == size_t(text.size())
        && sameUnits(b->text.data(), text.utf16(), size_t(text.size())))
        return;
    b->kind = Bound::Kind::Unknown;
    QByteArray& buffer = m_text[size_t(index - 1)];
    // UTF-8 by hand into the kept buffer (toUtf8() would allocate anew).
    // Every value of every imported line passes here: runs of plain ASCII
    // (digits, days, codes) go four units at a time.
    // The buffer only grows: the length bound is the text's own.
    if (buffer.size() < text.size() * 3)
        buffer.resize(text.size() * 3);
    char* out = buffer.data();
    const char16_t* in = text.utf16();
    const char16_t* const end = in + text.size();
    while (in != end) {
        char32_t c = *in;
        if (c < 0x80) {
            // A run of plain ASCII: four units at a time while they last.
            *out++ = char(c);
            ++in;
            while (end - in >= 4) {
                quint64 four;
                std::memcpy(&four, in, sizeof four);
                if (four & 0xFF80FF80FF80FF80ULL)
                    break;
                out[0] = char(in[0]);
                out[1] = char(in[1]);
                out[2] = char(in[2]);
                out[3] = char(in[3]);
                out += 4;
                in += 4;
            }
            while (in != end && *in < 0x80)
                *out++ = char(*in++);
            continue;
        }
        ++in;
        // A run of Thai (U+0E00-U+0E7F), most letters of a name or an
        // address: three bytes each, E0 B8 or E0 B9 and the low six bits,
        // in a loop of its own.
        if (c - 0x0E00 < 0x80) {
            for (;;) {
                out[0] = char(0xE0);
                out[1] = char(0xB8 | ((c >> 6) & 1));
                out[2] = char(0x80 | (c & 0x3F));
                out += 3;
                if (in == end || char32_t(*in) - 0x0E00 >= 0x80)
                    break;
                c = *in++;
            }
            continue;
        }
        // The rest of the first plane but the halves of pairs.
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
            continue;
        }
        if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
            continue;
        }
        if (c <= 0xDBFF && in != end && *in >= 0xDC00 && *in <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (*in++ - 0xDC00);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
            continue;
        }
        // A lone half of a pair: the replacement character U+FFFD.
        *out++ = char(0xEF);
        *out++ = char(0xBF);
        *out++ = char(0xBD);
    }
    const int bytes = int(out - buffer.constData());
    // An empty text still binds '' (never Null): the pointer is never null.
    check(sqlite3_bind_text(m_stmt, index, buffer.constData() ? buffer.constData() : "", bytes, SQLITE_STATIC),
          "bind");
    b->text.assign(text.utf16(), size_t(text.size()));
    b->kind = Bound::Kind::Text;
}

void NativeStatement::bindInt(int index, qint64 value)
{
    Bound* b = bound(index);
    if (b && b->kind == Bound::Kind::Integer && b->number == value)
        return;
    if (b)
        b->kind = Bound::Kind::Unknown;
    check(sqlite3_bind_int64(m_stmt, index, value), "bind");
    if (b) {
        b->number = value;
        b->kind = Bound::Kind::Integer;
    }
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
    // Every parameter is Null now.
    for (Bound& b : m_bound)
        b.kind = Bound::Kind::Null;
}

void NativeStatement::resetKeepingBindings()
{
    sqlite3_reset(m_stmt);
}

qint64 NativeStatement::columnInt(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

bool NativeStatement::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

qint64 NativeStatement::lastInsertRowid() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int NativeStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString NativeStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

NativeStatement::Type NativeStatement::columnType(int column) const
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

QByteArrayView NativeStatement::columnUtf8(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

NativeStatement::Column NativeStatement::column(int column) const
{
    // One look-up of the column's value instead of one per call.
    sqlite3_value* value = sqlite3_column_value(m_stmt, column);
    Column c;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        c.type = Type::Integer;
        c.number = sqlite3_value_int64(value);
        break;
    case SQLITE_TEXT:
        c.type = Type::Text;
        c.utf8 = QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
        break;
    case SQLITE_FLOAT:
        c.type = Type::Float;
        break;
    case SQLITE_BLOB:
        c.type = Type::Blob;
        break;
    default:
        break;
    }
    return c;
}

QVariant NativeStatement::columnValue(int column) const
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
