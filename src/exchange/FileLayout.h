#pragma once
#include "exchange/DFile.h"

#include <QDate>
#include <QString>
#include <QVector>

// What the export files' layouts are spelled with: field shorthands, the
// kind of a file, and the export date text and stamp that names and
// records carry.
namespace exchange {

FieldDef valueField(const char* column);
FieldDef dateField(const char* column);
FieldDef yesNoField(const char* column);
// The fields that take no column. Constant-initialized, so that a layout
// built while another file's statics start up never sees them blank.
inline constinit const FieldDef kEmptyField{QString(), FieldKind::Empty};
inline constinit const FieldDef kExportDay{QString(), FieldKind::ExportDay};
inline constinit const FieldDef kExportStamp{QString(), FieldKind::ExportStamp};

// A kind whose header starts with its suffix and whose trailer counts in
// " ราย"; otherwise FileKind's defaults (values as stored, TABs left out,
// names with hour and minute), which callers change where their files
// differ.
FileKind fileKind(const QString& prefix, const char* suffix, const char* tag, const QString& trailerWords,
                  QVector<FieldDef> fields);

// Which days make up a file's export date text: four-digit year, two-digit
// month and day, as its name and every ExportStamp carry it.
enum class ExportDateRule {
    D1,                   // the export date's year, today's day; the month
                          // today's from January to September, else the
                          // export date's
    Today,                // today
    ExportDateYearAndDay, // the export date's year and day, today's month
};
QString exportDateText(ExportDateRule rule, const QDate& exportDate, const QDate& today);

// A record's ExportStamp: the date text, then the period number as typed,
// cleaned like any value so that it cannot split the record.
QString periodStamp(const QString& dateText, const QString& period);

} // namespace exchange
