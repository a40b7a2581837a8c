#pragma once
#include "exchange/UnitFileImport.h"

// D2 files: a unit's tooth examinations of its pupils into
// ToothExamination. A pupil is known by the citizen ID alone: an ID already
// held is refused, also when the examination is of a later grade. Reads the
// unit's 44-field line and the 40-field line of a provincial office's
// export (no care columns). A value that cannot be stored stops the file.
namespace exchange {

class ImportD2File : public ImportReader {
public:
    const ImportReaderInfo& info() const override;
    const QVector<ImportLayout>& layouts() const override;
};

} // namespace exchange
