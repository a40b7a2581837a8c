/*
 * Gives the retention audit its database tables and their indexes. A fixed list pairs each table
 * name with its CREATE statement, and ensure() runs the statement only for names the database does
 * not yet hold. The indexes come last because they refer to the tables' columns.
 */
#include "review/RetentionTables.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"

#include <utility>

namespace review::RetentionTables {

namespace {

// The columns marked NOCASE compare without regard to ASCII case, and an index on them takes over
// that collation. Month and year are TEXT here, while TotalCase and TotalPass are INTEGER.
const std::pair<const char*, const char*> kTables[] = {
    {"Random_Cup_One",
     "CREATE TABLE Random_Cup_One (ID INTEGER PRIMARY KEY AUTOINCREMENT, PatientPID TEXT COLLATE NOCASE, "
     "ClinicName TEXT COLLATE NOCASE, PatientName TEXT COLLATE NOCASE, School TEXT COLLATE NOCASE, "
     "S_Tel TEXT COLLATE NOCASE, ParentName TEXT COLLATE NOCASE, PatientPhone TEXT COLLATE NOCASE, "
     "VivirozDate TEXT, Cup_Code TEXT COLLATE NOCASE, t16 TEXT COLLATE NOCASE, t26 TEXT COLLATE NOCASE, "
     "t36 TEXT COLLATE NOCASE, t46 TEXT COLLATE NOCASE)"},
    {"AuditCheckOne",
     "CREATE TABLE AuditCheckOne (Cup_Code TEXT COLLATE NOCASE, Month_Audit TEXT COLLATE NOCASE, "
     "Month_Name TEXT COLLATE NOCASE, Year_Audit TEXT COLLATE NOCASE, TotalCase INTEGER, TotalPass INTEGER)"},
    {"AuditSummaryOne",
     "CREATE TABLE AuditSummaryOne (ID INTEGER PRIMARY KEY AUTOINCREMENT, Cup_Code TEXT COLLATE NOCASE, "
     "PID TEXT COLLATE NOCASE, ToothNumber TEXT COLLATE NOCASE, Result TEXT COLLATE NOCASE, AuditDate TEXT, "
     "Month_Random TEXT COLLATE NOCASE, Year_Random TEXT COLLATE NOCASE)"},
};

// The look-ups by unit and month that every reader makes.
const char* const kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS Random_Cup_One_Cup_Code ON Random_Cup_One (Cup_Code, VivirozDate)",
    "CREATE INDEX IF NOT EXISTS AuditCheckOne_Cup_Code ON AuditCheckOne (Cup_Code, Month_Audit, Year_Audit)",
    "CREATE INDEX IF NOT EXISTS AuditSummaryOne_Cup_Code ON AuditSummaryOne (Cup_Code, Month_Random, Year_Random)",
};

} // namespace

void ensure()
{
    QSqlDatabase db;
    try {
        // Without a connection there is nothing to check or create, so the error ends the call
        // quietly.
        db = Db::connection(SystemConfigConnection);
    } catch (const Db::Error&) {
        return;
    }
    // Each table has its own try block, so an error on one does not keep the next from being
    // created. The existence check is needed because these CREATE statements have no IF NOT
    // EXISTS.
    for (const auto& [table, create] : kTables) {
        try {
            if (!Db::tableExists(db, QLatin1String(table)))
                Db::tryExec(db, QLatin1String(create));
        } catch (const Db::Error&) {
        }
    }
    // Runs on every call, so tables that already existed get their indexes too; IF NOT EXISTS
    // makes repeats harmless.
    for (const char* index : kIndexes)
        Db::tryExec(db, QLatin1String(index));
}

} // namespace review::RetentionTables
