#pragma once
#include <QString>
#include <QStringView>

// Turning a field of a unit file into the value its column stores. Plain
// loops over the characters: the import runs these for every value of
// files of a hundred thousand lines.
namespace exchange {

// How a column takes its field.
enum class ColumnType {
    Text,        // as cut, blanks kept
    TrimmedText, // leading and trailing blanks removed
    Integer,     // a whole number; empty is Null
    YesNo,       // "True" or "False" (a number: not 0 is Yes), stored 1 or 0; empty is Null
    Date,        // Thai short date "d/M/yyyy", Buddhist-era year, optional "H:mm[:ss]"; empty is Null
    ExportCount, // the sender's export count plus one; empty counts as 0
    FirstFive,   // its first five characters, blanks kept (a code column of five)
    SentCount,   // the sender's export count as sent; empty counts as sent once (1)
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

// False when the field cannot be stored in a column of that type.
bool convertField(ColumnType type, QStringView field, ImportValue& out);

// The pieces, for tests and for other readers.
bool parseWholeNumber(QStringView text, qint64& out);
// "2/5/2554" -> "2011-05-02"; "2/5/2554 10:15:30" -> "2011-05-02 10:15:30".
bool parseThaiDateToStorage(QStringView text, QString& out);

} // namespace exchange
