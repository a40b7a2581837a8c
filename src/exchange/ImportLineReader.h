#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;

// Reads a unit file line by line without holding it whole: code page 874,
// each line ended by CR LF. A lone CR or LF is part of the line, as the
// writers leave one inside a value; a last line without CR LF still counts.
// No line longer than a record can be is ever read into memory: the reader
// stops there, whatever the size of the file.
namespace exchange {

class ImportLineReader {
public:
    // The longest line read whole by default: the longest record a writer
    // makes (104 fields of 255 characters) and a wide margin.
    static constexpr qsizetype kDefaultMaxLineBytes = 104 * 255 + 64 * 1024;

    explicit ImportLineReader(QIODevice& device, qsizetype maxLineBytes = kDefaultMaxLineBytes);

    // The next line and its number (from 1); false at the end of the file
    // and at a line longer than the limit (tooLongLine() tells).
    // Throws ImportError when the device fails while reading.
    bool next(QString& line);
    qint64 lineNumber() const { return m_lineNumber; }

    // The line last read ended with its CR LF: false for a last line that
    // the file's end cut short.
    bool lineEnded() const { return m_lineEnded; }
    // A line reached the limit without its CR LF; reading stopped there.
    bool tooLongLine() const { return m_tooLong; }
    // The line last read (or the part of a too long one that was looked
    // at) holds a CR or an LF that is not part of a CR LF.
    bool lineHasLoneBreak() const { return m_lineHasLoneBreak; }
    // Some line read so far did.
    bool sawLoneBreak() const { return m_sawLoneBreak; }
    // Every byte read so far is valid UTF-8 and some character took more
    // than one byte: the file is UTF-8 text, not code page 874. A file of
    // the code page's Thai text is not valid UTF-8 from its first name on.
    bool looksUtf8() const { return m_validUtf8 && m_sawMultiByte; }

    // What the start of the file shows of a text coding other than code
    // page 874: a UTF-8 byte-order mark, or UTF-16 (a byte-order mark of
    // either order, or NUL bytes, which no code-page line holds). Known
    // once next() was called; the lines are read all the same, byte for
    // byte, and the import refuses the file. A NUL byte further on, where
    // the start showed none, is no code-page text either (NulByte): known
    // once its line was read.
    enum class Coding { CodePage874, Utf8Bom, Utf16, NulByte };
    Coding coding() const { return m_coding; }

private:
    bool fill();
    void lookAt(const char* data, qsizetype size);

    QIODevice& m_device;
    qsizetype m_maxLineBytes;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_scanFrom = 0;
    bool m_atEnd = false;
    qint64 m_lineNumber = 0;
    bool m_tooLong = false;
    bool m_lineEnded = false;
    bool m_lineHasLoneBreak = false;
    bool m_sawLoneBreak = false;
    bool m_validUtf8 = true;
    bool m_sawMultiByte = false;
    bool m_started = false;
    Coding m_coding = Coding::CodePage874;
};

// The coding a file's first bytes show (see ImportLineReader::coding()).
ImportLineReader::Coding codingOfStart(const char* data, qsizetype size);

// Empty or made of blanks only.
bool isBlankLine(QStringView line);

// Whether the bytes are valid UTF-8; multiByte tells whether any character
// took more than one byte.
bool isValidUtf8(const char* data, qsizetype size, bool& multiByte);

} // namespace exchange
