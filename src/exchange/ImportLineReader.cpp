#include "exchange/ImportLineReader.h"

#include "exchange/UnitFileImport.h"
#include "platform/Cp874.h"

#include <QIODevice>

namespace exchange {

namespace {
constexpr qint64 kChunk = 256 * 1024;
}

ImportLineReader::ImportLineReader(QIODevice& device)
    : m_device(device)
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

bool ImportLineReader::next(QString& line)
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf("\r\n", qMax(m_pos, m_scanFrom));
        if (end >= 0) {
            cp874::decodeInto(m_buffer.constData() + m_pos, end - m_pos, line);
            m_pos = end + 2;
            m_scanFrom = m_pos;
            ++m_lineNumber;
            return true;
        }
        // A CR at the very end may begin the CR LF of the next chunk.
        m_scanFrom = qMax(m_pos, m_buffer.size() - 1);
        if (!fill()) {
            if (m_pos >= m_buffer.size())
                return false;
            cp874::decodeInto(m_buffer.constData() + m_pos, m_buffer.size() - m_pos, line);
            m_pos = m_buffer.size();
            ++m_lineNumber;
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
