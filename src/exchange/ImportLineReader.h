#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;

// Reads a unit file line by line without holding it whole: code page 874,
// each line ended by CR LF. A lone CR or LF is part of the line, as the
// writers leave one inside a value; a last line without CR LF still counts.
namespace exchange {

class ImportLineReader {
public:
    explicit ImportLineReader(QIODevice& device);

    // The next line and its number (from 1); false at the end of the file.
    // Throws ImportError when the device fails while reading.
    bool next(QString& line);
    qint64 lineNumber() const { return m_lineNumber; }

private:
    bool fill();

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_scanFrom = 0;
    bool m_atEnd = false;
    qint64 m_lineNumber = 0;
};

// Empty or made of blanks only.
bool isBlankLine(QStringView line);

} // namespace exchange
