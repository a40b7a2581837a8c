#include "exchange/ImportLineCheck.h"

#include "platform/RecordLimits.h"

#include <QStringList>

#include <limits>

namespace exchange {
namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (!isDigit(c))
            return false;
    return !s.isEmpty();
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
    case ColumnType::FirstFive:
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
}

} // namespace

namespace {

// What the check asks of the field beyond what its column type takes.
bool checkTakes(FieldCheck check, QStringView field)
{
    if (check == FieldCheck::ByType)
        return true;
    // Most checked fields hold one character: nothing to trim.
    const QStringView s = field.size() == 1 && field.front() != u' ' ? field : trimmedBlanks(field);
    if (check == FieldCheck::CitizenId)
        return s.size() == 13 && allDigits(s);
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
        return isThaiDate(s);
    default:
        return true;
    }
}

} // namespace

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
        if (values) {
            // The conversion the line is stored with is the type's check.
            if (convertField(c.type, field, (*values)[size_t(i)])
                && (c.check == FieldCheck::ByType || checkTakes(c.check, field)))
                continue;
        } else {
            // Text takes anything: most columns cost nothing here.
            if (c.check == FieldCheck::ByType
                && (c.type == ColumnType::Text || c.type == ColumnType::TrimmedText || c.type == ColumnType::FirstFive))
                continue;
            if (fieldFits(c.check, c.type, field))
                continue;
        }
        if (c.check == FieldCheck::CitizenId)
            setFault(fault, trimmedBlanks(field).isEmpty() ? LineFault::Kind::NoCitizenId : LineFault::Kind::BadCitizenId,
                     c.field, c.column, fields);
        else
            setFault(fault, LineFault::Kind::BadField, c.field, c.column, fields);
        return false;
    }
    for (const UnstoredField& u : layout.unstored) {
        if (u.field >= fields.size() || fieldFits(u.check, ColumnType::Text, fields[u.field]))
            continue;
        setFault(fault, LineFault::Kind::BadField, u.field, u.name, fields);
        return false;
    }
    return true;
}

int layoutForLine(const QVector<ImportLayout>& layouts, const QVector<QString>& fields, LineFault& fault,
                  std::vector<ImportValue>* values)
{
    bool counted = false;
    LineFault first;
    for (int l = 0; l < layouts.size(); ++l) {
        if (fields.size() < layouts[l].minFields || fields.size() > layouts[l].maxFields)
            continue;
        LineFault f;
        if (lineFits(layouts[l], fields, f, values))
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

QString lineFaultNote(qint64 lineNumber, const LineFault& fault)
{
    const QString head = QStringLiteral("บรรทัดที่ %1: ").arg(lineNumber);
    switch (fault.kind) {
    case LineFault::Kind::FieldCount:
        return head + QStringLiteral("มีข้อมูล %1 ช่อง ไม่ตรงตามรูปแบบของแฟ้ม (ข้อมูลขาดหรือเกินไป)").arg(fault.fieldCount);
    case LineFault::Kind::NoCitizenId:
        return head + QStringLiteral("ไม่มีเลขบัตรประชาชน");
    case LineFault::Kind::BadCitizenId:
        return head + QStringLiteral("เลขบัตรประชาชน \"%1\" ไม่ใช่ตัวเลข 13 หลัก").arg(fault.value);
    case LineFault::Kind::BadField:
        return head
            + QStringLiteral("ข้อมูลช่องที่ %1%2 ไม่ตรงตามรูปแบบของแฟ้ม: \"%3\"")
                  .arg(fault.field + 1)
                  .arg(fault.column.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(fault.column), fault.value);
    case LineFault::Kind::None:
        break;
    }
    return head + QStringLiteral("รูปแบบข้อมูลไม่ถูกต้อง");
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
