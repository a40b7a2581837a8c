#pragma once
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Reads of the system registry. This platform has no registry, so every
// read finds nothing; tests install a reader with values of their own.
namespace Registry {

constexpr quintptr HKEY_CLASSES_ROOT = 0x80000000;
constexpr quintptr HKEY_CURRENT_USER = 0x80000001;
constexpr quintptr HKEY_LOCAL_MACHINE = 0x80000002;

constexpr int REG_SZ = 1;
constexpr int REG_DWORD = 4;

// A stored value: its type and its data as the system hands it over (a
// text may carry its closing NUL; a number is a quint32).
struct Value {
    int type = REG_SZ;
    QVariant data;
};

using Reader = std::function<std::optional<Value>(quintptr root, const QString& key, const QString& name)>;

// The value, or nullopt when the key or the value does not exist.
std::optional<Value> read(quintptr root, const QString& key, const QString& name);

void setReader(Reader reader);
void resetReader();

} // namespace Registry
