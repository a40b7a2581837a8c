/*
 * Turns one field of a unit file into a typed value ready for its column, and refuses what the
 * column cannot take. convertField is the entry for an import: it settles the text types first,
 * then trims the field, decides what an empty one means and hands the rest to the number or date
 * parser. Both parsers trim again, since they are also called directly. Dates pass through a parts
 * struct, so that checking a date and writing its stored form share one set of rules. Results go
 * into objects the caller passes in again, whose buffers are reused.
 */
#include "exchange/ImportConverters.h"

#include "platform/RecordLimits.h"

#include <QDate>
#include <QTime>

#include <limits>

namespace exchange {

// The result is a view into the same characters. A text of blanks only is used up by the first
// loop, which leaves b equal to e and gives an empty view.
QStringView trimBlanksAtEnds(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

namespace {

const QChar kBlank(u' ');

// Digits from pos; the number of digits read (0 when none or too many).
int readDigits(QStringView s, qsizetype& pos, int maxDigits, int& value)
{
    int n = 0;
    value = 0;
    while (pos < s.size() && s.at(pos) >= u'0' && s.at(pos) <= u'9') {
        // Stops before the extra digit is added, so value stays within maxDigits digits; pos is
        // then left in the middle of the run, and callers give up on 0.
        if (++n > maxDigits)
            return 0;
        value = value * 10 + (s.at(pos).unicode() - u'0');
        ++pos;
    }
    return n;
}

// A part of a date written in place with its leading zeros; every part
// the parser takes fits its width.
void putDigits(QChar* at, int value, int width)
{
    // Filled from the right, since % 10 yields the last digit first: 5 in a width of 2 gives "05".
    for (int i = width - 1; i >= 0; --i) {
        at[i] = QChar(char16_t(u'0' + value % 10));
        value /= 10;
    }
}

} // namespace

bool parseWholeNumber(QStringView text, qint64& out)
{
    const QStringView s = trimmedBlanks(text);
    if (s.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (s.at(0) == u'-' || s.at(0) == u'+') {
        negative = s.at(0) == u'-';
        i = 1;
    }
    // A sign alone is no number.
    if (i >= s.size())
        return false;
    quint64 value = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        if (value > quint64(std::numeric_limits<qint64>::max()))
            return false;
    }
    // out is written only here, so a refused text leaves it as it was.
    out = negative ? -qint64(value) : qint64(value);
    return true;
}

namespace {

// The parts of a Thai short date with an optional time of day.
struct ThaiDateParts {
    int year = 0, month = 0, day = 0; // Christian era
    bool hasTime = false;
    // ss stays 0 when the time has no seconds: "10:15" is stored as "10:15:00".
    int hh = 0, mm = 0, ss = 0;
};

bool parseThaiDate(QStringView text, ThaiDateParts& p)
{
    const QStringView s = trimmedBlanks(text);
    qsizetype pos = 0;
    int y = 0;
    // The length is tested before s.at(pos++), which both checks the separator and steps over it.
    if (!readDigits(s, pos, 2, p.day) || pos >= s.size() || s.at(pos++) != u'/')
        return false;
    if (!readDigits(s, pos, 2, p.month) || pos >= s.size() || s.at(pos++) != u'/')
        return false;
    // The years the unit's date boxes take, and no other.
    if (readDigits(s, pos, 4, y) != 4 || !RecordLimits::isThaiYearInRange(y))
        return false;
    p.year = y - 543;
    // Checked on the converted year, because leap years follow it: 29/2/2555 falls in 2012 and
    // exists, 29/2/2554 in 2011 does not.
    if (!QDate::isValid(p.year, p.month, p.day))
        return false;
    p.hasTime = pos < s.size();
    if (!p.hasTime)
        return true;
    // Exactly one blank: a second one would fail as the hour's first digit.
    if (s.at(pos++) != kBlank)
        return false;
    if (!readDigits(s, pos, 2, p.hh) || pos >= s.size() || s.at(pos++) != u':')
        return false;
    if (readDigits(s, pos, 2, p.mm) != 2)
        return false;
    if (pos < s.size()) {
        // The last test refuses anything left after the seconds.
        if (s.at(pos++) != u':' || readDigits(s, pos, 2, p.ss) != 2 || pos != s.size())
            return false;
    }
    return QTime::isValid(p.hh, p.mm, p.ss);
}

} // namespace

bool isThaiDate(QStringView text)
{
    ThaiDateParts p;
    return parseThaiDate(text, p);
}

bool parseThaiDateToStorage(QStringView text, QString& out)
{
    ThaiDateParts p;
    if (!parseThaiDate(text, p))
        return false;
    // Written into the text's own buffer, which a column's value keeps
    // from one line to the next: no allocation per date.
    out.resize(p.hasTime ? 19 : 10);
    QChar* d = out.data();
    // These writes must cover every position, as resize does not fill the characters it adds:
    // 4+1+2+1+2 make the 10 of a date, and the time adds 9.
    putDigits(d, p.year, 4);
    d[4] = u'-';
    putDigits(d + 5, p.month, 2);
    d[7] = u'-';
    putDigits(d + 8, p.day, 2);
    if (p.hasTime) {
        d[10] = kBlank;
        putDigits(d + 11, p.hh, 2);
        d[13] = u':';
        putDigits(d + 14, p.mm, 2);
        d[16] = u':';
        putDigits(d + 17, p.ss, 2);
    }
    return true;
}

// Copies the text out of its view, so the result outlives the field or buffer behind it.
QString importValueText(const ImportValue& v)
{
    return v.kind == ImportValue::Kind::Text      ? v.text.toString()
        : v.kind == ImportValue::Kind::Integer ? QString::number(v.number)
                                               : QString();
}

bool convertField(ColumnType type, QStringView field, ImportValue& out)
{
    // out may still hold the previous line's value; its buffer is left alone for the next date to
    // reuse.
    out.text = QStringView();
    out.number = 0;
    switch (type) {
    case ColumnType::Text:
        // Returns before the empty test below, so an empty text stays a Text and does not become
        // Null.
        out.kind = ImportValue::Kind::Text;
        out.text = field;
        return true;
    case ColumnType::TrimmedText:
        out.kind = ImportValue::Kind::Text;
        out.text = trimmedBlanks(field);
        return true;
    default:
        break;
    }
    const QStringView s = trimmedBlanks(field);
    if (s.isEmpty()) {
        if (type == ColumnType::ExportCount || type == ColumnType::SentCount) {
            // A re-sent row that never had a count: as the unit's own
            // re-send does, it counts as sent once.
            out.kind = ImportValue::Kind::Integer;
            out.number = 1;
        } else {
            out.kind = ImportValue::Kind::Null;
        }
        return true;
    }
    switch (type) {
    case ColumnType::Integer:
        out.kind = ImportValue::Kind::Integer;
        return parseWholeNumber(s, out.number);
    case ColumnType::ExportCount:
        out.kind = ImportValue::Kind::Integer;
        // The largest qint64 is refused because the increment below would overflow; a sent "3" is
        // stored as 4.
        if (!parseWholeNumber(s, out.number) || out.number < 0 || out.number == std::numeric_limits<qint64>::max())
            return false;
        ++out.number;
        return true;
    case ColumnType::SentCount:
        out.kind = ImportValue::Kind::Integer;
        return parseWholeNumber(s, out.number) && out.number >= 0;
    case ColumnType::YesNo:
        out.kind = ImportValue::Kind::Integer;
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            out.number = 1;
            return true;
        }
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            out.number = 0;
            return true;
        }
        if (!parseWholeNumber(s, out.number))
            return false;
        // Any number but 0 is Yes, so "-1" also gives 1.
        out.number = out.number != 0 ? 1 : 0;
        return true;
    case ColumnType::Date:
        out.kind = ImportValue::Kind::Text;
        if (!parseThaiDateToStorage(s, out.buffer))
            return false;
        // Taken after the buffer is written, since resizing may move its characters.
        out.text = out.buffer;
        return true;
    default:
        return false;
    }
}

} // namespace exchange
