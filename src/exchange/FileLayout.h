#pragma once
#include "exchange/DFile.h"

#include <QString>
#include <QVector>

// Shorthands for spelling out the record layouts of the export files.
namespace exchange {

FieldDef valueField(const char* column);
FieldDef dateField(const char* column);
FieldDef yesNoField(const char* column);
FieldDef emptyField();
FieldDef exportDayField();
FieldDef exportStampField();

// A kind whose header starts with its suffix and whose trailer counts in
// " ราย"; otherwise FileKind's defaults (values as stored, TABs left out,
// names with hour and minute), which callers change where their files
// differ.
FileKind fileKind(const QString& prefix, const char* suffix, const char* tag, const QString& trailerWords,
                  QVector<FieldDef> fields);

} // namespace exchange
