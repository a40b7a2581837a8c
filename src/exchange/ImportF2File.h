#pragma once
#include "exchange/UnitFileImport.h"

// F2 files: denture fittings into GeneralHistoryInsert of SystemControl.
// A line is split at every "@"; the number of pieces tells the layout
// (47: the older unit line, 52: a unit's line, 53: the older line without
// `Insert`, 54: a provincial office's line), each read at its own places.
// A citizen ID already held is not refused: its row (the live one, when
// several share the ID) is rewritten with the file's values, except where
// the office corrected or withdrew it. A live line after the unit's
// withdrawal of the elder's fitting (in the same file or an earlier one) is
// a new fitting: the withdrawn row stays and the new one is added.
namespace exchange {

class ImportF2File : public ImportReader {
public:
    const ImportReaderInfo& info() const override;
    const QVector<ImportLayout>& layouts() const override;
    void cut(QStringView line, QVector<QString>& fields) const override;
    QString refusedNote(const QVector<QString>& fields) const override;
};

// Whether an F2 line of so many pieces whose send day is empty was sent
// for the first time: the unit's layout writes the day its row was last
// sent; the older layouts' writers are not known to.
bool emptySendDayIsFirstSend(int pieces);

// The line without its leading and trailing blanks, split at every "@".
void splitF2Line(QStringView line, QVector<QString>& pieces);

} // namespace exchange
