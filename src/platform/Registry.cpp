/*
 * Passes each read to the one installed reader; without one, as at the start or after
 * resetReader(), the answer is nullopt.
 */
#include "platform/Registry.h"

namespace Registry {
namespace {
Reader& reader()
{
    static Reader r;
    return r;
}
} // namespace

std::optional<Value> read(quintptr root, const QString& key, const QString& name)
{
    if (reader())
        return reader()(root, key, name);
    return std::nullopt;
}

void setReader(Reader r)
{
    reader() = std::move(r);
}

void resetReader()
{
    reader() = nullptr;
}

} // namespace Registry
