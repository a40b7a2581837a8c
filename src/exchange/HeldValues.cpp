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

// Whether a held text in UTF-8 reads as the line's text. Every held value
// of a line's row is compared so: the characters of one, two or three
// bytes (ASCII, Thai) are decoded here in one pass, and whatever else
// (four bytes, a sequence that is not UTF-8) is left to Qt from that
// character on: the two agree up to it.
bool sameText(QStringView line, QByteArrayView utf8)
{
    const char16_t* u = line.utf16();
    const char16_t* const uEnd = u + line.size();
    const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const bEnd = b + utf8.size();
    while (b != bEnd && u != uEnd) {
        const unsigned char lead = *b;
        if (lead < 0x80) {
            if (*u != lead)
                return false;
            ++b;
            ++u;
            continue;
        }
        // Thai (E0 B8 80 to E0 B9 BF: U+0E00-U+0E7F), most letters of a
        // name or an address, read straight.
        if (lead == 0xE0 && bEnd - b >= 3 && (b[1] & 0xFE) == 0xB8 && (b[2] & 0xC0) == 0x80) {
            if (*u != (0x0E00 | (b[1] & 1) << 6 | (b[2] & 0x3F)))
                return false;
            b += 3;
            ++u;
            continue;
        }
        char32_t c = 0;
        int length = 0;
        if (lead >= 0xC2 && lead <= 0xDF && bEnd - b >= 2 && (b[1] & 0xC0) == 0x80) {
            c = char32_t(lead & 0x1F) << 6 | (b[1] & 0x3F);
            length = 2;
        } else if ((lead & 0xF0) == 0xE0 && bEnd - b >= 3 && (b[1] & 0xC0) == 0x80 && (b[2] & 0xC0) == 0x80) {
            c = char32_t(lead & 0x0F) << 12 | char32_t(b[1] & 0x3F) << 6 | (b[2] & 0x3F);
            // Not too long a form, nor half of a pair.
            if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF))
                length = 3;
        }
        if (length == 0)
            break;
        if (*u != c)
            return false;
        b += length;
        ++u;
    }
    if (b == bEnd || u == uEnd)
        return b == bEnd && u == uEnd;
    return QtPrivate::equalStrings(QStringView(u, uEnd), QUtf8StringView(reinterpret_cast<const char*>(b),
                                                                         bEnd - b));
}

// A Null, a whole number or a text compared with a line's value.
bool sameValue(Type type, QByteArrayView utf8, qint64 number, const ImportValue& line)
{
    if (type == Type::Text && line.kind == ImportValue::Kind::Text)
        return sameText(line.text, utf8);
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
