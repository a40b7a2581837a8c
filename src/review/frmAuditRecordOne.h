#pragma once
#include "review/frmAuditRecord.h"

// The provincial office's entry of retention-audit results: the same
// layout and steps as the sealed-tooth audit entry, over the retention
// tables, and stricter about which row a save writes.
class frmAuditRecordOne : public frmAuditRecord {
    Q_OBJECT
public:
    explicit frmAuditRecordOne(QWidget* parent = nullptr);
};
