/*
 * Picks the reader for an import by walking the kinds in order, matching the name's ending and
 * calling that kind's factory from one process-wide table, which starts with the built-in readers
 * and can be altered or restored at run time.
 */
#include "exchange/ImportReaders.h"

#include "exchange/ImportD1File.h"
#include "exchange/ImportD2File.h"
#include "exchange/ImportD3File.h"
#include "exchange/ImportD4File.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportF2File.h"
#include "exchange/ImportF3File.h"

#include <QHash>

namespace exchange {
namespace {

QHash<QString, ReaderFactory> defaults()
{
    QHash<QString, ReaderFactory> table;
    table.insert(QStringLiteral("D1"), [] { return std::make_unique<ImportD1File>(); });
    table.insert(QStringLiteral("D2"), [] { return std::make_unique<ImportD2File>(); });
    table.insert(QStringLiteral("D3"), [] { return std::make_unique<ImportD3File>(); });
    table.insert(QStringLiteral("D4"), [] { return std::make_unique<ImportD4File>(); });
    table.insert(QStringLiteral("F1"), [] { return std::make_unique<ImportF1File>(); });
    table.insert(QStringLiteral("F2"), [] { return std::make_unique<ImportF2File>(); });
    table.insert(QStringLiteral("F3"), [] { return std::make_unique<ImportF3File>(); });
    return table;
}

QHash<QString, ReaderFactory>& factories()
{
    // Built on the first call and returned by reference, so replacements reach later lookups.
    static QHash<QString, ReaderFactory> table = defaults();
    return table;
}

} // namespace

const QStringList& importKinds()
{
    static const QStringList kinds{"D1", "D2", "D3", "D4", "F1", "F2", "F3"};
    return kinds;
}

std::unique_ptr<ImportReader> readerForFileName(const QString& fileName)
{
    for (const QString& kind : importKinds()) {
        if (!fileName.endsWith(kind, Qt::CaseSensitive))
            continue;
        // value() gives an empty factory for an absent kind without inserting one; calling an
        // empty std::function would throw, hence the test.
        const ReaderFactory f = factories().value(kind);
        return f ? f() : nullptr;
    }
    return nullptr;
}

void setReaderFactory(const QString& kind, ReaderFactory factory)
{
    // Replaces any earlier entry; a kind outside importKinds() is stored but never looked up.
    factories().insert(kind, std::move(factory));
}

void resetReaderFactories()
{
    factories() = defaults();
}

} // namespace exchange
