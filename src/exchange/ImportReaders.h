#pragma once
#include "exchange/UnitFileImport.h"

#include <QString>

#include <functional>
#include <memory>

// Which reader imports a file, by the last two characters of its name
// ("D1" ... "F3", case-sensitive). A kind without a reader yet imports
// nothing, like an unknown one.
namespace exchange {

using ReaderFactory = std::function<std::unique_ptr<ImportReader>()>;

// The seven kinds in the order they are compared.
const QStringList& importKinds();

// The reader of a file name's kind, or null.
std::unique_ptr<ImportReader> readerForFileName(const QString& fileName);

// Tests plug a reader in for a kind (an empty factory: none).
void setReaderFactory(const QString& kind, ReaderFactory factory);
void resetReaderFactories();

} // namespace exchange
