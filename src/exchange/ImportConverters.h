#pragma once
#include <QString>
#include <QStringView>

// Turning a field of a unit file into the value its column stores. Plain
// loops over the characters: the import runs these for every value of
// files of a hundred thousand lines.
namespace exchange {

QStringView trimBlanksAtEnds(QStringView s);

// The field without its leading and trailing blanks (spaces only).
// Inline: most fields have none, and the import asks for every field.
inline QStringView trimmedBlanks(QStringView s)
{
    if (s.isEmpty() || (s.front() != u' ' && s.back() != u' '))
        return s;
    return trimBlanksAtEnds(s);
}

// ASCII digits only, and at least one: the writers write no other.
inline bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}

// How a column takes its field.
enum class ColumnType {
    Text,        // as cut, blanks kept
    TrimmedText, // leading and trailing blanks removed
    Integer,     // a whole number; empty is Null
    YesNo,       // "True" or "False" (a number: not 0 is Yes), stored 1 or 0; empty is Null
    Date,        // Thai short date "d/M/yyyy", Buddhist-era year, optional "H:mm[:ss]"; empty is Null
    ExportCount, // the sender's export count plus one; empty counts as 0
    SentCount,   // the sender's export count as sent; empty counts as sent once (1)
};

// What a field must hold, beyond what its column type takes, before its
// line is stored: a damaged line (a field lost or one too many) shows as
// values that do not fit their columns. A field under any check but ByType
// is stored without its outer blanks, as the window that wrote it stores it.
enum class FieldCheck : quint8 {
    ByType,       // only what the column type takes (text: anything)
    CitizenId,    // 13 digits
    MolarMark,    // a first or second permanent molar's mark: "0", "1", "2" or empty
    ChartTooth,   // a box of the school examination chart: a short code, or empty
    Grade,        // "1", "3", "6" or empty
    Flag,         // one digit, or empty
    PermanentTooth, // a permanent tooth's number (11..48), or empty
    DentureRoot,  // a box of the elderly chart's root row: a short code, or empty
    DentureCrown, // ... of its crown row
    DenturePerio, // ... of its periodontal row
    Empty,        // a field the writer always leaves empty
    Date,         // a Thai short date, or empty (a field no column takes)
    Gender,       // a pupil's or a fitted elder's sex: "M" or "F", or empty
    ElderGender,  // an examined elder's sex: "0" (male) or "1", or empty
    Tick,         // a check box stored as "0" or "1", or empty
    TickedCodes,  // check boxes 0 to 3 stored as the ticked digits in order ("03"), or empty
    InsertMark,   // a fitting's insertion mark: "9", or empty
    DeleteMark,   // a record's live mark as the windows write it: "1" live, "0" withdrawn, or empty
    DentureCode,  // a denture status or need box: "0" to "3", or empty
    SealingMark,  // a sealing's mark: "1" first, "2" re-sealed, "3" withdrawn, or empty
    UnitCode,     // a unit's code as its window stamps it: letters and digits, or empty
    ExportStamp,  // the export stamp, which the writer puts on every line (a field no column takes)
    ExportDay,    // the day of the export run, which the writer puts on every line: a Thai short date
    // The day a window records on every save (its picker always holds one):
    // a Thai short date, never empty (a line without it was damaged).
    RecordDay,
    // The day of the row's last send before this one: a Thai short date,
    // empty on the row's first send only (its count then 0 or empty).
    SentDay,
};

// A converted value. Text is a view: into the field itself where the
// value is the field or part of it, else into `buffer` (dates); it is good
// while both live and stay unchanged.
struct ImportValue {
    enum class Kind { Null, Text, Integer } kind = Kind::Null;
    QStringView text;
    qint64 number = 0;
    QString buffer;
};

// A converted value as text: a number as its digits, Null as a null text.
QString importValueText(const ImportValue& v);

// False when the field cannot be stored in a column of that type.
bool convertField(ColumnType type, QStringView field, ImportValue& out);

// The pieces, for tests and for other readers.
bool parseWholeNumber(QStringView text, qint64& out);
// "2/5/2554" -> "2011-05-02"; "2/5/2554 10:15:30" -> "2011-05-02 10:15:30".
bool parseThaiDateToStorage(QStringView text, QString& out);
// Whether parseThaiDateToStorage takes the text; builds nothing.
bool isThaiDate(QStringView text);

} // namespace exchange
