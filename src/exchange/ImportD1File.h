#pragma once
#include "exchange/UnitFileImport.h"

// D1 files: a unit's general histories of its pupils into GeneralHistory.
// A pupil is known by the citizen ID alone: one already held is refused
// and left as it is, unless the line is of a later grade (a re-examination):
// then the row takes the line's values and is open again for the next
// closing and national send, except where the office withdrew or corrected
// it. The pupil's charts of the line's day that came without a grade take
// the line's. Reads the unit's 43-field line and the 39-field line
// of a provincial office's export (no second molars).
namespace exchange {

class ImportD1File : public ImportReader {
public:
    const ImportReaderInfo& info() const override;
    const QVector<ImportLayout>& layouts() const override;
    void cut(QStringView line, QVector<QString>& fields) const override;
};

} // namespace exchange
