#pragma once
#include <QSqlDatabase>
#include <QString>

// Setting export marks back to "not sent", so that the next export sends
// every record again. Each reset is all or nothing and throws Db::Error
// (with a Thai message) when it cannot run; nothing is changed then.
namespace ExportResets {

// The school programme, every row: ExportFlag 0 in GeneralHistory,
// ToothExamination and VivirozHistory of SystemConfig.
void resetSchool(const QSqlDatabase& systemConfig);

// The elderly programme, every row: ExportFlag 0 in GeneralHistory,
// GeneralHistoryInsert and ToothExamination, and EditPerson "0" in
// GeneralHistoryInsert. ExportDate, FlagEdit and EditDate stay. A database
// that lacks one of the three tables is refused with a message naming it.
void resetElderlyExportMarks(const QSqlDatabase& control);

// What the payment window says when a reset is done.
QString doneMessage();

} // namespace ExportResets
