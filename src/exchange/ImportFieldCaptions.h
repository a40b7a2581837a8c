#pragma once
#include "exchange/UnitFileImport.h"

#include <QString>
#include <QStringList>

// The import window names a record's fields as the unit's and the office's
// windows caption them, not by their columns.
namespace exchange {

// The caption of a column of the reader's table; a column no window shows
// keeps its name.
QString importFieldCaption(const ImportReaderInfo& info, const QString& column);

// The captions of those columns, in their order.
QStringList importFieldCaptions(const ImportReaderInfo& info, const QStringList& columns);

} // namespace exchange
