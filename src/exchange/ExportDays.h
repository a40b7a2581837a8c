#pragma once
#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

// The days of past exports, for the export-date picker.
namespace exchange {

// The distinct days in ExportDate of the rows exported at least once, of
// the table that ExportHistoryMode names ("1" GeneralHistory, "2"
// VivirozHistory of the school programme; "3" GeneralHistory, "4"
// GeneralHistoryInsert of the elderly programme). Rows without a readable
// day are left out. nullopt for any other mode. Throws Db::Error.
std::optional<QVector<QDate>> exportDays(const QString& mode);

// The distinct days in EditDate of the live rows that carry a national-level
// mark or a correction's "0" (FlagEdit not empty), of the table that the
// mode names ("1" to "3" as above). Rows without a readable day are left
// out; days ascending. nullopt for any other mode. Throws Db::Error.
std::optional<QVector<QDate>> nationalExportDays(const QString& mode);

// Reads back a day in the long date form ("4 พฤษภาคม 2554"); invalid on
// anything else.
QDate parseLongDate(const QString& text);

} // namespace exchange
