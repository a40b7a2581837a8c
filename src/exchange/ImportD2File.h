#pragma once
#include "exchange/UnitFileImport.h"

// D2 files: a unit's tooth examinations of its pupils into
// ToothExamination. A chart is known by the citizen ID and the grade, which
// the pupil's general history of the same examination day gives (its D1
// line); a chart of another grade is added beside the held one, carrying
// its grade. Reads the
// unit's 44-field line and the 40-field line of a provincial office's
// export (no care columns). A value that cannot be stored stops the file.
namespace exchange {

class ImportD2File : public ImportReader {
public:
    const ImportReaderInfo& info() const override;
    const QVector<ImportLayout>& layouts() const override;
};

} // namespace exchange
