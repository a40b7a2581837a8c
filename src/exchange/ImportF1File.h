#pragma once
#include "exchange/UnitFileImport.h"

// F1 files: a unit's oral examinations of its elders into GeneralHistory
// of SystemControl. An elder is known by the citizen ID alone: one already
// held takes the file's values (a correction the unit sent again), except
// where the office corrected or withdrew it. The unit's flags and export
// count are stored as sent.
namespace exchange {

class ImportF1File : public ImportReader {
public:
    const ImportReaderInfo& info() const override;
    const QVector<ImportLayout>& layouts() const override;
    QString refusedNote(const QVector<QString>& fields) const override;
};

// The refused list's line of an elder: the name, or the citizen ID where
// the name is empty (every refused record stays visible).
QString elderNameNote(const QString& pid, const QString& name);

// Where the office withdrew or corrected an elder's row (F1 to F3): marked
// so since OfficeEditDate, or by an earlier build's marks that no unit's
// file brings (earlierCorrection, an SQL condition on the row).
void setElderlyOfficeMarks(ImportReaderInfo& info, const QString& earlierCorrection);

} // namespace exchange
