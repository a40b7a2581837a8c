#pragma once
#include <QByteArray>
#include <QString>

// Windows code page 874 (Thai), by our own table so that no locale or iconv
// build can change what goes into an exchanged file. The 31 bytes the code
// page leaves undefined map to U+F700 + byte, so every byte round-trips
// (the password cipher produces them).
namespace cp874 {

QChar toUnicode(unsigned char byte);
// The byte of a character, or -1 when the code page has none.
int fromUnicode(QChar ch);

QString decode(const QByteArray& bytes);
// The same into a string the caller keeps: no allocation once its
// capacity suffices (the import decodes every line this way).
void decodeInto(const char* data, qsizetype size, QString& out);
// A character with no byte is written as "?".
QByteArray encode(const QString& text);

} // namespace cp874
