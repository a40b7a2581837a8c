#pragma once
#include "exchange/UnitFileImport.h"
#include "platform/RecordLimits.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <vector>

// Whether a record line's values fit its file's layout, before anything of
// it is stored. A file has one writer, so one layout: its header names the
// writer and its first record line the layout and the number of fields.
// A line that lost a field (or gained one) then has another count, or
// values one place off that show it: a date where a tooth code belongs, an
// export stamp where a date belongs. The writer puts the export day and
// stamp on every line: a line where either is empty was damaged on its
// way (the text that holds it is named where it swapped with one). The
// denture window records its day on every save: a unit's F2 line whose
// record day is empty was damaged so too, and is refused as one without
// its export day is. Its sent day is empty on a first send only: where the
// line's count says the row went before and a free text holds a day, the
// day shifted there. A free text is never refused for what it holds, a
// date-like house number included: a window stores it. Every value must
// be one the writer's window could have stored: required fields filled,
// codes from the window's lists, no longer than its box, text without
// control characters or bytes the code page leaves undefined. Any other
// line is refused, named by its line number and the field that does not
// fit.
namespace exchange {

// Why a line does not fit.
struct LineFault {
    enum class Kind {
        None,
        FieldCount,  // not as many fields as the file's layout (or no layout of its writer) has
        NoCitizenId, // the citizen ID field is empty
        BadCitizenId, // the citizen ID is not 13 digits
        BadField,    // a field does not hold what its column takes
        Missing,     // a field the window requires is empty
        BadText,     // a control character, a line break or an undefined byte
        TooLong,     // longer than the window's box takes
        Shifted,     // the export day or stamp, a window's record day, or the sent day of a row sent
                     // before, empty, and what it holds in a free text
    };
    Kind kind = Kind::None;
    int field = -1;        // from 0
    QString column;        // the column it goes to (empty for one no column takes)
    QString value;         // the field as cut
    qsizetype fieldCount = 0;
    qsizetype expectedCount = 0; // FieldCount: the count of the file's other lines, when known
    int limit = 0;         // TooLong: what the box takes
    qsizetype length = 0;  // TooLong: how long the value is as the column would store it
    // Shifted: the writer's mark (the export day or stamp) or the window's
    // record day found empty.
    int markField = -1;
    QString markColumn;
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

// The writer a file's header names: "D1" (or another kind) and the
// writer's code, then "||". A code ending in "X" is a provincial office's;
// Any where the header names none.
LayoutWriter writerOfHeader(QStringView header);

// The one layout a file's lines are read with. Chosen once: the layouts of
// the header's writer, and of those the one the first fitting record line
// has, with its number of fields; every line after it must have that many.
class FileLayoutChoice {
public:
    explicit FileLayoutChoice(const QVector<ImportLayout>& layouts);

    // The file's header line (before its first record).
    void setHeader(QStringView header);
    // The layout the line is read with, or -1 with the fault; with values,
    // the columns' converted values (as lineFits).
    int forLine(const QVector<QString>& fields, LineFault& fault, std::vector<ImportValue>* values = nullptr);

    int chosen() const { return m_chosen; }
    qsizetype fieldCount() const { return m_fieldCount; }

private:
    const QVector<ImportLayout>& m_layouts;
    LayoutWriter m_writer = LayoutWriter::Any;
    int m_chosen = -1;
    qsizetype m_fieldCount = -1;
};

// Whether the text holds nothing a window's box could not store: no
// control character (a TAB, a line break, a NUL) and no code-page byte the
// codec keeps as a private-use character (U+F700 and above; the code
// page has no character from U+8000 on but those).
bool isCleanText(QStringView text);

// The most characters a text column holds where its box sets no length.
constexpr int kLongestText = RecordLimits::kLongestText;

// The refused list's line for a refused line (Thai), its fields named by
// the captions the windows give them; without the reader, by their columns.
QString lineFaultNote(qint64 lineNumber, const LineFault& fault, const ImportReaderInfo& info);
QString lineFaultNote(qint64 lineNumber, const LineFault& fault);

// A file with more damaged lines than this is refused whole: a few can be
// a unit's slip, more mean the file was damaged on its way.
constexpr int kMostDamagedLines = 5;

// The refusal of a damaged file; lines: the numbers of its damaged lines.
QString damagedFileMessage(const QString& fileName, const QVector<qint64>& lines);

} // namespace exchange
