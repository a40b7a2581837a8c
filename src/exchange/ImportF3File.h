#pragma once
#include "exchange/UnitFileImport.h"

// F3 files: elders' tooth charts into ToothExamination of SystemControl.
// An elder is known by the citizen ID alone: one already held takes the
// file's values, except where the office corrected it (kept, and listed). A value its column cannot take leaves that column at
// its default and the row is still stored; the row's flags take the
// table's defaults (live, not sent on).
namespace exchange {

class ImportF3File : public ImportReader {
public:
    const ImportReaderInfo& info() const override;
    const QVector<ImportLayout>& layouts() const override;
};

// The 32 teeth in the order of the file's chart fields.
const QVector<int>& f3ToothOrder();

} // namespace exchange
