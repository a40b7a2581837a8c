#pragma once
#include "exchange/UnitFileImport.h"

// D3 files: a unit's sealed teeth into VivirozHistory. A tooth is known by
// the citizen ID and the tooth number, whatever its kind, flags or year: a
// tooth already held (also withdrawn, or re-sealed later) is refused. A
// value that cannot be stored is left out and the tooth is still added.
namespace exchange {

class ImportD3File : public ImportReader {
public:
    const ImportReaderInfo& info() const override;
    const QVector<ImportLayout>& layouts() const override;
};

// The summary texts D3 and D4 files share: counts of teeth.
void setSealedTeethTexts(ImportReaderInfo& info);

} // namespace exchange
