#include "exchange/FileLayout.h"

namespace exchange {

FieldDef valueField(const char* column)
{
    return {QString::fromLatin1(column), FieldKind::Value};
}

FieldDef dateField(const char* column)
{
    return {QString::fromLatin1(column), FieldKind::Date};
}

FieldDef yesNoField(const char* column)
{
    return {QString::fromLatin1(column), FieldKind::YesNo};
}

FieldDef emptyField()
{
    return {QString(), FieldKind::Empty};
}

FieldDef exportDayField()
{
    return {QString(), FieldKind::ExportDay};
}

FieldDef exportStampField()
{
    return {QString(), FieldKind::ExportStamp};
}

FileKind fileKind(const QString& prefix, const char* suffix, const char* tag, const QString& trailerWords,
                  QVector<FieldDef> fields)
{
    FileKind k;
    k.prefix = prefix;
    k.suffix = QString::fromLatin1(suffix);
    k.headerKind = k.suffix;
    k.headerTag = QString::fromLatin1(tag);
    k.trailerWords = trailerWords;
    k.trailerUnit = QStringLiteral(" ราย");
    k.fields = std::move(fields);
    return k;
}

} // namespace exchange
