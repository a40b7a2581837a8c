#pragma once
#include "review/AuditRecord.h"

namespace review {

// The retention audit's results: the audited molars of a stored retention
// draw (AuditSummaryOne) and their monthly headers (AuditCheckOne). Before
// any retention draw the tables do not exist, which reads as no audit.
class RetentionAuditRecords : public AuditRecords {
public:
    RetentionAuditRecords()
        : AuditRecords(AuditTables::retention())
    {
    }
};

} // namespace review
