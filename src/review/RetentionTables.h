#pragma once

// The three tables of the retention audit: the stored samples
// (Random_Cup_One), the monthly headers (AuditCheckOne) and the audited
// molars (AuditSummaryOne). They do not ship with the database; the draw
// window makes each one that is missing whenever it opens.
namespace review::RetentionTables {

// Creates each missing table with its columns, leaving existing tables and
// their rows alone. A failure is not reported: the window opens, and the
// first statement on a table still missing says so.
void ensure();

} // namespace review::RetentionTables
