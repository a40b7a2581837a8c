#pragma once
#include <QSqlDatabase>
#include <QString>

// The two resets of the export marks: afterwards every row counts as not yet
// sent, so the next export sends everything again. Each runs in one
// transaction and throws Db::Error (with a Thai message) when it cannot run;
// nothing is changed then.
namespace ExportResets {

// GeneralHistory, ToothExamination and VivirozHistory of SystemConfig.
void resetSchool(const QSqlDatabase& systemConfig);

// GeneralHistory, GeneralHistoryInsert (also its EditPerson, set to "0")
// and ToothExamination of SystemControl. A database that lacks one of the
// three tables is refused with a message naming it.
void resetElderly(const QSqlDatabase& systemControl);

// What both resets say when done.
QString doneMessage();

} // namespace ExportResets
