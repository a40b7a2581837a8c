#include "exchange/HeldValues.h"

#include <QUtf8StringView>

#include <algorithm>
#include <cstring>

namespace exchange {

using Type = Db::NativeStatement::Type;

void HeldValues::clear()
{
    m_values.clear();
    m_bytes.clear();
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
    default:
        return v.other.toString();
    }
}

bool HeldValues::sameAs(int i, const ImportValue& line) const
{
    const Value& v = m_values[size_t(i)];
    if (v.type == Type::Text && line.kind == ImportValue::Kind::Text)
        return QtPrivate::equalStrings(line.text, QUtf8StringView(utf8(v)));
    if (v.type == Type::Integer && line.kind == ImportValue::Kind::Integer)
        return v.number == line.number;
    return importValueText(line) == text(i);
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
    default:
        st.bindText(index, text(i));
        break;
    }
}

} // namespace exchange
