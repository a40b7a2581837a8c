#include "exchange/ImportLineCheck.h"

#include "exchange/ImportFieldCaptions.h"
#include "platform/RecordLimits.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <functional>

#include <limits>

namespace exchange {
namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t lower = c.unicode() | 0x20;
    return isDigit(c) || (lower >= u'a' && lower <= u'z');
}

bool isChartCode(QStringView s)
{
    if (s.size() > 3)
        return false;
    for (QChar c : s)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

// One character of the list (the code lists are of single characters).
bool oneOf(QStringView s, QStringView codes)
{
    return s.size() == 1 && codes.contains(s.at(0));
}

// What the column type's conversion takes, without building the value.
bool typeTakes(ColumnType type, QStringView field)
{
    switch (type) {
    case ColumnType::Text:
    case ColumnType::TrimmedText:
        return true;
    default:
        break;
    }
    const QStringView s = trimmedBlanks(field);
    if (s.isEmpty())
        return true;
    qint64 n = 0;
    switch (type) {
    case ColumnType::Integer:
        return parseWholeNumber(s, n);
    case ColumnType::ExportCount:
        return parseWholeNumber(s, n) && n >= 0 && n < std::numeric_limits<qint64>::max();
    case ColumnType::SentCount:
        return parseWholeNumber(s, n) && n >= 0;
    case ColumnType::YesNo:
        return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || parseWholeNumber(s, n);
    case ColumnType::Date:
        return isThaiDate(s);
    default:
        return false;
    }
}

void setFault(LineFault& fault, LineFault::Kind kind, int field, const QString& column, const QVector<QString>& fields)
{
    fault.kind = kind;
    fault.field = field;
    fault.column = column;
    fault.fieldCount = fields.size();
    fault.value = fields.value(field);
    fault.markField = -1;
    fault.markColumn.clear();
}

} // namespace

namespace {

// See isCleanText; here, so that the check of a field inlines it.
inline bool cleanChars(QStringView text)
{
    // Four characters at a time. The code page's characters lie below
    // U+8000 but for the codec's undefined bytes (U+F700 and above): a set
    // top bit is one of those; in the other lanes a borrow tells a control
    // character (below U+0020) and a zero after XOR tells DEL.
    constexpr quint64 kTop = 0x8000800080008000ULL;
    constexpr quint64 kOnes = 0x0001000100010001ULL;
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    quint64 bad = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 x;
        std::memcpy(&x, p + i, sizeof x);
        const quint64 del = x ^ (kOnes * 0x7F);
        bad |= (x & kTop) | ((x - kOnes * 0x20) & ~x & kTop) | ((del - kOnes) & ~del & kTop);
    }
    for (; i < n; ++i) {
        const char16_t u = p[i];
        bad |= quint64(u < 0x20) | quint64(u == 0x7F) | quint64(u >= 0x8000);
    }
    return bad == 0;
}

// A ticked set of the boxes 0 to 3: their digits, each once, in order.
bool isTickedCodes(QStringView s)
{
    char16_t last = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'3' || (last != 0 && u <= last))
            return false;
        last = u;
    }
    return true;
}

// A Yes/No value as a writer leaves it: "True" or "False", or the number
// of a check box (Yes stored as 1 or -1).
bool isYesNoText(QStringView s)
{
    return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s == u"0" || s == u"1" || s == u"-1";
}

// What the check asks of the field beyond what its column type takes.
bool checkTakes(FieldCheck check, QStringView field)
{
    if (check == FieldCheck::ByType)
        return true;
    if (check == FieldCheck::CitizenId) {
        // A key has one form: blanks around it would make a second person.
        return field.size() == 13 && allDigits(field);
    }
    // Most checked fields hold one character: nothing to trim.
    const QStringView s = field.size() == 1 && field.front() != u' ' ? field : trimmedBlanks(field);
    if (s.isEmpty())
        return true;
    switch (check) {
    case FieldCheck::MolarMark:
        // As the examination and sealant windows mark a molar.
        return oneOf(s, u"012");
    case FieldCheck::ChartTooth:
    case FieldCheck::DentureRoot:
    case FieldCheck::DentureCrown:
    case FieldCheck::DenturePerio:
        // A chart box holds one code (a first molar's root box two). Rows
        // brought in by earlier imports or other programs may hold codes
        // the chart does not offer, so any short code of letters and digits
        // is taken; a date, an export stamp or a name is none.
        return isChartCode(s);
    case FieldCheck::Grade:
        return RecordLimits::isGrade(s);
    case FieldCheck::Flag:
        return s.size() == 1 && isDigit(s.at(0));
    case FieldCheck::PermanentTooth:
        return s.size() == 2 && s.at(0) >= u'1' && s.at(0) <= u'4' && s.at(1) >= u'1' && s.at(1) <= u'8';
    case FieldCheck::Empty:
        return false;
    case FieldCheck::Date:
    case FieldCheck::ExportDay:
    case FieldCheck::RecordDay:
    case FieldCheck::SentDay:
        return isThaiDate(s);
    case FieldCheck::Gender:
        return oneOf(s, u"MF");
    case FieldCheck::ElderGender:
    case FieldCheck::Tick:
        return oneOf(s, u"01");
    case FieldCheck::TickedCodes:
        return isTickedCodes(s);
    case FieldCheck::InsertMark:
        return s == u"9";
    case FieldCheck::DeleteMark:
        return oneOf(s, u"01");
    case FieldCheck::DentureCode:
        return oneOf(s, u"0123");
    case FieldCheck::SealingMark:
        return oneOf(s, u"123");
    case FieldCheck::UnitCode:
        return std::all_of(s.begin(), s.end(), isAsciiLetterOrDigit);
    case FieldCheck::ByType:
    case FieldCheck::CitizenId:
    case FieldCheck::ExportStamp:
        return true;
    }
    return true; // not reached: every kind returns above
}

// Whether a field holds a date (with or without its time of day).
bool holdsDate(QStringView field)
{
    const QStringView s = trimmedBlanks(field);
    return !s.isEmpty() && isDigit(s.front()) && isThaiDate(s);
}

// Whether a field holds what an export stamp is made of: the export day's
// digits and the period's, at least seven in all.
bool holdsStamp(QStringView field)
{
    const QStringView s = trimmedBlanks(field);
    return s.size() >= 7 && allDigits(s);
}

// The commonest checked fields pass at once: an empty one (every check
// takes it), and a chart box's one letter or digit.
inline bool takenAtOnce(FieldCheck check, QStringView field)
{
    if (field.isEmpty())
        return true;
    if (field.size() != 1)
        return false;
    const char16_t u = field.front().unicode();
    const char16_t lower = u | 0x20;
    const bool letterOrDigit = (u >= u'0' && u <= u'9') || (lower >= u'a' && lower <= u'z');
    return letterOrDigit
        && (check == FieldCheck::ChartTooth || check == FieldCheck::DentureRoot || check == FieldCheck::DentureCrown
            || check == FieldCheck::DenturePerio);
}

// What is wrong with the field for its column (None: it fits). With value,
// the value the column stores. Run for every field of every line: the
// common case (a short clean text, a date) costs a pass over its
// characters and nothing more.
LineFault::Kind columnFault(const ImportColumn& c, QStringView field, ImportValue* value, int& limit,
                            qsizetype& length)
{
    if (c.check == FieldCheck::CitizenId && !checkTakes(c.check, field))
        return trimmedBlanks(field).isEmpty() ? LineFault::Kind::NoCitizenId : LineFault::Kind::BadCitizenId;
    if (value ? !convertField(c.type, field, *value) : !typeTakes(c.type, field))
        return LineFault::Kind::BadField;
    const bool checked = c.check != FieldCheck::ByType;
    if (checked && c.check != FieldCheck::CitizenId && !takenAtOnce(c.check, field) && !checkTakes(c.check, field))
        return LineFault::Kind::BadField;
    // A checked value is stored in the one form its window stores: no
    // blanks around it, so that a code compares and selects as the
    // window's own.
    if (value && checked)
        value->text = trimmedBlanks(value->text);
    switch (c.type) {
    case ColumnType::Text:
    case ColumnType::TrimmedText:
        // A free text may hold anything its box takes, a date-like house
        // number too: a swap shows by the writer's own marks (below).
        if (!cleanChars(field))
            return LineFault::Kind::BadText;
        limit = c.maxLength > 0 ? c.maxLength : kLongestText;
        // As long as the column stores it (never longer than the field).
        if (field.size() > limit) {
            const qsizetype stored =
                c.type == ColumnType::Text && !checked ? field.size() : trimmedBlanks(field).size();
            length = stored;
            if (stored > limit)
                return LineFault::Kind::TooLong;
        }
        break;
    case ColumnType::Integer: {
        // A count or an age as its box takes it: digits only.
        const QStringView s = trimmedBlanks(field);
        if (!s.isEmpty() && !allDigits(s))
            return LineFault::Kind::BadField;
        limit = c.maxLength;
        length = s.size();
        if (limit > 0 && s.size() > limit)
            return LineFault::Kind::TooLong;
        break;
    }
    case ColumnType::YesNo: {
        const QStringView s = trimmedBlanks(field);
        if (!s.isEmpty() && !isYesNoText(s))
            return LineFault::Kind::BadField;
        break;
    }
    default:
        // Dates and counts: their conversion took every character.
        break;
    }
    if (c.required && trimmedBlanks(field).isEmpty())
        return LineFault::Kind::Missing;
    return LineFault::Kind::None;
}

// Whether the check is of a mark the writer puts on every line it writes.
inline bool isWritersMark(FieldCheck check)
{
    return check == FieldCheck::ExportDay || check == FieldCheck::ExportStamp;
}

// The free text of the line that holds what the mark is made of (a day,
// or the digits of a stamp), if any.
const ImportColumn* markHolder(const ImportLayout& layout, const QVector<QString>& fields, FieldCheck mark)
{
    for (const ImportColumn& c : layout.columns)
        if (c.check == FieldCheck::ByType && c.type != ColumnType::Date && c.field < fields.size()
            && (mark == FieldCheck::ExportStamp ? holdsStamp(fields[c.field]) : holdsDate(fields[c.field])))
            return &c;
    return nullptr;
}

// A mark at that field is empty where its writer always puts one: where a
// free text holds what the mark is made of, the two swapped or the line
// shifted, and the fault names the text.
bool shiftedMark(const ImportLayout& layout, const QVector<QString>& fields, FieldCheck mark, int field,
                 const QString& name, LineFault& fault)
{
    const ImportColumn* holder = markHolder(layout, fields, mark);
    if (!holder)
        return false;
    setFault(fault, LineFault::Kind::Shifted, holder->field, holder->column, fields);
    fault.markField = field;
    fault.markColumn = name;
    return true;
}

// The writer's mark (or the window's record day) at that field is empty.
// Every line its writer wrote has it, whatever the user typed, so the
// line was damaged on its way: a shift where a free text shows one, else
// the empty mark.
void missingMark(const ImportLayout& layout, const QVector<QString>& fields, FieldCheck mark, int field,
                 const QString& name, LineFault& fault)
{
    if (!shiftedMark(layout, fields, mark, field, name, fault))
        setFault(fault, LineFault::Kind::BadField, field, name, fields);
}

// Whether the line's send count says the row went before (1 or more): a
// first send carries 0, or nothing where the row had no count.
bool sentBefore(const ImportLayout& layout, const QVector<QString>& fields)
{
    for (const ImportColumn& c : layout.columns) {
        qint64 count = 0;
        if (c.type == ColumnType::SentCount && c.field < fields.size())
            return parseWholeNumber(trimmedBlanks(fields[c.field]), count) && count > 0;
    }
    return false;
}

// An empty sent day is a first send's, unless the count says the row went
// before: then the day was lost, and where a free text holds a day, that
// is where it went. A first send is never refused for a day-like text.
bool sentDayShifted(const ImportLayout& layout, const QVector<QString>& fields, const ImportColumn& c,
                    QStringView field, LineFault& fault)
{
    return c.check == FieldCheck::SentDay && trimmedBlanks(field).isEmpty() && sentBefore(layout, fields)
        && shiftedMark(layout, fields, FieldCheck::SentDay, c.field, c.column, fault);
}

} // namespace

bool isCleanText(QStringView text)
{
    return cleanChars(text);
}

bool fieldFits(FieldCheck check, ColumnType type, QStringView field)
{
    return typeTakes(type, field) && checkTakes(check, field);
}

bool lineFits(const ImportLayout& layout, const QVector<QString>& fields, LineFault& fault,
              std::vector<ImportValue>* values)
{
    static const QString none;
    if (values)
        values->resize(size_t(layout.columns.size()));
    for (qsizetype i = 0; i < layout.columns.size(); ++i) {
        const ImportColumn& c = layout.columns[i];
        const QString& field = c.field < fields.size() ? fields[c.field] : none;
        int limit = 0;
        qsizetype length = 0;
        const LineFault::Kind kind = columnFault(c, field, values ? &(*values)[size_t(i)] : nullptr, limit, length);
        if (kind == LineFault::Kind::None) {
            if ((c.check == FieldCheck::ExportDay || c.check == FieldCheck::RecordDay)
                && trimmedBlanks(field).isEmpty()) {
                missingMark(layout, fields, c.check, c.field, c.column, fault);
                return false;
            }
            if (sentDayShifted(layout, fields, c, field, fault))
                return false;
            continue;
        }
        setFault(fault, kind, c.field, c.column, fields);
        fault.limit = limit;
        fault.length = length;
        return false;
    }
    for (const UnstoredField& u : layout.unstored) {
        if (u.field >= fields.size())
            continue;
        if (isWritersMark(u.check) && trimmedBlanks(fields[u.field]).isEmpty()) {
            missingMark(layout, fields, u.check, u.field, u.name, fault);
            return false;
        }
        if (fieldFits(u.check, ColumnType::Text, fields[u.field]))
            continue;
        setFault(fault, LineFault::Kind::BadField, u.field, u.name, fields);
        return false;
    }
    return true;
}

namespace {

// The first layout of the writer (Any: of every writer) whose field count
// the line has and whose checks it passes; -1 with the first fault.
int firstFittingLayout(const QVector<ImportLayout>& layouts, LayoutWriter writer, const QVector<QString>& fields,
                       LineFault& fault, std::vector<ImportValue>* values)
{
    bool counted = false;
    LineFault first;
    for (int l = 0; l < layouts.size(); ++l) {
        const ImportLayout& layout = layouts[l];
        if (writer != LayoutWriter::Any && layout.writer != LayoutWriter::Any && layout.writer != writer)
            continue;
        if (fields.size() < layout.minFields || fields.size() > layout.maxFields)
            continue;
        LineFault f;
        if (lineFits(layout, fields, f, values))
            return l;
        if (!counted)
            first = f;
        counted = true;
    }
    if (!counted) {
        first = LineFault{};
        first.kind = LineFault::Kind::FieldCount;
        first.fieldCount = fields.size();
    }
    fault = first;
    return -1;
}

} // namespace

int layoutForLine(const QVector<ImportLayout>& layouts, const QVector<QString>& fields, LineFault& fault,
                  std::vector<ImportValue>* values)
{
    return firstFittingLayout(layouts, LayoutWriter::Any, fields, fault, values);
}

LayoutWriter writerOfHeader(QStringView header)
{
    // The kind's two characters, then the writer's code up to "||".
    const qsizetype end = header.indexOf(u"||");
    if (end < 3)
        return LayoutWriter::Any;
    const QStringView code = header.sliced(2, end - 2);
    if (code.size() == 5 && allDigits(code.first(4)) && code.back() == u'X')
        return LayoutWriter::Office;
    if (code.size() == 5 && allDigits(code))
        return LayoutWriter::Unit;
    return LayoutWriter::Any;
}

FileLayoutChoice::FileLayoutChoice(const QVector<ImportLayout>& layouts)
    : m_layouts(layouts)
{
}

void FileLayoutChoice::setHeader(QStringView header)
{
    if (m_chosen < 0)
        m_writer = writerOfHeader(header);
}

int FileLayoutChoice::forLine(const QVector<QString>& fields, LineFault& fault, std::vector<ImportValue>* values)
{
    if (m_chosen >= 0) {
        if (fields.size() != m_fieldCount) {
            fault = LineFault{};
            fault.kind = LineFault::Kind::FieldCount;
            fault.fieldCount = fields.size();
            fault.expectedCount = m_fieldCount;
            return -1;
        }
        return lineFits(m_layouts[m_chosen], fields, fault, values) ? m_chosen : -1;
    }
    const int l = firstFittingLayout(m_layouts, m_writer, fields, fault, values);
    if (l >= 0) {
        m_chosen = l;
        m_fieldCount = fields.size();
    }
    return l;
}

namespace {

// A field as a note shows it: a long one cut short.
QString shownValue(const QString& value)
{
    constexpr qsizetype kShown = 60;
    return value.size() > kShown ? value.left(kShown) + QStringLiteral("...") : value;
}

} // namespace

namespace {

// A field's name as a note shows it after its number: " (name)", or
// nothing for a field no column takes.
QString shownName(const QString& column, const std::function<QString(const QString&)>& caption)
{
    return column.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(caption(column));
}

QString faultNote(qint64 lineNumber, const LineFault& fault, const std::function<QString(const QString&)>& caption)
{
    const QString head = QStringLiteral("บรรทัดที่ %1: ").arg(lineNumber);
    const QString columnName = shownName(fault.column, caption);
    switch (fault.kind) {
    case LineFault::Kind::FieldCount:
        if (fault.expectedCount > 0)
            return head
                + QStringLiteral("มีข้อมูล %1 ช่อง ไม่ตรงกับรายการอื่นของแฟ้มนี้ซึ่งมี %2 ช่อง (ข้อมูลขาดหรือเกินไป)")
                      .arg(fault.fieldCount)
                      .arg(fault.expectedCount);
        return head + QStringLiteral("มีข้อมูล %1 ช่อง ไม่ตรงตามรูปแบบของแฟ้ม (ข้อมูลขาดหรือเกินไป)").arg(fault.fieldCount);
    case LineFault::Kind::NoCitizenId:
        return head + QStringLiteral("ไม่มีเลขบัตรประชาชน");
    case LineFault::Kind::BadCitizenId:
        return head + QStringLiteral("เลขบัตรประชาชน \"%1\" ไม่ใช่ตัวเลข 13 หลัก").arg(shownValue(fault.value));
    case LineFault::Kind::BadField:
        return head
            + QStringLiteral("ข้อมูลช่องที่ %1%2 ไม่ตรงตามรูปแบบของแฟ้ม: \"%3\"")
                  .arg(fault.field + 1)
                  .arg(columnName, shownValue(fault.value));
    case LineFault::Kind::Missing:
        return head + QStringLiteral("ไม่มีข้อมูลช่องที่ %1%2 ซึ่งต้องกรอกก่อนบันทึก").arg(fault.field + 1).arg(columnName);
    case LineFault::Kind::BadText:
        return head
            + QStringLiteral("ข้อมูลช่องที่ %1%2 มีอักขระที่บันทึกไม่ได้ (อักขระควบคุม การขึ้นบรรทัดใหม่ "
                             "หรือรหัสที่ไม่ใช่อักษรภาษาไทย)")
                  .arg(fault.field + 1)
                  .arg(columnName);
    case LineFault::Kind::TooLong:
        return head
            + QStringLiteral("ข้อมูลช่องที่ %1%2 ยาว %3 ตัวอักษร เกินกว่าที่ช่องนี้รับได้ (%4 ตัวอักษร)")
                  .arg(fault.field + 1)
                  .arg(columnName)
                  .arg(fault.length)
                  .arg(fault.limit);
    case LineFault::Kind::Shifted:
        return head
            + QStringLiteral("ข้อมูลช่องที่ %1%2 เป็นวันที่หรือรหัสการส่งออก แต่ช่องที่ %3%4 ซึ่งทุกรายการของแฟ้มมี"
                             "ว่างอยู่ ข้อมูลสลับหรือเลื่อนช่อง: \"%5\"")
                  .arg(fault.field + 1)
                  .arg(columnName)
                  .arg(fault.markField + 1)
                  .arg(shownName(fault.markColumn, caption), shownValue(fault.value));
    case LineFault::Kind::None:
        break;
    }
    return head + QStringLiteral("รูปแบบข้อมูลไม่ถูกต้อง");
}

} // namespace

QString lineFaultNote(qint64 lineNumber, const LineFault& fault, const ImportReaderInfo& info)
{
    return faultNote(lineNumber, fault, [&info](const QString& column) { return importFieldCaption(info, column); });
}

QString lineFaultNote(qint64 lineNumber, const LineFault& fault)
{
    return faultNote(lineNumber, fault, [](const QString& column) { return column; });
}

QString damagedFileMessage(const QString& fileName, const QVector<qint64>& lines)
{
    QStringList numbers;
    for (qint64 n : lines)
        numbers << QString::number(n);
    return QStringLiteral("แฟ้ม %1 เสียหาย: มีข้อมูลที่ไม่ตรงตามรูปแบบของแฟ้มเกิน %2 บรรทัด (บรรทัดที่ %3)\r\n"
                          "ระบบไม่ได้นำเข้าข้อมูลจากแฟ้มนี้ แฟ้มยังอยู่ที่เดิม กรุณาขอให้หน่วยบริการส่งแฟ้มใหม่")
        .arg(fileName)
        .arg(kMostDamagedLines)
        .arg(numbers.join(QStringLiteral(", ")));
}

} // namespace exchange
