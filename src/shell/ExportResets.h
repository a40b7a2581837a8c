#pragma once
#include <QSqlDatabase>

// Setting export marks back to "not sent", so that the next export sends
// every record again.
namespace ExportResets {

// The elderly programme, every row: ExportFlag 0 in GeneralHistory,
// GeneralHistoryInsert and ToothExamination, and EditPerson "0" in
// GeneralHistoryInsert. ExportDate, FlagEdit and EditDate stay. All or
// nothing; throws Db::Error.
void resetElderlyExportMarks(const QSqlDatabase& control);

} // namespace ExportResets
