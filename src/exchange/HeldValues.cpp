#include "exchange/HeldValues.h"

#include <QUtf8StringView>

#include <algorithm>
#include <cstring>

namespace exchange {

using Type = Db::NativeStatement::Type;

void HeldValues::clear()
{
    // The buffer is kept for the next row's texts.
    m_values.clear();
}

void HeldValues::read(const Db::NativeStatement& st, int first, int count)
{
    m_values.resize(size_t(count));
    qsizetype used = 0;
    for (int i = 0; i < count; ++i) {
        Value& v = m_values[size_t(i)];
        const Db::NativeStatement::Column c = st.column(first + i);
        v.type = c.type;
        switch (v.type) {
        case Type::Integer:
            v.number = c.number;
            break;
        case Type::Text:
            // Into the kept buffer, grown by half again when short.
            if (used + c.utf8.size() > m_bytes.size())
                m_bytes.resize(std::max(used + c.utf8.size(), m_bytes.size() * 3 / 2 + 64));
            if (!c.utf8.isEmpty())
                std::memcpy(m_bytes.data() + used, c.utf8.data(), size_t(c.utf8.size()));
            v.offset = used;
            v.size = c.utf8.size();
            used += c.utf8.size();
            break;
        case Type::Float:
        case Type::Blob:
            v.other = st.columnValue(first + i);
            break;
        case Type::Null:
            break;
        }
    }
}

QString HeldValues::text(int i) const
{
    const Value& v = m_values[size_t(i)];
    switch (v.type) {
    case Type::Null:
        return QString();
    case Type::Integer:
        return QString::number(v.number);
    case Type::Text:
        return QString::fromUtf8(utf8(v));
    case Type::Float:
    case Type::Blob:
        return v.other.toString();
    }
    return QString(); // not reached: every type returns above
}

namespace {

// A Null, a whole number or a text compared with a line's value.
bool sameValue(Type type, QByteArrayView utf8, qint64 number, const ImportValue& line)
{
    if (type == Type::Text && line.kind == ImportValue::Kind::Text)
        return QtPrivate::equalStrings(line.text, QUtf8StringView(utf8));
    if (type == Type::Integer && line.kind == ImportValue::Kind::Integer)
        return number == line.number;
    const QString held = type == Type::Null ? QString()
        : type == Type::Integer            ? QString::number(number)
                                           : QString::fromUtf8(utf8);
    return importValueText(line) == held;
}

} // namespace

bool HeldValues::sameAs(int i, const ImportValue& line) const
{
    const Value& v = m_values[size_t(i)];
    if (v.type == Type::Float || v.type == Type::Blob)
        return importValueText(line) == text(i);
    return sameValue(v.type, utf8(v), v.number, line);
}

std::optional<bool> HeldValues::sameAs(const Db::NativeStatement::Column& held, const ImportValue& line)
{
    if (held.type == Type::Float || held.type == Type::Blob)
        return std::nullopt;
    return sameValue(held.type, held.utf8, held.number, line);
}

void HeldValues::bind(Db::NativeStatement& st, int index, int i) const
{
    const Value& v = m_values[size_t(i)];
    switch (v.type) {
    case Type::Null:
        st.bindNull(index);
        break;
    case Type::Integer:
        st.bindInt(index, v.number);
        break;
    case Type::Text:
    case Type::Float:
    case Type::Blob:
        st.bindText(index, text(i));
        break;
    }
}

} // namespace exchange
