#include "exchange/ImportLineReader.h"

#include "exchange/UnitFileImport.h"
#include "platform/Cp874.h"

#include <QIODevice>

#include <cstring>

namespace exchange {

namespace {
constexpr qint64 kChunk = 256 * 1024;

bool hasByte(const char* data, qsizetype size, char c)
{
    return size > 0 && std::memchr(data, c, size_t(size)) != nullptr;
}

// Where the first CR LF at or after from begins (-1: none). Each CR is
// found by memchr: a line's bytes are passed over many at a time.
qsizetype findCrLf(const QByteArray& buffer, qsizetype from)
{
    const char* data = buffer.constData();
    const qsizetype last = buffer.size() - 1; // a CR here has no LF after it
    while (from < last) {
        const void* cr = std::memchr(data + from, '\r', size_t(last - from));
        if (!cr)
            return -1;
        const qsizetype at = static_cast<const char*>(cr) - data;
        if (data[at + 1] == '\n')
            return at;
        from = at + 1;
    }
    return -1;
}
} // namespace

bool isValidUtf8(const char* data, qsizetype size, bool& multiByte)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF; // range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                lo = 0xA0; // no overlong form
            else if (c == 0xED)
                hi = 0x9F; // no surrogate
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (end - p <= more)
            return false;
        if (p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= more; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        multiByte = true;
        p += more + 1;
    }
    return true;
}

ImportLineReader::Coding codingOfStart(const char* data, qsizetype size)
{
    const QByteArrayView start(data, size);
    if (start.startsWith("\xEF\xBB\xBF"))
        return ImportLineReader::Coding::Utf8Bom;
    if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF"))
        return ImportLineReader::Coding::Utf16;
    // Without a mark: every Latin letter of the header and the codes
    // comes with a NUL byte.
    if (hasByte(data, qMin<qsizetype>(size, 4096), '\0'))
        return ImportLineReader::Coding::Utf16;
    return ImportLineReader::Coding::CodePage874;
}

ImportLineReader::ImportLineReader(QIODevice& device, qsizetype maxLineBytes)
    : m_device(device)
    , m_maxLineBytes(maxLineBytes)
{
}

bool ImportLineReader::fill()
{
    if (m_atEnd)
        return false;
    // Drop what was read already before the buffer grows.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_scanFrom -= m_pos;
        m_pos = 0;
    }
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + kChunk);
    const qint64 got = m_device.read(m_buffer.data() + old, kChunk);
    if (got < 0)
        throw ImportError(QStringLiteral("อ่านแฟ้มข้อมูลไม่ได้: %1").arg(m_device.errorString()));
    m_buffer.resize(old + got);
    if (got == 0)
        m_atEnd = true;
    return got > 0;
}

void ImportLineReader::lookAt(const char* data, qsizetype size)
{
    m_lineHasLoneBreak = hasByte(data, size, '\r') || hasByte(data, size, '\n');
    m_sawLoneBreak = m_sawLoneBreak || m_lineHasLoneBreak;
    if (m_coding == Coding::CodePage874 && hasByte(data, size, '\0'))
        m_coding = Coding::NulByte;
    // Once a byte is not UTF-8 the file is not, and the lines are spared.
    if (m_validUtf8)
        m_validUtf8 = isValidUtf8(data, size, m_sawMultiByte);
}

bool ImportLineReader::next(QString& line)
{
    if (m_tooLong)
        return false;
    if (!m_started) {
        m_started = true;
        fill();
        m_coding = codingOfStart(m_buffer.constData(), m_buffer.size());
    }
    for (;;) {
        const qsizetype end = findCrLf(m_buffer, qMax(m_pos, m_scanFrom));
        if (end >= 0 && end - m_pos <= m_maxLineBytes) {
            lookAt(m_buffer.constData() + m_pos, end - m_pos);
            cp874::decodeInto(m_buffer.constData() + m_pos, end - m_pos, line);
            m_pos = end + 2;
            m_scanFrom = m_pos;
            ++m_lineNumber;
            m_lineEnded = true;
            return true;
        }
        if (end >= 0 || m_buffer.size() - m_pos > m_maxLineBytes) {
            // No record is that long: the file's lines end otherwise, or it
            // is no unit file. Nothing more of it is read.
            lookAt(m_buffer.constData() + m_pos, qMin(m_buffer.size() - m_pos, m_maxLineBytes + 1));
            m_tooLong = true;
            ++m_lineNumber;
            return false;
        }
        // A CR at the very end may begin the CR LF of the next chunk.
        m_scanFrom = qMax(m_pos, m_buffer.size() - 1);
        if (!fill()) {
            if (m_pos >= m_buffer.size())
                return false;
            lookAt(m_buffer.constData() + m_pos, m_buffer.size() - m_pos);
            cp874::decodeInto(m_buffer.constData() + m_pos, m_buffer.size() - m_pos, line);
            m_pos = m_buffer.size();
            ++m_lineNumber;
            m_lineEnded = false;
            return true;
        }
    }
}

bool isBlankLine(QStringView line)
{
    for (QChar c : line)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace exchange
