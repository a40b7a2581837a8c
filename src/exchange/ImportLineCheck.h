#pragma once
#include "exchange/UnitFileImport.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <vector>

// Whether a record line's values fit the layout its field count points to,
// before anything of it is stored. A line that lost a field (or gained
// one) can still have a field count some layout allows; its values then
// sit one place off, and show it: a date where a tooth code belongs, an
// export stamp where a date belongs. Such a line is refused, named by its
// line number and the field that does not fit.
namespace exchange {

// Why a line does not fit.
struct LineFault {
    enum class Kind {
        None,
        FieldCount,  // no layout of the reader has that many fields
        NoCitizenId, // the citizen ID field is empty
        BadCitizenId, // the citizen ID is not 13 digits
        BadField,    // a field does not hold what its column takes
    };
    Kind kind = Kind::None;
    int field = -1;        // from 0
    QString column;        // the column it goes to (empty for one no column takes)
    QString value;         // the field as cut
    qsizetype fieldCount = 0;
};

// Whether a field's text is what the check allows.
bool fieldFits(FieldCheck check, ColumnType type, QStringView field);

// Whether every field of the line fits the layout; else the first that
// does not (the citizen ID first of all). With values, each column's
// converted value, in the layout's column order, as the line is stored
// (views into the fields: good while they stay unchanged).
bool lineFits(const ImportLayout& layout, const QVector<QString>& fields, LineFault& fault,
              std::vector<ImportValue>* values = nullptr);

// The layout the line is read with: the first whose field count matches
// and whose checks the line passes; -1 with the fault otherwise. With
// values, the columns' converted values of the layout returned.
int layoutForLine(const QVector<ImportLayout>& layouts, const QVector<QString>& fields, LineFault& fault,
                  std::vector<ImportValue>* values = nullptr);

// The refused list's line for a refused line (Thai).
QString lineFaultNote(qint64 lineNumber, const LineFault& fault);

// A file with more damaged lines than this is refused whole: a few can be
// a unit's slip, more mean the file was damaged on its way.
constexpr int kMostDamagedLines = 5;

// The refusal of a damaged file; lines: the numbers of its damaged lines.
QString damagedFileMessage(const QString& fileName, const QVector<qint64>& lines);

} // namespace exchange
