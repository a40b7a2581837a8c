#pragma once
#include "exchange/ImportConverters.h"
#include "platform/SqliteNative.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace exchange {

// The column values of a held row, read to compare a line with and to keep
// where the office changed them. Texts stay in the database's UTF-8, in one
// buffer for the row: a row is read for every line of a file sent again,
// and most of its values are only compared.
class HeldValues {
public:
    void clear();
    // The columns first .. first + count - 1 of the row the step reached.
    void read(const Db::NativeStatement& st, int first, int count);
    int size() const { return int(m_values.size()); }

    // Whether the value reads as the line's does (a Null as empty, a number
    // as its digits), as the two texts would compare.
    bool sameAs(int i, const ImportValue& line) const;
    // The same for a column of the row a step reached, without keeping it;
    // none for a float or a blob, whose text only a full read gives.
    static std::optional<bool> sameAs(const Db::NativeStatement::Column& held, const ImportValue& line);
    // The value as a text (Null: a null text).
    QString text(int i) const;
    // Binds the value as it is held: Null, a whole number or its text.
    void bind(Db::NativeStatement& st, int index, int i) const;

private:
    struct Value {
        Db::NativeStatement::Type type = Db::NativeStatement::Type::Null;
        qint64 number = 0;
        qsizetype offset = 0; // of a text's bytes in m_bytes
        qsizetype size = 0;
        QVariant other; // a float or a blob, as read (else as it was)
    };
    QByteArrayView utf8(const Value& v) const { return QByteArrayView(m_bytes.constData() + v.offset, v.size); }

    std::vector<Value> m_values;
    QByteArray m_bytes;
};

} // namespace exchange
