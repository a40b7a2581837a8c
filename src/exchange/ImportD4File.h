#pragma once
#include "exchange/UnitFileImport.h"

// D4 files: a unit's treatment-plan items into Filling_History. An item is
// held when the pupil has a row that agrees, without regard to case, in
// every plan and done-mark column the line fills; an empty field agrees
// with anything. A plan item sent again with a new done mark is therefore
// added beside the earlier row. No export marks are written. A value that
// cannot be stored is left out and the item is still added.
namespace exchange {

class ImportD4File : public ImportReader {
public:
    const ImportReaderInfo& info() const override;
    const QVector<ImportLayout>& layouts() const override;
};

} // namespace exchange
